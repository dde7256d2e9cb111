// Display files converted to ASCII text by the built program: whole outputs
// compared line for line with text worked out from the file layout, the
// column and unit rules and the number format.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/dispfile_builder.h"

using clitest::ScratchDir;
using clitest::crlfLines;

namespace {

// Pi to nine decimals. It is off by about 1.3e-10 in relative terms, far below the seven
// significant digits that "%14.6e" prints.
constexpr double kPi2 = 2.0 * 3.141592654;
// The lowest finite float, not a true infinity, so a point of zero magnitude prints as a number,
// "-3.402823e+38", instead of "-inf".
constexpr float kMinusInf = -3.4028235e38f;
// "-1.000000e+00" has 13 characters, so the format pads it to 14. Column labels are centred in
// this width.
const int kW = 14;  // width of "%14.6e" applied to -1.0

// The format has to consume exactly one double, because nothing here checks it against the
// argument. Text beyond 127 characters would be cut by snprintf, which the formats in the tests
// below stay well under.
std::string fmt(const char* f, double v) {
    char b[128];
    std::snprintf(b, sizeof b, f, v);
    return b;
}
std::string e14(double v) { return fmt("%14.6e", v); }

// t centred in w characters, extra blank on the right.
std::string centred(const std::string& t, int w) {
    // Integer division puts the odd blank on the right: "X[Hz]" in 14 characters leaves 9 blanks,
    // 4 before and 5 after. The text must fit in w. Two or more characters too many make this
    // negative, and the cast then turns it into a huge length that the string constructor rejects
    // by throwing.
    int before = (w - static_cast<int>(t.size())) / 2;
    std::string s(static_cast<size_t>(before), ' ');
    s += t;
    s.resize(static_cast<size_t>(w), ' ');
    return s;
}

// View math on one point, rounded as the analyzer rounds it.
float mag2f(float re, float im) {
    // The squares are summed in double and rounded to float once. Expected lines are compared as
    // text, so rounding each product to float first could change the last printed digit.
    return static_cast<float>(static_cast<double>(re) * re + static_cast<double>(im) * im);
}
// Takes the float overload of sqrt on a sum already rounded to float, so the result has been
// rounded twice. A double root of the unrounded sum may print differently.
float linMagf(float re, float im) { return std::sqrt(mag2f(re, im)); }
float todBf(float x, float k) {
    // Keeps log10 away from zero. The builder's ramp never gets here, since its smallest magnitude
    // is that of point 0, about 1.118.
    if (x <= 0) return kMinusInf;
    // The logarithm is rounded to float before the multiplication, and k is a float too, so the
    // product is a float product. k is 20 for amplitudes and 10 for power quantities: ramp point 0
    // has magnitude 1.118034, and 20 times its logarithm is about 0.969 dB.
    return static_cast<float>(std::log10(static_cast<double>(x))) * k;
}
float phasef(float re, float im) {
    // Without this, atan2 would give plus or minus pi for a zero point whose real part is a
    // negative zero. The expected phase of an empty point is plain 0.
    if (re == 0 && im == 0) return 0;
    return static_cast<float>(std::atan2(static_cast<double>(im), static_cast<double>(re)));
}

// Ramp point i of the builder: (i + 1, -(i + 1) / 2).
float rampRe(int i) { return static_cast<float>(i + 1); }
// The halves are exact in float, so the ramp itself adds no rounding. The two parts differ in sign
// and in size, which makes swapped columns or a lost sign visible. Their ratio is fixed, so the
// phase is the same at each ramp point, atan2(-0.5, 1) or about -26.565 degrees, while the
// magnitude grows with i.
float rampIm(int i) { return -static_cast<float>(i + 1) / 2.0f; }

// What one program run leaves for a test to look at: exit code, log and screen text in run, and
// the output file split at its CR LF line ends.
struct Converted {
    clitest::Result run;
    std::vector<std::string> lines;  // of the output file
};

// Writes the fixture as in.41d, runs qvt415 with the options and reads
// back in.asc.
Converted convert(const ScratchDir& dir, const dispfile::Builder& b, std::vector<std::string> opts) {
    // The fixture must be on disk before the program starts. The input name goes after the options
    // and no output name is given, so the program derives in.asc from in.41d, and that is the file
    // read back below. Tests that need another output name or several inputs call clitest::run
    // themselves.
    b.build().writeTo(dir.file("in.41d"));
    opts.push_back("in.41d");
    Converted c;
    c.run = clitest::run(dir, opts);
    c.lines = crlfLines(dir.read("in.asc"));
    return c;
}

// Output lines after the "Input File: " line.
std::vector<std::string> afterInputLine(const Converted& c) {
    // EXPECT is used because gtest's ASSERT macros work only in functions returning void. The
    // explicit return then keeps lines[0] from being read on an empty output, and the caller's own
    // size check fails next.
    EXPECT_FALSE(c.lines.empty());
    if (c.lines.empty()) return {};
    // Only the start of the line and the file name in it are compared. Whatever path the program
    // prints between them is left open, as each test runs in its own scratch directory.
    EXPECT_EQ(c.lines[0].rfind("Input File: ", 0), 0u) << c.lines[0];
    EXPECT_NE(c.lines[0].find("in.41d"), std::string::npos) << c.lines[0];
    return std::vector<std::string>(c.lines.begin() + 1, c.lines.end());
}

// Index of the empty line that ends the header (lines.size() without one).
size_t headerEnd(const std::vector<std::string>& lines) {
    // The index returned is that of the empty line itself, so the label line is at +1 and the
    // first point at +2. Callers have to compare the result with lines.size() before stepping past
    // it.
    size_t at = 0;
    while (at < lines.size() && !lines[at].empty()) ++at;
    return at;
}

// Expected lines after the header: label line (unless empty) and one line
// per point with one value per column.
// With noLabels the label line is left out (the columns still count).
std::vector<std::string> dataLines(const std::vector<std::string>& labels, int n,
                                   const std::function<std::string(int, int)>& value,
                                   const std::string& sep = " ", bool noLabels = false) {
    std::vector<std::string> out;
    if (!labels.empty() && !noLabels) {
        std::string l;
        for (size_t k = 0; k < labels.size(); ++k) l += (k ? sep : "") + labels[k];
        out.push_back(l);
    }
    // The number of labels sets the number of columns, and value gets the point index first and
    // the column index second. Separators go between columns and not after the last one; layouts
    // that end a line with a separator are built by hand in the /P test.
    for (int i = 0; i < n; ++i) {
        std::string l;
        for (size_t k = 0; k < labels.size(); ++k) l += (k ? sep : "") + value(i, static_cast<int>(k));
        out.push_back(l);
    }
    return out;
}

// The sizes are compared first, so the loop can index both vectors. The loop stops at the first
// differing line instead of reporting hundreds. A fatal failure here leaves only this helper: the
// calling test carries on with its next statement or case.
void expectLines(const std::vector<std::string>& got, const std::vector<std::string>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(got[i], want[i]) << "line " << i;
}

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// oct3Flist: third-octave centres, descending, 69 entries.
float oct3(int i) {
    // The top decade needs its own table because it is not ten times the one below: its second
    // entry is 32000, while 3150 times ten would be 31500.
    static const double top[10] = {40000, 32000, 25000, 20000, 16000, 12500, 10000, 8000, 6300, 5000};
    static const double dec[10] = {4000, 3150, 2500, 2000, 1600, 1250, 1000, 800, 630, 500};
    if (i < 10) return static_cast<float>(top[i]);
    // From entry 10 on, the decade table repeats, divided by a further ten every ten entries.
    // Entry 35 gives d = 2 and j = 5, so 1250 / 100 = 12.5 Hz. The division is done in double and
    // rounded to float once at the end.
    int d = (i - 10) / 10, j = (i - 10) % 10;
    return static_cast<float>(dec[j] / std::pow(10.0, d));
}

}  // namespace

