/*
 * Plays one coroutine that turns the collider off, fades the sprite out, moves the object to the
 * position saved in Awake and fades it in again. It first removes an AppearOpacity still on the
 * object, since both would write the sprite's alpha. Each new call goes through Restart, so at
 * most one such sequence runs.
 */
#include "presentation/ABC_DisappearAndResetPosition.h"

#include "platform/data/Registry.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "presentation/AppearOpacity.h"

namespace {
// One step a frame at the game's frame rate.
constexpr float kStep = 0.005f;
constexpr float kAlphaStep = 0.05f;
} // namespace

void ABC_DisappearAndResetPosition::Awake() {
    AnimationByCode::Awake();
    spriteRenderer = GetComponent<engine::SpriteRenderer>();
    appearOpacity = GetComponent<AppearOpacity>();
    coll = GetComponent<engine::Collider2D>();
}

void ABC_DisappearAndResetPosition::DoAnimationByCode() {
    Restart(run());
}

engine::Routine ABC_DisappearAndResetPosition::run() {
    if (AppearOpacity* appear = appearOpacity.get()) appear->StopAndDestroy();
    if (engine::Collider2D* c = coll.get()) c->setEnabled(false);
    engine::SpriteRenderer* sprite = spriteRenderer.get();
    engine::Color color = sprite ? sprite->color : engine::Color::white();
    // From alpha 1 with steps of 0.05 the fade takes about 20 steps.
    while (color.a > 0) {
        color.a -= kAlphaStep;
        // Fetched again after each wait, since the sprite may be gone by then.
        if ((sprite = spriteRenderer.get())) sprite->color = color;
        co_await engine::WaitForSeconds{kStep};
    }
    transform().setPosition(original_position);
    while (color.a < 1) {
        color.a += kAlphaStep;
        if ((sprite = spriteRenderer.get())) sprite->color = color;
        co_await engine::WaitForSeconds{kStep};
    }
    if (engine::Collider2D* c = coll.get()) c->setEnabled(true);
}

VELUN_REGISTER_TYPE(ABC_DisappearAndResetPosition, AnimationByCode) {}
