/*
 * Exercises the byte ports and the header functions built on them. A diskPrt is constructed with a
 * name, given a mode, opened, used and closed; most calls return 0 for success, while good()
 * returns 1. SerializeFileHeader and SerializeStrID work on a disk port or a memory port alike,
 * and their last argument picks writing (1) or reading (0).
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "streams/disk_m.h"
#include "streams/outp.h"
#include "support/scratch_dir.h"

namespace {

std::vector<unsigned char> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

// The blocks share one file and depend on their order, each starting from the bytes the previous
// one left. Mode 0 reads, 1 (the default) writes from scratch and 2 appends.
TEST(DiskPort, ModesAndBytes) {
    ScratchDir dir;
    std::string name = dir.file("f.bin");
    {
        diskPrt p(name.c_str(), 0);
        EXPECT_EQ(1, p.saveMode);
        EXPECT_EQ(0, p.errorCode);
        ASSERT_EQ(0, p.open(nullptr));
        EXPECT_EQ(1, p.good());
        EXPECT_EQ(0, p.sendZString("AB"));
        EXPECT_EQ(0, p.sendString(""));
        // The length is explicit because the data holds a NUL. "AB" is stored without its
        // terminator, so the file has 2 + 4 = 6 bytes.
        EXPECT_EQ(0, p.sendBytes("\r\n\0x", 4));
        EXPECT_EQ(0, p.sendBytes(nullptr, 0));
        EXPECT_EQ(0, p.close());
    }
    EXPECT_EQ(bytesOf(std::string("AB\r\n\0x", 6)), readAll(name));
    {
        diskPrt p(name.c_str(), 0);
        p.setMode(2);
        ASSERT_EQ(0, p.open(nullptr));
        p.sendString("++");
    }  // not closed: what was appended is taken back
    EXPECT_EQ(bytesOf(std::string("AB\r\n\0x", 6)), readAll(name));
    {
        diskPrt p(name.c_str(), 0);
        p.setMode(2);
        ASSERT_EQ(0, p.open(nullptr));
        p.sendString("++");
        // close() is what makes the appended bytes stay: 6 + 2 = 8, where the same block without
        // it left 6.
        EXPECT_EQ(0, p.close());
    }
    EXPECT_EQ(bytesOf(std::string("AB\r\n\0x++", 8)), readAll(name));
    {
        diskPrt p(name.c_str(), 0);
        p.setMode(0);
        ASSERT_EQ(0, p.open(nullptr));
        char buf[8];
        ASSERT_EQ(0, p.getBytes(buf, 6));
        EXPECT_EQ(0, std::memcmp(buf, "AB\r\n\0x", 6));
        EXPECT_NE(0, p.getBytes(buf, 3));  // only two bytes are left
        EXPECT_EQ(0, p.good());
    }
    {
        diskPrt p(name.c_str(), 0);
        ASSERT_EQ(0, p.open(nullptr));  // write mode truncates
        p.close();
        EXPECT_TRUE(readAll(name).empty());
    }
}

// After a failed open the port must still accept calls and answer them with an error code.
TEST(DiskPort, MissingFileForReading) {
    ScratchDir dir;
    std::string name = dir.file("none.41d");
    diskPrt p(name.c_str(), 0);
    p.setMode(0);
    EXPECT_EQ(1, p.open(nullptr));
    EXPECT_EQ(0, p.good());
    char c;
    EXPECT_NE(0, p.getBytes(&c, 1));
    EXPECT_NE(0, p.sendBytes("x", 1));
    EXPECT_FALSE(std::ifstream(name).good());  // not created
}

// setName replaces the constructor's name before open. Words end at blanks, tabs or line ends; the
// third read finds just "\r\n", so it fails and empties the buffer.
TEST(DiskPort, WordsAndRenaming) {
    ScratchDir dir;
    std::string name = dir.file("w.txt");
    writeText(name, "  first\tsecond\r\n");
    diskPrt p("unused", 0);
    EXPECT_EQ(0, p.setName(name.c_str()));
    p.setMode(0);
    ASSERT_EQ(0, p.open(nullptr));
    char word[diskPrt::kMaxWord + 1];
    EXPECT_EQ(0, p.getString(word));
    EXPECT_STREQ("first", word);
    EXPECT_EQ(0, p.getString(word));
    EXPECT_STREQ("second", word);
    EXPECT_NE(0, p.getString(word));
    EXPECT_STREQ("", word);
    EXPECT_EQ('\n', std::string(p.getTimeStamp()).back());
}

TEST(FileHeader, Identification) {
    const std::string ctrlZ = "\x1A" "v1";
    struct Case {
        const char* what;
        std::string bytes;
        short result;
        QV415filetype type;
    };
    // A header is 18 characters of text, the 3 of ctrlZ and a two-byte type, low byte first:
    // "\1\0" is 1, "\0\1" is 256. Text and type must agree, so Display text with type 1 is
    // refused.
    const std::vector<Case> cases = {
        {"display", "QV415 Display File" + ctrlZ + std::string("\0\0", 2), 0, TraceFile},
        {"display text with type 1", "QV415 Display File" + ctrlZ + std::string("\1\0", 2), 1, unknownFileType},
        {"cap/arb", "QV415 Cap/Arb File" + ctrlZ + std::string("\1\0", 2), 0, CapArbFile},
        {"waterfall", "QV415 WaterFl File" + ctrlZ + std::string("\2\0", 2), 0, WaterFallFile},
        {"setting", "QV415 Setting File" + ctrlZ + std::string("\3\0", 2), 0, SettingsFile},
        {"older display", "QV410 Display File" + ctrlZ + std::string("\0\0", 2), 0, TraceFile},
        {"older display, type 1", "QV410 Display File" + ctrlZ + std::string("\1\0", 2), 1, unknownFileType},
        {"type 4", "QV415 Setting File" + ctrlZ + std::string("\4\0", 2), 1, unknownFileType},
        {"type 256", "QV415 Display File" + ctrlZ + std::string("\0\1", 2), 1, unknownFileType},
        {"type -1", "QV415 Display File" + ctrlZ + std::string("\xFF\xFF", 2), 1, unknownFileType},
        {"no ctrl-z", "QV415 Display File v1" + std::string("\0\0", 2), 1, unknownFileType},
        {"too short", "QV415 Display File" + ctrlZ + std::string("\0", 1), 1, unknownFileType},
        {"empty", "", 1, unknownFileType},
        {"multi-disk root header", std::string("QVI\x1A\0\0\1\0", 8) + std::string(15, '\0'), 1, unknownFileType},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string name = dir.file("h.bin");
        writeText(name, c.bytes);
        diskPrt p(name.c_str(), 0);
        p.setMode(0);
        ASSERT_EQ(0, p.open(nullptr));
        // Starts from a value that the failing rows do not expect, so the call itself has to set
        // unknownFileType.
        QV415filetype t = SettingsFile;
        EXPECT_EQ(c.result, SerializeFileHeader(p, t, 0));
        EXPECT_EQ(c.type, t);
    }
}

TEST(FileHeader, WrittenBytes) {
    memPrt m(64);
    QV415filetype t = WaterFallFile;
    EXPECT_EQ(0, SerializeFileHeader(m, t, 1));
    ASSERT_EQ(23, m.getLen());
    EXPECT_EQ(23u, getFileHeaderSize());
    // Compares all 23 bytes, including the final NUL, which a string comparison would miss.
    EXPECT_EQ(0, std::memcmp(m.getBase(), "QV415 WaterFl File\x1Av1\x02\x00", 23));
    QV415filetype bad = unknownFileType;
    EXPECT_EQ(1, SerializeFileHeader(m, bad, 1));
    EXPECT_EQ(23, m.getLen());  // nothing written for an unknown type
}

// An ID is written as its bare characters, 14 here, with no terminator or length. Each read moves
// the port on, hence the rewind before the next one.
TEST(FileHeader, StrIDs) {
    memPrt m(64);
    EXPECT_EQ(0, SerializeStrID(m, "Vector Header:", 1));
    EXPECT_EQ(14, m.getLen());
    m.rewind();
    EXPECT_EQ(0, SerializeStrID(m, "Vector Header:", 0));
    m.rewind();
    EXPECT_EQ(1, SerializeStrID(m, "Vector Data:", 0));
    m.rewind();
    // longer than what the port holds: the short read fails the comparison
    EXPECT_EQ(1, SerializeStrID(m, "Vector Header: and more", 0));
}

// The codes sit on both sides of several range edges, such as 13/14, 18/19, 47/48 and 86/87; zero
// and negative codes must give 0.
TEST(FileHeader, UserMathCodes) {
    const std::pair<short, short> cases[] = {{13, 0}, {14, 1}, {18, 1}, {19, 0}, {28, 1}, {33, 0}, {37, 1},
                                             {47, 0}, {48, 1}, {66, 0}, {67, 1}, {81, 0}, {82, 1}, {86, 1},
                                             {87, 0}, {0, 0},  {-5, 0}};
    for (auto [meas, want] : cases) EXPECT_EQ(want, isUserMathFunc(meas)) << meas;
}

}  // namespace
