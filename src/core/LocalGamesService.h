#pragma once
// The games service of a machine without a platform one: the player is signed in at once, unlocks are
// kept in an AchievementStore beside the preferences, and the achievements screen is an in-game panel
// listing every achievement, locked or unlocked.
#include "core/AchievementStore.h"
#include "core/GamesService.h"
#include "platform/scene/Ref.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Engine;
class SceneObject;
} // namespace engine

class LocalGamesService : public GamesService {
public:
    // The text shown for an identifier (an achievement's id, or "menu_achievements" for the title); null when
    // the game has none, and the panel then shows the identifier (or "Achievements").
    using Namer = std::function<std::optional<std::string>(const std::string& id)>;

    // `achievements`: the service ids of every achievement, in the order the panel lists them.
    LocalGamesService(engine::Engine& engine, std::vector<std::string> achievements, Namer namer = {});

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
    std::vector<std::string> achievements_;
    Namer namer_;
    AchievementStore store_;
    engine::Ref<engine::SceneObject> panel_;
    bool signedIn_ = false;
};
