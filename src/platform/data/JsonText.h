#pragma once
// Small text helpers shared by every strict data loader, so that their messages read alike.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::JsonText {

// A member name as one token of a JSON pointer: '~' becomes "~0" and '/' becomes "~1".
std::string pointerToken(std::string_view key);
// "line L, column C" of a byte offset in a text (both counted from 1), for parse errors.
std::string position(std::string_view text, size_t byteOffset);

} // namespace engine::JsonText
