// Measurement definitions, measurement/view/scale parameters.
#include "model/disp_m.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/errlog.h"
#include "model/units.h"
#include "settings/actlist.h"
#include "settings/startup.h"
#include "streams/outp.h"
#include "support/bytes.h"
#include "support/scratch_dir.h"

namespace {

// The range tables as the program starts: copied before any test runs (the
// objects of the table only write range 0's remembered value, with the same
// value the table holds).
struct RangeSnapshot {
    rngEnumRange a[kMeasRanges], b[kMeasRanges];
    // Both members are true arrays, so sizeof covers all kMeasRanges entries and each memcpy takes
    // a whole table in one go.
    RangeSnapshot() {
        std::memcpy(a, mRngListA, sizeof a);
        std::memcpy(b, mRngListB, sizeof b);
    }
};
// Built during static initialization. DispParams copies it back into the live tables around each
// of its tests, and RangesOfBothDisplays checks it in place of the live tables, which other tests
// may have written to.
const RangeSnapshot gStartRanges;

// x-axis kinds by their stored values.
enum : int { OTT = -2, TIM = -1, NUL = 0, FRQ = 1, OTF = 2, COR = 3, CAP = 4, SWP = 5, HST = 6,
             RPM = 7, TRK = 8, OCT = 9 };
// Views by their position in gViewList: 0 is "Log Mag", 1 "Linear Mag", 3 "Real Part", 7
// "Nyquist". The views left out are ones in which no row of the table starts.
enum : int { LM = 0, LIN = 1, RE = 3, NYQ = 7 };

// One measurement as the measurement table lists it; `as` >= 0 means "the
// same fields as measurement `as`" (only the name differs).
struct Row {
    short no;
    const char* name;
    // An index into kRows, followed one step only, so it has to point at a row marked ROW and not
    // at another AS row.
    short as;
    int bnc, v2norm, dimsnless, xAxis, winUsed, avg;
    // Each factor is written as atom^power and separated by blanks, so "4^1 2^-1" is atom 4 to the
    // first power times atom 2 to the power -1.
    const char* units;  // "atom^pwr ..." or "none"
    // The start view, and the start unit setting packed as dbUnits + 4 pkUnits + 16 phaseUnits: 5
    // means dB with peak, 4 peak only, 1 dB only, 0 neither.
    int view, reg;
};
// Fills `as` and pads the remaining fields. The padding is never compared, because the test reads
// those fields through resolved().
#define AS(n) n, 0, 0, 0, 0, 0, 0, "", 0, 0
#define ROW -1

// Row n has to describe measurement n: resolved() indexes by position, while the test looks up the
// program's tables by the `no` field. A row inserted in the middle would shift the target of every
// AS entry behind it.
const Row kRows[] = {
    {0, "FFT 1", ROW, 1, 0, 0, FRQ, 1, 8, "2^1", LM, 5},
    {1, "FFT 2", ROW, 2, 0, 0, FRQ, 1, 8, "4^1", LM, 5},
    {2, "Pwr Spec 1", ROW, 1, 1, 0, FRQ, 1, 8, "2^2", LM, 5},
    {3, "Pwr Spec 2", ROW, 2, 1, 0, FRQ, 1, 8, "4^2", LM, 5},
    {4, "Time 1", ROW, 1, 0, 0, TIM, 0, 0, "1^1", RE, 4},
    {5, "Time 2", ROW, 2, 0, 0, TIM, 0, 0, "3^1", RE, 4},
    {6, "WinTime 1", ROW, 1, 0, 0, TIM, 1, 0, "1^1", RE, 4},
    {7, "WinTime 2", ROW, 2, 0, 0, TIM, 1, 0, "3^1", RE, 4},
    {8, "Orbit", ROW, 3, 0, 0, TIM, 0, 0, "3^1", NYQ, 4},
    {9, "Coherence", ROW, 3, 1, 1, FRQ, 1, 64, "1^2 1^-2", LIN, 0},
    {10, "Cross Spec.", ROW, 3, 1, 0, FRQ, 1, 8, "2^1 4^1", LM, 5},
    {11, "Freq. Resp.", ROW, 3, 0, 1, FRQ, 1, 8, "4^1 2^-1", LM, 1},
    {12, "Capture 1", ROW, 1, 0, 0, CAP, 0, 0, "1^1", RE, 4},
    {13, "Capture 2", ROW, 2, 0, 0, CAP, 0, 0, "3^1", RE, 4},
    {14, "FFTUsrFn1", ROW, 0, 0, 1, NUL, 0, 0, "none", LM, 4},
    {15, "FFTUsrFn2", AS(14)}, {16, "FFTUsrFn3", AS(14)}, {17, "FFTUsrFn4", AS(14)},
    {18, "FFTUsrFn5", AS(14)},
    {19, "AutoCorr.1", ROW, 1, 1, 0, COR, 1, 8, "1^2", RE, 4},
    {20, "AutoCorr.2", ROW, 2, 1, 0, COR, 1, 8, "3^2", RE, 4},
    {21, "X-Corr.", ROW, 3, 1, 0, COR, 1, 8, "1^1 3^1", RE, 4},
    {22, "Time 1", AS(4)}, {23, "Time 2", AS(5)}, {24, "WinTime 1", AS(6)},
    {25, "WinTime 2", AS(7)}, {26, "Capture 1", AS(12)}, {27, "Capture 2", AS(13)},
    {28, "CorrUsrFn1", AS(14)}, {29, "CorrUsrFn2", AS(14)}, {30, "CorrUsrFn3", AS(14)},
    {31, "CorrUsrFn4", AS(14)}, {32, "CorrUsrFn5", AS(14)},
    {33, "Oct. ch1", ROW, 1, 1, 0, OCT, 0, 32, "1^2", LM, 5},
    {34, "Oct. ch2", ROW, 2, 1, 0, OCT, 0, 32, "3^2", LM, 5},
    {35, "Capture 1", AS(12)}, {36, "Capture 2", AS(13)},
    {37, "OctUsrFn1", ROW, 0, 1, 1, NUL, 0, 32, "none", LM, 4},
    {38, "OctUsrFn2", AS(37)}, {39, "OctUsrFn3", AS(37)}, {40, "OctUsrFn4", AS(37)},
    {41, "OctUsrFn5", AS(37)},
    {42, "Lin Spec 1", ROW, 1, 0, 0, SWP, 0, 0, "2^1", LM, 5},
    {43, "Lin Spec 2", ROW, 2, 0, 0, SWP, 0, 0, "4^1", LM, 5},
    {44, "Norm Var1", ROW, 1, 1, 1, SWP, 0, 0, "1^2 1^-2", LIN, 0},
    {45, "Norm Var2", ROW, 2, 1, 1, SWP, 0, 0, "3^2 3^-2", LIN, 0},
    {46, "Cross Spec", ROW, 3, 1, 0, SWP, 0, 0, "2^1 4^1", LM, 5},
    {47, "Freq. Resp.", ROW, 3, 0, 1, SWP, 0, 0, "4^1 2^-1", LM, 1},
    {48, "SSUsrFn1", AS(14)}, {49, "SSUsrFn2", AS(14)}, {50, "SSUsrFn3", AS(14)},
    {51, "SSUsrFn4", AS(14)}, {52, "SSUsrFn5", AS(14)},
    {53, "Lin Spec 1", ROW, 1, 0, 0, OTF, 1, 8, "2^1", LM, 5},
    {54, "Lin Spec 2", ROW, 2, 0, 0, OTF, 1, 8, "4^1", LM, 5},
    {55, "Pwr Spec 1", ROW, 1, 1, 0, OTF, 1, 8, "2^2", LM, 5},
    {56, "Pwr Spec 2", ROW, 2, 1, 0, OTF, 1, 8, "4^2", LM, 5},
    {57, "Time 1", ROW, 1, 0, 0, OTT, 0, 8, "1^1", RE, 4},
    {58, "Time 2", ROW, 2, 0, 0, OTT, 0, 8, "3^1", RE, 4},
    {59, "WinTime 1", ROW, 1, 0, 0, OTT, 1, 8, "1^1", RE, 4},
    {60, "WinTime 2", ROW, 2, 0, 0, OTT, 1, 8, "3^1", RE, 4},
    {61, "RPM Pro.", ROW, 0, 0, 0, RPM, 0, 0, "5^1", RE, 0},
    {62, "Orbit", ROW, 3, 0, 0, OTT, 0, 8, "3^1", NYQ, 4},
    {63, "Track 1", ROW, 1, 0, 0, TRK, 1, 8, "1^1", LM, 5},
    {64, "Track 2", ROW, 1, 0, 0, TRK, 1, 8, "3^1", LM, 5},
    {65, "Capture 1", AS(12)}, {66, "Capture 2", AS(13)},
    {67, "OrdUsrFn1", AS(14)}, {68, "OrdUsrFn2", AS(14)}, {69, "OrdUsrFn3", AS(14)},
    {70, "OrdUsrFn4", AS(14)}, {71, "OrdUsrFn5", AS(14)},
    {72, "Histo 1", ROW, 1, 0, 1, HST, 0, 0, "6^1", RE, 0},
    {73, "Histo 2", ROW, 2, 0, 1, HST, 0, 0, "6^1", RE, 0},
    {74, "PDF 1", ROW, 1, 0, 1, HST, 0, 0, "1^-1", RE, 0},
    {75, "PDF 2", ROW, 2, 0, 1, HST, 0, 0, "3^-1", RE, 0},
    {76, "CDF 1", ROW, 1, 0, 1, HST, 0, 0, "none", RE, 0},
    {77, "CDF 2", ROW, 2, 0, 1, HST, 0, 0, "none", RE, 0},
    {78, "Time 1", AS(4)}, {79, "Time 2", AS(5)}, {80, "Capture 1", AS(12)},
    {81, "Capture 2", ROW, 2, 0, 0, CAP, 0, 0, "1^1", RE, 4},
    {82, "HistUsrFn1", AS(14)}, {83, "HistUsrFn2", AS(14)}, {84, "HistUsrFn3", AS(14)},
    {85, "HistUsrFn4", AS(14)}, {86, "HistUsrFn5", AS(14)},
};
#undef AS
#undef ROW

// Row 22 "Time 1" has as = 4, so its fields come from row 4, while the caller still takes number
// and name from row 22 itself.
const Row& resolved(const Row& r) { return r.as < 0 ? r : kRows[r.as]; }

// Turns "4^1 2^-1" into {4, 1}, {2, -1}, in the order written. "none" gives an empty list, which
// expectUnits reads as all factors zero.
std::vector<ATOMIC_UNIT> parseUnits(const char* text) {
    std::vector<ATOMIC_UNIT> out;
    if (std::strcmp(text, "none") == 0) return out;
    std::istringstream in(text);
    std::string tok;
    while (in >> tok) {
        int a = 0, p = 0;
        // A token without the "^p" part would leave the power at 0.
        std::sscanf(tok.c_str(), "%d^%d", &a, &p);
        out.push_back({static_cast<int8_t>(a), static_cast<int8_t>(p)});
    }
    return out;
}

// Compares all kUnitAtoms factors, not just the listed ones: beyond the end of the list both atom
// and power must be 0, so a stray extra factor fails too.
void expectUnits(const MEASDEF& md, const std::vector<ATOMIC_UNIT>& units) {
    for (int i = 0; i < kUnitAtoms; ++i) {
        const int atom = i < static_cast<int>(units.size()) ? units[i].atom : 0;
        const int pwr = i < static_cast<int>(units.size()) ? units[i].pwr : 0;
        EXPECT_EQ(md.units[i].atom, atom) << "factor " << i;
        EXPECT_EQ(md.units[i].pwr, pwr) << "factor " << i;
    }
}

TEST(MeasTable, EveryMeasurementAsListed) {
    // Has to be fatal and come first: the loop runs over kRows, so a table with too few rows would
    // otherwise pass with measurements left unchecked.
    ASSERT_EQ(sizeof kRows / sizeof kRows[0], static_cast<size_t>(kMeasCount));
    for (const Row& row : kRows) {
        const Row& r = resolved(row);
        const MEASDEF& md = ProgList[row.no];
        SCOPED_TRACE(testing::Message() << "measurement " << row.no << " " << row.name);
        // The name comes from the row itself and not from the resolved one; it is the one thing an
        // AS row does not share.
        EXPECT_STREQ(gMeasNList[row.no], row.name);
        EXPECT_EQ(md.BNC, r.bnc);
        EXPECT_EQ(md.v2norm, r.v2norm);
        EXPECT_EQ(md.dimsnless, r.dimsnless);
        EXPECT_EQ(md.x_axis, r.xAxis);
        EXPECT_EQ(md.traces, 0);
        EXPECT_EQ(md.winUsed, r.winUsed);
        EXPECT_EQ(md.avg, r.avg);
        expectUnits(md, parseUnits(r.units));
        EXPECT_EQ(ImeasViews[row.no], r.view);
        EXPECT_EQ(ImeasUnits[row.no], r.reg);
    }
}

TEST(MeasTable, SpareAndEmptyRecords) {
    const uint8_t zero[kMeasDefSize] = {};
    // getMeasDef hands out these two records when its second argument is 0: 87 for display 0 and
    // 88 for display 1.
    for (short i : {87, 88}) {
        MEASDEF expected{};
        expected.dimsnless = 1;
        EXPECT_EQ(std::memcmp(&ProgList[i], &expected, sizeof expected), 0) << "record " << i;
    }
    // kNoMeasDef differs from the two spare records in that dimsnless is 0 as well, so the whole
    // record is zero bytes.
    EXPECT_EQ(std::memcmp(&ProgList[kNoMeasDef], zero, sizeof zero), 0);
}

TEST(MeasTable, DefinitionBytesFieldByField) {
    // Freq. Resp. (11): BNC 3, v2norm 0, dimsnless 1, x axis 1, traces 0,
    // window 1, avg 8, then 4^1 2^-1 and 18 empty factors.
    MEASDEF md = ProgList[11];
    memPrt out(64);
    // With 1 as second argument the record is written to the port, with 0 it is filled from it.
    // Both directions return 0 on success.
    ASSERT_EQ(SerializeMeasDef(out, 1, md), 0);
    ASSERT_EQ(out.getLen(), kMeasDefSize);
    // One byte per field, then two bytes per factor. The power -1 is stored as the signed byte
    // 0xFF.
    std::vector<uint8_t> expected = {3, 0, 1, 1, 0, 1, 8, 4, 1, 2, 0xFF};
    // Pads the eleven bytes spelled out above with zeros for the empty factors.
    expected.resize(kMeasDefSize, 0);
    EXPECT_EQ(std::vector<uint8_t>(out.getBase(), out.getBase() + kMeasDefSize), expected);

    MEASDEF back{};
    // Goes back to the start of the port, so that the read sees the bytes just written and not the
    // position behind them.
    out.rewind();
    ASSERT_EQ(SerializeMeasDef(out, 0, back), 0);
    EXPECT_EQ(std::memcmp(&back, &ProgList[11], sizeof back), 0);
}

TEST(MeasTable, RangesOfBothDisplays) {
    // The six ranges follow one another without gaps from 0 to 86. The third number is the
    // remembered measurement: the first of the range for this display, the second for the other
    // one, so that at start the two displays show a pair such as 42 and 43.
    const rngEnumRange a[kMeasRanges] = {{0, 18, 0}, {19, 32, 19}, {33, 41, 33},
                                         {42, 52, 42}, {53, 71, 53}, {72, 86, 72}};
    const rngEnumRange b[kMeasRanges] = {{0, 18, 1}, {19, 32, 20}, {33, 41, 34},
                                         {42, 52, 43}, {53, 71, 54}, {72, 86, 73}};
    for (int g = 0; g < kMeasRanges; ++g) {
        SCOPED_TRACE(g);
        EXPECT_EQ(gStartRanges.a[g].low, a[g].low);
        EXPECT_EQ(gStartRanges.a[g].high, a[g].high);
        EXPECT_EQ(gStartRanges.a[g].last, a[g].last);
        EXPECT_EQ(gStartRanges.b[g].low, b[g].low);
        EXPECT_EQ(gStartRanges.b[g].high, b[g].high);
        EXPECT_EQ(gStartRanges.b[g].last, b[g].last);
    }
}

TEST(ViewTables, StartUnitsAndScales) {
    const int16_t units[kViewCount] = {5, 4, 4, 4, 4, 0, 0, 4, 5};
    // Each pair is bottom and height, not bottom and top: {-180, 360} reaches from -180 to 180.
    // There are eleven pairs for nine views, so this table has its own count, kViewScales.
    const float scales[kViewScales][2] = {{-100, 100}, {0, 1},      {0, 1},      {-1, 2},
                                          {-1, 2},     {-180, 360}, {-180, 360}, {-0.1f, 0.2f},
                                          {-100, 100}, {-1, 1},     {-5, 10}};
    const char* names[kViewCount] = {"Log Mag", "Linear Mag", "Mag^2",        "Real Part", "Imag. Part",
                                     "Phase",   "Unwrp. Phase", "Nyquist", "Nichols"};
    for (int v = 0; v < kViewCount; ++v) {
        EXPECT_EQ(IviewUnits[v], units[v]) << v;
        EXPECT_STREQ(gViewList[v], names[v]);
    }
    for (int i = 0; i < kViewScales; ++i) {
        EXPECT_FLOAT_EQ(IviewScale[i][0], scales[i][0]) << i;
        EXPECT_FLOAT_EQ(IviewScale[i][1], scales[i][1]) << i;
    }
}

// ---------------------------------------------------------------------------
// The measurement, view and scale objects of the table.

// Every list back to its defaults, as the run loop does before each file.
class DispParams : public testing::Test {
protected:
    void SetUp() override {
        // Remembered values of the measurement ranges are not part of any
        // slot; put them back as well.
        std::memcpy(mRngListA, gStartRanges.a, sizeof mRngListA);
        std::memcpy(mRngListB, gStartRanges.b, sizeof mRngListB);
        InitialLord.initialize();
        resetAllLists();
    }
    // Tests outside this fixture, such as those of MeasTable and DispParamCtor, do no reset of
    // their own, so the start state is put back afterwards as well.
    void TearDown() override { SetUp(); }
};

// Writes one slot of a parameter to a fresh port and returns exactly the bytes written. Which
// value that is depends on the class: for kLive the view and scale objects write the committed
// value, not the pending one.
std::vector<uint8_t> saved(paramActionObj& p, char slot) {
    memPrt port(256);
    p.Serialize(&port, 1, slot);
    return std::vector<uint8_t>(port.getBase(), port.getBase() + port.getLen());
}

// The reverse of saved(). It sets the slot's entry without committing it: for kLive the committed
// value stays until setParam(ALWAYS_ACT) runs, which several tests use to hold the two apart.
void load(paramActionObj& p, char slot, const std::vector<uint8_t>& bytes) {
    memPrt port(256);
    port.sendBytes(bytes.data(), bytes.size());
    // Without this the read would start behind the bytes just put in.
    port.rewind();
    p.Serialize(&port, 0, slot);
}

// Little-endian images, built independently of the codecs under test.
using bytes::put16;
using bytes::putF32;

TEST_F(DispParams, StartValues) {
    EXPECT_EQ(fftMeas[0].getData(kLive), 0);
    EXPECT_EQ(fftMeas[1].getData(kLive), 1);
    EXPECT_STREQ(fftMeas[0].getStr(kLive), "FFT 1");
    EXPECT_STREQ(fftMeas[1].getStr(kLive), "FFT 2");
    EXPECT_EQ(fftMeas[1].getRange(kLive), 0);
    // The argument of next() is the display wanted, not a direction: next(1) gives the object of
    // display 1 and next(0) that of display 0.
    EXPECT_EQ(fftMeas[0].next(1), &fftMeas[1]);
    EXPECT_EQ(fftMeas[1].next(0), &fftMeas[0]);
    for (int d = 0; d < 2; ++d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(fftView[d].getData(kLive), eLOGMView);
        EXPECT_STREQ(fftView[d].getStr(kLive), "Log Mag");
        EXPECT_EQ(fftView[0].next(d), &fftView[d]);
        EXPECT_EQ(scaleAct[0].next(d), &scaleAct[d]);
        // The scale is held by reference, so the checks see the real objects of the table. axi is
        // 1 for the horizontal scale only, and isTwoD is 1 for both Nyquist scales.
        const struct { scaleAction& s; float bottom, height; int axi, twoD; } scales[] = {
            {scaleAct[d], -100, 100, 0, 0}, {scaleNyActX[d], 0, 100, 1, 1}, {scaleNyActY[d], 0, 100, 0, 1}};
        for (const auto& c : scales) {
            EXPECT_EQ(c.s.getRealMin(), c.bottom);
            EXPECT_EQ(c.s.getRealDeltaY(), c.height);
            // kDead holds the defaults, so just after a reset it must agree with the committed
            // pair.
            EXPECT_EQ(c.s.getMinData(kDead), c.bottom);
            EXPECT_EQ(c.s.axi, c.axi);
            EXPECT_EQ(c.s.isTwoD, c.twoD);
        }
        // Side tables of the measurement parameter.
        const measParAction& m = fftMeas[d];
        for (int i = 0; i < kMeasCount; ++i) {
            EXPECT_EQ(m.measViews[i], ImeasViews[i]);
            EXPECT_EQ(m.measUnits[i], ImeasUnits[i]);
            EXPECT_EQ(m.phaseMins[i], 0.0f);
            // The scale of a measurement is derived from the view it starts in, so this is a
            // lookup through two tables: measurement to view, then view to bottom and height.
            EXPECT_EQ(m.measScale[i][0], IviewScale[ImeasViews[i]][0]);
            EXPECT_EQ(m.measScale[i][1], IviewScale[ImeasViews[i]][1]);
        }
        for (int i = 0; i < 14; ++i) EXPECT_EQ(m.markerMds[i], 0);
        for (int i = 0; i < 30; ++i) EXPECT_EQ(m.uFn_dB_Conv[i], 2);
        EXPECT_EQ(m.withRg, 0);
    }
    // Coherence starts in Linear Mag, whose scale is (0, 1).
    EXPECT_EQ(fftMeas[0].measScale[9][1], 1.0f);
}

TEST_F(DispParams, MeasDefOverTheGroups) {
    const struct { short group; short measA, measB; int xAxis; } cases[] = {
        {0, 0, 1, FRQ}, {1, 19, 20, COR}, {2, 33, 34, OCT},
        {3, 42, 43, SWP}, {4, 53, 54, OTF}, {5, 72, 73, HST},
    };
    for (const auto& c : cases) {
        for (short d = 0; d < 2; ++d) {
            SCOPED_TRACE(testing::Message() << "group " << c.group << " display " << d);
            // Changing the group selects the measurement remembered for that range and display.
            // Group 3 gives 42 on display 0 and 43 on display 1, both with the swept axis.
            fftMeas[d].setRange(c.group);
            const short m = fftMeas[d].getData(kLive);
            EXPECT_EQ(m, d == 0 ? c.measA : c.measB);
            const MEASDEF* md = fftMeas[d].getMeasDef(m, 1);
            EXPECT_EQ(md, &ProgList[m]);
            EXPECT_EQ(md->x_axis, c.xAxis);
        }
    }
}

TEST_F(DispParams, MeasDefSelectors) {
    // Committed 9, working (kLive entry) 21.
    fftMeas[0].setData(9);
    std::vector<uint8_t> b;
    // The stored form is measurement first, then range; 21 lies in range 1, which runs from 19 to
    // 32.
    put16(b, 21);
    put16(b, 1);
    load(fftMeas[0], kLive, b);
    // The selector cases below only prove something while the working and committed values differ,
    // hence the fatal checks.
    ASSERT_EQ(fftMeas[0].getData(kLive), 21);
    ASSERT_EQ(fftMeas[0].getRealData(kLive), 9);

    // A number from 0 to 86 picks that record directly, -1 the working measurement and -2 or lower
    // the committed one. With lv 0 the display's spare record is returned in place of the one
    // asked for. Display 1 was not touched, so its -1 still gives measurement 1.
    const struct { short d, m, lv; short record; } cases[] = {
        {0, 5, 1, 5},   {0, 86, 1, 86}, {0, -1, 1, 21}, {0, -2, 1, 9},   {0, -300, 1, 9},
        {0, 5, 0, 87},  {1, 5, 0, 88},  {1, 43, 1, 43}, {1, -1, 1, 1},
        // Not measurement numbers: the empty record, never past the table.
        {0, 87, 1, kNoMeasDef}, {0, 89, 1, kNoMeasDef}, {0, 90, 1, kNoMeasDef},
        {0, 32767, 1, kNoMeasDef},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "display " << c.d << " m " << c.m << " lv " << c.lv);
        EXPECT_EQ(fftMeas[c.d].getMeasDef(c.m, c.lv), &ProgList[c.record]);
    }
}

