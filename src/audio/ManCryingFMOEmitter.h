#pragma once
// The crying man of the candles stage: his crying sound, and the touch collider that his animations
// switch back on once he can be touched again.
#include "platform/audio/AudioEventPath.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <string>

namespace engine {
class PolygonCollider2D;
}
class StringFast;

class ManCryingFMOEmitter : public engine::Component {
public:
    engine::AudioEventPath manCryingSFX;
    engine::Ref<engine::PolygonCollider2D> coll;

    void Awake() override;

    void PlayManCryingSFX();
    void ActivateCollider();
    void Reset_ManCry(const StringFast& parameterName);
    // The same, for animation events, which name the parameter as plain text.
    void Reset_ManCry(const std::string& parameterName);
};
