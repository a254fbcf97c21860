#pragma once
// The command line and the two run loops (window, headless) around one engine.
#include <string>
#include <vector>

namespace velun {

struct AppOptions {
    std::string scene;
    bool headless = false;
    bool fixedStep = false; // window runs: 1/30 s frames, no pacing (bots and tests)
    long long frames = -1; // -1: until quit (window) or until the input script ends (headless)
    std::string input;
    std::string record;
    std::vector<std::string> screenshots;
    std::string prefs;
    std::string lang;
    std::string screen = "1280x720";
    float dpi = 160.0f;
    std::string assets;
    unsigned long long seed = 1;
    long long monkey = 0;
    bool autoplay = false;
    bool validate = false;
    bool debugOverlay = false;
    std::string log;
};

class App {
public:
    static int run(int argc, char** argv);
};

// Exit codes of a run.
enum ExitCode { kExitOk = 0, kExitUsage = 2, kExitDataError = 3, kExitWaitTimedOut = 4 };

} // namespace velun
