/*
 * Keeps a list of tap times whose length is the current tap rate. Input_Down adds to it, and
 * Input_Up lets Inertia and decay take entries away again. stopInertia links the two sides: a tap
 * sets it to halt the decay, a release clears it to allow one.
 */
#include "input/IC_MultipleTap.h"

#include "input/InputController.h"
#include "input/ObjectController.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"

#include <algorithm>

void IC_MultipleTap::Input_Down(engine::Vector3) {
    InteractableController::Input_Down();
    if (!canMultitap) {
        --tapsPerSecond;
        Input_Up();
        return;
    }
    stopInertia = true;
    const auto now = static_cast<float>(engine().time().timeSinceLevelLoad());
    taps.push_back(now);
    // A tap exactly one second old is dropped too. With taps at 0, 0.4 and 0.9 and a new one at
    // 1.2, the 0 goes and three remain.
    std::erase_if(taps, [now](float t) { return t <= now - 1; });
    // A maximum of 0, the default, holds the count at 0, and the impulse below never fires.
    tapsPerSecond = std::min(static_cast<int>(taps.size()), maxTapsPerSecond);
    // The previous count is a high mark that only decay lowers, so holding a steady rate of 2 does
    // not fire the impulse again.
    if (tapsPerSecond > previous_tapsPerSecond) {
        previous_tapsPerSecond = tapsPerSecond;
        if (tapsPerSecond == 2 || tapsPerSecond == 3)
            if (engine::Animator* a = anim.get()) a->SetTrigger("TakeImpulse");
    }
    if (::ObjectController* oc = objectController.get()) oc->Click_DoAction();
}

void IC_MultipleTap::Input_Up() {
    // No base release: `interacting` stays set, so the inertia list drops the entry at its next step and the
    // decay runs through its own delayed calls.
    timer_Inertia = 0;
    stopInertia = false;
    AddInertiaToList();
}

bool IC_MultipleTap::Inertia() {
    if (::ObjectController* oc = objectController.get()) oc->Click_DoAction();
    if (stopInertia) return true;
    // One decay at a time: a step that arrives while the coroutine waits relays its click and
    // starts nothing.
    if (timeRuning) return false;
    StartCoroutine(decay());
    return false;
}

engine::Routine IC_MultipleTap::decay() {
    timeRuning = true;
    co_await engine::WaitForSeconds{1};
    if (static_cast<int>(taps.size()) <= minTapsPerSecond || stopInertia) {
        stopInertia = true;
    } else {
        InteractableController::Input_Up();
        // Getting here means the list is longer than the minimum, so with a minimum of 0 or more
        // there is an entry to pop. Lowering the high mark with it lets later taps earn the
        // impulse again.
        taps.pop_back();
        tapsPerSecond = previous_tapsPerSecond = static_cast<int>(taps.size());
        // Finds the operation by its registered name, which MultipleTapFields binds to
        // InertiaStep; the two strings must match.
        Invoke("Inertia", 3);
    }
    timeRuning = false;
}

void IC_MultipleTap::AddForceX() {
    if (::ObjectController* oc = objectController.get()) oc->MultipleTaps_DoAction();
}

struct MultipleTapFields {
    static void add(engine::TypeBuilder<IC_MultipleTap>& type) {
        type.field("minTapsPerSecond", &IC_MultipleTap::minTapsPerSecond)
            .field("maxTapsPerSecond", &IC_MultipleTap::maxTapsPerSecond)
            .field("counter", &IC_MultipleTap::counter)
            .field("counter_increaser", &IC_MultipleTap::counter_increaser)
            .field("canMultitap", &IC_MultipleTap::canMultitap)
            .op("AddForceX", &IC_MultipleTap::AddForceX)
            .op("Inertia", &IC_MultipleTap::InertiaStep);
    }
};

VELUN_REGISTER_TYPE(IC_MultipleTap, InteractableController) {
    MultipleTapFields::add(type);
}
