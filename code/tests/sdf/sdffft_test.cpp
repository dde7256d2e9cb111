// SDF translation of the FFT and correlation groups, both directions.
#include "sdf/sdffft.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>

#include "support/sdf_trans_fixture.h"

using dispfile::Builder;
using namespace sdftest;

namespace {

// A display of measurement m with enough averages recorded in its header
// that the reader keeps the nAvg setting.
Builder display(int m) {
    Builder b;
    b.measurement(m);
    b.traceHdr[12] = 64;
    return b;
}

// Filled by position in the case table, so the member order has to match the rows. The second line
// belongs to the measurement header, the third and fourth come mostly from the data header, and
// the last holds the vector header's two channel numbers and their powers.
struct Expect {
    double centerFreq, spanFreq;
    int32_t stopFreqIndex, blockSize;
    int16_t measType, dataType, domain;
    int16_t yIsComplex, yIsPowerData, yIsNormalized, yPerPoint, windowApplied;
    int16_t ch0, ch1, pwr0, pwr1;
};

// The setup function runs on a display already built for meas and before it is loaded, so it can
// override the defaults that display() gave it.
struct WriteCase {
    const char* name;
    std::function<void(Builder&)> setup;
    int meas;
    Expect e;
};

}  // namespace

// Baseband: start 0, span 102400 Hz, 400 lines: the center is (start +
// span) / 2, spanFreq is span x 512 / 400, a frequency display has
// dispLen + 1 = 401 points and a baseband spectrum a block of 2n.
// Zoom: start 10000 Hz, span index 15 = 102400 / 16 = 6400 Hz.
TEST(SdfFftWrite, RecordsOfEachKindOfDisplay) {
    const auto none = [](Builder&) {};
    // Span index 15 is four halvings below the full span at index 19, hence the division by 16.
    // counts() turns the start from hertz into the unit the header stores.
    const auto zoom = [](Builder& b) { b.span(15).startCounts(counts(10000)); };
    // The zoomed row gives a center of (10000 + 6400) / 2 = 8200 and a spanFreq of 6400 x 1.28 =
    // 8192, the same pair the reading tests start from. Channel powers count 48 for each power of
    // a channel's unit: a power spectrum squares one channel (96), a cross spectrum multiplies two
    // (48, 48), a frequency response divides by one (48, -48) and coherence has none (0, 0). A
    // second channel of -1 means the display uses only one.
    const WriteCase cases[] = {
        {"baseband power spectrum", none, 2,
         {51200, 131072, 400, 2 * 401, 3, 2, 0, 0, 1, 0, 1, 1, 0, -1, 96, 0}},
        {"zoomed linear spectrum", zoom, 0,
         {(10000 + 6400) / 2.0, 6400 * 1.28, 400, 401, 3, 1, 0, 1, 0, 0, 1, 1, 0, -1, 48, 0}},
        {"coherence", none, 9, {51200, 131072, 400, 802, 3, 8, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0}},
        {"channel-2 power spectrum", none, 3, {51200, 131072, 400, 802, 3, 2, 0, 0, 1, 0, 1, 1, 1, -1, 96, 0}},
        {"frequency response", none, 11, {51200, 131072, 400, 802, 3, 4, 0, 1, 0, 0, 1, 1, 1, 0, 48, -48}},
        {"cross spectrum", none, 10, {51200, 131072, 400, 802, 3, 3, 0, 1, 1, 0, 1, 1, 1, 0, 48, 48}},
        // Time axis in baseband: 2 x 512 real points, blockSize n.
        {"orbit", none, 8, {51200, 131072, 400, 1024, 3, 22, 1, 0, 0, 0, 2, 0, 1, 0, 48, 48}},
        {"time record", none, 4, {51200, 131072, 400, 1024, 3, 0, 1, 0, 0, 0, 1, 0, 0, -1, 48, 0}},
        // Correlation: half the lines; window 7 doubles the correlation
        // array; a time record's block is n / 2.
        {"auto correlation", [](Builder& b) { b.window(7); }, 19,
         {51200, 131072, 200, 1024, 7, 5, 1, 0, 1, 0, 1, 0, 0, -1, 96, 0}},
        {"correlation time record", none, 22, {51200, 131072, 200, 1024 / 2, 7, 0, 1, 0, 0, 0, 1, 0, 0, -1, 48, 0}},
        {"cross correlation", none, 21, {51200, 131072, 200, 512, 7, 6, 1, 0, 1, 0, 1, 0, 1, 0, 48, 48}},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        Builder b = display(c.meas);
        c.setup(b);
        // writeSet() takes no display as argument; it writes the one loaded last. A failed ASSERT
        // leaves the whole test, so the remaining rows are not run either.
        ASSERT_EQ(loadDisplay(b), 0);
        Written w = writeSet();
        ASSERT_EQ(w.status, 0) << w.screen;
        const SDF_MEAS_HDR& m = w.h.mMeasHdr;
        const SDF_DATA_HDR& d = w.h.mDataHdr;
        const SDF_VECTOR_HDR& v = w.h.mVecHdr;
        EXPECT_DOUBLE_EQ(m.centerFreq, c.e.centerFreq);
        EXPECT_DOUBLE_EQ(m.spanFreq, c.e.spanFreq);
        EXPECT_EQ(m.stopFreqIndex, c.e.stopFreqIndex);
        EXPECT_EQ(m.blockSize, c.e.blockSize);
        EXPECT_EQ(m.measType, c.e.measType);
        EXPECT_EQ(d.dataType, c.e.dataType);
        EXPECT_EQ(d.domain, c.e.domain);
        EXPECT_EQ(d.yIsComplex, c.e.yIsComplex);
        EXPECT_EQ(d.yIsPowerData, c.e.yIsPowerData);
        EXPECT_EQ(d.yIsNormalized, c.e.yIsNormalized);
        EXPECT_EQ(d.yPerPoint, c.e.yPerPoint);
        EXPECT_EQ(d.windowApplied, c.e.windowApplied);
        EXPECT_EQ(v.the_CHANNEL_record[0], c.e.ch0);
        EXPECT_EQ(v.the_CHANNEL_record[1], c.e.ch1);
        EXPECT_EQ(v.pwrOfChan[0], c.e.pwr0);
        EXPECT_EQ(v.pwrOfChan[1], c.e.pwr1);
        // The expected length comes from the loaded display and not from the table, so these two
        // checks tie the header to the data that is extracted. The last valid index counts from
        // zero and is therefore one less.
        EXPECT_EQ(d.num_of_points, TraceLord.getPtsToExtract());
        EXPECT_EQ(d.last_valid_index, TraceLord.getPtsToExtract() - 1);
        EXPECT_EQ(std::string(d.xUnit.label), d.domain == 0 ? "Hz" : "s");
    }
}

