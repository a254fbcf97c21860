#pragma once
// Which font file and face each language code is drawn with, read from the font table (fonts.json).
// SDL_ttf has no glyph fallback, so the whole text of a language comes from the one font named here.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log;

class FontTable {
public:
    enum class Direction { LeftToRight, RightToLeft, TopToBottom, BottomToTop };

    // One font: a file and the face inside it (.ttc collections hold several).
    struct Face {
        std::string file;
        int face = 0;
        friend bool operator==(const Face&, const Face&) = default;
    };

    struct Entry {
        std::string language;
        Face regular;
        Face bold;            // equals regular when the entry has no bold list
        bool hasBold = false; // false: bold is drawn by emboldening the regular face
        std::string script;   // four-letter shaping script tag ("Latn", "Hani"); empty leaves it unset
        Direction direction = Direction::LeftToRight;
    };

    // Reads and checks a table. On any error nothing of the new table is kept (the previous one stays),
    // the reason is logged as "<file>: <json path>: <reason>" and returned by lastError().
    bool loadFile(const std::string& path, Log& log);
    // Same, from text; relative font paths resolve against baseDir.
    bool loadString(std::string_view json, const std::string& fileName, const std::string& baseDir, Log& log);

    bool loaded() const { return !entries_.empty(); }
    const std::string& lastError() const { return lastError_; }
    const std::string& fallbackLanguage() const { return fallback_; }

    // The entry for a language code (exact, case-sensitive), or nullptr.
    const Entry* find(std::string_view language) const;
    // The entry for a language code, or the fallback language's entry; nullptr only when nothing is loaded.
    const Entry* resolve(std::string_view language) const;
    std::vector<std::string> languages() const;

private:
    std::map<std::string, Entry, std::less<>> entries_;
    std::string fallback_;
    std::string lastError_;
};

} // namespace engine
