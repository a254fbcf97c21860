/*
 * Pins down the numeric conventions of the math helpers: vector equality, angle wrapping, damping,
 * quaternions and seeded random numbers. Most checks use a tolerance because the results are
 * rounded floats.
 */
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Math, VectorEqualityIsWithinSquaredDistanceOf1eMinus10) {
    // The gap is about 1e-6, squared 1e-12, which is under the limit. The next line's gap of 1e-3
    // squares to 1e-6 and is over it.
    EXPECT_EQ(Vector3(1, 2, 3), Vector3(1, 2, 3.000001f));
    EXPECT_NE(Vector3(1, 2, 3), Vector3(1, 2, 3.001f));
    EXPECT_EQ(Vector2(0, 0), Vector2(5e-6f, 5e-6f));
}

TEST(Math, AngleHelpers) {
    struct Case {
        // LerpAngle takes the short way round and does not wrap its result: halfway from 350 to 10
        // is 360, and all the way from 0 to 270 is -90.
        float a, b, t, lerp;
    } cases[] = {{350, 10, 0.5f, 360}, {10, 350, 0.5f, 0}, {0, 90, 0.5f, 45}, {0, 270, 1.0f, -90}};
    for (auto c : cases)
        EXPECT_NEAR(Mathf::LerpAngle(c.a, c.b, c.t), c.lerp, 1e-4f) << c.a << "->" << c.b;
    // With length 2 the value climbs to 2 and falls back over a period of 4, so 3.5 gives 4 - 3.5
    // = 0.5.
    EXPECT_NEAR(Mathf::PingPong(3.5f, 2), 0.5f, 1e-5f);
    EXPECT_NEAR(Mathf::PingPong(1.5f, 2), 1.5f, 1e-5f);
    EXPECT_NEAR(Mathf::DeltaAngle(350, 10), 20, 1e-4f);
}

TEST(Math, SmoothDampConvergesWithoutOvershoot) {
    float v = 0, x = 0;
    for (int i = 0; i < 300; ++i) {
        // SmoothDamp keeps its velocity in v between calls, so the same variable must be passed at
        // each step.
        x = Mathf::SmoothDamp(x, 10, v, 0.3f, 1.0f / 30);
        ASSERT_LE(x, 10.0f);
    }
    EXPECT_NEAR(x, 10, 1e-3f);
    // A zero smoothing time is clamped, never a division by zero.
    v = 0;
    EXPECT_TRUE(std::isfinite(Mathf::SmoothDamp(0, 1, v, 0, 1.0f / 30)));
}

TEST(Math, QuaternionEulerRoundTripsWithZIn0To360) {
    for (float z : {0.0f, 45.0f, 90.0f, 180.0f, 270.0f, 359.0f, -90.0f}) {
        Vector3 e = Quaternion::Euler(0, 0, z).eulerAngles();
        // Angles read back are never negative: -90 comes back as 270.
        float expect = z < 0 ? z + 360 : z;
        EXPECT_NEAR(e.z, expect, 1e-3f) << z;
        EXPECT_GE(e.z, 0);
        EXPECT_LT(e.z, 360);
    }
    Quaternion q = Quaternion::AngleAxis(90, {0, 0, 1});
    EXPECT_EQ(q * Vector3(1, 0, 0), Vector3(0, 1, 0));
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), 90, 1e-3f);
    // The step is capped at 30 of the 90 degrees between the two rotations.
    Quaternion half = Quaternion::RotateTowards(Quaternion::identity(), q, 30);
    EXPECT_NEAR(half.eulerAngles().z, 30, 1e-2f);
    Vector3 e = Quaternion::Euler(10, 20, 30).eulerAngles();
    EXPECT_NEAR(e.x, 10, 1e-2f);
    EXPECT_NEAR(e.y, 20, 1e-2f);
    EXPECT_NEAR(e.z, 30, 1e-2f);
}

TEST(Math, RandomIsSeededAndInRange) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint32_t x = a.nextU32();
        EXPECT_EQ(x, b.nextU32());
        differs |= x != c.nextU32();
    }
    for (int i = 0; i < 100; ++i) {
        // The integer range leaves out its upper bound, while the float range below may return it.
        // An empty integer range gives its lower bound.
        int r = a.Range(3, 7);
        EXPECT_GE(r, 3);
        EXPECT_LT(r, 7);
        float f = a.Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(a.Range(5, 5), 5);
}
