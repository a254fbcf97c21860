#include "audio/WheelRotationFMODSoundEmiter.h"

#include "audio/FMODSoundManager.h"
#include "platform/data/Registry.h"
#include "platform/scene/Transform.h"

VELUN_REGISTER_TYPE(WheelRotationFMODSoundEmiter, engine::Component) {
    type.field("wheelStepSound", &WheelRotationFMODSoundEmiter::wheelStepSound)
        .field("degreesOfSeparation", &WheelRotationFMODSoundEmiter::degreesOfSeparation);
}

namespace {
constexpr float kAngleNoise = 1e-3f;
} // namespace

float WheelRotationFMODSoundEmiter::readAngle() const {
    // Read back in [0, 360): a turn across 0 shows as a jump of about 360 and clicks at once.
    return 360 - transform().eulerAngles().z;
}

void WheelRotationFMODSoundEmiter::Start() {
    prevRotation = readAngle();
    accumulatedRotation = -1;
}

void WheelRotationFMODSoundEmiter::Update() {
    const float now = readAngle();
    accumulatedRotation += now - prevRotation;
    // Angles read back from the rotation carry float noise of a few 1e-5 degrees, so three turns of 10
    // degrees may add up to 29.99998; a thousandth of a degree keeps the click on the frame it belongs to.
    const float reach = degreesOfSeparation - kAngleNoise;
    if (accumulatedRotation >= reach || accumulatedRotation <= -reach) {
        if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
            sound->PlayOneShot(wheelStepSound, engine::Vector3());
        accumulatedRotation = 0;
    }
    prevRotation = now;
}
