/*
 * Steps a sprite sequence forward on a timer while interaction is allowed, and relays a click when
 * an interval runs out on the end frame. A press moves the same index back, so it works against
 * the timer.
 */
#include "input/IC_Tap.h"

#include "input/ObjectController.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/render/SpriteRenderer.h"

void IC_Tap::Start() {
    sprite = GetComponent<engine::SpriteRenderer>();
    show();
    // Zero stands for the last sprite: five sprites give 4. An empty list gives -1, which
    // sprite_id never equals.
    if (end_sprite_id == 0) end_sprite_id = static_cast<int>(sprites.size()) - 1;
}

void IC_Tap::show() {
    if (sprite_id < 0 || sprite_id >= static_cast<int>(sprites.size())) return;
    if (engine::SpriteRenderer* r = sprite.get()) r->image = sprites[static_cast<size_t>(sprite_id)];
}

void IC_Tap::Update() {
    if (!canInteract) return;
    time += engine().time().deltaTime();
    if (!(time > timeTotal)) return;
    time = 0;
    // Tested before the index moves, so the end frame is seen before its click.
    if (sprite_id == end_sprite_id)
        if (::ObjectController* oc = objectController.get()) oc->Click_DoAction();
    if (sprite_id + 1 < static_cast<int>(sprites.size())) {
        ++sprite_id;
        show();
    } else {
        canInteract = false; // never beyond the last frame
    }
}

void IC_Tap::Input_Down(engine::Vector3) {
    if (!canInteract) return;
    interacting = true;
    // Frame 4 goes back to 1; frames 0 to 2 stay put.
    if (sprite_id >= 3) {
        sprite_id -= 3;
        show();
    }
}

VELUN_REGISTER_TYPE(IC_Tap, InteractableController) {
    type.field("sprites", &IC_Tap::sprites)
        .field("end_sprite_id", &IC_Tap::end_sprite_id)
        .field("timeTotal", &IC_Tap::timeTotal);
}
