// View math on single complex points.
#include "model/view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr float kPiF = 3.1415927f;

// Input point first, then the expected result of each view of it.
struct PointCase {
    float re, im;
    float mag2, linMag, phase;
};

TEST(ViewMath, ValuesOfOnePoint) {
    // The signs of both parts decide the quadrant: for (-1, -1) the quotient im/re alone would
    // give pi/4 instead of -3pi/4. The last point squares to 1e30 per part, and the sum of 2e30
    // still fits a float.
    const PointCase cases[] = {
        {3.0f, 4.0f, 25.0f, 5.0f, 0.92729522f},
        {0.0f, 0.0f, 0.0f, 0.0f, 0.0f},         // origin: phase 0, not NaN
        {-1.0f, 0.0f, 1.0f, 1.0f, kPiF},        // negative real axis: +pi
        {0.0f, -2.0f, 4.0f, 2.0f, -kPiF / 2},   // negative imaginary axis
        {-1.0f, -1.0f, 2.0f, 1.4142135f, -3.0f * kPiF / 4},
        {1e15f, -1e15f, 2e30f, 1.4142135e15f, -kPiF / 4},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.re << ", " << c.im << ")");
        float pt[2] = {c.re, c.im};
        EXPECT_FLOAT_EQ(real(pt), c.re);
        EXPECT_FLOAT_EQ(imag(pt), c.im);
        EXPECT_FLOAT_EQ(mag2(pt), c.mag2);
        EXPECT_FLOAT_EQ(linMag(pt), c.linMag);
        EXPECT_FLOAT_EQ(phase(pt), c.phase);
    }
}

// A unit-magnitude point with the given phase.
void atPhase(float* pt, double ph) {
    pt[0] = static_cast<float>(std::cos(ph));
    pt[1] = static_cast<float>(std::sin(ph));
}

// A jump of more than pi between neighbouring points counts as a wrap. From 3.0 to -3.0 the step
// is -6, so 2pi is added and the result is 3.283; the next point, -2.5, keeps that offset and
// gives 3.783. A second crossing in the same direction raises the offset to 4pi.
TEST(ViewMath, UnwrapSequences) {
    const float twoPi = 2.0f * kPiF;
    struct Seq {
        const char* name;
        std::vector<double> phases;
        std::vector<float> expected;
    };
    const Seq seqs[] = {
        {"wrap across -pi, then continue", {3.0, -3.0, -2.5}, {3.0f, -3.0f + twoPi, -2.5f + twoPi}},
        {"small step across zero adds nothing", {0.1, -0.1, 0.1}, {0.1f, -0.1f, 0.1f}},
        {"wrap across +pi the other way", {-3.0, 3.0, 2.5}, {-3.0f, 3.0f - twoPi, 2.5f - twoPi}},
        {"two turns accumulate", {3.0, -3.0, -1.0, 1.0, 3.0, -3.0},
         {3.0f, -3.0f + twoPi, -1.0f + twoPi, 1.0f + twoPi, 3.0f + twoPi, -3.0f + 2 * twoPi}},
        // Zero counts as non-negative: from 0 to -3.0 the step is only -3.
        {"zero is non-negative", {0.0, -3.0}, {0.0f, -3.0f}},
    };
    for (const Seq& s : seqs) {
        SCOPED_TRACE(s.name);
        // ref and wrap carry the state from one point to the next, so each sequence needs its own
        // pair starting at zero and its points must be passed in order.
        float ref = 0.0f, wrap = 0.0f;
        for (size_t i = 0; i < s.phases.size(); ++i) {
            float pt[2];
            atPhase(pt, s.phases[i]);
            // The largest expected value is about 9.57, where neighbouring floats lie about 1e-6
            // apart, so the tolerance allows roughly two such steps.
            EXPECT_NEAR(unwrapPhase(pt, ref, wrap), s.expected[i], 2e-6f) << "point " << i;
        }
    }
}

TEST(ViewMath, UnwrapOfTheOriginKeepsTheWrap) {
    // (0, 0) has phase 0; a jump from -3 to 0 is less than pi and adds nothing.
    float ref = 0.0f, wrap = 0.0f;
    float a[2], o[2] = {0.0f, 0.0f};
    atPhase(a, 3.0);
    unwrapPhase(a, ref, wrap);
    atPhase(a, -3.0);
    unwrapPhase(a, ref, wrap);
    // The 2pi gained by the step from 3 to -3 stays in force: 0 + 2pi.
    EXPECT_NEAR(unwrapPhase(o, ref, wrap), 2.0f * kPiF, 1e-6f);
    // ref now holds the phase of the origin, not the -3 before it, so the next step would be
    // measured from 0.
    EXPECT_EQ(ref, 0.0f);
}

TEST(ViewMath, GridDivisions) {
    // The setting is an index from 0 to 3, not a number of divisions. Anything outside gives 10,
    // the same result as index 1.
    const struct { short div; float expected; } cases[] = {
        {0, 8.0f}, {1, 10.0f}, {2, 12.0f}, {3, 15.0f},
        {-1, 10.0f}, {4, 10.0f}, {32767, 10.0f},  // damaged values: the default
    };
    for (const auto& c : cases) EXPECT_EQ(gridDivisions(c.div), c.expected) << c.div;
}

}  // namespace
