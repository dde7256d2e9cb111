// Waterfall files converted by the built program: the traces a start and a
// range select, channel B read with display B's settings, the UFF datasets
// of a waterfall, damaged files, and a long waterfall in bounded memory.
// The files are built byte by byte from the layout (support/wffile_builder.h).
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <functional>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/wffile_builder.h"

using clitest::ScratchDir;
using dispfile::ByteVec;

namespace {

// Channel A: 50 traces of "FFT 1" with 128-point arrays (101 points shown);
// channel B: 7 traces of "Lin Spec 2" (order group, 256-point arrays, 101
// shown), its values a tenth of channel A's.
wffile::Builder twoGroups() {
    wffile::Builder w;
    w.display[0].measurement(0).lines(0);
    w.display[1].measurement(54);
    w.traces[0] = wffile::rampTraces(50, 128);
    w.traces[1] = wffile::rampTraces(7, 256, 0.1f);
    return w;
}

std::string num(double v) {
    char t[32];
    std::snprintf(t, sizeof t, "%14.6e", v);
    return t;
}

bool has(const std::vector<std::string>& lines, const std::string& l) {
    return std::find(lines.begin(), lines.end(), l) != lines.end();
}

// What an ASCII conversion with columns x, r, i produced: the indexes of
// the "Trace # " lines and, per trace, its data rows.
struct Extract {
    std::vector<int> index;
    std::vector<std::vector<std::string>> rows;
};
Extract parse(const std::vector<std::string>& lines) {
    Extract e;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string l = lines[i];
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (l.rfind("Trace # ", 0) == 0) {
            e.index.push_back(std::stoi(l.substr(8)));
            e.rows.emplace_back();
            ++i;  // the column labels
        } else if (!e.rows.empty() && !l.empty()) {
            e.rows.back().push_back(l);
        }
    }
    return e;
}

}  // namespace

TEST(WaterfallReader, StartAndRangeSelectTheTraces) {
    struct Row {
        std::vector<std::string> opts;
        int first, count;
    };
    const Row rows[] = {
        {{}, 0, 50},                     // the defaults: from 0 to the end
        {{"/S0", "/R-1"}, 0, 50},
        {{"/S10", "/R100"}, 10, 40},     // the range stops at the last trace
        {{"/S10", "/R-1"}, 10, 40},
        {{"/S3", "/R5"}, 3, 5},
        {{"/S49"}, 49, 1},
    };
    ScratchDir dir;
    twoGroups().build().writeTo(dir.file("in.41w"));
    for (const Row& row : rows) {
        std::vector<std::string> args = row.opts;
        args.insert(args.end(), {"/Cx,r,i", "in.41w", "out.asc"});
        SCOPED_TRACE(clitest::argsLabel(args));
        clitest::Result r = clitest::run(dir, args);
        ASSERT_EQ(r.rc, 0);
        const std::vector<std::string> out = dir.lines("out.asc");
        EXPECT_TRUE(has(out, "Extracting: Ch A\r"));
        EXPECT_TRUE(has(out, "Starting from Trace index " + std::to_string(row.first) + "\r"));
        EXPECT_TRUE(has(out, "Extracting to Trace index " + std::to_string(row.first + row.count - 1) + "\r"));
        Extract e = parse(out);
        ASSERT_EQ(e.index.size(), static_cast<size_t>(row.count));
        for (int k = 0; k < row.count; ++k) {
            const int t = row.first + k;
            EXPECT_EQ(e.index[static_cast<size_t>(k)], t);
            const std::vector<std::string>& d = e.rows[static_cast<size_t>(k)];
            ASSERT_EQ(d.size(), 101u);
            // Point i of trace t is (1000 t + i + 1, -(t + 1)); bins 1024 Hz apart.
            EXPECT_EQ(d[0], num(0) + " " + num(1000.0 * t + 1) + " " + num(-(t + 1)));
            EXPECT_EQ(d[100], num(102400) + " " + num(1000.0 * t + 101) + " " + num(-(t + 1)));
        }
    }
}

