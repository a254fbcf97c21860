/*
 * Reads a JSON font table into a map from language code to fonts, settling on one existing font
 * file for each face as it reads, and answers lookups from that map. loadFile gets the text and
 * passes it to loadString, which parses it and lets Reader check it and fill local containers.
 * Those replace the members only after the whole table has been read, so a failed load leaves
 * earlier entries in use.
 */
#include "platform/render/FontTable.h"
#include "platform/data/DataNode.h"
#include "platform/data/JsonReader.h"
#include "platform/data/StrictJson.h"
#include "platform/render/FontLocator.h"

#include "platform/core/Log.h"

#include <filesystem>
#include <fstream>
#include <optional>

namespace engine {

namespace {

namespace fs = std::filesystem;

// Reads the table with the path of every value at hand; the first fault found is reported.
class Reader {
public:
    Reader(JsonReader& r, std::string baseDir) : r_(r), baseDir_(std::move(baseDir)) {}

    void read(const DataNode& root, std::map<std::string, FontTable::Entry, std::less<>>& out,
              std::string& fallback) {
        if (!root.isObject()) r_.fail(root, "expected an object, found " + root.kindName());
        only(root, {"fallback", "languages"}, "\"fallback\" or \"languages\"");
        // A missing member has no node to point at, so its path is given as text.
        if (!root.has("fallback")) r_.fail("/fallback", "missing member");
        DataNode fb = root.get("fallback");
        if (!fb.isString() || fb.asString().empty())
            r_.fail(fb, "expected a language code string, found " + fb.kindName());
        if (!root.has("languages")) r_.fail("/languages", "missing member");
        DataNode langs = root.get("languages");
        if (!langs.isObject()) r_.fail(langs, "expected an object, found " + langs.kindName());
        // At least one language is required, which is why loaded() can tell a loaded table by its
        // entries not being empty.
        if (langs.size() == 0) r_.fail(langs, "no languages");

        for (const std::string& code : langs.keys()) {
            DataNode value = langs.get(code);
            if (code.empty() || code.find_first_of(" \t\r\n") != std::string::npos)
                r_.fail(value, "language code must be non-empty and have no spaces");
            FontTable::Entry entry;
            entry.language = code;
            // Fonts are looked up here, while the table is being read, so a load also queries
            // fontconfig and the disk.
            readEntry(value, entry);
            out.emplace(code, std::move(entry));
        }
        fallback = fb.asString();
        // This has to wait until the loop has filled the map. It is what lets resolve() count on
        // finding the fallback entry in a loaded table.
        if (out.find(fallback) == out.end())
            r_.fail(fb, "language \"" + fallback + "\" is not in /languages");
    }

private:
    // Catches misspelt members, which would otherwise be ignored: "blod" in an entry is reported
    // instead of quietly leaving the language without a bold face.
    void only(const DataNode& v, std::initializer_list<const char*> keys, const char* expected) {
        for (const std::string& key : v.keys()) {
            bool known = false;
            for (const char* k : keys)
                known = known || key == k;
            if (!known) r_.fail(v.get(key), std::string("unknown member (expected ") + expected + ")");
        }
    }
    void required(const DataNode& v, const char* key) {
        if (!v.has(key)) r_.fail(v.path() + "/" + key, "missing member");
    }

    void readEntry(const DataNode& v, FontTable::Entry& entry) {
        if (!v.isObject()) r_.fail(v, "expected an object, found " + v.kindName());
        only(v, {"regular", "bold", "script", "direction"},
             "\"regular\", \"bold\", \"script\" or \"direction\"");
        required(v, "regular");
        readCandidates(v.get("regular"), entry.regular);
        // Bold starts as a copy, so it names a usable font even without a list of its own; regular
        // must be read first for that.
        entry.bold = entry.regular;
        if (v.has("bold")) {
            readCandidates(v.get("bold"), entry.bold);
            entry.hasBold = true;
        }
        if (v.has("script")) {
            DataNode script = v.get("script");
            // Four bytes, all ASCII letters: "Latn" passes, "La1n" and "Lat" do not. Case is kept
            // as written.
            bool ok = script.isString() && script.asString().size() == 4;
            if (ok)
                for (char c : script.asString())
                    ok = ok && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
            if (!ok) r_.fail(script, "expected a four-letter script tag such as \"Latn\"");
            entry.script = script.asString();
        }
        // Without this member the entry stays left to right.
        if (v.has("direction")) {
            using D = FontTable::Direction;
            DataNode dir = v.get("direction");
            if (!dir.isString()) r_.fail(dir, "expected \"ltr\", \"rtl\", \"ttb\" or \"btt\"");
            r_.choice(v, "direction", entry.direction, "direction",
                      {{"ltr", D::LeftToRight},
                       {"rtl", D::RightToLeft},
                       {"ttb", D::TopToBottom},
                       {"btt", D::BottomToTop}});
        }
    }

