/*
 * Awake turns the animator off and starts a coroutine that turns it on again after one delay drawn
 * between minValue and maxValue.
 */
#include "presentation/RandomInitTime.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/data/Registry.h"
#include "platform/math/Random.h"

void RandomInitTime::Awake() {
    anim = GetComponent<engine::Animator>();
    if (engine::Animator* a = anim.get()) a->setEnabled(false);
    StartCoroutine(wake(engine().random().Range(minValue, maxValue)));
}

engine::Routine RandomInitTime::wake(float delay) {
    co_await engine::WaitForSeconds{delay};
    // The reference is resolved again because the animator may have been destroyed during the
    // wait.
    if (engine::Animator* a = anim.get()) a->setEnabled(true);
}

VELUN_REGISTER_TYPE(RandomInitTime, engine::Component) {
    type.field("minValue", &RandomInitTime::minValue).field("maxValue", &RandomInitTime::maxValue);
}
