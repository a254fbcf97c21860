#pragma once
// Never leaves the player on a dead screen: when a scene the story asks for does not exist or cannot be
// built, it shows a card ("this part is still being written") with a button back to the menu, or, while
// there is no menu, to the last stage before the missing one. Lives on the "GameManager" object.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <string>

class MissingSceneCard : public engine::Component {
public:
    // The card's root, inactive until a scene is missing.
    engine::Ref<engine::SceneObject> card;
    std::string menuSceneName = "ChooseLevel";

    void Start() override;
    void Update() override;

    // Shows the card for a scene that could not be loaded.
    void Show(const std::string& missingScene);
    // The back button: hides the card and loads where it leads.
    void GoBack();
    // Where the back button leads after `missingScene` failed: the menu, else the closest earlier stage of
    // the level table that exists, else the scene being played.
    std::string BackTarget(const std::string& missingScene) const;
    bool showing() const;

private:
    int seenMissing_ = 0;
    int seenBroken_ = 0;
    std::string back_;
};
