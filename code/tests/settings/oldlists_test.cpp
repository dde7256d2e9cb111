// Tests of the older-model settings list readers. The older lists come from
// the test-side builder, which lays them out byte by byte (heading, version,
// then each field in order), independently of the readers.
#include "settings/oldlists.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "byte_port.h"
#include "model/axis.h"
#include "model/trace.h"
#include "settings/actlist.h"
#include "support/cli_runner.h"
#include "support/dispfile_builder.h"
#include "support/older_display.h"
#include "table_setup.h"

namespace {

// ---- fixture bytes: the older lists of the test-side builder ----------------

using olderfile::allFft;
using olderfile::fileList;
using olderfile::FftMs;
using olderfile::inp;
using olderfile::msCommon;
using olderfile::msFft;
using olderfile::msOct;
using olderfile::msSwept;
using olderfile::src;
using olderfile::trg;
using olderfile::vw;

// ---- running the readers ----------------------------------------------------

std::unique_ptr<memPrt> portOver(const Bytes& b) {
    // The port gets one byte more than the image, so even an empty image asks for a capacity of 1.
    // Filling the port moves its position to the end, so without the rewind a reader would start
    // behind the data.
    auto p = std::make_unique<memPrt>(static_cast<long>(b.size()) + 1);
    if (!b.empty()) p->sendBytes(b.data(), b.size());
    p->rewind();
    return p;
}

// What one reader run leaves behind: its return value (0 for success, 1 for a refusal), all it
// printed, and the port offset, which equals the size of the image when every byte was read.
struct ReadOut {
    short result;
    std::string screen;
    long consumed;
};

// Runs one list reader on a fresh port with stdout captured. The settings themselves land in
// global objects, so a test looks at those after the call, and resets them before the next one.
ReadOut runReader(short (*reader)(memPrt*), const Bytes& b) {
    auto p = portOver(b);
    testing::internal::CaptureStdout();
    short r = reader(p.get());
    // The members of a braced list are evaluated from left to right, and the reader has already
    // finished, so the text and the offset both describe the state after the read. Ending the
    // capture here also matters because googletest allows just one stdout capture at a time.
    return {r, testing::internal::GetCapturedStdout(), p->getOffset()};
}

// Same as runReader, but for the entry point that reads the whole chain of lists; it takes the
// port by reference and so does not fit the function pointer type there.
ReadOut runAll(const Bytes& b) {
    auto p = portOver(b);
    testing::internal::CaptureStdout();
    short r = readOldSettings(*p);
    return {r, testing::internal::GetCapturedStdout(), p->getOffset()};
}

// The complete screen text for a measurement code outside the known classes. One test compares it
// for equality, so a second message would fail it; the whole-file test looks for it right after
// the file type line.
const char kBadMeas[] = "Measurement can not be translated\n";

// The readers write to global settings objects, so a value from one read would still be there in
// the next. Tests that loop over cases therefore call SetUp() themselves at the top of each pass,
// on top of the call googletest makes.
class OldLists : public testing::Test {
protected:
    void SetUp() override {
        initializeTableOnce();
        resetAllLists();
        // The version slot is cleared by hand, so a version found there after a read was put there
        // by the reader.
        paoVer.mData[kStopped] = 0;
    }
};

}  // namespace

// ---------------------------------------------------------------------------

TEST_F(OldLists, ObjectsTakeTheBytesOfTheOlderLayout) {
    // The sizes are those of the stored form, not of the C++ objects. A list has no marks between
    // its fields, so an object with a wrong size would shift each field behind it: a 2-byte object
    // that took 4 bytes would swallow the start of its neighbour.
    struct Row { paramActionObj* o; int32_t bytes; const char* name; } rows[] = {
        {&euOnBnc0[0], 2, "euOnBnc0"}, {&euLblBnc0[0], 2, "euLblBnc0"},
        {&userLblBnc0[0], 7, "userLblBnc0"}, {&euPVltBnc0[0], 4, "euPVltBnc0"},
        {&fftBaseStat[0], 2, "fftBaseStat"}, {&spanAct[0], 18, "spanAct"},
        {&fftLineStat[0], 2, "fftLineStat"}, {&windowStat[0], 4, "windowStat"},
        {&nAvg[0], 2, "nAvg"}, {&overlapPct[0], 4, "overlapPct"}, {&avgPrVwTime, 4, "avgPrVwTime"},
        {&ddxWindow[0], 4, "ddxWindow"}, {&wfSliceStr[0], 41, "wfSliceStr"},
        {&wfExceedStr[0], 41, "wfExceedStr"}, {&octSpan[0], 4, "octSpan"},
        {&octIntegT[0], 4, "octIntegT"}, {&sweepSettleC[0], 4, "sweepSettleC"},
        {&sweepStartStat[0], 4, "sweepStartStat"}, {&sweepSettleT[0], 4, "sweepSettleT"},
        {&sweepStepUp[0], 4, "sweepStepUp"}, {&fftView[0], 108, "fftView"},
        {&relX[0], 4, "relX"}, {&relY[0], 4, "relY"}, {&scaleAct[0], 8, "scaleAct"},
        {&scaleNyActX[0], 8, "scaleNyActX"}, {&pan[0], 4, "pan"}, {&phaseMinAct[0], 4, "phaseMinAct"},
        {&octCycle, 4, "octCycle"}, {&sineFreq1, 12, "sineFreq1"}, {&noiseBurst, 4, "noiseBurst"},
        {&chirpBurst, 4, "chirpBurst"}, {&arbSam, 18, "arbSam"}, {&arbsrcStart, 4, "arbsrcStart"},
        {&sweepUpperTol, 4, "sweepUpperTol"}, {&sweepRampRate, 4, "sweepRampRate"},
        {&dbmRef, 4, "dbmRef"}, {&playbackStart, 4, "playbackStart"}, {&trgdSrcMod, 2, "trgdSrcMod"},
        {&trigSlope, 2, "trigSlope"}, {&tdcrCnvrtBnc0[0], 2, "tdcrCnvrtBnc0"},
    };
    for (const Row& r : rows) EXPECT_EQ(r.o->getSerSize(), r.bytes) << r.name;
}

