#include "platform/data/StrictJson.h"

#include "platform/data/JsonText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace engine {

using json = nlohmann::json;

namespace {

// Builds the document from the parser's events while it keeps the JSON path of the value at hand, so a
// parse error, a value nested too deep or a number out of range can say where it is.
class Builder final : public nlohmann::json_sax<json> {
public:
    explicit Builder(int maxDepth) : maxDepth_(maxDepth) {}

    json root;
    std::string errorPath, reason;
    size_t errorByte = 0;
    bool hasPosition = false;

    bool null() override { return put(nullptr); }
    bool boolean(bool v) override { return put(v); }
    bool number_integer(number_integer_t v) override { return put(v); }
    bool number_unsigned(number_unsigned_t v) override { return put(v); }
    bool number_float(number_float_t v, const string_t&) override { return put(v); }
    bool string(string_t& v) override { return put(std::move(v)); }
    bool binary(binary_t&) override { return refuse("binary values are not JSON"); }

    bool start_object(std::size_t) override { return open(json::object()); }
    bool start_array(std::size_t) override { return open(json::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& k) override {
        Frame& f = stack_.back();
        f.keyed = true;
        if (f.value->contains(k)) {
            f.key = k;
            return refuse("the key \"" + k + "\" is given twice");
        }
        f.key = std::move(k);
        return true;
    }

    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& e) override {
        errorPath = pathHere();
        errorByte = position;
        hasPosition = true;
        if (e.id == 406) {
            // Point at the number's first character, not past its end.
            errorByte = position + 1 - std::min(position, token.size());
            reason = "the number " + token + " is out of range";
        } else
            reason = "invalid JSON" + detail(e.what());
        return false;
    }

private:
    struct Frame {
        json* value;
        std::string key; // the member being read, in an object
        bool keyed = false;
    };

    // The library's text after "line L, column C: ", which says what it expected.
    static std::string detail(const std::string& what) {
        size_t at = what.find(": ");
        if (at == std::string::npos) return {};
        return " (" + what.substr(at + 2) + ")";
    }

    json* slot() {
        if (stack_.empty()) return &root;
        Frame& f = stack_.back();
        if (f.value->is_array()) {
            f.value->push_back(nullptr);
            return &f.value->back();
        }
        return &(*f.value)[f.key];
    }
    template <class V> bool put(V&& v) {
        *slot() = json(std::forward<V>(v));
        return true;
    }
    bool open(json empty) {
        if (int(stack_.size()) >= maxDepth_)
            return refuse("nested deeper than " + std::to_string(maxDepth_) + " levels");
        json* s = slot();
        *s = std::move(empty);
        stack_.push_back({s, {}});
        return true;
    }
    bool close() {
        stack_.pop_back();
        return true;
    }
    bool refuse(std::string why) {
        errorPath = pathHere();
        reason = std::move(why);
        return false;
    }
    std::string pathHere() const {
        // An open container is the last element of its parent; the innermost one is about to get its next.
        std::string p;
        for (size_t i = 0; i < stack_.size(); ++i) {
            const Frame& f = stack_[i];
            bool innermost = i + 1 == stack_.size();
            if (f.value->is_array())
                p += "/" + std::to_string(f.value->size() - (innermost || f.value->empty() ? 0 : 1));
            else if (f.keyed)
                p += "/" + JsonText::pointerToken(f.key);
        }
        return p;
    }

    int maxDepth_;
    std::vector<Frame> stack_;
};

} // namespace

std::string StrictJson::message(const std::string& file, const std::string& path, const std::string& reason) {
    return file + ": " + (path.empty() ? std::string("/") : path) + ": " + reason;
}

std::shared_ptr<json> StrictJson::parse(std::string_view text, const std::string& file, std::string& error,
                                        int maxDepth) {
    if (text.size() > kMaxBytes) {
        error = message(file, "", "larger than " + std::to_string(kMaxBytes) + " bytes");
        return nullptr;
    }
    Builder b(maxDepth);
    bool ok = false;
    try {
        ok =
            json::sax_parse(text.begin(), text.end(), &b, nlohmann::detail::input_format_t::json, true, true);
    } catch (const std::exception& e) {
        // Only running out of memory gets here; the parser reports everything else to the builder.
        b.reason = std::string("cannot be read: ") + e.what();
    }
    if (ok) return std::make_shared<json>(std::move(b.root));
    if (b.hasPosition)
        error = message(file, b.errorPath, JsonText::position(text, b.errorByte) + ": " + b.reason);
    else
        error = message(file, b.errorPath, b.reason);
    return nullptr;
}

bool StrictJson::readFile(const std::string& path, std::string& text, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A folder, a pipe or a device is never a data file, and reading one could block or never end.
    if (!fs::is_regular_file(path, ec)) {
        error = message(path, "", fs::exists(path, ec) ? "not a regular file" : "file not found");
        return false;
    }
    auto size = fs::file_size(path, ec);
    if (ec || size > kMaxBytes) {
        error = message(path, "",
                        ec ? "cannot read the file" : "larger than " + std::to_string(kMaxBytes) + " bytes");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    text.assign(size_t(size), '\0');
    if (!in || !in.read(text.data(), std::streamsize(size))) {
        error = message(path, "", "cannot read the file");
        return false;
    }
    return true;
}

std::shared_ptr<json> StrictJson::load(const std::string& path, std::string& error) {
    std::string text;
    if (!readFile(path, text, error)) return nullptr;
    return parse(text, path, error);
}

} // namespace engine
