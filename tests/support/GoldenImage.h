#pragma once
// Compares a rendered image with a reference PNG under tests/golden/. On a mismatch the actual image and a
// difference map are saved under <build>/golden-actual/ and the failure says where. With
// VELUN_UPDATE_GOLDEN=1 the references are written instead of compared.
#include "platform/render/Image.h"

#include <gtest/gtest.h>

#include <string>

namespace velun::test {

struct GoldenTolerance {
    // Largest difference per channel (0..255) for a pixel to count as equal.
    int channel = 2;
    // Share of pixels (0..1) allowed to differ by more than `channel`.
    double maxDifferingFraction = 0.0;
    // A pixel also matches when a pixel within this many pixels of it in the other image does: it forgives
    // edges that moved by a pixel (two rasterisers) but not a missing or miscoloured shape.
    int shift = 0;
};

// `name` without extension, e.g. "painter_scene_sw" for tests/golden/painter_scene_sw.png.
::testing::AssertionResult matchesGolden(const engine::Image& actual, const std::string& name,
                                         GoldenTolerance tolerance = {});

// Compares two images directly, e.g. the same scene on two renderers. Saves both and a difference map under
// golden-actual/ when they differ.
::testing::AssertionResult imagesMatch(const engine::Image& a, const engine::Image& b,
                                       const std::string& name, GoldenTolerance tolerance = {});

// Where mismatching images are written: $VELUN_GOLDEN_ACTUAL_DIR, else golden-actual/ in the build folder of
// the running test binary.
std::string goldenActualDir();

} // namespace velun::test
