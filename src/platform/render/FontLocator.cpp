#include "platform/render/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <tuple>
#include <vector>

namespace engine {

std::optional<FontTable::Face> FontLocator::find(const std::string& family, const std::string& style) {
    // fontconfig's default configuration is process-wide: it is read once, kept, and given back at exit
    // (FcInit holds on to memory that only FcFini returns).
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    static const bool ready = [] {
        if (!FcInit()) return false;
        std::atexit(FcFini);
        return true;
    }();
    if (!ready) return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_VARIABLE, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    std::vector<FontTable::Face> found;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* file = nullptr;
        int index = 0;
        FcBool variable = FcFalse;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file) continue;
        FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
        FcPatternGetBool(set->fonts[i], FC_VARIABLE, 0, &variable);
        // Named instances of a variable font carry the instance in the upper bits; SDL_ttf opens faces only.
        if (variable || index < 0 || index > 0xFFFF) continue;
        found.push_back({reinterpret_cast<const char*>(file), index});
    }
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    if (found.empty()) return std::nullopt;
    return *std::min_element(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return std::tie(a.file, a.face) < std::tie(b.file, b.face);
    });
}

} // namespace engine
