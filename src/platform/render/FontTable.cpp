#include "platform/render/FontTable.h"
#include "platform/data/JsonText.h"
#include "platform/data/StrictJson.h"

#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>

namespace engine {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// A check failed at a place in the document; the first one found is reported.
struct TableError {
    std::string path;
    std::string reason;
};

std::string typeName(const json& v) {
    return v.type_name();
}

class Reader {
public:
    explicit Reader(std::string baseDir) : baseDir_(std::move(baseDir)) {}

    std::optional<TableError>
    read(const json& root, std::map<std::string, FontTable::Entry, std::less<>>& out, std::string& fallback) {
        if (!root.is_object()) return TableError{"/", "expected an object, found " + typeName(root)};
        for (auto& [key, value] : root.items()) {
            (void)value;
            if (key != "fallback" && key != "languages")
                return TableError{"/" + JsonText::pointerToken(key),
                                  "unknown member (expected \"fallback\" or \"languages\")"};
        }
        auto fb = root.find("fallback");
        if (fb == root.end()) return TableError{"/fallback", "missing member"};
        if (!fb->is_string() || fb->get<std::string>().empty())
            return TableError{"/fallback", "expected a language code string, found " + typeName(*fb)};
        auto langs = root.find("languages");
        if (langs == root.end()) return TableError{"/languages", "missing member"};
        if (!langs->is_object())
            return TableError{"/languages", "expected an object, found " + typeName(*langs)};
        if (langs->empty()) return TableError{"/languages", "no languages"};

        for (auto& [code, value] : langs->items()) {
            std::string path = "/languages/" + JsonText::pointerToken(code);
            if (code.empty() || code.find_first_of(" \t\r\n") != std::string::npos)
                return TableError{path, "language code must be non-empty and have no spaces"};
            FontTable::Entry entry;
            entry.language = code;
            if (auto err = readEntry(value, path, entry)) return err;
            out.emplace(code, std::move(entry));
        }
        fallback = fb->get<std::string>();
        if (out.find(fallback) == out.end())
            return TableError{"/fallback", "language \"" + fallback + "\" is not in /languages"};
        return std::nullopt;
    }

private:
    std::optional<TableError> readEntry(const json& v, const std::string& path, FontTable::Entry& entry) {
        if (!v.is_object()) return TableError{path, "expected an object, found " + typeName(v)};
        for (auto& [key, value] : v.items()) {
            (void)value;
            if (key != "regular" && key != "bold" && key != "script" && key != "direction")
                return TableError{
                    path + "/" + JsonText::pointerToken(key),
                    "unknown member (expected \"regular\", \"bold\", \"script\" or \"direction\")"};
        }
        auto regular = v.find("regular");
        if (regular == v.end()) return TableError{path + "/regular", "missing member"};
        if (auto err = readCandidates(*regular, path + "/regular", entry.regular)) return err;
        entry.bold = entry.regular;
        if (auto bold = v.find("bold"); bold != v.end()) {
            if (auto err = readCandidates(*bold, path + "/bold", entry.bold)) return err;
            entry.hasBold = true;
        }
        if (auto script = v.find("script"); script != v.end()) {
            bool ok = script->is_string() && script->get<std::string>().size() == 4;
            if (ok)
                for (char c : script->get<std::string>())
                    ok = ok && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
            if (!ok)
                return TableError{path + "/script", "expected a four-letter script tag such as \"Latn\""};
            entry.script = script->get<std::string>();
        }
        if (auto dir = v.find("direction"); dir != v.end()) {
            static constexpr std::pair<const char*, FontTable::Direction> names[] = {
                {"ltr", FontTable::Direction::LeftToRight},
                {"rtl", FontTable::Direction::RightToLeft},
                {"ttb", FontTable::Direction::TopToBottom},
                {"btt", FontTable::Direction::BottomToTop}};
            bool found = false;
            if (dir->is_string())
                for (auto& [name, d] : names)
                    if (dir->get<std::string>() == name) {
                        entry.direction = d;
                        found = true;
                    }
            if (!found)
                return TableError{path + "/direction", "expected \"ltr\", \"rtl\", \"ttb\" or \"btt\""};
        }
        return std::nullopt;
    }

