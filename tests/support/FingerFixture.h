#pragma once
// An engine fixture whose finger 0 is placed in world units, for scenes framed at 1280 x 720 with an
// orthographic size of 5 (72 pixels a unit, the world origin at the screen's centre). Each finger call is
// one frame.
#include "platform/input/Input.h"
#include "platform/math/Vector2.h"
#include "platform/scene/SceneObject.h"
#include "support/EngineFixture.h"

#include <string>

namespace velun::test {

inline engine::Vector2 screenOf(float x, float y) {
    return {640 + 72 * x, 360 + 72 * y};
}

struct FingerFixture : EngineFixture {
    using EngineFixture::EngineFixture;
    engine::SceneObject* find(const std::string& path) { return engine->world().Find(path); }
    template <class T> T* get(const std::string& path) {
        engine::SceneObject* o = find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    void down(float x, float y) {
        engine->input().fingerDown(0, screenOf(x, y));
        step();
    }
    void move(float x, float y) {
        engine->input().fingerMove(0, screenOf(x, y));
        step();
    }
    void up(float x, float y) {
        engine->input().fingerUp(0, screenOf(x, y));
        step();
    }
};

} // namespace velun::test
