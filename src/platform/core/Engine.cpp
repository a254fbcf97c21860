#include "platform/core/Engine.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioBank.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/EventTrace.h"
#include "platform/core/Log.h"
#include "platform/core/Predicates.h"
#include "platform/core/StepTimer.h"
#include "platform/core/Time.h"
#include "platform/data/DataNode.h"
#include "platform/data/Layers.h"
#include "platform/data/Registry.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/SceneManager.h"
#include "platform/data/StrictJson.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/FontTable.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SceneRenderer.h"
#include "platform/scene/HandleTable.h"
#include "platform/scene/Scheduler.h"
#include "platform/scene/World.h"
#include "platform/services/AssetLocator.h"
#include "platform/services/Device.h"
#include "platform/services/Preferences.h"
#include "platform/services/Resources.h"
#include "platform/ui/UiSystem.h"

#include <cstdlib>
#include <future>

namespace engine {

namespace {
const char* const kBankPath = "audio/bank.json";
} // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    log_ = std::make_unique<Log>();
    log_->setConsole(options_.consoleLog);
    time_ = std::make_unique<Time>();
    stepTimer_ = std::make_unique<StepTimer>();
    input_ = std::make_unique<Input>();
    registry_ = std::make_unique<Registry>();
    handles_ = std::make_unique<HandleTable>();
    scheduler_ = std::make_unique<Scheduler>(*time_, *log_);
    random_ = std::make_unique<Random>(options_.seed);
    std::string assets =
        options_.assetsRoot.empty() ? AssetLocator::defaultRoot().string() : options_.assetsRoot;
    resources_ = std::make_unique<Resources>(*log_, assets);
    prefs_ = std::make_unique<Preferences>(*log_, options_.prefsPath.empty()
                                                      ? Preferences::defaultPath()
                                                      : std::filesystem::path(options_.prefsPath));
    device_ = std::make_unique<Device>(*log_, options_.headless);
    device_->setScreenSize(options_.width, options_.height);
    device_->setDpi(options_.dpi);
    if (!options_.language.empty())
        device_->overrideLanguage(options_.language);
    else if (!options_.headless)
        device_->detectLanguage();
    layers_ = std::make_unique<Layers>(*log_);
    loadLayerNames();
    events_ = std::make_unique<EventTrace>();
    predicates_ = std::make_unique<Predicates>();
    // The audio bank is parsed while the GL context opens (the context is the floor of a start-up).
    auto bankPath = resources_->resolve(kBankPath);
    std::string bankError;
    std::future<std::unique_ptr<AudioBank>> bank;
    if (bankPath)
        bank = std::async(std::launch::async,
                          [this, &bankError] { return AudioBank::load(*resources_, kBankPath, bankError); });
    // So is the font table (fontconfig's set-up and lookups), into a log of its own: a Log is not shared
    // between threads.
    Log fontLog;
    std::future<std::unique_ptr<FontTable>> fonts;
    if (options_.render != EngineRender::None)
        fonts = std::async(std::launch::async,
                           [this, &fontLog] { return SceneRenderer::loadFonts(*resources_, fontLog); });
    openRenderer();
    openAudio(bank.valid() ? bank.get() : nullptr, bankError);
    world_ = std::make_unique<World>(*this, *handles_, *scheduler_);
    physics_ = std::make_unique<Physics2D>(*this);
    animation_ = std::make_unique<AnimationSystem>(*this);
    std::unique_ptr<FontTable> fontTable = fonts.valid() ? fonts.get() : nullptr;
    for (const std::string& line : fontLog.lines())
        log_->error(line);
    renderer_ = std::make_unique<SceneRenderer>(*this, renderDevice_.get(), std::move(fontTable));
    ui_ = std::make_unique<ui::UiSystem>(*this);
    renderer_->addOverlayPass([this](Painter& p) { ui_->draw(p, renderer_->text()); });
    loader_ = std::make_unique<SceneLoader>(*this);
    scenes_ = std::make_unique<SceneManager>(*this);
}

void Engine::openAudio(std::unique_ptr<AudioBank> bank, const std::string& bankError) {
    audio_ = std::make_unique<AudioEngine>(*log_);
    if (bank || !bankError.empty()) audio_->installBank(std::move(bank), kBankPath, bankError);
    // Streamed music keeps its samples in nameless files in the game's own data folder.
    audio_->setStreamFolder(prefs_->path().parent_path().string());
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    bool wantDevice = options_.audioDevice || !options_.headless || (driver && std::string(driver) == "disk");
    if (wantDevice)
        audio_->openDevice();
    else
        audio_->useSilentOutput();
    // A window plays on the wall clock: synthesis must never hold up a frame there.
    if (!options_.headless) audio_->renderOffThread();
}