TEST_F(DispParams, DamagedMeasurementValuesGiveTheEmptyRecord) {
    // A settings buffer with measurement 300: loaded, and committed.
    std::vector<uint8_t> b;
    // 300 lies past the end of the table. The load itself reports nothing, so the lookup has to
    // keep the index within bounds.
    put16(b, 300);
    put16(b, 0);
    load(fftMeas[0], kLive, b);
    EXPECT_EQ(fftMeas[0].getMeasDef(-1, 1), &ProgList[kNoMeasDef]);
    EXPECT_EQ(fftMeas[0].getMeasDef(fftMeas[0].getData(kLive), 1), &ProgList[kNoMeasDef]);
    // Commits the damaged value, so that the same check also covers the path of selector -2.
    fftMeas[0].setParam(ALWAYS_ACT);
    EXPECT_EQ(fftMeas[0].getMeasDef(-2, 1), &ProgList[kNoMeasDef]);
    // The empty record really is empty: no inputs, no axis, no unit.
    const MEASDEF* md = fftMeas[0].getMeasDef(-2, 1);
    EXPECT_EQ(md->BNC, 0);
    EXPECT_EQ(md->x_axis, NUL);
    EXPECT_EQ(md->units[0].pwr, 0);
}

TEST_F(DispParams, ChangingTheMeasurementResetsViewAndUnits) {
    // reg = dbUnits + 4 pkUnits + 16 phaseUnits.
    const struct { short d, m; int view; short db, pk; } cases[] = {
        {0, 9, LIN, 0, 0},  // Coherence: linear, no peak suffix
        {0, 11, LM, 1, 0},  // Freq. Resp.: dB, no peak suffix
        {0, 8, NYQ, 0, 1},  {0, 61, RE, 0, 0}, {0, 0, LM, 1, 1},
        {1, 44, LIN, 0, 0}, {1, 62, NYQ, 0, 1}, {1, 72, RE, 0, 0}, {1, 3, LM, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "display " << c.d << " measurement " << c.m);
        // Taken before the change, to show later that the other display keeps its view and units.
        const short other = fftView[1 - c.d].getData(kLive);
        const short otherReg = fftUnits[1 - c.d].getRegistrationData();
        phaseUnits[c.d].setData(1);  // radians, to see it go back to degrees
        // One call changes the measurement and also resets the view and the units of this display.
        // The working and the committed value are both set at once, so no setParam is needed.
        fftMeas[c.d].setData(c.m);
        EXPECT_EQ(fftMeas[c.d].getData(kLive), c.m);
        EXPECT_EQ(fftMeas[c.d].getRealData(kLive), c.m);
        EXPECT_EQ(fftView[c.d].getData(kLive), c.view);
        EXPECT_EQ(fftView[c.d].getRealData(kLive), c.view);
        // The phase unit would add 16 if it were still radians: Freq. Resp. would give 17 where 1
        // is expected.
        EXPECT_EQ(fftUnits[c.d].getRegistrationData(), c.db + 4 * c.pk);
        EXPECT_EQ(dbUnits[c.d].getData(kLive), c.db);
        EXPECT_EQ(pkUnits[c.d].getData(kLive), c.pk);
        EXPECT_EQ(phaseUnits[c.d].getData(kLive), 0);
        EXPECT_EQ(fftView[1 - c.d].getData(kLive), other);
        EXPECT_EQ(fftUnits[1 - c.d].getRegistrationData(), otherReg);
    }
}

