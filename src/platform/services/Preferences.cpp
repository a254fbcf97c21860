#include "platform/services/Preferences.h"

#include "platform/core/Log.h"
#include "platform/data/StrictJson.h"
#include "platform/services/AtomicFile.h"

#include <SDL.h>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Floats are held as floats so that they are written in their shortest exact form ("0.1", not
// "0.10000000149011612"); the writer always gives them a fraction or an exponent ("7.0"), which is what
// keeps an int 7 and a float 7 apart after a reload.
using StoreJson =
    nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

using Values = std::map<std::string, std::variant<int, float, std::string>, std::less<>>;

enum class Outcome { Loaded, Missing, Damaged };

Outcome readStore(const fs::path& file, Values& out, std::string& reason) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file, ec))) return Outcome::Missing;
    std::string text;
    if (!AtomicFile::read(file, text, reason, Preferences::kMaxFileBytes)) return Outcome::Damaged;
    if (text.empty()) {
        reason = "empty file";
        return Outcome::Damaged;
    }
    std::string error;
    std::shared_ptr<nlohmann::json> parsed = StrictJson::parse(text, file.string(), error);
    if (!parsed) {
        // The message names the file already; the log line says it once.
        const std::string prefix = file.string() + ": ";
        reason = error.rfind(prefix, 0) == 0 ? error.substr(prefix.size()) : error;
        return Outcome::Damaged;
    }
    const nlohmann::json& doc = *parsed;
    if (!doc.is_object()) {
        reason = std::string("not a JSON object but ") + doc.type_name();
        return Outcome::Damaged;
    }
    Values values;
    for (const auto& [key, v] : doc.items()) {
        if (v.is_number_float()) {
            values.emplace(key, static_cast<float>(v.get<double>()));
        } else if (v.is_number_integer()) {
            bool inRange = v.is_number_unsigned()
                               ? v.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max())
                               : v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                     v.get<std::int64_t>() <= std::numeric_limits<int>::max();
            if (!inRange) {
                reason = "\"" + key + "\" is out of the int range";
                return Outcome::Damaged;
            }
            values.emplace(key, static_cast<int>(v.get<std::int64_t>()));
        } else if (v.is_string()) {
            values.emplace(key, v.get<std::string>());
        } else {
            reason = "\"" + key + "\" is a " + v.type_name() + ", not an int, float or string";
            return Outcome::Damaged;
        }
    }
    out = std::move(values);
    return Outcome::Loaded;
}

} // namespace

Preferences::Preferences(Log& log, fs::path file) : log_(log), file_(std::move(file)) {
    // Something that is there but is no file (a FIFO, a device, a folder, a link to one) is not ours to
    // read or replace: the run keeps its values in memory only.
    std::error_code ec;
    fs::file_status st = fs::status(file_, ec);
    if (fs::exists(fs::symlink_status(file_, ec)) && st.type() != fs::file_type::regular) {
        refused_ = true;
        lastWriteOk_ = false;
        log_.error("preferences: " + file_.string() +
                   " is not a regular file; using defaults, and nothing is written there");
        return;
    }
    load();
}

fs::path Preferences::defaultPath() {
    // SDL_GetPrefPath needs no SDL_Init and creates the folder.
    char* folder = SDL_GetPrefPath("Velun", "Velun");
    if (!folder) return "prefs.json";
    fs::path p = fs::path(folder) / "prefs.json";
    SDL_free(folder);
    return p;
}

void Preferences::load() {
    const fs::path bak = AtomicFile::backupPath(file_);
    const std::string name = "preferences: " + file_.string();
    std::string reason, bakReason;
    switch (readStore(file_, values_, reason)) {
    case Outcome::Loaded:
        return;
    case Outcome::Missing:
        // A first run has neither file; a lone backup means the file was lost, so the backup is the store.
        switch (readStore(bak, values_, bakReason)) {
        case Outcome::Loaded:
            log_.warn(name + " is missing, using backup");
            return;
        case Outcome::Missing:
            return;
        case Outcome::Damaged:
            log_.warn(name + " is missing and its backup is damaged (" + bakReason + "), using defaults");
            return;
        }
        return;
    case Outcome::Damaged:
        fileTrusted_ = false;
        switch (readStore(bak, values_, bakReason)) {
        case Outcome::Loaded:
            log_.warn(name + " is damaged (" + reason + "), using backup");
            return;
        case Outcome::Missing:
            log_.warn(name + " is damaged (" + reason + "), no backup, using defaults");
            return;
        case Outcome::Damaged:
            log_.warn(name + " is damaged (" + reason + "), using backup");
            log_.warn("preferences: " + bak.string() + " is damaged (" + bakReason + "), using defaults");
            return;
        }
    }
}

void Preferences::write() {
    if (refused_) return;
    StoreJson doc = StoreJson::object();
    for (const auto& [key, v] : values_)
        std::visit([&doc, &k = key](const auto& x) { doc[k] = x; }, v);
    // Invalid UTF-8 in a string is replaced rather than refused: a store that cannot be written is worse.
    std::string text = doc.dump(2, ' ', false, nlohmann::detail::error_handler_t::replace) + "\n";
    AtomicFile::Result r = AtomicFile::write(file_, text, fileTrusted_);
    if (r.written) {
        fileTrusted_ = true;
        lastWriteOk_ = true;
        if (!r.problem.empty()) log_.warn("preferences: " + file_.string() + ": " + r.problem);
        return;
    }
    // One line per run of failures: a game that sets a value every frame must not flood the log.
    if (lastWriteOk_) log_.error("preferences: could not write " + file_.string() + " (" + r.problem + ")");
    lastWriteOk_ = false;
}

bool Preferences::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Preferences::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    write();
}

void Preferences::DeleteAll() {
    values_.clear();
    write();
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

void Preferences::SetInt(std::string_view key, int value) {
    set(key, value);
}

void Preferences::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        log_.warn("preferences: \"" + std::string(key) + "\" not set: the value is not a finite number");
        return;
    }
    set(key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    set(key, std::string(value));
}

void Preferences::set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        // Setting what is already stored costs no disk write, unless the last write failed.
        if (it->second == value && lastWriteOk_ && fileTrusted_) return;
        it->second = std::move(value);
    }
    write();
}

void Preferences::Save() {
    write();
}

} // namespace engine
