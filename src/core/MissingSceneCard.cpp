/*
 * Compares the scene manager's two failure counters with the values last seen, once per frame, and
 * raises the card when one has grown. The way back is worked out when the card is shown and kept
 * in back_ until the button asks for it.
 */
#include "core/MissingSceneCard.h"

#include "core/LevelManager.h"
#include "input/InputController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/data/SceneManager.h"
#include "platform/scene/SceneObject.h"

void MissingSceneCard::Start() {
    // Only failures from now on count: one before this manager existed had no card to show.
    seenMissing_ = engine().scenes().missingScenes();
    seenBroken_ = engine().scenes().dataErrors();
}

void MissingSceneCard::Update() {
    engine::SceneManager& scenes = engine().scenes();
    // Several failures between two frames give one card, for the last name: with 2 seen and 4
    // counted, seenMissing_ jumps to 4. A broken scene counted in the same frame waits for the
    // next update.
    if (scenes.missingScenes() > seenMissing_) {
        seenMissing_ = scenes.missingScenes();
        Show(scenes.lastMissingScene());
    } else if (scenes.dataErrors() > seenBroken_) {
        seenBroken_ = scenes.dataErrors();
        Show("");
    }
}

// If the menu does not exist and the missing stage has id 5, ids 4 down to 0 are tried in turn;
// gaps in the table are skipped.
std::string MissingSceneCard::BackTarget(const std::string& missingScene) const {
    engine::SceneManager& scenes = engine().scenes();
    if (scenes.sceneExists(menuSceneName)) return menuSceneName;
    if (LevelManager* levels = LevelManager::Instance.get()) {
        auto it = levels->hashLevelsID.find(missingScene);
        if (it != levels->hashLevelsID.end())
            for (int id = it->second - 1; id >= 0; --id) {
                auto name = levels->hashLevels.find(id);
                if (name != levels->hashLevels.end() && scenes.sceneExists(name->second)) return name->second;
            }
    }
    return scenes.activeSceneName();
}

void MissingSceneCard::Show(const std::string& missingScene) {
    // Chosen before the log line, which reports it.
    back_ = BackTarget(missingScene);
    engine().log().info("missing scene card: " + (missingScene.empty() ? "(broken scene)" : missingScene) +
                        "; back leads to " + back_);
    // The stage may have switched the game's input off on its way out; the card's button is UI and works.
    if (InputController* in = InputController::Instance.get()) in->DisableInteraction();
    if (engine::SceneObject* c = card.get()) c->SetActive(true);
}

void MissingSceneCard::GoBack() {
    if (engine::SceneObject* c = card.get()) c->SetActive(false);
    // With nowhere to go, the button only hides the card.
    if (back_.empty()) return;
    engine().scenes().LoadScene(back_);
}

bool MissingSceneCard::showing() const {
    engine::SceneObject* c = card.get();
    return c && c->activeSelf();
}

VELUN_REGISTER_TYPE(MissingSceneCard, engine::Component) {
    type.executionOrder(-40); // a long-lived manager: before the stages
    type.field("card", &MissingSceneCard::card)
        .field("menuSceneName", &MissingSceneCard::menuSceneName)
        .op("GoBack", &MissingSceneCard::GoBack);
}
