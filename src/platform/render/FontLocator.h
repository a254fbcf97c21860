#pragma once
// Finds an installed font by family and style through fontconfig, so that the font table names fonts
// rather than the folders one distribution happens to keep them in.
#include "platform/render/FontTable.h"

#include <optional>
#include <string>

namespace engine {

class FontLocator {
public:
    // The file and face of the installed font with exactly this family and style ("Noto Sans CJK KR",
    // "Bold"), or nothing when fontconfig knows no such font. Of several matches the first by path is
    // taken, so every run picks the same one.
    static std::optional<FontTable::Face> find(const std::string& family, const std::string& style);
};

} // namespace engine
