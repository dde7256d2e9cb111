// The SDF pairs of the run loop from the outside: Display files made by the
// test-side builder written as SDF, SDF files made by the test-side SDF
// builder read back into Display files and ASCII text, and damaged SDF files
// refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/dispfile_builder.h"
#include "support/sdffile_builder.h"

namespace {

using clitest::ScratchDir;

// The lines of an ASCII output without its first line (the input name) and
// the histogram length (which reading an SDF file counts from the data).
std::vector<std::string> asciiBody(const ScratchDir& dir, const std::string& name) {
    // The first line names the input file, so it differs between the original and the round-trip
    // display and must go before the two can be compared. An empty output gives an empty list.
    std::vector<std::string> lines = clitest::crlfLines(dir.read(name));
    std::vector<std::string> out;
    for (size_t i = 1; i < lines.size(); ++i)
        if (lines[i].rfind("Histogram Length:", 0) != 0) out.push_back(lines[i]);
    return out;
}

// The first line where two texts differ, for a short failure message.
std::string firstDiff(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    // The shared length is compared line by line; if that agrees, a difference in length is
    // reported instead. An empty result means the texts are equal, so callers compare it with an
    // empty string and the failure message carries the first difference.
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) return "line " + std::to_string(i) + ": '" + a[i] + "' vs '" + b[i] + "'";
    return a.size() == b.size() ? "" : "line counts " + std::to_string(a.size()) + " vs " + std::to_string(b.size());
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    // A line has to match as a whole, including trailing blanks such as the one in the FFT Lines
    // entry; part of a line does not count.
    for (const std::string& l : lines)
        if (l == line) return true;
    return false;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

// The numbers of the data lines (after the column heading) of an ASCII output.
std::vector<std::vector<double>> asciiValues(const std::vector<std::string>& lines) {
    std::vector<std::vector<double>> rows;
    bool inData = false;
    for (const std::string& l : lines) {
        // Everything up to and including the heading line with X[ is passed over, so numbers in
        // the header lines are not taken for data.
        if (!inData) {
            if (l.find("X[") != std::string::npos) inData = true;
            continue;
        }
        std::vector<double> row;
        const char* p = l.c_str();
        char* end = nullptr;
        // strtod() leaves end at p when it finds no further number, which ends the row; otherwise
        // parsing resumes behind the number just read. A line without a leading number gives no
        // row.
        for (double v = std::strtod(p, &end); end != p; v = std::strtod(p, &end)) {
            row.push_back(v);
            p = end;
        }
        if (!row.empty()) rows.push_back(row);
    }
    return rows;
}

// SDF numbers are stored with the high byte first. The bytes are put together in an integer and
// copied into the float, which works on a host of either byte order. The cast to uint8_t keeps a
// byte above 0x7F from being sign-extended. The offset must lie inside the string, as nothing
// checks it here.
float f32At(const std::string& b, size_t off) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u = (u << 8) | static_cast<uint8_t>(b[off + i]);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}
double f64At(const std::string& b, size_t off) {
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u = (u << 8) | static_cast<uint8_t>(b[off + i]);
    double d;
    std::memcpy(&d, &u, 8);
    return d;
}
int32_t i32At(const std::string& b, size_t off) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u = (u << 8) | static_cast<uint8_t>(b[off + i]);
    return static_cast<int32_t>(u);
}
// The cast back to a signed type makes the stored bytes FF FF read as -1, the value the vector
// header uses for a channel that is not there.
int16_t i16At(const std::string& b, size_t off) {
    return static_cast<int16_t>((static_cast<uint8_t>(b[off]) << 8) | static_cast<uint8_t>(b[off + 1]));
}

// File offsets of the records this program writes.
constexpr size_t kFile = 2, kMeas = 82, kData = 238, kVec = 386, kCh0 = 404, kCh1 = 616, kScan = 828, kY = 868;

}  // namespace