TEST_F(DispParams, SetRangeKeepsViewAndUnits) {
    fftMeas[1].setData(44);  // Norm Var2: Linear Mag, linear units
    ASSERT_EQ(fftView[1].getData(kLive), LIN);
    ASSERT_EQ(fftUnits[1].getRegistrationData(), 0);
    // 44 was set directly and did not become the remembered value of range 3, so setRange goes to
    // 43, the start value for this display.
    fftMeas[1].setRange(3);
    EXPECT_EQ(fftMeas[1].getData(kLive), 43);
    EXPECT_STREQ(fftMeas[1].getStr(kLive), "Lin Spec 2");
    // 43 would start in Log Mag with dB and peak units.
    EXPECT_EQ(fftView[1].getData(kLive), LIN);
    EXPECT_EQ(fftUnits[1].getRegistrationData(), 0);
}

TEST_F(DispParams, OutOfRangeMeasurementIsIgnored) {
    // Coherence is a telling start value: with Linear Mag and unit setting 0 it differs from
    // measurement 0, so a fall back to the default would show in the view and units too.
    fftMeas[0].setData(9);
    // -1 is a selector for getMeasDef but no valid measurement to set, and neither are the numbers
    // of the records behind 86. setData leaves everything as it was.
    for (short m : {-1, 87, 89, 32767}) {
        fftMeas[0].setData(m);
        EXPECT_EQ(fftMeas[0].getData(kLive), 9) << m;
        EXPECT_EQ(fftMeas[0].getRealData(kLive), 9) << m;
        EXPECT_EQ(fftView[0].getData(kLive), LIN) << m;
        EXPECT_EQ(fftUnits[0].getRegistrationData(), 0) << m;
    }
}

