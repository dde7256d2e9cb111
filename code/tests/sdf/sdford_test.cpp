// SDF translation of the order-tracking group, both directions.
#include "sdf/sdford.h"

#include <gtest/gtest.h>

#include <string>

#include "support/sdf_trans_fixture.h"

using dispfile::Builder;
using namespace sdftest;

namespace {

// Gives every measurement number the same order settings, maximum order 10 in steps of 0.1, so
// that differences between rows come from the measurement alone. The builder is returned by value,
// and a caller can chain more settings onto it before loadDisplay, as the averaging test does with
// avgCount(16).
Builder orderDisplay(int meas) {
    Builder b;
    b.measurement(meas).orders(10.0f, 0.1f);
    b.traceHdr[12] = 64;
    // The RPM-profile and tracked-order axes carry the RPM vector.
    const int8_t x = b.row().xAxis;
    if (x == dispfile::kAxRpm || x == dispfile::kAxTrkOrd) b.valRf = 2;
    return b;
}

// Time and angle are the only exponents a row can choose, because expectUnit demands zero for
// mass, length and current. Exponents hold twice the power: a second has time 2, and Rpm, which is
// radians per second, has time -2 and angle 2.
struct Unit {
    const char* label;
    float factor;
    int8_t time, angle;
};

void expectUnit(const SDF_UNIT& u, const Unit& want) {
    EXPECT_STREQ(u.label, want.label);
    // EXPECT_FLOAT_EQ accepts a difference of up to 4 units in the last place.
    EXPECT_FLOAT_EQ(u.factor, want.factor);
    EXPECT_EQ(u.mass, 0);
    EXPECT_EQ(u.length, 0);
    EXPECT_EQ(u.time, want.time);
    EXPECT_EQ(u.current, 0);
    EXPECT_EQ(u.plane_angle, want.angle);
}

const Unit kOrder = {"Order", 1.0f, 0, 0};
const Unit kRpm = {"Rpm", 0.10471970f, -2, 2};  // 2 pi / 60
// One revolution is 2 pi radians, which gives the factor and the first power of angle, stored as
// 2.
const Unit kRev = {"Rev", 6.2831855f, 0, 2};
// Compared by label and time exponent only. A volt also has mass, length and current exponents, so
// expectUnit would reject it.
const Unit kVolt = {"V", 1.0f, -6, 0};

}  // namespace