TEST(SdfFftWrite, FrequencyAbscissaFollowsTheBand) {
    // The first abscissa is the start of the band, not its center, and the step is the span over
    // the number of lines: 102400 / 400 = 256 Hz in baseband and 6400 / 400 = 16 Hz zoomed.
    struct {
        uint32_t start;
        int span;
        double firstX, deltaX;
    } cases[] = {
        {0, 19, 0.0, 102400.0 / 400},
        {counts(10000), 15, 10000.0, 6400.0 / 400},
    };
    for (const auto& c : cases) {
        Builder b = display(0);
        b.span(c.span).startCounts(c.start);
        ASSERT_EQ(loadDisplay(b), 0);
        Written w = writeSet();
        ASSERT_EQ(w.status, 0) << w.screen;
        EXPECT_DOUBLE_EQ(w.h.mDataHdr.abscissa_firstX, c.firstX);
        EXPECT_DOUBLE_EQ(w.h.mDataHdr.abscissa_deltaX, c.deltaX);
    }
}

TEST(SdfFftWrite, AveragingMap) {
    // The SDF average type depends on avgType and dispAvg together: dispAvg 1, 2, 3 become 3, 1, 6
    // with avgType 0 and 4, 2, 5 with avgType 1, while dispAvg 0 gives 0 for both. In the last row
    // computeAvg is off, so the type is 0 and both counts are 1 whatever the other settings say.
    struct {
        int computeAvg, avgType, dispAvg;
        int16_t averageType;
        int32_t averageNum;
        double expAverageNum;
    } cases[] = {
        {1, 0, 0, 0, 16, 16}, {1, 0, 1, 3, 16, 16}, {1, 0, 2, 1, 16, 16}, {1, 0, 3, 6, 16, 16},
        {1, 1, 0, 0, 16, 16}, {1, 1, 1, 4, 16, 16}, {1, 1, 2, 2, 16, 16}, {1, 1, 3, 5, 16, 16},
        {0, 1, 1, 0, 1, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.computeAvg << " " << c.avgType << " " << c.dispAvg);
        Builder b = display(2);
        // The count of 16 is set for every row, including the one with averaging off, which proves
        // that the 1 expected there does not come from the setting. It stays below the 64 averages
        // display() records.
        b.avgCount(16).setEnum("computeAvg", c.computeAvg).setEnum("avgType", c.avgType);
        b.setRngEnum("dispAvg", c.dispAvg, 0);
        ASSERT_EQ(loadDisplay(b), 0);
        Written w = writeSet();
        ASSERT_EQ(w.status, 0) << w.screen;
        EXPECT_EQ(w.h.mMeasHdr.averageType, c.averageType);
        EXPECT_EQ(w.h.mMeasHdr.averageNum, c.averageNum);
        EXPECT_DOUBLE_EQ(w.h.mMeasHdr.expAverageNum, c.expAverageNum);
    }
}

