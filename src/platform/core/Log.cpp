/*
 * Captures each message in memory, then hands it to the console logger if that is on and the level
 * is high enough, and to the file logger once openFile has succeeded. The capture ignores levels
 * and switches, so contains and count also find messages printed nowhere.
 */
#include "platform/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {

struct Log::Sinks {
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    bool consoleOn = false;
    Level consoleLevel = Level::Info;
};

static spdlog::level::level_enum toSpd(Log::Level l) {
    switch (l) {
    case Log::Level::Debug:
        return spdlog::level::debug;
    case Log::Level::Info:
        return spdlog::level::info;
    case Log::Level::Warn:
        return spdlog::level::warn;
    case Log::Level::Error:
        return spdlog::level::err;
    }
    return spdlog::level::info;
}

Log::Log() : sinks_(std::make_unique<Sinks>()) {
    auto sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    sinks_->console = std::make_shared<spdlog::logger>("velun", sink);
    sinks_->console->set_pattern("[%l] %v");
    // Lets debug through, because write does the filtering with consoleLevel; spdlog's default
    // level would drop it.
    sinks_->console->set_level(spdlog::level::debug);
}

// Defaulted here because unique_ptr needs the complete Sinks to delete it.
Log::~Log() = default;

void Log::write(Level level, std::string_view msg) {
    captured_.emplace_back(msg);
    // The message is passed as an argument, so braces in it are not parsed as a format.
    if (sinks_->consoleOn && level >= sinks_->consoleLevel) sinks_->console->log(toSpd(level), "{}", msg);
    if (sinks_->file) sinks_->file->log(toSpd(level), "{}", msg);
}

void Log::setConsole(bool on) {
    sinks_->consoleOn = on;
}
void Log::setConsoleLevel(Level level) {
    sinks_->consoleLevel = level;
}

bool Log::openFile(const std::string& path) {
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, true);
        sinks_->file = std::make_shared<spdlog::logger>("velun-file", sink);
        sinks_->file->set_pattern("%H:%M:%S.%e [%l] %v");
        sinks_->file->set_level(spdlog::level::debug);
        // Flushes after each message, so lines already logged survive a later crash.
        sinks_->file->flush_on(spdlog::level::debug);
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        write(Level::Error, std::string("log file not opened: ") + e.what());
        return false;
    }
}

bool Log::contains(std::string_view text) const {
    return count(text) > 0;
}

size_t Log::count(std::string_view text) const {
    size_t n = 0;
    // Counts matching lines, not occurrences; an empty text matches every line.
    for (const auto& l : captured_)
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

} // namespace engine