TEST_F(OldLists, VersionsThreeAndFourAreRead) {
    // The two versions next to the accepted range are included, since they are refused with
    // different advice: version 2 is too old for these utilities, version 5 is too new.
    struct Case { int version; short result; const char* screen; } cases[] = {
        {2, 1, "Translation utils do not support this version of QV410 data files.\n"
               "Please contact Quillon Vale Instruments for new QV410 Roms\n"},
        {3, 0, ""},
        {4, 0, ""},
        {5, 1, "Newer translation utilities required\n"},
    };
    for (const Case& c : cases) {
        SetUp();
        FftMs p;
        p.version = c.version;
        // The same complete FFT list is used for all four versions, so the version word alone
        // decides the outcome. When it is accepted the list sets measurement 4; when refused, the
        // measurement stays at the 0 that the reset gave it.
        ReadOut r = runReader(SerializeQv410MsList, msFft(p));
        EXPECT_EQ(r.result, c.result) << c.version;
        EXPECT_EQ(r.screen, c.screen) << c.version;
        // Holds for the refused versions too: the reader stores the version before it judges it.
        EXPECT_EQ(paoVer.getData(kStopped), c.version);
        // A refused version reads nothing past it.
        EXPECT_EQ(fftMeas[0].getData(kLive), c.result ? 0 : 4) << c.version;
    }
    // The other lists check their version the same way.
    ReadOut r = runReader(SerializeQv410TrgList, trg(2, 3, 200, 2));
    // The last argument of trg is the version; the 200 before it is the trigger level and plays no
    // part, as the list is refused first.
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.screen,
              "Translation utils do not support this version of QV410 data files.\n"
              "Please contact Quillon Vale Instruments for new QV410 Roms\n");
}

TEST_F(OldLists, WrongHeadingNamesTheExpectedHeading) {
    // A single wrong character is enough to refuse the list. The message quotes the heading the
    // reader wanted, not the one it found, and the slope stays 0 where the intact list would load
    // 1.
    Bytes b = trg();
    b[10] = 's';  // "Trigger Sestings:"
    ReadOut r = runReader(SerializeQv410TrgList, b);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.screen, "Error reading QV410 header:  Trigger Settings:\n");
    EXPECT_EQ(trigSlope.getData(kLive), 0);

    // The lists after a failing one are still read.
    Bytes all = allFft();
    // Turns "Meas" into "meas", so the comparison of headings has to be case sensitive.
    all[0] = 'm';
    ReadOut a = runAll(all);
    EXPECT_EQ(a.result, 1);
    // Searching backwards from position 0 is a test for a prefix. The text must begin with the
    // fault of the first list, while messages of later lists may follow it, which is why this is
    // not a comparison of the whole screen.
    EXPECT_EQ(a.screen.rfind("Error reading QV410 header:  Meas Settings:\n", 0), 0u) << a.screen;
}

TEST_F(OldLists, MeasurementCodesByClass) {
    // Layout selector 9 reads nothing past the frequency base.
    struct Case { int code; short group; short meas; short avgRange; } cases[] = {
        {0, 0, 0, 0},   {1, 0, 1, 0},   {2, 0, 4, 0},   {9, 0, 11, 0},  {10, 0, 11, 0},
        {11, 1, 19, 1}, {12, 1, 20, 1}, {13, 1, 21, 1},
        {21, 2, 33, 2}, {22, 2, 34, 2},  // octave: the averaging range stays
        {30, 3, 42, 2}, {31, 3, 45, 2}, {33, 3, 47, 2},
    };
    // The codes do not map by one fixed offset. Codes 11 to 13 gain 8 (11 becomes 19), 21 and 22
    // gain 12 (21 becomes 33), 30 gains 12 but 31 and 33 gain 14 (31 becomes 45), and codes 9 and
    // 10 both load as 11.
    for (const Case& c : cases) {
        SetUp();
        // Gives the averaging range a start value that the codes of groups 0 and 1 have to replace
        // by 0 and 1. The octave rows expect to read this 2 back.
        dispAvg[0].setRange(2);
        ReadOut r = runReader(SerializeQv410MsList, msCommon(4, 9, c.code));
        EXPECT_EQ(r.result, 0) << c.code << r.screen;
        EXPECT_EQ(measGroup[0].getData(kLive), c.group) << c.code;
        // The range of the measurement object has to move along with the group; a measurement
        // number set against the range of another group would be checked by the wrong limits.
        EXPECT_EQ(fftMeas[0].getRange(kLive), c.group) << c.code;
        EXPECT_EQ(fftMeas[0].getData(kLive), c.meas) << c.code;
        EXPECT_EQ(dispAvg[0].getRange(kLive), c.avgRange) << c.code;
        // With this selector the common part is the entire list, so the offset must match its size
        // exactly.
        EXPECT_EQ(r.consumed, static_cast<long>(msCommon(4, 9, c.code).size())) << c.code;
    }
    // These codes lie below the first class, in the gaps between the classes (14 to 20 and 23 to
    // 29), just above the last one, and beyond a single byte (300).
    for (int code : {-1, 14, 15, 20, 23, 29, 34, 300}) {
        SetUp();
        ReadOut r = runReader(SerializeQv410MsList, msCommon(4, 0, code));
        EXPECT_EQ(r.result, 1) << code;
        EXPECT_EQ(r.screen, kBadMeas) << code;
        // A refused code must leave both the measurement and its group alone; changing just one of
        // them would leave a pair that does not belong together.
        EXPECT_EQ(fftMeas[0].getData(kLive), 0) << code;
        EXPECT_EQ(measGroup[0].getData(kLive), 0) << code;
    }
}

