#pragma once
// The games service of a machine without a platform one: the player is signed in at once, unlocks are
// kept in an AchievementStore beside the preferences, and the achievements screen is an in-game panel
// listing every achievement, locked or unlocked.
#include "core/AchievementStore.h"
#include "core/GamesService.h"
#include "platform/scene/Ref.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {
class Engine;
class SceneObject;
} // namespace engine

class LocalGamesService : public GamesService {
public:
    // `achievements`: (service id, shown name) of every achievement, in the order the panel lists them.
    LocalGamesService(engine::Engine& engine, std::vector<std::pair<std::string, std::string>> achievements);

    bool IsAuthenticated() const override { return signedIn_; }
    void Authenticate(std::function<void(bool)> done) override;
    bool UnlockAchievement(const std::string& id) override;
    bool IsUnlocked(const std::string& id) const override { return store_.Has(id); }
    void ShowAchievementsUI() override;

    AchievementStore& store() { return store_; }
    // The panel object while it is shown (a tap on it closes it); null otherwise.
    engine::SceneObject* panel() const { return panel_.get(); }
    void ClosePanel();

private:
    engine::Engine& engine_;
    std::vector<std::pair<std::string, std::string>> achievements_;
    AchievementStore store_;
    engine::Ref<engine::SceneObject> panel_;
    bool signedIn_ = false;
};
