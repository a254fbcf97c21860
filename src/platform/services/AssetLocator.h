#pragma once
// Where the game's own assets folder is when no --assets is given, so that an installed tree runs from
// wherever it is copied and a build runs on the source tree it was built from.
#include <filesystem>
#include <optional>

namespace engine {

class AssetLocator {
public:
    // The first folder of: beside the executable as installed (<bin>/../share/velun/assets), the source
    // tree's assets when the executable runs from its own build tree, the install prefix the build was
    // configured with. That last one when none exists, so the errors that follow name where they were looked
    // for.
    static std::filesystem::path defaultRoot();

    // The source tree this executable was built from, only while it runs from that build tree: an installed
    // or copied executable never reaches back into it.
    static std::optional<std::filesystem::path> sourceTree();

    // The folder that holds the running executable; empty if the system cannot tell.
    static std::filesystem::path executableDir();
};

} // namespace engine
