/*
 * Builds the wording that data error messages share: escaped path tokens, value kinds and text
 * positions.
 */
#include "platform/data/JsonText.h"

#include <nlohmann/json.hpp>

namespace engine::JsonText {

std::string pointerToken(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    // One pass over the input, so the '~' written for a slash is not escaped again: "a/b" gives
    // "a~1b".
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string kindName(const nlohmann::json& value) {
    if (value.is_null()) return "null";
    if (value.is_boolean()) return "a boolean";
    if (value.is_number()) return "a number";
    if (value.is_string()) return "a string";
    if (value.is_array()) return "an array";
    if (value.is_object()) return "an object";
    return "an unsupported value";
}

std::string position(std::string_view text, size_t byteOffset) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i + 1 < byteOffset && i < text.size(); ++i) {
        if (text[i] == '\n')
            ++line, col = 1;
        else
            ++col;
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

} // namespace engine::JsonText
