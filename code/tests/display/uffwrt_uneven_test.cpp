// UFF dataset 58 of the swept-sine, order and octave displays, converted by
// the built program and compared line by line with the text the dataset
// layout gives: the even form (minimum and increment on line 9) for evenly
// spaced x values, the uneven form (spacing 0, each value preceded by its x)
// for a logarithmic sweep, octave bands and the RPM of a tracked order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/dispfile_builder.h"
#include "support/wffile_builder.h"

using clitest::ScratchDir;
using clitest::crlfLines;

namespace {

std::string e13(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%13.5E", v);
    return b;
}

// Ramp point i of the builder: (i + 1, -(i + 1) / 2).
double rampRe(int i) { return i + 1; }
double rampIm(int i) { return -(i + 1) / 2.0; }

const char kSaveDate[] = "03-Feb-97 14:05:09";
const dispfile::ByteVec kSaveTime = {9, 0, 5, 0, 14, 0, 2, 3, 2, 97, 0, 0, 0, 0};
const char kFixed[] = "         0    0    0    0 NONE                 NONE                ";

// Line 8 with the default nodes ("NONE", number 1, scalar direction).
std::string nodeLine(int funcType) {
    char b[100];
    std::snprintf(b, sizeof b, "%5d         0    0         0 NONE               1   0 NONE               1   0",
                  funcType);
    return b;
}
// Lines 10 to 12 in the numbered form.
std::string typeLine(int type) {
    char b[100];
    std::snprintf(b, sizeof b, "%10d    0    0    0 NONE                 NONE                ", type);
    return b;
}

// A whole dataset: lines 1 to 7, the given lines 8 to 13, the values six to
// a line (the last line holding what is left), and the closing "-1".
std::vector<std::string> dataset(const std::vector<std::string>& records, const std::vector<double>& values) {
    std::vector<std::string> L = {"    -1", "    58", "NONE", "NONE", kSaveDate, "NONE", "NONE"};
    L.insert(L.end(), records.begin(), records.end());
    for (size_t i = 0; i < values.size(); i += 6) {
        std::string l;
        for (size_t k = i; k < i + 6 && k < values.size(); ++k) l += e13(values[k]);
        L.push_back(l);
    }
    L.push_back("    -1");
    return L;
}

// The values of n ramp points, each preceded by x(i) when x is given;
// complex points give the real and the imaginary part.
std::vector<double> values(int n, bool complex, std::function<double(int)> x = nullptr) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) {
        if (x) v.push_back(x(i));
        v.push_back(rampRe(i));
        if (complex) v.push_back(rampIm(i));
    }
    return v;
}

// x of point i of a logarithmic sweep of n points from lo to hi.
double logSweepX(int i, int n, double lo, double hi) { return lo * std::pow(std::pow(hi / lo, 1.0 / (n - 1)), i); }

// Converts the built display with /Ouff (and more options) into in.uff.
struct Converted {
    clitest::Result run;
    std::string text;
};
Converted convert(const ScratchDir& dir, dispfile::Builder b, std::vector<std::string> opts = {}) {
    b.saveTime = kSaveTime;
    b.build().writeTo(dir.file("in.41d"));
    opts.insert(opts.begin(), "/Ouff");
    opts.push_back("in.41d");
    Converted c;
    c.run = clitest::run(dir, opts);
    c.text = dir.read("in.uff");
    return c;
}

void expectLines(const std::string& text, const std::vector<std::string>& want) {
    const std::vector<std::string> got = crlfLines(text);
    for (size_t i = 0; i < want.size() && i < got.size(); ++i) ASSERT_EQ(got[i], want[i]) << "line " << i + 1;
    ASSERT_EQ(got.size(), want.size());
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

const char kUnevenLine9Cplx[] = "         5       200         0  0.00000E+00  0.00000E+00  0.00000E+00";

// A display of one measurement with the builder's defaults.
dispfile::Builder display(int meas) {
    dispfile::Builder b;
    b.measurement(meas);
    return b;
}

// Frequency response of a 200-point sweep from 1 kHz to 20 kHz.
dispfile::Builder sweepResponse(int type, int points = 200) {
    dispfile::Builder b = display(47);
    b.sweepPoints(points).setEnum("sweepTypeStat", type);
    return b;
}

// A track ("Track 1" 63, "Track 2" 64) of 20 points measured at the RPM
// 500 + 10 i^2.
dispfile::Builder track(int meas = 63) {
    dispfile::Builder b = display(meas);
    b.trace = dispfile::ramp(20);
    b.valRf = 2;
    for (int i = 0; i < 20; ++i) {
        b.ref.push_back(static_cast<float>(500 + 10 * i * i));
        b.ref.push_back(0.0f);
    }
    return b;
}

}  // namespace