// With no options the program writes the standard header, then x and the magnitude in dB. The
// whole file after its first line is compared, so an added, missing or reordered header line fails
// the test as well.
TEST(AsciiTrace, FftLogMagWithDefaultOptions) {
    ScratchDir dir;
    dispfile::Builder b;
    b.measurement(0).lines(3);  // 800 lines: 1024 points, 801 shown
    Converted c = convert(dir, b, {});
    ASSERT_EQ(c.run.rc, 0);
    std::vector<std::string> want = {
        "Measure Group: FFT",
        "Measurement: FFT 1",
        "Num of extracted Points: 801",
        "Start Freq: 0 Hz",
        "Span: 102.4 kHz",
        "FFT Lines:  800 ",
        "Window: BMH",
        "Averaging Mode: None",
        "",
    };
    want = concat(want, dataLines({centred("X[Hz]", kW), centred("Mag[dBVpk]", kW)}, 801,
                                  [](int i, int k) {
                                      // The bin width is span over lines, 102400 / 800 = 128 Hz,
                                      // which puts the last of the 801 points exactly at the 102.4
                                      // kHz end of the span.
                                      if (k == 0) return e14(128.0 * i);
                                      return e14(todBf(linMagf(rampRe(i), rampIm(i)), 20));
                                  }));
    expectLines(afterInputLine(c), want);
}

// A time axis changes both the header and the columns: there is no window or averaging line, x is
// in seconds, and the real-part view gives one linear column in place of a dB magnitude.
TEST(AsciiTrace, TimeRecordInRealPart) {
    ScratchDir dir;
    dispfile::Builder b;
    b.measurement(4).view(3).setEnum("pkUnits", 1);  // "Time 1": 400 lines, 1024 samples
    Converted c = convert(dir, b, {});
    ASSERT_EQ(c.run.rc, 0);
    std::vector<std::string> want = {
        "Measure Group: FFT",       "Measurement: Time 1", "Num of extracted Points: 1024",
        "Start Freq: 0 Hz",         "Span: 102.4 kHz",     "FFT Lines:  400 ",
        "",
    };
    want = concat(want, dataLines({centred("X[s]", kW), centred("R[Vpk]", kW)}, 1024, [](int i, int k) {
                      // The sample rate is 2.56 times the span, 2.56 x 102400 = 262144 per second.
                      // The last of the 1024 samples is therefore at 1023 / 262144 s, about 3.902
                      // ms.
                      if (k == 0) return e14(i * (1.0 / 262144.0));
                      return e14(rampRe(i));
                  }));
    expectLines(afterInputLine(c), want);
}

// Asks for three columns by name, so the order in /C must come out as the order in the file. As a
// ratio, the response has no volt in its dB label.
TEST(AsciiTrace, FrequencyResponseMagnitudeAndPhase) {
    ScratchDir dir;
    dispfile::Builder b;
    b.measurement(11).setEnum("pkUnits", 0);  // "Freq. Resp.", dB without peak suffix
    Converted c = convert(dir, b, {"/Cx,v,p"});
    ASSERT_EQ(c.run.rc, 0);
    std::vector<std::string> want = {
        "Measure Group: FFT", "Measurement: Freq. Resp.", "Num of extracted Points: 401",
        "Start Freq: 0 Hz",   "Span: 102.4 kHz",          "FFT Lines:  400 ",
        "Window: BMH",        "Averaging Mode: None",     "",
    };
    want = concat(want, dataLines({centred("X[Hz]", kW), centred("Mag[dB]", kW), centred("P[deg]", kW)},
                                  401, [](int i, int k) {
                                      if (k == 0) return e14(256.0 * i);
                                      if (k == 1) return e14(todBf(linMagf(rampRe(i), rampIm(i)), 20));
                                      // The degree factor is the float 57.2957764, slightly below
                                      // 180 / pi = 57.2957795, and the product is taken in float.
                                      // A more exact factor could change the last printed digit.
                                      return e14(phasef(rampRe(i), rampIm(i)) * 57.2957764f);
                                  }));
    expectLines(afterInputLine(c), want);
}

// In this view the single column option "v" expands to two columns. Without "x" in /C there is no
// frequency column, so the real part comes first. Both values are the stored ones, with no dB and
// no scaling.
TEST(AsciiTrace, NyquistViewGivesRealAndImaginaryColumns) {
    ScratchDir dir;
    dispfile::Builder b;
    b.measurement(10).lines(0).view(7);  // "Cross Spec." in Nyquist, 101 points
    Converted c = convert(dir, b, {"/Cv"});
    ASSERT_EQ(c.run.rc, 0);
    std::vector<std::string> want = {
        "Measure Group: FFT", "Measurement: Cross Spec.", "Num of extracted Points: 101",
        "Start Freq: 0 Hz",   "Span: 102.4 kHz",          "FFT Lines:  100 ",
        "Window: BMH",        "Averaging Mode: None",     "",
    };
    want = concat(want, dataLines({centred("R[Vpk^2]", kW), centred("I[Vpk^2]", kW)}, 101,
                                  [](int i, int k) { return e14(k == 0 ? rampRe(i) : rampIm(i)); }));
    expectLines(afterInputLine(c), want);
}