TEST(SdfFftWrite, WindowMapFillsTheVectorsChannels) {
    // Windows 0 and 7 share SDF type 3, so the type alone cannot tell them apart;
    // WindowOfTheFirstChannel shows the reader deciding by measurement type. For windows 1 and 2
    // the bandwidth equals the square of narrow over wide: for window 2, (2 / 1.6329932) squared
    // is 1.5. Changing one of those figures means checking the other two.
    struct {
        int window;
        int16_t type;
        float bandWidth, wide, narrow;
    } cases[] = {
        {0, 3, 1.0f, 1.0f, 1.0f},   {1, 2, 3.8193595f, 2.3982351f, 4.6869144f},
        {2, 1, 1.5f, 1.6329932f, 2.0f}, {3, 12, 1.0f, 1.0f, 1.0f},
        {4, 10, 1.0f, 1.0f, 1.0f},  {5, 4, 1.0f, 1.0f, 1.0f},
        {6, 6, 1.0f, 1.0f, 1.0f},   {7, 3, 1.0f, 1.0f, 1.0f},
        {8, 15, 2.0f, 1.0f, 2.0f},  {9, 14, 2.0f, 1.0f, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        // Coherence uses both channels, so both records get the window.
        Builder b = display(9);
        b.window(c.window);
        ASSERT_EQ(loadDisplay(b), 0);
        Written w = writeSet();
        ASSERT_EQ(w.status, 0) << w.screen;
        // The correction mode, time constant and truncation do not depend on the window, so they
        // are compared with constants instead of table columns.
        for (const SDF_CHANNEL_HDR& ch : w.h.mChHdr) {
            EXPECT_EQ(ch.window.windowType, c.type);
            EXPECT_FLOAT_EQ(ch.window.windowBandWidth, c.bandWidth);
            EXPECT_FLOAT_EQ(ch.window.wideBandCorr, c.wide);
            EXPECT_FLOAT_EQ(ch.window.narrowBandCorr, c.narrow);
            EXPECT_EQ(ch.window.windowCorrMode, 0);
            EXPECT_FLOAT_EQ(ch.window.windowTimeConst, 1.0f);
            EXPECT_FLOAT_EQ(ch.window.windowTrunc, 1.0f);
        }
    }
    // A single-channel display leaves the other record's window alone.
    Builder b = display(2);
    b.window(1);
    ASSERT_EQ(loadDisplay(b), 0);
    Written w = writeSet();
    EXPECT_EQ(w.h.mChHdr[0].window.windowType, 2);
    // No row of the table above maps to type 0, so a window spilling over into the unused channel
    // record would show up here.
    EXPECT_EQ(w.h.mChHdr[1].window.windowType, 0);
    EXPECT_FLOAT_EQ(w.h.mChHdr[1].window.windowBandWidth, 1.0f);
}

// A user math function ("FFTUsrFn1", here input 2 over input 1 on the
// frequency axis) has no SDF type: its channels and powers come from its
// unit atoms.
TEST(SdfFftWrite, UserMathFunctionTakesItsChannelsFromItsUnit) {
    Builder b = display(14);
    // The definition has to be in place before the display is loaded. In the unit string the atom
    // 4 stands for input 2 and the atom 2 for input 1, so 4^1 gives channel record 1 the power +48
    // and 2^-1 gives channel record 0 the power -48. The records come out in the order 0, 1,
    // whereas the built-in frequency response lists channel 1 first.
    b.measDefField = dispfile::measDefBytes({3, 0, 0, dispfile::kAxFreq, 1, 8, "4^1 2^-1"});
    ASSERT_EQ(loadDisplay(b), 0);
    Written w = writeSet();
    ASSERT_EQ(w.status, 0) << w.screen;
    // The limited support is only announced: the status checked above is still 0 and a full header
    // set is written.
    EXPECT_TRUE(shows(w.screen, "Attempting to translate User Math Function: SUPPORT LIMITED")) << w.screen;
    const SDF_DATA_HDR& d = w.h.mDataHdr;
    // A placeholder for a function without an SDF data type; domain, complex flag and window flag
    // are still filled in.
    EXPECT_EQ(d.dataType, -99);
    EXPECT_EQ(d.domain, 0);
    EXPECT_EQ(d.yIsComplex, 1);
    EXPECT_EQ(d.yIsPowerData, 0);
    EXPECT_EQ(d.windowApplied, 1);
    EXPECT_STREQ(d.dataTitle, "FFTUsrFn1");
    EXPECT_EQ(w.h.mVecHdr.the_CHANNEL_record[0], 0);
    EXPECT_EQ(w.h.mVecHdr.the_CHANNEL_record[1], 1);
    EXPECT_EQ(w.h.mVecHdr.pwrOfChan[0], -48);
    EXPECT_EQ(w.h.mVecHdr.pwrOfChan[1], 48);
}

TEST(SdfFftWrite, EngineeringUnitGOfChannelOne) {
    Builder b = display(2);
    // The engineering unit is switched on for the first input only, which is why the second
    // channel is expected to keep plain volts at the end of the test.
    b.setEnum("euOnBnc0", 1).setFloat("euPVltBnc0", 2.0f).setEnum("euLblBnc0", 7).setEnum("tdcrCnvrtBnc0", 7);
    ASSERT_EQ(loadDisplay(b), 0);
    Written w = writeSet();
    ASSERT_EQ(w.status, 0) << w.screen;
    const SDF_CHANNEL_HDR& c = w.h.mChHdr[0];
    EXPECT_STREQ(c.engUnit.label, "g");
    // One g in m/s², the factor that takes the labelled unit to SI.
    EXPECT_FLOAT_EQ(c.engUnit.factor, 9.80665f);
    const int8_t exps[8] = {c.engUnit.mass, c.engUnit.length, c.engUnit.time, c.engUnit.current,
                            c.engUnit.temperature, c.engUnit.luminal_intensity, c.engUnit.mole,
                            c.engUnit.plane_angle};
    // Exponents are stored doubled: an acceleration is length^1 time^-2, which is written as 2 and
    // -4. The order must follow the list in exps.
    const int8_t want[8] = {0, 2, -4, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(exps[i], want[i]) << i;
    // The reciprocal of the setting: 2.0 set on the instrument becomes 1 / 2.0 = 0.5 in the
    // record.
    EXPECT_FLOAT_EQ(c.int2engrUnit, 0.5f);
    EXPECT_STREQ(w.h.mChHdr[1].engUnit.label, "V");
}

// ---- reading ------------------------------------------------------------

namespace {

// The members up to lastValidIndex are input that spectrumSet() copies into the headers. The last
// four are expected results which it ignores, so tests that do not check them pass zeros.
struct ReadCase {
    const char* name;
    int16_t measType, dataType, domain, ch0;
    double centerFreq, spanFreq;
    int32_t lastValidIndex;
    short meas, span;
    uint32_t startCounts;
    short lines;
};

// Starts from the default header set and overrides only what decides the band, the length and the
// kind of measurement. Averaging, overlap and window keep their defaults, so tests of those change
// the returned set before reading it.
CSdfHdrs spectrumSet(const ReadCase& c) {
    CSdfHdrs h = defaultSet();
    h.mMeasHdr.measType = c.measType;
    h.mMeasHdr.centerFreq = c.centerFreq;
    h.mMeasHdr.spanFreq = c.spanFreq;
    h.mDataHdr.dataType = c.dataType;
    h.mDataHdr.domain = c.domain;
    h.mDataHdr.last_valid_index = c.lastValidIndex;
    // Keeps the two length fields consistent; a last index of -1 therefore describes a record with
    // no points.
    h.mDataHdr.num_of_points = c.lastValidIndex + 1;
    h.mVecHdr.the_CHANNEL_record[0] = c.ch0;
    return h;
}

}  // namespace

// Start = (centerFreq - spanFreq / 2.56) x 2, span = spanFreq / 1.28, lines
// = round(log2(last_valid_index + 1)) - 7, one less for a baseband time
// record (and, in correlation, for a correlation of window 7).
TEST(SdfFftRead, SpanStartLinesAndMeasurement) {
    // Zoomed row: (8200 - 8192 / 2.56) x 2 = (8200 - 3200) x 2 = 10000 Hz, and 8192 / 1.28 = 6400
    // Hz is span index 15. Lines are an index, not a count: 401 points round to 2^9 and give 9 - 7
    // = 2, 101 points give 7 - 7 = 0 and 801 points give 10 - 7 = 3. The baseband time record of
    // 1024 points gives 10 - 7 - 1 = 2.
    const ReadCase cases[] = {
        {"baseband 400 lines", 3, 2, 0, 0, 51200, 131072, 400, 2, 19, 0, 2},
        {"zoomed", 3, 1, 0, 0, 8200, 8192, 400, 0, 15, counts(10000), 2},
        {"channel 2", 3, 2, 0, 1, 51200, 131072, 400, 3, 19, 0, 2},
        {"100 lines", 3, 2, 0, 0, 51200, 131072, 100, 2, 19, 0, 0},
        {"800 lines", 3, 2, 0, 0, 51200, 131072, 800, 2, 19, 0, 3},
        {"baseband time record", 3, 0, 1, 0, 51200, 131072, 1023, 4, 19, 0, 2},
        {"auto correlation", 7, 5, 1, 0, 51200, 131072, 511, 19, 19, 0, 2},
        {"correlation time record", 7, 0, 1, 0, 51200, 131072, 1023, 22, 19, 0, 2},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSdfHdrs h = spectrumSet(c);
        ReadRun r = readSet(h);
        ASSERT_EQ(r.status, 0) << r.screen;
        EXPECT_EQ(fftMeas[0].getData(kLive), c.meas);
        // Expected to be 1 for the zoomed row as well, so this setting does not tell the two kinds
        // of band apart.
        EXPECT_EQ(fftBaseStat[0].getData(kLive), 1);
        EXPECT_EQ(spanAct[0].getData(kLive), c.span);
        // Compared in counts, the instrument's integer unit, so the start has to match exactly
        // with no tolerance.
        EXPECT_EQ(startAct[0].getStartFreq(kLive, 1).fbin, c.startCounts);
        EXPECT_EQ(fftLineStat[0].getData(kLive), c.lines);
        EXPECT_EQ(computeAvg[0].getData(kLive), 1);
    }
}

TEST(SdfFftRead, LineCountsTheInstrumentCannotShowAreRefused) {
    // Each row falls outside the line indexes 0 to 3 that the previous test accepts: 1601 points
    // round to 2^11 and give 4, 3201 points give 5 and 51 points give 6 - 7 = -1. The time record
    // of 4096 points gives 12 - 7 - 1 = 4. With a last index of -1 there is no length to take a
    // logarithm of. The message quotes the last valid index for a spectrum but the number of
    // points, one more, for a time record.
    const struct {
        ReadCase c;
        const char* line;
    } cases[] = {
        {{"1600 lines", 3, 2, 0, 0, 51200, 131072, 1600, 0, 0, 0, 0}, "Unsupported number of lines: 1600"},
        {{"3200 lines", 3, 1, 0, 0, 51200, 131072, 3200, 0, 0, 0, 0}, "Unsupported number of lines: 3200"},
        {{"50 lines", 3, 2, 0, 0, 51200, 131072, 50, 0, 0, 0, 0}, "Unsupported number of lines: 50"},
        {{"4096-point time record", 3, 0, 1, 0, 51200, 131072, 4095, 0, 0, 0, 0},
         "Unsupported number of points: 4096"},
        {{"no points", 3, 2, 0, 0, 51200, 131072, -1, 0, 0, 0, 0}, "Unsupported number of lines: -1"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.c.name);
        CSdfHdrs h = spectrumSet(k.c);
        ReadRun r = readSet(h);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(shows(r.screen, k.line)) << r.screen;
    }
}

TEST(SdfFftRead, AveragingBack) {
    // Types 1 to 6 undo the map of AveragingMap, for example 6 returns to avgType 0 with dispAvg
    // 3. Type 0 was written for both values of avgType, so that distinction is lost and it reads
    // back as avgType 1. The unknown type 7 is treated like type 0, as are 5 and 6 in correlation.
    // The range tells which set of choices dispAvg belongs to: 0 for the FFT group, 1 for
    // correlation.
    struct {
        int16_t measType, dataType, averageType;
        short avgType, dispAvg, dispAvgRange;
    } cases[] = {
        {3, 2, 0, 1, 0, 0}, {3, 2, 1, 0, 2, 0}, {3, 2, 2, 1, 2, 0}, {3, 2, 3, 0, 1, 0},
        {3, 2, 4, 1, 1, 0}, {3, 2, 5, 1, 3, 0}, {3, 2, 6, 0, 3, 0}, {3, 2, 7, 1, 0, 0},
        // Correlation knows types 1 to 4 only.
        {7, 5, 1, 0, 2, 1}, {7, 5, 4, 1, 1, 1}, {7, 5, 5, 1, 0, 1}, {7, 5, 6, 1, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.measType << " " << c.averageType);
        CSdfHdrs h = spectrumSet({"", c.measType, c.dataType, 0, 0, 51200, 131072, 400, 0, 0, 0, 0});
        // Gives the correlation rows 512 points, the length of the auto correlation row in
        // SpanStartLinesAndMeasurement, in place of the spectrum's 401.
        if (c.measType == 7) h.mDataHdr.last_valid_index = 511;
        h.mMeasHdr.averageType = c.averageType;
        ReadRun r = readSet(h);
        ASSERT_EQ(r.status, 0) << r.screen;
        EXPECT_EQ(avgType[0].getData(kLive), c.avgType);
        EXPECT_EQ(dispAvg[0].getData(kLive), c.dispAvg);
        EXPECT_EQ(dispAvg[0].getRange(kLive), c.dispAvgRange);
    }
}

TEST(SdfFftRead, WindowOfTheFirstChannel) {
    // Several types share a window: 4 and 5 both read as window 5, while 12 and 7 both read as
    // window 3. Type 3 becomes window 0 in an FFT measurement but window 7 in correlation. Without
    // a channel the type is not consulted: type 2 would otherwise give window 1, yet the row
    // expects 3, and the correlation row expects 9 although type 3 would give 7.
    struct {
        int16_t measType, dataType, ch0, windowType;
        short window, range;
    } cases[] = {
        {3, 2, 0, 3, 0, 0},   {3, 2, 0, 2, 1, 0},  {3, 2, 0, 1, 2, 0},  {3, 2, 0, 10, 4, 0},
        {3, 2, 0, 4, 5, 0},   {3, 2, 0, 5, 5, 0},  {3, 2, 0, 12, 3, 0}, {3, 2, 0, 7, 3, 0},
        {3, 3, -1, 2, 3, 0},  // no channel
        {7, 5, 0, 3, 7, 1},   {7, 5, 0, 15, 8, 1}, {7, 5, 0, 14, 9, 1}, {7, 6, -1, 3, 9, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.measType << " " << c.ch0 << " " << c.windowType);
        CSdfHdrs h = spectrumSet({"", c.measType, c.dataType, 0, c.ch0, 51200, 131072, 400, 0, 0, 0, 0});
        // Type 3 reads back as window 7, which doubles the correlation array, so it gets 1024
        // points: 10 - 7 - 1 = 2 is the same line index that 512 points give with windows 8 and 9.
        if (c.measType == 7) h.mDataHdr.last_valid_index = c.windowType == 3 ? 1023 : 511;
        // Stored in the first channel record even when ch0 is -1, so those rows carry a type that
        // the reader must leave unused.
        h.mChHdr[0].window.windowType = c.windowType;
        ReadRun r = readSet(h);
        ASSERT_EQ(r.status, 0) << r.screen;
        EXPECT_EQ(windowStat[0].getData(kLive), c.window);
        EXPECT_EQ(windowStat[0].getRange(kLive), c.range);
    }
}

TEST(SdfFftRead, AverageCountAndOverlap) {
    // The average count is held between 2 and 32767, so 1 and -5 become 2 and 100000 becomes
    // 32767. The overlap is turned round and scaled to percent: 0.25 gives (1 - 0.25) x 100 = 75,
    // and 1.0 gives 0.
    struct {
        int32_t averageNum;
        float pctOverlap;
        short nAvg;
        float overlap;
    } cases[] = {{1, 0.0f, 2, 100.0f}, {7, 0.25f, 7, 75.0f}, {100000, 0.5f, 32767, 50.0f}, {-5, 1.0f, 2, 0.0f}};
    for (const auto& c : cases) {
        CSdfHdrs h = spectrumSet({"", 3, 2, 0, 0, 51200, 131072, 400, 0, 0, 0, 0});
        h.mMeasHdr.averageNum = c.averageNum;
        h.mMeasHdr.pctOverlap = c.pctOverlap;
        ReadRun r = readSet(h);
        ASSERT_EQ(r.status, 0) << r.screen;
        EXPECT_EQ(nAvg[0].getData(kLive), c.nAvg);
        EXPECT_FLOAT_EQ(overlapPct[0].getData(kLive), c.overlap);
    }
}

TEST(SdfFftRead, DisplayVectorHeader) {
    // Baseband spectrum of 401 points, 8 averages: center 51200 Hz.
    CSdfHdrs h = spectrumSet({"", 3, 2, 0, 0, 51200, 131072, 400, 0, 0, 0, 0});
    h.mMeasHdr.averageNum = 8;
    ASSERT_EQ(readSet(h).status, 0);
    const uint32_t R = counts(51200);
    // Only 18 words are listed; the language fills the other 14 with zero, so the loop also checks
    // that words 18 to 31 stay clear. Word 5 follows the whole part of log2 of the length, 8 for
    // 401 points, unlike the line index, which rounds to 9. Word 10 is the bit pattern of 1 - 1/8
    // = 0.875 for 8 averages, and word 13 is 19 minus the span index. Word 17 holds the low 18
    // bits of the center's counts, moved to the top of the word.
    const int32_t want[32] = {401, 0, 0, 0, 0, 8 - 7, 0, 1, 0, 8, bitsOf(1.0f - 1.0f / 8), bitsOf(0.5f), 8,
                              19 - 19, 1, 1 + 4 * 1, 1, static_cast<int32_t>(R << 14)};
    for (short i = 0; i < 32; ++i) EXPECT_EQ(vecWord(i), want[i]) << "word " << i;

    // Words that follow the measurement and the band.
    struct {
        // Each member is named after the word it is compared with. Word 14 is 1 in baseband; in a
        // zoom it is the negated upper 14 bits of the center's counts, the bits that the shift by
        // 14 drops from word 17. Word 15 is 5 for the measurements on one channel and 15 for orbit
        // and coherence, which use both.
        const char* name;
        ReadCase c;
        int32_t w4, w5, w7, w13, w14, w15;
    } cases[] = {
        // Zoom: center 10000 + 6400 / 2 = 13200 Hz.
        {"zoomed", {"", 3, 1, 0, 0, 8200, 8192, 400, 0, 0, 0, 0}, 0, 1, 0, 19 - 15,
         -static_cast<int32_t>(counts(13200) >> 18), 5},
        {"baseband time record", {"", 3, 0, 1, 0, 51200, 131072, 1023, 0, 0, 0, 0}, 1, 10 - 7, 0, 0, 1, 5},
        {"orbit", {"", 3, 22, 1, 0, 51200, 131072, 1023, 0, 0, 0, 0}, 0, 3, 0, 0, 1, 3 + 12},
        {"coherence", {"", 3, 8, 0, 1, 51200, 131072, 400, 0, 0, 0, 0}, 0, 1, 1, 0, 1, 3 + 12},
        {"auto correlation", {"", 7, 5, 1, 0, 51200, 131072, 511, 0, 0, 0, 0}, 1, 9 - 7, 1, 0, 1, 5},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        CSdfHdrs s = spectrumSet(k.c);
        // vecWord() shows the result of the latest read, so each case has to be read before its
        // words are compared.
        ASSERT_EQ(readSet(s).status, 0);
        EXPECT_EQ(vecWord(0), k.c.lastValidIndex + 1);
        EXPECT_EQ(vecWord(4), k.w4);
        EXPECT_EQ(vecWord(5), k.w5);
        EXPECT_EQ(vecWord(7), k.w7);
        EXPECT_EQ(vecWord(13), k.w13);
        EXPECT_EQ(vecWord(14), k.w14);
        EXPECT_EQ(vecWord(15), k.w15);
    }
}

// Records from elsewhere may hold any value: every group translates them
// into settings or refuses them, never reading or computing out of range.
TEST(SdfGroupsRead, ExtremeRecordValuesAreTranslatedOrRefused) {
    const double nan = std::nan("");
    const double inf = HUGE_VAL;
    // One entry for each kind of record to be damaged. Together with the list below this makes 10
    // x 14 = 140 reads.
    struct Group {
        int16_t measType, dataType;
    } groups[] = {{3, 2}, {3, 0}, {7, 5}, {8, 14}, {5, 12}, {5, 39}, {2, 1}, {4, 21}, {4, 0}, {4, 22}};
    // Each entry spoils a few fields and leaves the rest usable, so that the reader gets as far as
    // the damaged value. The values aim at arithmetic that breaks easily: INT32_MAX as last index
    // overflows when 1 is added, NaN fails every ordered comparison and so slips past a simple
    // range check, and an int2engrUnit of 0 cannot be inverted.
    const std::function<void(CSdfHdrs&)> damage[] = {
        [](CSdfHdrs& h) { h.mDataHdr.last_valid_index = INT32_MAX; },
        [](CSdfHdrs& h) { h.mDataHdr.last_valid_index = INT32_MIN; h.mDataHdr.num_of_points = INT32_MIN; },
        [](CSdfHdrs& h) { h.mDataHdr.num_of_points = INT32_MAX; },
        [=](CSdfHdrs& h) { h.mMeasHdr.centerFreq = nan; h.mMeasHdr.spanFreq = inf; },
        [](CSdfHdrs& h) { h.mMeasHdr.centerFreq = 1e300; h.mMeasHdr.spanFreq = -1e300; },
        [](CSdfHdrs& h) { h.mMeasHdr.blockSize = INT32_MIN; },
        [](CSdfHdrs& h) { h.mMeasHdr.blockSize = INT32_MAX; h.mMeasHdr.averageNum = INT32_MIN; },
        [=](CSdfHdrs& h) { h.mMeasHdr.pctOverlap = 3e38f; h.mMeasHdr.averageType = -32768; },
        [=](CSdfHdrs& h) { h.mDataHdr.abscissa_firstX = nan; h.mDataHdr.abscissa_deltaX = nan; },
        [=](CSdfHdrs& h) { h.mDataHdr.abscissa_firstX = -inf; h.mDataHdr.abscissa_deltaX = 1e-300; },
        [](CSdfHdrs& h) { h.mDataHdr.abscissa_firstX = 1e300; h.mDataHdr.abscissa_deltaX = 1e300; },
        [=](CSdfHdrs& h) { h.mChHdr[0].range = static_cast<float>(nan); h.mChHdr[0].int2engrUnit = 0; },
        [](CSdfHdrs& h) { h.mChHdr[0].range = 3e38f; h.mChHdr[0].window.windowType = -32768; },
        [](CSdfHdrs& h) { h.mChHdr[0].int2engrUnit = 1e-38f; h.mVecHdr.pwrOfChan[0] = 32767; },
    };
    for (const Group& g : groups)
        for (size_t k = 0; k < sizeof damage / sizeof damage[0]; ++k) {
            SCOPED_TRACE(testing::Message() << g.measType << "/" << g.dataType << " damage " << k);
            // A fresh set for each combination, so damage never carries over from one read to the
            // next.
            CSdfHdrs h = defaultSet();
            h.mMeasHdr.measType = g.measType;
            h.mDataHdr.dataType = g.dataType;
            h.mMeasHdr.spanFreq = 131072;
            h.mMeasHdr.centerFreq = 51200;
            h.mMeasHdr.blockSize = 256;
            h.mDataHdr.abscissa_firstX = 1000;
            h.mDataHdr.abscissa_deltaX = 0.25;
            h.mVecHdr.the_CHANNEL_record[0] = 0;
            h.mVecHdr.pwrOfChan[0] = 48;
            // Has to come after the plausible values above, which would otherwise overwrite the
            // damaged span, center, block size, abscissa or power.
            damage[k](h);
            const short r = readSet(h).status;
            // Either outcome is accepted, because which values are refused may differ by group.
            // What matters is that the read returns with one of the two defined results.
            EXPECT_TRUE(r == 0 || r == 1);
        }
}

// Every measurement that has a reading row (or is the channel-2 variant of
// one) comes back as itself, in its group, with the display's length.
TEST(SdfGroupsRoundTrip, EveryReadableMeasurementComesBack) {
    const int measurements[] = {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 19, 20, 21, 22, 23, 33, 34, 42, 43,
                                44, 45, 46, 47, 55, 56, 57, 58, 62, 72, 73, 74, 75, 76, 77};
    for (int m : measurements)
        for (int mode : {0, 1, 2}) {
            // The octave mode applies to group 2 only; measurements of other groups run once, with
            // mode 0.
            if (mode > 0 && dispfile::groupOf(m) != 2) continue;
            SCOPED_TRACE(testing::Message() << "measurement " << m << " octave mode " << mode);
            Builder b = display(m);
            // Replaces the 64 averages that display() put in the trace header, for the octave
            // displays alone.
            if (dispfile::groupOf(m) == 2) b.octaveBands(3, 5, mode).traceHdr[12] = 250;
            ASSERT_EQ(loadDisplay(b), 0);
            // Has to be taken before readSet(), which replaces the display held by TraceLord; the
            // last check compares the new length with this one.
            const int32_t len = TraceLord.getArrayLen();
            Written w = writeSet();
            ASSERT_EQ(w.status, 0) << w.screen;
            // The headers go straight from the writer to the reader, so a field that both sides
            // misread in the same way passes here. The separate writing and reading tests above
            // pin the actual values.
            ReadRun r = readSet(w.h);
            ASSERT_EQ(r.status, 0) << r.screen;
            EXPECT_EQ(fftMeas[0].getData(kLive), m);
            EXPECT_EQ(measGroup[0].getData(kLive), dispfile::groupOf(m));
            EXPECT_EQ(TraceLord.getArrayLen(), len);
        }
}
