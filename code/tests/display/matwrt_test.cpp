// Display files converted to MATLAB Level 4 MAT-files by the built program.
// Each file is read back twice: field by field by the small reader below
// (header, name and values against values worked out from the fixture), and
// by scipy.io.loadmat through matcheck.py (name, shape, dtype and values).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "display/matwrt.h"
#include "support/cli_runner.h"
#include "support/dispfile_builder.h"

using clitest::ScratchDir;
using dispfile::ByteVec;

namespace {

const char kPrefixMsg[] = "Array Name incomaptible with Matlab(tm), prepending 'qvi'";
const char kNoScipy[] = "python3 with scipy is not installed (apt-get install python3-scipy): "
                        "the MAT-files were not loaded by scipy";

// Without scipy the cross-check is skipped on a developer's machine; under
// CI, which installs it, its absence is a failure.
#define SKIP_OR_FAIL_WITHOUT_SCIPY(py)                  \
    do {                                                \
        if ((py).empty()) {                             \
            if (std::getenv("CI")) FAIL() << kNoScipy;  \
            GTEST_SKIP() << kNoScipy;                   \
        }                                               \
    } while (0)

// ---- what a column holds ---------------------------------------------------
// Fixture: "FFT 1", 400 lines (401 points 256 Hz apart), ramp data
// (i + 1, -(i + 1) / 2), magnitude in dB, phase in degrees.
enum Kind { kX, kRe, kLoneIm, kCplx, kMagDb, kPhaseDeg };

constexpr int kPoints = 401;
float re(int i) { return static_cast<float>(i + 1); }
float im(int i) { return -static_cast<float>(i + 1) / 2.0f; }
float xOf(int i) { return static_cast<float>(256.0 * i); }
float magDb(int i) {
    const float m2 = static_cast<float>(static_cast<double>(re(i)) * re(i) + static_cast<double>(im(i)) * im(i));
    return static_cast<float>(std::log10(static_cast<double>(std::sqrt(m2)))) * 20.0f;
}
float phaseDeg(int i) {
    return static_cast<float>(std::atan2(static_cast<double>(im(i)), static_cast<double>(re(i)))) * 57.2957764f;
}

float realPart(Kind k, int i) {
    switch (k) {
    case kX: return xOf(i);
    case kRe:
    case kCplx: return re(i);
    case kLoneIm: return 0.0f;
    case kMagDb: return magDb(i);
    case kPhaseDeg: return phaseDeg(i);
    }
    return 0.0f;
}
float imagPart(Kind k, int i) { return (k == kCplx || k == kLoneIm) ? im(i) : 0.0f; }
bool exact(Kind k) { return k != kMagDb && k != kPhaseDeg; }

// ---- reading a MAT-file back -----------------------------------------------
struct MatFile {
    int32_t type = 0, rows = 0, cols = 0, imagf = 0, namlen = 0;
    std::string name;  // without the NUL
    bool nulEnded = false;
    std::vector<float> real, imag;  // column after column
    size_t size = 0;
};

int32_t i32At(const ByteVec& b, size_t at) { return static_cast<int32_t>(dispfile::rd32(b, at)); }
float f32At(const ByteVec& b, size_t at) {
    uint32_t u = dispfile::rd32(b, at);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

// The layout: five int32, the name with its NUL, then rows x cols float32
// values of the real part and, with the imaginary flag, as many again.
bool readMat(const ByteVec& b, MatFile& m) {
    m.size = b.size();
    if (b.size() < 20) return false;
    m.type = i32At(b, 0);
    m.rows = i32At(b, 4);
    m.cols = i32At(b, 8);
    m.imagf = i32At(b, 12);
    m.namlen = i32At(b, 16);
    if (m.namlen < 1 || b.size() < 20u + static_cast<size_t>(m.namlen)) return false;
    m.name.assign(b.begin() + 20, b.begin() + 20 + m.namlen - 1);
    m.nulEnded = b[19u + static_cast<size_t>(m.namlen)] == 0;
    size_t at = 20u + static_cast<size_t>(m.namlen);
    const size_t count = static_cast<size_t>(m.rows) * static_cast<size_t>(m.cols);
    for (int part = 0; part < (m.imagf ? 2 : 1); ++part) {
        std::vector<float>& v = part ? m.imag : m.real;
        for (size_t k = 0; k < count && at + 4 <= b.size(); ++k, at += 4) v.push_back(f32At(b, at));
    }
    return true;
}

ByteVec bytesOf(const std::string& s) { return ByteVec(s.begin(), s.end()); }

bool logged(const clitest::Result& r, const std::string& text) {
    for (const std::string& l : r.log)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

// ---- scipy -----------------------------------------------------------------
// The first python3 that imports scipy.io ("python3" on the path, then the
// system's), or empty.
const std::string& scipyPython() {
    static const std::string found = [] {
        for (const char* py : {"python3", "/usr/bin/python3"}) {
            std::string cmd = std::string(py) + " -c 'import scipy.io' > /dev/null 2>&1";
            if (std::system(cmd.c_str()) == 0) return std::string(py);
        }
        return std::string();
    }();
    return found;
}

struct Expect {
    std::string mat;
    std::string name;
    int rows;
    std::vector<Kind> cols;
    bool complex;
};

std::string jsonNum(float v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.9g", static_cast<double>(v));
    return b;
}
std::string jsonStr(const std::string& s) {
    std::string o = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') o += '\\';
        o += c;
    }
    return o + "\"";
}

// Writes the expectation file next to the MAT-file; returns its path.
std::string writeExpect(const Expect& e) {
    bool allExact = true;
    for (Kind k : e.cols) allExact = allExact && exact(k);
    auto part = [&](bool imagPartWanted) {
        std::string s = "[";
        for (size_t c = 0; c < e.cols.size(); ++c) {
            s += c ? ",[" : "[";
            for (int i = 0; i < e.rows; ++i) {
                if (i) s += ",";
                s += jsonNum(imagPartWanted ? imagPart(e.cols[c], i) : realPart(e.cols[c], i));
            }
            s += "]";
        }
        return s + "]";
    };
    std::string j = "{\"mat\": " + jsonStr(e.mat) + ", \"name\": " + jsonStr(e.name) +
                    ", \"rows\": " + std::to_string(e.rows) + ", \"cols\": " + std::to_string(e.cols.size()) +
                    ", \"complex\": " + (e.complex ? "true" : "false") + ", \"rtol\": " +
                    (allExact ? "0" : "1e-6") + ", \"real\": " + part(false) +
                    ", \"imag\": " + (e.complex ? part(true) : "null") + "}";
    const std::string path = e.mat + ".json";
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (f) {
        std::fputs(j.c_str(), f);
        std::fclose(f);
    }
    return path;
}

// Runs matcheck.py on the expectation files; its report on failure.
::testing::AssertionResult scipyAccepts(const std::string& py, const std::vector<std::string>& expects) {
    std::string cmd = clitest::quote(py) + " " +
                      clitest::quote(std::string(QVT415_SOURCE_DIR) + "/code/tests/display/matcheck.py");
    for (const std::string& e : expects) cmd += " " + clitest::quote(e);
    cmd += " 2>&1";
    std::FILE* p = popen(cmd.c_str(), "r");
    if (!p) return ::testing::AssertionFailure() << "cannot run " << cmd;
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    const int st = pclose(p);
    if (st != 0) return ::testing::AssertionFailure() << out;
    return ::testing::AssertionSuccess();
}

// ---- one conversion ----------------------------------------------------------
struct Case {
    const char* label;
    const char* inName;  // lower case: the option pass lower-cases names
    std::vector<std::string> opts;
    int view;  // -1 the default view of the measurement
    std::string name;
    bool prefixed;
    std::vector<Kind> cols;
    bool complex;
};

std::string outName(const std::string& in) { return in.substr(0, in.rfind('.')) + ".mat"; }

}  // namespace

TEST(MatWriter, ColumnsNamesAndValues) {
    const std::string longBase = "a_rather_long_measurement_name_from_the_lab_bench";  // 49 characters
    const std::vector<Case> cases = {
        {"default columns x,r,i", "3rd.41d", {"/Omat"}, -1, "qvi3rd", true, {kX, kCplx}, true},
        {"magnitude and phase", "in.41d", {"/Omat", "/Cmag,p", "/GSpec"}, -1, "spec", false, {kMagDb, kPhaseDeg}, false},
        {"lone imaginary first", "in.41d", {"/Omat", "/Ci,x,r"}, -1, "in", false, {kLoneIm, kX, kRe}, true},
        {"imaginary before real is two columns", "in.41d", {"/Ci,r", "/Omat"}, -1, "in", false, {kLoneIm, kRe}, true},
        {"two complex columns", "in.41d", {"/Omat", "/Cr,i,r,i,x"}, -1, "in", false, {kCplx, kCplx, kX}, true},
        {"Nyquist view", "in.41d", {"/Omat", "/Cv"}, 7, "in", false, {kCplx}, true},
        {"real only", "in.41d", {"/Omat", "/Cx,r"}, -1, "in", false, {kX, kRe}, false},
        {"digit in the array name", "in.41d", {"/Omat", "/G1st"}, -1, "qvi1st", true, {kX, kCplx}, true},
        {"long input name", "", {"/Omat"}, -1, longBase.substr(0, 39), false, {kX, kCplx}, true},
    };
    std::vector<std::string> expects;
    std::vector<std::unique_ptr<ScratchDir>> dirs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        dirs.push_back(std::make_unique<ScratchDir>());
        const ScratchDir& dir = *dirs.back();
        const std::string in = c.inName[0] ? c.inName : longBase + ".41d";
        dispfile::Builder b;
        b.measurement(0);
        if (c.view >= 0) b.view(c.view);
        b.build().writeTo(dir.file(in));
        std::vector<std::string> args = c.opts;
        args.push_back(in);
        clitest::Result r = clitest::run(dir, args);
        ASSERT_EQ(r.rc, 0);
        EXPECT_EQ(logged(r, kPrefixMsg), c.prefixed);

        MatFile m;
        ASSERT_TRUE(readMat(bytesOf(dir.read(outName(in))), m));
        EXPECT_EQ(m.type, 10);
        EXPECT_EQ(m.rows, kPoints);
        EXPECT_EQ(m.cols, static_cast<int32_t>(c.cols.size()));
        EXPECT_EQ(m.imagf, c.complex ? 1 : 0);
        EXPECT_EQ(m.namlen, static_cast<int32_t>(c.name.size() + 1));
        EXPECT_EQ(m.name, c.name);
        EXPECT_TRUE(m.nulEnded);
        const size_t values = static_cast<size_t>(kPoints) * c.cols.size();
        EXPECT_EQ(m.size, 20 + c.name.size() + 1 + 4 * values * (c.complex ? 2 : 1));
        ASSERT_EQ(m.real.size(), values);
        ASSERT_EQ(m.imag.size(), c.complex ? values : 0u);
        for (size_t col = 0; col < c.cols.size(); ++col) {
            const Kind k = c.cols[col];
            for (int i = 0; i < kPoints; ++i) {
                const size_t at = col * kPoints + static_cast<size_t>(i);
                if (exact(k)) {
                    ASSERT_EQ(m.real[at], realPart(k, i)) << "column " << col << " point " << i;
                } else {
                    ASSERT_NEAR(m.real[at], realPart(k, i), 1e-6 * std::fabs(realPart(k, i)))
                        << "column " << col << " point " << i;
                }
                if (c.complex) {
                    ASSERT_EQ(m.imag[at], imagPart(k, i)) << "column " << col << " point " << i;
                }
            }
        }
        expects.push_back(writeExpect({dir.file(outName(in)), c.name, kPoints, c.cols, c.complex}));
    }
    const std::string& py = scipyPython();
    SKIP_OR_FAIL_WITHOUT_SCIPY(py);
    EXPECT_TRUE(scipyAccepts(py, expects));
}

