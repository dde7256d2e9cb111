// SDF translation of the swept-sine group, both directions.
#include "sdf/sdfss.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/sdf_trans_fixture.h"

using dispfile::Builder;
using namespace sdftest;

namespace {

// The point count is fixed at 200 for every sweep. Type 0 is linear and 1 logarithmic, and a start
// above the stop describes a downward sweep.
Builder sweepDisplay(int meas, float start, float stop, int type) {
    Builder b;
    b.measurement(meas).sweepPoints(200);
    b.setFloat("sweepStartStat", start).setFloat("sweepStopStat", stop).setEnum("sweepTypeStat", type);
    return b;
}

}  // namespace

// 200 points from 1000 to 20000 Hz: a linear step of 19000 / 199 Hz, a log
// ratio of 20^(1/199).
TEST(SdfSSWrite, SweepRecords) {
    // The centre is start + span / 2, which is 10500 in both directions: 1000 + 9500 upward and
    // 20000 - 9500 downward. The linear step stays positive, about 95.48 Hz, even where the span
    // is negative. The frequency response is a ratio of channel 2 to channel 1 and has powers of
    // opposite sign, while the cross spectrum is a product and has equal ones.
    struct {
        const char* name;
        int meas;
        float start, stop;
        int type;
        double spanFreq, centerFreq, deltaX;
        int16_t xRes, dataType, yIsComplex, yIsNormalized, yIsPowerData, ch0, ch1, pwr0, pwr1;
    } cases[] = {
        {"linear spectrum", 42, 1000, 20000, 0, 19000, 19000 / 2.0 + 1000, 19000 / 199.0, 0, 1, 1, 0, 0, 0, -1, 48, 0},
        {"log spectrum", 42, 1000, 20000, 1, 19000, 10500, std::pow(20.0, 1 / 199.0), 1, 1, 1, 0, 0, 0, -1, 48, 0},
        {"normalized variance of channel 2", 45, 1000, 20000, 0, 19000, 10500, 19000 / 199.0, 0, 25, 0, 1, 1, 1, 1,
         0, 0},
        {"frequency response", 47, 1000, 20000, 0, 19000, 10500, 19000 / 199.0, 0, 4, 1, 0, 0, 1, 0, 48, -48},
        {"cross spectrum", 46, 1000, 20000, 0, 19000, 10500, 19000 / 199.0, 0, 3, 1, 0, 1, 1, 0, 48, 48},
        // Downward: the span is negative and the first x the start.
        {"downward linear sweep", 42, 20000, 1000, 0, -19000, -19000 / 2.0 + 20000, 19000 / 199.0, 0, 1, 1, 0, 0, 0,
         -1, 48, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(loadDisplay(sweepDisplay(c.meas, c.start, c.stop, c.type)), 0);
        Written w = writeSet();
        ASSERT_EQ(w.status, 0) << w.screen;
        const SDF_MEAS_HDR& m = w.h.mMeasHdr;
        const SDF_DATA_HDR& d = w.h.mDataHdr;
        EXPECT_DOUBLE_EQ(m.spanFreq, c.spanFreq);
        EXPECT_DOUBLE_EQ(m.centerFreq, c.centerFreq);
        EXPECT_EQ(m.blockSize, 401);
        EXPECT_EQ(m.stopFreqIndex, 400);
        EXPECT_EQ(m.measType, 2);
        EXPECT_EQ(d.dataType, c.dataType);
        EXPECT_EQ(d.domain, 0);
        EXPECT_EQ(d.num_of_points, 200);
        EXPECT_EQ(d.last_valid_index, 199);
        EXPECT_DOUBLE_EQ(d.abscissa_firstX, c.start);
        // The tolerance scales with the expected value because the column mixes steps of about
        // 95.48 Hz with a ratio of about 1.015.
        EXPECT_NEAR(d.abscissa_deltaX, c.deltaX, 1e-9 * c.deltaX);
        EXPECT_EQ(d.xResolution_type, c.xRes);
        EXPECT_EQ(d.yIsComplex, c.yIsComplex);
        EXPECT_EQ(d.yIsNormalized, c.yIsNormalized);
        EXPECT_EQ(d.yIsPowerData, c.yIsPowerData);
        EXPECT_EQ(w.h.mVecHdr.the_CHANNEL_record[0], c.ch0);
        EXPECT_EQ(w.h.mVecHdr.the_CHANNEL_record[1], c.ch1);
        EXPECT_EQ(w.h.mVecHdr.pwrOfChan[0], c.pwr0);
        EXPECT_EQ(w.h.mVecHdr.pwrOfChan[1], c.pwr1);
    }
}

// The headers the writer produces go straight into the reader. Running both types matters: a
// reader that ignored the resolution type and set a fixed sweep type would fail one of the two
// passes.
TEST(SdfSSRead, ALogSweepReadsBackAsALogSweep) {
    for (int type : {1, 0}) {
        SCOPED_TRACE(type);
        ASSERT_EQ(loadDisplay(sweepDisplay(42, 1000, 20000, type)), 0);
        Written w = writeSet();
        ASSERT_EQ(w.status, 0) << w.screen;
        ReadRun r = readSet(w.h);
        ASSERT_EQ(r.status, 0) << r.screen;
        EXPECT_EQ(measGroup[0].getData(kLive), 3);
        EXPECT_EQ(fftMeas[0].getData(kLive), 42);
        EXPECT_EQ(sweepTypeStat[0].getData(kLive), type);
        EXPECT_FLOAT_EQ(sweepStartStat[0].getData(kLive), 1000.0f);
        // The writer's headers describe this sweep by first x 1000 and span 19000, and their sum
        // has to come back as the stop frequency.
        EXPECT_FLOAT_EQ(sweepStopStat[0].getData(kLive), 20000.0f);
        EXPECT_EQ(sweepPointsStat[0].getData(kLive), 200);
        EXPECT_EQ(fftBaseStat[0].getData(kLive), 1);
    }
}

namespace {

// Describes an upward sweep from 1000 to 20000 Hz. The step abscissa_deltaX is left as defaultSet
// has it, the same for linear and log sets, so it cannot supply both of the steps that
// DisplayVectorHeader expects. The point count is one more than the last valid index.
CSdfHdrs sweepSet(int16_t dataType, int16_t ch0, int16_t xRes, int32_t lastValidIndex) {
    CSdfHdrs h = defaultSet();
    h.mMeasHdr.measType = 2;
    h.mMeasHdr.spanFreq = 19000;
    h.mDataHdr.dataType = dataType;
    h.mDataHdr.domain = 0;
    h.mDataHdr.abscissa_firstX = 1000;
    h.mDataHdr.xResolution_type = xRes;
    h.mDataHdr.last_valid_index = lastValidIndex;
    h.mDataHdr.num_of_points = lastValidIndex + 1;
    h.mVecHdr.the_CHANNEL_record[0] = ch0;
    return h;
}

}  // namespace

// Data type 25 on channel 1 is what the writer makes of measurement 45, so this row checks the
// reverse mapping.
TEST(SdfSSRead, MeasurementAndRefusedPointCounts) {
    CSdfHdrs h = sweepSet(25, 1, 0, 99);
    ASSERT_EQ(readSet(h).status, 0);
    EXPECT_EQ(fftMeas[0].getData(kLive), 45);
    EXPECT_EQ(sweepPointsStat[0].getData(kLive), 100);
    EXPECT_EQ(sweepTypeStat[0].getData(kLive), 0);

    // These stand for 1, 0 and 40001 points. A single point leaves no interval to divide the span
    // by, since the step is span / (points - 1). The message gives the number of points, not the
    // index.
    for (int32_t lvi : {0, -1, 40000}) {
        CSdfHdrs bad = sweepSet(1, 0, 0, lvi);
        ReadRun r = readSet(bad);
        EXPECT_EQ(r.status, 1) << lvi;
        EXPECT_TRUE(shows(r.screen, "Unsupported number of points: " + std::to_string(lvi + 1))) << r.screen;
    }
}

// A linear sweep has its step in word 14 and ratio 1 in word 17, a log sweep has step 0 and its
// ratio. The unused word is thus neutral, 0 for adding and 1 for multiplying.
TEST(SdfSSRead, DisplayVectorHeader) {
    struct {
        int16_t xRes;
        int32_t w14, w17;
    } cases[] = {
        {1, bitsOf(0.0f), bitsOf(static_cast<float>(std::pow(20.0, 1 / 199.0)))},
        {0, bitsOf(static_cast<float>(19000 / 199.0)), bitsOf(1.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xRes);
        CSdfHdrs h = sweepSet(1, 0, c.xRes, 199);
        ASSERT_EQ(readSet(h).status, 0);
        // Word 13 holds the start frequency, and words 0 and 18 to 21 hold the point count. Floats
        // are compared as bit patterns, so the expected step and ratio are computed in double and
        // narrowed to float only at the end.
        const int32_t want[32] = {200, 0, 0, 0, 0, 7 - 7, 0, 0, 0, 0, 0, 0, 0, bitsOf(1000.0f), c.w14, 1 + 4 * 1, 3,
                                  c.w17, 200, 200, 200, 200, 0};
        for (short i = 0; i < 32; ++i) EXPECT_EQ(vecWord(i), want[i]) << "word " << i;
    }
}
