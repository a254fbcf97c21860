#pragma once
// What the menus' buttons do: load a scene or the story (from its start or from the stored progress), reload
// the scene, open the game's page in the store, show the achievements.
#include "platform/scene/Component.h"

#include <string>

class UIButtonFunctions : public engine::Component {
public:
    // The store's details page; the package identifier goes in its "id" query value.
    std::string storeDetailsUrl = "https://play.google.com/store/apps/details";
    std::string packageId = "games.velun.velun";

    void LoadNewScene(const std::string& sceneName);
    void LoadFromStartLevel();
    void LoadFromProgress();
    void ReloadScene();
    void OpenStorePage();
    void ShowAchievements();
    // The link OpenStorePage opens; empty when the package identifier holds anything but letters, digits,
    // dots and underscores.
    static std::string StorePageUrl(const std::string& detailsUrl, const std::string& packageId);
};
