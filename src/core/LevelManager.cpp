/*
 * Keeps the player's progress as a level number in the preferences and moves the game between
 * scenes. One table gives the scene name for a number; the other gives the number for a name and
 * also covers the puzzle scenes. Load requests pass through startLoading into the coroutine
 * LoadNewScene, which admits one load at a time, switches interaction off and animates the loading
 * label until the load ends. LoadNextLevel saves progress before it asks for the next scene.
 */
#include "core/LevelManager.h"

#include "core/StageBaseController.h"
#include "input/InputController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/AsyncOperation.h"
#include "platform/data/Registry.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/math/Color.h"
#include "platform/scene/World.h"
#include "platform/services/Device.h"
#include "platform/services/Preferences.h"
#include "presentation/UITextController.h"

#include "input/CursorController.h"

engine::Ref<LevelManager> LevelManager::Instance;

namespace {
// These strings are the keys of saved progress, so changing the spelling of one would lose what
// players have already stored.
constexpr const char* kLevelKey = "level";
constexpr const char* kPrologueKey = "prologueWasCompleted";
constexpr const char* kFirstGameKey = "firtgameplayed0";

// Whether the loading label should be drawn light: the cursor knows when the scene behind is black.
bool backgroundIsBlack() {
    if (auto* c = CursorController::Instance.get()) return c->isBackgroundBlack;
    return false;
}
} // namespace

void LevelManager::Awake() {
    if (!Instance) {
        Instance = this;
        // The root is passed on rather than this object, so whatever shares the hierarchy with the
        // manager is kept with it.
        engine::Transform* root = transform().root();
        world().DontDestroyOnLoad(&root->gameObject());
        Init_HashLevels();
        Init_HashLevelsID();
    } else if (Instance.get() != this) {
        // A second manager removes its own object and never fills its tables, so the first one
        // keeps its state.
        world().Destroy(&gameObject());
    }
    engine().device().setTargetFrameRate(30);
    engine().device().setNeverSleep(true);
}

void LevelManager::OnDestroy() {
    // The check keeps a departing duplicate from clearing the reference to the manager that stays.
    if (Instance.get() == this) Instance.reset();
}

void LevelManager::Init_HashLevels() {
    // The ids must run from 0 without gaps, because GetNextLevel compares id + 1 with the table's
    // size. They are not the numbers in the names: id 7 is "8_LighthouseBreaking".
    hashLevels = {{0, "0_Prologue"},
                  {1, "1_TittleVelun"},
                  {2, "2_Candles"},
                  {3, "3_LighthouseWheel"},
                  {4, "4_LighthouseShines"},
                  {5, "5_Eye"},
                  {6, "6_NonInfinityLighthouse"},
                  {7, "8_LighthouseBreaking"},
                  {8, "9_FloatingCastle"},
                  {9, "99_DanceDanceRevolution"}};
}

void LevelManager::Init_HashLevelsID() {
    hashLevelsID.clear();
    // Built by inverting hashLevels, so Init_HashLevels has to run first.
    for (auto& [id, name] : hashLevels)
        hashLevelsID[name] = id;
    // The puzzle levels resume at the stage that opens them, and the last one leads past it.
    hashLevelsID["RotationPuzzle1.1"] = 5;
    hashLevelsID["RotationPuzzle2.1"] = 5;
    // GetNextLevel adds one to this 6 and so returns "8_LighthouseBreaking", the entry under 7.
    hashLevelsID["RotationPuzzle3.1"] = 6;
}

void LevelManager::Update() {
    if (engine().input().GetKeyUp(engine::Key::Escape) &&
        engine().scenes().activeSceneName() == menuLevelName)
        engine().device().Quit();
}

int LevelManager::GetLevelID(const std::string& levelname) {
    auto it = hashLevelsID.find(levelname);
    if (it != hashLevelsID.end()) return it->second;
    engine().log().info("Level name does not exists");
    // An unknown name gets the same 0 as "0_Prologue", so callers can't tell the two apart.
    return 0;
}

