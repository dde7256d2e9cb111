// X axes: x values, units, and the frequency-bin arithmetic.
#include "model/axis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "model/fft_m.h"
#include "model/trace.h"
#include "model/util.h"
#include "settings/actlist.h"
#include "settings/startup.h"

namespace {

void resetSettings() {
    InitialLord.initialize();
    resetAllLists();
}

freq counts(uint32_t c) {
    freq f;
    f.setF(static_cast<unsigned long>(c));
    return f;
}

constexpr uint32_t kHz = 4096;  // counts per hertz on the 102.4 kHz base

class AxisTest : public ::testing::Test {
protected:
    void SetUp() override { resetSettings(); }
};

}  // namespace

TEST_F(AxisTest, FrequencyBinsAtTheExtremes) {
    // Start 0, full 102.4 kHz span, 800 lines.
    xFreq a(0, 800);
    EXPECT_EQ(a.binToFreq(800).fbin, 102400u * kHz);
    EXPECT_DOUBLE_EQ(a.xAxisVal(800), 102400.0);
    EXPECT_DOUBLE_EQ(a.xAxisVal(1), 128.0);
    EXPECT_EQ(a.binToFreq(0).fbin, 0u);

    struct Case { uint32_t f; short bin; } cases[] = {
        {0, 0},
        {128 * kHz - 1, 0},
        {128 * kHz, 1},
        {102400u * kHz, 800},           // d x 800 does not fit in 32 bits
        {102500u * kHz, -1},            // past the last bin
        {0xFFFFFFFFu, -1},              // largest count
    };
    for (const Case& c : cases) EXPECT_EQ(a.freqToBin(counts(c.f)), c.bin) << c.f;
    // Every bin maps back onto itself.
    for (short bin = 0; bin <= 800; bin += 7) EXPECT_EQ(a.freqToBin(a.binToFreq(bin)), bin) << bin;

    // Bins far outside the display stay within the 32-bit count.
    xFreq one(0, 1);
    EXPECT_EQ(one.binToFreq(32767).fbin, 0xFFFFFFFFu);
    EXPECT_EQ(one.binToFreq(-32768).fbin, 0u);
    EXPECT_EQ(one.freqToBin(counts(102400u * kHz)), 1);
}

TEST_F(AxisTest, ZoomedBandAndSmallestSpan) {
    spanAct[0].setData(0);  // 0.195 Hz span: 800 counts
    startAct[0].setData(60000.0, 0);
    xFreq a(0, 800);
    const uint32_t start = 60000u * kHz;
    EXPECT_EQ(a.binToFreq(0).fbin, start);
    EXPECT_EQ(a.binToFreq(800).fbin, start + 800);
    EXPECT_EQ(a.freqToBin(counts(start - 1)), -1);  // below the band
    EXPECT_EQ(a.freqToBin(counts(start + 400)), 400);
    EXPECT_EQ(a.freqToBin(counts(start + 801)), -1);
    EXPECT_EQ(a.freqToBin(counts(0xFFFFFFFFu)), -1);
    EXPECT_EQ(a.freqToBin(counts(0)), -1);

    xAxisT* none = new xTime(0, 10);
    EXPECT_EQ(none->freqToBin(counts(start)), -1);
    EXPECT_EQ(none->binToFreq(3).fbin, 0u);
    delete none;
}

TEST_F(AxisTest, TimeAndCorrelationLags) {
    // Full span on the 102.4 kHz base at base band: 1/262144 s per sample.
    const double res = 1.0 / 262144.0;
    xTime t(0, 1023);
    EXPECT_DOUBLE_EQ(t.xAxisVal(0), 0.0);
    EXPECT_DOUBLE_EQ(t.xAxisVal(262), 262 * res);

    xCorr c(0, 1023);
    windowStat[0].setData(7);  // -T/2..T/2
    EXPECT_DOUBLE_EQ(c.xAxisVal(511), 0.0);
    EXPECT_DOUBLE_EQ(c.xAxisVal(0), -511 * res);
    windowStat[0].setData(8);  // 0..T/2
    EXPECT_DOUBLE_EQ(c.xAxisVal(0), 0.0);
    EXPECT_DOUBLE_EQ(c.xAxisVal(10), 10 * res);
}

