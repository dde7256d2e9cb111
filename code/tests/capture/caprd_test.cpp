// The Capture/Arb reader: the sample conversion, and Capture files of every
// kind of damage refused with the reader's messages, read from one disk and
// from pieces cut at awkward places.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "capture/caprd.h"
#include "support/capfile_builder.h"
#include "support/cli_runner.h"

namespace {

using capbuild::Builder;
using capbuild::Built;
using capbuild::ramp;
using capbuild::str;

TEST(CapArbReader, ConvertsFixedPointToFractionsOfFullScale) {
    struct Case {
        int32_t s;
        float v;
    } cases[] = {
        {858993459, 1.0f},     {-1073741824, -1.25f}, {429496729, 0.5f},     {0, 0.0f},
        {2147483647, 2.5f},    {INT32_MIN, -2.5f},    {1, 1.16415322e-09f},
    };
    for (const Case& c : cases) EXPECT_EQ(c.v, CCapArbReader::convFixToFlt(c.s)) << c.s;
    int32_t in[3] = {858993459, -1073741824, 0};
    float out[3] = {9, 9, 9};
    CCapArbReader::convFixToFlt(in, out, 2);
    EXPECT_EQ(1.0f, out[0]);
    EXPECT_EQ(-1.25f, out[1]);
    EXPECT_EQ(9.0f, out[2]);
}

// A damaged file is refused with the reader's message and exit code 1; the
// message comes before anything is written for a bad header, and while the
// samples are written for missing ones.
TEST(CapArbReader, RefusesDamagedFiles) {
    const std::vector<std::string> badHeader = {"Error reading file header", "Error: Invalid input file "};
    const std::vector<std::string> badBlock = {"File Read Error: process aborted", "Error: Problem with output file "};
    struct Case {
        const char* what;
        std::function<void(Builder&)> edit;
        std::function<void(capbuild::Bytes&)> damage;
        std::vector<std::string> lines;  // logged after the input type line, if any
    } cases[] = {
        {"description length 201", [](Builder& b) { b.extraDesc.assign(173, 0x55); }, nullptr, badHeader},
        {"stored length 201 over 200 bytes", [](Builder& b) { b.extraDesc.assign(172, 0x55); b.storedDescLen = 201; },
         nullptr, badHeader},
        {"description of 27 bytes", [](Builder& b) { b.descKeep = 27; }, nullptr, badHeader},
        {"negative stored length", [](Builder& b) { b.storedDescLen = -1; }, nullptr, badHeader},
        {"checksum", [](Builder& b) { b.checksum = 0x00; }, nullptr, badHeader},
        {"length 0 kpts", [](Builder& b) { b.lenKpts = 0; }, nullptr, badHeader},
        {"length -2 kpts", [](Builder& b) { b.lenKpts = -2; }, nullptr, badHeader},
        {"length 2049 kpts", [](Builder& b) { b.lenKpts = 2049; b.samples.assign(2049 * 1024, 0); }, nullptr,
         badHeader},
        // The description claims 4 kilo-points, the stream holds 2.
        {"length beyond the stream", [](Builder& b) { b.lenKpts = 4; },
         [](capbuild::Bytes& f) {
             f.resize(20 + 23 + 4 + 28 + 1 + 8192 + 1);
             f.back() = 0x0A;
             uint32_t n = static_cast<uint32_t>(f.size());
             for (int i = 0; i < 4; ++i) f[8 + i] = static_cast<uint8_t>(n >> (8 * i));
         },
         badHeader},
        // The file ends in the middle of the second block.
        {"missing samples", [](Builder& b) { b.lenKpts = 4; }, [](capbuild::Bytes& f) { f.resize(76 + 8192 + 100); },
         badBlock},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clitest::ScratchDir dir;
        Builder b;
        c.edit(b);
        Built f = b.build();
        if (c.damage) c.damage(f.bytes);
        dir.write("in.41c", f.str());
        clitest::Result r = clitest::run(dir, {"in.41c", "out.asc"});
        EXPECT_EQ(1, r.rc);
        std::vector<std::string> expect = {"Processing in.41c ==> out.asc"};
        if (c.lines == badBlock) expect.insert(expect.end(), {"Input File Type: QV415 Capture buffer", ""});
        expect.insert(expect.end(), c.lines.begin(), c.lines.end());
        expect.push_back("");
        EXPECT_EQ(expect, r.log);
        EXPECT_EQ((std::vector<std::string>{"in.41c", "qvilog.txt"}), dir.names());
    }
}

// The longest description accepted (200 bytes) is read; only its first 28
// bytes count.
TEST(CapArbReader, ReadsTheLongestDescription) {
    clitest::ScratchDir dir;
    Builder b;
    b.extraDesc.assign(172, 0x77);
    b.samples = {858993459, -1073741824};
    dir.write("in.41c", b.build().str());
    clitest::Result r = clitest::run(dir, {"/D", "in.41c", "out.asc"});
    ASSERT_EQ(0, r.rc);
    std::vector<std::string> lines = dir.lines("out.asc");
    ASSERT_EQ(2048u, lines.size());
    EXPECT_EQ("  1.000000e+00\r", lines[0]);
    EXPECT_EQ(" -1.250000e+00\r", lines[1]);
}

TEST(CapArbReader, NamesTheKindOfRecord) {
    struct Case {
        int16_t bufType;
        const char* line;
    } cases[] = {{0, "Input File Type: QV415 Capture buffer"},
                 {1, "Input File Type: QV415 Capture buffer"},
                 {2, "Input File Type: QV415 Arb. Source buffer"}};
    for (const Case& c : cases) {
        clitest::ScratchDir dir;
        Builder b;
        b.bufType = c.bufType;
        dir.write("in.41c", b.build().str());
        clitest::Result r = clitest::run(dir, {"/D", "in.41c", "out.asc"});
        EXPECT_EQ(0, r.rc);
        EXPECT_EQ((std::vector<std::string>{"Processing in.41c ==> out.asc", c.line, "", ""}), r.log);
    }
}

// A file made on the instrument over several floppies is read across its
// pieces wherever they end: inside the description block, inside a sample,
// at a block's end. What is read is what the one-disk file gives.
TEST(CapArbReader, ReadsPiecesCutAnywhere) {
    Builder b;
    b.lenKpts = 4;
    b.samples = ramp(4096);
    Built f = b.build();
    clitest::ScratchDir whole;
    std::filesystem::create_directories(whole.file("disk1"));
    whole.write("disk1/cap.41c", f.str());
    ASSERT_EQ(0, clitest::run(whole, {"disk1/cap.41c", "cap.asc"}).rc);
    const std::string expected = whole.read("cap.asc");

    const std::vector<std::vector<size_t>> cuts = {
        {40},               // in the description block
        {55, 1},            // before the checksum, then the checksum alone
        {58, 8190, 5000},   // inside a sample, inside the second block
        {56 + 8192, 4096},  // at a block's end, then in the middle of one
    };
    for (const auto& cut : cuts) {
        clitest::ScratchDir dir;
        std::vector<capbuild::Bytes> pieces = capbuild::split(f, cut);
        std::string answers, prompts;
        for (size_t k = 0; k < pieces.size(); ++k) {
            std::filesystem::create_directories(dir.file("disk" + std::to_string(k + 1)));
            dir.write("disk" + std::to_string(k + 1) + "/cap.41c", str(pieces[k]));
            if (k) {
                answers += "y\n";
                prompts += "Please insert disk number " + std::to_string(k + 1) + "\n";
            }
        }
        SCOPED_TRACE("pieces " + std::to_string(pieces.size()) + ", first " + std::to_string(cut[0]));
        clitest::Result r = clitest::run(dir, {"disk1/cap.41c", "cap.asc"},
                                         {answers, {{"QVT415_DISK_DIR", dir.path() + "/disk%d"}}});
        ASSERT_EQ(0, r.rc) << clitest::argsLabel(r.screen);
        std::string screen;
        for (const std::string& l : r.screen)
            if (l.rfind("Please insert", 0) == 0) screen += l + "\n";
        EXPECT_EQ(prompts, screen);
        EXPECT_TRUE(expected == dir.read("cap.asc"));
    }
}

}  // namespace