TEST_F(OldLists, FftMeasurementList) {
    Bytes b = msFft();
    ReadOut r = runReader(SerializeQv410MsList, b);
    ASSERT_EQ(r.result, 0) << r.screen;
    // Equality with the size proves more than success does: a field read too short would leave
    // bytes over, even if the values checked below happened to fit.
    EXPECT_EQ(r.consumed, static_cast<long>(b.size()));
    EXPECT_EQ(fftMeas[0].getData(kLive), 4);
    // EU settings, copied to display B.
    for (int d = 0; d < 2; ++d) {
        // The stored list has one set of EU settings for both displays, so each value is expected
        // twice. The two inputs differ in every field, which would show up a mix-up of Bnc0 and
        // Bnc1.
        EXPECT_EQ(euOnBnc0[d].getData(kLive), 1) << d;
        EXPECT_EQ(euOnBnc1[d].getData(kLive), 0) << d;
        EXPECT_EQ(euLblBnc0[d].getData(kLive), 3) << d;
        EXPECT_EQ(euLblBnc1[d].getData(kLive), 14) << d;
        EXPECT_STREQ(userLblBnc0[d].getData(kLive), "PSI") << d;
        EXPECT_STREQ(userLblBnc1[d].getData(kLive), "INCH") << d;
        EXPECT_EQ(euPVltBnc0[d].getData(kLive), 2.5f) << d;
        EXPECT_EQ(euPVltBnc1[d].getData(kLive), 0.125f) << d;
    }
    // getRealData gives the committed value, getData the entry. The copy for display B must reach
    // the committed value as well, or the display would go on working with its former units.
    EXPECT_STREQ(userLblBnc1[1].getRealData(kLive), "INCH");
    EXPECT_EQ(euPVltBnc0[1].getRealData(kLive), 2.5f);
    // The band starts at F2 with the loaded span of 25.6 kHz.
    EXPECT_EQ(spanAct[0].getData(kLive), 17);
    // Frequencies are counted in steps of 1/4096 Hz. The band starts at 1000 Hz, so fbin is 1000 x
    // 4096 = 4096000, and the span of 25600 Hz puts the upper end at 26600 x 4096.
    EXPECT_EQ(startAct[0].getStartFreq(kLive, 1).fbin, 1000u * 4096u);
    EXPECT_EQ(startAct[0].getUpperFreq(kLive, 1).fbin, 26600u * 4096u);
    EXPECT_EQ(fftLineStat[0].getData(kLive), 3);
    // Windows above 5 move down by one.
    EXPECT_EQ(windowStat[0].getData(kLive), 5);
    // The stored index of window B is 10, which loads as 9.
    EXPECT_EQ(windowStat[1].getData(kLive), 9);
    EXPECT_EQ(dispAvg[0].getData(kLive), 3);  // w2 on: w3 + 1
    EXPECT_EQ(avgType[0].getData(kLive), 1);  // w4 & 1
    EXPECT_EQ(nAvg[0].getData(kLive), 77);
    EXPECT_EQ(overlapPct[0].getData(kLive), 25.0f);
    EXPECT_EQ(ovldReject[0].getData(kLive), 1);
    EXPECT_EQ(avgPrView.getData(kLive), 2);
    EXPECT_EQ(avgPrVwTime.getData(kLive), 4.5f);
    EXPECT_EQ(ddxWindow[0].getData(kLive), 0.75f);
    EXPECT_STREQ(wfSliceStr[0].getData(kLive), "slice 3");
    EXPECT_STREQ(wfExceedStr[0].getData(kLive), "exceed");
}

TEST_F(OldLists, ForceLengthFollowsTheLoadedSpan) {
    // The lists carry no force length: the default 3 ms is counted in points
    // of the loaded span and lines (0.003 x resolution x 2048, at most the
    // 2048 points of a record) and its time snapped to them.
    struct Case { int span, lines; double resolution; int32_t bins; } cases[] = {
        {17, 3, 32.0, 197},     // 196.6
        {17, 2, 64.0, 393},     // 393.2
        {19, 0, 1024.0, 2048},  // 6291.5
    };
    // Span 17 is 25.6 kHz, and 400 lines (index 2) make a resolution of 25600 / 400 = 64 Hz. Index
    // 3 has twice as many lines and thus 32 Hz. Halving the resolution halves the number of
    // points: 393 becomes 197.
    for (const Case& c : cases) {
        SetUp();
        FftMs p;
        p.span = c.span;
        p.lines = c.lines;
        ASSERT_EQ(runReader(SerializeQv410MsList, msFft(p)).result, 0) << c.span << " " << c.lines;
        EXPECT_EQ(forceLength[0].getBins(kLive), c.bins) << c.span << " " << c.lines;
        // The time is worked back from the whole number of points, so it is no longer exactly 3
        // ms. For 197 points at 32 Hz it is 197 / 65536 s, about 3.006 ms; the capped case ends at
        // 2048 / (1024 x 2048) s, just under 1 ms.
        EXPECT_EQ(forceLength[0].getTime(kLive), static_cast<float>(c.bins / (c.resolution * 2048)))
            << c.span << " " << c.lines;
    }
}

TEST_F(OldLists, WindowTranslation) {
    // The stored indices 5 and 6 both load as 5, so the translation cannot be undone from the
    // loaded value. The rows take both sides of that joint and the highest index tested, 10.
    struct Case { int stored; short loaded; } cases[] = {{0, 0}, {5, 5}, {6, 5}, {7, 6}, {10, 9}};
    for (const Case& c : cases) {
        SetUp();
        FftMs p;
        p.winA = c.stored;
        p.winB = c.stored;
        // Both window ranges are set to the same value, so that the index is the one thing that
        // varies between the passes.
        p.rngA = p.rngB = 0;
        ReadOut r = runReader(SerializeQv410MsList, msFft(p));
        ASSERT_EQ(r.result, 0) << c.stored << r.screen;
        EXPECT_EQ(windowStat[0].getData(kLive), c.loaded) << c.stored;
        EXPECT_EQ(windowStat[1].getData(kLive), c.loaded) << c.stored;
    }
    // Averaging off when w2 is 0.
    SetUp();
    FftMs p;
    // dispAvg normally takes w3 + 1. With w2 at 0 that sum must not be used, and the result is 0
    // whatever w3 holds.
    p.w2 = 0;
    // The type comes from the lowest bit alone: 2 & 1 is 0, so a w4 that is not zero still loads
    // as type 0.
    p.w4 = 2;
    ASSERT_EQ(runReader(SerializeQv410MsList, msFft(p)).result, 0);
    EXPECT_EQ(dispAvg[0].getData(kLive), 0);
    EXPECT_EQ(avgType[0].getData(kLive), 0);
}