    // Candidates are tried in order and the first file that exists is taken; it must then really open,
    // because a table that names a broken font would only fail later, in the middle of a scene.
    std::optional<TableError> readCandidates(const json& v, const std::string& path,
                                             FontTable::Face& chosen) {
        if (!v.is_array()) return TableError{path, "expected an array of fonts, found " + typeName(v)};
        if (v.empty()) return TableError{path, "no fonts listed"};
        std::vector<FontTable::Face> faces;
        for (size_t i = 0; i < v.size(); ++i) {
            std::string at = path + "/" + std::to_string(i);
            const json& c = v[i];
            if (!c.is_object())
                return TableError{at, "expected an object with \"file\", found " + typeName(c)};
            for (auto& [key, value] : c.items()) {
                (void)value;
                if (key != "file" && key != "face")
                    return TableError{at + "/" + JsonText::pointerToken(key),
                                      "unknown member (expected \"file\" or \"face\")"};
            }
            auto file = c.find("file");
            if (file == c.end()) return TableError{at + "/file", "missing member"};
            if (!file->is_string() || file->get<std::string>().empty())
                return TableError{at + "/file", "expected a non-empty path string"};
            FontTable::Face face;
            fs::path p = file->get<std::string>();
            face.file = (p.is_relative() && !baseDir_.empty())
                            ? (fs::path(baseDir_) / p).lexically_normal().string()
                            : p.string();
            if (auto idx = c.find("face"); idx != c.end()) {
                if (!idx->is_number_integer() || idx->get<long long>() < 0 || idx->get<long long>() > 255)
                    return TableError{at + "/face", "expected a face index from 0 to 255"};
                face.face = idx->get<int>();
            }
            faces.push_back(std::move(face));
        }
        for (size_t i = 0; i < faces.size(); ++i) {
            std::error_code ec;
            if (!fs::is_regular_file(faces[i].file, ec)) continue;
            std::string at = path + "/" + std::to_string(i);
            if (auto problem = checkFace(faces[i].file, faces[i].face))
                return TableError{at, "cannot open face " + std::to_string(faces[i].face) + " of " +
                                          faces[i].file + ": " + *problem};
            chosen = faces[i];
            return std::nullopt;
        }
        std::string tried;
        for (auto& f : faces)
            tried += (tried.empty() ? "" : ", ") + f.file;
        return TableError{path, "none of the font files exists: " + tried};
    }

    // Reads only the font's header: enough to know it is a font and holds the face, without loading it (a
    // table names the large CJK collection eight times; opening each would cost a start-up).
    static std::optional<std::string> checkFace(const std::string& file, int face) {
        std::ifstream in(file, std::ios::binary);
        unsigned char h[12] = {};
        if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return "too short for a font file";
        auto be32 = [&](int o) {
            return (uint32_t(h[o]) << 24) | (uint32_t(h[o + 1]) << 16) | (uint32_t(h[o + 2]) << 8) |
                   uint32_t(h[o + 3]);
        };
        uint32_t tag = be32(0);
        if (tag == 0x74746366u) { // "ttcf": a collection
            uint32_t count = be32(8);
            if (static_cast<uint32_t>(face) >= count)
                return "the collection holds " + std::to_string(count) + " faces";
            return std::nullopt;
        }
        bool single = tag == 0x00010000u || tag == 0x4F54544Fu /* OTTO */ || tag == 0x74727565u /* true */;
        if (!single) return std::string("not a TrueType or OpenType font");
        if (face != 0) return std::string("the file holds a single face");
        return std::nullopt;
    }

    std::string baseDir_;
};

} // namespace

bool FontTable::loadFile(const std::string& path, Log& log) {
    std::string text, error;
    if (!StrictJson::readFile(path, text, error)) {
        lastError_ = path + ": /: cannot read the file (" + error.substr(error.rfind(": ") + 2) + ")";
        log.error(lastError_);
        return false;
    }
    return loadString(text, path, fs::path(path).parent_path().string(), log);
}

bool FontTable::loadString(std::string_view text, const std::string& fileName, const std::string& baseDir,
                           Log& log) {
    auto fail = [&](const std::string& where, const std::string& reason) {
        lastError_ = fileName + ": " + where + ": " + reason;
        log.error(lastError_);
        return false;
    };
    std::string error;
    auto root = StrictJson::parse(text, fileName, error);
    if (!root) {
        lastError_ = error;
        log.error(lastError_);
        return false;
    }

    std::map<std::string, Entry, std::less<>> entries;
    std::string fallback;
    auto err = Reader(baseDir).read(*root, entries, fallback);
    if (err) return fail(err->path, err->reason);

    entries_ = std::move(entries);
    fallback_ = std::move(fallback);
    lastError_.clear();
    return true;
}

const FontTable::Entry* FontTable::find(std::string_view language) const {
    auto it = entries_.find(language);
    return it == entries_.end() ? nullptr : &it->second;
}

const FontTable::Entry* FontTable::resolve(std::string_view language) const {
    if (auto* e = find(language)) return e;
    return find(fallback_);
}

std::vector<std::string> FontTable::languages() const {
    std::vector<std::string> out;
    for (auto& [code, entry] : entries_)
        out.push_back(code);
    return out;
}

} // namespace engine
