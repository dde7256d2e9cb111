// Older-model FFT displays with a force window, through the whole program.
// Their settings carry no force-window length, so the default length (in
// seconds) is counted in points of the span and lines the file was measured
// with. With PSD units on, the values are divided by the square root of the
// frequency resolution times the window's noise bandwidth (force length /
// 2048 points), and every output has to use the same length: ASCII text with
// and without its header, MAT-files, and the Display file written back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/dispfile_builder.h"
#include "support/older_display.h"

using clitest::ScratchDir;

namespace {

// "FFT 1" with 400 lines over a 25.6 kHz span (64 Hz resolution), PSD units
// on, the given window on both displays.
dispfile::Built olderFft(int window) {
    dispfile::Builder b = olderfile::display(0);
    olderfile::FftMs p;
    p.code = 0;
    p.lines = 2;
    p.winA = p.winB = window;
    p.rngA = p.rngB = 0;
    b.olderLists = dispfile::cat({olderfile::msFft(p), olderfile::vw(), olderfile::fileList(),
                                  olderfile::src(0), olderfile::inp(), olderfile::trg()});
    return b.build();
}

// The lines of an ASCII output from its first data line on: after the
// header's empty last line and the column labels, or (data only) all.
std::vector<std::string> dataPart(const std::vector<std::string>& lines, bool header) {
    size_t at = 0;
    if (header) {
        while (at < lines.size() && !lines[at].empty()) ++at;
        at += 2;
    }
    if (at >= lines.size()) return {};
    return std::vector<std::string>(lines.begin() + static_cast<long>(at), lines.end());
}

std::vector<double> numbers(const std::vector<std::string>& lines) {
    std::vector<double> v;
    for (const std::string& l : lines) v.push_back(std::strtod(l.c_str(), nullptr));
    return v;
}

// The real part of a one-column MAT-file: five int32, the name, the values.
std::vector<float> matColumn(const std::string& bytes) {
    std::vector<float> v;
    if (bytes.size() < 20) return v;
    int32_t head[5];
    std::memcpy(head, bytes.data(), sizeof head);
    size_t at = 20 + static_cast<size_t>(head[4]);
    for (int32_t i = 0; i < head[1] && at + 4 <= bytes.size(); ++i, at += 4) {
        float f;
        std::memcpy(&f, bytes.data() + at, 4);
        v.push_back(f);
    }
    return v;
}

std::string headerLine(const std::vector<std::string>& lines, const std::string& label) {
    for (const std::string& l : lines)
        if (l.rfind(label, 0) == 0) return l;
    return "";
}

struct Outputs {
    std::vector<std::string> ascii;      // with header
    std::vector<std::string> dataOnly;   // /D
    std::vector<std::string> viaDisplay; // written as a Display file, then to ASCII
    std::vector<float> mat;
};

Outputs convertAll(const ScratchDir& dir, const dispfile::Built& f) {
    EXPECT_TRUE(f.writeTo(dir.file("in.41d")));
    Outputs o;
    EXPECT_EQ(clitest::run(dir, {"/Cr", "in.41d", "hd.asc"}).rc, 0);
    o.ascii = clitest::crlfLines(dir.read("hd.asc"));
    EXPECT_EQ(clitest::run(dir, {"/Cr", "/D", "in.41d", "d.asc"}).rc, 0);
    o.dataOnly = clitest::crlfLines(dir.read("d.asc"));
    EXPECT_EQ(clitest::run(dir, {"/Omat", "/Cr", "in.41d", "m.mat"}).rc, 0);
    o.mat = matColumn(dir.read("m.mat"));
    EXPECT_EQ(clitest::run(dir, {"/O41d", "in.41d", "back.41d"}).rc, 0);
    EXPECT_EQ(clitest::run(dir, {"/Cr", "back.41d", "back.asc"}).rc, 0);
    o.viaDisplay = clitest::crlfLines(dir.read("back.asc"));
    return o;
}

}  // namespace

TEST(OlderForceWindow, EveryOutputUsesTheLengthOfTheLoadedSpan) {
    ScratchDir uniDir, forceDir;
    const Outputs uni = convertAll(uniDir, olderFft(0));
    const Outputs force = convertAll(forceDir, olderFft(5));

    // 3 ms at 64 Hz resolution: 0.003 * 64 * 2048 = 393.2, so 393 points,
    // shown as the time of 393 points.
    EXPECT_EQ(headerLine(force.ascii, "Window: "), "Window: Force/Exp");
    EXPECT_EQ(headerLine(force.ascii, "Force Len: "), "Force Len: 2.99835 ms");

    // The text outputs agree line for line, with or without a header and
    // after a round trip through a Display file.
    const std::vector<std::string> data = dataPart(force.ascii, true);
    ASSERT_EQ(data.size(), 401u);
    EXPECT_EQ(dataPart(force.dataOnly, false), data);
    EXPECT_EQ(dataPart(force.viaDisplay, true), data);

    // Against the uniform window (noise bandwidth 1 point): the force window
    // of 393 points divides by sqrt(393 / 2048) more. The MAT-file holds the
    // same values as the text.
    const std::vector<double> text = numbers(data);
    ASSERT_EQ(force.mat.size(), 401u);
    ASSERT_EQ(uni.mat.size(), 401u);
    const double gain = std::sqrt(2048.0 / 393.0);
    for (size_t i = 0; i < 401; ++i) {
        const double want = uni.mat[i] * gain;
        ASSERT_NEAR(force.mat[i], want, 2e-6 * std::fabs(want)) << "point " << i;
        ASSERT_NEAR(text[i], force.mat[i], 1e-6 * std::fabs(force.mat[i])) << "point " << i;
    }
}