TEST_F(OldLists, OctaveAndSweptMeasurementLists) {
    Bytes o = msOct();
    ReadOut r = runReader(SerializeQv410MsList, o);
    ASSERT_EQ(r.result, 0) << r.screen;
    // The list continues after its common part in a layout that depends on the measurement class,
    // so this count also shows that the octave layout was chosen.
    EXPECT_EQ(r.consumed, static_cast<long>(o.size()));
    EXPECT_EQ(fftMeas[0].getData(kLive), 33);
    EXPECT_EQ(octLinAvgMod[0].getData(kLive), 1);
    EXPECT_EQ(octImpulse[0].getData(kLive), 2);
    EXPECT_EQ(modeOctStat[0].getData(kLive), 2);
    EXPECT_EQ(octChanMode[0].getData(kLive), 1);
    EXPECT_EQ(octConfLvl[0].getData(kLive), 3);
    EXPECT_EQ(octSpan[0].getData(kLive), 4);
    // octSpan holds two values, the span and the lowest band, and both have to arrive from the
    // list.
    EXPECT_EQ(octSpan[0].getLowBand(kLive), 9);
    EXPECT_EQ(octIntegT[0].getData(kLive), 2.0f);
    EXPECT_EQ(octAvgType[0].getData(kLive), 3);
    EXPECT_STREQ(wfSliceStr[0].getData(kLive), "oct slice");

    // The octave list has just set the measurement, its group and the shared objects such as
    // ddxWindow. They go back to their defaults, so what is checked next comes from the swept
    // list.
    SetUp();
    Bytes s = msSwept();
    r = runReader(SerializeQv410MsList, s);
    ASSERT_EQ(r.result, 0) << r.screen;
    EXPECT_EQ(r.consumed, static_cast<long>(s.size()));
    EXPECT_EQ(fftMeas[0].getData(kLive), 45);
    EXPECT_EQ(sweepPointsStat[0].getData(kLive), 150);
    EXPECT_EQ(sweepSettleC[0].getData(kLive), 5);
    EXPECT_EQ(sweepIntegC[0].getData(kLive), 20);
    // The swept limits are plain floats in hertz here, unlike the FFT band, which is counted in
    // frequency bins.
    EXPECT_EQ(sweepStartStat[0].getData(kLive), 100.0f);
    EXPECT_EQ(sweepStopStat[0].getData(kLive), 5000.0f);
    EXPECT_EQ(sweepSettleT[0].getData(kLive), 7);
    EXPECT_EQ(sweepIntegT[0].getData(kLive), 9);
    EXPECT_EQ(sweepAutoResStat[0].getData(kLive), 1);
    EXPECT_EQ(sweepSkipsMax[0].getData(kLive), 5);
    EXPECT_EQ(sweepStepUp[0].getData(kLive), 0.25f);
    EXPECT_EQ(sweepStepDn[0].getData(kLive), 0.75f);
    EXPECT_EQ(sweepTypeStat[0].getData(kLive), 1);
    // ddxWindow belongs to the FFT list as well, where the fixture stores 0.75; the different
    // number here shows it was read from its place in the swept layout.
    EXPECT_EQ(ddxWindow[0].getData(kLive), 0.125f);
}

TEST_F(OldLists, ViewList) {
    Bytes b = vw();
    ReadOut r = runReader(SerializeQv410VwList, b);
    ASSERT_EQ(r.result, 0) << r.screen;
    // The view list is long and mixes words, floats and pairs. A wrong width anywhere shifts all
    // that follows, so this count narrows down a failure among the values below.
    EXPECT_EQ(r.consumed, static_cast<long>(b.size()));
    EXPECT_EQ(fftView[0].getData(kLive), 2);
    EXPECT_EQ(wfReverse[0].getData(kLive), 1);
    EXPECT_EQ(wfHeight[0].getData(kLive), 55);
    EXPECT_EQ(wfAngle[0].getData(kLive), -20);
    EXPECT_EQ(wfThresh[0].getData(kLive), 12);
    EXPECT_EQ(markerOn[0].getData(kLive), 2);
    EXPECT_EQ(markerRel[0].getData(kLive), 3);
    EXPECT_EQ(markerXRon[0].getData(kLive), 1);
    EXPECT_EQ(relX[0].getData(kLive), 12.5f);
    EXPECT_EQ(relY[0].getData(kLive), -3.25f);
    EXPECT_EQ(nHarms[0].getData(kLive), 7);
    EXPECT_EQ(nRdOut[0].getData(kLive), 4);
    EXPECT_EQ(bandExclude[0].getData(kLive), 2);
    EXPECT_EQ(bandMod[0].getData(kLive), 1);
    EXPECT_EQ(wfDisplayOn[0].getData(kLive), 1);
    EXPECT_EQ(nSides[0].getData(kLive), 3);
    EXPECT_EQ(wfPerView[0].getData(kLive), 20);
    // A scale object takes 8 bytes for two floats, the minimum and the height: this axis starts at
    // -80 and covers 90, which puts its top at 10.
    EXPECT_EQ(scaleAct[0].getMinData(kLive), -80.0f);
    EXPECT_EQ(scaleAct[0].getDeltaYData(kLive), 90.0f);
    EXPECT_EQ(scaleNyActY[0].getDeltaYData(kLive), 4.0f);
    EXPECT_EQ(pan[0].getData(kLive), 1234);
    EXPECT_EQ(zoom[0].getData(kLive), 4);
    EXPECT_EQ(fftX[0].getData(kLive), 1);
    EXPECT_EQ(fftGridDiv[0].getData(kLive), 2);
    EXPECT_EQ(psdUnits[0].getData(kLive), 1);
    EXPECT_EQ(tdcrCnvrtBnc0[0].getData(kLive), 3);
    EXPECT_EQ(tdcrCnvrtBnc1[1].getData(kLive), 3);  // display B's input 2 follows
    // The value copied to display B's input 2 must not end up in display A's input 2, which still
    // has its default.
    EXPECT_EQ(tdcrCnvrtBnc1[0].getData(kLive), 0);
    EXPECT_EQ(phaseMinAct[0].getData(kLive), -90.0f);
}

