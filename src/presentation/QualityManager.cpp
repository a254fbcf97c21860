/*
 * Runs once at start: on a phone or tablet it lowers the particle cap of the listed systems, and
 * then the component destroys itself, on other platforms and without a camera controller too.
 */
#include "presentation/QualityManager.h"

#include "input/CameraController.h"
#include "platform/data/Registry.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/World.h"

void QualityManager::Start() {
    CameraController* cc = CameraController::Instance.get();
    if (cc && (cc->currentPlatform == Platform::Smartphone || cc->currentPlatform == Platform::Tablet))
        for (auto& ref : particlesSys)
            if (engine::ParticleSystem* ps = ref.get()) ps->setMaxParticles(ps->maxParticles - 100);
    world().Destroy(this);
}

VELUN_REGISTER_TYPE(QualityManager, engine::Component) {
    type.field("particlesSys", &QualityManager::particlesSys);
}
