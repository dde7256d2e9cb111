/*
 * Checks the numeric helpers at their edges: clamping with an optional change flag, decibel
 * conversion both ways, narrowing of double to float, and complex magnitude and phase. Where the
 * mathematics has no finite result, fixed substitutes such as kMinusInfFlt and kMaxFlt are
 * expected. The clamp checks reuse one flag, so it must be set back to 0 before a check that
 * expects it clear.
 */
#include "base/mathl.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(MathlTest, ClampFlagsOnlyChangedValues) {
    short f = 0;
    EXPECT_EQ(rngChk(5, 0, 3, &f), 3);
    EXPECT_EQ(f, 1);
    f = 0;
    EXPECT_EQ(rngChk(2, 0, 3, &f), 2);
    EXPECT_EQ(rngChk(0, 0, 3, &f), 0);
    EXPECT_EQ(rngChk(3, 0, 3, &f), 3);
    EXPECT_EQ(f, 0);
    EXPECT_EQ(rngChk(-7, -5, 3, &f), -5);
    EXPECT_EQ(f, 1);
    // The flag is only ever set, never cleared.
    EXPECT_EQ(rngChk(1, 0, 3, &f), 1);
    EXPECT_EQ(f, 1);
    // A null flag is accepted.
    EXPECT_EQ(rngChk(9, 0, 3, nullptr), 3);
    EXPECT_EQ(rngChk(9, 0, 3), 3);
    // Lower bound above the upper bound: at least min gives max.
    EXPECT_EQ(rngChk(10, 5, 3), 3);
    EXPECT_EQ(rngChk(1, 5, 3), 5);
}

TEST(MathlTest, ClampTypesFollowTheValue) {
    short f = 0;
    // 16-bit values compare as signed 16 bit, also unsigned ones.
    unsigned short u = 0xFFFF;
    // 0xFFFF read as signed 16 bit is -1, inside -5..5, so it passes unflagged; an unsigned
    // comparison would see 65535 and clamp to 5.
    EXPECT_EQ(rngChk(u, static_cast<short>(-5), static_cast<short>(5), &f), -1);
    EXPECT_EQ(f, 0);
    short s = 300;
    auto r16 = rngChk(s, 0, 255, &f);
    static_assert(sizeof(r16) == 2, "16-bit clamp");
    EXPECT_EQ(r16, 255);
    int32_t big = 100000;
    EXPECT_EQ(rngChk(big, 0, 70000), 70000);
    f = 0;
    EXPECT_DOUBLE_EQ(rngChk(2.5, 0.0, 2.0, &f), 2.0);
    EXPECT_EQ(f, 1);
    f = 0;
    EXPECT_FLOAT_EQ(rngChk(0.25f, 0.0f, 1.0f, &f), 0.25f);
    EXPECT_EQ(f, 0);
}

TEST(MathlTest, LogarithmsAndDb) {
    EXPECT_EQ(plogx(-1.0f), kMinusInfFlt);
    EXPECT_EQ(plogx(0.0f), kMinusInfFlt);
    EXPECT_FLOAT_EQ(plogx(1000.0f), 3.0f);
    EXPECT_EQ(todB(0.0f, 20.0f), kMinusInfFlt);
    EXPECT_FLOAT_EQ(todB(10.0f, 20.0f), 20.0f);
    EXPECT_FLOAT_EQ(todB(100.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(fromdB(20.0f, 20.0f), 10.0f);
    EXPECT_FLOAT_EQ(fromdB(-20.0f, 10.0f), 0.01f);
    // k = 0: the limit of 10^(x/k).
    EXPECT_EQ(fromdB(-1.0f, 0.0f), 0.0f);
    EXPECT_EQ(fromdB(0.0f, 0.0f), 1.0f);
    EXPECT_EQ(fromdB(1.0f, 0.0f), kMaxFlt);
}

TEST(MathlTest, NarrowingToFloat) {
    struct Case {
        double in;
        float out;
    } cases[] = {
        {1e39, 3.4028235e38f}, {-1e39, -3.4028235e38f}, {1e-39, 0.0f}, {-1e-39, 0.0f},
        {0.0, 0.0f},           {1.5, 1.5f},             {-2.25, -2.25f}, {1.1754944e-38, 0.0f},
    };
    // The last case lies just above the smallest normal float, about 1.17549435e-38, and must
    // still give zero.
    for (const Case& c : cases) EXPECT_EQ(DblToFlt(c.in), c.out) << c.in;
}

TEST(MathlTest, ComplexMagnitudeAndPrincipalPhase) {
    const double pi = 3.14159265358979;
    EXPECT_DOUBLE_EQ(complexd(3, 4).Mag(), 5.0);
    // The phase is the arctangent of im/re, so (-1, 1) gives -pi/4, where atan2 would give 3*pi/4.
    EXPECT_NEAR(complexd(-1, 1).Phase(), -pi / 4, 1e-12);
    EXPECT_NEAR(complexd(1, 1).Phase(), pi / 4, 1e-12);
    // With a zero real part the expected constant is pi/2 rounded to 13 decimals, too far from the
    // nearest double for EXPECT_DOUBLE_EQ to accept that one instead.
    EXPECT_DOUBLE_EQ(complexd(0, -2).Phase(), -1.5707963267949);
    EXPECT_DOUBLE_EQ(complexd(0, 2).Phase(), 1.5707963267949);
    EXPECT_DOUBLE_EQ(complexd(0, 0).Phase(), 0.0);
}
