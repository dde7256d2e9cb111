// Waterfall copies: the chunks a copy moves, files merged from and split
// over simulated floppies (disk folders and a fixed disk room, the prompts
// answered from a script), and copies of damaged root headers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/errlog.h"
#include "capture/wfwrt.h"
#include "support/cli_runner.h"
#include "support/wffile_builder.h"

using clitest::ScratchDir;
using dispfile::ByteVec;

namespace {

ByteVec fileBytes(const ScratchDir& dir, const std::string& name) {
    const std::string s = dir.read(name);
    return ByteVec(s.begin(), s.end());
}

void writeBytes(const ScratchDir& dir, const std::string& name, const ByteVec& b) {
    dir.write(name, std::string(b.begin(), b.end()));
}

// A copy reader that records the size of every read.
class RecordingReader : public CWfCopyReader {
public:
    short fetchBytes(void* buffer, unsigned short n) override {
        sizes.push_back(n);
        return CWfCopyReader::fetchBytes(buffer, n);
    }
    std::vector<unsigned> sizes;
};

// Everything but the room field (bytes 16 to 19), which records the disk
// the file was written to.
ByteVec withoutRoom(ByteVec b) {
    if (b.size() >= 20) std::fill(b.begin() + 16, b.begin() + 20, 0);
    return b;
}

bool has(const std::vector<std::string>& lines, const std::string& l) {
    return std::find(lines.begin(), lines.end(), l) != lines.end();
}

// Channel A: 50 "FFT 1" traces of 512 points; channel B: 7 of "FFT 2".
dispfile::Built sampleFile() {
    wffile::Builder w;
    w.display[0].measurement(0);
    w.display[1].measurement(1);
    w.traces[0] = wffile::rampTraces(50, 512);
    w.traces[1] = wffile::rampTraces(7, 512, 0.5f);
    return w.build();
}

}  // namespace

TEST(WaterfallCopy, MovesTheStreamInChunksOfAtMost30000Bytes) {
    ScratchDir dir;
    ByteVec in = wffile::rootHeader(1, 100020, 0, 100000);
    for (int i = 0; i < 100000; ++i) in.push_back(static_cast<uint8_t>(i * 7));
    writeBytes(dir, "in.41w", in);

    const std::string oldLog = elog.getFileName();
    elog.setFileName(dir.file("log.txt").c_str());
    testing::internal::CaptureStdout();
    RecordingReader reader;
    CWfCopyWriter writer(&reader);
    EXPECT_EQ(reader.fetch(dir.file("in.41w").c_str()), 0);
    EXPECT_EQ(reader.getNumBytes(), 100020u);
    EXPECT_EQ(writer.spit(dir.file("out.41w").c_str()), 0);
    writer.finish();
    reader.finish();
    testing::internal::GetCapturedStdout();
    elog.setFileName(oldLog.c_str());

    EXPECT_EQ(reader.sizes, (std::vector<unsigned>{30000, 30000, 30000, 10000}));
    EXPECT_EQ(withoutRoom(fileBytes(dir, "out.41w")), withoutRoom(in));
}

// A file spread over three disks, the first ending inside the settings
// block and the second inside a trace, is merged into one file and is read
// across the disks as the whole file is.
TEST(WaterfallCopy, MergesAFileFromSeveralDisks) {
    ScratchDir dir;
    const dispfile::Built whole = sampleFile();
    writeBytes(dir, "whole.41w", whole.bytes);
    const size_t inBlock = whole.at("block.d1:Meas Settings:") + 3 - wffile::kRootSize;
    const size_t inTrace = whole.at("trace0.20") + 700 - wffile::kRootSize;
    const std::vector<ByteVec> pieces = wffile::splitPieces(whole.bytes, {inBlock, inTrace});
    ASSERT_EQ(pieces.size(), 3u);
    for (size_t k = 0; k < pieces.size(); ++k) {
        const std::string folder = "disk" + std::to_string(k + 1);
        ASSERT_EQ(std::system(("mkdir -p " + clitest::quote(dir.file(folder))).c_str()), 0);
        writeBytes(dir, folder + "/in.41w", pieces[k]);
    }
    // The input named is disk 1; the others are found in their folders.
    const std::vector<std::pair<std::string, std::string>> disks = {{"QVT415_DISK_DIR", "disk%d"}};

    clitest::Result r = clitest::run(dir, {"/Owat", "disk1/in.41w", "merged.41w"}, {"y\ny\n", disks});
    ASSERT_EQ(r.rc, 0);
    EXPECT_TRUE(has(r.screen, "Please insert disk number 2"));
    EXPECT_TRUE(has(r.screen, "Please insert disk number 3"));
    EXPECT_EQ(withoutRoom(fileBytes(dir, "disk1/merged.41w")), withoutRoom(whole.bytes));

    // The same traces read across the disks as from the whole file.
    r = clitest::run(dir, {"/Wb", "disk1/in.41w", "pieces.asc"}, {"y\ny\n", disks});
    ASSERT_EQ(r.rc, 0);
    r = clitest::run(dir, {"/Wb", "whole.41w", "whole.asc"});
    ASSERT_EQ(r.rc, 0);
    std::vector<std::string> a = dir.lines("pieces.asc"), b = dir.lines("whole.asc");
    ASSERT_GT(a.size(), 100u);
    a.erase(a.begin());  // "Input File: " names the input
    b.erase(b.begin());
    EXPECT_EQ(a, b);

    // A refused disk fails the copy.
    r = clitest::run(dir, {"/Owat", "disk1/in.41w", "refused.41w"}, {"y\nn\n", disks});
    EXPECT_EQ(r.rc, 1);
    EXPECT_TRUE(has(r.log, "Error: Problem with output file "));
    EXPECT_FALSE(dir.exists("disk1/refused.41w"));
    EXPECT_FALSE(dir.exists("disk2/refused.41w"));
}