void Engine::openRenderer() {
    if (options_.render == EngineRender::None) return;
    RenderDeviceOptions ro;
    ro.width = options_.width;
    ro.height = options_.height;
    ro.mode = options_.render == EngineRender::Window     ? RenderMode::Window
              : options_.render == EngineRender::Software ? RenderMode::Software
                                                          : RenderMode::Headless;
    renderDevice_ = std::make_unique<RenderDevice>(*log_);
    if (!renderDevice_->open(ro)) renderDevice_.reset();
}

Engine::~Engine() {
    quit();
    // Objects go before the systems their components talk to.
    world_->clear();
    ui_.reset();
    renderer_.reset();
    animation_.reset();
    physics_.reset();
}

// Layer names of the project: a JSON array of up to 32 names (index = layer), "" for unused slots.
void Engine::loadLayerNames() {
    auto text = resources_->readText("Settings/Layers");
    if (!text) return;
    const std::string file = "Settings/Layers.json";
    std::string error;
    auto doc = StrictJson::parse(*text, file, error);
    if (!doc) {
        log_->error(error);
        return;
    }
    DataNode list(doc.get(), "");
    if (!list.isArray() || list.size() > 32) {
        log_->error(file + ": /: expected an array of at most 32 layer names");
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list.at(i).isString()) {
            log_->error(StrictJson::message(file, list.at(i).path(), "expected a string"));
            continue;
        }
        layers_->setName(static_cast<int>(i), list.at(i).asString());
    }
}

void Engine::quit() {
    if (quitDone_) return;
    quitDone_ = true;
    world_->runApplicationQuit();
}

// The frame, in order. Everything that depends on "what runs before what" is decided here: the engine
// calls the systems it owns directly, and every per-component pass runs by execution order, then creation.
void Engine::step(double unscaledDelta) {
    using S = StepTimer::System;
    StepTimer& timer = *stepTimer_;
    timer.beginFrame();
    if (unscaledDelta < 0) unscaledDelta = Time::kFixedFrame;
    time_->beginFrame(unscaledDelta);

    // 1. Input for this frame; screen-space UI takes the touches it handles.
    input_->beginFrame();
    ui_->processInput();
    timer.mark(S::Input);

    // 2. Fixed steps: physics-step callbacks, colliders follow their objects, the simulation, then contact
    //    callbacks.
    for (int n = time_->takeFixedSteps(); n > 0; --n) {
        world_->runFixedUpdate();
        timer.mark(S::FixedUpdate);
        physics_->syncTransforms();
        physics_->simulate(time_->fixedDeltaTime());
        physics_->dispatchContacts();
        timer.mark(S::Physics);
    }

    // 3. Start steps of components enabled since the last frame, then every per-frame step.
    world_->runStarts();
    timer.mark(S::Start);
    world_->runUpdate();
    timer.mark(S::Update);

    // 4. Delayed calls that are due, then timed routines that are due.
    scheduler_->runDelayedCalls();
    scheduler_->runRoutines();
    timer.mark(S::Routines);

    // 5. Animators and cinematic directors (in scaled time, or unscaled for those that ask); their events
    //    and signals fire here.
    animation_->step(time_->deltaTime(), time_->unscaledDeltaTime());
    timer.mark(S::Animation);

    // 6. Late steps, then the virtual-camera brain moves the main camera.
    world_->runLateUpdate();
    timer.mark(S::LateUpdate);
    renderer_->brain().update(time_->deltaTime());
    timer.mark(S::Camera);

    // 7. Render (cameras in depth order with their image effects, UI last); audio follows the frame.
    renderer_->render();
    timer.mark(S::Render);
    audio_->update(time_->unscaledDeltaTime());
    timer.mark(S::Audio);

    // 8. End-of-frame routines.
    scheduler_->runEndOfFrame();
    timer.mark(S::EndOfFrame);

    // 9. Deferred destroys, then a pending scene switch.
    world_->flushDestroys();
    timer.mark(S::Destroy);
    scenes_->applyPendingSwitch();
    timer.mark(S::SceneSwitch);
    timer.endFrame();
}

SceneObject* Engine::Instantiate(const std::string& templatePath, Transform* parent) {
    return loader_->instantiateTemplate(templatePath, parent);
}

SceneObject* Engine::Instantiate(const SceneObject& original, Transform* parent) {
    return loader_->clone(original, parent);
}

} // namespace engine