TEST_F(OldLists, DisplayUnitTranslation) {
    // -1: left as it was (markers db 3, pk 3, phase 1).
    struct Case { unsigned code; short db, pk, phase; } cases[] = {
        {0, 0, 1, -1},  {1, 0, 2, -1},  {2, 0, 1, -1},  {3, 0, 2, -1},  {4, 1, 1, -1},
        {5, 1, 2, -1},  {6, 2, 2, -1},  {7, 3, 2, -1},  {8, 0, -1, 0},  {9, 0, -1, 1},
        {10, 0, 1, -1}, {11, 1, 1, -1}, {12, 0, 1, -1}, {13, -1, -1, -1}, {0xFFFF, -1, -1, -1},
    };
    // One stored unit code is split over three separate settings. Code 5 gives db 1 and pk 2 and
    // leaves the phase alone; code 9 sets db to 0 and phase to 1 and leaves pk alone. From 13 on a
    // code is unknown and changes nothing, without an error.
    for (const Case& c : cases) {
        SetUp();
        // The start values have to be something other than the defaults, so that a setting left
        // alone can be told from one that was reset. The value 3 for pk is one that no code in the
        // table produces.
        dbUnits[0].setData(3);
        pkUnits[0].setData(3);
        phaseUnits[0].setData(1);
        ReadOut r = runReader(SerializeQv410VwList, vw(4, c.code));
        ASSERT_EQ(r.result, 0) << c.code << r.screen;
        // A negative entry in the table stands for the start value set above, as 0 is a real unit
        // and could not serve as the mark.
        EXPECT_EQ(dbUnits[0].getData(kLive), c.db < 0 ? 3 : c.db) << c.code;
        EXPECT_EQ(pkUnits[0].getData(kLive), c.pk < 0 ? 3 : c.pk) << c.code;
        EXPECT_EQ(phaseUnits[0].getData(kLive), c.phase < 0 ? 1 : c.phase) << c.code;
    }
}

TEST_F(OldLists, FileListFollowsOnlyFromVersionFour) {
    // Version 3: no file list between the view and the source list.
    ReadOut r3 = runAll(cat({msFft(), vw(3), src(0), inp(), trg()}));
    // If the reader looked for a file list here, it would meet the heading of the source list and
    // report a fault, so an empty screen is part of the proof.
    EXPECT_EQ(r3.result, 0) << r3.screen;
    EXPECT_EQ(r3.screen, "");
    // The reference node keeps its default, while the source type checked next shows that reading
    // went on correctly at the following list.
    EXPECT_STREQ(RefNodeName[0].getData(kLive), "NONE");
    EXPECT_EQ(srcTypeAct.getData(kLive), 2);

    SetUp();
    Bytes all = allFft();
    ReadOut r4 = runAll(all);
    EXPECT_EQ(r4.result, 0) << r4.screen;
    EXPECT_EQ(r4.screen, "");
    EXPECT_EQ(r4.consumed, static_cast<long>(all.size()));
    EXPECT_EQ(PromptForModal.getData(kLive), 1);
    EXPECT_STREQ(RefNodeName[0].getData(kLive), "NODE7");
    EXPECT_EQ(RespNodeDirection[0].getData(kLive), 4);
    EXPECT_EQ(srcTypeAct.getData(kLive), 2);
    // The delay comes from the trigger list, the last in the chain, so all the lists before it
    // must have ended at the right byte.
    EXPECT_EQ(ch2Delay.getBins(kLive), 200);
}

