/*
 * Passes three calls, registered as ops so that they can be made by name, on to callback slots
 * that other code fills.
 */
#include "audio/LightLampFMODSoundEmiter.h"

#include "platform/data/Registry.h"

VELUN_REGISTER_TYPE(LightLampFMODSoundEmiter, engine::Component) {
    type.op("NotifyAppear", &LightLampFMODSoundEmiter::NotifyAppear)
        .op("NotifyDissapear", &LightLampFMODSoundEmiter::NotifyDissapear)
        .op("NotifyDissapearCompleted", &LightLampFMODSoundEmiter::NotifyDissapearCompleted);
}

void LightLampFMODSoundEmiter::NotifyAppear() {
    // Calling an empty std::function throws, so a slot nobody has filled is skipped.
    if (lightAppearAnimReproduced) lightAppearAnimReproduced();
}

void LightLampFMODSoundEmiter::NotifyDissapear() {
    if (lightDissapearAnimReproduced) lightDissapearAnimReproduced();
}

void LightLampFMODSoundEmiter::NotifyDissapearCompleted() {
    if (dissapearCompleted) dissapearCompleted();
}
