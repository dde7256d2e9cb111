// The ASCII capture writer: whole text outputs of Capture and Arb files
// laid out from the format, for the header, column and layout options.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "support/capfile_builder.h"
#include "support/cli_runner.h"

namespace {

using capbuild::Builder;

// 1.0, -1.25, 0.5 and 2^-30 * 1.25 of full scale, then zeros.
const std::vector<int32_t> kSamples = {858993459, -1073741824, 429496729, 1};

std::string header(const std::string& length, const std::string& base, const std::string& rate,
                   const std::string& range) {
    std::string h = "Input File: in.41c\r\nTime: 14 : 05 : 09\r\nDate:  3 /  7 / 98\r\n";
    h += "Length = " + length + "\r\nBase Freq. = " + base + "\r\nSampling Freq = " + rate + "\r\n";
    if (!range.empty()) h += "Input Range = " + range + "\r\n";
    return h + "\r\n";
}

// Lines of one value each: the given values, then zeros up to n values.
std::string column(const std::vector<std::string>& values, size_t n, const std::string& zero = "  0.000000e+00") {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += (i < values.size() ? values[i] : zero) + "\r\n";
    return s;
}

TEST(AsciiCapArbWriter, WritesTheRecordAsText) {
    const std::string standard = header("2 kPts", "102.4 kHz", "262.1 kHz", "0 dBVpk");
    const std::string volts = "     [V]      \r\n";
    struct Case {
        const char* what;
        std::vector<std::string> options;
        std::function<void(Builder&)> edit;
        std::string expected;
    } cases[] = {
        {"default options", {}, [](Builder&) {},
         standard + volts +
             column({"  1.000000e+00", " -1.250000e+00", "  5.000000e-01", "  1.164153e-09"}, 2048)},
        {"scaled to volts by the range of channel 1", {}, [](Builder& b) { b.chRng[0] = 20; b.chRng[1] = -20; },
         header("2 kPts", "102.4 kHz", "262.1 kHz", "20 dBVpk") + volts +
             column({"  1.000000e+01", " -1.250000e+01", "  5.000000e+00", "  1.164153e-08"}, 2048)},
        {"a channel-2 capture by channel 2's", {}, [](Builder& b) { b.bufType = 1; b.chRng[0] = 20; b.chRng[1] = -20; },
         header("2 kPts", "102.4 kHz", "262.1 kHz", "-20 dBVpk") + volts +
             column({"  1.000000e-01", " -1.250000e-01", "  5.000000e-02", "  1.164153e-10"}, 2048)},
        {"an arb waveform in fractions of full scale", {}, [](Builder& b) { b.bufType = 2; b.chRng[0] = 20; },
         header("2 kPts", "102.4 kHz", "262.1 kHz", "") + " [% full scl] \r\n" +
             column({"  1.000000e+00", " -1.250000e+00", "  5.000000e-01", "  1.164153e-09"}, 2048)},
        {"base 100 kHz, /N3", {}, [](Builder& b) { b.base = 0; b.sampleFreq = 16; },
         header("2 kPts", "100 kHz", "32 kHz", "0 dBVpk") + volts +
             column({"  1.000000e+00", " -1.250000e+00", "  5.000000e-01", "  1.164153e-09"}, 2048)},
        {"an odd length, whole", {}, [](Builder& b) { b.lenKpts = 3; b.samples.assign(3072, 0); b.samples[3071] = 858993459; },
         header("3 kPts", "102.4 kHz", "262.1 kHz", "0 dBVpk") + volts +
             column({}, 3071) + "  1.000000e+00\r\n"},
        // A rate word beyond full span (a damaged file) names no rate.
        {"rate word 25", {"/H1"}, [](Builder& b) { b.sampleFreq = 25; },
         header("2 kPts", "102.4 kHz", "0 Hz", "0 dBVpk")},
        {"/D", {"/D"}, [](Builder&) {},
         column({"  1.000000e+00", " -1.250000e+00", "  5.000000e-01", "  1.164153e-09"}, 2048)},
        {"/H1", {"/H1"}, [](Builder&) {}, standard},
        {"/H2", {"/H2"}, [](Builder&) {}, standard},
        {"/F%5.1f", {"/F%5.1f"}, [](Builder&) {},
         standard + " [V] \r\n" + column({"  1.0", " -1.2", "  0.5", "  0.0"}, 2048, "  0.0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clitest::ScratchDir dir;
        Builder b;
        b.samples = kSamples;
        c.edit(b);
        if (b.samples.size() < 4) b.samples = kSamples;
        dir.write("in.41c", b.build().str());
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"in.41c", "out.asc"});
        clitest::Result r = clitest::run(dir, args);
        ASSERT_EQ(0, r.rc) << clitest::argsLabel(r.log);
        const std::string out = dir.read("out.asc");
        EXPECT_EQ("same", capbuild::firstDifference(c.expected, out)) << out.substr(0, 400);
    }
}

// Every block of a longer record is converted in its place: each line is
// its own sample, s / 2^30 * 1.25 as float32, in volts of a 10 dBVpk range.
TEST(AsciiCapArbWriter, ConvertsEveryBlockOfTheRecord) {
    clitest::ScratchDir dir;
    Builder b;
    b.lenKpts = 6;
    b.chRng[0] = 10;
    b.samples = capbuild::ramp(b.recordSamples());
    dir.write("in.41c", b.build().str());
    ASSERT_EQ(0, clitest::run(dir, {"/D", "in.41c", "out.asc"}).rc);
    const std::vector<std::string> lines = clitest::crlfLines(dir.read("out.asc"));
    ASSERT_EQ(b.samples.size(), lines.size());
    const float scale = static_cast<float>(std::pow(10.0, 0.5));
    size_t wrong = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const float v = static_cast<float>(b.samples[i] / 1073741824.0 * 1.25);
        char t[32];
        std::snprintf(t, sizeof t, "%14.6e", static_cast<double>(v * scale));
        if (lines[i] != t && wrong++ < 3) ADD_FAILURE() << "sample " << i << ": " << lines[i] << " for " << t;
    }
    EXPECT_EQ(0u, wrong);
}