TEST(UffUneven, WholeDatasets) {
    struct Row {
        const char* label;
        std::function<dispfile::Builder()> make;
        std::vector<std::string> records;  // lines 8 to 13
        std::vector<double> values;
    };
    const std::vector<Row> rows = {
        {"linear sweep, frequency response: even, increment 19000 / 199 Hz",
         [] { return sweepResponse(0); },
         {nodeLine(4), "         5       200         1  1.00000E+03  9.54774E+01  0.00000E+00", typeLine(18),
          typeLine(1), typeLine(1), kFixed},
         values(200, true)},
        {"logarithmic sweep, frequency response: (x, re, im) triples",
         [] { return sweepResponse(1); },
         {nodeLine(4), kUnevenLine9Cplx, typeLine(18), typeLine(1), typeLine(1), kFixed},
         values(200, true, [](int i) { return logSweepX(i, 200, 1000.0, 20000.0); })},
        {"third-octave spectrum, 25 to 80 Hz: (x, power) pairs, the total band left out",
         [] { return display(33).octaveBands(9, 10, 1); },
         {nodeLine(2), "         2         6         0  0.00000E+00  0.00000E+00  0.00000E+00", typeLine(18),
          typeLine(1), kFixed, kFixed},
         {25, 1, 31.5, 2, 40, 3, 50, 4, 63, 5, 80, 6}},
        {"order power spectrum, 100 lines of 0.1 order: even, real",
         [] { return display(55); },
         {nodeLine(2), "         2       101         1  0.00000E+00  1.00000E-01  0.00000E+00", typeLine(20),
          typeLine(1), kFixed, kFixed},
         values(101, false)},
        {"order track against RPM: (rpm, re, im) triples",
         [] { return track(); },
         {nodeLine(1), "         5        20         0  0.00000E+00  0.00000E+00  0.00000E+00", typeLine(19),
          typeLine(1), kFixed, kFixed},
         values(20, true, [](int i) { return 500.0 + 10.0 * i * i; })},
        {"FFT linear spectrum, as before",
         [] { return display(0); },
         {nodeLine(12), "         5       401         1  0.00000E+00  2.56000E+02  0.00000E+00", typeLine(18),
          typeLine(1), kFixed, kFixed},
         values(401, true)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        ScratchDir dir;
        Converted c = convert(dir, row.make());
        ASSERT_EQ(c.run.rc, 0);
        expectLines(c.text, dataset(row.records, row.values));
    }
}

// The header records of every swept-sine, order and octave measurement:
// function type (line 8), ordinate type, point count and spacing (line 9),
// abscissa type (line 10), and the denominator of the two-channel ones
// (line 12).
TEST(UffUneven, HeaderRecordsOfTheMeasurements) {
    struct Row {
        const char* label;
        std::function<dispfile::Builder()> make;
        int funcType;
        const char* line9;  // its first three fields
        int absType;
        bool twoChannel;
    };
    auto sweep = [](int meas) { return [meas] { return display(meas).sweepPoints(10); }; };
    auto meas = [](int m) { return [m] { return display(m); }; };
    const char kSweep[] = "         5        10         1";
    const char kOrderSpec[] = "         5       101         1";
    const char kOrderPwr[] = "         2       101         1";
    const char kOrderTime[] = "         2       512         1";
    const char kTrack[] = "         5        20         0";
    const char kThirds[] = "         2        33         0";
    const std::vector<Row> rows = {
        {"swept sine Lin Spec 1", sweep(42), 12, kSweep, 18, false},
        {"swept sine Lin Spec 2", sweep(43), 12, kSweep, 18, false},
        {"swept sine Cross Spec", sweep(46), 3, kSweep, 18, true},
        {"swept sine Freq. Resp.", sweep(47), 4, kSweep, 18, true},
        {"order Lin Spec 1", meas(53), 12, kOrderSpec, 20, false},
        {"order Lin Spec 2", meas(54), 12, kOrderSpec, 20, false},
        {"order Pwr Spec 1", meas(55), 2, kOrderPwr, 20, false},
        {"order Pwr Spec 2 with PSD units", [] { return display(56).setEnum("psdUnits", 1); }, 9, kOrderPwr, 20,
         false},
        {"order Time 1", meas(57), 1, kOrderTime, 17, false},
        {"order Time 2", meas(58), 1, kOrderTime, 17, false},
        {"order WinTime 1", meas(59), 1, kOrderTime, 17, false},
        {"order WinTime 2", meas(60), 1, kOrderTime, 17, false},
        {"order Track 1", [] { return track(63); }, 1, kTrack, 19, false},
        {"order Track 2", [] { return track(64); }, 1, kTrack, 19, false},
        {"octave Oct. ch1, 33 third-octave bands", meas(33), 2, kThirds, 18, false},
        {"octave Oct. ch2, 33 third-octave bands", meas(34), 2, kThirds, 18, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        ScratchDir dir;
        Converted c = convert(dir, row.make());
        ASSERT_EQ(c.run.rc, 0);
        const std::vector<std::string> got = crlfLines(c.text);
        ASSERT_GE(got.size(), 14u);
        EXPECT_EQ(got[7], nodeLine(row.funcType));
        EXPECT_EQ(got[8].substr(0, 30), row.line9);
        EXPECT_EQ(got[9], typeLine(row.absType));
        EXPECT_EQ(got[10], typeLine(1));
        EXPECT_EQ(got[11], row.twoChannel ? typeLine(1) : kFixed);
    }
}

// The last data line holds what is left of the six values a line: for
// triples one or two, for pairs one to three, for even data the rest.
TEST(UffUneven, LineBreaks) {
    struct Row {
        const char* label;
        std::function<dispfile::Builder()> make;
        std::string line9;
        int n;
        bool complex;
        std::function<double(int)> x;  // null for the even form
        size_t dataLines, lastLine;    // data lines, values on the last one
    };
    auto logX = [](int n) { return [n](int i) { return logSweepX(i, n, 1000.0, 20000.0); }; };
    auto octaves = [](int bands) {
        return [bands] { return display(34).octaveBands(5, 4 + bands, 0); };  // full octaves up to 1 kHz
    };
    // Full octave k is centred on 32000 / 2^k Hz, the table value of 1 kHz
    // and below being 1000, 500, 250, 125, 63, 31.5.
    const double kOct[] = {31.5, 63, 125, 250, 500, 1000};
    auto octX = [&kOct](int bands) { return [&kOct, bands](int i) { return kOct[6 - bands + i]; }; };
    auto orders = [](float maxOrder) {
        return [maxOrder] { return display(56).orders(maxOrder, 0.1f); };
    };
    const char kEvenSweep[] = "         1  1.00000E+03";
    const std::vector<Row> rows = {
        {"log sweep, 199 triples", [] { return sweepResponse(1, 199); },
         "         5       199         0  0.00000E+00  0.00000E+00  0.00000E+00", 199, true, logX(199), 100, 3},
        {"log sweep, 200 triples", [] { return sweepResponse(1, 200); }, kUnevenLine9Cplx, 200, true, logX(200), 100,
         6},
        {"log sweep, 201 triples", [] { return sweepResponse(1, 201); },
         "         5       201         0  0.00000E+00  0.00000E+00  0.00000E+00", 201, true, logX(201), 101, 3},
        {"linear sweep, 199 points", [] { return sweepResponse(0, 199); }, std::string("         5       199") +
         kEvenSweep + "  9.59596E+01  0.00000E+00", 199, true, nullptr, 67, 2},
        {"linear sweep, 200 points", [] { return sweepResponse(0, 200); }, std::string("         5       200") +
         kEvenSweep + "  9.54774E+01  0.00000E+00", 200, true, nullptr, 67, 4},
        {"linear sweep, 201 points", [] { return sweepResponse(0, 201); }, std::string("         5       201") +
         kEvenSweep + "  9.50000E+01  0.00000E+00", 201, true, nullptr, 67, 6},
        {"4 octave bands, pairs", octaves(4), "         2         4         0  0.00000E+00  0.00000E+00  0.00000E+00",
         4, false, octX(4), 2, 2},
        {"5 octave bands, pairs", octaves(5), "         2         5         0  0.00000E+00  0.00000E+00  0.00000E+00",
         5, false, octX(5), 2, 4},
        {"6 octave bands, pairs", octaves(6), "         2         6         0  0.00000E+00  0.00000E+00  0.00000E+00",
         6, false, octX(6), 2, 6},
        {"order power spectrum, 199 values", orders(19.8f),
         "         2       199         1  0.00000E+00  1.00000E-01  0.00000E+00", 199, false, nullptr, 34, 1},
        {"order power spectrum, 200 values", orders(19.9f),
         "         2       200         1  0.00000E+00  1.00000E-01  0.00000E+00", 200, false, nullptr, 34, 2},
        {"order power spectrum, 201 values", orders(20.0f),
         "         2       201         1  0.00000E+00  1.00000E-01  0.00000E+00", 201, false, nullptr, 34, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        ScratchDir dir;
        Converted c = convert(dir, row.make());
        ASSERT_EQ(c.run.rc, 0);
        const std::vector<std::string> got = crlfLines(c.text);
        ASSERT_GE(got.size(), 14u);
        EXPECT_EQ(got[8], row.line9);
        const std::vector<std::string> want =
            dataset(std::vector<std::string>(got.begin() + 7, got.begin() + 13), values(row.n, row.complex, row.x));
        expectLines(c.text, want);
        EXPECT_EQ(got.size(), 7 + 6 + row.dataLines + 1);
        EXPECT_EQ(got[got.size() - 2].size(), 13 * row.lastLine);
    }
}

TEST(UffUneven, AppendAfterAnEvenDataset) {
    ScratchDir dir;
    dispfile::Builder even = sweepResponse(0), uneven = sweepResponse(1);
    even.saveTime = uneven.saveTime = kSaveTime;
    even.build().writeTo(dir.file("even.41d"));
    uneven.build().writeTo(dir.file("uneven.41d"));
    ASSERT_EQ(clitest::run(dir, {"/Ouff", "even.41d", "alone.uff"}).rc, 0);
    ASSERT_EQ(clitest::run(dir, {"/Ouff", "uneven.41d", "alone2.uff"}).rc, 0);
    ASSERT_EQ(clitest::run(dir, {"/Ouff", "even.41d", "both.uff"}).rc, 0);
    ASSERT_EQ(clitest::run(dir, {"/Ouff", "/A", "uneven.41d", "both.uff"}).rc, 0);

    std::vector<std::string> want = dataset(
        {nodeLine(4), "         5       200         1  1.00000E+03  9.54774E+01  0.00000E+00", typeLine(18),
         typeLine(1), typeLine(1), kFixed},
        values(200, true));
    const std::vector<std::string> second =
        dataset({nodeLine(4), kUnevenLine9Cplx, typeLine(18), typeLine(1), typeLine(1), kFixed},
                values(200, true, [](int i) { return logSweepX(i, 200, 1000.0, 20000.0); }));
    want.insert(want.end(), second.begin(), second.end());
    expectLines(dir.read("both.uff"), want);
    EXPECT_EQ(dir.read("both.uff"), dir.read("alone.uff") + dir.read("alone2.uff"));
}

// A waterfall of third-octave spectra: one uneven dataset per trace, each
// without its total band.
TEST(UffUneven, WaterfallOfOctaveSpectra) {
    ScratchDir dir;
    wffile::Builder w;
    w.display[0] = display(33).octaveBands(9, 10, 1);  // 25 to 80 Hz and the total band
    w.traces[0] = wffile::rampTraces(3, 7);            // trace k: point i = (1000 k + i + 1, -(k + 1))
    w.build().writeTo(dir.file("in.41w"));
    ASSERT_EQ(clitest::run(dir, {"/Ouff", "in.41w", "out.uff"}).rc, 0);

    const double kCentres[] = {25, 31.5, 40, 50, 63, 80};
    std::vector<std::string> want;
    for (int k = 0; k < 3; ++k) {
        std::vector<double> v;
        for (int i = 0; i < 6; ++i) v.insert(v.end(), {kCentres[i], 1000.0 * k + i + 1});
        const std::vector<std::string> d = dataset(
            {nodeLine(2), "         2         6         0  0.00000E+00  0.00000E+00  0.00000E+00", typeLine(18),
             typeLine(1), kFixed, kFixed},
            v);
        want.insert(want.end(), d.begin(), d.end());
    }
    expectLines(dir.read("out.uff"), want);
}