    // Candidates are tried in order and the first font that is there is taken: a family and style found
    // through fontconfig, or a file that exists. It must then really open, because a table that names a
    // broken font would only fail later, in the middle of a scene.
    void readCandidates(const DataNode& v, FontTable::Face& chosen) {
        if (!v.isArray()) r_.fail(v, "expected an array of fonts, found " + v.kindName());
        if (v.size() == 0) r_.fail(v, "no fonts listed");
        std::vector<FontTable::Face> faces; // an empty file: a family fontconfig does not know
        std::vector<std::string> tried;
        // Every candidate's members are checked before a font is chosen, so a mistake in a later
        // one is noticed even where the first font is installed. Each pass that completes adds one
        // item to both lists, which keeps index i in faces equal to index i in the table.
        for (size_t i = 0; i < v.size(); ++i) {
            DataNode c = v.at(i);
            if (!c.isObject())
                r_.fail(c, "expected an object with \"file\" or \"family\", found " + c.kindName());
            only(c, {"file", "face", "family", "style"}, "\"file\", \"face\", \"family\" or \"style\"");
            if (c.has("family")) {
                // The checks come first so that the two reads below find non-empty strings.
                readFamily(c);
                const std::string family = c.get("family").asString(), style = c.get("style").asString();
                // An unknown family still takes a place, as a face with an empty file, so that the
                // later ones keep their index.
                faces.push_back(FontLocator::find(family, style).value_or(FontTable::Face{}));
                tried.push_back("\"" + family + "\" " + style);
                continue;
            }
            if (!c.has("file")) r_.fail(c.path() + "/file", "missing member (or \"family\")");
            if (c.has("style")) r_.fail(c.get("style"), "a style goes with a \"family\", not with a file");
            DataNode file = c.get("file");
            if (!file.isString() || file.asString().empty())
                r_.fail(file, "expected a non-empty path string");
            FontTable::Face face;
            fs::path p = file.asString();
            // With baseDir "/data/ui", "../fonts/a.ttf" becomes "/data/fonts/a.ttf". The tidying
            // works on the text alone and does not look at the disk. An empty baseDir leaves a
            // relative path to the working directory.
            face.file = (p.is_relative() && !baseDir_.empty())
                            ? (fs::path(baseDir_) / p).lexically_normal().string()
                            : p.string();
            if (c.has("face")) {
                DataNode index = c.get("face");
                // The range is tested on the double, before the conversion to int, so a huge
                // number is refused rather than overflowing.
                if (!index.isInteger() || !(index.asDouble() >= 0 && index.asDouble() <= 255))
                    r_.fail(index, "expected a face index from 0 to 255");
                face.face = int(index.asInt());
            }
            // The name is copied here because the next line moves the face away.
            tried.push_back(face.file);
            faces.push_back(std::move(face));
        }
        for (size_t i = 0; i < faces.size(); ++i) {
            std::error_code ec;
            // The error code overload reports trouble through ec instead of throwing, so a path
            // that cannot be examined is skipped like one that is absent.
            if (faces[i].file.empty() || !fs::is_regular_file(faces[i].file, ec)) continue;
            // Only absence leads on to the next candidate. A file that is there but fails the
            // check is reported, and later candidates are not tried in its place.
            if (auto problem = checkFace(faces[i].file, faces[i].face))
                r_.fail(v.at(i), "cannot open face " + std::to_string(faces[i].face) + " of " +
                                     faces[i].file + ": " + *problem);
            chosen = faces[i];
            return;
        }
        std::string list;
        for (auto& t : tried)
            list += (list.empty() ? "" : ", ") + t;
        r_.fail(v, "none of the font files exists: " + list);
    }

    // A font by name: fontconfig gives the file and the face inside it, so no face index goes with it.
    void readFamily(const DataNode& c) {
        // This only checks the members; the caller reads the values afterwards.
        if (c.has("file")) r_.fail(c, "a font is either a \"file\" or a \"family\", not both");
        if (c.has("face"))
            r_.fail(c.get("face"), "a family's face comes from fontconfig; name its \"style\"");
        DataNode family = c.get("family");
        if (!family.isString() || family.asString().empty())
            r_.fail(family, "expected a non-empty family name");
        if (!c.has("style")) r_.fail(c.path() + "/style", "missing member (\"Regular\", \"Bold\"...)");
        DataNode style = c.get("style");
        if (!style.isString() || style.asString().empty()) r_.fail(style, "expected a non-empty style name");
    }

