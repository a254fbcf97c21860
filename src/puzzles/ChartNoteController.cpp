#include "puzzles/ChartNoteController.h"

#include "platform/animation/Animator.h"
#include "platform/data/Registry.h"

void ChartNoteController::Start() {
    anim = GetComponent<engine::Animator>();
}

engine::Animator* ChartNoteController::Anim() const {
    // A chart may judge a press in the frame its icons were cloned, before their start step.
    return anim ? anim.get() : GetComponent<engine::Animator>();
}

void ChartNoteController::trigger(const std::string& name) {
    if (engine::Animator* a = Anim()) a->SetTrigger(name);
}

// A first success goes black; once the flag is set the icon is already black, so a success shows
// as grey instead.
void ChartNoteController::SetSuccesState() {
    trigger(hasBeenCompletedBefore ? "GoGrey" : "GoBlack");
}

void ChartNoteController::Reset() {
    trigger("GoNormal");
    if (hasBeenCompletedBefore) trigger("GoBlack");
}

// The flag is not cleared again in this class, so later successes turn grey.
void ChartNoteController::Obfuscate() {
    hasBeenCompletedBefore = true;
    trigger("GoBlack");
}

void ChartNoteController::DeactivatedFromGrey() {
    trigger("GoBlack");
}

VELUN_REGISTER_TYPE(ChartNoteController, engine::Component) {
    type.field("instrumentOwner", &ChartNoteController::instrumentOwner)
        .field("sfxNote", &ChartNoteController::sfxNote)
        .field("hasBeenCompletedBefore", &ChartNoteController::hasBeenCompletedBefore)
        .op("SetSuccesState", &ChartNoteController::SetSuccesState)
        .op("Reset", &ChartNoteController::Reset)
        .op("Obfuscate", &ChartNoteController::Obfuscate)
        .op("DeactivatedFromGrey", &ChartNoteController::DeactivatedFromGrey);
}
