// Screen, viewport and world conversions of the orthographic camera, the main-camera rule and the framing
// kept on resize. No renderer: the game converts touches headless.
#include "SceneRenderFixture.h"

#include "platform/services/Device.h"

#include <gtest/gtest.h>

using namespace engine;
using velun::test::addCamera;
using velun::test::renderEngine;

namespace {

// Compares by component within 0.001, enough for float rounding in the conversions. The label
// tells which conversion failed, because the failures are reported from these same three lines.
void expectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

} // namespace

TEST(Camera, ScreenAndWorldAtDepthsOnAMovedCamera) {
    auto f = renderEngine(EngineRender::None, 1280, 720);
    Camera* cam = addCamera(**f, "Main Camera", {3, -2, -10}, 5);
    // Half the visible width is the vertical half-size times the aspect: 5 * 1280 / 720 = 8.889,
    // so the left edge lies at x = 3 - 8.889 = -5.889.
    const float halfW = 5.0f * 1280 / 720;
    struct Case {
        Vector3 screen, world;
    } cases[] = {
        {{640, 360, 10}, {3, -2, 0}},               // centre at the world plane
        {{0, 0, 10}, {3 - halfW, -7, 0}},           // bottom-left: y runs up from the bottom
        {{1280, 720, 10}, {3 + halfW, 3, 0}},       // top-right
        {{320, 540, 4}, {3 - halfW / 2, 0.5f, -6}}, // depth is the distance in front of the camera
        {{640, 360, 0}, {3, -2, -10}},              // zero depth: the camera itself
    };
    // Both directions run on the same pairs, so an error in one cannot hide behind a matching
    // error in the other. For {320, 540, 4}, a quarter across gives -halfW / 2, three quarters up
    // gives -2 + 2.5 = 0.5, and depth 4 gives z = -10 + 4 = -6.
    for (auto& c : cases) {
        expectNear(cam->ScreenToWorldPoint(c.screen), c.world, "screen to world");
        expectNear(cam->WorldToScreenPoint(c.world), c.screen, "world to screen");
    }
    // Viewport coordinates run from 0 to 1 across the screen and pass the depth through unchanged:
    // 320 / 1280 and 180 / 720 are both 0.25.
    expectNear(cam->ScreenToViewportPoint({320, 180, 2}), {0.25f, 0.25f, 2}, "viewport");
    expectNear(cam->ViewportToWorldPoint({1, 0.5f, 10}), {3 + halfW, -2, 0}, "viewport to world");
    expectNear(cam->WorldToViewportPoint({3, 3, 0}), {0.5f, 1, 10}, "world to viewport");
    expectNear(cam->ViewportToScreenPoint({0.5f, 1, 1}), {640, 720, 1}, "viewport to screen");

    Ray ray = cam->ScreenPointToRay({1280, 0, 0});
    expectNear(ray.origin, {3 + halfW, -7, -10 + cam->nearClipPlane}, "ray origin on the near plane");
    expectNear(ray.direction, {0, 0, 1}, "ray runs along +z");
    // The origin already lies nearClipPlane in front of the camera, so that distance comes off the
    // 10 units to z = 0.
    expectNear(ray.GetPoint(10 - cam->nearClipPlane), {3 + halfW, -7, 0}, "ray reaches the world plane");

    // Moving the camera moves the conversions with it at once.
    cam->transform().setPosition({-1, 1, -5});
    // The camera now stands at z = -5, so depth 5 is what reaches z = 0 again.
    expectNear(cam->ScreenToWorldPoint({640, 360, 5}), {-1, 1, 0}, "after a move");
    cam->orthographicSize = 2;
    // The top edge is the camera's y plus the new half-size: 1 + 2 = 3.
    expectNear(cam->ScreenToWorldPoint({640, 720, 5}), {-1, 3, 0}, "after a zoom");
}

