/*
 * Keeps a map from achievement id to unlock time and mirrors it in a JSON file. The constructor
 * loads that file, or its backup when the file fails, and Add writes the whole map out after a new
 * unlock.
 */
#include "core/AchievementStore.h"

#include "platform/core/Log.h"
#include "platform/services/AtomicFile.h"

#include <nlohmann/json.hpp>

AchievementStore::AchievementStore(engine::Log& log, std::filesystem::path file)
    : log_(log), file_(std::move(file)) {
    load();
}

std::filesystem::path AchievementStore::besidePreferences(const std::filesystem::path& prefsFile) {
    return prefsFile.parent_path() / "achievements.json";
}

bool AchievementStore::parse(const std::string& text, std::string& error) {
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // which the next check catches.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("unlocked") || !j["unlocked"].is_array()) {
        error = "/: not an object with an \"unlocked\" array";
        return false;
    }
    std::map<std::string, long long> read;
    for (size_t i = 0; i < j["unlocked"].size(); ++i) {
        const nlohmann::json& e = j["unlocked"][i];
        if (!e.is_object() || !e.contains("id") || !e["id"].is_string() || !e.contains("time") ||
            !e["time"].is_number_integer()) {
            error = "/unlocked/" + std::to_string(i) + ": needs a string \"id\" and an integer \"time\"";
            return false;
        }
        // An id listed twice keeps the later entry's time.
        read[e["id"].get<std::string>()] = e["time"].get<long long>();
    }
    // The map is replaced only after every entry has passed, so a text that fails halfway changes
    // nothing.
    unlocked_ = std::move(read);
    return true;
}

void AchievementStore::load() {
    std::string text, error;
    // With neither file present the store starts empty without a warning. A backup alone is enough
    // to go on: reading the main file fails and the backup is tried.
    if (!std::filesystem::exists(file_) && !std::filesystem::exists(engine::AtomicFile::backupPath(file_)))
        return;
    if (engine::AtomicFile::read(file_, text, error) && parse(text, error)) return;
    log_.warn("achievements: " + file_.string() + ": " + error + "; trying the backup");
    const std::filesystem::path backup = engine::AtomicFile::backupPath(file_);
    if (engine::AtomicFile::read(backup, text, error) && parse(text, error)) return;
    log_.warn("achievements: " + backup.string() + ": " + error + "; starting empty");
    unlocked_.clear();
}

bool AchievementStore::Add(const std::string& id, long long unixTime) {
    if (Has(id)) return false;
    // Entered first because the file is built from the map. A failed write takes the id out again,
    // so Has() stays false and a later Add can retry.
    unlocked_[id] = unixTime;
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [key, time] : unlocked_)
        list.push_back({{"id", key}, {"time", time}});
    const std::string text = nlohmann::json{{"unlocked", list}}.dump(2) + "\n";
    engine::AtomicFile::Result r = engine::AtomicFile::write(file_, text, true);
    if (!r.written) {
        log_.error("achievements: " + file_.string() + ": not written: " + r.problem);
        unlocked_.erase(id);
        return false;
    }
    return true;
}

long long AchievementStore::TimeOf(const std::string& id) const {
    auto it = unlocked_.find(id);
    return it == unlocked_.end() ? -1 : it->second;
}
