#pragma once
// The player's persistent store of int, float and string values by key. Every change is written through to
// a small JSON file at once, crash-safely, with the previous version kept as a backup.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Log;

class Preferences {
public:
    // Opens the store at `file`. A damaged file (or one larger than kMaxFileBytes) falls back to its backup,
    // then to an empty store; a missing folder is created on the first write. A path that holds something
    // other than a regular file is refused with one log line: the store starts empty and is never written.
    // Never throws.
    Preferences(Log& log, std::filesystem::path file);
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    static constexpr size_t kMaxFileBytes = size_t(1) << 20;

    // The user data folder's "prefs.json"; a relative "prefs.json" when the platform has no such folder.
    static std::filesystem::path defaultPath();

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // A key that is missing or holds another type gives the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value); // NaN and infinities are refused with a log line
    void SetString(std::string_view key, std::string_view value);

    // Writes again; only useful after a failed write, since every change is already written through.
    void Save();

    const std::filesystem::path& path() const { return file_; }
    bool lastWriteSucceeded() const { return lastWriteOk_; }
    size_t size() const { return values_.size(); }

private:
    using Value = std::variant<int, float, std::string>;
    void set(std::string_view key, Value value);
    void load();
    void write();

    Log& log_;
    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    // False while the file on disk is one we found damaged: it must not replace the good backup.
    bool fileTrusted_ = true;
    bool refused_ = false; // the path is no regular file: nothing is read or written
    bool lastWriteOk_ = true;
};

} // namespace engine
