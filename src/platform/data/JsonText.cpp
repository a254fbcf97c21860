#include "platform/data/JsonText.h"

namespace engine::JsonText {

std::string pointerToken(std::string_view key) {
    std::string out;
    out.reserve(key.size());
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
