/*
 * Looks up the chosen piece in the music table on each enable and hands the resulting event path
 * to the sound manager; if either manager is absent it logs a warning and plays nothing.
 */
#include "presentation/TriggerEvent.h"

#include "audio/FMODSoundManager.h"
#include "audio/MusicManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/render/Camera.h"

void TriggerEvent::OnEnable() {
    MusicManager* table = MusicManager::Instance.get();
    FMODSoundManager* sound = FMODSoundManager::Instance.get();
    if (!table || !sound) {
        engine().log().warn("TriggerEvent " + name() + ": no music table or sound manager");
        return;
    }
    std::optional<std::string> path = table->GetMusicString(music);
    if (!path) return;
    // Without a main camera the event gets a null transform.
    engine::Camera* cam = engine::Camera::main(engine());
    sound->PlayEvent(*path, cam ? &cam->transform() : nullptr, false);
}

VELUN_REGISTER_TYPE(TriggerEvent, engine::Component) {
    type.field("music", &TriggerEvent::music);
}