TEST_F(OldLists, SourceListByGroup) {
    // FFT group: sine, noise, chirp and arb settings; amplitudes are unsigned.
    measGroup[0].setData(0);
    // The source list does not say which layout it has. The reader goes by the measurement group
    // in force, so the group has to be set before the read and has to match the argument given to
    // src. In a full file the measurement list, which comes first, takes care of that.
    Bytes b = src(0);
    ReadOut r = runReader(SerializeQv410SrcList, b);
    ASSERT_EQ(r.result, 0) << r.screen;
    EXPECT_EQ(r.consumed, static_cast<long>(b.size()));
    EXPECT_EQ(srcOnAct.getData(kLive), 1);
    EXPECT_EQ(srcTypeAct.getData(kLive), 2);
    EXPECT_EQ(sineFreq1.getData(kLive).fbin, 100u * 4096u);
    EXPECT_EQ(sineFreq2.getData(kLive).fbin, 200u * 4096u);
    // The amplitude takes 16 bits in the file. Read as a signed word, 65535 would turn into -1 and
    // the 40000 of the second amplitude into -25536.
    EXPECT_EQ(srcAmpAct1.getData(kLive), 65535);
    EXPECT_EQ(srcAmpAct1.getRealData(kLive), 65535);
    EXPECT_EQ(srcOffAct.getData(kLive), 1234);
    EXPECT_EQ(srcAmpAct2.getData(kLive), 40000);
    EXPECT_EQ(noiseAmp.getData(kLive), 2500);
    EXPECT_EQ(noiseBurst.getData(kLive), 50.0f);
    EXPECT_EQ(noiseTypeStat.getData(kLive), 2);
    EXPECT_EQ(chirpAmp.getData(kLive), 3000);
    EXPECT_EQ(chirpBurst.getData(kLive), 25.0f);
    EXPECT_EQ(chirpSource.getData(kLive), 1);
    EXPECT_EQ(arbAmp.getData(kLive), 7000);
    EXPECT_EQ(arbSrc.getData(kLive), 2);
    EXPECT_EQ(arbSam.getData(kLive), 15);
    EXPECT_EQ(arbsrcStart.getData(kLive), 99);
    EXPECT_EQ(arbsrcLen.getData(kLive), 300);
    EXPECT_EQ(inpSrcStat.getData(kLive), 1);

    // Octave: the octave cycle time, no chirp.
    SetUp();
    measGroup[0].setData(2);
    // Taken after the reset, this is the value a read must leave in place when its layout has no
    // chirp part.
    const int32_t chirpBefore = chirpAmp.getData(kLive);
    b = src(2);
    r = runReader(SerializeQv410SrcList, b);
    ASSERT_EQ(r.result, 0) << r.screen;
    EXPECT_EQ(r.consumed, static_cast<long>(b.size()));
    EXPECT_EQ(octCycle.getData(kLive), 0.5f);
    EXPECT_EQ(chirpAmp.getData(kLive), chirpBefore);
    // The arb settings come after the part that differs by group, so a correct length here shows
    // that the reader skipped neither too much nor too little.
    EXPECT_EQ(arbsrcLen.getData(kLive), 300);

    // Swept sine.
    SetUp();
    measGroup[0].setData(3);
    b = src(3);
    r = runReader(SerializeQv410SrcList, b);
    ASSERT_EQ(r.result, 0) << r.screen;
    EXPECT_EQ(r.consumed, static_cast<long>(b.size()));
    EXPECT_EQ(sweepAmp.getData(kLive), 65535);
    EXPECT_EQ(sweepIdeal.getData(kLive), 500);
    EXPECT_EQ(sweepUpperTol.getData(kLive), 2.0f);
    EXPECT_EQ(sweepLowerTol.getData(kLive), -1.5f);
    EXPECT_EQ(sweepMaxSource.getData(kLive), 20000);
    EXPECT_EQ(sweepRampOn.getData(kLive), 1);
    EXPECT_EQ(sweepRampRate.getData(kLive), 0.5f);
    EXPECT_EQ(inpSrcStat.getData(kLive), 1);
    EXPECT_EQ(sweepAutoLevel.getData(kLive), 2);

    // Groups from 4 on carry nothing past the spare word.
    SetUp();
    measGroup[0].setData(4);
    // The bytes are those of a full FFT source list, but the reader must not touch the settings in
    // it. It takes the heading of 16 characters, the version word and the spare word, 20 bytes in
    // all, and still reports success.
    r = runReader(SerializeQv410SrcList, src(0));
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.consumed, 16 + 2 + 2);
    // The same bytes load a 1 here when the group is FFT.
    EXPECT_EQ(srcOnAct.getData(kLive), 0);
}

TEST_F(OldLists, InputList) {
    struct Case { short group; short cplRange; } cases[] = {{0, 0}, {3, 1}};
    for (const Case& c : cases) {
        SetUp();
        // The input list has the same bytes for each group, but the coupling setting gets its
        // range by the group: 1 for swept sine (group 3), 0 for FFT. The group must therefore be
        // in force before the list is read.
        measGroup[0].setData(c.group);
        Bytes b = inp();
        ReadOut r = runReader(SerializeQv410InpList, b);
        ASSERT_EQ(r.result, 0) << r.screen;
        EXPECT_EQ(r.consumed, static_cast<long>(b.size()));
        EXPECT_EQ(dbmRef.getData(kLive), 600.0f);
        EXPECT_EQ(autoOffMd.getData(kLive), 1);
        EXPECT_EQ(in1GndStat.getData(kLive), 1);
        EXPECT_EQ(in1CplStat.getRange(kLive), c.cplRange) << c.group;
        EXPECT_EQ(in1CplStat.getData(kLive), 2);
        EXPECT_EQ(in2CplStat.getRange(kLive), c.cplRange) << c.group;
        EXPECT_EQ(in2CplStat.getData(kLive), 1);
        EXPECT_EQ(in2GndStat.getData(kLive), 0);
        EXPECT_EQ(aa2Stat.getData(kLive), 1);
        EXPECT_EQ(aw1Stat.getData(kLive), 1);
        EXPECT_EQ(arm2Stat.getData(kLive), 1);
        EXPECT_EQ(playbackStart.getData(kLive), 4321);
        EXPECT_EQ(playbackLen.getData(kLive), 250);
        EXPECT_EQ(playbackSpeed.getData(kLive), 1);
        // The first input lies within its limits and passes unchanged, the second does not. Both
        // are checked as committed values, since those are what the limits have to hold for.
        EXPECT_EQ(in1RngStat.getRealData(kLive), 10);
        EXPECT_EQ(in2RngStat.getRealData(kLive), 34);  // clamped to the top range
    }
}

TEST_F(OldLists, TriggerList) {
    struct Case { int w0, w1, w2; short mode, src, level; } cases[] = {
        {0, 5, 10, 0, 0, 10},     // free run: no source
        {1, 2, -30, 0, 3, -30},
        {2, 3, 200, 1, 4, 127},   // level clamped
        {2, 0, -200, 1, 1, -127},
    };
    // The stored w0 holds two things at once: 0 is free run, 1 and 2 are modes 0 and 1 with a
    // source. With a source, w1 counts from 0 and loads one higher, so 2 becomes 3. In free run
    // the 5 in w1 is dropped, while the level of 10 is kept.
    for (const Case& c : cases) {
        SetUp();
        Bytes b = trg(c.w0, c.w1, c.w2);
        ReadOut r = runReader(SerializeQv410TrgList, b);
        ASSERT_EQ(r.result, 0) << r.screen;
        EXPECT_EQ(r.consumed, static_cast<long>(b.size()));
        EXPECT_EQ(trigMode.getData(kLive), c.mode) << c.w0;
        EXPECT_EQ(trigSrc.getData(kLive), c.src) << c.w0;
        // Levels are held to -127 to 127 on both sides, so -200 loads as -127, and an out-of-range
        // level does not fail the list.
        EXPECT_EQ(trigLevel.getRealData(kLive), c.level) << c.w2;
        EXPECT_EQ(trigSlope.getData(kLive), 1);
        EXPECT_EQ(ch1Delay.getRealBins(kLive), 100);
        EXPECT_EQ(ch2Delay.getRealBins(kLive), 200);
    }
}