TEST(WaterfallReader, NoTracesToExtractFails) {
    struct Row {
        std::vector<std::string> opts;
        int stored;
        const char* message;
    };
    const Row rows[] = {
        {{"/S60"}, 50, "No waterfall traces to extract: start 60, 50 stored"},
        {{"/S50"}, 50, "No waterfall traces to extract: start 50, 50 stored"},
        {{"/Wb", "/S7"}, 50, "No waterfall traces to extract: start 7, 7 stored"},
        {{"/Wb"}, 0, "No waterfall traces to extract: start 0, 0 stored"},  // channel B not recorded
    };
    for (const Row& row : rows) {
        std::vector<std::string> args = row.opts;
        args.insert(args.end(), {"in.41w", "out.asc"});
        SCOPED_TRACE(clitest::argsLabel(args));
        ScratchDir dir;
        wffile::Builder w = twoGroups();
        if (row.stored == 0) w.traces[1].clear();
        w.build().writeTo(dir.file("in.41w"));
        clitest::Result r = clitest::run(dir, args);
        EXPECT_EQ(r.rc, 1);
        EXPECT_TRUE(has(r.log, row.message));
        EXPECT_TRUE(has(r.log, "Error: Invalid input file "));
        EXPECT_FALSE(dir.exists("out.asc"));
    }
}

// Channel B is read with display B's group, lengths and x axis, although
// display A is in another group and lists 5, 7 and 8 carry display A's.
TEST(WaterfallReader, ChannelBReadsDisplayBSettings) {
    ScratchDir dir;
    twoGroups().build().writeTo(dir.file("in.41w"));
    clitest::Result r = clitest::run(dir, {"/Wb", "/S2", "/R3", "/Cx,r,i", "in.41w", "out.asc"});
    ASSERT_EQ(r.rc, 0);
    const std::vector<std::string> out = dir.lines("out.asc");
    EXPECT_TRUE(has(out, "Measure Group: Order\r"));
    EXPECT_TRUE(has(out, "Measurement: Lin Spec 2\r"));
    EXPECT_TRUE(has(out, "Num of extracted Points: 101\r"));
    EXPECT_TRUE(has(out, "Extracting: Ch B\r"));
    EXPECT_TRUE(has(out, "Extracting to Trace index 4\r"));
    Extract e = parse(out);
    ASSERT_EQ(e.index, (std::vector<int>{2, 3, 4}));
    for (size_t k = 0; k < 3; ++k) {
        const int t = static_cast<int>(k) + 2;
        ASSERT_EQ(e.rows[k].size(), 101u);
        // Orders 0.1 apart; values a tenth of channel A's pattern.
        const float re0 = 0.1f * static_cast<float>(1000 * t + 1), re100 = 0.1f * static_cast<float>(1000 * t + 101);
        const float im = -0.1f * static_cast<float>(t + 1);
        EXPECT_EQ(e.rows[k][0], num(0) + " " + num(re0) + " " + num(im));
        EXPECT_EQ(e.rows[k][100], num(10) + " " + num(re100) + " " + num(im));
    }
}

// A user-math measurement is described by the definition the file stores
// with its display.
TEST(WaterfallReader, UserMathTakesTheStoredDefinition) {
    ScratchDir dir;
    wffile::Builder w = twoGroups();
    w.display[0].measurement(14);
    dispfile::MeasRow def = dispfile::measRow(0);  // a spectrum in volts
    def.units = "1^1";
    w.measDefField[0] = dispfile::measDefBytes(def);
    w.traces[0].resize(2);
    w.build().writeTo(dir.file("in.41w"));
    clitest::Result r = clitest::run(dir, {"/Cx,r,i", "in.41w", "out.asc"});
    ASSERT_EQ(r.rc, 0);
    const std::vector<std::string> out = dir.lines("out.asc");
    EXPECT_TRUE(has(out, "Num of extracted Points: 101\r"));
    Extract e = parse(out);
    ASSERT_EQ(e.index, (std::vector<int>{0, 1}));
    EXPECT_EQ(e.rows[1][100], num(102400) + " " + num(1101) + " " + num(-2));
}

