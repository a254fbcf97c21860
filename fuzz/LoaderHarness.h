#pragma once
// Feeds untrusted bytes to one of the game's data loaders, in-process, the way the game itself reaches
// that loader. The fuzz targets and the regression replay share it, so a crash the fuzzer finds replays the
// same way in the unit tests.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace velun::fuzz {

enum class Loader { Scene, Template, Controller, Timeline, Bank, Level, Camera, Fonts, Input, Prefs };

// Every loader, in a fixed order, with its short name ("scene", "template", ..., "prefs"): the name of its
// fuzz target (fuzz_NAME) and of its regression corpus folder.
const std::vector<Loader>& allLoaders();
std::string loaderName(Loader loader);
std::optional<Loader> loaderFromName(std::string_view name);

struct Outcome {
    bool loaded = false;
    // The loader's own errors ("file: /json/path: reason") and every log line written meanwhile.
    std::vector<std::string> messages;
};

class LoaderHarness {
public:
    // Makes a private copy of the shipped assets in a fresh temporary folder and a headless engine over it.
    explicit LoaderHarness(Loader loader);
    ~LoaderHarness();
    LoaderHarness(const LoaderHarness&) = delete;
    LoaderHarness& operator=(const LoaderHarness&) = delete;

    Loader loader() const { return loader_; }
    const std::filesystem::path& assetsRoot() const { return root_; }

    // One input: the bytes of the loader's file (a scene named "Fuzz", the template "Templates/Fuzz", ...).
    // Exceptions are not caught here: one escaping a loader is a finding.
    Outcome feed(std::string_view bytes);
    // An assets folder laid over the copy; every file of this loader's kind in it is loaded in turn.
    Outcome feedFolder(const std::filesystem::path& overlay);

private:
    // Loads the file the loader reads at `resource` (a resource path inside the assets copy).
    Outcome run(const std::string& resource);
    Outcome runLevel(const std::string& resource);
    Outcome runInput(std::string_view text, const std::string& file);
    Outcome runPrefs(const std::filesystem::path& file);
    // The resource path a single input is written to.
    std::string fixedResource() const;
    // The resource paths of this loader's files among an overlay's files.
    std::vector<std::string> resourcesIn(const std::filesystem::path& overlay) const;
    // Instantiates a template written for the input (an animator or a director that uses it).
    bool host(const std::string& templateText);
    // Plays a few frames lasting `seconds` in all when the input loaded, then empties the world for the next.
    void play(bool loaded, double seconds);
    void collectLog(Outcome& out);

    Loader loader_;
    std::filesystem::path root_;
    std::unique_ptr<engine::Engine> engine_;
};

} // namespace velun::fuzz
