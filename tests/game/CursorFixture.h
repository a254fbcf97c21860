#pragma once
// Shared set-up of the cursor and swipe tests: an engine on the cursor fixture assets with one of its
// scenes loaded (the stage clones the fixture's long-lived managers, cursor included), interaction on,
// sound one-shots recorded, and touches played through the engine's input.
#include "audio/FMODSoundManager.h"
#include "core/StageBaseController.h"
#include "input/IC_Swipe.h"
#include "input/IC_Swipe_PuzzlePiece.h"
#include "input/InputController.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "support/EngineFixture.h"
#include "support/FingerFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline const char* directionName(Direction d) {
    switch (d) {
    case Direction::Up:
        return "Up";
    case Direction::Down:
        return "Down";
    case Direction::Right:
        return "Right";
    case Direction::Left:
        return "Left";
    default:
        return "Other";
    }
}

// A stage that writes down the swipe outcomes it receives and moves grid tiles one cell per swipe,
// inside the tile's grid.
class SwipeSpyStage : public StageBaseController {
public:
    std::vector<std::string> trace;
    std::function<void(IC_Swipe*, Direction)> onSwipe;

    void Swipe_DoAction(IC_Swipe* ic, Direction dir) override {
        trace.push_back("swipe:" + ic->obj_name + ":" + directionName(dir));
        if (onSwipe) onSwipe(ic, dir);
    }
    void Swipe_DoAction(IC_Swipe* ic) override { trace.push_back("arrived:" + ic->obj_name); }
    engine::Vector3 Swipe_Puzzle(IC_Swipe_PuzzlePiece* piece, Direction dir) override {
        engine::Vector2 step{dir == Direction::Right  ? 1.0f
                             : dir == Direction::Left ? -1.0f
                                                      : 0.0f,
                             dir == Direction::Up     ? 1.0f
                             : dir == Direction::Down ? -1.0f
                                                      : 0.0f};
        engine::Vector2 cell = piece->gridLocation + step;
        if (cell.x < 0 || cell.y < 0 || cell.x >= piece->Width() || cell.y >= piece->Height())
            return piece->targetPosition; // against the grid's edge: it stays
        piece->gridLocation = cell;
        return piece->targetPosition + engine::Vector3(step.x, step.y, 0);
    }
};

namespace cursor_test {

inline std::string assets() {
    return std::string(VELUN_TEST_DATA) + "/fixtures/cursor";
}

struct OneShot {
    std::string path;
    engine::Vector3 position;
};

using velun::test::screenOf;

struct Scene : velun::test::FingerFixture {
    explicit Scene(const std::string& scene) : velun::test::FingerFixture(assets()) {
        EXPECT_TRUE(engine->scenes().LoadSceneNow(scene));
        stage = dynamic_cast<SwipeSpyStage*>(StageBaseController::Instance.get());
        EXPECT_NE(stage, nullptr);
        input = InputController::Instance.get();
        EXPECT_NE(input, nullptr);
        if (FMODSoundManager* sound = FMODSoundManager::Instance.get())
            sound->oneShotObserver = [this](const std::string& p, engine::Vector3 at) {
                shots.push_back({p, at});
            };
        if (input) input->AllowInteraction();
        step();
    }
    // Press at a point, stroke by (dx, dy) in one move, release there: three frames.
    void swipe(float x, float y, float dx, float dy) {
        down(x, y);
        move(x + dx, y + dy);
        up(x + dx, y + dy);
    }
    int shotsOf(const std::string& path) const {
        int n = 0;
        for (const OneShot& s : shots)
            n += s.path == path;
        return n;
    }
    SwipeSpyStage* stage = nullptr;
    InputController* input = nullptr;
    std::vector<OneShot> shots;
};

} // namespace cursor_test
