/*
 * Gives each test a 160x90 surface to draw on and the means to check the result. SetUp opens the
 * device, the test draws through the painter, grab reads the pixels back, and px with channelsNear
 * compares single samples.
 */
#pragma once
// Shared by the drawing-layer tests: a device and painter on the software renderer or on headless GL, chosen
// by the test parameter. GL cases skip themselves on machines where headless GL cannot start.
#include "platform/core/Log.h"
#include "platform/render/Image.h"
#include "platform/render/Painter.h"
#include "platform/render/RenderDevice.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace velun::test {

enum class Backend { Software, GL };

// GoogleTest builds test names from this, so the text may hold only letters, digits and
// underscores.
inline std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Software ? "Software" : "GL";
}

class PainterTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override { open(160, 90); }

    // May be called again to change the size. The old painter goes first because it was built on
    // the device that is about to be replaced. A failed assertion or a skip returns from this
    // function only, leaving painter null, so a test that calls it must check IsSkipped before
    // drawing.
    void open(int w, int h) {
        painter.reset();
        device = std::make_unique<engine::RenderDevice>(log);
        engine::RenderDeviceOptions o;
        o.mode =
            GetParam() == Backend::Software ? engine::RenderMode::Software : engine::RenderMode::Headless;
        o.width = w;
        o.height = h;
        ASSERT_TRUE(device->open(o));
        // Opening in headless mode can succeed and still end up on the software renderer, which
        // would make a GL case test the wrong backend.
        if (GetParam() == Backend::GL && device->isSoftware()) GTEST_SKIP() << "no headless GL here";
        painter = std::make_unique<engine::Painter>(*device);
    }

    std::string suffix() const { return GetParam() == Backend::Software ? "_sw" : "_gl"; }

    engine::Image grab() {
        engine::Image img;
        EXPECT_TRUE(device->readPixels(img));
        return img;
    }

    static std::array<int, 4> px(const engine::Image& img, int x, int y) {
        const uint8_t* p = img.at(x, y);
        return {p[0], p[1], p[2], p[3]};
    }

    // Declared before the device, which is constructed with it. Members are destroyed in reverse
    // order, so the painter goes first, then the device, then the log.
    engine::Log log;
    std::unique_ptr<engine::RenderDevice> device;
    std::unique_ptr<engine::Painter> painter;
};

// Each channel within `tol` of the expected value.
inline ::testing::AssertionResult channelsNear(std::array<int, 4> actual, std::array<int, 4> expected,
                                               int tol = 1) {
    // Alpha is compared like the colours. With a tolerance of 1, 127 passes for 128 and 126 fails,
    // and the message shows all four channels of both.
    for (int c = 0; c < 4; ++c) {
        if (std::abs(actual[c] - expected[c]) > tol)
            return ::testing::AssertionFailure()
                   << "(" << actual[0] << "," << actual[1] << "," << actual[2] << "," << actual[3] << ") vs ("
                   << expected[0] << "," << expected[1] << "," << expected[2] << "," << expected[3] << ")";
    }
    return ::testing::AssertionSuccess();
}

} // namespace velun::test
