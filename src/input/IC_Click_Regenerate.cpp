/*
 * Runs the base start, then turns on the animator's "Regenerate" flag; an object without an
 * animator skips that second step.
 */
#include "input/IC_Click_Regenerate.h"

#include "platform/animation/Animator.h"
#include "platform/data/Registry.h"

void IC_Click_Regenerate::Start() {
    InteractableController::Start();
    if (engine::Animator* a = anim.get()) a->SetBool("Regenerate", true);
}

VELUN_REGISTER_TYPE(IC_Click_Regenerate, InteractableController) {
    type.field("time_Regenerate", &IC_Click_Regenerate::time_Regenerate);
}
