/*
 * Once switched on, turns the object's local height into a value each frame and writes it to one
 * parameter of the translation event and one of the stage music. When the value reaches 0 it stops
 * the translation event and switches itself off. Start has to run first, as Update needs the
 * transform and span it stores.
 */
#include "audio/LighthoseFMODMusicFader.h"

#include "audio/FMODSoundManager.h"
#include "core/StageBaseController.h"
#include "platform/data/Registry.h"
#include "platform/scene/Transform.h"

#include <algorithm>

VELUN_REGISTER_TYPE(LighthoseFMODMusicFader, engine::Component) {
    type.field("min", &LighthoseFMODMusicFader::min)
        .field("max", &LighthoseFMODMusicFader::max)
        .field("bigStarTranslationEvent", &LighthoseFMODMusicFader::bigStarTranslationEvent)
        .field("musicLerpActivated", &LighthoseFMODMusicFader::musicLerpActivated)
        .op("ActivateMusicLerp", &LighthoseFMODMusicFader::ActivateMusicLerp);
}

void LighthoseFMODMusicFader::Start() {
    cachedTransform = &transform();
    // Taken once, so a later change to min or max does not alter the span.
    disntance = max - min;
}

void LighthoseFMODMusicFader::ActivateMusicLerp() {
    musicLerpActivated = true;
}

void LighthoseFMODMusicFader::Update() {
    if (!musicLerpActivated || !cachedTransform) return;
    const float height = cachedTransform->localPosition().y;
    // A fader authored with no span switches at `max` rather than dividing by zero.
    const float t =
        disntance != 0 ? std::clamp((height - min) / disntance, 0.0f, 1.0f) : (height >= max ? 1.f : 0.f);
    // With min 2 and max 6, a height of 3 gives t = 0.25 and a value of 75.
    const float value = 100 + (0 - 100) * t;
    FMODSoundManager* sound = FMODSoundManager::Instance.get();
    if (!sound) return;
    sound->SetParameter(bigStarTranslationEvent, "Transición 2", value);
    if (StageBaseController* stage = StageBaseController::Instance.get())
        sound->SetParameter(stage->stageMusic, "Anochecer", value);
    // The exact comparison works because the clamp yields exactly 1 at the top, which makes the
    // value exactly 0.
    if (value == 0) {
        sound->StopEvent(bigStarTranslationEvent, true);
        musicLerpActivated = false;
    }
}
