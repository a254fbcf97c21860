#pragma once
// A gentle hint for a player who has not touched anything for a while: a soft ring swells and fades over
// each thing that can be touched now, every few seconds, until the next touch. It never changes the
// objects themselves. Players can turn it off: the preferences key "hintsEnabled" (on unless 0).
#include "platform/math/Color.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace engine {
class SpriteRenderer;
}

class InteractableController;

class IdleHint : public engine::Component {
public:
    static constexpr const char* kPrefKey = "hintsEnabled";

    // Seconds without a touch, with interaction on, before the first pulse.
    float idleSeconds = 8;
    // One pulse, then a rest before the next.
    float pulseSeconds = 1.4f;
    float restSeconds = 2.6f;
    engine::Color ringColor{1.0f, 0.93f, 0.75f, 0.6f};
    int sortingOrder = 60;

    void Update() override;

    // How many rings the current pulse shows (tests, the debug overlay).
    int shownRings() const;

private:
    void hide();
    void place();
    engine::SpriteRenderer* ring(size_t i);

    float idle_ = 0;
    bool placed_ = false;
    std::vector<engine::Ref<engine::SpriteRenderer>> rings_;
    std::vector<float> sizes_;
    // Kept so that a pulse allocates nothing.
    std::vector<InteractableController*> found_;
    engine::ColliderShape shape_;
};
