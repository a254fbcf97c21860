#pragma once
// The local record of unlocked achievements (id and unlock time), kept in a small JSON file written
// atomically with a backup, like the preferences: a crash mid-write leaves the old or the new record.
#include <filesystem>
#include <map>
#include <string>

namespace engine {
class Log;
}

class AchievementStore {
public:
    AchievementStore(engine::Log& log, std::filesystem::path file);

    // The store beside a preferences file: "achievements.json" in the same folder.
    static std::filesystem::path besidePreferences(const std::filesystem::path& prefsFile);

    bool Has(const std::string& id) const { return unlocked_.count(id) != 0; }
    // Records the id with its time (seconds since the epoch); false when already there or not written.
    bool Add(const std::string& id, long long unixTime);
    long long TimeOf(const std::string& id) const;
    const std::map<std::string, long long>& unlocked() const { return unlocked_; }
    const std::filesystem::path& path() const { return file_; }

private:
    bool parse(const std::string& text, std::string& error);
    void load();

    engine::Log& log_;
    std::filesystem::path file_;
    std::map<std::string, long long> unlocked_;
};