TEST(MatWriter, DefaultColumnsByteForByte) {
    // The name as the instrument gives it, in capitals.
    ScratchDir dir;
    dispfile::Builder b;
    b.measurement(0);
    b.build().writeTo(dir.file("3RD.41D"));
    clitest::Result r = clitest::run(dir, {"/Omat", "3RD.41D"});
    ASSERT_EQ(r.rc, 0);
    EXPECT_TRUE(logged(r, kPrefixMsg));

    ByteVec want;
    for (int32_t v : {10, kPoints, 2, 1, 7}) dispfile::put32(want, static_cast<uint32_t>(v));
    dispfile::putText(want, "qvi3rd");
    want.push_back(0);
    for (int i = 0; i < kPoints; ++i) dispfile::putF32(want, xOf(i));
    for (int i = 0; i < kPoints; ++i) dispfile::putF32(want, re(i));
    for (int i = 0; i < kPoints; ++i) dispfile::putF32(want, 0.0f);
    for (int i = 0; i < kPoints; ++i) dispfile::putF32(want, im(i));
    EXPECT_EQ(bytesOf(dir.read("3RD.mat")), want);
}

TEST(MatWriter, MatrixName) {
    const std::string forty(40, 'w');
    const std::string digitForty = "9" + forty;
    const std::string fortyIn = "c:/data/" + forty + ".41d";
    struct Row {
        const char* arrayName;
        const char* inFile;
        std::string name;
        bool prefixed;
    } rows[] = {
        {"", "3RD.41D", "qvi3rd", true},
        {"Spec", "3RD.41D", "spec", false},
        {"", "C:/DATA/RUN1.41D", "run1", false},
        {"", "a:meas/Run1.Old.41d", "run1.old", false},
        {"", "C:/DATA/", "qvi", true},
        {nullptr, nullptr, "qvi", true},
        {"_raw", "x.41d", "qvi_raw", true},
        {"Zeta", "", "zeta", false},
        // At most 39 characters are taken, before the prefix.
        {forty.c_str(), "x.41d", std::string(39, 'w'), false},
        {digitForty.c_str(), "x.41d", "qvi9" + std::string(38, 'w'), true},
        {"", fortyIn.c_str(), std::string(39, 'w'), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.arrayName ? row.arrayName : "(null)") + " / " + (row.inFile ? row.inFile : "(null)"));
        bool prefixed = !row.prefixed;
        EXPECT_EQ(CMatLabWriter::matrixName(row.arrayName, row.inFile, &prefixed), row.name);
        EXPECT_EQ(prefixed, row.prefixed);
    }
}