TEST_F(DispParams, MeasurementBytes) {
    // Range 4 brings up 54 on display 1, which is stored as the bytes 54, 0, 4, 0.
    fftMeas[1].setRange(4);  // 54, range 4
    std::vector<uint8_t> expected;
    put16(expected, 54);
    put16(expected, 4);
    EXPECT_EQ(fftMeas[1].getSerSize(), 4);
    EXPECT_EQ(saved(fftMeas[1], kLive), expected);
}

TEST_F(DispParams, ViewBytesAndArrays) {
    // The view takes 2 bytes, the nine units 2 each and the eleven scale pairs 8 each: 2 + 18 + 88
    // = 108.
    EXPECT_EQ(fftView[0].getSerSize(), 108);
    fftView[0].setData(eREALView);
    // Written straight into the working entry, past setData, so that the committed view stays
    // eREALView; that is the one expected in the saved bytes.
    fftView[0].mData[kLive] = eNYQUESTView;  // pending, not committed
    std::vector<uint8_t> expected;
    put16(expected, eREALView);
    for (int u : {5, 4, 4, 4, 4, 0, 0, 4, 5}) put16(expected, u);
    for (float f : {-100.f, 100.f, 0.f, 1.f, 0.f, 1.f, -1.f, 2.f, -1.f, 2.f, -180.f, 360.f, -180.f,
                    360.f, -0.1f, 0.2f, -100.f, 100.f, -1.f, 1.f, -5.f, 10.f})
        putF32(expected, f);
    EXPECT_EQ(saved(fftView[0], kLive), expected);

    // Loading any slot replaces the one pair of arrays.
    std::vector<uint8_t> in;
    put16(in, eMAG2View);
    // Values that differ at each position, so that a swapped or shifted entry shows up: unit 8
    // becomes 16 + 8 = 24, and the last float, number 21, becomes 10.5.
    for (int u = 0; u < kViewCount; ++u) put16(in, 16 + u);
    for (int i = 0; i < 2 * kViewScales; ++i) putF32(in, 0.5f * i);
    load(fftView[0], kStopped, in);
    EXPECT_EQ(fftView[0].getData(kStopped), eMAG2View);
    // The view belongs to the slot while the arrays are shared: loading kStopped leaves the
    // committed view alone but changes the arrays for all slots.
    EXPECT_EQ(fftView[0].getRealData(kLive), eREALView);
    EXPECT_EQ(fftView[0].viewUnits[8], 24);
    EXPECT_EQ(fftView[0].viewScale[10][1], 10.5f);
    EXPECT_EQ(saved(fftView[0], kStopped), in);
    // The defaults come back from kDead.
    fftView[0].slotToSlot(kDead, kLive);
    EXPECT_EQ(fftView[0].viewUnits[8], 5);
    EXPECT_EQ(fftView[0].viewScale[10][1], 10.0f);
    EXPECT_EQ(fftView[0].getData(kLive), eLOGMView);
}

