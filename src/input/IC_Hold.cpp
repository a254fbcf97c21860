/*
 * Passes the held state to the animator through three operations, each of which skips the animator
 * calls when there is none.
 */
#include "input/IC_Hold.h"

#include "platform/animation/Animator.h"
#include "platform/data/Registry.h"

void IC_Hold::ChangeGoNextStage() {
    if (engine::Animator* a = anim.get()) {
        a->SetBool("GoNextStage", interacting);
        // Speed is 1 while the object is held and -1 once it is not.
        a->SetFloat("Speed", interacting ? 1.0f : -1.0f);
    }
}

void IC_Hold::StartTrueInteraction() {
    if (engine::Animator* a = anim.get()) a->SetBool("GoNextStage", interacting);
}

void IC_Hold::ReturnToIdle() {
    // Every second call: the first of a pair only arms it.
    if (starting) {
        if (engine::Animator* a = anim.get()) {
            a->Play("InteractionFirst_Reverse");
            a->SetFloat("Speed", 1);
        }
    }
    // Flips even without an animator. From the initial false, calls one and three only flip it,
    // while calls two and four play the reverse.
    starting = !starting;
}

VELUN_REGISTER_TYPE(IC_Hold, InteractableController) {
    type.field("time_hold", &IC_Hold::time_hold)
        .op("ChangeGoNextStage", &IC_Hold::ChangeGoNextStage)
        .op("StartTrueInteraction", &IC_Hold::StartTrueInteraction)
        .op("ReturnToIdle", &IC_Hold::ReturnToIdle);
}