// Every unwrapped-phase column starts its unwrapping at its own first point,
// so that a second such column equals the first instead of carrying on from
// the first one's last point.
TEST(MatWriter, EachUnwrappedPhaseColumnStartsAfresh) {
    ScratchDir dir;
    dispfile::Builder b;
    b.measurement(0);
    // Unit points turning by 1 rad a point: the phase wraps every few points.
    b.trace.clear();
    for (int i = 0; i < b.arrayLen(); ++i) {
        b.trace.push_back(static_cast<float>(std::cos(i)));
        b.trace.push_back(static_cast<float>(std::sin(i)));
    }
    b.build().writeTo(dir.file("in.41d"));
    clitest::Result r = clitest::run(dir, {"/Omat", "/Cup,up", "/Urad", "in.41d"});
    ASSERT_EQ(r.rc, 0);
    MatFile m;
    ASSERT_TRUE(readMat(bytesOf(dir.read("in.mat")), m));
    ASSERT_EQ(m.cols, 2);
    ASSERT_EQ(m.imagf, 0);
    ASSERT_EQ(m.real.size(), 2u * kPoints);
    for (int i = 0; i < kPoints; ++i) {
        // 1 rad a point, within float rounding of the unwrapping.
        ASSERT_NEAR(m.real[static_cast<size_t>(i)], i, 1e-3 * (i + 1)) << "point " << i;
        ASSERT_EQ(m.real[static_cast<size_t>(kPoints + i)], m.real[static_cast<size_t>(i)]) << "point " << i;
    }
}

