#pragma once
// The engine log: console, an optional file and an in-memory capture that tests read line by line.
// Each Engine owns one; subsystems are handed a reference.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    enum class Level { Debug, Info, Warn, Error };

    Log();
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void debug(std::string_view msg) { write(Level::Debug, msg); }
    void info(std::string_view msg) { write(Level::Info, msg); }
    void warn(std::string_view msg) { write(Level::Warn, msg); }
    void error(std::string_view msg) { write(Level::Error, msg); }
    void write(Level level, std::string_view msg);

    // Console output goes to stderr; it is off by default in tests.
    void setConsole(bool on);
    void setConsoleLevel(Level level);
    bool openFile(const std::string& path);

    // Every line written since the engine started (messages only, no prefixes).
    const std::vector<std::string>& lines() const { return captured_; }
    bool contains(std::string_view text) const;
    size_t count(std::string_view text) const;
    void clearCaptured() { captured_.clear(); }

private:
    struct Sinks;
    std::unique_ptr<Sinks> sinks_;
    std::vector<std::string> captured_;
};

} // namespace engine
