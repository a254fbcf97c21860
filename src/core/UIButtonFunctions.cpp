/*
 * Gives menu buttons their actions as registered ops. Scene and story loads go through the level
 * manager, found by one helper that logs and returns null when there is none, so the button then
 * does nothing. Reloading goes straight to the scene manager, and the store link is built and
 * checked by StorePageUrl before the device opens it.
 */
#include "core/UIButtonFunctions.h"

#include "core/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/data/SceneManager.h"
#include "platform/services/Device.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cctype>

#if __has_include("input/CursorController.h")
#include "input/CursorController.h"
// Defined when the cursor header can be found at build time; without it LoadNewScene compiles with
// no cursor step.
#define VELUN_HAS_CURSOR 1
#endif

namespace {
// The op text serves the log alone, naming the action that was dropped.
LevelManager* levelManager(engine::Engine& eng, const char* op) {
    LevelManager* lm = LevelManager::Instance.get();
    if (!lm) eng.log().warn(std::string("UIButtonFunctions: no level manager, ") + op + " ignored");
    return lm;
}
} // namespace

void UIButtonFunctions::LoadNewScene(const std::string& sceneName) {
#ifdef VELUN_HAS_CURSOR
    // The cursor is put away before the load is requested, and also when no level manager is there
    // to load.
    if (CursorController* c = CursorController::Instance.get()) c->DeactivateInMenu();
#endif
    if (LevelManager* lm = levelManager(engine(), "LoadNewScene")) lm->LoadScene(sceneName);
}

void UIButtonFunctions::LoadFromStartLevel() {
    if (LevelManager* lm = levelManager(engine(), "LoadFromStartLevel")) lm->LoadLevelFromStartLevel();
}

void UIButtonFunctions::LoadFromProgress() {
    if (LevelManager* lm = levelManager(engine(), "LoadFromProgress")) lm->LoadLevelFromProgress();
}

void UIButtonFunctions::ReloadScene() {
    // Needs no level manager: it loads whichever scene is active by its own name.
    engine().scenes().LoadScene(engine().scenes().activeSceneName());
}

std::string UIButtonFunctions::StorePageUrl(const std::string& detailsUrl, const std::string& packageId) {
    // The empty test is needed because all_of is true for an empty range.
    const bool plain = !packageId.empty() &&
                       std::all_of(packageId.begin(), packageId.end(),
                                   [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '_'; });
    if (!plain) return {};
    // An id of a.b_1 adds ?id=a.b_1, while a&b has already been turned away as empty. The details
    // address must carry no query of its own, as the question mark is added here.
    return detailsUrl + "?id=" + packageId;
}

void UIButtonFunctions::OpenStorePage() {
    const std::string url = StorePageUrl(storeDetailsUrl, packageId);
    if (url.empty()) {
        engine().log().warn("UIButtonFunctions: the package identifier is not a plain name: " + packageId);
        return;
    }
    engine().device().OpenURL(url);
}

void UIButtonFunctions::ShowAchievements() {
    // Takes the selection off the pressed button, so it does not stay highlighted.
    engine::ui::UiSystem::of(engine()).selection().SetSelectedGameObject(nullptr);
    engine().log().info("UIButtonFunctions: ShowAchievements: no achievements screen yet");
}

VELUN_REGISTER_TYPE(UIButtonFunctions, engine::Component) {
    type.field("storeDetailsUrl", &UIButtonFunctions::storeDetailsUrl)
        .field("packageId", &UIButtonFunctions::packageId)
        .op("LoadNewScene", &UIButtonFunctions::LoadNewScene)
        .op("LoadFromStartLevel", &UIButtonFunctions::LoadFromStartLevel)
        .op("LoadFromProgress", &UIButtonFunctions::LoadFromProgress)
        .op("ReloadScene", &UIButtonFunctions::ReloadScene)
        .op("OpenStorePage", &UIButtonFunctions::OpenStorePage)
        .op("ShowAchievements", &UIButtonFunctions::ShowAchievements);
}
