// SDF translation of the octave group, both directions.
#include "sdf/sdfoct.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>
#include <string>

#include "support/sdf_trans_fixture.h"

using dispfile::Builder;
using namespace sdftest;

// Octave k is centred at 32000 / 2^k Hz; a display of b bands has b + 1
// points. Thirds reach 2^(-1/3) below the low octave's centre and 2^(1/3)
// above the high one's; twelfths lie at 2^((2i - 7) / 24) of the low
// octave's centre.
TEST(SdfOctWrite, BandsResolutionsAndRecords) {
    struct {
        const char* name;
        // These are octave numbers k, so the higher octave has the smaller number: 9 is 62.5 Hz
        // and 10 is 31.25 Hz. In mode 1 these two octaves make 2 * 3 = 6 bands and 7 points, from
        // 31.25 * 0.7938 = 24.8 Hz to 62.5 * 1.2599 = 78.7 Hz.
        int meas, high, low, mode;
        int points;
        int16_t dataType;
        double firstX, lastX;
        int16_t ch;
    } cases[] = {
        {"third octaves 25 to 80 Hz", 33, 9, 10, 1, 6 + 1, 12, 31.25 * 0.793799526, 62.5 * 1.25992105, 0},
        {"one full octave of channel 2", 34, 5, 5, 0, 1 + 1, 11, 1000, 1000, 1},
        {"three full octaves", 33, 3, 5, 0, 3 + 1, 11, 1000, 4000, 0},
        {"twelfths of one octave", 33, 5, 5, 2, 12 + 1, 39, 1000 * std::pow(2.0, -7 / 24.0),
         1000 * std::pow(2.0, 15 / 24.0), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Builder b;
        b.measurement(c.meas).octaveBands(c.high, c.low, c.mode).integTime(0.5f);
        b.traceHdr[12] = 250;  // 1 s of integration counts: the reader keeps 0.5 s
        ASSERT_EQ(loadDisplay(b), 0);
        Written w = writeSet();
        ASSERT_EQ(w.status, 0) << w.screen;
        const SDF_MEAS_HDR& m = w.h.mMeasHdr;
        const SDF_DATA_HDR& d = w.h.mDataHdr;
        const int n = c.points;
        // One point more than there are bands: with n = 7 the block size is 6 and the last valid
        // index 5, so the extra point stays outside the valid data.
        EXPECT_EQ(m.blockSize, n - 1);
        EXPECT_EQ(m.stopFreqIndex, n - 1);
        EXPECT_EQ(m.averageNum, 0);
        EXPECT_DOUBLE_EQ(m.expAverageNum, 0.0);
        EXPECT_FLOAT_EQ(m.pctOverlap, 1.0f);  // twice the integration time
        EXPECT_EQ(m.measType, 5);
        EXPECT_EQ(d.dataType, c.dataType);
        EXPECT_EQ(d.domain, 6);
        EXPECT_EQ(d.xResolution_type, 1);
        EXPECT_EQ(d.num_of_points, n);
        EXPECT_EQ(d.last_valid_index, n - 2);
        EXPECT_NEAR(d.abscissa_firstX, c.firstX, 1e-4);
        // The axis is logarithmic, so deltaX is the ratio between neighbouring bands. The n - 1
        // bands have n - 2 steps between them; for the thirds the fifth root of 78.7 / 24.8 is
        // 2^(1/3). A single band has no step, and the guard avoids a division by zero and expects
        // 1.
        const double ratio = n > 2 ? std::pow(c.lastX / c.firstX, 1.0 / (n - 2)) : 1.0;
        EXPECT_NEAR(d.abscissa_deltaX, ratio, 1e-6);
        EXPECT_EQ(d.yIsComplex, 0);
        EXPECT_EQ(d.yIsPowerData, 1);
        EXPECT_EQ(w.h.mVecHdr.the_CHANNEL_record[0], c.ch);
        // A power is the channel times itself, so both entries name the same channel, each with
        // 48, the first power.
        EXPECT_EQ(w.h.mVecHdr.the_CHANNEL_record[1], c.ch);
        EXPECT_EQ(w.h.mVecHdr.pwrOfChan[0], 48);
        EXPECT_EQ(w.h.mVecHdr.pwrOfChan[1], 48);
    }
}

TEST(SdfOctWrite, AveragingMap) {
    // Indexed by octAvgType. The reading test uses the same pairs in the other direction, so the
    // two tables must agree.
    const int16_t want[4] = {1, 2, 6, 10};
    for (int a = 0; a < 4; ++a) {
        Builder b;
        b.measurement(33).setEnum("octAvgType", a);
        ASSERT_EQ(loadDisplay(b), 0);
        Written w = writeSet();
        ASSERT_EQ(w.status, 0) << w.screen;
        EXPECT_EQ(w.h.mMeasHdr.averageType, want[a]) << a;
    }
}

// An octave display of n points writes n + 1 real values, the last two
// equal: YDATA recordSize 4 (n + 1) + 6.
TEST(SdfOctWrite, TheFileCarriesOneValueMoreThanTheDisplay) {
    Builder b;
    b.measurement(33).octaveBands(9, 10, 1);  // 6 thirds: 7 points
    b.traceHdr[12] = 250;
    ASSERT_EQ(loadDisplay(b), 0);
    const WrittenFile out = writeFile();
    ASSERT_EQ(out.status, 0);
    const std::vector<unsigned char>& f = out.bytes;
    const int n = 7;
    // The file starts with two identification bytes, and the YDATA offset stands at byte 60 of the
    // header behind them. It counts from the start of the file.
    const int32_t y = be32At(f, 2 + 60);  // offset_of_YDATA_record
    // A missing record has the offset -1, which would become a huge index in the casts below.
    ASSERT_GE(y, 0);
    // The record ends the file: with n = 7 it has 6 head bytes and 8 floats, 38 bytes together.
    ASSERT_EQ(f.size(), static_cast<size_t>(y) + 6 + 4 * (n + 1));
    EXPECT_EQ(be32At(f, static_cast<size_t>(y) + 2), 4 * (n + 1) + 6);
    // The display's real parts are 1 ... n (the builder's ramp).
    for (int i = 0; i < n; ++i) EXPECT_FLOAT_EQ(beF32At(f, static_cast<size_t>(y) + 6 + 4 * i), i + 1.0f) << i;
    EXPECT_FLOAT_EQ(beF32At(f, static_cast<size_t>(y) + 6 + 4 * n), static_cast<float>(n));
}

namespace {

// Takes the index of the last band and derives the point count from it: 5 means 6 bands and 7
// points.
CSdfHdrs octSet(int16_t dataType, double firstX, int32_t lastValidIndex) {
    CSdfHdrs h = defaultSet();
    h.mMeasHdr.measType = 5;
    h.mDataHdr.dataType = dataType;
    h.mDataHdr.domain = 6;
    h.mDataHdr.abscissa_firstX = firstX;
    h.mDataHdr.last_valid_index = lastValidIndex;
    h.mDataHdr.num_of_points = lastValidIndex + 2;
    h.mVecHdr.the_CHANNEL_record[0] = 0;
    h.mVecHdr.the_CHANNEL_record[1] = 0;
    h.mVecHdr.pwrOfChan[0] = h.mVecHdr.pwrOfChan[1] = 48;
    return h;
}

}  // namespace

// f = firstX / 22627.4 Hz (twelfths: times 2^(-1/6)); the low band is
// ceil(-log2 f), the high band lies (points / bands per octave - 1) above.
TEST(SdfOctRead, BandsFromTheFirstFrequency) {
    // In the first row ceil(4.5) = 5 is the low band, and 6 / 3 = 2 octaves put the high one at 4.
    // The twelfths have -log2 f = 4.5 + 7/24 + 4/24 = 4.96, again 5. At 32 kHz f is 1.414, so
    // ceil(-0.5) gives octave 0, the highest.
    struct {
        const char* name;
        int16_t dataType;
        double firstX;
        int32_t lastValidIndex;
        short mode, low, high;
    } cases[] = {
        // f = 0.0441942, -log2 f = 4.5.
        {"thirds from 1000 Hz", 12, 1000, 5, 1, 5, 5 - (6 / 3 - 1)},
        {"full octaves from 1000 Hz", 11, 1000, 2, 0, 5, 5 - (3 - 1)},
        {"twelfths of the 1 kHz octave", 39, 1000 * std::pow(2.0, -7 / 24.0), 11, 2, 5, 5},
        {"full octave at 32 kHz", 11, 32000, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSdfHdrs h = octSet(c.dataType, c.firstX, c.lastValidIndex);
        ReadRun r = readSet(h);
        ASSERT_EQ(r.status, 0) << r.screen;
        EXPECT_EQ(fftMeas[0].getData(kLive), 33);
        EXPECT_EQ(fftBaseStat[0].getData(kLive), 0);
        EXPECT_EQ(modeOctStat[0].getData(kLive), c.mode);
        EXPECT_EQ(octSpan[0].getLowBand(kLive), c.low);
        EXPECT_EQ(octSpan[0].getData(kLive), c.high);
        // The display holds the file's n = last_valid_index + 2 points.
        EXPECT_EQ(TraceLord.getArrayLen(), c.lastValidIndex + 2);
    }
}

TEST(SdfOctRead, IntegrationTimeAndAveraging) {
    // The defaults are taken after a reset, so settings left by an earlier test cannot pass for
    // them.
    resetSettings();
    const float defaultT = octIntegT[0].getData(kLive);
    const short defaultAvg = octAvgType[0].getData(kLive);
    struct {
        // A positive pctOverlap is twice the integration time, so 0.5 gives 0.25 s; 0 and negative
        // values keep the default time. Average type 3 has no counterpart and keeps the default as
        // well. That last row follows one that set 0.1 s, so each read must start from the
        // defaults.
        float pctOverlap;
        int16_t averageType;
        float T;
        short avg;
    } cases[] = {
        {0.0f, 1, defaultT, 0}, {0.5f, 2, 0.25f, 1}, {2.0f, 6, 1.0f, 2}, {0.2f, 10, 0.1f, 3},
        {-1.0f, 3, defaultT, defaultAvg},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pctOverlap << " " << c.averageType);
        CSdfHdrs h = octSet(12, 1000, 5);
        h.mMeasHdr.pctOverlap = c.pctOverlap;
        h.mMeasHdr.averageType = c.averageType;
        ASSERT_EQ(readSet(h).status, 0);
        EXPECT_FLOAT_EQ(octIntegT[0].getData(kLive), c.T);
        EXPECT_EQ(octAvgType[0].getData(kLive), c.avg);
    }
}

TEST(SdfOctRead, FrequenciesNoDisplayHoldsAreRefused) {
    // The last row has 24 thirds, 8 octaves: starting at octave 5, the high band would be 5 - 7 =
    // -2, above octave 0. A first frequency of 0 has no logarithm and must be refused as well.
    const struct {
        const char* name;
        double firstX;
        int32_t lastValidIndex;
    } cases[] = {
        {"no first frequency", 0.0, 5},
        {"below the lowest octave", 1e-4, 5},
        {"above the highest octave", 1e6, 5},
        {"more octaves than lie above the first", 1000, 3 * 8 - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSdfHdrs h = octSet(12, c.firstX, c.lastValidIndex);
        ReadRun r = readSet(h);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(shows(r.screen, "Unsupported octave band range")) << r.screen;
    }
}

TEST(SdfOctRead, DisplayVectorHeader) {
    // Thirds of octaves 4 and 5 with 0.25 s integration.
    CSdfHdrs h = octSet(12, 1000, 5);
    h.mMeasHdr.pctOverlap = 0.5f;
    ASSERT_EQ(readSet(h).status, 0);
    // Word 0 counts the 6 bands, not the 7 points. Words 10 and 11 are the integration time and
    // its double as float bits. At 250 counts a second 0.25 s is 62.5 counts, and word 12 expects
    // 62 + 1. Words 13 and 14 are 19 less the high and the low octave number, 15 and 14.
    const int32_t want[32] = {6, 0, 0, 0, 1, 2, 0, 0, 0, 0, bitsOf(0.25f), bitsOf(0.5f), 62 + 1, 19 - 4, 19 - 5,
                              1 + 4 * 1, 2, 0};
    for (short i = 0; i < 32; ++i) EXPECT_EQ(vecWord(i), want[i]) << "word " << i;
}