namespace {

// A capture of 2048 kilo-points (8 MB of samples) goes through block by
// block: converting it takes no more memory than converting 2 kilo-points
// (peak resident size of the run), as text and as a copy.
TEST(CapArbReader, LongCaptureInBoundedMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer keeps freed memory in quarantine";
#endif
    clitest::ScratchDir dir;
    for (int16_t kpts : {2, 2048}) {
        Builder b;
        b.lenKpts = kpts;
        b.samples = ramp(b.recordSamples());
        dir.write("c" + std::to_string(kpts) + ".41c", b.build().str());
    }
    for (const char* out : {"asc", "41c"}) {
        SCOPED_TRACE(out);
        const std::vector<std::string> opt = {std::string("/O") + (out[0] == 'a' ? "asc" : "cap")};
        auto args = [&](int kpts) {
            std::vector<std::string> a = opt;
            a.push_back("c" + std::to_string(kpts) + ".41c");
            a.push_back("o" + std::to_string(kpts) + "." + out);
            return a;
        };
        const long small = clitest::peakKilobytes(dir.path(), args(2));
        const long large = clitest::peakKilobytes(dir.path(), args(2048));
        ASSERT_GT(small, 0);
        ASSERT_GT(large, 0);
        EXPECT_LT(large - small, 1024) << small << " KB against " << large << " KB";
    }
    EXPECT_EQ(dir.read("c2048.41c").size(), dir.read("o2048.41c").size());
}

}  // namespace