TEST(Camera, RolledCameraTurnsScreenAxes) {
    auto f = renderEngine(EngineRender::None, 200, 200);
    Camera* cam = addCamera(**f, "Main Camera", {0, 0, -10}, 1);
    // A square screen with size 1 reaches one unit to each side, so the turn swaps the axes
    // without changing any length.
    cam->transform().setEulerAngles({0, 0, 90});
    // Screen right is world up once the camera is turned a quarter counter-clockwise.
    expectNear(cam->ScreenToWorldPoint({200, 100, 10}), {0, 1, 0}, "right edge");
    expectNear(cam->WorldToScreenPoint({-1, 0, 0}), {100, 200, 10}, "world left is screen top");
}

// No frame is stepped between a resize and the checks, so the camera has to take the new screen
// size at once. At 720 x 1280 the aspect is 0.5625 and the half width shrinks to 2.8125, while the
// half height stays 5.
TEST(Camera, ResizeKeepsTheVerticalExtentAndFollowsTheAspect) {
    auto f = renderEngine(EngineRender::None, 1280, 720);
    Camera* cam = addCamera(**f, "Main Camera", {0, 0, -10}, 5);
    struct Case {
        int w, h;
    } sizes[] = {{1280, 720}, {720, 1280}, {2340, 1080}, {1024, 768}};
    for (auto s : sizes) {
        (*f)->device().setScreenSize(s.w, s.h);
        float aspect = static_cast<float>(s.w) / s.h;
        EXPECT_FLOAT_EQ(cam->aspect(), aspect);
        EXPECT_EQ(cam->pixelWidth(), s.w);
        // Top and bottom stay at +-orthographicSize; the sides move with the aspect.
        expectNear(cam->ScreenToWorldPoint({static_cast<float>(s.w), static_cast<float>(s.h), 10}),
                   {5 * aspect, 5, 0}, "top-right after resize");
        expectNear(cam->ScreenToWorldPoint({0, 0, 10}), {-5 * aspect, -5, 0}, "bottom-left after resize");
    }
}

TEST(Camera, MainIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
    auto f = renderEngine(EngineRender::None);
    Engine& e = **f;
    EXPECT_EQ(Camera::main(e), nullptr);
    // Created before the others but without the tag, so it must not win by age.
    Camera* untagged = addCamera(e, "Side", {}, 5, false);
    EXPECT_EQ(Camera::main(e), nullptr);
    Camera* first = addCamera(e, "First", {}, 5);
    Camera* second = addCamera(e, "Second", {}, 5);
    EXPECT_EQ(Camera::main(e), first);
    first->setEnabled(false);
    EXPECT_EQ(Camera::main(e), second);
    // Enabling it again gives the first camera its old place back; the order does not depend on
    // which was enabled last.
    first->setEnabled(true);
    EXPECT_EQ(Camera::main(e), first);
    first->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(e), second);
    // Now the first camera is tagged but inactive, and the other two are active but untagged, so
    // none qualifies.
    second->gameObject().setTag("Untagged");
    EXPECT_EQ(Camera::main(e), nullptr);
    untagged->gameObject().setTag("MainCamera");
    EXPECT_EQ(Camera::main(e), untagged);
    // The frame stepped after Destroy comes before the lookup, so this does not test what main()
    // returns within the same frame.
    e.world().Destroy(&untagged->gameObject());
    f->step();
    EXPECT_EQ(Camera::main(e), nullptr);
}

TEST(Camera, TargetTextureCameraConvertsInTargetPixels) {
    auto f = renderEngine(EngineRender::None, 1280, 720);
    Camera* cam = addCamera(**f, "Far", {100, 0, -10}, 1, false);
    cam->targetTexture = "FarWorld";
    cam->targetWidth = 60;
    cam->targetHeight = 30;
    // While no render texture has this name, the declared 60 x 30 counts, not the 1280 x 720
    // screen.
    EXPECT_EQ(cam->pixelWidth(), 60);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    (*f)->renderer().createRenderTexture("FarWorld", 40, 40);
    EXPECT_EQ(cam->pixelWidth(), 40); // an existing render texture decides
    // At 40 x 40 the aspect is 1, so the corner lies one unit right of and above the camera at x =
    // 100.
    expectNear(cam->ScreenToWorldPoint({40, 40, 10}), {101, 1, 0}, "corner of the target");
}
