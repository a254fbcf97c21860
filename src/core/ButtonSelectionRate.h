#pragma once
// At the end of the credits, asks for a few words in the store in place of the follow-us panel.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class ButtonSelectionRate : public engine::Component {
public:
    engine::Ref<engine::SceneObject> panel_rateUs;
    engine::Ref<engine::SceneObject> panel_followUS;

    void OnEnable() override;
};
