// The translation core: what translate does around the group translators in
// both directions, the measurement group of a file, the engineering units
// of the channel records, and the reader's histogram length.
#include "sdf/sdftrans.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "model/input.h"
#include "model/trace.h"
#include "sdf/sdfrd.h"
#include "settings/actlist.h"
#include "support/cli_runner.h"
#include "support/sdf_trans_fixture.h"
#include "support/sdffile_builder.h"

using sdftest::shows;

// Each row prepares a display in two stages: make sets up the builder, and after changes the
// global settings once loadDisplay has filled them. The user math function differs from the other
// rows in that its message is only a notice and translation still succeeds with status 0.
TEST(SdfTranslateWrite, RefusalsAndTheUserMathFunction) {
    struct Row {
        const char* label;
        std::function<void(dispfile::Builder&)> make;
        std::function<void()> after;  // changes to the loaded display
        short status;
        std::string line;
    } rows[] = {
        {"waterfall slice", [](dispfile::Builder& b) { b.measurement(2); },
         [] { TraceLord.getMeasDef().x_axis = 11; }, 1, "Measurment translation of Slice not supported"},
        {"capture display", [](dispfile::Builder& b) { b.measurement(0); },
         [] { fftMeas[0].setData(12); }, 1, "Measurment translation not supported"},
        {"group outside 0..5", [](dispfile::Builder& b) { b.measurement(0); },
         [] { measGroup[0].mData[kLive] = 6; }, 1, "Invalid measurment type"},
        {"user math function", [](dispfile::Builder& b) { b.measurement(14); }, nullptr, 0,
         "Attempting to translate User Math Function: SUPPORT LIMITED"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        dispfile::Builder b;
        row.make(b);
        ASSERT_EQ(sdftest::loadDisplay(b), 0);
        // Calling an empty std::function throws, so a row without later changes has nullptr here
        // and is skipped.
        if (row.after) row.after();
        sdftest::Written w = sdftest::writeSet();
        EXPECT_EQ(w.status, row.status);
        EXPECT_TRUE(shows(w.screen, row.line)) << w.screen;
    }
}

// The fields translate sets itself: save time, scan value, the YDATA
// offset, the title from the measurement name, and the user function's
// channels from its unit atoms.
TEST(SdfTranslateWrite, StampsTitleAndUserFunctionChannels) {
    dispfile::Builder b;
    b.measurement(14);  // "FFTUsrFn1"
    ASSERT_EQ(sdftest::loadDisplay(b), 0);
    // The stamps pack these fields in decimal: 1900 + 99 = 1999, 12 x 100 + 24 = 1224 and 21 x 100
    // + 5 = 2105.
    TraceLord.mTimeOfSave.year = 99;
    TraceLord.mTimeOfSave.month = 12;
    TraceLord.mTimeOfSave.day = 24;
    TraceLord.mTimeOfSave.hrs = 21;
    TraceLord.mTimeOfSave.min = 5;
    // A reference, so the changes below go into the global table entry of the measurement loaded
    // above and not into a copy. They are made after loading and before writeSet.
    MEASDEF& md = ProgList[14];
    md.BNC = 3;
    // Clears the entry's other atoms, whose powers would otherwise be added to the sums checked at
    // the end.
    std::memset(md.units, 0, sizeof md.units);
    md.units[0] = {1, 2};   // input 1 squared
    md.units[1] = {6, -1};  // an atom of both inputs
    md.units[2] = {3, 1};
    sdftest::Written w = sdftest::writeSet();
    ASSERT_EQ(w.status, 0) << w.screen;
    EXPECT_EQ(w.h.mFileHdr.yearStamp, 1999);
    EXPECT_EQ(w.h.mFileHdr.monthDayStamp, 1224);
    EXPECT_EQ(w.h.mFileHdr.hourMinStamp, 2105);
    // Without an XDATA record, YDATA takes the place at 868 directly.
    EXPECT_EQ(w.h.mFileHdr.offset_of_YDATA_record, 868);
    EXPECT_EQ(w.h.mFileHdr.num_of_XDATA_record, 0);
    EXPECT_EQ(w.h.mScanBuf, 1.0);
    EXPECT_EQ(w.h.mDataHdr.dataType, -99);
    EXPECT_STREQ(w.h.mDataHdr.dataTitle, "FFTUsrFn1");
    // Input 1: 2 - 1; input 2: -1 + 1 = 0, so no second channel.
    EXPECT_EQ(w.h.mVecHdr.the_CHANNEL_record[0], 0);
    // A net power of 1 is recorded as 48, and a net power of 0 drops the channel.
    EXPECT_EQ(w.h.mVecHdr.pwrOfChan[0], 48);
    EXPECT_EQ(w.h.mVecHdr.the_CHANNEL_record[1], -1);
    EXPECT_EQ(w.h.mVecHdr.pwrOfChan[1], 0);
}

// The measurement group and its related settings by SDF measurement type.
TEST(SdfTranslateRead, MeasurementGroupOfEachType) {
    // Several types share a group: 0, 1, 3 and 10 give group 0, while 2, 9 and 11 give group 3.
    // Type 6 is refused although it lies between supported types, as are -1 and 12 just outside
    // the range.
    struct Row {
        int16_t measType;
        short status, group, base, avgRange, lines, tach;  // -1: as the defaults left it
    } rows[] = {
        {0, 0, 0, 0, 0, -1, -1}, {1, 0, 0, 0, 0, -1, -1}, {3, 0, 0, 0, 0, -1, -1}, {10, 0, 0, 0, 0, -1, -1},
        {2, 0, 3, 1, 0, -1, -1}, {9, 0, 3, 1, 0, -1, -1}, {11, 0, 3, 1, 0, -1, -1},
        {4, 0, 4, 0, 2, -1, -1}, {5, 0, 2, 0, 0, -1, 1}, {7, 0, 1, 0, 1, -1, -1}, {8, 0, 5, 0, 0, 2, -1},
        {6, 1, -1, -1, -1, -1, -1}, {-1, 1, -1, -1, -1, -1, -1}, {12, 1, -1, -1, -1, -1, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.measType);
        // The settings are global, so without a reset a row could pass on values left by the row
        // before. The two defaults below must be read after the reset and before setMeasGrp
        // changes them.
        sdftest::resetSettings();
        const short lines0 = fftLineStat[0].getData(kLive);
        const short group0 = measGroup[0].getData(kLive);
        CSdfHdrs h = sdftest::defaultSet();
        h.mMeasHdr.measType = r.measType;
        // GoogleTest allows one stdout capture at a time, so the capture has to be closed before
        // the next row opens another.
        testing::internal::CaptureStdout();
        EXPECT_EQ(CSdfTrans::setMeasGrp(h), r.status);
        const std::string screen = testing::internal::GetCapturedStdout();
        if (r.status) {
            EXPECT_TRUE(shows(screen, "Measurement type not supported")) << screen;
            // A refused type must leave the group as it was, and none of the other settings are
            // compared for it.
            EXPECT_EQ(measGroup[0].getData(kLive), group0);
            continue;
        }
        // Both displays receive the settings, not just the first.
        for (short d = 0; d < 2; ++d) {
            EXPECT_EQ(measGroup[d].getData(kLive), r.group);
            EXPECT_EQ(fftBaseStat[d].getData(kLive), r.base);
            EXPECT_EQ(dispAvg[d].getRange(kLive), r.avgRange);
            EXPECT_EQ(fftLineStat[d].getData(kLive), r.lines < 0 ? lines0 : r.lines);
            // The choice lists follow the group too: the range of fftMeas and that of linkMode
            // below equal the group number.
            EXPECT_EQ(fftMeas[d].getRange(kLive), r.group);
        }
        EXPECT_EQ(linkMode.getRange(kLive), r.group);
        // Here -1 means the tach setting is not compared at all, whereas for lines it means the
        // default must be unchanged.
        if (r.tach >= 0) {
            EXPECT_EQ(tachShow.getData(kLive), r.tach);
        }
    }
}

// A file's engineering units become the input's EU settings; the volt unit
// and units of factor 0 leave EU off.
TEST(SdfTranslateRead, EngineeringUnitsOfTheChannelRecords) {
    // The exponents follow the order of the SDF_UNIT fields from mass on and hold twice the power,
    // so {0, 2, -4} is metres per second squared. Dimension alone does not select the label: g and
    // m/s^2 share exponents, as do bar and psi. Label 14 goes with a unit that keeps its own text
    // as the user label.
    struct Row {
        const char* label;
        const char* unitLabel;
        float factor;
        int8_t exps[8];
        float int2engr;
        short euOn, lbl, tdcr;  // tdcr -1: not set
        const char* userLbl;   // null: not set
    } rows[] = {
        {"g", "g", 9.80665f, {0, 2, -4, 0, 0, 0, 0, 0}, 0.1f, 1, 7, 7, nullptr},
        {"m/s^2", "m/s^2", 1.0f, {0, 2, -4, 0, 0, 0, 0, 0}, 0.5f, 1, 0, 0, nullptr},
        {"lbs", "lbs", 4.4482f, {2, 0, 0, 0, 0, 0, 0, 0}, 0.25f, 1, 9, -1, nullptr},
        {"bar", "bar", 1.0e-5f, {-2, 2, -4, 0, 0, 0, 0, 0}, 0.25f, 1, 13, -1, nullptr},
        {"a unit of its own", "psi", 6894.76f, {-2, 2, -4, 0, 0, 0, 0, 0}, 0.25f, 1, 14, -1, "psi"},
        {"the volt", "V", 1.0f, {2, 4, -6, -2, 0, 0, 0, 0}, 0.5f, 0, -1, -1, nullptr},
        {"factor 0", "g", 0.0f, {0, 2, -4, 0, 0, 0, 0, 0}, 0.1f, 0, -1, -1, nullptr},
        {"int2engrUnit 0", "g", 9.80665f, {0, 2, -4, 0, 0, 0, 0, 0}, 0.0f, 0, -1, -1, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        CSdfHdrs h = sdftest::defaultSet();
        h.mMeasHdr.measType = 3;
        h.mMeasHdr.centerFreq = 51200.0;
        h.mMeasHdr.spanFreq = 131072.0;
        h.mDataHdr.dataType = 2;
        h.mDataHdr.domain = 0;
        h.mDataHdr.last_valid_index = 400;
        h.mDataHdr.num_of_points = 401;
        // The record names channel 1, so the unit is taken from mChHdr[1] and belongs to the
        // second input.
        h.mVecHdr.the_CHANNEL_record[0] = 1;
        h.mVecHdr.pwrOfChan[0] = 96;
        SDF_UNIT& u = h.mChHdr[1].engUnit;
        std::memset(u.label, 0, sizeof u.label);
        std::strcpy(u.label, r.unitLabel);
        u.factor = r.factor;
        // Fills eight one-byte exponents in a single copy, which relies on them lying next to each
        // other in SDF_UNIT, starting at mass.
        std::memcpy(&u.mass, r.exps, 8);
        h.mChHdr[1].int2engrUnit = r.int2engr;
        sdftest::ReadRun run = sdftest::readSet(h);
        ASSERT_EQ(run.status, 0) << run.screen;
        EXPECT_EQ(getEuOn(0, 1)->getData(kLive), r.euOn);
        // The first input is not named by the channel record and must stay off even when the
        // second is switched on.
        EXPECT_EQ(getEuOn(0, 0)->getData(kLive), 0);
        if (!r.euOn) continue;
        // The setting is the reciprocal of int2engrUnit: 0.1 gives 10 and 0.25 gives 4. A value of
        // 0 has no reciprocal, and its row expects EU off.
        EXPECT_FLOAT_EQ(getEuPVlt(0, 1)->getData(kLive), 1.0f / r.int2engr);
        EXPECT_EQ(getEuLbl(0, 1)->getData(kLive), r.lbl);
        if (r.tdcr >= 0) {
            EXPECT_EQ(getTdcrCnvrt(0, 1)->getData(kLive), r.tdcr);
        }
        if (r.userLbl) {
            EXPECT_STREQ(getUserLbl(0, 1)->getData(kLive), r.userLbl);
        }
    }
}

// The save time comes from the file header's stamps.
TEST(SdfTranslateRead, SaveTimeFromTheStamps) {
    // The stamps are split back by hundreds: 1225 into month 12 and day 25, 1234 into 12 hours and
    // 34 minutes. The year is again counted from 1900, so 2001 becomes 101.
    CSdfHdrs h = sdftest::defaultSet();
    h.mMeasHdr.measType = 3;
    h.mMeasHdr.centerFreq = 51200.0;
    h.mMeasHdr.spanFreq = 131072.0;
    h.mDataHdr.dataType = 1;
    h.mDataHdr.last_valid_index = 400;
    h.mVecHdr.the_CHANNEL_record[0] = 0;
    h.mFileHdr.yearStamp = 2001;
    h.mFileHdr.monthDayStamp = 1225;
    h.mFileHdr.hourMinStamp = 1234;
    sdftest::ReadRun run = sdftest::readSet(h);
    ASSERT_EQ(run.status, 0) << run.screen;
    const time1& t = TraceLord.getTime();
    EXPECT_EQ(t.hrs, 12);
    EXPECT_EQ(t.min, 34);
    // The stamps hold nothing finer than minutes, so the seconds are set to 0.
    EXPECT_EQ(t.sec, 0);
    EXPECT_EQ(t.day, 25);
    EXPECT_EQ(t.month, 12);
    EXPECT_EQ(t.year, 101);
    // The stamps carry no weekday, so it has to be worked out from the date. 25 December 2001 was
    // a Tuesday, which is 2 when Sunday is 0.
    EXPECT_EQ(t.weekday, 2);
    EXPECT_EQ(fftMeas[0].getData(kLive), 0);  // "FFT 1"
}

// The histogram length is the sum of the counts for "Histo 1" and "Histo 2";
// any other histogram measurement assumes 1000 samples.
TEST(SdfReaderCore, HistogramLength) {
    // The first two rows differ only in channel and must give the same length. The third feeds the
    // same bins under another data type, which shows that the type decides whether they are
    // summed.
    struct Row {
        const char* label;
        int16_t dataType;
        int16_t channel;
        int32_t length;
        bool message;
    } rows[] = {
        {"Histo 1", 14, 0, 5000, false},
        {"Histo 2", 14, 1, 5000, false},
        {"PDF 1", 15, 0, 1000, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        clitest::ScratchDir dir;
        // The length depends on the y data and not on headers alone, so this test builds a whole
        // file and reads it through CSdfReader instead of using readSet.
        sdffile::File f;
        f.meas.i16(sdffile::M::measType, 8).i32(sdffile::M::blockSize, 1024).f64(sdffile::M::spanFreq, 131072.0);
        f.meas.f64(sdffile::M::centerFreq, 51200.0);
        f.data.i16(sdffile::D::domain, 2).i16(sdffile::D::dataType, r.dataType).i16(sdffile::D::yIsComplex, 0);
        f.data.i32(sdffile::D::numPoints, 1024).i32(sdffile::D::lastValid, 1023);
        f.vec.i16(sdffile::V::channel0, r.channel).i16(sdffile::V::pwr0, 48);
        // The range goes into the record of the channel that the vector header names, so the index
        // must be the same in both places.
        f.ch[r.channel].f32(sdffile::C::range, -8.0618f);
        // 1024 bins: 904 of 5.5 and 120 of 4.5, each cut to an integer before
        // they are summed: 4520 + 480.
        for (int i = 0; i < 1024; ++i) f.y.push_back(i < 904 ? 5.5f : 4.5f);
        dir.write("h.dat", f.build());
        // Clears the length that the previous row left in the global settings, since the second
        // row expects the same 5000 as the first.
        sdftest::resetSettings();
        CSdfReader rd;
        testing::internal::CaptureStdout();
        const short st = rd.fetch(dir.file("h.dat").c_str());
        const std::string screen = testing::internal::GetCapturedStdout();
        // Runs before the status is asserted, because a failed ASSERT would return and skip it.
        rd.finish();
        ASSERT_EQ(st, 0) << screen;
        // Summing the bins without cutting them first would give 4972 + 540 = 5512, so 5000 also
        // proves the order of the two steps.
        EXPECT_EQ(histoLen[0].getBins(kLive), r.length);
        // Compared in both directions: the message has to appear for the assumed length and be
        // absent when the counts were summed.
        EXPECT_EQ(shows(screen, "Histogram length can not be determined: assuming 1000 samples"), r.message) << screen;
        EXPECT_TRUE(shows(screen, "Input File Type: HP SDF(tm) Vers 3")) << screen;
    }
}