// Maximum order 10 in steps of 0.1: 100 lines, arrays of 1024 >> 2 = 256.
TEST(SdfOrdWrite, RecordsOfEachAxis) {
    // Channels count from 0, and -1 with power 0 means the record names no channel. A power
    // spectrum names its channel twice, while the orbit names both inputs and has two real values
    // per point instead of one complex value. RPM profile and tracked order share dataType -99, so
    // that field cannot tell them apart. Both have xPerPoint 1, since their x values are stored
    // rather than computed.
    struct {
        const char* name;
        int meas;
        int16_t dataType, domain, yIsComplex, yPerPoint, yIsPowerData, windowApplied, xPerPoint, xRes;
        Unit xUnit;
        int16_t ch0, ch1, pwr0, pwr1;
    } cases[] = {
        {"power spectrum", 55, 21, 4, 0, 1, 1, 1, 0, 0, kOrder, 0, 0, 48, 48},
        {"linear spectrum of channel 2", 54, 1, 4, 1, 1, 0, 1, 0, 0, kOrder, 1, -1, 48, 0},
        {"time record", 57, 0, 1, 0, 1, 0, 0, 0, 0, kRev, 0, -1, 48, 0},
        {"orbit", 62, 22, 1, 0, 2, 0, 0, 0, 0, kRev, 1, 0, 48, 48},
        {"RPM profile", 61, -99, 1, 0, 1, 0, 0, 1, 2, kRpm, -1, -1, 0, 0},
        {"tracked order", 63, -99, 1, 1, 1, 0, 1, 1, 2, kRpm, 0, -1, 48, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An ASSERT returns from the whole test, so a row that fails here also keeps the later
        // rows from running.
        ASSERT_EQ(loadDisplay(orderDisplay(c.meas)), 0);
        Written w = writeSet();
        ASSERT_EQ(w.status, 0) << w.screen;
        const SDF_MEAS_HDR& m = w.h.mMeasHdr;
        const SDF_DATA_HDR& d = w.h.mDataHdr;
        EXPECT_EQ(m.stopFreqIndex, 100);
        // The block size is twice the array length, 512, on each axis, including the spectra that
        // have only 101 points.
        EXPECT_EQ(m.blockSize, 2 * 256);
        EXPECT_EQ(m.measType, 4);
        EXPECT_EQ(d.dataType, c.dataType);
        EXPECT_EQ(d.domain, c.domain);
        // The count depends on the axis, so it is taken from the display loadDisplay has just set
        // up. The tests below pin the actual numbers: 101 for the order spectrum and 256 for the
        // RPM axes.
        EXPECT_EQ(d.num_of_points, TraceLord.getPtsToExtract());
        EXPECT_EQ(d.last_valid_index, TraceLord.getPtsToExtract() - 1);
        EXPECT_DOUBLE_EQ(d.abscissa_firstX, 0.0);
        EXPECT_EQ(d.yIsComplex, c.yIsComplex);
        EXPECT_EQ(d.yPerPoint, c.yPerPoint);
        EXPECT_EQ(d.yIsPowerData, c.yIsPowerData);
        EXPECT_EQ(d.windowApplied, c.windowApplied);
        EXPECT_EQ(d.xPerPoint, c.xPerPoint);
        EXPECT_EQ(d.xResolution_type, c.xRes);
        expectUnit(d.xUnit, c.xUnit);
        EXPECT_EQ(w.h.mVecHdr.the_CHANNEL_record[0], c.ch0);
        EXPECT_EQ(w.h.mVecHdr.the_CHANNEL_record[1], c.ch1);
        EXPECT_EQ(w.h.mVecHdr.pwrOfChan[0], c.pwr0);
        EXPECT_EQ(w.h.mVecHdr.pwrOfChan[1], c.pwr1);
    }
}

TEST(SdfOrdWrite, OrderSpectrumPointsAndAveraging) {
    ASSERT_EQ(loadDisplay(orderDisplay(55).avgCount(16)), 0);
    Written w = writeSet();
    ASSERT_EQ(w.status, 0) << w.screen;
    // 100 lines give 101 points, 0.1 order apart.
    EXPECT_EQ(w.h.mDataHdr.num_of_points, 101);
    // The builder takes the step as the float 0.1f, which differs from the double 0.1 by about
    // 1.5e-9, hence a tolerance instead of an exact comparison.
    EXPECT_NEAR(w.h.mDataHdr.abscissa_deltaX, 0.1, 1e-6);
    // Exponential averaging without a display average: type 0.
    EXPECT_EQ(w.h.mMeasHdr.averageType, 0);
    // The same count has to appear in both fields, once as an integer and once as a double.
    EXPECT_EQ(w.h.mMeasHdr.averageNum, 16);
    EXPECT_DOUBLE_EQ(w.h.mMeasHdr.expAverageNum, 16.0);
}

// The RPM axes carry an x vector of n RPM values: an XDATA record of 6 + 4n
// bytes at 868 moves the YDATA record behind it.
TEST(SdfOrdWrite, RpmAxisCarriesTheXDataRecord) {
    // The profile's y values are seconds and its unit is marked valid. The tracked order's are
    // volts with yUnitValid 0, although label and exponent are still filled in.
    struct {
        int meas;
        Unit yUnit;
        int16_t yUnitValid;
        const char* title;
    } cases[] = {
        {61, {"s", 1.0f, 2, 0}, 1, "RPM Pro."},
        {63, kVolt, 0, "Tracked Ord"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meas);
        ASSERT_EQ(loadDisplay(orderDisplay(c.meas)), 0);
        Written w = writeSet();
        ASSERT_EQ(w.status, 0) << w.screen;
        const int n = 256;
        ASSERT_EQ(w.h.mDataHdr.num_of_points, n);
        // RPM values need not be evenly spaced, so there is no step to give. A reader has to take
        // x from the XDATA record.
        EXPECT_DOUBLE_EQ(w.h.mDataHdr.abscissa_deltaX, 0.0);
        EXPECT_EQ(w.h.mFileHdr.num_of_XDATA_record, 1);
        EXPECT_EQ(w.h.mFileHdr.offset_of_XDATA_record, 868);
        // With n = 256 the record takes 6 + 1024 = 1030 bytes, so YDATA starts at 868 + 1030 =
        // 1898.
        EXPECT_EQ(w.h.mFileHdr.offset_of_YDATA_record, 868 + 6 + 4 * n);
        expectUnit(w.h.mDataHdr.xUnit, kRpm);
        EXPECT_STREQ(w.h.mDataHdr.yUnit.label, c.yUnit.label);
        EXPECT_EQ(w.h.mDataHdr.yUnit.time, c.yUnit.time);
        EXPECT_EQ(w.h.mDataHdr.yUnitValid, c.yUnitValid);
        EXPECT_STREQ(w.h.mDataHdr.dataTitle, c.title);
    }
}

// In the file: the XDATA record (code 16) at 868 holds the first value of
// each RPM pair (the builder's ramp: 1 ... n), then YDATA follows.
TEST(SdfOrdWrite, RpmProfileFileHoldsTheRpmValues) {
    // Unlike the header tests above, this one checks the bytes of a written file, where integers
    // and floats are big-endian.
    ASSERT_EQ(loadDisplay(orderDisplay(61)), 0);
    const WrittenFile out = writeFile();
    ASSERT_EQ(out.status, 0);
    const std::vector<unsigned char>& f = out.bytes;
    const int n = 256;
    ASSERT_GE(f.size(), static_cast<size_t>(868 + 6 + 4 * n));
    EXPECT_EQ(be16At(f, 868), 16);
    // The size counts the record's own 6 bytes of code and length as well as the values.
    EXPECT_EQ(be32At(f, 868 + 2), 6 + 4 * n);
    // Value 0 lies at byte 874 and is 1, value 255 lies at byte 1894 and is 256.
    for (int i = 0; i < n; ++i) EXPECT_FLOAT_EQ(beF32At(f, 868 + 6 + 4 * i), i + 1.0f) << i;
    // The offsets 56 and 60 count from byte 2 of the file. Both stored offsets must agree with
    // where the records were found above.
    EXPECT_EQ(be32At(f, 2 + 56), 868);               // offset_of_XDATA_record
    EXPECT_EQ(be32At(f, 2 + 60), 868 + 6 + 4 * n);   // offset_of_YDATA_record
    EXPECT_EQ(be16At(f, 868 + 6 + 4 * n), 17);
}

namespace {

// Changes only what the order reader is tested on and leaves the rest as defaultSet has it. The
// last valid index follows from the point count, so 0 points give -1.
CSdfHdrs orderSet(int16_t dataType, int16_t ch0, int32_t points, double deltaX) {
    CSdfHdrs h = defaultSet();
    h.mMeasHdr.measType = 4;
    h.mDataHdr.dataType = dataType;
    h.mDataHdr.num_of_points = points;
    h.mDataHdr.last_valid_index = points - 1;
    h.mDataHdr.abscissa_deltaX = deltaX;
    h.mVecHdr.the_CHANNEL_record[0] = ch0;
    return h;
}

}  // namespace

// Spectra: maximum order = deltaX x last_valid_index. Time records and
// orbits of N points: k = trunc(log2 N - 8), step D = 1 / (N deltaX),
// maximum (400 >> (3 - k)) D. Maximum RPM = 2400000 / maximum order.
TEST(SdfOrdRead, OrdersFromTheAbscissa) {
    // For 401 points the maximum is 400 x 0.25 = 100. For the time record of 512, k = 9 - 8 = 1
    // and D = 128 / 512 = 0.25, so the maximum is (400 >> 2) x 0.25 = 25 and the RPM limit 96000.
    // The channel selects between neighbouring measurements, 55 or 56 and 57 or 58.
    struct {
        const char* name;
        int16_t dataType, ch0;
        int32_t points;
        double deltaX;
        short meas;
        float maxOrder, deltaOrder, maxRPM;
    } cases[] = {
        {"power spectrum", 21, 0, 401, 0.25, 55, 100.0f, 0.25f, 24000.0f},
        {"power spectrum of channel 2", 21, 1, 401, 0.25, 56, 100.0f, 0.25f, 24000.0f},
        {"time record of 512", 0, 0, 512, 1.0 / 128, 57, (400 >> (3 - 1)) * 0.25f, 0.25f, 2400000.0f / 25},
        {"time record of 2048", 0, 1, 2048, 1.0 / 1024, 58, 400 * 0.5f, 0.5f, 2400000.0f / 200},
        {"orbit of 256", 22, 0, 256, 1.0 / 64, 62, (400 >> 3) * 0.25f, 0.25f, 2400000.0f / 12.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSdfHdrs h = orderSet(c.dataType, c.ch0, c.points, c.deltaX);
        ReadRun r = readSet(h);
        ASSERT_EQ(r.status, 0) << r.screen;
        EXPECT_EQ(fftMeas[0].getData(kLive), c.meas);
        EXPECT_FLOAT_EQ(maxOrder[0].getData(kLive), c.maxOrder);
        EXPECT_FLOAT_EQ(deltaOrder[0].getData(kLive), c.deltaOrder);
        EXPECT_FLOAT_EQ(maxRPM[0].getData(kLive), c.maxRPM);
        // The lower RPM limit and disabled tracking do not depend on the record.
        EXPECT_FLOAT_EQ(minRPM[0].getData(kLive), 0.001f);
        EXPECT_EQ(trackEnable[0].getData(kLive), 0);
    }
}

// By the formula above, 4096 points give k = 4 and a negative shift, 4 points give k = -6 and a
// maximum order of 0, and 0 points have no logarithm. A step of 0 would leave the maximum RPM
// dividing by zero. The last row has a valid count of 512, so only its step can be the reason for
// the refusal.
TEST(SdfOrdRead, RecordsNoOrderDisplayHoldsAreRefused) {
    struct {
        const char* name;
        int16_t dataType;
        int32_t points;
        double deltaX;
        const char* line;
    } cases[] = {
        {"time record of 4096", 0, 4096, 1.0 / 1024, "Unsupported number of points: 4096"},
        {"orbit of 4", 22, 4, 1.0, "Unsupported number of points: 4"},
        {"time record of no points", 0, 0, 1.0, "Unsupported number of points: 0"},
        {"spectrum without a step", 21, 401, 0.0, "Unsupported order resolution"},
        {"time record without a step", 0, 512, 0.0, "Unsupported order resolution"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSdfHdrs h = orderSet(c.dataType, 0, c.points, c.deltaX);
        ReadRun r = readSet(h);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(shows(r.screen, c.line)) << r.screen;
    }
}

// Word 5 is the base-2 logarithm of the array length minus 7, so 1024 gives 3 and 512 gives 2. The
// orbit uses both inputs and has bnc 3, which makes word 15 equal 3 + 4 x 3 = 15; the others have
// 5.
TEST(SdfOrdRead, DisplayVectorHeader) {
    struct {
        const char* name;
        int16_t dataType;
        int32_t points;
        double deltaX;
        int32_t npts, w4, w5, w7, bnc;
        float rpmHalf, span, step;
    } cases[] = {
        // 400 lines: shift 0, a spectrum array of 1024.
        {"power spectrum", 21, 401, 0.25, 1024, 0, 10 - 7, 1, 1, 2400000.0f / 100 / 2, 400 * 0.25f, 0.25f},
        // Maximum order 25 in steps of 0.25: 100 lines, shift 2, a time
        // array of 2 x 256.
        {"time record", 0, 512, 1.0 / 128, 512, 1, 9 - 7, 0, 1, 2400000.0f / 25 / 2, 100 * 0.25f, 0.25f},
        {"orbit", 22, 512, 1.0 / 128, 512, 0, 9 - 7, 0, 3, 2400000.0f / 25 / 2, 100 * 0.25f, 0.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSdfHdrs h = orderSet(c.dataType, 0, c.points, c.deltaX);
        h.mMeasHdr.averageNum = 4;
        ASSERT_EQ(readSet(h).status, 0);
        // Floats are compared by bit pattern, so they must match exactly. Words 19 to 31 have no
        // initializer and are therefore expected to be 0.
        const int32_t want[32] = {c.npts, 0, 0, 0, c.w4, c.w5, 0, c.w7, 0, 4, bitsOf(0.75f), bitsOf(0.5f), 4, 0,
                                  bitsOf(c.rpmHalf), c.bnc + 4 * c.bnc, 5, bitsOf(c.span), bitsOf(c.step)};
        for (short i = 0; i < 32; ++i) EXPECT_EQ(vecWord(i), want[i]) << "word " << i;
    }
}