TEST_F(AxisTest, OrderAxes) {
    deltaOrder[0].setData(0.5f);
    xOTFreq f(0, 100);
    EXPECT_DOUBLE_EQ(f.xAxisVal(7), 3.5);
    xOTTime t(0, 255);  // 256 points over 1 / 0.5 revolutions
    EXPECT_DOUBLE_EQ(t.xAxisVal(64), 0.5);
    EXPECT_DOUBLE_EQ(t.xAxisVal(0), 0.0);
}

TEST_F(AxisTest, OctaveEdgesAreClampedToTheBands) {
    xOct a(0, 6);
    EXPECT_DOUBLE_EQ(a.xAxisVal(2), octPt2F(2, 0));
    EXPECT_DOUBLE_EQ(a.xEdgeVal(-5), octEdge2F(0, 0));
    EXPECT_DOUBLE_EQ(a.xEdgeVal(40), octEdge2F(6, 0));
}

TEST_F(AxisTest, HistogramScale) {
    measGroup[0].setData(5);
    CHistAxis a(0, 1023, 72);  // "Histo 1": input 1
    EXPECT_FLOAT_EQ(a.mFltOffset, -1.25f);
    EXPECT_FLOAT_EQ(a.mFltStep, 2.5f / 1023);
    EXPECT_NEAR(a.xAxisVal(1023), 1.25, 1e-5);

    in1RngStat.setData(20);  // recomputed when the range changes
    EXPECT_NEAR(a.xAxisVal(0), -12.5, 1e-4);

    // Input 2 with engineering units on.
    in2RngStat.setData(0);
    euOnBnc1[0].setData(1);
    euPVltBnc1[0].setData(4.0f);
    CHistAxis b(0, 1023, 73);
    EXPECT_FLOAT_EQ(b.mFltOffset, -5.0f);

    // The swept-sine group uses a full scale of 1.
    measGroup[0].setData(3);
    EXPECT_FLOAT_EQ(getInputScale(0, 0, 20), 1.0f);
}

TEST_F(AxisTest, RpmAxisReadsTheSecondVector) {
    TraceLord.setArrayLen(4);
    TraceLord.getMeasDef().x_axis = eRpmAxis;
    int32_t hd[32] = {4};
    TraceLord.setVecHeader(hd, 0);
    TraceLord.dropData();
    CRpmAxis a(0, 3);
    EXPECT_DOUBLE_EQ(a.xAxisVal(2), 0.0);  // no RPM data

    const float rpm[] = {100, 0, 200, 0, 300, 0, 400, 0};
    TraceLord.setData(rpm, 4, 1);
    EXPECT_DOUBLE_EQ(a.xAxisVal(0), 100.0);
    EXPECT_DOUBLE_EQ(a.xAxisVal(2), 300.0);
    EXPECT_DOUBLE_EQ(a.xAxisVal(-3), 100.0);
    EXPECT_DOUBLE_EQ(a.xAxisVal(4), 400.0);   // past the end: the last point
    EXPECT_DOUBLE_EQ(a.xAxisVal(999), 400.0);

    CWFTimeSliceAxis w(0, 9);
    EXPECT_DOUBLE_EQ(w.xAxisVal(7), 7.0);
}

TEST_F(AxisTest, ValuesAtOnceEqualValuesOneByOne) {
    // The axes that read their settings once for a run of bins give the
    // values of xAxisVal exactly: spans, zoomed starts, both bases.
    struct Case {
        short span;
        double start;
        short base;
    } cases[] = {{19, 0.0, 1}, {0, 60000.0, 1}, {7, 1234.5, 1}, {19, 0.0, 0}, {12, 3000.0, 0}};
    for (const Case& c : cases) {
        resetSettings();
        fftBaseStat[0].setData(c.base);
        spanAct[0].setData(c.span);
        startAct[0].setData(c.start, 0);
        xFreq f(0, 800);
        xTime t(0, 1023);
        xCorr k(0, 1023);
        for (xAxisT* a : {static_cast<xAxisT*>(&f), static_cast<xAxisT*>(&t), static_cast<xAxisT*>(&k)}) {
            std::vector<double> all(1024, -1.0);
            a->xAxisVals(1024, all.data());
            for (short i = 0; i < 1024; ++i) ASSERT_EQ(all[static_cast<size_t>(i)], a->xAxisVal(i)) << c.span << " bin " << i;
        }
    }
}