// /T1,2 on an acceleration spectrum: each complex point divided by j omega
// (2 pi f; at DC a tenth of the first bin's), the x column untouched.
TEST(MatWriter, TransducerConversionDividesEveryColumnByJOmega) {
    ScratchDir dir;
    dispfile::Builder b;
    b.measurement(0).setEnum("euOnBnc0", 1);  // EU on, label "m/s^2"
    b.build().writeTo(dir.file("in.41d"));
    clitest::Result r = clitest::run(dir, {"/Omat", "/T1,2", "/Ulin", "/Cx,r,i", "in.41d"});
    ASSERT_EQ(r.rc, 0);
    MatFile m;
    ASSERT_TRUE(readMat(bytesOf(dir.read("in.mat")), m));
    ASSERT_EQ(m.cols, 2);
    ASSERT_EQ(m.imagf, 1);
    ASSERT_EQ(m.real.size(), 2u * kPoints);
    ASSERT_EQ(m.imag.size(), 2u * kPoints);
    const double twoPi = 2.0 * 3.141592654;
    for (int i = 0; i < kPoints; ++i) {
        const size_t at = static_cast<size_t>(i);
        double w = twoPi * 256.0 * i;
        if (w == 0.0) w = twoPi * 256.0 / 10.0;
        EXPECT_EQ(m.real[at], xOf(i)) << i;
        EXPECT_EQ(m.imag[at], 0.0f) << i;
        EXPECT_FLOAT_EQ(m.real[kPoints + at], static_cast<float>(-im(i) / w)) << i;
        EXPECT_FLOAT_EQ(m.imag[kPoints + at], static_cast<float>(re(i) / w)) << i;
    }
}

