/*
 * Holds the opening on its title card until the player touches or clicks, then switches on the
 * transition panel. Start sets the music going, and Update polls the input each frame until the
 * panel is active.
 */
#include "core/SC_OpenScene.h"

#include "audio/MusicManager.h"
#include "platform/core/Engine.h"
#include "platform/data/Registry.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"

void SC_OpenScene::Start() {
    // The opening plays its own music whatever came before; the transition waits for the touch.
    if (MusicManager* music = MusicManager::Instance.get()) music->PlayMusic(stageMusicName, nullptr, false);
}

void SC_OpenScene::Update() {
    engine::SceneObject* panel = pnl_transition.get();
    // Once the panel is active this returns early, so further touches do nothing;
    // canOnlyAcceptGamepad shuts out touch and mouse alike.
    if (!panel || panel->activeSelf() || canOnlyAcceptGamepad) return;
    const engine::Input& in = engine().input();
    // A finger counts for as long as it is down, a mouse button just in the frame it is pressed.
    if (in.touchCount() > 0 || in.GetMouseButtonDown(0) || in.GetMouseButtonDown(1) ||
        in.GetMouseButtonDown(2))
        panel->SetActive(true);
}

VELUN_REGISTER_TYPE(SC_OpenScene, StageBaseController) {
    type.field("txt_message", &SC_OpenScene::txt_message)
        .field("pnl_transition", &SC_OpenScene::pnl_transition)
        .field("canOnlyAcceptGamepad", &SC_OpenScene::canOnlyAcceptGamepad);
}