TEST_F(OldLists, BufferEndingEarlyFailsCleanly) {
    // Every cut of a complete set of lists fails, with at most the heading
    // message of the list the cut falls into, and nothing read past it.
    const Bytes all = allFft();
    // The loop covers cuts inside a heading, inside a field and exactly between two lists. The
    // last kind fails too, because the heading of the next list is then missing. The full length
    // is left out, as it would succeed.
    for (size_t n = 0; n < all.size(); ++n) {
        SetUp();
        ReadOut r = runAll(Bytes(all.begin(), all.begin() + static_cast<long>(n)));
        EXPECT_EQ(r.result, 1) << "cut at " << n;
        if (!r.screen.empty()) {
            // The file list is a current-form list with its own heading message.
            const bool heading = r.screen.rfind("Error reading QV410 header:  ", 0) == 0 ||
                                 r.screen.rfind("Error reading header parameters: File List:", 0) == 0;
            EXPECT_TRUE(heading) << "cut at " << n << "\n" << r.screen;
            // The first line break must be the last character, which limits the text to one
            // complete line. Two lists complaining about the same cut would break this.
            EXPECT_EQ(r.screen.find('\n'), r.screen.size() - 1) << "cut at " << n << "\n" << r.screen;
        }
    }
    // Each list alone, cut one byte short.
    struct Case { const char* what; short (*reader)(memPrt*); Bytes b; short group; } cases[] = {
        {"oct", SerializeQv410MsList, msOct(), 0},     {"swept", SerializeQv410MsList, msSwept(), 0},
        {"view", SerializeQv410VwList, vw(), 0},       {"source", SerializeQv410SrcList, src(0), 0},
        {"octave source", SerializeQv410SrcList, src(2), 2},
        {"swept source", SerializeQv410SrcList, src(3), 3},
        {"input", SerializeQv410InpList, inp(), 0},    {"trigger", SerializeQv410TrgList, trg(), 0},
    };
    // The cases are taken by reference and are not const, because each image is shortened in
    // place.
    for (Case& c : cases) {
        SetUp();
        // The two source lists for octave and swept sine need their own group; under group 0 the
        // reader would follow the FFT layout and fail for a reason other than the missing byte.
        measGroup[0].setData(c.group);
        // The cut hits the last field of the list, so the reader has to notice a short read at its
        // very end and not just at a heading.
        c.b.pop_back();
        EXPECT_EQ(runReader(c.reader, c.b).result, 1) << c.what;
    }
}

// ---------------------------------------------------------------------------
// Whole older-model Display files.

namespace {

// An older-model FFT display ("FFT 1", 400 lines, Hanning) with the lists
// above in place of the fixture's measurement and source lists.
dispfile::Builder olderFile() {
    // The builder's own settings and the older lists both describe the measurement, and they have
    // to agree: code 0 with measurement(0), line index 2 in both. The lists are joined in the
    // order the reader expects, with the file list after the view list.
    dispfile::Builder b;
    b.older = true;
    b.measurement(0).lines(2);
    FftMs p;
    p.code = 0;
    p.winA = 2;
    p.rngA = 0;
    p.lines = 2;  // 400 lines, as the leading lengths say
    Bytes lists = cat({msFft(p), vw(), fileList(), src(0), inp(), trg()});
    b.olderLists.assign(lists.begin(), lists.end());
    b.valRf = 0;
    return b;
}

}  // namespace

TEST_F(OldLists, OlderDisplayFileThroughTheTraceManager) {
    dispfile::Builder b = olderFile();
    // The display file is tried with and without its header, and the results must be the same. The
    // builder is changed in place from pass to pass, the settings are reset.
    for (bool withHeader : {false, true}) {
        SetUp();
        b.olderWithHeader = withHeader;
        b.pao = 4;
        dispfile::Built f = b.build();
        memPrt port(static_cast<long>(f.bytes.size()) + 1);
        port.sendBytes(f.bytes.data(), f.bytes.size());
        port.rewind();
        testing::internal::CaptureStdout();
        short r = TraceLord.readTraceDataFile(port);
        std::string screen = testing::internal::GetCapturedStdout();
        ASSERT_EQ(r, 0) << withHeader << "\n" << screen;
        // An exact comparison: apart from the file type, loading an intact file prints nothing, so
        // any warning from one of the lists fails here.
        EXPECT_EQ(screen, "Input File Type: QV410 Display file\n");
        EXPECT_TRUE(TraceLord.isOld410File());
        // The checks use the committed values, since loading a file has to put its settings into
        // force and not leave them as entries.
        EXPECT_EQ(fftMeas[0].getRealData(kLive), 0);
        EXPECT_EQ(fftLineStat[0].getRealData(kLive), 2);
        EXPECT_EQ(windowStat[0].getRealData(kLive), 2);
        EXPECT_EQ(TraceLord.getArrayLen(), 512);
        // 400 lines give 401 points, as both ends of the band count. They are taken from a stored
        // array of 512.
        EXPECT_EQ(TraceLord.getPtsToExtract(), 401);
        EXPECT_EQ(TraceLord.getValRf(), 0);
    }
}

