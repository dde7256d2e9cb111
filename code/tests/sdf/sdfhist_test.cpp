// SDF translation of the time histogram group, both directions.
#include "sdf/sdfhist.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/sdf_trans_fixture.h"

using dispfile::Builder;
using namespace sdftest;

namespace {

// 20 log10 1.25 as float32.
const float kOverrange = 1.93820026f;

// Builds a display file of measurement m with both inputs at the same range, because the write
// test expects that range in both channel records. Each setting is a 16-bit value followed by a
// float32.
Builder histDisplay(int m, int rangeDbv) {
    Builder b;
    b.measurement(m);
    b.set("in1RngStat", dispfile::cat({dispfile::e16(rangeDbv), dispfile::ef32(0)}));
    b.set("in2RngStat", dispfile::cat({dispfile::e16(rangeDbv), dispfile::ef32(0)}));
    return b;
}

}  // namespace

// 64 bins by default: 4 << 6 = 256 points, stopFreqIndex 255.
TEST(SdfHistWrite, AmplitudeRecordsAndTimeRecords) {
    struct {
        const char* name;
        int meas;
        int32_t stopFreqIndex, blockSize;
        int16_t measType, dataType, domain;
        const char* xUnit;
        const char* yUnit;
        // The channel index counts from 0, so channel 2 is 1. A pdf is a density per volt, which
        // is why its channel has the power -48, that is -1, while the other rows have 48.
        int16_t yUnitValid, ch0, pwr0;
        // Amplitude rows expect the overrange added to the input range, -10 + 1.9382 = -8.0618;
        // the time record stores the plain -10.
        float range;
    } cases[] = {
        {"histogram", 72, 256 - 1, 256, 8, 14, 2, "V", "count", 1, 0, 48, -10 + kOverrange},
        {"pdf of channel 2", 75, 255, 256, 8, 15, 2, "V", "V", 0, 1, -48, -10 + kOverrange},
        {"cdf", 76, 255, 256, 8, 16, 2, "V", "", 1, 0, 48, -10 + kOverrange},
        // A time record: 2 x 512 points in baseband, FFT-like records.
        {"time record", 78, 400, 1024, 3, 0, 1, "s", "V", 0, 0, 48, -10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // writeSet takes no argument and translates the display loaded last, so the load must come
        // first and must have succeeded.
        ASSERT_EQ(loadDisplay(histDisplay(c.meas, -10)), 0);
        Written w = writeSet();
        ASSERT_EQ(w.status, 0) << w.screen;
        const SDF_MEAS_HDR& m = w.h.mMeasHdr;
        const SDF_DATA_HDR& d = w.h.mDataHdr;
        EXPECT_EQ(m.stopFreqIndex, c.stopFreqIndex);
        EXPECT_EQ(m.blockSize, c.blockSize);
        EXPECT_EQ(m.measType, c.measType);
        EXPECT_EQ(d.dataType, c.dataType);
        EXPECT_EQ(d.domain, c.domain);
        // The values are real, one per point, so the block size is also the point count: 256 for
        // 64 bins and 1024 for the time record.
        EXPECT_EQ(d.num_of_points, c.blockSize);
        EXPECT_EQ(d.yIsComplex, 0);
        EXPECT_STREQ(d.xUnit.label, c.xUnit);
        EXPECT_STREQ(d.yUnit.label, c.yUnit);
        EXPECT_EQ(d.yUnitValid, c.yUnitValid);
        EXPECT_EQ(w.h.mVecHdr.the_CHANNEL_record[0], c.ch0);
        EXPECT_EQ(w.h.mVecHdr.the_CHANNEL_record[1], -1);
        EXPECT_EQ(w.h.mVecHdr.pwrOfChan[0], c.pwr0);
        EXPECT_FLOAT_EQ(w.h.mChHdr[0].range, c.range);
        EXPECT_FLOAT_EQ(w.h.mChHdr[1].range, c.range);
        if (c.measType == 8) {
            EXPECT_EQ(m.averageType, 0);
            EXPECT_EQ(m.averageNum, 1);
            EXPECT_DOUBLE_EQ(m.expAverageNum, 1.0);
        }
    }
}

// Checks the sum against a literal number, as the table above relies on kOverrange itself and
// could not reveal a wrong constant.
TEST(SdfHistWrite, RangeOfMinusTenDbvpk) {
    ASSERT_EQ(loadDisplay(histDisplay(72, -10)), 0);
    Written w = writeSet();
    ASSERT_EQ(w.status, 0) << w.screen;
    EXPECT_NEAR(w.h.mChHdr[0].range, -8.0618, 1e-4);
}

namespace {

// A histogram set with channel 0 as its one changed channel. The range is the stored one,
// overrange included: for an input range of -10, pass -10 + kOverrange.
CSdfHdrs histSet(int32_t blockSize, float range) {
    CSdfHdrs h = defaultSet();
    h.mMeasHdr.measType = 8;
    h.mMeasHdr.blockSize = blockSize;
    h.mMeasHdr.spanFreq = 131072;
    h.mDataHdr.dataType = 14;
    h.mDataHdr.domain = 2;
    h.mDataHdr.num_of_points = blockSize;
    h.mDataHdr.last_valid_index = blockSize - 1;
    h.mVecHdr.the_CHANNEL_record[0] = 0;
    h.mVecHdr.pwrOfChan[0] = 48;
    h.mChHdr[0].range = range;
    return h;
}

}  // namespace

// bins = round(log2(blockSize / 4)), at most 8; the input range is the
// stored range less the overrange, to an even dBVpk away from zero.
TEST(SdfHistRead, BinsAndInputRange) {
    // Traced: 256 / 4 = 64 gives 6 bins, 1000 / 4 = 250 has log2 7.97 and rounds to 8, 4 / 4 gives
    // 0, and 4096 / 4 = 1024 gives 10, cut to 8. The range -11.5 goes to -12, and 40 is limited to
    // 34; just these two changes are reported on the screen.
    struct {
        int32_t blockSize;
        float range;
        short bins, inputRange;
        const char* line;
    } cases[] = {
        {256, -10 + kOverrange, 6, -10, nullptr},
        {1000, -11.5f + kOverrange, 8, -12, "Range incompatible: was -11.5 dBVpk, using -12 dBVpk"},
        {4, 0 + kOverrange, 0, 0, nullptr},
        {4096, 40 + kOverrange, 8, 34, "Range incompatible: was 40 dBVpk, using 34 dBVpk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blockSize);
        CSdfHdrs h = histSet(c.blockSize, c.range);
        ReadRun r = readSet(h);
        ASSERT_EQ(r.status, 0) << r.screen;
        EXPECT_EQ(fftMeas[0].getData(kLive), 72);
        EXPECT_EQ(histoBins[0].getData(kLive), c.bins);
        EXPECT_EQ(fftLineStat[0].getData(kLive), 2);
        EXPECT_EQ(spanAct[0].getData(kLive), 19);
        EXPECT_EQ(startAct[0].getStartFreq(kLive, 1).fbin, 0u);
        EXPECT_EQ(in1RngStat.getData(kLive), c.inputRange);
        // Both inputs take the range of the named channel, although the set was given a range for
        // channel 0 alone.
        EXPECT_EQ(in2RngStat.getData(kLive), c.inputRange);
        if (c.line)
            EXPECT_TRUE(shows(r.screen, c.line)) << r.screen;
        else
            EXPECT_EQ(r.screen.find("Range incompatible"), std::string::npos) << r.screen;
    }
}

// With -1 as the first channel there is no range to scale the bins by, so the read fails with a
// message instead of assuming an input.
TEST(SdfHistRead, AHistogramWithoutChannelIsRefused) {
    CSdfHdrs h = histSet(256, -8.0618f);
    h.mVecHdr.the_CHANNEL_record[0] = -1;
    ReadRun r = readSet(h);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(shows(r.screen, "Histogram data names no input channel")) << r.screen;
}

TEST(SdfHistRead, DisplayVectorHeader) {
    // Input range -10 dBVpk; the channel's 0.5 internal units per EU
    // make the correction factor 2.
    CSdfHdrs h = histSet(256, -10 + kOverrange);
    h.mChHdr[0].int2engrUnit = 0.5f;
    ASSERT_EQ(readSet(h).status, 0);
    // Full scale is 1.25 times the input range, the same ratio that kOverrange states in dB, times
    // the correction factor: 0.316228 * 1.25 * 2 = 0.790569.
    const double F = std::pow(10.0, -10 / 20.0) * 1.25 * 2.0;
    // The header consists of 32-bit words, so floats are compared as their bit patterns. They are
    // the lower and upper limit, the bin width 2F / 256 and its reciprocal.
    const int32_t want[32] = {256, 0, 0, 0, 1, 8 - 7, 0, 0, 0, 0, 0, 0, 0, 19 - 19, 1, 1 + 4 * 1, 1,
                              bitsOf(static_cast<float>(-F)), bitsOf(static_cast<float>(F)),
                              bitsOf(static_cast<float>(2 * F / 256)), bitsOf(static_cast<float>(256 / (2 * F))),
                              256};
    // All 32 words are checked; those the initialiser leaves out are 0 and must be 0 in the header
    // too.
    for (short i = 0; i < 32; ++i) EXPECT_EQ(vecWord(i), want[i]) << "word " << i;
}
