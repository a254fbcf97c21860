/*
 * Parses the texts document into a list of entries, each with an identifier and one slot per known
 * language, and looks texts up in it. parse returns the first structural error as a message, while
 * missing languages and repeated identifiers are collected as warnings. check runs parse on a
 * temporary object and reports either kind. validate also searches scene and template files for
 * id_text members and reports identifiers that the list lacks.
 */
#include "presentation/Translations.h"

#include "platform/data/JsonText.h"
#include "platform/data/StrictJson.h"
#include "platform/services/Resources.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <set>
#include <tuple>

namespace {

using nlohmann::json;

// An empty path means the document root and is written as a slash, as in "Translations.json: /:
// missing file".
std::string at(const std::string& file, const std::string& path, const std::string& reason) {
    return file + ": " + (path.empty() ? "/" : path) + ": " + reason;
}

} // namespace

int Translations::languageIndex(std::string_view language) {
    for (size_t i = 0; i < kLanguages.size(); ++i)
        if (kLanguages[i] == language) return static_cast<int>(i);
    return -1;
}

const std::string& Translations::text(const Entry& entry, std::string_view language) {
    // Static because the function returns a reference, which must outlive the call; for a known
    // language the reference points into the entry and lasts as long as it does.
    static const std::string empty;
    int i = languageIndex(language);
    return i < 0 ? empty : entry.text[static_cast<size_t>(i)];
}

// Scans in file order, so the first of several entries with the same identifier wins. The pointer
// is good only until a later successful parse replaces the list.
const Translations::Entry* Translations::find(std::string_view id) const {
    for (const Entry& e : entries_)
        if (e.id == id) return &e;
    return nullptr;
}

// Returns no value on success. Entries are gathered in a local list and moved into the object at
// the end, so a failed parse leaves the earlier content untouched.
std::optional<std::string> Translations::parse(std::string_view text, const std::string& file,
                                               std::vector<std::string>* warnings) {
    std::string parseError;
    std::shared_ptr<json> parsed = engine::StrictJson::parse(text, file, parseError);
    if (!parsed) return parseError;
    const json& doc = *parsed;
    if (!doc.is_object()) return at(file, "", "expected an object, found " + engine::JsonText::kindName(doc));
    // Runs before the search for the group, so a misspelt group name is reported as an unknown
    // member and not as a missing one.
    for (auto& [key, value] : doc.items()) {
        (void)value;
        if (key != kGroup)
            return at(file, "/" + engine::JsonText::pointerToken(key), "unknown member (expected \"texts\")");
    }
    auto group = doc.find(kGroup);
    if (group == doc.end()) return at(file, "/texts", "missing member");
    if (!group->is_array())
        return at(file, "/texts",
                  "expected an array of entries, found " + engine::JsonText::kindName(*group));

    std::vector<Entry> entries;
    std::set<std::string, std::less<>> seen;
    for (size_t i = 0; i < group->size(); ++i) {
        const json& e = (*group)[i];
        std::string path = "/texts/" + std::to_string(i);
        if (!e.is_object())
            return at(file, path, "expected an entry object, found " + engine::JsonText::kindName(e));
        Entry entry;
        for (auto& [key, value] : e.items()) {
            std::string member = path + "/" + engine::JsonText::pointerToken(key);
            int lang = languageIndex(key);
            if (key != "id" && lang < 0)
                return at(file, member, "unknown member (expected \"id\" or a language code)");
            if (!value.is_string())
                return at(file, member, "expected a string, found " + engine::JsonText::kindName(value));
            // Only "id" can arrive here with a negative index; it is read after the loop.
            if (lang < 0) continue;
            entry.text[static_cast<size_t>(lang)] = value.get<std::string>();
            entry.present[static_cast<size_t>(lang)] = true;
        }
        auto id = e.find("id");
        if (id == e.end()) return at(file, path + "/id", "missing member");
        // Sure to be a string, since the loop above has rejected other kinds of value.
        entry.id = id->get<std::string>();
        if (entry.id.empty()) return at(file, path + "/id", "empty identifier");
        if (warnings) {
            // A language given as an empty string counts as present and raises no warning.
            for (size_t l = 0; l < kLanguages.size(); ++l)
                if (!entry.present[l])
                    warnings->push_back(at(file, path + "/" + std::string(kLanguages[l]),
                                           "missing text of \"" + entry.id + "\""));
            // A repeated identifier is still stored, but find will return the earlier entry.
            if (!seen.insert(entry.id).second)
                warnings->push_back(at(file, path + "/id",
                                       "identifier \"" + entry.id + "\" already used by an earlier entry"));
        }
        entries.push_back(std::move(entry));
    }
    entries_ = std::move(entries);
    loaded_ = true;
    return std::nullopt;
}

std::vector<std::string> Translations::check(std::string_view json, const std::string& file) {
    Translations t;
    std::vector<std::string> problems;
    // A structural error is returned alone; warnings collected before it are dropped.
    if (auto err = t.parse(json, file, &problems)) return {*err};
    return problems;
}

namespace {

// Every string member named "id_text", wherever it sits, with its JSON path.
void collectTextIds(const json& v, const std::string& path,
                    std::vector<std::pair<std::string, std::string>>& out) {
    if (v.is_object()) {
        for (auto& [key, value] : v.items()) {
            // This local path hides the message helper of the same name inside the loop.
            std::string at = path + "/" + engine::JsonText::pointerToken(key);
            // An id_text that is not a string is searched like other members, so ids nested below
            // it are still found.
            if (key == "id_text" && value.is_string())
                out.emplace_back(at, value.get<std::string>());
            else
                collectTextIds(value, at, out);
        }
    } else if (v.is_array()) {
        for (size_t i = 0; i < v.size(); ++i)
            collectTextIds(v[i], path + "/" + std::to_string(i), out);
    }
}

} // namespace

std::vector<std::string> Translations::validate(const engine::Resources& resources) {
    const std::string file = "Translations.json";
    std::vector<std::string> errors;
    // Scenes and templates; a file that does not parse is reported by the scene checks.
    std::vector<std::tuple<std::string, std::string, std::string>> uses; // file, path, id
    // Uses are collected before the translations are read, so that a missing translations file is
    // an error only when some text identifier needs it.
    for (const std::string& f : resources.list("", ".json")) {
        if (f == file) continue;
        auto text = resources.readText(f);
        if (!text) continue;
        std::string parseError;
        std::shared_ptr<json> parsed = engine::StrictJson::parse(*text, f, parseError);
        if (!parsed) continue;
        const json& doc = *parsed;
        // Only documents with a top-level "object" or "objects" member are searched for
        // identifiers.
        if (!doc.is_object() || !(doc.contains("object") || doc.contains("objects"))) continue;
        std::vector<std::pair<std::string, std::string>> ids;
        collectTextIds(doc, "", ids);
        for (auto& [path, id] : ids)
            uses.emplace_back(f, path, id);
    }
    Translations t;
    auto text = resources.readText("Translations");
    if (!text) {
        if (!uses.empty())
            errors.push_back(
                at(file, "", "missing file; " + std::to_string(uses.size()) + " text ids are used"));
        return errors;
    }
    // Warnings go straight into the error list, so a missing language counts as an error here; a
    // structural error replaces the whole list, and the uses are then not checked.
    if (auto err = t.parse(*text, file, &errors)) return {*err};
    for (auto& [f, path, id] : uses)
        if (!t.find(id)) errors.push_back(at(f, path, "text id \"" + id + "\" is not in " + file));
    return errors;
}