// Tells whether the saved level differs from the start level, but also writes: when it does not
// differ, or nothing was saved yet, the prologue is marked as not completed.
bool LevelManager::GetLevelProgress() {
    engine::Preferences& prefs = engine().prefs();
    if (prefs.HasKey(kLevelKey)) {
        if (prefs.GetInt(kLevelKey) != GetLevelID(startLevelName)) return true;
        prefs.SetInt(kPrologueKey, 0);
        return false;
    }
    // Creates the key on the first run, so the next call takes the branch above.
    prefs.SetInt(kLevelKey, GetLevelID(startLevelName));
    prefs.SetInt(kPrologueKey, 0);
    prefs.SetInt(kFirstGameKey, 0);
    return false;
}

void LevelManager::SaveNextLevelProgress(const std::string& currentLevel) {
    engine::Preferences& prefs = engine().prefs();
    // The stage's own scene decides for the puzzle levels; with no stage, the name given stands in.
    const std::string& stageScene =
        StageBaseController::Instance ? StageBaseController::Instance->currentScene : currentLevel;
    if (stageScene.find("RotationPuzzle") != std::string::npos) {
        // Of the puzzle scenes only this one moves the saved level on; the others return with
        // progress unchanged.
        if (stageScene == "RotationPuzzle3.1") prefs.SetInt(kLevelKey, 7);
        return;
    }
    // Tested before the general case, so that the end level wraps round to the start instead of
    // storing a number one higher.
    if (currentLevel.find(endLevelName) != std::string::npos) {
        engine().log().info("endlevel,save from begining");
        prefs.SetInt(kLevelKey, GetLevelID(startLevelName));
        return;
    }
    // Finishing "3_LighthouseWheel", id 3, stores 4, and LoadLevelFromProgress then opens
    // "4_LighthouseShines".
    prefs.SetInt(kLevelKey, GetLevelID(currentLevel) + 1);
}

void LevelManager::SavePrologueDone() {
    engine().prefs().SetInt(kPrologueKey, 1);
}

void LevelManager::ResetProgress() {
    // Only the level number goes back; the prologue flag keeps its value.
    engine().prefs().SetInt(kLevelKey, GetLevelID(startLevelName));
}

// Resets nothing: it only answers whether the saved level differs from the start level, a missing
// number counting as 0.
bool LevelManager::ResetProgressByChoice() {
    return engine().prefs().GetInt(kLevelKey, 0) != GetLevelID(startLevelName);
}

std::string LevelManager::GetNextLevel(const std::string& currentLevel) {
    int id = GetLevelID(currentLevel);
    // With ten levels, id 8 leads to 9, while id 9 gives 10, fails the test and falls through to
    // the menu.
    if (id + 1 < static_cast<int>(hashLevels.size())) {
        auto it = hashLevels.find(id + 1);
        if (it != hashLevels.end()) return it->second;
    }
    engine().log().info("ERROR: No more levels return menuNameLevel");
    return menuLevelName;
}

void LevelManager::LoadScene(const std::string& sceneName) {
    startLoading(sceneName);
}

void LevelManager::LoadLevelFromProgress() {
    int id = engine().prefs().GetInt(kLevelKey, 0);
    auto it = hashLevels.find(id);
    // A stored number with no table entry falls back to the start level.
    startLoading(it != hashLevels.end() ? it->second : startLevelName);
}

void LevelManager::LoadLevelFromStartLevel() {
    startLoading(startLevelName);
}

void LevelManager::LoadNextLevel(const std::string& currentLevel) {
    if (currentLevel != "ChooseLevel") previousLevelHasBeenPlayed = true;
    // Must happen while the finished stage is still present, since its currentScene decides how
    // puzzle levels are saved.
    SaveNextLevelProgress(currentLevel);
    startLoading(GetNextLevel(currentLevel));
}