TEST_F(DispParams, ViewSlotCopies) {
    // Changes the arrays directly, so that each copy below shows whether it carries them along.
    // The default for this unit is 4.
    fftView[1].viewUnits[2] = 7;
    fftView[1].viewScale[3][0] = -3.0f;
    // kLive to kStopped copies the view only.
    fftView[1].slotToSlot(kLive, kStopped);
    EXPECT_EQ(fftView[1].deadUnits[2], 4);
    // To kDead keeps the arrays as the reset copy...
    fftView[1].slotToSlot(kLive, kDead);
    EXPECT_EQ(fftView[1].deadUnits[2], 7);
    EXPECT_EQ(fftView[1].deadScale[3][0], -3.0f);
    fftView[1].viewUnits[2] = 1;
    // ...and only kDead to kLive brings them back.
    fftView[1].slotToSlot(kStopped, kLive);
    EXPECT_EQ(fftView[1].viewUnits[2], 1);
    fftView[1].slotToSlot(kDead, kLive);
    EXPECT_EQ(fftView[1].viewUnits[2], 7);
    // Restore the start copy for the other tests.
    std::memcpy(fftView[1].deadUnits, IviewUnits, sizeof IviewUnits);
    // Later copies from kDead to kLive read these arrays, so values left over from here would come
    // back as the defaults.
    std::memcpy(fftView[1].deadScale, IviewScale, sizeof IviewScale);
}

