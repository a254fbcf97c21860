#pragma once
// Parses data files for every loader the same careful way: comments allowed, nesting and size capped, a
// number that does not fit a double or a key given twice refused, and nothing thrown. A failure is one
// message "file: /json/path: reason", where the path is the place the text stopped making sense.
#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class StrictJson {
public:
    // Far beyond any hand-written or generated file, and shallow enough for recursive readers.
    static constexpr int kMaxDepth = 256;
    static constexpr size_t kMaxBytes = size_t(16) << 20;

    // The parsed document, or null with `error` set.
    static std::shared_ptr<nlohmann::json> parse(std::string_view text, const std::string& file,
                                                 std::string& error, int maxDepth = kMaxDepth);
    // Reads a whole regular file of at most kMaxBytes; false with `error` "file: /: reason".
    static bool readFile(const std::string& path, std::string& text, std::string& error);
    // Both in one.
    static std::shared_ptr<nlohmann::json> load(const std::string& path, std::string& error);

    // "file: /json/path: reason", with "/" for the whole document.
    static std::string message(const std::string& file, const std::string& path, const std::string& reason);
};

} // namespace engine
