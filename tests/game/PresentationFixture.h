#pragma once
// Shared set-up of the presentation tests: an engine on tests/fixtures/presentation with one scene loaded,
// and a recorder of bus events with the frame each one came in.
#include "core/EventManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/SceneManager.h"
#include "platform/scene/World.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace presentation_test {

inline std::string assets() {
    return std::string(VELUN_TEST_DATA) + "/fixtures/presentation";
}

struct Scene : velun::test::EngineFixture {
    explicit Scene(const char* name, engine::EngineOptions options = {})
        : velun::test::EngineFixture(assets(), options) {
        EXPECT_TRUE(engine->scenes().LoadSceneNow(name));
    }
    engine::SceneObject* find(const char* path) { return engine->world().FindIncludingInactive(path); }
    template <class T> T* get(const char* path) {
        engine::SceneObject* o = find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // Writes down every raise of `name` as "name@frame".
    void listen(const std::string& name) {
        EventManager::StartListening(name, [this, name] {
            events.push_back(name + "@" + std::to_string(engine->time().frameCount()));
        });
    }
    // Steps until `done` holds (at most `limit` frames); the frames it took, or -1.
    template <class F> int stepUntil(F done, int limit = 2000) {
        for (int i = 1; i <= limit; ++i) {
            step();
            if (done()) return i;
        }
        return -1;
    }
    long long frame() { return engine->time().frameCount(); }
    std::vector<std::string> events;
};

} // namespace presentation_test