TEST_F(DispParams, ScaleBytesCommitAndCopy) {
    scaleAction& s = scaleAct[0];
    // Two 32-bit floats, the bottom first and then the height.
    EXPECT_EQ(s.getSerSize(), 8);
    std::vector<uint8_t> committed;
    putF32(committed, -100.0f);
    putF32(committed, 100.0f);

    // A load sets the slot's entries; kLive still saves the committed pair.
    std::vector<uint8_t> in;
    putF32(in, -40.0f);
    putF32(in, 60.0f);
    load(s, kLive, in);
    EXPECT_EQ(s.getMinData(kLive), -40.0f);
    EXPECT_EQ(s.getDeltaYData(kLive), 60.0f);
    // The loaded pair is only pending here, so the bytes for kLive are still the old ones until
    // setParam commits it.
    EXPECT_EQ(saved(s, kLive), committed);
    s.setParam(ALWAYS_ACT);
    EXPECT_EQ(saved(s, kLive), in);

    // Other slots save their entries; a copy into kLive commits at once.
    EXPECT_EQ(saved(s, kDead), committed);
    // Unlike a load, this needs no setParam afterwards: the committed bottom and height change
    // with the copy.
    s.slotToSlot(kDead, kLive);
    EXPECT_EQ(s.getRealMin(), -100.0f);
    EXPECT_EQ(s.getRealDeltaY(), 100.0f);
    s.slotToSlot(kLive, kStopped);
    EXPECT_EQ(saved(s, kStopped), committed);
}