// Display -> SDF -> Display keeps group, measurement and every point: the
// ASCII text of the round-trip display equals that of the original (real
// parts only where the measurement is stored as real values).
TEST(SdfRoundTrip, DisplaysOfEveryGroupComeBack) {
    // A zoomed time record is complex although the baseband one is real, so the complex flag
    // belongs to the whole set-up and not to the measurement number.
    struct Row {
        const char* label;
        std::function<void(dispfile::Builder&)> make;
        bool complex;
    } rows[] = {
        {"FFT linear spectrum", [](dispfile::Builder& b) { b.measurement(0); }, true},
        {"FFT power spectrum of channel 2", [](dispfile::Builder& b) { b.measurement(3); }, false},
        {"FFT zoomed spectrum", [](dispfile::Builder& b) { b.measurement(0).span(16).startCounts(4096u * 10000); }, true},
        {"FFT time record", [](dispfile::Builder& b) { b.measurement(4); }, false},
        {"FFT cross spectrum", [](dispfile::Builder& b) { b.measurement(10); }, true},
        {"FFT frequency response", [](dispfile::Builder& b) { b.measurement(11); }, true},
        {"FFT coherence", [](dispfile::Builder& b) { b.measurement(9); }, false},
        {"FFT orbit", [](dispfile::Builder& b) { b.measurement(8); }, true},
        {"order orbit", [](dispfile::Builder& b) { b.measurement(62); }, true},
        {"FFT 800 lines", [](dispfile::Builder& b) { b.measurement(0).lines(3); }, true},
        {"correlation auto", [](dispfile::Builder& b) { b.measurement(19).window(7); }, false},
        {"correlation cross", [](dispfile::Builder& b) { b.measurement(21).window(9); }, false},
        {"correlation time record", [](dispfile::Builder& b) { b.measurement(22); }, false},
        {"correlation auto of channel 2", [](dispfile::Builder& b) { b.measurement(20).window(8); }, false},
        {"FFT linear spectrum of channel 2", [](dispfile::Builder& b) { b.measurement(1); }, true},
        {"FFT time record of channel 2", [](dispfile::Builder& b) { b.measurement(5); }, false},
        {"FFT zoomed time record", [](dispfile::Builder& b) { b.measurement(4).span(16).startCounts(4096u * 10000); }, true},
        {"order time record of channel 2", [](dispfile::Builder& b) { b.measurement(58); }, false},
        {"CDF of channel 2", [](dispfile::Builder& b) { b.measurement(77); }, false},
        {"octave third", [](dispfile::Builder& b) {
             b.measurement(33).integTime(1.0f);
             b.traceHdr[12] = 250;  // 1 s in steps of 4 ms
         }, false},
        {"swept sine frequency response", [](dispfile::Builder& b) { b.measurement(47); }, true},
        {"log swept sine", [](dispfile::Builder& b) { b.measurement(47).setEnum("sweepTypeStat", 1); }, true},
        {"swept sine linear spectrum", [](dispfile::Builder& b) { b.measurement(42); }, true},
        {"order power spectrum", [](dispfile::Builder& b) { b.measurement(55); }, false},
        {"order time record", [](dispfile::Builder& b) { b.measurement(57); }, false},
        {"histogram", [](dispfile::Builder& b) { b.measurement(72); }, false},
        {"PDF", [](dispfile::Builder& b) { b.measurement(74); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // A directory of its own per row keeps an in.dat or back.41d of an earlier row from
        // passing for this row's output.
        ScratchDir dir;
        dispfile::Builder b;
        row.make(b);
        b.build().writeTo(dir.file("in.41d"));
        clitest::Result w = clitest::run(dir, {"/Osdf", "in.41d"});
        ASSERT_EQ(w.rc, 0) << joined(w.screen);
        ASSERT_TRUE(dir.exists("in.dat"));
        // The second name is needed here: by default the output would be in.41d, the original that
        // is compared below.
        clitest::Result r = clitest::run(dir, {"in.dat", "back.41d"});
        ASSERT_EQ(r.rc, 0) << joined(r.screen);
        EXPECT_TRUE(contains(r.screen, "Input File Type: HP SDF(tm) Vers 3"));
        const std::string cols = row.complex ? "/Cx,r,i" : "/Cx,r";
        // Both displays go through the same ASCII output with the same columns, so a difference in
        // the texts comes from the two conversions and not from formatting.
        ASSERT_EQ(clitest::run(dir, {cols, "in.41d", "orig.asc"}).rc, 0);
        ASSERT_EQ(clitest::run(dir, {cols, "back.41d", "back.asc"}).rc, 0);
        const std::vector<std::string> orig = asciiBody(dir, "orig.asc");
        const std::vector<std::string> back = asciiBody(dir, "back.asc");
        // Two empty outputs would also be equal, so a minimum length is asked for before the
        // comparison means anything.
        EXPECT_GT(orig.size(), 20u);
        EXPECT_EQ(firstDiff(back, orig), "");
    }
}

// The default output names: "dat" for SDF out of a Display file, "41d" for
// a Display file out of an SDF file, "asc" for ASCII text.
TEST(SdfRoundTrip, DefaultOutputNames) {
    ScratchDir dir;
    dispfile::Builder b;
    b.measurement(2);
    b.build().writeTo(dir.file("run1.41d"));
    ASSERT_EQ(clitest::run(dir, {"/Osdf", "run1.41d"}).rc, 0);
    ASSERT_TRUE(dir.exists("run1.dat"));
    // The original is moved away so that a run1.41d found later can have come only from reading
    // run1.dat.
    std::rename(dir.file("run1.41d").c_str(), dir.file("orig.41d").c_str());
    clitest::Result r = clitest::run(dir, {"run1.dat"});
    ASSERT_EQ(r.rc, 0) << joined(r.screen);
    EXPECT_TRUE(contains(r.screen, "Processing run1.dat ==> run1.41d"));
    EXPECT_TRUE(dir.exists("run1.41d"));
    ASSERT_EQ(clitest::run(dir, {"/Oasc", "run1.dat"}).rc, 0);
    EXPECT_TRUE(dir.exists("run1.asc"));
}

// A baseband 400-line spectrum written from a Display file, field by field.
TEST(SdfWriterOutside, BasebandSpectrumRecords) {
    ScratchDir dir;
    dispfile::Builder b;
    b.measurement(3).lines(2).span(19);  // "Pwr Spec 2", 400 lines, 102.4 kHz
    b.setEnum("computeAvg", 0);
    b.build().writeTo(dir.file("in.41d"));
    ASSERT_EQ(clitest::run(dir, {"/Osdf", "in.41d"}).rc, 0);
    const std::string f = dir.read("in.dat");
    const int n = 401;
    // The y record starts at 868 with a head of 6 bytes, followed by 401 floats of 4 bytes: 868 +
    // 6 + 1604 = 2478. Complex values would double the last part.
    ASSERT_EQ(f.size(), kY + 6 + 4u * n);  // real values only
    // The length 2 is given because the identifier holds a zero byte, at which a string made from
    // the plain literal would end.
    EXPECT_EQ(f.substr(0, 2), std::string("B\0", 2));
    EXPECT_EQ(i16At(f, kFile + 6), 3);                           // revisionNum
    EXPECT_EQ(i32At(f, kFile + 60), static_cast<int32_t>(kY));   // offset_of_YDATA_record
    // The centre is half of the displayed 102.4 kHz, while the span is written 1.28 times as wide:
    // 102400 * 1.28 = 131072.
    EXPECT_EQ(f64At(f, kMeas + 102), 51200.0);                   // centerFreq
    EXPECT_EQ(f64At(f, kMeas + 110), 131072.0);                  // spanFreq
    EXPECT_EQ(i32At(f, kMeas + 144), 400);                       // stopFreqIndex
    EXPECT_EQ(i32At(f, kMeas + 18), 2 * n);                      // blockSize
    EXPECT_EQ(i16At(f, kMeas + 126), 3);                         // measType
    EXPECT_EQ(i32At(f, kMeas + 30), 1);                          // averageNum without averaging
    EXPECT_EQ(std::string(f.data() + kData + 10), "Pwr Spec");   // dataTitle
    EXPECT_EQ(i16At(f, kData + 26), 0);                          // domain
    EXPECT_EQ(i16At(f, kData + 28), 2);                          // dataType
    EXPECT_EQ(i16At(f, kData + 52), 0);                          // yIsComplex
    EXPECT_EQ(i32At(f, kData + 134), n);                         // num_of_points
    EXPECT_EQ(i32At(f, kData + 138), n - 1);                     // last_valid_index
    // Channel 2 is channel record 1, counted from 0, and the -1 after it says that no second
    // channel takes part.
    EXPECT_EQ(i16At(f, kVec + 10), 1);                           // the_CHANNEL_record
    EXPECT_EQ(i16At(f, kVec + 12), -1);
    // Channel powers are counted in 48ths, so 96 is the square of one channel; the frequency
    // response built further down uses 48 and -48.
    EXPECT_EQ(i16At(f, kVec + 14), 96);                          // pwrOfChan
    EXPECT_EQ(i16At(f, kScan + 12), 3);                          // scanVar_type
    // The scan record is a head of 36 bytes and its one float, which brings the y record to 828 +
    // 40 = 868.
    EXPECT_EQ(f32At(f, kScan + 36), 1.0f);                       // the scan value
    EXPECT_EQ(i16At(f, kY), 17);
    // A record's size field counts its own 6 bytes of type and size as well, so 401 floats give
    // 1610.
    EXPECT_EQ(i32At(f, kY + 2), 6 + 4 * n);
    (void)kCh0;
    (void)kCh1;
}

// The RPM-axis display writes its x vector and its units.
TEST(SdfWriterOutside, RpmAxisWritesAnXDataRecord) {
    ScratchDir dir;
    dispfile::Builder b;
    b.measurement(61);  // "RPM Pro.", RPM axis
    b.valRf = 2;
    const int n = 400;  // array length of the default order display
    b.trace = dispfile::ramp(b.arrayLen());
    // The vector has two floats per point, with the RPM in the even slots; the odd ones stay 0.
    b.ref.assign(2 * static_cast<size_t>(b.arrayLen()), 0.0f);
    for (int i = 0; i < b.arrayLen(); ++i) b.ref[2 * static_cast<size_t>(i)] = 600.0f + 10.0f * i;
    b.build().writeTo(dir.file("in.41d"));
    clitest::Result w = clitest::run(dir, {"/Osdf", "in.41d"});
    ASSERT_EQ(w.rc, 0) << joined(w.screen);
    const std::string f = dir.read("in.dat");
    // The number of points is taken from the file, not assumed, and must be above 0, or the loop
    // over the x values would check nothing.
    const int pts = i32At(f, kData + 134);
    ASSERT_GT(pts, 0);
    (void)n;
    EXPECT_EQ(i16At(f, kFile + 34), 1);                                       // num_of_XDATA_record
    // The x record takes the place the y record otherwise has, and the y record moves behind it by
    // 6 + 4 * pts bytes.
    EXPECT_EQ(i32At(f, kFile + 56), static_cast<int32_t>(kY));                // offset_of_XDATA_record
    EXPECT_EQ(i32At(f, kFile + 60), static_cast<int32_t>(kY + 6 + 4 * pts));  // offset_of_YDATA_record
    EXPECT_EQ(std::string(f.data() + kData + 68), "Rpm");                     // xUnit
    EXPECT_EQ(std::string(f.data() + kData + 92), "s");                       // yUnit
    EXPECT_EQ(i16At(f, kData + 90), 1);                                       // yUnitValid
    EXPECT_EQ(i16At(f, kData + 46), 1);                                       // xPerPoint
    EXPECT_EQ(i16At(f, kY), 16);
    EXPECT_EQ(i32At(f, kY + 2), 6 + 4 * pts);
    for (int i = 0; i < pts; ++i) ASSERT_EQ(f32At(f, kY + 6 + 4 * i), 600.0f + 10.0f * i) << i;
    const size_t y = kY + 6 + 4 * pts;
    EXPECT_EQ(i16At(f, y), 17);
    EXPECT_EQ(std::string(f.data() + kData + 10), "RPM Pro.");

    // Without the RPM vector the display cannot be written, and nothing is left.
    dispfile::Builder nb;
    nb.measurement(61);
    nb.build().writeTo(dir.file("norpm.41d"));
    clitest::Result r = clitest::run(dir, {"/Osdf", "norpm.41d"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_FALSE(dir.exists("norpm.dat"));
}

// Modal options fill the channel records' direction and point number.
TEST(SdfWriterOutside, ModalOptionsFillTheChannelRecords) {
    ScratchDir dir;
    dispfile::Builder b;
    b.measurement(11);  // "Freq. Resp.": channel records 1 (response), 0 (reference)
    b.build().writeTo(dir.file("in.41d"));
    // /Mrn5 and /Mrd9 set point and direction of the reference node, /Msn7 and /Msd2 those of the
    // response node. The point number is stored as given, while the direction is an entry of a
    // list whose code is stored instead.
    ASSERT_EQ(clitest::run(dir, {"/Osdf", "/Mrn5", "/Mrd9", "/Msn7", "/Msd2", "in.41d"}).rc, 0);
    const std::string f = dir.read("in.dat");
    // Directions by list order: 9 "+Z" is code 3, 2 "-X Rot" is code -7.
    EXPECT_EQ(i16At(f, kCh0 + 98), 3);    // reference node: channel record 0
    EXPECT_EQ(i16At(f, kCh0 + 100), 5);
    EXPECT_EQ(i16At(f, kCh1 + 98), -7);   // response node: channel record 1
    EXPECT_EQ(i16At(f, kCh1 + 100), 7);

    // The same display without the options: the fields are 0, so the values above come from the
    // options and not from the display.
    ASSERT_EQ(clitest::run(dir, {"/Osdf", "in.41d", "plain.dat"}).rc, 0);
    const std::string p = dir.read("plain.dat");
    EXPECT_EQ(i16At(p, kCh0 + 98), 0);
    EXPECT_EQ(i16At(p, kCh1 + 100), 0);
}

// ---------------------------------------------------------------------------
// SDF files from elsewhere, built from the record tables

namespace {

namespace C = sdffile::C;
namespace D = sdffile::D;
namespace F = sdffile::F;
namespace M = sdffile::M;
namespace V = sdffile::V;

// The builder's baseband spectrum of 400 lines at 102.4 kHz.
sdffile::File fftFile(int rev = 3) { return sdffile::basebandSpectrum(rev); }

// The same spectrum as real power values i + 1.
sdffile::File powerFile() {
    sdffile::File f = fftFile();
    // The changes to the header belong together: the data type, real values, and a channel power
    // of 96 for the square. Leaving one out would contradict the y data set below.
    f.data.i16(D::dataType, 2).i16(D::yIsComplex, 0);
    f.vec.i16(V::pwr0, 96);
    // The spectrum of fftFile() carries 802 floats, a real and an imaginary part per point; a real
    // one needs 401, so the vector is built anew.
    f.y.clear();
    for (int i = 0; i < 401; ++i) f.y.push_back(static_cast<float>(i + 1));
    return f;
}

struct Read {
    clitest::Result run;
    std::vector<std::string> text;
};

Read readAscii(const ScratchDir& dir, sdffile::File f, const std::string& cols = "/Cx,r,i") {
    dir.write("in.dat", f.build());
    Read r;
    r.run = clitest::run(dir, {"/Oasc", cols, "in.dat", "out.asc"});
    r.text = clitest::crlfLines(dir.read("out.asc"));
    return r;
}

}  // namespace

TEST(SdfReaderFiles, ReadIntoAsciiText) {
    struct Row {
        const char* label;
        std::function<sdffile::File()> make;
        std::vector<std::string> lines;  // header lines that must be there
        int points;
        std::function<std::vector<double>(int)> point;  // x, real, imaginary of point i
    } rows[] = {
        {"baseband 400-line spectrum", [] { return fftFile(); },
         {"Measure Group: FFT", "Measurement: FFT 1", "Num of extracted Points: 401", "Start Freq: 0 Hz",
          "Span: 102.4 kHz", "FFT Lines:  400 "},
         401, [](int i) { return std::vector<double>{256.0 * i, i + 1.0, -(i + 1) / 2.0}; }},
        {"revision 2", [] { return fftFile(2); },
         {"Measure Group: FFT", "Measurement: FFT 1", "Num of extracted Points: 401", "Span: 102.4 kHz"},
         401, [](int i) { return std::vector<double>{256.0 * i, i + 1.0, -(i + 1) / 2.0}; }},
        {"no scan structure", [] {
             sdffile::File f = fftFile();
             f.withScan = false;
             return f;
         },
         {"Measurement: FFT 1"}, 401, [](int i) { return std::vector<double>{256.0 * i, i + 1.0, -(i + 1) / 2.0}; }},
        {"records longer than ours", [] {
             sdffile::File f = fftFile();
             // Records may be longer than the layout the reader knows; the extra bytes must
             // neither reach a field nor shift the record behind.
             f.meas.resize(200);
             f.data.resize(170);
             f.ch[0].resize(260);
             f.ch[1].resize(260);
             f.scan.resize(36, 40);  // counts its one scan value
             return f;
         },
         {"Measurement: FFT 1", "FFT Lines:  400 "}, 401,
         [](int i) { return std::vector<double>{256.0 * i, i + 1.0, -(i + 1) / 2.0}; }},
        {"start index 10 rotates the points", [] {
             sdffile::File f = powerFile();
             // Point i shows the stored value at i + 10, which is i + 11 since the values start at
             // 1. The last ten points wrap to the start, so point 391 shows 391 - 390 = 1.
             f.meas.i32(M::startFreqIndex, 10);
             return f;
         },
         {"Measurement: Pwr Spec 1"}, 401,
         [](int i) { return std::vector<double>{256.0 * i, i < 391 ? i + 11.0 : i - 390.0, 0.0}; }},
        {"fourth channel record read into the second slot", [] {
             sdffile::File f = powerFile();
             f.ch.push_back(sdffile::chHdr(0));
             f.ch.push_back(sdffile::chHdr(1));
             // The factor 1 / 0.5 = 2 enters squared because the channel power is 96, so point i
             // reads 4 * (i + 1). Had another channel record been used, the 4 would be missing.
             f.ch[3].f32(C::int2engrUnit, 0.5f);  // the squared power doubles twice
             f.vec.i16(V::channel0, 3);
             return f;
         },
         {"Measurement: Pwr Spec 2"}, 401, [](int i) { return std::vector<double>{256.0 * i, 4.0 * (i + 1), 0.0}; }},
        {"fourth of four channel records longer than ours", [] {
             sdffile::File f = powerFile();
             f.ch.push_back(sdffile::chHdr(0));
             f.ch.push_back(sdffile::chHdr(1));
             // With 300 bytes in every channel record, the fourth starts well behind where the
             // usual size would place it, so a position worked out from the usual size would miss
             // it.
             for (sdffile::Rec& c : f.ch) c.resize(300);
             f.ch[3].f32(C::int2engrUnit, 0.5f);
             f.vec.i16(V::channel0, 3);
             return f;
         },
         {"Measurement: Pwr Spec 2"}, 401, [](int i) { return std::vector<double>{256.0 * i, 4.0 * (i + 1), 0.0}; }},
        {"zoomed spectrum whose centerFreq is the centre of its band", [] {
             sdffile::File f = fftFile();
             // The band starts at 16400 - 12800 / 2 = 10000 Hz, and 400 steps of 32 Hz cover the
             // 12800 Hz, so span, first x and step agree.
             f.meas.f64(M::centerFreq, 16400.0).f64(M::spanFreq, 12800.0);  // 10 kHz to 22.8 kHz
             f.data.f64(D::firstX, 10000.0).f64(D::deltaX, 32.0);
             return f;
         },
         {"Start Freq: 10 kHz", "Span: 12.8 kHz", "FFT Lines:  400 "}, 401,
         [](int i) { return std::vector<double>{10000.0 + 32.0 * i, i + 1.0, -(i + 1) / 2.0}; }},
        {"512 points stored, of which the first 401 are valid", [] {
             sdffile::File f = fftFile();
             f.data.i16(D::numPointsOld, 512).i32(D::numPoints, 512);
             // The extra points hold 1e9, a value no valid point comes near, so one of them in the
             // output would fail the comparison.
             for (int i = 401; i < 512; ++i) f.y.insert(f.y.end(), {1e9f, 1e9f});
             return f;
         },
         {"Measurement: FFT 1", "Num of extracted Points: 401", "FFT Lines:  400 "}, 401,
         [](int i) { return std::vector<double>{256.0 * i, i + 1.0, -(i + 1) / 2.0}; }},
        {"frequency response of channels 2 and 0 of three, in a file of two traces", [] {
             sdffile::File f = fftFile();
             f.numDataHdrs = 2;
             f.numVectors = 2;
             f.data.i16(D::dataType, 4);  // "Freq. Resp."
             f.ch.push_back(sdffile::chHdr(0));
             f.ch[2].f32(C::int2engrUnit, 0.5f);   // response: factor 2
             f.ch[0].f32(C::int2engrUnit, 0.25f);  // reference, to the power -1: factor 1/4
             // The response factor 2 times the reference factor 1/4 gives 0.5, which turns i + 1
             // into 0.5 * (i + 1) and -(i + 1) / 2 into -0.25 * (i + 1).
             f.vec.i16(V::channel0, 2).i16(V::channel1, 0).i16(V::pwr0, 48).i16(V::pwr1, -48);
             return f;
         },
         {"Measurement: Freq. Resp."}, 401,
         [](int i) { return std::vector<double>{256.0 * i, 0.5 * (i + 1), -0.25 * (i + 1)}; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        ScratchDir dir;
        Read r = readAscii(dir, row.make());
        ASSERT_EQ(r.run.rc, 0) << joined(r.run.screen);
        for (const std::string& l : row.lines) EXPECT_TRUE(contains(r.text, l)) << l << "\n" << joined(r.text).substr(0, 600);
        const std::vector<std::vector<double>> v = asciiValues(r.text);
        // The row count is asserted before the loop indexes the rows, and the column count before
        // the inner loop, so a short output fails instead of being read out of range.
        ASSERT_EQ(v.size(), static_cast<size_t>(row.points));
        for (int i = 0; i < row.points; ++i) {
            const std::vector<double> want = row.point(i);
            ASSERT_EQ(v[i].size(), want.size()) << "point " << i;
            for (size_t k = 0; k < want.size(); ++k)
                ASSERT_NEAR(v[i][k], want[k], 1e-6 * (1 + std::fabs(want[k]))) << "point " << i << " column " << k;
        }
    }
}

// Damaged files and measurements no display can hold are refused with one
// line, exit code 1, and no output left behind.
TEST(SdfReaderFiles, RefusedWithTheRightLine) {
    using Patch = std::function<void(std::string&, const sdffile::File&)>;
    // Writes the high byte first, like the file, over bytes that build() has already laid out.
    auto put32 = [](std::string& b, size_t off, int32_t v) {
        for (int i = 0; i < 4; ++i) b[off + i] = static_cast<char>((static_cast<uint32_t>(v) >> (24 - 8 * i)) & 0xFF);
    };
    const size_t fh = 2;  // the file header follows the format identifier
    // make changes fields before build(), patch changes the finished bytes: it serves for cut
    // files and for offsets and counts in the file header. A null patch leaves the bytes as built.
    struct Row {
        const char* label;
        std::function<sdffile::File()> make;
        Patch patch;
        std::string line;
    } rows[] = {
        {"y data of int32", [] {
             sdffile::File f = fftFile();
             f.data.i16(D::ydataType, 2);
             return f;
         }, nullptr, "Unsupported SDF data type: 2"},
        {"1600 lines", [] {
             sdffile::File f = fftFile();
             // Index, point count and y data are changed together, so the lengths agree and the
             // refusal comes from the number of lines; the rows for 500 and 390 lines do the same.
             f.meas.i32(M::stopFreqIndex, 1600).f64(M::spanFreq, 131072.0 * 4);
             f.data.i32(D::numPoints, 1601).i32(D::lastValid, 1600);
             f.y.assign(2 * 1601, 1.0f);
             return f;
         }, nullptr, "Unsupported number of lines: 1600"},
        {"500 lines", [] {
             sdffile::File f = fftFile();
             f.meas.i32(M::stopFreqIndex, 500);
             f.data.i32(D::numPoints, 501).i32(D::lastValid, 500);
             f.y.assign(2 * 501, 1.0f);
             return f;
         }, nullptr, "Unsupported number of lines: 500"},
        {"390 lines, fewer than the 400-line display they round to", [] {
             sdffile::File f = fftFile();
             f.meas.i32(M::stopFreqIndex, 390);
             f.data.i32(D::numPoints, 391).i32(D::lastValid, 390);
             f.y.assign(2 * 391, 1.0f);
             return f;
         }, nullptr, "Unsupported number of lines: 390"},
        {"time record of 1000 points", [] {
             sdffile::File f = fftFile();
             // A time record has real values, here at a step of 1 / 262144 s. 1000 floats match
             // the 1000 points, so the count itself is what gets refused.
             f.data.i16(D::domain, 1).i16(D::dataType, 0).i16(D::yIsComplex, 0).f64(D::deltaX, 1.0 / 262144);
             f.data.i32(D::numPoints, 1000).i32(D::lastValid, 999);
             f.y.assign(1000, 1.0f);
             return f;
         }, nullptr, "Unsupported number of points: 1000"},
        {"histogram of 1500 bins", [] {
             sdffile::File f = fftFile();
             f.meas.i16(M::measType, 8).i32(M::blockSize, 1500);
             f.data.i16(D::domain, 2).i16(D::dataType, 14).i16(D::yIsComplex, 0);
             f.data.i32(D::numPoints, 1500).i32(D::lastValid, 1499);
             f.y.assign(1500, 1.0f);
             return f;
         }, nullptr, "Unsupported number of points: 1500"},
        {"time record of 2049 points", [] {
             sdffile::File f = fftFile();
             f.data.i16(D::domain, 1).i16(D::dataType, 0).i16(D::yIsComplex, 0).f64(D::deltaX, 1.0 / 262144);
             f.data.i32(D::numPoints, 2049).i32(D::lastValid, 2048);
             f.y.assign(2049, 1.0f);
             return f;
         }, nullptr, "Unsupported number of points: 2049"},
        {"sweep of 5000 points, beyond the shared buffer", [] {
             sdffile::File f = fftFile();
             // The 5000 complex points come with the 10000 floats they need, so the limit on
             // points and not a length mismatch must stop the read.
             f.meas.i16(M::measType, 2);
             f.data.i16(D::dataType, 1).i32(D::numPoints, 5000).i32(D::lastValid, 4999).f64(D::firstX, 10.0);
             f.y.assign(2 * 5000, 1.0f);
             return f;
         }, nullptr, "Unsupported number of points: 5000"},
        {"one value short", [] {
             sdffile::File f = fftFile();
             // The header promises 401 complex points, 802 floats; the record now holds 801.
             f.y.pop_back();
             return f;
         }, nullptr, "Lengths don't compute...this should never happen!!!"},
        {"two traces in one YDATA record", [] {
             sdffile::File f = fftFile();
             // The record now holds 1604 floats where 802 are counted: too much data is refused
             // like too little.
             std::vector<float> twice = f.y;
             twice.insert(twice.end(), f.y.begin(), f.y.end());
             f.y = twice;
             return f;
         }, nullptr, "Lengths don't compute...this should never happen!!!"},
        {"file cut inside the y data", [] { return fftFile(); },
         [](std::string& b, const sdffile::File&) { b.resize(b.size() - 100); }, "Error reading data"},
        {"file cut inside the stored points beyond the valid ones", [] {
             sdffile::File f = fftFile();
             // The cut below takes one complex point, 8 bytes, from the unused tail. The 401 valid
             // points are complete, yet the read covers the 512 stored ones and so fails.
             f.data.i16(D::numPointsOld, 512).i32(D::numPoints, 512);
             for (int i = 401; i < 512; ++i) f.y.insert(f.y.end(), {0.0f, 0.0f});
             return f;
         },
         [](std::string& b, const sdffile::File&) { b.resize(b.size() - 8); }, "Error reading data"},
        {"y data offset outside the file", [] { return fftFile(); },
         [put32, fh](std::string& b, const sdffile::File&) { put32(b, fh + F::offY, 1000000); },
         "SDF file damaged: cannot read the y data"},
        {"data header offset outside the file", [] { return fftFile(); },
         [put32, fh](std::string& b, const sdffile::File&) { put32(b, fh + F::offData, 1 << 30); },
         "SDF file damaged: cannot read the data header"},
        {"negative data header offset", [] { return fftFile(); },
         [put32, fh](std::string& b, const sdffile::File&) { put32(b, fh + F::offData, -6); },
         "SDF file damaged: cannot read the data header"},
        {"data header shorter than its head", [] {
             sdffile::File f = fftFile();
             // Offset 2 is the record's size field. A size of 4 is less than the 6 bytes of type
             // and size themselves.
             f.data.i32(2, 4);
             return f;
         }, nullptr, "SDF file damaged: cannot read the data header"},
        {"data header size beyond the end of the file", [] {
             sdffile::File f = fftFile();
             // 1 << 20 is 1048576 bytes, far more than the whole file of a few thousand.
             f.data.i32(2, 1 << 20);
             return f;
         }, nullptr, "SDF file damaged: cannot read the data header"},
        {"channel record size beyond the end of the file", [] {
             sdffile::File f = fftFile();
             f.ch[0].i32(2, 1 << 20);
             return f;
         }, nullptr, "SDF file damaged: cannot read the channel header"},
        {"no data header counted", [] { return fftFile(); },
         [](std::string& b, const sdffile::File&) { b[fh + F::numData + 1] = 0; },
         "SDF file damaged: cannot read the data header"},
        {"wrong code where the vector header should be", [] {
             sdffile::File f = fftFile();
             // The first two bytes of a record are its type code. The offset still leads to the
             // record, so the code alone tells that it is not a vector header.
             f.vec.i16(0, 12);
             return f;
         }, nullptr, "SDF file damaged: cannot read the vector header"},
        {"file cut behind the file header", [] { return fftFile(); },
         [](std::string& b, const sdffile::File&) { b.resize(90); },
         "SDF file damaged: cannot read the measurement header"},
        {"channel record the file does not have", [] {
             sdffile::File f = fftFile();
             // The builder's file has channel records 0 and 1, so a vector header that names 5
             // leads behind the last one.
             f.vec.i16(V::channel0, 5);
             return f;
         }, nullptr, "SDF file damaged: cannot read the channel header"},
        {"measurement type 6", [] {
             sdffile::File f = fftFile();
             f.meas.i16(M::measType, 6);
             return f;
         }, nullptr, "Measurement type not supported"},
        {"data type the group does not read", [] {
             sdffile::File f = fftFile();
             f.data.i16(D::dataType, 7);
             return f;
         }, nullptr, "Measurement not supported"},
        {"two y values per point of a spectrum", [] {
             sdffile::File f = fftFile();
             f.data.i16(D::yPerPoint, 2);
             return f;
         }, nullptr, "Invalid data set, 2 y-data's per point"},
        {"start index beyond the points", [] {
             sdffile::File f = fftFile();
             // Index 500 is behind the 401 points, so the rotation shown in the reading test would
             // have no place to start from.
             f.meas.i32(M::startFreqIndex, 500);
             return f;
         }, nullptr, "Unsupported start index of the data: 500"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        ScratchDir dir;
        sdffile::File f = row.make();
        std::string bytes = f.build();
        if (row.patch) row.patch(bytes, f);
        dir.write("in.dat", bytes);
        // No output name is given, so the file to look for afterwards is the default in.41d.
        clitest::Result r = clitest::run(dir, {"in.dat"});
        EXPECT_EQ(r.rc, 1);
        EXPECT_TRUE(contains(r.log, row.line)) << joined(r.log);
        EXPECT_TRUE(contains(r.log, "Error: Invalid input file ")) << joined(r.log);
        EXPECT_FALSE(dir.exists("in.41d"));
        // The input must still be there byte for byte, even though the run failed on it.
        EXPECT_EQ(dir.read("in.dat"), bytes);
    }
}

// ---------------------------------------------------------------------------
// The y data as the writer computes them

namespace {

std::vector<float> yValues(const std::string& f) {
    // The file header field at 60 gives the start of the y record, so this works also when an x
    // record lies in front of it.
    const int32_t off = i32At(f, kFile + 60);
    const int32_t size = i32At(f, off + 2);
    std::vector<float> v;
    // The size less the 6 bytes of the head gives the number of floats; for 401 complex points
    // (3214 - 6) / 4 = 802.
    for (int32_t i = 0; i < (size - 6) / 4; ++i) v.push_back(f32At(f, static_cast<size_t>(off) + 6 + 4 * i));
    return v;
}

}  // namespace

// /T on an acceleration spectrum: each point is multiplied by j / omega
// (the DC point uses a tenth of the next point's omega), then divided by the
// correction factor 1 / int2engrUnit = EU per volt; the channel record
// carries the converted unit.
TEST(SdfWriterOutside, TransducerConversionAndCorrectionFactor) {
    ScratchDir dir;
    dispfile::Builder b;
    b.measurement(0).lines(2).span(19);  // "FFT 1", 400 lines at 102.4 kHz: 256 Hz a line
    // EU is on for input 1 with label 0, m/s^2, and 2 EU per volt, which the file carries as
    // int2engrUnit = 1 / 2.
    b.setEnum("euOnBnc0", 1).setFloat("euPVltBnc0", 2.0f).setEnum("euLblBnc0", 0);  // m/s^2
    b.build().writeTo(dir.file("in.41d"));
    clitest::Result w = clitest::run(dir, {"/Osdf", "/T1,2", "in.41d"});
    ASSERT_EQ(w.rc, 0) << joined(w.screen);
    const std::string f = dir.read("in.dat");
    EXPECT_EQ(std::string(f.data() + kCh0 + 116), "m/s");  // engUnit label
    EXPECT_EQ(f32At(f, kCh0 + 116 + 10), 1.0f);             // its factor
    EXPECT_EQ(f[kCh0 + 116 + 16], -2);                      // time exponent
    EXPECT_EQ(f32At(f, kCh0 + 138), 0.5f);                  // int2engrUnit
    const std::vector<float> y = yValues(f);
    ASSERT_EQ(y.size(), 2u * 401);
    const double twoPi = 2.0 * 3.141592654;
    // The builder's trace is i + 1 and -(i + 1) / 2. For i = 1 that is 2 and -1 at omega = 2 pi
    // 256 = 1608.5, so 1 / omega is 6.217e-4 and the file holds 3.108e-4 and 6.217e-4.
    for (int i = 0; i < 401; ++i) {
        const double re = i + 1.0, im = -(i + 1) / 2.0;
        const double omega = i == 0 ? twoPi * 256.0 / 10.0 : twoPi * 256.0 * i;
        const double w = 1.0 / omega;
        // Multiplying re + j im by j w gives -w im + j w re, hence the swap of the parts and the
        // one change of sign; the 2 is the correction factor. The tolerance is purely relative
        // because the values are far below 1.
        ASSERT_NEAR(y[2 * i], -w * im / 2.0, 1e-6 * std::fabs(w * im)) << i;
        ASSERT_NEAR(y[2 * i + 1], w * re / 2.0, 1e-6 * std::fabs(w * re)) << i;
    }
}

// The data-type title, the measurement name cut to 15 characters when the
// type has none, and the octave display's extra last value.
TEST(SdfWriterOutside, TitlesAndTheOctaveValues) {
    struct Row {
        const char* label;
        std::function<void(dispfile::Builder&)> make;
        std::string title;
    } rows[] = {
        {"coherence", [](dispfile::Builder& b) { b.measurement(9); }, "Coherence"},
        {"swept-sine normalized variance", [](dispfile::Builder& b) { b.measurement(44); }, "Nmrl Var"},
        {"octave band powers", [](dispfile::Builder& b) { b.measurement(33); }, "Pwr Spec"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        ScratchDir dir;
        dispfile::Builder b;
        row.make(b);
        b.build().writeTo(dir.file("in.41d"));
        ASSERT_EQ(clitest::run(dir, {"/Osdf", "in.41d"}).rc, 0);
        const std::string f = dir.read("in.dat");
        EXPECT_EQ(std::string(f.data() + kData + 10), row.title);
    }

    // An octave display of n values writes n + 1, the last two equal.
    ScratchDir dir;
    dispfile::Builder b;
    b.measurement(33);
    const int n = b.arrayLen();
    b.build().writeTo(dir.file("in.41d"));
    ASSERT_EQ(clitest::run(dir, {"/Osdf", "in.41d"}).rc, 0);
    const std::string f = dir.read("in.dat");
    // The header still counts n points, though the record holds n + 1 floats, and the last valid
    // index is n - 2, one below the n - 1 of the spectrum checked earlier.
    EXPECT_EQ(i32At(f, kData + 134), n);      // num_of_points
    EXPECT_EQ(i32At(f, kData + 138), n - 2);  // last_valid_index
    const std::vector<float> y = yValues(f);
    ASSERT_EQ(y.size(), static_cast<size_t>(n + 1));
    // The builder's ramp starts at 1, so value i is i + 1 and the extra value at index n repeats
    // n.
    for (int i = 0; i < n; ++i) EXPECT_EQ(y[i], i + 1.0f) << i;
    EXPECT_EQ(y[n], y[n - 1]);
}

// A display of more points than the shared buffer carries is refused before
// any output is opened.
TEST(SdfWriterOutside, MorePointsThanTheBufferCarriesAreRefused) {
    ScratchDir dir;
    dispfile::Builder b;
    b.measurement(4);  // "Time 1": real values, its count from the file
    // Both length fields are set by hand and the trace really holds 5000 values, so the display
    // agrees with itself and the count alone is the reason to refuse it.
    b.arrayLenField = 5000;
    b.dispLenField = 4999;
    b.trace = dispfile::ramp(5000);
    b.build().writeTo(dir.file("in.41d"));
    clitest::Result r = clitest::run(dir, {"/Osdf", "in.41d"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_TRUE(contains(r.log, "Too many points for an SDF file: 5000")) << joined(r.log);
    EXPECT_FALSE(dir.exists("in.dat"));
}