    // Reads only the font's header: enough to know it is a font and holds the face, without loading it (a
    // table names the large CJK collection eight times; opening each would cost a start-up).
    static std::optional<std::string> checkFace(const std::string& file, int face) {
        std::ifstream in(file, std::ios::binary);
        // Twelve bytes cover the tag at offset 0 and, in a collection, the number of faces at
        // offset 8.
        unsigned char h[12] = {};
        if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return "too short for a font file";
        // Font files store numbers with the high byte first, and shifting gives the same result on
        // any host. Each byte is widened before the shift, since a byte of 0x80 or more shifted by
        // 24 would not fit a signed int.
        auto be32 = [&](int o) {
            return (uint32_t(h[o]) << 24) | (uint32_t(h[o + 1]) << 16) | (uint32_t(h[o + 2]) << 8) |
                   uint32_t(h[o + 3]);
        };
        uint32_t tag = be32(0);
        if (tag == 0x74746366u) { // "ttcf": a collection
            uint32_t count = be32(8);
            // A count of 4 allows faces 0 to 3. The face is never negative here, as both the
            // table's check and FontLocator refuse that, so the cast keeps its value.
            if (static_cast<uint32_t>(face) >= count)
                return "the collection holds " + std::to_string(count) + " faces";
            return std::nullopt;
        }
        bool single = tag == 0x00010000u || tag == 0x4F54544Fu /* OTTO */ || tag == 0x74727565u /* true */;
        if (!single) return std::string("not a TrueType or OpenType font");
        // Outside a collection the only valid index is 0.
        if (face != 0) return std::string("the file holds a single face");
        return std::nullopt;
    }

    JsonReader& r_;
    std::string baseDir_;
};

} // namespace

bool FontTable::loadFile(const std::string& path, Log& log) {
    std::string text, error;
    if (!StrictJson::readFile(path, text, error)) {
        // Keeps the text after the last ": " as the reason. The "/" stands for the document root,
        // so the message has the same form as faults found inside the table.
        lastError_ = path + ": /: cannot read the file (" + error.substr(error.rfind(": ") + 2) + ")";
        log.error(lastError_);
        return false;
    }
    // Relative font paths count from the table's own folder, not from the working directory.
    return loadString(text, path, fs::path(path).parent_path().string(), log);
}

bool FontTable::loadString(std::string_view text, const std::string& fileName, const std::string& baseDir,
                           Log& log) {
    std::string error;
    auto root = StrictJson::parse(text, fileName, error);
    if (!root) {
        lastError_ = error;
        log.error(lastError_);
        return false;
    }

    // Filled in place of the members so that a fault half-way through cannot leave a mixture of
    // two tables.
    std::map<std::string, Entry, std::less<>> entries;
    std::string fallback;
    std::vector<std::string> errors;
    JsonReader r(fileName, errors, JsonReader::Mode::FirstError);
    if (!r.run([&] { Reader(r, baseDir).read(DataNode(root.get(), ""), entries, fallback); })) {
        lastError_ = errors.front();
        log.error(lastError_);
        return false;
    }

    // Both are replaced together, so the fallback always names a key of the current map. Entry
    // pointers given out earlier by find() or resolve() are no longer valid after this.
    entries_ = std::move(entries);
    fallback_ = std::move(fallback);
    lastError_.clear();
    return true;
}

// The map's transparent comparison lets a string_view be looked up without building a string. The
// pointer stays good until the next successful load.
const FontTable::Entry* FontTable::find(std::string_view language) const {
    auto it = entries_.find(language);
    return it == entries_.end() ? nullptr : &it->second;
}

// With entries "en" and "ko" and fallback "en", "fr" gives the "en" entry here but nullptr from
// find().
const FontTable::Entry* FontTable::resolve(std::string_view language) const {
    if (auto* e = find(language)) return e;
    return find(fallback_);
}

// The codes come out in the map's sorted order, not in the order of the table.
std::vector<std::string> FontTable::languages() const {
    std::vector<std::string> out;
    for (auto& [code, entry] : entries_)
        out.push_back(code);
    return out;
}

} // namespace engine
