// The shipped scenes on every screen shape: the area each one declares stays in view, touch targets keep
// a finger's size on phones, and the tower pan keeps the world under the finger.
#include "input/CameraController.h"
#include "input/InputController.h"
#include "input/InteractableController.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/VirtualCamera.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

const std::string kAssets = std::string(VELUN_TEST_DATA) + "/../assets";

struct Screen {
    int w, h;
    float dpi;
};

velun::test::EngineFixture shipped(const Screen& s) {
    engine::EngineOptions o;
    o.width = s.w;
    o.height = s.h;
    o.dpi = s.dpi;
    return velun::test::EngineFixture(kAssets, o);
}

// The collider's outline on the screen, in pixels: width and height.
engine::Vector2 screenSize(engine::Camera& cam, engine::Collider2D& c) {
    engine::ColliderShape shape;
    if (!c.describe(shape)) return {};
    std::vector<engine::Vector2> pts;
    if (shape.circle)
        for (float dx : {-1.f, 1.f})
            for (float dy : {-1.f, 1.f})
                pts.push_back({shape.center.x + dx * shape.radius, shape.center.y + dy * shape.radius});
    for (auto& piece : shape.pieces)
        pts.insert(pts.end(), piece.begin(), piece.end());
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    const engine::Vector3 s = c.transform().lossyScale();
    const engine::Vector3 o = c.transform().position();
    for (engine::Vector2 p : pts) {
        engine::Vector3 q = cam.WorldToScreenPoint({o.x + p.x * s.x, o.y + p.y * s.y, o.z});
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    return {x1 - x0, y1 - y0};
}

TEST(ScreenShapes, TheDeclaredAreaStaysInViewAndTouchTargetsKeepAFingersSize) {
    const Screen screens[] = {
        {720, 1560, 320}, {1080, 1920, 480}, {1536, 2048, 264}, {1280, 720, 320}, {2560, 1080, 400}};
    for (const char* scene : {"0_Prologue", "4_LighthouseShines", "5_Eye", "6_NonInfinityLighthouse",
                              "RotationPuzzle1.1", "RotationPuzzle2.1", "RotationPuzzle3.1",
                              "9_FloatingCastle", "99_DanceDanceRevolution", "8_LighthouseBreaking"})
        for (const Screen& s : screens) {
            SCOPED_TRACE(std::string(scene) + " " + std::to_string(s.w) + "x" + std::to_string(s.h));
            auto f = shipped(s);
            ASSERT_TRUE(f->scenes().LoadSceneNow(scene));
            f.step(2);
            engine::Camera* cam = engine::Camera::main(*f);
            ASSERT_NE(cam, nullptr);
            engine::VirtualCamera* live = f->renderer().brain().liveCamera();
            ASSERT_NE(live, nullptr);
            const float aspect = cam->aspect();
            engine::Vector2 fit =
                aspect < 1 && live->portraitFitSize.x > 0 ? live->portraitFitSize : live->fitSize;
            ASSERT_GT(fit.x, 0) << live->name() << " declares no area";
            const engine::Vector3 c = live->shotPosition(aspect);
            for (float dx : {-0.5f, 0.5f})
                for (float dy : {-0.5f, 0.5f}) {
                    engine::Vector3 v = cam->WorldToViewportPoint({c.x + dx * fit.x, c.y + dy * fit.y, 0});
                    EXPECT_GE(v.x, -1e-3f);
                    EXPECT_LE(v.x, 1 + 1e-3f);
                    EXPECT_GE(v.y, -1e-3f);
                    EXPECT_LE(v.y, 1 + 1e-3f);
                }
            if (CameraController::Instance->currentPlatform != Platform::Smartphone) continue;
            std::vector<InteractableController*> ics;
            f->world().FindObjectsOfType(ics, false);
            EXPECT_FALSE(ics.empty());
            const float pxPerDp = s.dpi / 160;
            for (InteractableController* ic : ics)
                if (auto* col = ic->GetComponent<engine::Collider2D>()) {
                    engine::Vector2 px = screenSize(*cam, *col);
                    EXPECT_GE(std::min(px.x, px.y) / pxPerDp, 48) << ic->name();
                }
        }
}

TEST(ScreenShapes, TheTowerMovesWithTheFingerAndTheSpireCanBeReached) {
    auto f = shipped({1080, 1920, 480});
    ASSERT_TRUE(f->scenes().LoadSceneNow("6_NonInfinityLighthouse"));
    // The opening comes down the tower; the pan is the player's once interaction is on.
    for (int i = 0; i < 30 * 60 && !InputController::Instance->allowInteraction; ++i)
        f.step();
    ASSERT_TRUE(InputController::Instance->allowInteraction);
    f.step(30);
    engine::Camera* cam = engine::Camera::main(*f);
    engine::SceneObject* tower = f->world().Find("Tower");
    ASSERT_NE(tower, nullptr);
    auto towerY = [&] { return cam->WorldToScreenPoint(tower->transform().position()).y; };
    // The opening leaves the camera at the foot of the tower. The finger goes 200 px down in ten frames on
    // empty sky at the screen's edge (screen y grows upwards): the tower goes down with it.
    const float x = 60;
    f->input().fingerDown(0, {x, 1500});
    f.step();
    const float before = towerY();
    for (int i = 1; i <= 10; ++i) {
        f->input().fingerMove(0, {x, 1500.0f - 20 * i});
        f.step();
    }
    const float moved = before - towerY();
    EXPECT_GE(moved, 180);
    EXPECT_LE(moved, 220);
    f->input().fingerUp(0, {x, 1300});
    f.step(40);

    // Dragging the tower down brings the top into view: the rod on the roof is on screen.
    for (int round = 0; round < 12; ++round) {
        f->input().fingerDown(0, {x, 1700});
        f.step();
        for (int i = 1; i <= 10; ++i) {
            f->input().fingerMove(0, {x, 1700.0f - 150 * i});
            f.step();
        }
        f->input().fingerUp(0, {x, 200});
        f.step(35);
    }
    engine::SceneObject* rod = f->world().Find("Tower/Roof/Rod");
    ASSERT_NE(rod, nullptr);
    engine::Vector3 v = cam->WorldToViewportPoint(rod->transform().position() + engine::Vector3(0, 0.6f, 0));
    EXPECT_GT(v.y, 0);
    EXPECT_LT(v.y, 1);
}

} // namespace