// One file spread over disks of a fixed room: disk 1 keeps its room less
// the header, every later disk 1044 bytes less; merged back it is the file.
TEST(WaterfallCopy, SplitsAFileOverDisksAndMergesItBack) {
    ScratchDir dir;
    const dispfile::Built whole = sampleFile();
    writeBytes(dir, "whole.41w", whole.bytes);
    const uint32_t room = 100000;
    clitest::Result r = clitest::run(
        dir, {"/Owat", "whole.41w", "split.41w"},
        {"y\ny\ny\n", {{"QVT415_DISK_DIR", "disk%d"}, {"QVT415_DISK_ROOM", std::to_string(room)}}});
    ASSERT_EQ(r.rc, 0);
    EXPECT_TRUE(has(r.screen, "Please insert another disk"));
    EXPECT_TRUE(has(r.screen, "(number 2 )"));
    EXPECT_TRUE(has(r.screen, "(number 3 )"));

    const size_t data = whole.bytes.size() - wffile::kRootSize;
    ByteVec stream;
    uint32_t offset = 0;
    int disks = 0;
    for (int k = 1; dir.exists("disk" + std::to_string(k) + "/split.41w"); ++k) {
        SCOPED_TRACE(k);
        ++disks;
        const ByteVec p = fileBytes(dir, "disk" + std::to_string(k) + "/split.41w");
        ASSERT_GE(p.size(), wffile::kRootSize);
        EXPECT_EQ(dispfile::rd16(p, 6), k);
        EXPECT_EQ(dispfile::rd32(p, 8), whole.bytes.size());
        EXPECT_EQ(dispfile::rd32(p, 12), offset);
        EXPECT_EQ(dispfile::rd32(p, 16), k == 1 ? room - 20 : room - 1044);
        stream.insert(stream.end(), p.begin() + wffile::kRootSize, p.end());
        offset += static_cast<uint32_t>(p.size() - wffile::kRootSize);
    }
    EXPECT_EQ(disks, static_cast<int>((data - (room - 20) + (room - 1044) - 1) / (room - 1044) + 1));
    EXPECT_EQ(stream, ByteVec(whole.bytes.begin() + wffile::kRootSize, whole.bytes.end()));

    r = clitest::run(dir, {"/Owat", "disk1/split.41w", "back.41w"}, {"y\ny\ny\n", {{"QVT415_DISK_DIR", "disk%d"}}});
    ASSERT_EQ(r.rc, 0);
    EXPECT_EQ(withoutRoom(fileBytes(dir, "disk1/back.41w")), withoutRoom(whole.bytes));
}

TEST(WaterfallCopy, DamagedRootHeadersFail) {
    struct Row {
        const char* what;
        uint32_t total;  // 0: the file's length + 1000
    };
    const Row rows[] = {
        {"total 0", 0},
        {"total within the root header", 12},
        {"total beyond the file", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ScratchDir dir;
        dispfile::Built f = sampleFile();
        const uint32_t total = row.total == 1 ? static_cast<uint32_t>(f.bytes.size() + 1000) : row.total;
        f.poke32("root", total, 8);
        f.poke32("root", total - 20, 16);  // all on this disk
        f.writeTo(dir.file("in.41w"));
        clitest::Result r = clitest::run(dir, {"/Owat", "in.41w", "out.41w"});
        EXPECT_EQ(r.rc, 1);
        EXPECT_TRUE(has(r.log, "Error: Invalid input file "));
        EXPECT_FALSE(dir.exists("out.41w"));
    }
}

// Without an output name a copy would be named as its input: refused, and
// the input stays as it was.
TEST(WaterfallCopy, NeedsAnOutputName) {
    ScratchDir dir;
    const dispfile::Built f = sampleFile();
    f.writeTo(dir.file("run.41w"));
    clitest::Result r = clitest::run(dir, {"/Owat", "run.41w"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_TRUE(has(r.log, "Output file would overwrite the input file: run.41w"));
    EXPECT_EQ(fileBytes(dir, "run.41w"), f.bytes);
}
