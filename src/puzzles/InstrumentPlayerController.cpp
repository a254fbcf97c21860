/*
 * Passes one trigger name on to each listed musician's Animator, so that they all react to the
 * same press together; an entry that is empty or whose Animator is gone is skipped.
 */
#include "puzzles/InstrumentPlayerController.h"

#include "platform/animation/Animator.h"
#include "platform/data/Registry.h"

void InstrumentPlayerController::AnimateMusician(const std::string& triggerString) {
    for (const auto& a : animators)
        if (engine::Animator* musician = a.get()) musician->SetTrigger(triggerString);
}

VELUN_REGISTER_TYPE(InstrumentPlayerController, engine::Component) {
    type.field("animators", &InstrumentPlayerController::animators)
        .field("instrument", &InstrumentPlayerController::instrument)
        .op("AnimateMusician", &InstrumentPlayerController::AnimateMusician);
}
