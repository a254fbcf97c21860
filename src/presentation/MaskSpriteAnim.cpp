/*
 * Enabling starts a coroutine that writes each sprite name in turn into the mask's renderer and
 * waits between them. The list is walked across those waits, so it must not be resized while the
 * coroutine runs.
 */
#include "presentation/MaskSpriteAnim.h"

#include "platform/data/Registry.h"
#include "platform/render/SpriteRenderer.h"

void MaskSpriteAnim::OnEnable() {
    StartCoroutine(Animate());
}

engine::Routine MaskSpriteAnim::Animate() {
    do {
        // Nothing to show, or a mask gone: no endless loop in one frame.
        if (sprites.empty()) co_return;
        for (const std::string& s : sprites) {
            // Looked up at each step, since the mask can go during a wait.
            engine::SpriteRenderer* m = mask.get();
            if (!m) co_return;
            m->image = s;
            // Three sprites at 0.07 take 0.21 seconds a round; zero or less shows one per frame.
            if (vel > 0)
                co_await engine::WaitForSeconds{vel};
            else
                co_await engine::NextFrame{};
        }
    } while (loop);
}

VELUN_REGISTER_TYPE(MaskSpriteAnim, engine::Component) {
    type.field("mask", &MaskSpriteAnim::mask)
        .field("loop", &MaskSpriteAnim::loop)
        .field("sprites", &MaskSpriteAnim::sprites)
        .field("vel", &MaskSpriteAnim::vel);
}
