#include "platform/services/AssetLocator.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Whether `inner` is `outer` or lies below it, comparing whole path components.
bool within(const fs::path& inner, const fs::path& outer) {
    auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return o == outer.end();
}

bool isFolder(const fs::path& p) {
    std::error_code ec;
    return !p.empty() && fs::is_directory(p, ec);
}

} // namespace

fs::path AssetLocator::executableDir() {
    // SDL_GetBasePath needs no SDL_Init; on Linux it reads /proc/self/exe.
    char* base = SDL_GetBasePath();
    if (!base) return {};
    fs::path dir(base);
    SDL_free(base);
    std::error_code ec;
    fs::path real = fs::canonical(dir, ec);
    return ec ? dir.lexically_normal() : real;
}

std::optional<fs::path> AssetLocator::sourceTree() {
    fs::path exe = executableDir();
    if (exe.empty()) return std::nullopt;
    // The build folder's real path is known from the configure step: nothing of it is touched here.
    if (!within(exe, fs::path(VELUN_BUILD_DIR).lexically_normal())) return std::nullopt;
    return fs::path(VELUN_SOURCE_DIR);
}

fs::path AssetLocator::defaultRoot() {
    // The installed layout is tried first, so an installed tree never even looks at the source tree.
    if (fs::path exe = executableDir(); !exe.empty())
        if (fs::path installed = (exe / VELUN_ASSETS_FROM_BINDIR).lexically_normal(); isFolder(installed))
            return installed;
    if (auto source = sourceTree())
        if (isFolder(*source / "assets")) return *source / "assets";
    return fs::path(VELUN_INSTALL_ASSETS);
}

} // namespace engine
