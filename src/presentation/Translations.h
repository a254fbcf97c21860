#pragma once
// The game's texts in every language, read from the "Translations" resource: {"texts": [{"id": ...,
// "EN": ..., ..., "JP": ...}, ...]}. Reading is strict: a file that is not of that shape is refused whole
// with "file: /json/path: reason". An entry may lack a language (it reads as an empty text, with a
// warning); check() reports that, and a shared identifier, as errors for --validate.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Resources;
}

class Translations {
public:
    static constexpr std::array<std::string_view, 11> kLanguages = {"EN", "FR", "IT", "GER", "ES", "RUSS",
                                                                    "PO", "KO", "CH", "CHT", "JP"};
    static constexpr std::string_view kGroup = "texts";

    struct Entry {
        std::string id;
        std::array<std::string, kLanguages.size()> text;
        std::array<bool, kLanguages.size()> present{};
    };

    // Replaces the entries with those of `json`. On an error nothing changes and the message is returned.
    // `warnings` receives the lesser problems (a missing language, a second entry with an identifier).
    std::optional<std::string> parse(std::string_view json, const std::string& file,
                                     std::vector<std::string>* warnings = nullptr);

    // The first entry with this identifier (exact, case-sensitive), or null.
    const Entry* find(std::string_view id) const;
    // The text of an entry in a language code; empty for a code the table does not have.
    static const std::string& text(const Entry& entry, std::string_view language);
    static int languageIndex(std::string_view language);

    const std::vector<Entry>& entries() const { return entries_; }
    bool loaded() const { return loaded_; }

    // Everything --validate reports about a translations file, as "file: /json/path: reason".
    static std::vector<std::string> check(std::string_view json, const std::string& file);
    // The checks of --validate over an assets root: the "Translations" file, and every "id_text" that a
    // scene or template sets naming an entry of it.
    static std::vector<std::string> validate(const engine::Resources& resources);

private:
    std::vector<Entry> entries_;
    bool loaded_ = false;
};
