/*
 * Asks the sound manager to ramp one parameter of a music piece. OnEnable and TriggerLerp test the
 * same flag in opposite senses, so for a given setting just one of them leads to requestLerp,
 * which finds the piece's event path and passes the ramp on.
 */
#include "audio/TriggerLerpParameter.h"

#include "audio/FMODSoundManager.h"
#include "audio/MusicManager.h"
#include "platform/data/Registry.h"

VELUN_REGISTER_TYPE(TriggerLerpParameter, engine::Component) {
    type.field("musicName", &TriggerLerpParameter::musicName)
        .field("parameter", &TriggerLerpParameter::parameter)
        .field("from", &TriggerLerpParameter::from)
        .field("to", &TriggerLerpParameter::to)
        .field("lerpTime", &TriggerLerpParameter::lerpTime)
        .field("stopAtEnd", &TriggerLerpParameter::stopAtEnd)
        .field("deletePreviosParameter", &TriggerLerpParameter::deletePreviosParameter)
        .field("isTriggerableOnBySpecificFunction", &TriggerLerpParameter::isTriggerableOnBySpecificFunction)
        .op("TriggerLerp", &TriggerLerpParameter::TriggerLerp);
}

void TriggerLerpParameter::OnEnable() {
    if (!isTriggerableOnBySpecificFunction) requestLerp();
}

void TriggerLerpParameter::TriggerLerp() {
    if (isTriggerableOnBySpecificFunction) requestLerp();
}

void TriggerLerpParameter::requestLerp() {
    MusicManager* table = MusicManager::Instance.get();
    FMODSoundManager* sound = FMODSoundManager::Instance.get();
    if (!table || !sound) return;
    std::optional<std::string> name = table->GetMusicString(musicName);
    // A piece the table lacks has no running event to ramp.
    if (!name) return;
    // The 0 is the waiting time. The path is looked up at each request and not kept, so the ramp
    // goes to the version of the piece that is current now.
    sound->LerpParameter(*name, parameter, from, to, lerpTime, 0, stopAtEnd, deletePreviosParameter);
}
