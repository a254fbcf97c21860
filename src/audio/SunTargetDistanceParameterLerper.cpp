/*
 * Turns the distance left to a target into a music parameter. ActivateDistanceLerp stores the
 * starting distance and switches the work on; Update then sends a value each frame until the end
 * is reached and switches itself off.
 */
#include "audio/SunTargetDistanceParameterLerper.h"

#include "audio/FMODSoundManager.h"
#include "platform/data/Registry.h"
#include "platform/math/Vector2.h"

#include <algorithm>

VELUN_REGISTER_TYPE(SunTargetDistanceParameterLerper, engine::Component) {
    type.field("sunTarget", &SunTargetDistanceParameterLerper::sunTarget)
        .field("sunAppearMusicSFX", &SunTargetDistanceParameterLerper::sunAppearMusicSFX)
        .op("ActivateDistanceLerp", &SunTargetDistanceParameterLerper::ActivateDistanceLerp);
}

void SunTargetDistanceParameterLerper::Start() {
    distanceLerpActivated = false;
}

float SunTargetDistanceParameterLerper::currentDistance() const {
    engine::SceneObject* target = sunTarget.get();
    // A missing target counts as distance 0, so a target lost on the way makes t equal 1 and
    // settles the parameter.
    if (!target) return 0;
    return (target->transform().position().xy() - transform().position().xy()).magnitude();
}

void SunTargetDistanceParameterLerper::ActivateDistanceLerp() {
    distance = currentDistance();
    distanceLerpActivated = true;
}

void SunTargetDistanceParameterLerper::Update() {
    if (!distanceLerpActivated) return;
    const float d = currentDistance();
    // Started on the target already: there is no way to cover, so the sun is at its end at once.
    const float t = distance > 0 ? std::clamp((distance - d) / distance, 0.0f, 1.0f) : 1.0f;
    // Starting 20 away with 8 left, t is 12 / 20 = 0.6 and the value 70; moving further away than
    // the start holds it at 100.
    const float value = 100 + (50 - 100) * t;
    FMODSoundManager* sound = FMODSoundManager::Instance.get();
    if (sound) sound->SetParameter(sunAppearMusicSFX, "El sol toca el ojo", value);
    if (value <= 57.5f) {
        if (sound) sound->SetParameter(sunAppearMusicSFX, "El sol toca el ojo", 50);
        distanceLerpActivated = false;
    }
}
