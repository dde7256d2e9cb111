// Measurement definitions, measurement/view/scale parameters.
#include "model/disp_m.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "settings/startup.h"
#include "shell/errlog.h"
#include "streams/outp.h"

namespace {

// x-axis kinds by their stored values.
enum : int { OTT = -2, TIM = -1, NUL = 0, FRQ = 1, OTF = 2, COR = 3, CAP = 4, SWP = 5, HST = 6,
             RPM = 7, TRK = 8, OCT = 9 };
enum : int { LM = 0, LIN = 1, RE = 3, NYQ = 7 };

// One measurement as the measurement table lists it; `as` >= 0 means "the
// same fields as measurement `as`" (only the name differs).
struct Row {
    short no;
    const char* name;
    short as;
    int bnc, v2norm, dimsnless, xAxis, winUsed, avg;
    const char* units;  // "atom^pwr ..." or "none"
    int view, reg;
};
#define AS(n) n, 0, 0, 0, 0, 0, 0, "", 0, 0
#define ROW -1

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

const Row& resolved(const Row& r) { return r.as < 0 ? r : kRows[r.as]; }

std::vector<ATOMIC_UNIT> parseUnits(const char* text) {
    std::vector<ATOMIC_UNIT> out;
    if (std::strcmp(text, "none") == 0) return out;
    std::istringstream in(text);
    std::string tok;
    while (in >> tok) {
        int a = 0, p = 0;
        std::sscanf(tok.c_str(), "%d^%d", &a, &p);
        out.push_back({static_cast<int8_t>(a), static_cast<int8_t>(p)});
    }
    return out;
}

void expectUnits(const MEASDEF& md, const std::vector<ATOMIC_UNIT>& units) {
    for (int i = 0; i < kUnitAtoms; ++i) {
        const int atom = i < static_cast<int>(units.size()) ? units[i].atom : 0;
        const int pwr = i < static_cast<int>(units.size()) ? units[i].pwr : 0;
        EXPECT_EQ(md.units[i].atom, atom) << "factor " << i;
        EXPECT_EQ(md.units[i].pwr, pwr) << "factor " << i;
    }
}

TEST(MeasTable, EveryMeasurementAsListed) {
    ASSERT_EQ(sizeof kRows / sizeof kRows[0], static_cast<size_t>(kMeasCount));
    for (const Row& row : kRows) {
        const Row& r = resolved(row);
        const MEASDEF& md = ProgList[row.no];
        SCOPED_TRACE(testing::Message() << "measurement " << row.no << " " << row.name);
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
    for (short i : {87, 88}) {
        MEASDEF expected{};
        expected.dimsnless = 1;
        EXPECT_EQ(std::memcmp(&ProgList[i], &expected, sizeof expected), 0) << "record " << i;
    }
    EXPECT_EQ(std::memcmp(&ProgList[kNoMeasDef], zero, sizeof zero), 0);
}

TEST(MeasTable, DefinitionBytesFieldByField) {
    // Freq. Resp. (11): BNC 3, v2norm 0, dimsnless 1, x axis 1, traces 0,
    // window 1, avg 8, then 4^1 2^-1 and 18 empty factors.
    MEASDEF md = ProgList[11];
    memPrt out(64);
    ASSERT_EQ(SerializeMeasDef(out, 1, md), 0);
    ASSERT_EQ(out.getLen(), kMeasDefSize);
    std::vector<uint8_t> expected = {3, 0, 1, 1, 0, 1, 8, 4, 1, 2, 0xFF};
    expected.resize(kMeasDefSize, 0);
    EXPECT_EQ(std::vector<uint8_t>(out.getBase(), out.getBase() + kMeasDefSize), expected);

    MEASDEF back{};
    out.rewind();
    ASSERT_EQ(SerializeMeasDef(out, 0, back), 0);
    EXPECT_EQ(std::memcmp(&back, &ProgList[11], sizeof back), 0);
}

TEST(MeasTable, RangesOfBothDisplays) {
    const rngEnumRange a[kMeasRanges] = {{0, 18, 0}, {19, 32, 19}, {33, 41, 33},
                                         {42, 52, 42}, {53, 71, 53}, {72, 86, 72}};
    const rngEnumRange b[kMeasRanges] = {{0, 18, 1}, {19, 32, 20}, {33, 41, 34},
                                         {42, 52, 43}, {53, 71, 54}, {72, 86, 73}};
    for (int g = 0; g < kMeasRanges; ++g) {
        SCOPED_TRACE(g);
        EXPECT_EQ(mRngListA[g].low, a[g].low);
        EXPECT_EQ(mRngListA[g].high, a[g].high);
        EXPECT_EQ(mRngListB[g].low, b[g].low);
        EXPECT_EQ(mRngListB[g].high, b[g].high);
    }
    // The remembered values of a fresh start (the global objects may have
    // moved range 0 of display A/B only through their own construction).
    EXPECT_EQ(mRngListA[3].last, 42);
    EXPECT_EQ(mRngListB[3].last, 43);
}

TEST(ViewTables, StartUnitsAndScales) {
    const int16_t units[kViewCount] = {5, 4, 4, 4, 4, 0, 0, 4, 5};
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

}  // namespace
