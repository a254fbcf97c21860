/*
 * Steps an animated block through a list of integer states, one per press. Start settles the
 * opening index and shows its state; each press then moves the index, and GetCurrentState turns it
 * into the value the animator receives. The "Appeared" flag is set separately and leaves the index
 * alone.
 */
#include "stages/LighthouseBlockStateChanger.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"

#include <string>

void LighthouseBlockStateChanger::Start() {
    animator = GetComponent<engine::Animator>();
    currentStateIndex = initialStateIndex;
    // Remains -1 on a block without states, because GetCurrentState returns before writing it.
    currentState = -1;
    if (states.empty()) {
        engine().log().warn("LighthouseBlockStateChanger on " + gameObject().name() +
                            ": no states; the block stays as it is");
    } else if (initialStateIndex < 0 || initialStateIndex >= static_cast<int>(states.size())) {
        engine().log().warn("LighthouseBlockStateChanger on " + gameObject().name() + ": initialStateIndex " +
                            std::to_string(initialStateIndex) + " is outside its " +
                            std::to_string(states.size()) + " states; it starts at 0");
        currentStateIndex = 0;
    }
    GetCurrentState();
}

// Returns nothing despite its name: it copies the indexed state into currentState and the
// animator. The index must already be in range, which Start and ClickPerformed ensure.
void LighthouseBlockStateChanger::GetCurrentState() {
    if (states.empty()) return;
    currentState = states[static_cast<size_t>(currentStateIndex)];
    if (engine::Animator* a = animator.get()) a->SetInteger("State", currentState);
}

void LighthouseBlockStateChanger::ClickPerformed() {
    if (states.empty()) return;
    ++currentStateIndex;
    // With states {4, 7, 9} and index 2, a press gives 3, the list's size, so the index returns to
    // 0 and 4 is sent.
    if (currentStateIndex >= static_cast<int>(states.size())) currentStateIndex = 0;
    GetCurrentState();
}

void LighthouseBlockStateChanger::ActivateStateChange() {
    if (engine::Animator* a = animator.get()) a->SetBool("Appeared", true);
}

VELUN_REGISTER_TYPE(LighthouseBlockStateChanger, engine::Component) {
    type.field("states", &LighthouseBlockStateChanger::states)
        .field("initialStateIndex", &LighthouseBlockStateChanger::initialStateIndex)
        .op("ClickPerformed", &LighthouseBlockStateChanger::ClickPerformed)
        .op("ActivateStateChange", &LighthouseBlockStateChanger::ActivateStateChange)
        .op("GetCurrentState", &LighthouseBlockStateChanger::GetCurrentState);
}
