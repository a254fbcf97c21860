#pragma once
// Read access to the assets folder by resource path ("Levels/RotationPieces/level_1"), with every lookup
// held inside that folder: a path that would leave it is refused.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log;

class Resources {
public:
    Resources(Log& log, std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }

    // The file a resource path names: the path as given, else with ".json" appended. Only regular files
    // inside the root are found; a path that leaves the root is refused with a log line.
    std::optional<std::filesystem::path> resolve(std::string_view resourcePath) const;
    // The same, telling a refused path (it would leave the root) from a missing file.
    std::optional<std::filesystem::path> resolve(std::string_view resourcePath, bool& refused) const;
    std::optional<std::string> readText(std::string_view resourcePath) const;
    bool exists(std::string_view resourcePath) const;

    // Every file under `folder` (recursively; "" is the root) whose name ends in `extension` (".json" or
    // "json"; empty for all), as resource paths relative to the root with their extension, sorted.
    std::vector<std::string> list(std::string_view folder, std::string_view extension) const;

private:
    // The lexical checks shared by every lookup; logs and returns false when the path is refused.
    bool acceptable(std::string_view resourcePath) const;
    bool inside(const std::filesystem::path& p) const;
    void refuse(std::string_view resourcePath) const;

    Log& log_;
    std::filesystem::path root_;      // as given
    std::filesystem::path canonical_; // with symlinks resolved, for the containment check
};

} // namespace engine