void LevelManager::LoadLevel(const std::string& currentLevel, bool saveProgress) {
    if (saveProgress) previousLevelHasBeenPlayed = true;
    startLoading(currentLevel);
}

bool LevelManager::loadUnderWay() const {
    // A finished or failed operation no longer blocks, so loadOp_ never has to be cleared.
    return loadOp_ && !loadOp_->isDone && !loadOp_->failed;
}

void LevelManager::startLoading(const std::string& level) {
    // Two taps on a menu button, or a scene ended twice, must not start two loads.
    if (loadUnderWay()) {
        engine().log().warn("LoadNewScene: a load is under way, refused: " + level);
        return;
    }
    StartCoroutine(LoadNewScene(level));
}

// The name is taken by value because the coroutine outlives its caller's string, which may be a
// temporary such as GetNextLevel's result.
engine::Routine LevelManager::LoadNewScene(std::string level) {
    if (loadUnderWay()) {
        engine().log().warn("LoadNewScene: a load is under way, refused: " + level);
        co_return;
    }
    std::shared_ptr<engine::AsyncOperation> op = engine().scenes().LoadSceneAsync(level);
    // Recorded before the first co_await, so a request arriving during the waits finds this load
    // under way.
    loadOp_ = op;
    bool waited = false;
    if (op->failed) co_return; // the scene manager said why; the current scene goes on
    // Leaving a scene always switches interaction off (a menu button leaves it on otherwise): the next
    // stage allows it when it is ready.
    if (InputController* ic = InputController::Instance.get()) ic->DisableInteraction();

    engine::SceneObject* panel = nullptr;
    if (UITextController* txt = txt_loading.get()) {
        if (engine::Transform* p = txt->transform().parent()) panel = &p->gameObject();
        if (panel) panel->SetActive(true);
        txt->ChangeColor(backgroundIsBlack() ? engine::Color(1, 1, 1, 1)
                                             : engine::Color(0.5f, 0.5f, 0.5f, 1));
    }
    // The scene change may destroy the panel during the waits below, so it is looked up again
    // through this Ref instead of the raw pointer.
    engine::Ref<engine::SceneObject> panelRef(panel);

    for (;;) {
        // Success and failure share this exit, so a failed load also takes the loading panel down.
        if (op->isDone || op->failed) {
            if (UITextController* txt = txt_loading.get()) txt->ResetColor();
            if (engine::SceneObject* p = panelRef.get()) p->SetActive(false);
            co_await engine::NextFrame{};
            co_return;
        }
        if (!waited) {
            // The label holds still for the first half second, so a load that ends within it never
            // shows the animation.
            co_await engine::WaitForSeconds{0.5f};
            waited = true;
            co_await engine::NextFrame{};
        } else {
            // The label may have gone with a scene that did not keep it.
            if (UITextController* txt = txt_loading.get()) txt->PingPong();
            co_await engine::NextFrame{};
        }
    }
}

void LevelManager::UpdateCursorAndControlInfo() {
    // With no input controller the last copied values stay in place.
    if (InputController* ic = InputController::Instance.get()) {
        controlType = ic->controlType;
        cursorPosition = ic->cursorPosition;
    }
}

VELUN_REGISTER_TYPE(LevelManager, engine::Component) {
    type.executionOrder(-80);
    type.field("txt_loading", &LevelManager::txt_loading)
        .field("startLevelName", &LevelManager::startLevelName)
        .field("endLevelName", &LevelManager::endLevelName)
        .op("SavePrologueDone", &LevelManager::SavePrologueDone)
        .op("ResetProgress", &LevelManager::ResetProgress)
        .op("LoadScene", &LevelManager::LoadScene)
        .op("LoadLevelFromProgress", &LevelManager::LoadLevelFromProgress)
        .op("LoadLevelFromStartLevel", &LevelManager::LoadLevelFromStartLevel)
        .op("LoadNextLevel", &LevelManager::LoadNextLevel);
}
