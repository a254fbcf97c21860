/*
 * Describes the nested settings to the data layer and, when the stage wakes, replays the rows
 * marked as belonging to the stage before. Awake picks the loop version in the music table, reads
 * the resulting event path, and hands that path to the sound manager to start the event, set its
 * parameters and begin its ramps. Rows without the mark are passed over.
 */
#include "audio/Music_Settings.h"

#include "audio/FMODSoundManager.h"
#include "audio/MusicManager.h"
#include "core/LevelManager.h"
#include "input/CameraController.h"
#include "platform/data/Registry.h"
#include "platform/render/Camera.h"

void Music_Settings::ParameterSetting::Reflect(engine::StructFields<ParameterSetting>& fields) {
    fields.field("parameterName", &ParameterSetting::parameterName)
        .field("parameterValue", &ParameterSetting::parameterValue);
}

void Music_Settings::ParameterLerp::Reflect(engine::StructFields<ParameterLerp>& fields) {
    fields.field("parameter", &ParameterLerp::parameter)
        .field("from", &ParameterLerp::from)
        .field("to", &ParameterLerp::to)
        .field("lerpTime", &ParameterLerp::lerpTime)
        .field("waitTime", &ParameterLerp::waitTime)
        .field("stopAtEnd", &ParameterLerp::stopAtEnd)
        .field("deletePreviosParameter", &ParameterLerp::deletePreviosParameter);
}

void Music_Settings::Music_ParameterSetting::Reflect(engine::StructFields<Music_ParameterSetting>& fields) {
    fields.field("musicName", &Music_ParameterSetting::musicName)
        .field("isPreviousLevelMusic", &Music_ParameterSetting::isPreviousLevelMusic)
        .field("parametersSettings", &Music_ParameterSetting::parametersSettings)
        .field("parameterLerps", &Music_ParameterSetting::parameterLerps);
}

VELUN_REGISTER_TYPE(Music_Settings, engine::Component) {
    type.field("musicParameterSettings", &Music_Settings::musicParameterSettings);
}

void Music_Settings::Awake() {
    LevelManager* level = LevelManager::Instance.get();
    MusicManager* table = MusicManager::Instance.get();
    FMODSoundManager* sound = FMODSoundManager::Instance.get();
    // Without the long-lived managers there is nothing to restore into; reached through the previous
    // stage, the piece is still playing and nothing is needed either.
    if (!level || !table || !sound || level->previousLevelHasBeenPlayed) return;
    // Stays null when there is no camera controller or it has no main camera; the event is then
    // started with a null listener.
    const engine::Transform* listener = nullptr;
    if (CameraController* holder = CameraController::Instance.get())
        if (engine::Camera* cam = holder->mainCamera.get()) listener = &cam->transform();
    for (const Music_ParameterSetting& row : musicParameterSettings) {
        if (!row.isPreviousLevelMusic) continue;
        // Must come before GetMusicString, which returns the path of the piece's current version:
        // asked earlier, it could name an event other than the loop.
        table->SetUseLoopVersion(row.musicName);
        std::optional<std::string> name = table->GetMusicString(row.musicName);
        // A piece the table lacks has no event to start or to set.
        if (!name) continue;
        // The event is started before its parameters are touched, because the calls below address
        // it by this same path.
        sound->PlayEvent(*name, listener, true);
        for (const ParameterSetting& p : row.parametersSettings)
            sound->SetParameter(*name, p.parameterName, p.parameterValue);
        // Ramps follow the fixed values, so a parameter named in both lists is set first and
        // ramped afterwards.
        for (const ParameterLerp& l : row.parameterLerps)
            sound->LerpParameter(*name, l.parameter, l.from, l.to, l.lerpTime, l.waitTime, l.stopAtEnd,
                                 l.deletePreviosParameter);
    }
}