// Lines of a group block that depend on the settings: force/exponential
// window, averaging, tracked orders, histogram input.
TEST(AsciiTrace, ConditionalHeaderLines) {
    // The force length in two of the cases is the time of a whole number of points. At 102400 /
    // 400 = 256 Hz resolution, 3 ms is 0.003 x 256 x 2048 = 1572.9 points. The time of 1573 points
    // is 1573 / (256 x 2048) s = 3.00026 ms, which is the text expected.
    struct Case {
        const char* what;
        // Changes a builder still in its initial state, so a case has to choose its own
        // measurement and set what differs from the builder's defaults.
        std::function<void(dispfile::Builder&)> setup;
        std::vector<std::string> block;  // after "Num of extracted Points: "
    } cases[] = {
        {"force/exp window on linked displays, vector averaging",
         [](dispfile::Builder& b) { b.measurement(0).window(5).setRngEnum("dispAvg", 1, 0); },
         {"Start Freq: 0 Hz", "Span: 102.4 kHz", "FFT Lines:  400 ", "Window: Force/Exp",
          "Display A WindowForce", "Display B WindowExp", "Force Len: 3.00026 ms", "Expo TC: 50.00%",
          "Averaging Mode: Vector", "Averaging Type: Exp. / Cont.", "Number of Avg:    2",
          "Overload reject: Off"}},
        {"independent channels name the channels",
         [](dispfile::Builder& b) { b.measurement(0).window(5).setRngEnum("linkMode", 0, 0); },
         {"Start Freq: 0 Hz", "Span: 102.4 kHz", "FFT Lines:  400 ", "Window: Force/Exp",
          "Channel 1 WindowForce", "Channel 2 WindowExp", "Force Len: 3.00026 ms", "Expo TC: 50.00%",
          "Averaging Mode: None"}},
        {"correlation: no start frequency, no force/exp lines",
         [](dispfile::Builder& b) { b.measurement(19).window(5); },
         {"Span: 102.4 kHz", "FFT Lines:  400 ", "Window: Force/Exp", "Averaging Mode: None"}},
        {"tracked order", [](dispfile::Builder& b) { b.measurement(63); },
         {"Max Order:         10", "Delta Order:        0.1", "Window: BMH", "Track of: Ch 1",
          "Track Order:          1", "Averaging Mode: None"}},
        {"second tracked order", [](dispfile::Builder& b) { b.measurement(64); },
         {"Max Order:         10", "Delta Order:        0.1", "Window: BMH", "Track of: Ch 2",
          "Tracked Order:          1", "Averaging Mode: None"}},
        {"swept sine with auto level and ramping",
         [](dispfile::Builder& b) {
             // Each switch brings in further lines: auto level adds the ideal reference, its two
             // limits and the maximum source, and ramping adds the ramp rate. With both off these
             // five lines are absent, as in sweptSineHeader below.
             b.measurement(47).setEnum("sweepAutoLevel", 1).setEnum("sweepRampOn", 1);
         },
         {"Start Freq.: 1 kHz", "Stop  Freq.: 20 kHz", "Sweep Type: Linear", "Auto Level: Channel 1",
          "Ideal Ref.: 100.0 mV", "Ref. Upper Limit:   3.0 dB", "Ref. Lower Limit:  -3.0 dB",
          "Max Source: 1000.0 mV", "Amplitude: 1000.0 mV", "Source Ramping: On", "Ramp Rate:          1 V/S",
          "Source Offset:   0.0 mV", "Settle Time: 7.8125 ms", "Settle Cycles:    1",
          "Integration Time: 15.625 ms", "Integration Cycles:   10"}},
        {"octave with equal-confidence averaging", [](dispfile::Builder& b) { b.measurement(34).setEnum("octAvgType", 3); },
         {"Low Band: 12.5 Hz", "High Band: 20 kHz", "Resolution: Third", "Averaging Type: Equal Conf.",
          "Confidence Level: 0.125 dB", "Power Bin: Total"}},
        {"histogram of input 2", [](dispfile::Builder& b) { b.measurement(73).set("in2RngStat", dispfile::cat({dispfile::e16(4), dispfile::ef32(4)})); },
         {"Sample Time: 3.815 micro s", "Histogram Length: 3.89862 ms", "Number of Bins:  256 ",
          "Input Rng:  4 dBVpk"}},
        {"EU lines of both inputs; the user label stands for label 14",
         [](dispfile::Builder& b) {
             // Measurement 10 is a cross spectrum and uses both inputs, so a pair of EU lines is
             // expected for each. The last case switches EU on for input 2 under a measurement of
             // input 1 and expects no such lines.
             b.measurement(10).setEnum("euOnBnc0", 1).setEnum("euLblBnc0", 12);  // "Pas"
             b.setEnum("euOnBnc1", 1).setEnum("euLblBnc1", 14).setStr("userLblBnc1", "lbf");
             // Differs from the 1 EU/V that input 1 keeps, so printing one input's factor under
             // the other's heading would show.
             b.setFloat("euPVltBnc1", 2.5f);
         },
         {"Start Freq: 0 Hz", "Span: 102.4 kHz", "FFT Lines:  400 ", "Window: BMH", "Averaging Mode: None",
          "EU's/Volt (Ch 1):  1 EU/V", "EU Label: Pas", "EU's/Volt (Ch 2):  2.5 EU/V", "EU Label: lbf"}},
        {"no EU lines for an input the measurement does not use, nor for EU off",
         [](dispfile::Builder& b) { b.measurement(0).setEnum("euOnBnc1", 1).setEnum("euLblBnc1", 1); },
         {"Start Freq: 0 Hz", "Span: 102.4 kHz", "FFT Lines:  400 ", "Window: BMH", "Averaging Mode: None"}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        ScratchDir dir;
        dispfile::Builder b;
        t.setup(b);
        b.traceHdr[12] = 30;
        Converted c = convert(dir, b, {"/H1"});
        ASSERT_EQ(c.run.rc, 0);
        std::vector<std::string> rest = afterInputLine(c);
        // Four lines surround the block: group, measurement and point count before it, and the
        // empty line after it. The check has to come first, because the iterator arithmetic below
        // would be invalid on a shorter output.
        ASSERT_GE(rest.size(), 4u + t.block.size());
        EXPECT_EQ(rest[2].rfind("Num of extracted Points: ", 0), 0u);
        // Cutting three lines in front and one at the end leaves just the block. expectLines also
        // compares its length, so a setting line that should not appear fails the case even when
        // the listed ones are right.
        expectLines(std::vector<std::string>(rest.begin() + 3, rest.end() - 1), t.block);
    }
}

TEST(AsciiTrace, NicholsViewGivesMagnitudeAndPhaseColumns) {
    ScratchDir dir;
    dispfile::Builder b;
    b.measurement(11).lines(0).view(8).setEnum("pkUnits", 0);  // "Freq. Resp." in Nichols
    Converted c = convert(dir, b, {"/Cv"});
    ASSERT_EQ(c.run.rc, 0);
    std::vector<std::string> rest = afterInputLine(c);
    // Eight header lines and the empty one, then the label line, then 101 points. The labels are
    // therefore at index 9, point 0 at 10 and point 100 at 110.
    ASSERT_EQ(rest.size(), 9u + 1 + 101);
    EXPECT_EQ(rest[9], centred("Mag[dB]", kW) + " " + centred("P[deg]", kW));
    EXPECT_EQ(rest[110], e14(todBf(linMagf(rampRe(100), rampIm(100)), 20)) + " " +
                             e14(phasef(rampRe(100), rampIm(100)) * 57.2957764f));
}

// A waterfall time slice: the slice line, x values are record indices.
TEST(AsciiTrace, WaterfallSlice) {
    ScratchDir dir;
    dispfile::Builder b;
    b.measurement(0).lines(0).setStr("wfSliceStr", "Time 1.5 s");
    // Takes the measurement's own definition bytes and changes just the axis byte, so group, unit
    // and name stay those of FFT 1. The bytes are built from b.row(), so the measurement must have
    // been chosen before this.
    dispfile::ByteVec md = dispfile::measDefBytes(b.row());
    md[3] = dispfile::kAxWFSlice;
    b.measDefField = md;
    // The point count follows the records stored here, 20, and not the 101 points that the same
    // lines setting gives on a frequency axis.
    b.trace = dispfile::ramp(20);  // 20 records
    Converted c = convert(dir, b, {});
    ASSERT_EQ(c.run.rc, 0);
    std::vector<std::string> rest = afterInputLine(c);
    // The slice line makes the header one longer than usual, 10 lines with the empty one. The
    // labels are at index 10 and record 19, the last, is at 30.
    ASSERT_EQ(rest.size(), 10u + 1 + 20);
    EXPECT_EQ(rest[0], "Measure Group: FFT");
    EXPECT_EQ(rest[1], "A waterfall slice at: Time 1.5 s");
    EXPECT_EQ(rest[3], "Num of extracted Points: 20");
    EXPECT_EQ(rest[10], centred("X[Index]", kW) + " " + centred("Mag[dBVpk]", kW));
    EXPECT_EQ(rest[30], e14(19) + " " + e14(todBf(linMagf(rampRe(19), rampIm(19)), 20)));
}

// The real column of an orbit names input 1's unit; the imaginary column
// the measurement's (input 2).
TEST(AsciiTrace, OrbitColumnsNameBothInputs) {
    ScratchDir dir;
    dispfile::Builder b;
    b.measurement(8).setEnum("euOnBnc0", 1).setEnum("euLblBnc0", 2);  // "Orbit", input 1 in "m"
    // The EU settings made just before stay in force, as the expected EU lines show. View 7 turns
    // the "v" column into a real and an imaginary one.
    b.measurement(8).view(7);
    Converted c = convert(dir, b, {"/Cv"});
    ASSERT_EQ(c.run.rc, 0);
    std::vector<std::string> rest = afterInputLine(c);
    ASSERT_EQ(rest.size(), 9u + 1 + 1024);
    EXPECT_EQ(rest[2], "Num of extracted Points: 1024");
    EXPECT_EQ(rest[6], "EU's/Volt (Ch 1):  1 EU/V");
    EXPECT_EQ(rest[7], "EU Label: m");
    // Input 1 has EU on with label "m", while input 2 is still in volts. Different units are what
    // make it visible which input names which column.
    EXPECT_EQ(rest[9], centred("R[mpk]", kW) + " " + centred("I[Vpk]", kW));
    EXPECT_EQ(rest[10], e14(rampRe(0)) + " " + e14(rampIm(0)));
}

// With the modal prompt on, the modal settings follow the standard header.
TEST(AsciiTrace, ModalSettingsFollowTheHeader) {
    ScratchDir dir;
    dispfile::Builder b;
    b.measurement(0).lines(0).setEnum("PromptForModal", 1).setStr("RefNodeName", "base");
    Converted c = convert(dir, b, {"/H1"});
    ASSERT_EQ(c.run.rc, 0);
    std::vector<std::string> rest = afterInputLine(c);
    // The averaging line is the last standard header line here. Having it first in the list checks
    // that the modal lines follow directly after it. Only the reference name was set, so the rest
    // are the builder's defaults.
    std::vector<std::string> tail = {
        "Averaging Mode: None", "Ref. Name: base",     "Ref. Number:    1",      "Ref. Direction: Scalar",
        "Resp. Name: NONE",     "Resp. Number:    1", "Resp. Direction: Scalar", "",
    };
    ASSERT_GE(rest.size(), tail.size());
    expectLines(std::vector<std::string>(rest.end() - static_cast<long>(tail.size()), rest.end()), tail);
}

// A /F text that is not one number format of a double is never handed to
// the formatter: the default format is used and a warning logged.
TEST(AsciiTrace, UnusableNumberFormatFallsBackToTheDefault) {
    dispfile::Builder b;
    b.measurement(0).lines(0);
    ScratchDir ref;
    Converted want = convert(ref, b, {});
    // Each text breaks the rule in its own way: "%s", "%n" and "%d" expect another argument type,
    // "%e%e" and "%*e" more than one argument, and "value" has no conversion at all. "%1000.1f"
    // does take one double but asks for a field 1000 characters wide.
    for (const char* f : {"/F%s", "/F%n", "/F%d", "/F%e%e", "/F%1000.1f", "/Fvalue", "/F%*e"}) {
        SCOPED_TRACE(f);
        ScratchDir dir;
        Converted c = convert(dir, b, {f});
        // A refused format is not an error: the exit code stays 0 and the output must equal the
        // one made without /F. Only the log tells the two runs apart.
        ASSERT_EQ(c.run.rc, 0);
        EXPECT_EQ(c.lines, want.lines);
        bool warned = false;
        for (const std::string& l : c.run.log) warned = warned || l.find("Warning, invalid number format: ") == 0;
        EXPECT_TRUE(warned);
    }
    ScratchDir dir;  // literal text and "%%" around one conversion are fine
    Converted c = convert(dir, b, {"/F<%%%+.2e>"});
    ASSERT_EQ(c.run.rc, 0);
    // The last point is at 100 x 1024 = 102400 Hz. Its ramp value (101, -50.5) has magnitude
    // 112.92, or 41.06 dB. The "%%" comes out as a single "%" in both columns.
    EXPECT_EQ(c.lines.back(), "<%+1.02e+05> <%+4.11e+01>");
}

TEST(AsciiTrace, ThirdOctaveDisplay) {
    ScratchDir dir;
    dispfile::Builder b;
    b.measurement(33);  // "Oct. ch1": bands 1 to 11 in thirds, 33 bands + 1 point
    b.traceHdr[12] = 30;  // 0.12 s integrated: the 0.1 s setting stands
    Converted c = convert(dir, b, {});
    ASSERT_EQ(c.run.rc, 0);
    std::vector<std::string> want = {
        "Measure Group: Octave",
        "Measurement: Oct. ch1",
        "Num of extracted Points: 34",
        "Low Band: 12.5 Hz",
        "High Band: 20 kHz",
        "Resolution: Third",
        "Averaging Type: Exp. Time",
        "Integration Time: 100 ms",
        "Power Bin: Total",
        "",
    };
    // A power unit: dB is 10 log10; the point past the last band has x 0.
    want = concat(want, dataLines({centred("X[Hz]", kW), centred("Mag[dBVpk]", kW)}, 34, [](int i, int k) {
                      // The centres are listed from high to low, so the index runs backwards:
                      // point 0 takes entry 35, 12.5 Hz, and point 32 takes entry 3, 20 kHz. These
                      // match the low and high band in the header.
                      if (k == 0) return e14(i < 33 ? oct3(35 - i) : 0.0);
                      return e14(todBf(linMagf(rampRe(i), rampIm(i)), 10));
                  }));
    expectLines(afterInputLine(c), want);
}

// Header of the 10-point swept-sine response used by the layout tests.
std::vector<std::string> sweptSineHeader(const char* points) {
    // Holds 15 entries, the last being the empty line that ends the header, so data lines can be
    // appended directly. The values are those of the builder with auto level and ramping off; a
    // test that changes such a setting can't use this list.
    return {"Measure Group: Swept Sine",
            "Measurement: Freq. Resp.",
            std::string("Num of extracted Points: ") + points,
            "Start Freq.: 1 kHz",
            "Stop  Freq.: 20 kHz",
            "Sweep Type: Linear",
            "Auto Level: Off",
            "Amplitude: 1000.0 mV",
            "Source Ramping: Off",
            "Source Offset:   0.0 mV",
            "Settle Time: 7.8125 ms",
            "Settle Cycles:    1",
            "Integration Time: 15.625 ms",
            "Integration Cycles:   10",
            ""};
}

// A point turning by -0.9 rad per bin: the phase column wraps at +-pi,
// the unwrapped column carries on by whole turns (degrees, or radians
// with /Urad).
TEST(AsciiTrace, UnwrappedPhaseFollowsThePoints) {
    const float kPiF = 3.1415927f;
    // Points on the unit circle, so the phase is the only thing that varies. The step of 0.9 rad
    // is well below pi, which keeps the direction of each turn unambiguous.
    auto pt = [](int i) {
        return std::pair<float, float>(static_cast<float>(std::cos(-0.9 * i)), static_cast<float>(std::sin(-0.9 * i)));
    };
    for (bool rad : {false, true}) {
        SCOPED_TRACE(rad ? "radians" : "degrees");
        ScratchDir dir;
        dispfile::Builder b;
        b.measurement(11).lines(0);  // "Freq. Resp.", 101 points
        std::vector<float> tr;
        // The trace has to fill the whole stored array, as real and imaginary floats in turn, even
        // though the comparison covers 101 points.
        for (int i = 0; i < b.arrayLen(); ++i) {
            tr.push_back(pt(i).first);
            tr.push_back(pt(i).second);
        }
        b.trace = tr;
        std::vector<std::string> opts = {"/Cx,p,up"};
        if (rad) opts.push_back("/Urad");
        Converted c = convert(dir, b, opts);
        ASSERT_EQ(c.run.rc, 0);
        std::vector<std::string> rest = afterInputLine(c);
        ASSERT_GE(rest.size(), 9u);
        EXPECT_EQ(rest[8], "");
        const float k = rad ? 1.0f : 57.2957764f;
        const char* u = rad ? "rads" : "deg";
        float ref = 0, wrap = 0;
        std::vector<std::string> p(101), up(101);
        for (int i = 0; i < 101; ++i) {
            const float ph = phasef(pt(i).first, pt(i).second);
            // Two conditions mark a wrap: the sign changes and the jump exceeds half a turn. From
            // point 3 (-2.7) to point 4 (-3.6, seen as +2.683) the jump is +5.38, so one turn is
            // taken off. From point 6 (+0.883) to point 7 (-0.017) the sign changes too, but the
            // jump is only -0.9, so nothing is added.
            if ((ph >= 0) != (ref >= 0) && (ph - ref > kPiF || ph - ref < -kPiF))
                wrap = ph >= 0 ? wrap - 2 * kPiF : wrap + 2 * kPiF;
            // The next point is compared with the wrapped phase, not with the unwrapped sum.
            ref = ph;
            p[static_cast<size_t>(i)] = e14(ph * k);
            // The sum is rounded to float in radians before it is scaled. At point 100, 14 turns
            // have been taken off and the wrapped phase is about -2.035 rad, together -90 rad.
            up[static_cast<size_t>(i)] = e14(static_cast<float>(wrap + ph) * k);
        }
        // The expected column itself has turned -0.9 x 100 rad in all.
        EXPECT_NEAR(std::strtod(up[100].c_str(), nullptr) / k, -90.0, 1e-3);
        expectLines(std::vector<std::string>(rest.begin() + 9, rest.end()),
                    dataLines({centred("X[Hz]", kW), centred(std::string("P[") + u + "]", kW),
                               centred(std::string("UP[") + u + "]", kW)},
                              101, [&](int i, int col) {
                                  if (col == 0) return e14(1024.0 * i);
                                  return col == 1 ? p[static_cast<size_t>(i)] : up[static_cast<size_t>(i)];
                              }));
    }
}

// Layout options on a 10-point swept-sine response (x and magnitude in dB).
TEST(AsciiTrace, PointsPerLineDataOnlyAndHeaderOnly) {
    dispfile::Builder b;
    b.measurement(47).sweepPoints(10);
    // Both ends of the sweep are points, so 10 points make 9 steps: point 0 is at 1000 Hz and
    // point 9 at 1000 + 19000 = 20000 Hz.
    auto x = [](int i) { return e14(1000.0 + i * (19000.0 / 9.0)); };
    auto m = [](int i) { return e14(todBf(linMagf(rampRe(i), rampIm(i)), 20)); };
    const std::string lx = centred("X[Hz]", kW), lm = centred("Mag[dB]", kW);

    {  // /P4: lines of 4, 4 and 2 points; the short last line ends with a separator.
        ScratchDir dir;
        Converted c = convert(dir, b, {"/P4"});
        ASSERT_EQ(c.run.rc, 0);
        std::string labels;
        for (int r = 0; r < 4; ++r) labels += (r ? " " : "") + lx + " " + lm;
        std::vector<std::string> want = {labels, "", "", ""};
        for (int i = 0; i < 10; ++i) {
            std::string& l = want[static_cast<size_t>(1 + i / 4)];
            l += x(i) + " " + m(i);
            // A separator follows a point unless that point fills its line. Point 9 is the second
            // on its line, so the output ends with a blank that has to be expected too.
            if ((i + 1) % 4 != 0) l += " ";
        }
        expectLines(afterInputLine(c), concat(sweptSineHeader("10"), want));
    }
    {  // /P20 with 10 points: the labels repeat 10 times, one data line.
        ScratchDir dir;
        Converted c = convert(dir, b, {"/P20", "/K1"});
        ASSERT_EQ(c.run.rc, 0);
        std::string labels, line;
        for (int i = 0; i < 10; ++i) {
            labels += (i ? "," : "") + lx + "," + lm;
            // Ten points never fill a line of 20, so the comma after the last point stays. The
            // label line has none at its end.
            line += x(i) + "," + m(i) + ",";
        }
        expectLines(afterInputLine(c), concat(sweptSineHeader("10"), {labels, line}));
    }
    {  // /D: no header and no label line.
        ScratchDir dir;
        Converted c = convert(dir, b, {"/D"});
        ASSERT_EQ(c.run.rc, 0);
        std::vector<std::string> want;
        for (int i = 0; i < 10; ++i) want.push_back(x(i) + " " + m(i));
        // With /D there is no "Input File: " line either, so the whole output is compared and
        // afterInputLine, which expects that line, is not used.
        expectLines(c.lines, want);
    }
    {  // /H1: the header, its empty line, nothing else.
        ScratchDir dir;
        Converted c = convert(dir, b, {"/H1"});
        ASSERT_EQ(c.run.rc, 0);
        expectLines(afterInputLine(c), sweptSineHeader("10"));
    }
}

// Labels in the width of one value (the format applied to -1.0): centred
// with the odd blank on the right, the prefix dropped when too long, then
// cut to the width with "..]", or dots alone in 4 characters or less.
// Whole data sections, with each separator.
TEST(AsciiTrace, SeparatorsAndNarrowFormatLabels) {
    // Format, separator and labels restate what the options ask for and have to be changed
    // together. At width 5, "Mag[dBVpk]" loses its prefix, and "[dBVpk]" is still 7 long, so it is
    // cut to "[d..]". "R[Vpk]" without its prefix fits exactly. At width 4, "[Hz]" still fits
    // while the other two become dots.
    struct Case {
        std::vector<std::string> opts;
        const char* format;
        const char* sep;
        std::vector<std::string> labels;  // x, magnitude (dBVpk), real (Vpk)
    } cases[] = {
        {{"/F%5.1f", "/K1"}, "%5.1f", ",", {"X[Hz]", "[d..]", "[Vpk]"}},
        {{"/F%4.0f", "/K2"}, "%4.0f", "\t", {"[Hz]", "....", "...."}},
        {{"/F%3.0f"}, "%3.0f", " ", {"...", "...", "..."}},
        {{"/F%7.1f"}, "%7.1f", " ", {" X[Hz] ", "[dBVpk]", "R[Vpk] "}},
        {{"/F%9.2e", "/K0"}, "%9.2e", " ", {"  X[Hz]  ", " [dBVpk] ", " R[Vpk]  "}},
        {{"/F%20.10e"}, "%20.10e", " ", {"       X[Hz]        ", "     Mag[dBVpk]     ", "       R[Vpk]       "}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.format);
        ScratchDir dir;
        dispfile::Builder b;
        b.measurement(0).lines(0);
        std::vector<std::string> opts = t.opts;
        opts.push_back("/Cx,v,r");
        Converted c = convert(dir, b, opts);
        ASSERT_EQ(c.run.rc, 0);
        std::vector<std::string> rest = afterInputLine(c);
        ASSERT_EQ(rest.size(), 9u + 1 + 101);
        EXPECT_EQ(rest[8], "");
        const char* f = t.format;
        // A printf width is a minimum: 102400 under "%3.0f" takes six characters and pushes the
        // rest of its line to the right. The labels keep the width of the format, so they need not
        // line up with such values.
        expectLines(std::vector<std::string>(rest.begin() + 9, rest.end()),
                    dataLines(t.labels, 101,
                              [f](int i, int k) {
                                  if (k == 0) return fmt(f, 1024.0 * i);
                                  if (k == 1) return fmt(f, todBf(linMagf(rampRe(i), rampIm(i)), 20));
                                  return fmt(f, rampRe(i));
                              },
                              t.sep));
    }
}

// The output of the failed conversion is not left behind.
TEST(AsciiTrace, NoDataFailsWithoutOutput) {
    ScratchDir dir;
    dispfile::Builder b;
    b.measurement(47).sweepPoints(10);
    // The file itself is complete and can be read; only the count says that there is nothing in
    // it. The failure therefore comes while the output is being made, not while loading.
    b.traceWord0 = 0;  // a swept-sine vector that holds no point
    b.build().writeTo(dir.file("in.41d"));
    clitest::Result r = clitest::run(dir, {"in.41d"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_FALSE(dir.exists("in.asc"));
    std::vector<std::string> want = {"No data to extract", "Error: Problem with output file "};
    // Searches for the two messages as neighbouring log lines in this order, so other lines before
    // or after them don't matter.
    auto at = std::search(r.log.begin(), r.log.end(), want.begin(), want.end());
    EXPECT_NE(at, r.log.end());
}

// /T1,2 on an acceleration spectrum: velocity, each point divided by 2 pi f,
// the DC point by 2 pi of a tenth of the first bin's frequency.
TEST(AsciiTrace, TransducerConversionDividesByJOmega) {
    ScratchDir dir;
    dispfile::Builder b;
    b.measurement(0).lines(3).setEnum("euOnBnc0", 1);  // EU on, label "m/s^2"
    Converted c = convert(dir, b, {"/T1,2", "/Ulin"});
    ASSERT_EQ(c.run.rc, 0);
    std::vector<std::string> want = {
        "Measure Group: FFT",
        "Measurement: FFT 1",
        "Num of extracted Points: 801",
        "Start Freq: 0 Hz",
        "Span: 102.4 kHz",
        "FFT Lines:  800 ",
        "Window: BMH",
        "Averaging Mode: None",
        "EU's/Volt (Ch 1):  1 EU/V",
        "EU Label: m/s^2",
        "",
    };
    want = concat(want, dataLines({centred("X[Hz]", kW), centred("Mag[m/spk]", kW)}, 801, [](int i, int k) {
                      if (k == 0) return e14(128.0 * i);
                      double w = kPi2 * 128.0 * i;
                      // At 0 Hz the division would be by zero. A tenth of the 128 Hz bin gives w =
                      // 2 pi x 12.8 = 80.42, so point 0 with magnitude 1.118 becomes about 0.0139.
                      if (w == 0) w = kPi2 * 128.0 / 10.0;
                      double f = 1.0 / w;
                      // The factor is applied in double and each part rounded to float afterwards.
                      // The quarter turn exchanges the two parts and does not alter the magnitude,
                      // the only value shown here; TransducerTargets checks the parts one by one.
                      float re = static_cast<float>(-rampIm(i) * f), im = static_cast<float>(rampRe(i) * f);
                      return e14(linMagf(re, im));
                  }));
    expectLines(afterInputLine(c), want);
}

// The conversion target of each input follows /T only on frequency axes,
// only where EU is on with a label up to "g", and "9" takes the target
// stored in the file. A converted point is scaled by the unit-system
// factor and multiplied by (2 pi f)^p and j^|p|; the real and imaginary
// columns show that rotation.
TEST(AsciiTrace, TransducerTargets) {
    auto fftX = [](int i) { return 1024.0 * i; };  // 100 lines on 102.4 kHz
    struct Case {
        const char* what;
        std::function<void(dispfile::Builder&)> setup;
        std::vector<std::string> opts;
        int n;
        const char* xLabel;
        std::function<double(int)> x;
        const char* unit;  // of the real and imaginary columns
        float factor;
        // Power -1 integrates once, acceleration to velocity, and -2 twice, to displacement. With
        // 0 the point is scaled by factor alone and not turned.
        int power;  // of j-omega
    } cases[] = {
        {"acceleration to velocity", [](dispfile::Builder& b) { b.setEnum("euOnBnc0", 1); }, {"/T1,2"}, 101,
         "X[Hz]", fftX, "m/spk", 1.0f, -1},
        {"acceleration to displacement", [](dispfile::Builder& b) { b.setEnum("euOnBnc0", 1); }, {"/T1,3"}, 101,
         "X[Hz]", fftX, "mpk", 1.0f, -2},
        {"m/s^2 to g: unit-system factor only", [](dispfile::Builder& b) { b.setEnum("euOnBnc0", 1); },
         {"/T1,8"}, 101, "X[Hz]", fftX, "gpk", 0.1020408f / 1.0f, 0},
        {"g to m/s^2 on input 2",
         [](dispfile::Builder& b) { b.measurement(1).setEnum("euOnBnc1", 1).setEnum("euLblBnc1", 7); },
         {"/T2,1"}, 101, "X[Hz]", fftX, "m/s^2pk", 1.0f / 0.1020408f, 0},
        {"9 takes the stored target",
         [](dispfile::Builder& b) { b.setEnum("euOnBnc0", 1).setEnum("tdcrCnvrtBnc0", 1); }, {"/T1,9"}, 101,
         "X[Hz]", fftX, "m/spk", 1.0f, -1},
        {"without /T the stored target is not used",
         [](dispfile::Builder& b) { b.setEnum("euOnBnc0", 1).setEnum("tdcrCnvrtBnc0", 1); }, {}, 101, "X[Hz]",
         fftX, "m/s^2pk", 1.0f, 0},
        {"a request for the other input changes nothing here", [](dispfile::Builder& b) { b.setEnum("euOnBnc0", 1); },
         {"/T2,2"}, 101, "X[Hz]", fftX, "m/s^2pk", 1.0f, 0},
        {"EU off: no conversion", [](dispfile::Builder&) {}, {"/T1,2"}, 101, "X[Hz]", fftX, "Vpk", 1.0f, 0},
        {"a label past g is not converted",
         [](dispfile::Builder& b) { b.setEnum("euOnBnc0", 1).setEnum("euLblBnc0", 10); }, {"/T1,2"}, 101, "X[Hz]",
         fftX, "Npk", 1.0f, 0},
        {"order axis: omega from the order",
         [](dispfile::Builder& b) { b.measurement(53).setEnum("euOnBnc0", 1); }, {"/T1,2"}, 101, "X[Order]",
         [](int i) { return i * static_cast<double>(0.1f); }, "m/spk", 1.0f, -1},
        {"waterfall slice axis: no conversion",
         [](dispfile::Builder& b) {
             // Same setup as the first case, with only the axis kind changed to a waterfall slice.
             // The unit must stay "m/s^2pk", because a record index is no frequency to divide by.
             b.setEnum("euOnBnc0", 1);
             dispfile::ByteVec md = dispfile::measDefBytes(b.row());
             md[3] = dispfile::kAxWFSlice;
             b.measDefField = md;
             b.trace = dispfile::ramp(20);
         },
         {"/T1,2"}, 20, "X[Index]", [](int i) { return static_cast<double>(i); }, "m/s^2pk", 1.0f, 0},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        ScratchDir dir;
        dispfile::Builder b;
        b.measurement(0).lines(0);
        // Runs after the default of FFT 1 with 100 lines, so a case that names another measurement
        // overrides it and the rest need not repeat it.
        t.setup(b);
        std::vector<std::string> opts = t.opts;
        opts.push_back("/Cx,r,i");
        Converted c = convert(dir, b, opts);
        ASSERT_EQ(c.run.rc, 0);
        // The header length varies between the cases, for instance by the EU lines, so the data is
        // found by the empty line and not by a fixed index.
        const size_t at = headerEnd(c.lines);
        ASSERT_LT(at, c.lines.size());
        std::vector<std::string> data(c.lines.begin() + static_cast<long>(at) + 1, c.lines.end());
        const std::string u = t.unit;
        expectLines(data, dataLines({centred(t.xLabel, kW), centred("R[" + u + "]", kW), centred("I[" + u + "]", kW)},
                                    t.n, [&](int i, int k) {
                                        const double x = t.x(i);
                                        if (k == 0) return e14(x);
                                        float re = rampRe(i) * t.factor, im = rampIm(i) * t.factor;
                                        if (t.power != 0) {
                                            double w = kPi2 * x;
                                            // Only point 0 has w = 0 here. It borrows a tenth of
                                            // the next x: 102.4 Hz on the frequency axis, 0.01 on
                                            // the order axis.
                                            if (w == 0) w = kPi2 * t.x(i + 1) / 10.0;
                                            double f = std::pow(w, t.power);
                                            const int ap = std::abs(t.power);
                                            // j squared is -1 and j cubed is -j, so the sign
                                            // changes for remainders 2 and 3. Odd powers also
                                            // exchange the parts, which is done below.
                                            if (ap % 4 == 2 || ap % 4 == 3) f = -f;
                                            // Both old parts are needed for both new ones, so they
                                            // are kept before re is overwritten. Point 1 is (2,
                                            // -1): power -1 gives (1, 2) times 1 / w, and power -2
                                            // gives (-2, 1) times 1 / w squared.
                                            const float r0 = re, i0 = im;
                                            re = static_cast<float>(ap % 2 ? -i0 * f : r0 * f);
                                            im = static_cast<float>(ap % 2 ? r0 * f : i0 * f);
                                        }
                                        return e14(k == 1 ? re : im);
                                    }));
    }
}

// /U choices: labels exactly, values to float precision.
TEST(AsciiTrace, UnitOptions) {
    const float kRms = 0.707106781f;
    // The level in dBm of 1 V across 50 ohms: 1 / 50 W is 20 mW, or 13.01 dBm. It is added to the
    // dB value relative to 1 V.
    const double kDbmZ = 30.0 - 10.0 * std::log10(50.0);
    struct Case {
        const char* what;
        std::function<void(dispfile::Builder&)> setup;
        std::vector<std::string> opts;
        std::string label;
        // Gets the stored real and imaginary part and returns the expected number. The 93.9794
        // added for dB SPL is 20 log10(1 / 0.00002), the usual 20 micropascal reference. For the
        // linear PSD the divisor is sqrt(1024 x 2.00435613), about 45.30.
        std::function<double(float, float)> value;
    } cases[] = {
        {"dBm falls back to dB with EU on", [](dispfile::Builder& b) { b.setEnum("euOnBnc0", 1); },
         {"/Cv", "/Udbm"}, "Mag[dBm/s^2pk]",
         [](float re, float im) { return todBf(linMagf(re, im), 20); }},
        {"dBm with EU off", [](dispfile::Builder&) {}, {"/Cv", "/Udbm"}, "Mag[dBm]",
         [=](float re, float im) { return todBf(linMagf(re, im), 20) + kDbmZ; }},
        {"dB SPL with EU label Pas uses rms",
         [](dispfile::Builder& b) { b.setEnum("euOnBnc0", 1).setEnum("euLblBnc0", 12); }, {"/Cv", "/Udbspl"},
         "Mag[dBspl]", [=](float re, float im) { return todBf(linMagf(re * kRms, im * kRms), 20) + 93.9794; }},
        {"dB SPL falls back to dB with EU off", [](dispfile::Builder&) {}, {"/Cv", "/Udbspl"}, "Mag[dBVpk]",
         [](float re, float im) { return todBf(linMagf(re, im), 20); }},
        {"rms on a linear magnitude", [](dispfile::Builder&) {}, {"/Cv", "/Ulin,rms"}, "Mag[Vrms]",
         [=](float re, float im) { return linMagf(re * kRms, im * kRms); }},
        {"rms of a power quantity halves it", [](dispfile::Builder& b) { b.measurement(2); }, {"/Cv", "/Ulin,rms"},
         "Mag[Vrms^2]", [](float re, float im) { return linMagf(re * 0.5f, im * 0.5f); }},
        {"peak to peak doubles", [](dispfile::Builder&) {}, {"/Cv", "/Ulin,pp"}, "Mag[Vpp]",
         [](float re, float im) { return linMagf(re * 2.0f, im * 2.0f); }},
        {"power 4 has no peak suffix and no rms factor", [](dispfile::Builder& b) { b.measurement(10); },
         {"/Cm2", "/Ulin,rms"}, "M2[V^4]", [](float re, float im) { return mag2f(re, im); }},
        // PSD: divided by resolution (1024 Hz at 100 lines) x noise bandwidth
        // of the BMH window; the square root of that for a linear spectrum.
        {"PSD of a linear spectrum", [](dispfile::Builder& b) { b.setEnum("psdUnits", 1); }, {"/Cv", "/Ulin"},
         "[Vpk/Hz^(1/2)]",
         [](float re, float im) { return linMagf(re, im) / std::sqrt(1024.0 * 2.00435613); }},
        {"PSD of a power spectrum", [](dispfile::Builder& b) { b.measurement(2).setEnum("psdUnits", 1); },
         {"/Cv", "/Ulin"}, "Mag[Vpk^2/Hz]",
         [](float re, float im) { return linMagf(re, im) / (1024.0 * 2.00435613); }},
        {"phase in radians", [](dispfile::Builder&) {}, {"/Cp", "/Urad"}, "P[rads]",
         [](float re, float im) { return phasef(re, im); }},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        ScratchDir dir;
        dispfile::Builder b;
        b.measurement(0).lines(0);
        t.setup(b);
        Converted c = convert(dir, b, t.opts);
        ASSERT_EQ(c.run.rc, 0);
        const size_t at = headerEnd(c.lines);
        // The header may differ from case to case, but after its empty line there must be exactly
        // one label line and 101 points. This also keeps the indexing below in range.
        ASSERT_EQ(c.lines.size(), at + 2 + 101);
        EXPECT_EQ(c.lines[at + 1], centred(t.label, kW));
        for (int i = 0; i < 101; ++i) {
            double got = std::strtod(c.lines[at + 2 + static_cast<size_t>(i)].c_str(), nullptr);
            double want = t.value(rampRe(i), rampIm(i));
            // Seven printed digits alone can be off by 5e-7 of the value, so 2e-6 leaves room for
            // that and for float rounding. The tiny absolute part keeps the bound above zero when
            // the expected value is 0.
            ASSERT_NEAR(got, want, std::fabs(want) * 2e-6 + 1e-30) << "point " << i;
        }
    }
}

TEST(AsciiTrace, ExhaustiveHeaderDumpsTheListsInOrder) {
    ScratchDir dir;
    dispfile::Builder b;
    b.measurement(0);
    Converted c = convert(dir, b, {"/H2"});
    ASSERT_EQ(c.run.rc, 0);
    std::vector<std::string> rest = afterInputLine(c);
    ASSERT_GE(rest.size(), 4u);
    EXPECT_EQ(rest[0], "Measurement: FFT 1");
    EXPECT_EQ(rest[1], "Averaging Type: None");
    EXPECT_EQ(rest[2], "Measure Group: FFT");
    // Returns the first line that starts with the prefix, or -1. The result is signed so that a
    // missing line can be told apart and compared.
    auto find = [&](const std::string& prefix) {
        for (size_t i = 0; i < rest.size(); ++i)
            if (rest[i].rfind(prefix, 0) == 0) return static_cast<long>(i);
        return -1L;
    };
    // measurement, filter, (delay: no labels), input, trigger, source lists
    long span = find("Span: "), tach = find("Tach Holdoff: "), delay = find("Delay A: "),
         source = find("Source: ");
    // The chain also proves that the four lines exist: a missing one gives -1, which can't be
    // greater than the index before it. Starting from 2 puts the span after the three opening
    // lines.
    EXPECT_LT(2, span);
    EXPECT_LT(span, tach);
    EXPECT_LT(tach, delay);
    EXPECT_LT(delay, source);
    EXPECT_EQ(find("Num of extracted Points: "), -1);
    EXPECT_EQ(find("Histogram Len: "), -1);  // not an FFT setting
    // /H2 is file information only: the header ends with its empty line.
    EXPECT_EQ(rest.back(), "");
    EXPECT_EQ(find("    X[Hz]"), -1);
}

// The exhaustive header of a histogram: every labelled setting of the
// measurement, filter, delay, input, trigger and source lists whose groups
// include the histogram group, in list order. Of those lines only the
// measurement is shown on the screen.
TEST(AsciiTrace, ExhaustiveHeaderOfAHistogram) {
    ScratchDir dir;
    dispfile::Builder b;
    b.measurement(72);  // "Histo 1"
    Converted c = convert(dir, b, {"/H2"});
    ASSERT_EQ(c.run.rc, 0);
    // The texts are the program's output character for character, including spelling, double
    // blanks and blanks at line ends. The comments inside mark the list borders and are not part
    // of the output.
    const std::vector<std::string> want = {
        // measurement list
        "Measurement: Histo 1",
        // filter list
        "Measure Group: Time Histogram", "Ch1 Eng. Units: Off", "Ch2 Eng. Units: Off", "Ch1 EU/Volt:  1 EU/V",
        "Ch2 EU/Volt:  1 EU/V", "Histogram Len: 3.89862 ms", "Base Freq.:  102.4 kHz ", "Start Freq.: 0 Hz",
        "Span: 102.4 kHz", "FFT Lines:  400 ", "Histogram Bins:  256 ", "Linear Avg. Mode: Time Record",
        // input list
        "Tach Holdoff: 2 micro s", "Holdoff Enable: Off", "Pulses Per Rev:          1", "Tach Trig: TTL",
        "Tach Level: 0.00 V", "Tach Slope: Rising", "dBm Ref. Imped.:         50 ", "Auto Offset: Off",
        "Ch1 Input Mode: A", "Ch1 Grounding: Float", "Ch1 Coupling: DC", "Ch2 Input Mode: A", "Ch2 Grounding: Float",
        "Ch2 Coupling: DC", "Ch1 AA Filter: On", "Ch2 AA Filter: On", "Ch1 A-Wt Fitler: Off", "Ch2 A-Wt Filter: Off",
        "Ch1 AutoRange: Up Only", "Ch2 AutoRange: Up Only", "Playback Start: 0", "Playback Length:  500 kPts/ch",
        "Playback Mode: 1-Shot", "Playback Speed: Normal", "Ch1 Input Range:  0 dBVpk", "Ch2 Input Range:  0 dBVpk",
        // trigger list
        "Time Arm Step: 100 ms", "RPM Delta Enable: Abs. Change", "Start RPM arm:         50",
        "Stop  RPM arm:         10", "Trig'd Source Mode: Continuous", "Trigger Mode: Auto Arm", "Trigger Source: Cont",
        "Trigger Level: 0 %", "Trigger Slope: Rising", "Delay A: 0 s", "Delay B: 0 s",
        // source list
        "Source: 0", "Source Type: 0", "Sine Freq 1: 10.24 kHz", "Sine Freq 2: 51.2 kHz", "Sine Amp 1: 500.0 mVpk",
        "Src Offset:   0.0 mV", "Sine Amp 2:   0.0 mVpk", "Noise Amp: 1000.0 mV", "Noise Burst: 100.000 %",
        "Noise Type: BL White", "Chirp Amp: 1000.0 mV", "Chirp Burst: 100.00 %", "Chirp Source: Display A",
        "Arb Src Amp: 100.00 %", "Arb Src Buf: Ch.1 Capture", "Arb Src Rate: 262.1 kHz", "Arb Src Start: 0",
        "Arb Src Len:  500 kPts", "Input Source: Analog",
        // end of the header
        ""};
    expectLines(afterInputLine(c), want);
    // Looks for a whole screen line, not a part of one, so a longer line that contains the text
    // does not count.
    auto shown = [&](const std::string& l) {
        return std::find(c.run.screen.begin(), c.run.screen.end(), l) != c.run.screen.end();
    };
    EXPECT_TRUE(shown("Measurement: Histo 1"));
    EXPECT_FALSE(shown("Measure Group: Time Histogram"));
    EXPECT_FALSE(shown("Span: 102.4 kHz"));
}

// Every match of a wildcard name is converted; with one output name the
// outputs are appended to it.
TEST(AsciiTrace, WildcardsAndAppending) {
    ScratchDir dir;
    dispfile::Builder b;
    b.measurement(0).lines(0);
    b.build().writeTo(dir.file("a1.41d"));
    b.measurement(4);
    b.build().writeTo(dir.file("a2.41d"));

    // Without an output name each match gets its own file, named after its input. These two files
    // are the reference for the comparisons below, so this run has to come first.
    clitest::Result r = clitest::run(dir, {"a*.41d"});
    ASSERT_EQ(r.rc, 0);
    EXPECT_NE(dir.read("a1.asc").find("Measurement: FFT 1\r\n"), std::string::npos);
    EXPECT_NE(dir.read("a2.asc").find("Measurement: Time 1\r\n"), std::string::npos);

    r = clitest::run(dir, {"a*.41d", "*.txt"});  // the output name takes each input's name
    ASSERT_EQ(r.rc, 0);
    EXPECT_EQ(dir.read("a1.txt"), dir.read("a1.asc"));
    EXPECT_EQ(dir.read("a2.txt"), dir.read("a2.asc"));

    // One plain output name for two inputs: the second conversion is added to the first even
    // without /A, in the order a1, a2, and each part keeps its own header.
    r = clitest::run(dir, {"/Oasc", "a?.41d", "all.txt"});
    ASSERT_EQ(r.rc, 0);
    std::string all = dir.read("all.txt");
    EXPECT_EQ(all, dir.read("a1.asc") + dir.read("a2.asc"));

    // /A appends one conversion after the other; without it the file is
    // written anew.
    for (int k = 0; k < 2; ++k) ASSERT_EQ(clitest::run(dir, {"/A", "a1.41d", "two.txt"}).rc, 0);
    // The file did not exist before the first /A run, so that run creates it and the second one
    // appends.
    EXPECT_EQ(dir.read("two.txt"), dir.read("a1.asc") + dir.read("a1.asc"));
    // Uses the other input on the file just filled twice, so both leftover text and a skipped
    // write would show in the comparison.
    ASSERT_EQ(clitest::run(dir, {"a2.41d", "two.txt"}).rc, 0);
    EXPECT_EQ(dir.read("two.txt"), dir.read("a2.asc"));
}
