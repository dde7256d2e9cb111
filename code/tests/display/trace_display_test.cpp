// Display files converted to Display files by the built program: a
// consistent file comes back byte for byte, /V changes only the platform
// number, /Q replaces the data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/dispfile_builder.h"

using clitest::ScratchDir;
using dispfile::ByteVec;

namespace {

ByteVec bytesOf(const std::string& s) { return ByteVec(s.begin(), s.end()); }

float f32At(const ByteVec& b, size_t at) {
    uint32_t u = dispfile::rd32(b, at);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

}  // namespace

TEST(TraceToDisplay, ConsistentFileComesBackUnchanged) {
    for (int meas : {0, 4, 11, 19, 33, 47, 53, 57, 61, 63, 72}) {
        SCOPED_TRACE(meas);
        ScratchDir dir;
        dispfile::Builder b;
        b.measurement(meas);
        b.traceHdr[12] = 30;  // averages (integration steps) taken: no settings adjusted
        b.traceHdr[7] = -5;   // words the program does not interpret are carried over
        if (meas == 61 || meas == 63) {
            b.valRf = 2;  // RPM profile and tracked order carry their RPM vector
            b.refHdr[3] = 99;
            b.setEnum("nTrackPts", b.arrayLen());
        }
        dispfile::Built f = b.build();
        f.writeTo(dir.file("in.41d"));
        clitest::Result r = clitest::run(dir, {"/O41d", "in.41d", "out.41d"});
        ASSERT_EQ(r.rc, 0);
        EXPECT_EQ(bytesOf(dir.read("out.41d")), f.bytes);
    }
}

TEST(TraceToDisplay, VersionOptionChangesOnlyThePlatformNumber) {
    ScratchDir dir;
    dispfile::Builder b;
    b.measurement(0);
    b.traceHdr[12] = 30;
    b.build().writeTo(dir.file("in.41d"));
    b.plat = 215;
    dispfile::Built want = b.build();  // the same file made for platform 215
    clitest::Result r = clitest::run(dir, {"/O41d", "/V215", "in.41d", "out.41d"});
    ASSERT_EQ(r.rc, 0);
    ByteVec got = bytesOf(dir.read("out.41d"));
    EXPECT_EQ(got, want.bytes);
    ASSERT_GT(got.size(), want.at("set.head") + 20);
    EXPECT_EQ(std::string(got.begin() + static_cast<long>(want.at("set.head")),
                          got.begin() + static_cast<long>(want.at("set.head") + 12)),
              "plat215 pao5");
}

// /Q: the first token is the point count, then real and imaginary parts.
// Fewer points zero the rest, extra points are not read.
TEST(TraceToDisplay, AsciiDataReplacesTheTrace) {
    dispfile::Builder b;
    b.measurement(0).lines(0);  // 128 points
    b.traceHdr[12] = 30;
    const int L = b.arrayLen();
    ASSERT_EQ(L, 128);
    for (int n : {3, L, L + 2}) {
        SCOPED_TRACE(n);
        ScratchDir dir;
        b.build().writeTo(dir.file("in.41d"));
        std::string q = std::to_string(n) + "\r\n";
        for (int i = 0; i < n; ++i) q += std::to_string(i * 2 + 1) + ".5, " + std::to_string(-i) + "\r\n";
        dir.write("data.txt", q);
        clitest::Result r = clitest::run(dir, {"/O41d", "/Qdata.txt", "in.41d", "out.41d"});
        ASSERT_EQ(r.rc, 0);

        dispfile::Builder w = b;
        w.trace.clear();
        for (int i = 0; i < L; ++i) {
            w.trace.push_back(i < n ? static_cast<float>(i * 2 + 1) + 0.5f : 0.0f);
            w.trace.push_back(i < n ? static_cast<float>(-i) : 0.0f);
        }
        dispfile::Built want = w.build();
        ByteVec got = bytesOf(dir.read("out.41d"));
        EXPECT_EQ(got, want.bytes);
        if (got.size() == want.bytes.size()) {
            size_t d = want.at("data0");
            EXPECT_EQ(f32At(got, d), 1.5f);
            EXPECT_EQ(f32At(got, d + 8 * static_cast<size_t>(L - 1)), n < L ? 0.0f : 2.0f * (L - 1) + 1.5f);
        }
    }
}

// A /Q name longer than DOS or a single path component allows is still used.
TEST(TraceToDisplay, LongAsciiDataNameIsUsed) {
    ScratchDir dir;
    dispfile::Builder b;
    b.measurement(0).lines(0);
    b.traceHdr[12] = 30;
    b.build().writeTo(dir.file("in.41d"));
    const std::string sub = std::string(120, 'd') + "/" + std::string(120, 'e');
    std::filesystem::create_directories(dir.file(sub));
    const std::string q = sub + "/" + std::string(200, 'q') + ".txt";
    ASSERT_GT(q.size(), 255u);
    dir.write(q, "1\r\n7.25, -2\r\n");
    clitest::Result r = clitest::run(dir, {"/O41d", "/Q" + q, "in.41d", "out.41d"});
    ASSERT_EQ(r.rc, 0);
    dispfile::Builder w = b;
    w.trace.assign(2 * static_cast<size_t>(b.arrayLen()), 0.0f);
    w.trace[0] = 7.25f;
    w.trace[1] = -2.0f;
    EXPECT_EQ(bytesOf(dir.read("out.41d")), w.build().bytes);
}

TEST(TraceToDisplay, BadAsciiDataFails) {
    ScratchDir dir;
    dispfile::Builder b;
    b.measurement(0).lines(0);
    b.build().writeTo(dir.file("in.41d"));
    dir.write("data.txt", "points 1 2\r\n");
    clitest::Result r = clitest::run(dir, {"/O41d", "/Qdata.txt", "in.41d", "out.41d"});
    EXPECT_EQ(r.rc, 1);
    bool msg = false;
    for (const std::string& l : r.log) msg = msg || l.find("Invalid Ascii Data Format") != std::string::npos;
    EXPECT_TRUE(msg);
}

// The sample generator writes one Display file per group; each converts to
// ASCII and comes back unchanged through a Display-to-Display conversion.
TEST(SampleFiles, EveryGroupConvertsAndRoundTrips) {
    ScratchDir dir;
    std::string cmd = clitest::quote(std::string(QVT415_TOOLS_DIR) + "/mksamples") + " " +
                      clitest::quote(dir.path()) + " > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    struct Sample { const char* name; const char* group; const char* meas; } samples[] = {
        {"fft", "FFT", "FFT 1"},           {"time", "FFT", "Time 1"},
        {"octave", "Octave", "Oct. ch1"},  {"sweep", "Swept Sine", "Freq. Resp."},
        {"order", "Order", "Lin Spec 1"},  {"histo", "Time Histogram", "Histo 1"},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.name);
        const std::string in = std::string(s.name) + ".41d";
        clitest::Result r = clitest::run(dir, {in});
        ASSERT_EQ(r.rc, 0);
        std::string text = dir.read(std::string(s.name) + ".asc");
        EXPECT_NE(text.find(std::string("Measure Group: ") + s.group + "\r\n"), std::string::npos);
        EXPECT_NE(text.find(std::string("Measurement: ") + s.meas + "\r\n"), std::string::npos);

        r = clitest::run(dir, {"/O41d", in, "copy.41d"});
        ASSERT_EQ(r.rc, 0);
        const std::string copy = dir.read("copy.41d"), orig = dir.read(in);
        ASSERT_EQ(copy.size(), orig.size());
        EXPECT_EQ(std::mismatch(copy.begin(), copy.end(), orig.begin()).first - copy.begin(),
                  static_cast<long>(copy.size()))
            << "first differing byte";
        std::remove(dir.file("copy.41d").c_str());  // replaced only by a rewrite of itself
    }
}