// The memory blocks passed over before the raw data are counted from the
// group saved with the file and the link mode; one block too many or too
// few ends in the wrong place and the run fails.
TEST(WaterfallReader, BasisBlocksFollowTheGroupAndTheLinkMode) {
    struct Row {
        int meas;
        bool linked;
    };
    const Row rows[] = {
        {0, false}, {0, true},    // FFT: 6 and 7 blocks
        {19, false}, {19, true},  // correlation: 6 and 8
        {33, true},  {42, false}, {54, true}, {72, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.meas) + (row.linked ? " linked" : " not linked"));
        ScratchDir dir;
        wffile::Builder w;
        w.display[0].measurement(row.meas);
        w.display[1].measurement(row.meas);
        w.linked = row.linked;
        w.traces[0] = wffile::rampTraces(3, w.display[0].arrayLen());
        w.traces[1] = wffile::rampTraces(2, w.display[1].arrayLen());
        w.build().writeTo(dir.file("in.41w"));
        for (const char* ch : {"/Wa", "/Wb"}) {
            clitest::Result r = clitest::run(dir, {ch, "in.41w", "out.asc"});
            ASSERT_EQ(r.rc, 0) << ch << " " << clitest::argsLabel(r.log);
            EXPECT_EQ(parse(dir.lines("out.asc")).index.size(), ch[2] == 'a' ? 3u : 2u) << ch;
        }
    }
}

// ---------------------------------------------------------------------------
// UFF: one dataset 58 per trace, each line as the dataset layout states.

namespace {

std::string e13(double v) {
    char t[32];
    std::snprintf(t, sizeof t, "%13.5E", v);
    return t;
}

// The dataset of trace t of an "FFT 1" channel of 100 lines over 102.4 kHz
// (101 points shown, 1024 Hz apart), no EU,
// node settings at their defaults, saved 3 Feb 1997 14:05:09.
std::vector<std::string> fftDataset(int t) {
    std::vector<std::string> L = {"    -1", "    58", "NONE", "NONE", "03-Feb-97 14:05:09", "NONE", "NONE",
                                  "   12         0    0         0 NONE               1   0 NONE               1   0",
                                  "         5       101         1" + e13(0) + e13(1024) + "  0.00000E+00",
                                  "        18    0    0    0 NONE                 NONE                ",
                                  "         1    0    0    0 NONE                 NONE                ",
                                  "         0    0    0    0 NONE                 NONE                ",
                                  "         0    0    0    0 NONE                 NONE                "};
    std::string line;
    for (int i = 0; i < 101; ++i) {
        line += e13(1000.0 * t + i + 1) + e13(-(t + 1));
        if ((i + 1) % 3 == 0 || i == 100) {
            L.push_back(line);
            line.clear();
        }
    }
    L.push_back("    -1");
    return L;
}

}  // namespace

TEST(WaterfallReader, UffWritesOneDatasetPerTrace) {
    struct Row {
        std::vector<std::string> opts;
        std::vector<int> traces;
    };
    const Row rows[] = {
        {{}, {0, 1, 2, 3, 4}},
        {{"/S1", "/R2"}, {1, 2}},  // the start and the range apply to UFF too
    };
    for (const Row& row : rows) {
        std::vector<std::string> args = row.opts;
        args.insert(args.end(), {"/Ouff", "in.41w", "out.uff"});
        SCOPED_TRACE(clitest::argsLabel(args));
        ScratchDir dir;
        wffile::Builder w = twoGroups();
        w.traces[0].resize(5);
        w.build().writeTo(dir.file("in.41w"));
        clitest::Result r = clitest::run(dir, args);
        ASSERT_EQ(r.rc, 0);
        std::vector<std::string> expected;
        for (int t : row.traces)
            for (const std::string& l : fftDataset(t)) expected.push_back(l + "\r");
        EXPECT_EQ(dir.lines("out.uff"), expected);
    }
}

