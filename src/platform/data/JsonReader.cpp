/*
 * Checks parsed values against what a loader expects and copies them out only when they fit. The
 * readers that take a key first go through has(), then fetch the member and test its kind and
 * range; each failure ends in fail(path, reason). That function appends to the caller's error list
 * and, in FirstError mode, throws Stop, so in that mode the readers must be called inside run().
 */
#include "platform/data/JsonReader.h"

#include "platform/data/StrictJson.h"

#include <cmath>
#include <cstdio>

namespace engine {

// The list may already hold errors of other files; start_ remembers its length so that ok() counts
// only those added since.
JsonReader::JsonReader(std::string file, std::vector<std::string>& errors, Mode mode)
    : file_(std::move(file)), errors_(errors), start_(errors.size()), mode_(mode) {}

void JsonReader::fail(const std::string& path, const std::string& reason) {
    errors_.push_back(StrictJson::message(file_, path, reason));
    if (mode_ == Mode::FirstError) throw Stop{};
}

// Keeps six significant digits: 1234567 prints as 1.23457e+06.
std::string JsonReader::shortNumber(double d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", d);
    return buf;
}

std::string JsonReader::range(double lo, double hi) {
    return "a number from " + shortNumber(lo) + " to " + shortNumber(hi);
}

bool JsonReader::object(const DataNode& n, const char* what) {
    return kind(n, &DataNode::isObject, what);
}

bool JsonReader::array(const DataNode& n, const char* what) {
    return kind(n, &DataNode::isArray, what);
}

// Goes through all members so that each unknown one is reported. A value that is not an object has
// no keys and passes, so its kind needs a separate check.
bool JsonReader::keys(const DataNode& n, std::initializer_list<const char*> allowed) {
    bool fine = true;
    for (const std::string& k : n.keys()) {
        bool known = false;
        for (const char* a : allowed)
            known = known || k == a;
        if (!known) {
            fail(n.get(k), "unknown key \"" + k + "\"");
            fine = false;
        }
    }
    return fine;
}

bool JsonReader::numberIn(const DataNode& v, double& out, double lo, double hi) {
    if (!v.isNumber()) {
        fail(v, "expected " + range(lo, hi) + ", found " + v.kindName());
        return false;
    }
    double d = v.asDouble();
    // The finite test is what stops NaN, for which both comparisons are false.
    if (!std::isfinite(d) || d < lo || d > hi) {
        fail(v, "expected " + range(lo, hi) + ", found " + shortNumber(d));
        return false;
    }
    out = d;
    return true;
}

bool JsonReader::integerIn(const DataNode& v, long long& out, long long lo, long long hi) {
    auto expected = [&] {
        return "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    };
    if (!v.isInteger()) {
        fail(v, expected() + ", found " + (v.isNumber() ? shortNumber(v.asDouble()) : v.kindName()));
        return false;
    }
    // Above the range of long long is only ever an unsigned integer, read here as a double.
    double d = v.asDouble();
    // For an unsigned value too big for long long this wraps: 18446744073709551615 reads as -1 and
    // could pass a range that includes -1. The double, about 1.8e19, is tested as well and rejects
    // it.
    long long i = v.asInt();
    if (d < double(lo) || d > double(hi) || i < lo || i > hi) {
        // Below 1e15 the digits are printed in full; beyond that the short form avoids showing a
        // wrapped value.
        fail(v, expected() + ", found " + (std::fabs(d) < 1e15 ? std::to_string(i) : shortNumber(d)));
        return false;
    }
    out = i;
    return true;
}

bool JsonReader::has(const DataNode& n, const char* key, bool required) {
    if (n.has(key)) return true;
    if (required) fail(n, std::string("missing \"") + key + "\"");
    return false;
}

bool JsonReader::number(const DataNode& n, const char* key, double& out, bool required) {
    // Absent and optional counts as success, with `out` untouched, so callers can set a default
    // beforehand.
    if (!has(n, key, required)) return !required;
    DataNode v = n.get(key);
    if (!kind(v, &DataNode::isNumber, "a number")) return false;
    double d = v.asDouble();
    if (!std::isfinite(d)) {
        fail(v, "expected a finite number");
        return false;
    }
    out = d;
    return true;
}

bool JsonReader::numberIn(const DataNode& n, const char* key, double& out, double lo, double hi,
                          bool required) {
    if (!has(n, key, required)) return !required;
    return numberIn(n.get(key), out, lo, hi);
}

bool JsonReader::integerIn(const DataNode& n, const char* key, long long& out, long long lo, long long hi,
                           bool required) {
    if (!has(n, key, required)) return !required;
    return integerIn(n.get(key), out, lo, hi);
}

bool JsonReader::boolean(const DataNode& n, const char* key, bool& out, bool required) {
    if (!has(n, key, required)) return !required;
    // The comma expression assigns only after the kind test has passed, then yields true.
    return kind(n.get(key), &DataNode::isBool, "a boolean") && (out = n.get(key).asBool(), true);
}

bool JsonReader::string(const DataNode& n, const char* key, std::string& out, bool required) {
    if (!has(n, key, required)) return !required;
    return kind(n.get(key), &DataNode::isString, "a string") && (out = n.get(key).asString(), true);
}

bool JsonReader::kind(const DataNode& v, bool (DataNode::*is)() const, const char* what) {
    if ((v.*is)()) return true;
    fail(v, std::string("expected ") + what + ", found " + v.kindName());
    return false;
}

// Joins the names with commas and a final "or": a, b, c gives "a, b or c". The first name is
// tested before the last, so a single name gets no separator.
std::string JsonReader::unknownName(const char* what, const std::string& name, const std::vector<const char*>& all) {
    std::string list;
    for (size_t i = 0; i < all.size(); ++i)
        list += std::string(i == 0 ? "" : i + 1 == all.size() ? " or " : ", ") + all[i];
    return std::string("unknown ") + what + " \"" + name + "\" (" + list + ")";
}

bool JsonReader::arrayAt(const DataNode& n, const char* key, bool required) {
    // Unlike the other members, an absent optional array gives false, so true means there is an
    // array to read.
    if (!has(n, key, required)) return false;
    return array(n.get(key));
}

} // namespace engine
