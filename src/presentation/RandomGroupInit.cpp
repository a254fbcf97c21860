/*
 * A coroutine started once walks the group in order and draws a new wait of 0.01 to 0.2 seconds
 * before each entry, so the delays add up along the list.
 */
#include "presentation/RandomGroupInit.h"

#include "platform/core/Engine.h"
#include "platform/data/Registry.h"
#include "platform/math/Random.h"

void RandomGroupInit::Start() {
    StartCoroutine(run());
}

engine::Routine RandomGroupInit::run() {
    for (size_t i = 0; i < group.size(); ++i) {
        co_await engine::WaitForSeconds{engine().random().Range(0.01f, 0.2f)};
        if (engine::SceneObject* o = group[i].get()) o->SetActive(true);
    }
}

VELUN_REGISTER_TYPE(RandomGroupInit, engine::Component) {
    type.field("group", &RandomGroupInit::group);
}