TEST(WaterfallReader, UffOfChannelBUsesDisplayBMeasurement) {
    ScratchDir dir;
    wffile::Builder w = twoGroups();
    w.display[1].measurement(1);  // "FFT 2", 512-point arrays, 401 shown
    w.traces[1] = wffile::rampTraces(3, 512);
    w.build().writeTo(dir.file("in.41w"));
    clitest::Result r = clitest::run(dir, {"/Ouff", "/Wb", "/S2", "in.41w", "out.uff"});
    ASSERT_EQ(r.rc, 0);
    const std::vector<std::string> out = dir.lines("out.uff");
    ASSERT_EQ(out.size(), 13u + 134u + 1u);
    EXPECT_EQ(out[8], "         5       401         1" + e13(0) + e13(256) + "  0.00000E+00\r");
    EXPECT_EQ(out[13], e13(2001) + e13(-3) + e13(2002) + e13(-3) + e13(2003) + e13(-3) + "\r");
}

// ---------------------------------------------------------------------------
// Damaged files: the program's messages, exit code 1, no output.

TEST(WaterfallReader, DamagedFilesFail) {
    using Patch = std::function<void(wffile::Builder&, dispfile::Built&)>;
    struct Row {
        const char* what;
        std::vector<std::string> opts;
        Patch patch;
        const char* message;  // a line of the log
    };
    const char* badIn = "Error: Invalid input file ";
    const char* badOut = "Error: Problem with output file ";
    const char* fileHdr = "Error reading file header";
    const char* hdr = "Error reading header";
    auto field16 = [](const char* name, int v) -> Patch {
        return [=](wffile::Builder&, dispfile::Built& f) { f.poke16(name, v); };
    };
    auto builder = [](std::function<void(wffile::Builder&)> g) -> Patch {
        return [=](wffile::Builder& w, dispfile::Built& f) {
            g(w);
            f = w.build();
        };
    };
    const Row rows[] = {
        {"file type 3", {}, [](wffile::Builder&, dispfile::Built& f) { f.poke16("fileHeader", 3, 21); },
         "Unknown input file format: Process aborted"},
        {"block length over 20000", {}, builder([](wffile::Builder& w) { w.blockLenField = 20001; }), fileHdr},
        {"block length negative", {}, builder([](wffile::Builder& w) { w.blockLenField = -4; }), fileHdr},
        {"block checksum", {}, [](wffile::Builder&, dispfile::Built& f) { f.bytes[f.at("headersId") - 1] ^= 1; }, fileHdr},
        {"group word 6", {}, builder([](wffile::Builder& w) { w.groupField = 6; }), fileHdr},
        {"group word -1", {}, builder([](wffile::Builder& w) { w.groupField = -1; }), fileHdr},
        {"nAvail over the count word", {}, builder([](wffile::Builder& w) { w.nAvailField[0] = 0x10000; }), fileHdr},
        {"raw data beyond the file", {}, builder([](wffile::Builder& w) { w.rawCountField[1] = 0x40000000; }), fileHdr},
        {"display B's group word 7", {}, builder([](wffile::Builder& w) { w.display[1].group(7); }), badIn},
        {"source list's group word 9", {}, builder([](wffile::Builder& w) {
             w.patchBlock = [](ByteVec& b, const std::map<std::string, size_t>& at) {
                 const size_t g = at.at("block.s:Source Settings:") + std::strlen("Source Settings:") + 2;
                 b.at(g) = 9;
             };
         }), badIn},
        {"headers id", {}, field16("headersId", 0x5858), hdr},
        {"data id", {}, field16("dataId1", 0x5858), hdr},
        {"vectors id", {}, field16("vectors0", 0x5858), hdr},
        {"skipped block over 20000", {}, [](wffile::Builder&, dispfile::Built& f) { f.poke32("skipped", 20001); }, badIn},
        {"trace count negative", {}, field16("count0", -1), badIn},
        {"skipped trace over the buffer", {"/S2"}, builder([](wffile::Builder& w) { w.word0[0] = 4097; }), badIn},
        {"skipped channel over the buffer", {"/Wb"}, builder([](wffile::Builder& w) { w.word0[0] = -1; }), badIn},
        {"trace longer than the array", {}, builder([](wffile::Builder& w) { w.word0[0] = 129; }), badOut},
        {"trace shorter than the array", {}, builder([](wffile::Builder& w) { w.word0[0] = 127; }), badOut},
        {"fewer traces than counted", {}, field16("count0", 51), badOut},
        {"file cut inside a trace", {"/S48"}, [](wffile::Builder&, dispfile::Built& f) { f.cut(f.at("trace0.49") + 300); }, badOut},
        {"file cut inside the block", {}, [](wffile::Builder&, dispfile::Built& f) { f.cut(f.at("block.md1")); }, fileHdr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ScratchDir dir;
        wffile::Builder w = twoGroups();
        dispfile::Built f = w.build();
        row.patch(w, f);
        f.writeTo(dir.file("in.41w"));
        std::vector<std::string> args = row.opts;
        args.insert(args.end(), {"in.41w", "out.asc"});
        clitest::Result r = clitest::run(dir, args);
        EXPECT_EQ(r.rc, 1);
        EXPECT_TRUE(has(r.log, row.message));
        EXPECT_FALSE(dir.exists("out.asc"));
    }
}

// The reader's own check of the file header: a later match of the input
// name that is no waterfall file.
TEST(WaterfallReader, LaterMatchThatIsNoWaterfallFails) {
    ScratchDir dir;
    dispfile::Built good = twoGroups().build();
    good.writeTo(dir.file("in1.41w"));
    dispfile::Built other = good;
    const char setting[] = "QV415 Setting File\x1Av1";
    std::copy(setting, setting + 21, other.bytes.begin() + 20);
    other.poke16("fileHeader", 3, 21);
    other.writeTo(dir.file("in2.41w"));
    clitest::Result r = clitest::run(dir, {"in*.41w"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_TRUE(dir.exists("in1.asc"));
    EXPECT_TRUE(has(r.log, "Processing in2.41w ==> in2.asc"));
    EXPECT_TRUE(has(r.log, "Error reading file header"));
    EXPECT_FALSE(dir.exists("in2.asc"));
}

// ---------------------------------------------------------------------------
// A long waterfall goes through one trace at a time: converting 2048 traces
// takes no more memory than converting 16 (peak resident size of the run).

TEST(WaterfallReader, LongWaterfallInBoundedMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer keeps freed memory in quarantine";
#endif
    ScratchDir dir;
    for (int n : {16, 2048}) {
        wffile::Builder w = twoGroups();
        w.traces[0] = wffile::rampTraces(n, 128);
        w.build().writeTo(dir.file("w" + std::to_string(n) + ".41w"));
    }
    const long small = clitest::peakKilobytes(dir.path(), {"/Ouff", "w16.41w", "w16.uff"});
    const long large = clitest::peakKilobytes(dir.path(), {"/Ouff", "w2048.41w", "w2048.uff"});
    ASSERT_GT(small, 0);
    ASSERT_GT(large, 0);
    // The long file is 2 MB larger; a run that kept its traces would grow by
    // at least that much.
    EXPECT_LT(large - small, 1024) << small << " KB against " << large << " KB";
    const std::vector<std::string> out = dir.lines("w2048.uff");
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(std::count(out.begin(), out.end(), "    58\r"), 2048);
}
