#pragma once
// Small text helpers shared by every strict data loader, so that their messages read alike.
#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::JsonText {

// A member name as one token of a JSON pointer: '~' becomes "~0" and '/' becomes "~1".
std::string pointerToken(std::string_view key);
// What a value is, for "expected X, found Y": "null", "a boolean", "a number", "a string", "an array",
// "an object".
std::string kindName(const nlohmann::json& value);
// "line L, column C" of a byte offset in a text (both counted from 1), for parse errors.
std::string position(std::string_view text, size_t byteOffset);

} // namespace engine::JsonText