// A display without points fails; the header it began is not left behind.
TEST(MatWriter, NoDataLeavesNoOutput) {
    ScratchDir dir;
    dispfile::Builder b;
    b.measurement(47).sweepPoints(10);
    b.traceWord0 = 0;  // a swept-sine vector that holds no point
    b.build().writeTo(dir.file("in.41d"));
    clitest::Result r = clitest::run(dir, {"/Omat", "in.41d"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_TRUE(logged(r, "No data to extract"));
    EXPECT_FALSE(dir.exists("in.mat"));
}

// The ASCII, Display, MATLAB and UFF writers end with status 1 when their output
// cannot be opened or cannot be written, even when the port held the bytes
// back until it was closed (a MAT-file of one display is smaller than what
// the port buffers).
TEST(WriterOutput, FailuresGiveStatusOne) {
    struct Row {
        const char* label;
        const char* type;
        const char* out;
    } rows[] = {
        {"MAT-file in a missing folder", "/Omat", "nodir/out.mat"},
        {"UFF file in a missing folder", "/Ouff", "nodir/out.uff"},
        {"MAT-file on a full disk", "/Omat", "/dev/full"},
        {"UFF file on a full disk", "/Ouff", "/dev/full"},
        {"ASCII text in a missing folder", "/Oasc", "nodir/out.asc"},
        {"ASCII text on a full disk", "/Oasc", "/dev/full"},
        {"Display file in a missing folder", "/O41d", "nodir/out.41d"},
        {"Display file on a full disk", "/O41d", "/dev/full"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        if (std::string(row.out) == "/dev/full" && !std::ifstream("/dev/full")) {
            ADD_FAILURE() << "no /dev/full on this machine";
            continue;
        }
        ScratchDir dir;
        dispfile::Builder b;
        b.measurement(0);
        b.build().writeTo(dir.file("in.41d"));
        clitest::Result r = clitest::run(dir, {row.type, "in.41d", row.out});
        EXPECT_EQ(r.rc, 1);
        EXPECT_TRUE(logged(r, "Error: Problem with output file"));
    }
}