// /P3 /K1: three values a line, separated by commas, as many column labels;
// the last line holds the two values left.
TEST(AsciiCapArbWriter, PointsPerLineAndSeparator) {
    clitest::ScratchDir dir;
    Builder b;
    b.samples = kSamples;
    dir.write("in.41c", b.build().str());
    ASSERT_EQ(0, clitest::run(dir, {"/P3", "/K1", "in.41c", "out.asc"}).rc);
    std::string expected = header("2 kPts", "102.4 kHz", "262.1 kHz", "0 dBVpk");
    expected += "     [V]      ,     [V]      ,     [V]      \r\n";
    expected += "  1.000000e+00, -1.250000e+00,  5.000000e-01\r\n";
    expected += "  1.164153e-09,  0.000000e+00,  0.000000e+00\r\n";
    for (int line = 2; line < 682; ++line) expected += "  0.000000e+00,  0.000000e+00,  0.000000e+00\r\n";
    expected += "  0.000000e+00,  0.000000e+00,\r\n";
    EXPECT_EQ("same", capbuild::firstDifference(expected, dir.read("out.asc")));

    // Tab-separated, more values a line than the record holds.
    ASSERT_EQ(0, clitest::run(dir, {"/D", "/P4096", "/K2", "in.41c", "tab.asc"}).rc);
    std::string tab = dir.read("tab.asc");
    EXPECT_EQ(2048u * 15 + 2, tab.size());
    EXPECT_EQ("  1.000000e+00\t -1.250000e+00\t", tab.substr(0, 30));
    EXPECT_EQ("\t  0.000000e+00\t\r\n", tab.substr(tab.size() - 18));
}

}  // namespace

namespace {

// The hidden temporary that a run writes beside its output, if any.
std::string temporaryOf(const clitest::ScratchDir& dir, const std::string& out) {
    for (const std::string& n : dir.names())
        if (n.rfind("." + out + ".", 0) == 0) return n;
    return "";
}

// SIGTERM in the middle of a 2048-kilopoint capture written as text: no
// output and no temporary are left, the input is untouched.
TEST(AsciiCapArbWriter, TerminatedRunLeavesNothing) {
    clitest::ScratchDir dir;
    Builder b;
    b.lenKpts = 2048;
    b.samples.assign(b.recordSamples(), 858993459);
    const std::string capture = b.build().str();
    dir.write("big.41c", capture);

    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::chdir(dir.path().c_str()) != 0) ::_exit(127);
        if (!std::freopen("/dev/null", "w", stdout)) ::_exit(127);
        ::execl(QVT415_EXE, QVT415_EXE, "big.41c", "big.asc", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Waits until a megabyte of the 33 MB of text is written, then stops
    // the run.
    struct stat st;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    for (;;) {
        const std::string tmp = temporaryOf(dir, "big.asc");
        if (!tmp.empty() && ::stat(dir.file(tmp).c_str(), &st) == 0 && st.st_size > (1 << 20)) break;
        if (std::chrono::steady_clock::now() > deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it could be stopped";
    EXPECT_EQ(SIGTERM, WTERMSIG(status));
    EXPECT_EQ((std::vector<std::string>{"big.41c", "qvilog.txt"}), dir.names());
    EXPECT_TRUE(capture == dir.read("big.41c"));
}

}  // namespace

namespace {

// A wildcard run into one named output appends every capture in name order.
TEST(AsciiCapArbWriter, WildcardRunAppendsEveryCapture) {
    clitest::ScratchDir dir;
    for (int16_t k : {1, 2}) {
        Builder b;
        b.samples = {858993459 * (k == 1 ? 1 : -1)};
        dir.write("c" + std::to_string(k) + ".41c", b.build().str());
    }
    ASSERT_EQ(0, clitest::run(dir, {"/D", "c*.41c", "all.txt"}).rc);
    const std::vector<std::string> lines = clitest::crlfLines(dir.read("all.txt"));
    ASSERT_EQ(4096u, lines.size());
    EXPECT_EQ("  1.000000e+00", lines[0]);
    EXPECT_EQ(" -1.000000e+00", lines[2048]);
}

}  // namespace
