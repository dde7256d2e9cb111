// Octave, sweep and order-track grids and the window bookkeeping.
#include "model/fft_m.h"

#include <gtest/gtest.h>

#include <cmath>

#include "settings/actlist.h"
#include "settings/startup.h"

namespace {

// Checks the frequency grids and window figures that the model derives from global settings. The
// octave tables are tested directly, while the grid tests first write settings for a display and
// then call functions that read them back, so the writes must come before the calls. Those
// settings outlive a test, which is why the fixture resets them on both sides. Within one test
// they carry over from block to block, so moving a block can change what later lines see.
void resetSettings() {
    InitialLord.initialize();
    resetAllLists();
}

class GridTest : public ::testing::Test {
protected:
    void SetUp() override { resetSettings(); }
    void TearDown() override { resetSettings(); }

    // Octaves are numbered downward in frequency, so high is normally the smaller number: high 4,
    // low 6 spans 2 kHz down to 500 Hz.
    static void octave(short d, short mode, short high, short low) {
        modeOctStat[d].setData(mode);
        octSpan[d].setBands(high, low);
    }
    // Type 1 makes the sweep logarithmic and 0 linear. Start may lie above stop, which gives a
    // downward sweep.
    static void sweep(short d, float start, float stop, short n, short type) {
        sweepStartStat[d].setData(start);
        sweepStopStat[d].setData(stop);
        sweepPointsStat[d].setData(n);
        sweepTypeStat[d].setData(type);
    }
};

TEST(OctaveTablesTest, CentresEdgesAndBandCounts) {
    const struct {
        int i;
        float f;
    } centres[] = {{0, 40000}, {1, 32000}, {9, 5000}, {10, 4000}, {11, 3150}, {16, 1000},
                   {21, 315},  {31, 31.5f}, {38, 6.3f}, {41, 3.15f}, {68, 0.0063f}};
    for (const auto& c : centres) EXPECT_FLOAT_EQ(oct3Flist[c.i], c.f) << c.i;
    // Frequencies must fall strictly as the index grows. The expected values put octave k's centre
    // at index 3k + 1, its upper third at 3k and its lower third at 3k + 2.
    for (int i = 1; i < kOct3Count; ++i) EXPECT_LT(oct3Flist[i], oct3Flist[i - 1]) << i;
    // Each factor is half a band below the centre: 2^(-1/2), 2^(-1/6) and 2^(-1/24). Multiplying a
    // centre by it gives the lower edge, dividing gives the upper one.
    EXPECT_FLOAT_EQ(octEdgeList[0], 0.70710677f);
    EXPECT_FLOAT_EQ(octEdgeList[1], 0.8908987f);
    EXPECT_FLOAT_EQ(octEdgeList[2], 0.97153193f);
    EXPECT_EQ(octLenList[0], 1);
    EXPECT_EQ(octLenList[1], 3);
    EXPECT_EQ(octLenList[2], 12);
    EXPECT_EQ(getNonAnsiCenter(0), 32000.0);
    EXPECT_EQ(getNonAnsiCenter(5), 1000.0);
    EXPECT_EQ(getNonAnsiCenter(8), 125.0);
}

TEST(OctaveTablesTest, EdgeBandOfAnOctave) {
    struct Case {
        short k, lower, mode;
        double f;
    };
    // For k = 5 the octave centre is entry 16, 1000 Hz. In third octaves, lower = 1 selects entry
    // 17, 800 Hz, and lower = 0 entry 15, 1250 Hz.
    const Case cases[] = {
        {5, 0, 0, 1000.0}, {5, 1, 0, 1000.0}, {0, 0, 0, 32000.0},
        {5, 1, 1, 800.0},  {5, 0, 1, 1250.0}, {0, 0, 1, 40000.0},
        {5, 1, 2, 1000.0 * 1.12246886 * 0.72782658864811},
        {5, 0, 2, 1000.0 * 1.12246886 * 1.3739536526928},
        {40, 1, 1, 0.0063},  // past the table: its last band
        {5, 1, 7, 800.0},    // no such mode: third octaves
    };
    for (const Case& c : cases)
        EXPECT_NEAR(getOctF(c.k, c.lower, c.mode), c.f, c.f * 1e-6) << c.k << " " << c.lower << " " << c.mode;
    // The twelfth-octave edge bands are the first and last of the twelve
    // centres, 2^(-7/24) and 2^(15/24) of the octave centre.
    EXPECT_NEAR(getOctF(5, 1, 2), 1000.0 * std::pow(2.0, -7.0 / 24), 0.1);
    EXPECT_NEAR(getOctF(5, 0, 2), 1000.0 * std::pow(2.0, 15.0 / 24), 0.1);
}

TEST_F(GridTest, ThirdOctavePointsRiseFromTheLowBand) {
    // Octave 10 is centred on 31.5 Hz and octave 9 on 63 Hz. With three thirds each, the points
    // run from 25 to 80 Hz.
    octave(0, 1, 9, 10);
    const double expect[] = {25, 31.5, 40, 50, 63, 80};
    for (short b = 0; b < 6; ++b) {
        EXPECT_FLOAT_EQ(octPt2F(b, 0), expect[b]) << b;
        EXPECT_FLOAT_EQ(octEdge2F(b, 0), expect[b] * 0.8908987f) << b;
    }
    // Six bands have seven edges, so index 6 is already past the last point and yields 0, yet is
    // still a valid edge.
    EXPECT_EQ(octPt2F(6, 0), 0.0);
    EXPECT_NEAR(octEdge2F(6, 0), 80 / 0.8908987, 1e-4);  // upper edge of the top band
    // Display B keeps its own span.
    EXPECT_NE(octPt2F(0, 1), 25.0);
}

TEST_F(GridTest, FullOctaveAndTwelfthOctavePoints) {
    octave(0, 0, 5, 5);
    EXPECT_FLOAT_EQ(octPt2F(0, 0), 1000.0);
    EXPECT_NEAR(octEdge2F(0, 0), 707.1, 0.05);
    EXPECT_NEAR(octEdge2F(1, 0), 1414.2, 0.05);
    EXPECT_EQ(octPt2F(1, 0), 0.0);

    octave(0, 0, 4, 6);  // 2 kHz down to 500 Hz, steps of three table entries
    EXPECT_FLOAT_EQ(octPt2F(0, 0), 500.0);
    EXPECT_FLOAT_EQ(octPt2F(1, 0), 1000.0);
    EXPECT_FLOAT_EQ(octPt2F(2, 0), 2000.0);

    octave(0, 2, 5, 5);
    for (short b = 0; b < 12; ++b)
        EXPECT_NEAR(octPt2F(b, 0), 1000.0 * std::pow(2.0, (2.0 * b - 7) / 24), 1e-9) << b;
    EXPECT_EQ(octPt2F(12, 0), 0.0);
    EXPECT_NEAR(octEdge2F(12, 0), octPt2F(11, 0) / 0.97153193, 1e-3);
}

TEST_F(GridTest, DamagedOctaveSettingsStayInsideTheTables) {
    // Octave 40 would need entry 3 * 40 + 2 = 122, but the table ends at 68, so the lowest point
    // is 0.0063 Hz.
    octave(0, 9, 0, 40);  // no such band mode; bands beyond the table
    EXPECT_FLOAT_EQ(octPt2F(0, 0), 0.0063f);  // counted as third octaves, clamped index
    EXPECT_GT(octEdge2F(0, 0), 0.0);
    octave(0, 1, 7, 3);  // low band above the high band: no points
    EXPECT_EQ(octPt2F(0, 0), 0.0);
    octave(0, -1, 0, 0);
    EXPECT_FLOAT_EQ(octPt2F(0, 0), 25000.0f);
}

TEST_F(GridTest, SweepPointsAreAscendingWhateverTheDirection) {
    sweep(0, 10000, 100, 3, 1);  // logarithmic, downward
    EXPECT_TRUE(SweepIsDown(0, 1));
    EXPECT_EQ(getSweepNpts(0, 1), 3);
    EXPECT_DOUBLE_EQ(sweepLeftF(0), 100.0);
    // The factor is taken from the low end whatever the direction: (10000 / 100)^(1/2) = 10 for
    // three points, which have two steps between them.
    EXPECT_NEAR(getSweepFmul(0, 1, 3), 10.0, 1e-9);
    EXPECT_NEAR(sweepPt2F(0, 0), 100.0, 1e-9);
    EXPECT_NEAR(sweepPt2F(0, 1), 1000.0, 1e-9);
    EXPECT_NEAR(sweepPt2F(0, 2), 10000.0, 1e-6);
    EXPECT_NEAR(sweepPt2F(1, 1), 1000.0, 1e-9);  // display B shares display A's sweep

    sweep(0, 1000, 2000, 11, 0);  // linear, upward
    EXPECT_FALSE(SweepIsDown(0, 1));
    EXPECT_DOUBLE_EQ(getSweepFinc(0, 1, 11), 100.0);
    EXPECT_DOUBLE_EQ(sweepPt2F(0, 5), 1500.0);
    EXPECT_DOUBLE_EQ(sweepPt2F(0, 10), 2000.0);
}

TEST_F(GridTest, DegenerateSweepsHaveNoStep) {
    // One point leaves n - 1 = 0 steps to divide by, so the neutral values are expected: factor 1
    // and increment 0.
    sweep(0, 1000, 2000, 1, 1);
    EXPECT_EQ(getSweepFmul(0, 1, 1), 1.0);
    EXPECT_EQ(getSweepFinc(0, 1, 1), 0.0);
    EXPECT_EQ(getSweepFinc(0, 1, 0), 0.0);
    // No ratio can be formed from 0 Hz. The factor falls back to 1 and each point checked stays at
    // the start, 0.
    sweep(0, 0, 2000, 5, 1);  // a logarithmic sweep from 0 Hz
    EXPECT_EQ(getSweepFmul(0, 1, 5), 1.0);
    EXPECT_EQ(sweepPt2F(0, 3), 0.0);
}

TEST_F(GridTest, OrderTrackLinesAndShift) {
    struct Case {
        float maxO, delta;
        short lines, shift;
    };
    // The shift drops by one each time the line count passes 50, 100 and 200. A zero or negative
    // delta, or a negative maximum, gives no lines and shift 3, and the count is capped at 1024.
    // The 10 / 0.1f case must round, because truncation would give 99.
    const Case cases[] = {
        {50, 1, 50, 3},     {51, 1, 51, 2},   {100, 1, 100, 2}, {101, 1, 101, 1},
        {200, 1, 200, 1},   {400, 1, 400, 0}, {10, 0.1f, 100, 2},  // 10 / 0.1 just under 100
        {10, 0, 0, 3},      {10, -1, 0, 3},   {-5, 1, 0, 3},    {1e6f, 1, 1024, 0},
    };
    for (const Case& c : cases) {
        maxOrder[0].setData(c.maxO);
        deltaOrder[0].setData(c.delta);
        // Starts at a value no case expects, so a call that leaves shift unwritten fails the
        // check.
        short shift = -1;
        EXPECT_EQ(getOTLines(0, 1, shift), c.lines) << c.maxO << " / " << c.delta;
        EXPECT_EQ(shift, c.shift) << c.maxO << " / " << c.delta;
    }
}

TEST_F(GridTest, DisplayWindowIds) {
    const short ids[10] = {0, 1, 2, 3, 4, -1, 0, 5, 5, 5};
    for (short w = 0; w < 10; ++w) {
        // Window 5 has no fixed id, as it depends on the input settings tested below. The -1 in
        // the table only keeps the later entries aligned.
        if (w == 5) continue;
        windowStat[0].setData(w);
        EXPECT_EQ(CWinLord::getDspWinId(eDispA, kLive), ids[w]) << w;
    }
    windowStat[0].setData(42);
    EXPECT_EQ(CWinLord::getDspWinId(eDispA, kLive), 0);

    // Force/Exp: the window of the input the measurement uses (defaults:
    // input 1 force, input 2 exponential), or the display's own input when
    // the inputs are linked.
    windowStat[0].setData(5);
    windowStat[1].setData(5);
    linkMode.setData(0);
    fftMeas[0].setData(0);  // input 1
    EXPECT_EQ(CWinLord::getDspWinId(eDispA, kLive), 5);
    fftMeas[0].setData(1);  // input 2
    EXPECT_EQ(CWinLord::getDspWinId(eDispA, kLive), 6);
    linkMode.setData(1);
    EXPECT_EQ(CWinLord::getDspWinId(eDispA, kLive), 5);
    EXPECT_EQ(CWinLord::getDspWinId(eDispB, kLive), 6);
    // Switches input 1 from force to exponential, so display A's id moves from 5 to 6 with the
    // window setting itself unchanged.
    winBncFrcExp[0].setData(1);
    EXPECT_EQ(CWinLord::getDspWinId(eDispA, kLive), 6);
}

TEST_F(GridTest, NoiseEquivalentBandwidth) {
    const double fixed[5] = {1.0, 3.770164, 1.5, 2.00435613, 2.009160082};
    for (short w = 0; w < 5; ++w) {
        windowStat[0].setData(w);
        EXPECT_DOUBLE_EQ(CWinLord::getNEP(eDispA), fixed[w]) << w;
    }
    // Windows 7 to 9 share display id 5 with the force window, but their bandwidth stays 1 and
    // ignores the force length.
    for (short w = 6; w < 10; ++w) {
        windowStat[0].setData(w);
        EXPECT_EQ(CWinLord::getNEP(eDispA), 1.0) << w;
    }
    // Window 2 alone would give 1.5, so a result of 1.0 shows that the measurement group overrides
    // it.
    windowStat[0].setData(2);
    measGroup[0].setData(2);  // octave: no window
    EXPECT_EQ(CWinLord::getNEP(eDispA), 1.0);
    measGroup[0].setData(0);

    linkMode.setData(1);
    windowStat[0].setData(5);
    // The force window's figure is its share of the record: 1024 / 2048 = 0.5.
    forceLength[0].setData(1024);
    EXPECT_DOUBLE_EQ(CWinLord::getNEP(eDispA), 0.5);
    winBncFrcExp[0].setData(1);
    expoTC[0].setData(50.0f);
    // This is the closed form of a geometric sum of 2048 terms with ratio exp(-4 / 2048), about
    // 503. A time constant of 0 has no such decay, and 1.0 is expected instead.
    EXPECT_NEAR(CWinLord::getNEP(eDispA), (1 - std::exp(-4.0)) / (1 - std::exp(-4.0 / 2048)), 1e-9);
    expoTC[0].setData(0.0f);
    EXPECT_EQ(CWinLord::getNEP(eDispA), 1.0);
}

}  // namespace
