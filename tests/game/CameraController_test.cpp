/*
 * Checks how a screen's pixel size and DPI decide the device class. The static functions are tried
 * with plain numbers first, then a holder from a loaded scene must agree for an engine given the
 * same tablet screen.
 */
#include "SpineFixture.h"
#include "input/CameraController.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(CameraController, ClassesTheDevice) {
    struct Row {
        int w, h;
        float dpi;
        Platform expected;
    };
    const Row rows[] = {
        {2048, 1536, 264, Platform::Tablet},     // ratio 1, about 9.7 inches
        {1080, 2340, 400, Platform::Smartphone}, // ratio 2, whatever the size
        {1080, 1920, 480, Platform::Smartphone}, // about 4.6 inches
        {1536, 2048, 0, Platform::Tablet},       // no DPI: an infinite diagonal
        {1080, 2340, 0, Platform::Smartphone},   // ... still no tablet at ratio 2
        {0, 1920, 300, Platform::Smartphone},    // a zero side is never divided by
        {0, 0, 0, Platform::Smartphone},
    };
    for (const Row& r : rows)
        EXPECT_EQ(CameraController::ClassifyScreen(r.w, r.h, r.dpi), r.expected) << r.w << "x" << r.h;
    // The diagonal in pixels over the DPI: 2048 x 1536 gives 2560, and 2560 / 264 is about 9.697.
    EXPECT_NEAR(CameraController::DiagonalInches(2048, 1536, 264), 9.697f, 1e-3);
    EXPECT_NEAR(CameraController::DiagonalInches(1080, 1920, 480), 4.589f, 1e-3);
    EXPECT_TRUE(std::isinf(CameraController::DiagonalInches(1080, 1920, 0)));
}

TEST(CameraController, TheFirstHolderStaysAndReadsTheScene) {
    engine::EngineOptions o;
    o.width = 2048;
    o.height = 1536;
    o.dpi = 264;
    velun::test::EngineFixture f(spine_test::assets(), o);
    ASSERT_TRUE(f->scenes().LoadSceneNow("0_Prologue"));
    CameraController* holder = CameraController::Instance.get();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->currentPlatform, Platform::Tablet);
    EXPECT_NEAR(holder->DeviceDiagonalSizeInInches(), 9.697f, 1e-3);
    EXPECT_FLOAT_EQ(holder->getOrthographicSize(), 5);
    // The height is twice the orthographic size, and the width scales it by the screen's aspect:
    // 10 * 4 / 3, about 13.33.
    EXPECT_FLOAT_EQ(holder->getHeight(), 10);
    EXPECT_FLOAT_EQ(holder->getWidth(), 10 * 2048.0f / 1536.0f);
    EXPECT_EQ(holder->getPosition(), engine::Vector3(0, 0, -10));
    // The middle of the screen, 10 units in front of a camera at z -10, lands on the world origin.
    EXPECT_EQ(holder->calculateCursorPosition({1024, 768, 10}), engine::Vector3(0, 0, 0));

    auto* second = f->world().CreateObject("Holder2")->AddComponent<CameraController>();
    EXPECT_EQ(CameraController::Instance.get(), holder);
    f.step();
    // Looked up afresh through its object, because the step has removed the component and the
    // pointer in second must not be followed.
    EXPECT_EQ(f->world().Find("Holder2")->GetComponent<CameraController>(), nullptr);
    (void)second;
}

} // namespace
