#pragma once
// Fires a random idle particle system (a lightning) with its thunder every `timeToWait` seconds; a system
// comes back into the draw once it has finished emitting. With none idle when one is due, the strike waits
// for the next frame.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <string>
#include <vector>

namespace engine {
class ParticleSystem;
}

class RandomObjectActivation : public engine::Component {
public:
    std::vector<engine::Ref<engine::ParticleSystem>> activeList;
    std::vector<engine::Ref<engine::ParticleSystem>> noActiveList;
    bool canActivate = true;
    int currentObjectActivated = 0;
    float timeToWait = 4;
    float time = 0;
    std::string thunderSFX;

    void Awake() override;
    void Update() override;
    void Activate();
    void CanInteract(bool can);

private:
    bool warnedIdle_ = false;
};
