#pragma once
// `velun --validate`: loads every data file under the assets root without running anything (scenes,
// templates, animations, levels, camera settings, layer names, fonts, the audio bank, playthrough scripts),
// checks every audio event, controller, timeline and template the scenes name, and prints each error as
// "file: /json/path: reason".
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Engine;
class Log;
class Resources;
enum class NameKind;
} // namespace engine

namespace velun {

class Validator {
public:
    // True when every file is sound.
    static bool run(engine::Engine& engine);

private:
    explicit Validator(engine::Engine& engine);
    bool all();
    void bank();
    // The reason a name a scene or template gives is bad; empty when it is fine.
    std::string checkName(engine::NameKind kind, const std::string& name);
    void animations();
    void scripts();
    void withText(const std::string& file, const std::function<void(const std::string&)>& check);
    // A loader that reports through a log: its error lines are the file's errors.
    void collect(const engine::Log& log);
    bool report();

    engine::Engine& engine_;
    const engine::Resources& res_;
    std::vector<std::string> errors_;
    struct Counts {
        int scenes = 0, templates = 0, animations = 0, data = 0, scripts = 0;
    } counts_;
    bool bankBroken_ = false;
    std::set<std::string> controllers_, timelines_; // named by scenes, checked once each
    std::set<std::string> pendingTemplates_, checkedTemplates_;
};

} // namespace velun
