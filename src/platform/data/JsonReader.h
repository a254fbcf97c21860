#pragma once
// The typed reading of a parsed data file shared by every loader: kinds, allowed keys, numbers within
// ranges, each failure reported as "file: /json/path: reason". It either collects every error of a file or
// stops at the first one, as the loader prefers.
#include "platform/data/DataNode.h"

#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class JsonReader {
public:
    enum class Mode { AllErrors, FirstError };
    // Thrown by fail() in FirstError mode and caught by run(); it never leaves a loader.
    struct Stop {};

    JsonReader(std::string file, std::vector<std::string>& errors, Mode mode = Mode::AllErrors);

    const std::string& file() const { return file_; }
    bool ok() const { return errors_.size() == start_; }
    void fail(const DataNode& at, const std::string& reason) { fail(at.path(), reason); }
    void fail(const std::string& path, const std::string& reason);

    // Runs `body`; in FirstError mode the first failure ends it. True when nothing failed.
    template <class F> bool run(F&& body) {
        try {
            body();
        } catch (const Stop&) {
        }
        return ok();
    }

    // Kinds of a value; false (after the message "expected WHAT, found KIND") when it is not.
    bool object(const DataNode& n, const char* what = "an object");
    bool array(const DataNode& n, const char* what = "an array");
    // Reports members outside `allowed`; false when there was one.
    bool keys(const DataNode& n, std::initializer_list<const char*> allowed);
    // A number within [lo, hi] (finite in any case).
    bool numberIn(const DataNode& v, double& out, double lo, double hi);
    bool integerIn(const DataNode& v, long long& out, long long lo, long long hi);

    // Members of an object. Absent: `out` stays as it is, and the result is false only when required
    // (with the message "missing KEY"). Present but wrong: the message, and false.
    bool has(const DataNode& n, const char* key, bool required);
    bool number(const DataNode& n, const char* key, double& out, bool required = false);
    bool numberIn(const DataNode& n, const char* key, double& out, double lo, double hi,
                  bool required = false);
    bool integerIn(const DataNode& n, const char* key, long long& out, long long lo, long long hi,
                   bool required = false);
    bool boolean(const DataNode& n, const char* key, bool& out, bool required = false);
    bool string(const DataNode& n, const char* key, std::string& out, bool required = false);
    // True when the member is present and an array.
    bool arrayAt(const DataNode& n, const char* key, bool required = false);

    // The same for members of other arithmetic types.
    template <class T, class = std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, double>>>
    bool number(const DataNode& n, const char* key, T& out, bool required = false) {
        return convert(out, [&](double& d) { return number(n, key, d, required); });
    }
    template <class T, class = std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, double>>>
    bool numberIn(const DataNode& n, const char* key, T& out, double lo, double hi, bool required = false) {
        return convert(out, [&](double& d) { return numberIn(n, key, d, lo, hi, required); });
    }
    template <class T, class = std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, long long>>>
    bool integerIn(const DataNode& n, const char* key, T& out, long long lo, long long hi,
                   bool required = false) {
        long long v = static_cast<long long>(out);
        bool r = integerIn(n, key, v, lo, hi, required);
        out = static_cast<T>(v);
        return r;
    }

    // A string member naming one of `names`: otherwise `unknown WHAT "x" (a, b or c)`.
    template <class E>
    bool choice(const DataNode& n, const char* key, E& out, const char* what,
                std::initializer_list<std::pair<const char*, E>> names, bool required = true) {
        std::string name;
        if (!has(n, key, required)) return !required;
        if (!string(n, key, name, required)) return false;
        std::vector<const char*> all;
        for (auto& [k, v] : names) {
            if (name == k) {
                out = v;
                return true;
            }
            all.push_back(k);
        }
        fail(n.get(key), unknownName(what, name, all));
        return false;
    }

    // "a number from 0 to 16", as range messages write bounds.
    static std::string range(double lo, double hi);
    // A number as messages print it ("%g").
    static std::string shortNumber(double d);

private:
    // False, after "expected WHAT, found KIND", when `is` does not hold.
    bool kind(const DataNode& v, bool (DataNode::*is)() const, const char* what);
    static std::string unknownName(const char* what, const std::string& name, const std::vector<const char*>& all);
    template <class T, class F> static bool convert(T& out, F&& read) {
        double d = static_cast<double>(out);
        bool r = read(d);
        out = static_cast<T>(d);
        return r;
    }

    std::string file_;
    std::vector<std::string>& errors_;
    size_t start_;
    Mode mode_;
};

} // namespace engine