TEST_F(DispParams, ScaleTexts) {
    // The most negative finite float, not a true infinity. As a height it is shown as "-inf", and
    // it is passed on unchanged as the value per division.
    const float kInf = -3.4028235e38f;
    const struct {
        const char* name;
        // Division settings as the cases use them: 0 means 8 divisions, 1 means 10 and 3 means 15,
        // so a height of 30 gives 30 / 15 = 2. With the grid off, the whole height counts as one
        // division.
        short meas, view, db, grid, div;
        short axi;
        float height;
        const char* text;
        // The number left in the scale's y. It can differ from the text: with a linear unit on Log
        // Mag the text gives the whole height, 100 / 20 = 5, while y is still per division, 5 / 10
        // = 0.5.
        float perDiv;
    } cases[] = {
        {"start settings", 0, LM, 1, 1, 1, 0, 100, "10 ", 10},
        {"linear unit on Log Mag: 100 / 20, whole height", 0, LM, 0, 1, 1, 0, 100, "5 ", 0.5f},
        {"power unit on Log Mag: 100 / 10", 2, LM, 0, 1, 1, 0, 100, "10 ", 1},
        {"grid off", 0, LM, 1, 0, 1, 0, 100, "100 ", 100},
        {"8 divisions", 0, LM, 1, 1, 0, 0, 100, "12.5 ", 12.5f},
        {"15 divisions", 0, LM, 1, 1, 3, 0, 30, "2 ", 2},
        {"damaged division setting counts as 10", 0, LM, 1, 1, 9, 0, 100, "10 ", 10},
        {"linear display, linear unit", 0, LIN, 0, 1, 1, 0, 1, "100 m", 0.1f},
        {"linear display, dB unit", 0, LIN, 1, 1, 1, 0, 100, "10 ", 10},
        {"horizontal scale ignores dB", 0, LM, 1, 1, 1, 1, 100, "10 ", 10},
        {"horizontal scale, linear unit on Log Mag", 0, LM, 0, 1, 1, 1, 100, "100 ", 10},
        {"minus infinity", 0, LM, 1, 0, 1, 0, kInf, "-inf", kInf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before the view and dB settings, because setting a measurement resets both
        // to its own start values.
        fftMeas[0].setData(c.meas);
        fftView[0].setData(c.view);
        dbUnits[0].setData(c.db);
        fftGrid[0].setData(c.grid);
        fftGridDiv[0].setData(c.div);
        // Brings the unit list of display 0 in line with the settings just made, before the text
        // is asked for.
        updateUnitList(0, 1);
        scaleAction& s = c.axi ? scaleNyActX[0] : scaleAct[0];
        s.setData(-100.0f, c.height);
        // kDead does not make the text fall back to the default height: the expected strings
        // follow the height just set.
        EXPECT_STREQ(s.getStr(kDead), c.text);
        EXPECT_FLOAT_EQ(s.y, c.perDiv);
    }
}

TEST_F(DispParams, ScaleTextUsesItsOwnDisplay) {
    // Only display 1 leaves dB. Its text becomes 100 / 20 = 5, while display 0 still shows 100 /
    // 10 divisions = 10.
    dbUnits[1].setData(0);
    updateUnitList(1, 1);
    EXPECT_STREQ(scaleAct[0].getStr(kLive), "10 ");
    EXPECT_STREQ(scaleAct[1].getStr(kLive), "5 ");
}

// The two lines a failed check leaves in the log.
std::vector<std::string> assertionLines(const std::function<void()>& build) {
    ScratchDir dir;
    // Kept as a string copy, so that the name is still there after the log has been redirected.
    const std::string oldName = elog.getFileName();
    const std::string log = dir.file("log.txt");
    elog.setFileName(log.c_str());
    // Comes after the redirection, so it is the scratch log that is emptied and not the regular
    // one. What is in it afterwards was written by build().
    elog.clear();
    build();
    // The regular log is back in use before any result is checked.
    elog.setFileName(oldName.c_str());
    std::ifstream in(log);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

TEST(DispParamCtor, BatteryBitIsRequired) {
    // Objects of list 15 are registered nowhere; the range table the
    // measurement parameter writes into is restored afterwards.
    rngEnumRange keepA[kMeasRanges];
    std::memcpy(keepA, mRngListA, sizeof keepA);
    // The list word places the objects outside the registered lists, so these temporary objects do
    // not take the place of the real parameters.
    const uint32_t nowhere = flagsWord(0, NEVER_ACT, false, nlLst);
    // The first argument is the battery bit, bit 0x01 of the priority word, which both
    // constructors check.
    const short noBatt = prioWord(false, false, 10, 1);
    const short batt = prioWord(true, false, 10, 1);

    // The lambdas capture by reference and run later, inside assertionLines; the words they use
    // are locals of this test and live long enough. An empty list of lines means the check must
    // stay silent.
    const struct { const char* name; std::function<void()> build; std::vector<std::string> lines; } cases[] = {
        {"measurement", [&] { measParAction m(0, 0, 0, nowhere, noBatt); },
         {"bprior & 0x01 FAILED: ", "..\\CODE\\SRC\\DISP_M line 385"}},
        {"view", [&] { viewParAction v(0, nowhere, noBatt); },
         {"bprior & 0x01 FAILED: ", "..\\CODE\\SRC\\DISP_M line 487"}},
        {"measurement with battery", [&] { measParAction m(0, 0, 0, nowhere, batt); }, {}},
        {"view with battery", [&] { viewParAction v(0, nowhere, batt); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(assertionLines(c.build), c.lines);
    }
    std::memcpy(mRngListA, keepA, sizeof keepA);

    // The object is built all the same.
    measParAction m(0, 0, 0, nowhere, noBatt);
    // The failed check only writes to the log. The constructor carries on and fills its side
    // tables, so Coherence still starts in Linear Mag.
    EXPECT_EQ(m.measViews[9], LIN);
    // Selector -1 reads the working value, which is 0 in the new object, and so gives the first
    // record.
    EXPECT_EQ(m.getMeasDef(-1, 1), &ProgList[0]);
    // Building m wrote to the range table once more, after the first restore, so it is put back a
    // second time.
    std::memcpy(mRngListA, keepA, sizeof keepA);
}

}  // namespace
