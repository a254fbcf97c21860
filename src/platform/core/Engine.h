#pragma once
// Owns the whole engine: objects, time, input, registry, scenes, preferences, resources, device and log,
// and runs one frame per step() in the order written down in Engine.cpp. A test builds one headless, steps
// it and throws it away.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Log;
class Time;
class Input;
class Registry;
class Scheduler;
class World;
class HandleTable;
class Random;
class Resources;
class Preferences;
class Device;
class SceneManager;
class SceneLoader;
class Layers;
class Physics2D;
class AnimationSystem;
class SceneRenderer;
class Painter;
class RenderDevice;
class AudioBank;
class AudioEngine;
class EventTrace;
class StepTimer;
namespace ui {
class UiSystem;
}
class Predicates;

// What the engine draws into.
enum class EngineRender { None, Software, Headless, Window };
class SceneObject;
class Transform;

struct EngineOptions {
    bool headless = true;
    int width = 1280;
    int height = 720;
    float dpi = 160.0f;
    std::string assetsRoot; // empty: the assets folder of the source tree
    std::string prefsPath;  // empty: the user data folder
    std::string language;   // empty: the device's, else English
    uint64_t seed = 1;
    bool consoleLog = false;
    EngineRender render = EngineRender::None;
    // Headless runs use the silent audio output unless SDL_AUDIODRIVER names a real driver ("disk").
    bool audioDevice = false;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Runs one frame. Headless frames are exactly 1/30 s; `unscaledDelta` < 0 uses that.
    void step(double unscaledDelta = -1);
    // Calls the application-quit steps (once).
    void quit();

    const EngineOptions& options() const { return options_; }
    Log& log() { return *log_; }
    Time& time() { return *time_; }
    Input& input() { return *input_; }
    Registry& registry() { return *registry_; }
    Scheduler& scheduler() { return *scheduler_; }
    World& world() { return *world_; }
    HandleTable& handles() { return *handles_; }
    Random& random() { return *random_; }
    Resources& resources() { return *resources_; }
    Preferences& prefs() { return *prefs_; }
    Device& device() { return *device_; }
    SceneManager& scenes() { return *scenes_; }
    SceneLoader& loader() { return *loader_; }
    Layers& layers() { return *layers_; }
    Physics2D& physics() { return *physics_; }
    AnimationSystem& animation() { return *animation_; }
    SceneRenderer& renderer() { return *renderer_; }
    ui::UiSystem& ui() { return *ui_; }
    AudioEngine& audio() { return *audio_; }
    EventTrace& events() { return *events_; }
    Predicates& predicates() { return *predicates_; }
    // How long each system of the frame took (debug overlay, the end of a headless run).
    StepTimer& stepTimer() { return *stepTimer_; }
    // Null when the engine runs without rendering.
    RenderDevice* renderDevice() { return renderDevice_.get(); }

    // Clones a template at a resource path, or a live object, under a parent or at the root. The clone's
    // creation steps run inside the call. Null (and a log line) when the template is missing or broken.
    SceneObject* Instantiate(const std::string& templatePath, Transform* parent = nullptr);
    SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);

private:
    void loadLayerNames();
    void openAudio(std::unique_ptr<AudioBank> bank, const std::string& bankError);
    void openRenderer();

    EngineOptions options_;
    std::unique_ptr<Log> log_;
    std::unique_ptr<Time> time_;
    std::unique_ptr<StepTimer> stepTimer_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Registry> registry_;
    std::unique_ptr<HandleTable> handles_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<Preferences> prefs_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<Layers> layers_;
    std::unique_ptr<EventTrace> events_;
    std::unique_ptr<Predicates> predicates_;
    std::unique_ptr<AudioEngine> audio_;
    std::unique_ptr<RenderDevice> renderDevice_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Physics2D> physics_;
    std::unique_ptr<AnimationSystem> animation_;
    std::unique_ptr<SceneRenderer> renderer_;
    std::unique_ptr<ui::UiSystem> ui_;
    std::unique_ptr<SceneLoader> loader_;
    std::unique_ptr<SceneManager> scenes_;
    bool quitDone_ = false;
};

} // namespace engine