TEST_F(OldLists, OlderDisplayFileConvertsToAscii) {
    clitest::ScratchDir dir;
    ASSERT_TRUE(olderFile().build().writeTo(dir.file("old.41d")));
    clitest::Result r = clitest::run(dir, {"old.41d"});
    ASSERT_EQ(r.rc, 0);
    bool typeShown = false;
    // The flag collects over all screen lines, so the type line may stand anywhere among them.
    for (const std::string& l : r.screen) typeShown |= l.rfind("Input File Type: QV410 Display file", 0) == 0;
    EXPECT_TRUE(typeShown);
    std::vector<std::string> out = dir.lines("old.asc");
    // Each of the 401 points needs a line of its own, and the settings come on top of that.
    ASSERT_GT(out.size(), 401u);
    // Compares whole lines, not parts, so "FFT 1" would not match "FFT 10". The carriage return is
    // added because the lines of the ASCII file end in one.
    auto has = [&](const std::string& line) {
        for (const std::string& l : out)
            if (l == line + "\r") return true;
        return false;
    };
    EXPECT_TRUE(has("Measure Group: FFT"));
    EXPECT_TRUE(has("Measurement: FFT 1"));
    EXPECT_TRUE(has("Num of extracted Points: 401"));
    EXPECT_TRUE(has("Start Freq: 1 kHz"));
    EXPECT_TRUE(has("Span: 25.6 kHz"));
    // The expected text comes from the program's own table, so the test checks that index 2 was
    // chosen and not how its label is spelled.
    EXPECT_TRUE(has(std::string("FFT Lines: ") + fftLineList[2]));
    EXPECT_TRUE(has("Window: Hanning"));
    // Input 1 has EU on, 2.5 EU/V, label 3.
    EXPECT_TRUE(has("EU's/Volt (Ch 1):  2.5 EU/V"));
    EXPECT_TRUE(has(std::string("EU Label: ") + euLblLst[3]));
}

TEST_F(OldLists, DamagedOlderListsNeverCrash) {
    // Every byte of the older lists replaced in turn by a few awkward values:
    // the file is either read or refused, the settings stay within reach.
    const dispfile::Builder good = olderFile();
    const size_t n = good.olderLists.size();
    // Each pass builds a fresh file from the intact builder, so exactly one byte differs at a time
    // and a failure can be traced to it.
    for (size_t i = 0; i < n; ++i) {
        // In the high byte of a 16-bit word, 0x7F gives a very large number, 0x80 a very negative
        // one and 0xFF one just below zero. With a low byte of 2 these are 32514, -32766 and -254.
        for (uint8_t v : {uint8_t{0x7F}, uint8_t{0x80}, uint8_t{0xFF}}) {
            SetUp();
            dispfile::Builder b = good;
            b.olderLists[i] = v;
            dispfile::Built f = b.build();
            memPrt port(static_cast<long>(f.bytes.size()) + 1);
            port.sendBytes(f.bytes.data(), f.bytes.size());
            port.rewind();
            testing::internal::CaptureStdout();
            short r = TraceLord.readTraceDataFile(port);
            // The text is dropped, but the capture has to end here, before the loop can continue,
            // or the next pass could not start its own.
            testing::internal::GetCapturedStdout();
            if (r != 0) continue;
            // For a file that was accepted in spite of the damage, the axis is built from the
            // loaded settings. This is where an index out of its table or an impossible band would
            // do harm. The caller owns the axis and deletes it.
            xAxisT* ax = TraceLord.makeXAxis();
            EXPECT_NE(ax, nullptr) << "byte " << i << " = " << int{v};
            delete ax;
        }
    }
}

TEST_F(OldLists, DamagedOlderFilesAreRefusedWithTheirMessage) {
    // The heading "Meas Settings:" has 14 characters; after it come the version and two more words
    // of 2 bytes each, which puts the code at offset 20.
    const size_t codeAt = 14 + 2 + 2 + 2;                                 // M in the measurement list
    // Counts past the common part, three values of 12 bytes, the span with its 18 bytes and the
    // line setting with 2. Both offsets must follow any change of the older layout, or the test
    // damages another field.
    const size_t windowAt = msCommon(4, 0, 0).size() + 3 * 12 + 18 + 2;  // window A
    const char kType[] = "Input File Type: QV410 Display file\n";
    const char kFormat[] = "Invalid file format: process aborted\n";
    struct Case { const char* what; size_t at; int value; bool cut; std::string screen; } cases[] = {
        // The lists after the failing one still run, and report the headings
        // they miss.
        {"measurement code", codeAt, 15, false, std::string(kType) + kBadMeas},
        // A window past the table is refused with the loaded settings.
        {"window", windowAt, 50, false, std::string(kType) + kFormat},
        // The trigger list runs into the end of the buffer.
        {"lists cut short", 0, 0, true, std::string(kType) + kFormat},
    };
    for (const Case& c : cases) {
        SetUp();
        dispfile::Builder b = olderFile();
        // The trigger list is the last one, so taking bytes off the end leaves the lists before it
        // whole. The row's offset and value are not used in this case.
        if (c.cut)
            b.olderLists.resize(b.olderLists.size() - 20);
        else
            b.olderLists[c.at] = static_cast<uint8_t>(c.value);
        dispfile::Built f = b.build();
        memPrt port(static_cast<long>(f.bytes.size()) + 1);
        port.sendBytes(f.bytes.data(), f.bytes.size());
        port.rewind();
        testing::internal::CaptureStdout();
        short r = TraceLord.readTraceDataFile(port);
        std::string screen = testing::internal::GetCapturedStdout();
        EXPECT_EQ(r, 1) << c.what;
        // Only the start of the screen is compared, because the lists behind the failing one may
        // add messages of their own.
        EXPECT_EQ(screen.substr(0, c.screen.size()), c.screen) << c.what;
        // A refused file must not leave trace data behind that a later step could take for a
        // loaded trace.
        EXPECT_EQ(TraceLord.getData(), nullptr) << c.what;
    }
}
