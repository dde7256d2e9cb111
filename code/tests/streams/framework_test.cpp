/*
 * Drives the file reader and writer base classes through thin subclasses on scratch files, and
 * checks the stored form and the clock reading of time1. A subclass opens its file with openfile,
 * writes through dumpHeadStr or the port mSoc, and puts the output in place with commitfile;
 * finish then lets go of the port and drops what was not committed. The tests compare both the
 * bytes on disk and the text echoed to standard output. The disk settings are environment
 * variables shared by the whole process, so the fixture clears them around each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "model/rtc.h"
#include "streams/flrd.h"
#include "streams/flwrt.h"
#include "support/scratch_dir.h"

namespace {

// The smallest reader and writer: they open their file and stop there.
class OpenOnlyReader : public CFileReader {
public:
    short fetch(const char* name) override { return openfile(name); }
    userdiskPrt* port() { return mSoc; }
};

// Writes one head line per call and returns 1 as soon as a step fails, so a failed open or write
// never reaches commitfile.
class LineWriter : public CFileWriter {
public:
    short spit(const char* name) override {
        if (openfile(name)) return 1;
        if (dumpHeadStr("Label: ", "value")) return 1;
        return mCommit ? commitfile() : 0;
    }
    userdiskPrt* port() { return mSoc; }
    // When false, the output stays uncommitted: a test can then watch finish discard it, or add
    // further lines and call commitfile itself.
    bool mCommit = true;
};

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::unsetenv("QVT415_DISK_ROOM");
        ::unsetenv("QVT415_DISK_DIR");
    }
    // Clears the settings again, since a test stopped by a failed ASSERT skips its own unsetenv.
    void TearDown() override { SetUp(); }
    ScratchDir dir;
};

TEST_F(FrameworkTest, ReaderOpensAndFinishes) {
    std::string name = dir.file("in.41d");
    writeText(name, "data");
    OpenOnlyReader r;
    EXPECT_EQ(0, r.fetch(name.c_str()));
    ASSERT_NE(nullptr, r.port());
    EXPECT_EQ(0, r.port()->saveMode);
    r.finish();
    EXPECT_EQ(nullptr, r.port());
    r.finish();  // twice is harmless
    EXPECT_EQ(0, r.fetch(name.c_str()));  // ready for the next file
}

TEST_F(FrameworkTest, ReaderRefusesEmptyAndMissingFiles) {
    std::string empty = dir.file("empty.41d");
    writeText(empty, "");
    std::string missing = dir.file("missing.41d");
    OpenOnlyReader r;
    testing::internal::CaptureStdout();
    EXPECT_EQ(1, r.fetch(empty.c_str()));
    // finish must also work after a failed open and leave the reader ready for another file.
    r.finish();
    EXPECT_EQ(1, r.fetch(missing.c_str()));
    EXPECT_EQ("Input file is empty: " + empty + "\nError Reading File: " + empty + "\nInput file not found: " +
                  missing + "\nError Reading File: " + missing + "\n",
              testing::internal::GetCapturedStdout());
    r.finish();
    r.finish();
}

TEST_F(FrameworkTest, WriterTruncatesOrAppends) {
    std::string name = dir.file("out.asc");
    writeText(name, "old\r\n");
    LineWriter w;
    testing::internal::CaptureStdout();
    ASSERT_EQ(0, w.spit(name.c_str()));
    w.finish();
    // The file gets CR LF while the echo on the screen, checked below, gets a bare LF.
    EXPECT_EQ("Label: value\r\n", readText(name));
    w.setAppend(1);
    ASSERT_EQ(0, w.spit(name.c_str()));
    w.finish();
    EXPECT_EQ("Label: value\r\nLabel: value\r\n", readText(name));
    // The append setting outlives finish: setAppend is not called again for this file.
    std::string fresh = dir.file("fresh.asc");
    ASSERT_EQ(0, w.spit(fresh.c_str()));  // append creates a missing file
    w.finish();
    w.finish();
    EXPECT_EQ("Label: value\r\n", readText(fresh));
    EXPECT_EQ("Label: value\nLabel: value\nLabel: value\n", testing::internal::GetCapturedStdout());
}

// An output exists only once it is committed: finish discards the rest, and
// no temporary is left beside the outputs.
TEST_F(FrameworkTest, WriterOutputWithoutCommitIsDiscarded) {
    writeText(dir.file("old.asc"), "old\r\n");
    writeText(dir.file("grow.asc"), "kept\r\n");
    struct Row {
        const char* name;
        char append;
        const char* before;  // null: no file before
    };
    const Row rows[] = {{"new.asc", 0, nullptr},
                        {"old.asc", 0, "old\r\n"},
                        {"grow.asc", 1, "kept\r\n"},
                        {"fresh.asc", 1, nullptr}};
    testing::internal::CaptureStdout();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LineWriter w;
        w.mCommit = false;
        w.setAppend(row.append);
        ASSERT_EQ(0, w.spit(dir.file(row.name).c_str()));
        w.finish();
        if (row.before)
            EXPECT_EQ(row.before, readText(dir.file(row.name)));
        else
            EXPECT_FALSE(std::ifstream(dir.file(row.name)).good());
    }
    testing::internal::GetCapturedStdout();
    // The listing holds just the two files that were there before, so a leftover temporary would
    // also show up here.
    EXPECT_EQ(std::vector<std::string>({"grow.asc", "old.asc"}), dir.names());
}

// A writer that does not look at every write result still fails at the
// commit when a write or a disk change failed, and leaves nothing behind.
TEST_F(FrameworkTest, CommitFailsAfterAnUnnoticedFault) {
    class Careless : public CFileWriter {
    public:
        explicit Careless(bool multiDisk) : mMultiDisk(multiDisk) {}
        short spit(const char* n) override {
            if (openfile(n)) return 1;
            if (mMultiDisk) mSoc->writeRootHeader(5000);
            // Far more than the 2980 data bytes that fit on disk 1 (room 3000 less the 20-byte
            // header), so the multi-disk send has to ask for disk 2.
            const std::string block(100000, 'x');
            mSoc->sendBytes(block.data(), block.size());  // result not looked at
            return commitfile();
        }
        bool mMultiDisk;
    };
    // An empty stream gives end of input at the first question, which counts as a refusal.
    std::istringstream noAnswer;
    userdiskPrt::setConsoleInput(&noAnswer);
    ::setenv("QVT415_DISK_ROOM", "3000", 1);
    testing::internal::CaptureStdout();
    Careless refusedDisk(true);
    EXPECT_EQ(1, refusedDisk.spit(dir.file("w.41c").c_str()));
    refusedDisk.finish();
    ::unsetenv("QVT415_DISK_ROOM");
    Careless full(false);
    // /dev/full opens normally but fails writes with a no-space error, so the fault appears only
    // after the open.
    EXPECT_EQ(1, full.spit("/dev/full"));
    full.finish();
    const std::string screen = testing::internal::GetCapturedStdout();
    userdiskPrt::setConsoleInput(nullptr);
    EXPECT_NE(screen.find("Cannot write output file: /dev/full (No space left on device)\n"), std::string::npos);
    // Disk 1 was complete when disk 2 was asked for; nothing else is left.
    EXPECT_EQ(std::vector<std::string>({"w.41c"}), dir.names());
    EXPECT_EQ(3000u, readText(dir.file("w.41c")).size());
}

TEST_F(FrameworkTest, WriterRefusesAFullDisk) {
    ::setenv("QVT415_DISK_ROOM", "99", 1);
    LineWriter w;
    testing::internal::CaptureStdout();
    // A room of 99 is too small, and spit stops before the head line: the screen shows the message
    // without an echo of the label.
    EXPECT_EQ(1, w.spit(dir.file("out.asc").c_str()));
    EXPECT_EQ("Insufficient Disk Space:\n", testing::internal::GetCapturedStdout());
    w.finish();
}

TEST_F(FrameworkTest, HeadLineIsCutNotOverflowed) {
    std::string name = dir.file("long.asc");
    LineWriter w;
    w.mCommit = false;
    testing::internal::CaptureStdout();
    ASSERT_EQ(0, w.spit(name.c_str()));
    std::string label(200, 'L');
    std::string value(200, 'v');
    EXPECT_EQ(0, w.dumpHeadStr(label.c_str(), value.c_str()));
    EXPECT_EQ(0, w.dumpHeadStr("", ""));
    EXPECT_EQ(0, w.commitfile());
    w.finish();
    // The text is cut at 277 characters, here 200 of label and 77 of value, and the line end still
    // follows in full.
    std::string line277 = label + std::string(77, 'v');
    EXPECT_EQ("Label: value\n" + line277 + "\n\n", testing::internal::GetCapturedStdout());
    EXPECT_EQ("Label: value\r\n" + line277 + "\r\n\r\n", readText(name));
    // The long line must not have spilled into this global.
    EXPECT_STREQ("\r\n", gEndFileLine);
}

TEST_F(FrameworkTest, PlainOutputWithDiskFoldersStaysAtItsPath) {
    // Only files split over disks go into the disk folders.
    ::setenv("QVT415_DISK_DIR", (dir.path() + "/disk%d").c_str(), 1);
    std::string name = dir.file("plain.asc");
    LineWriter w;
    testing::internal::CaptureStdout();
    ASSERT_EQ(0, w.spit(name.c_str()));
    w.finish();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ("Label: value\r\n", readText(name));
    EXPECT_FALSE(std::ifstream(dir.file("disk1/plain.asc")).good());

    // A writer that writes nothing still leaves its (empty) file.
    class Silent : public CFileWriter {
    public:
        short spit(const char* n) override { return openfile(n) ? 1 : commitfile(); }
    } s;
    std::string quiet = dir.file("quiet.asc");
    ASSERT_EQ(0, s.spit(quiet.c_str()));
    s.finish();
    EXPECT_TRUE(std::ifstream(quiet).good());
}

TEST(SaveTime, SerializedLayout) {
    time1 t;
    t.sec = 24;
    t.AL_sec = 25;
    t.min = 7;
    t.AL_min = 8;
    t.hrs = 9;
    t.AL_hrs = 10;
    t.weekday = 5;
    t.day = 5;
    t.month = 3;
    // Above 127, so a field read back as a signed byte would give -126 instead.
    t.year = 130;
    t.cp_date = 0x2065;
    t.cp_time = 0x1234;
    memPrt m(32);
    ASSERT_EQ(0, t.Serialize(m, 1));
    ASSERT_EQ(static_cast<int32_t>(kTime1Size), m.getLen());
    // Ten single bytes in field order, then the two 16-bit values low byte first: 0x2065 becomes
    // 65 20.
    const unsigned char want[14] = {24, 25, 7, 8, 9, 10, 5, 5, 3, 130, 0x65, 0x20, 0x34, 0x12};
    EXPECT_EQ(0, std::memcmp(want, m.getBase(), 14));
    m.rewind();
    time1 back;
    ASSERT_EQ(0, back.Serialize(m, 0));
    EXPECT_EQ(130, back.year);
    EXPECT_EQ(0x1234, back.cp_time);
    EXPECT_NE(0, back.Serialize(m, 0));  // nothing left
}

TEST(SaveTime, FromTheLocalClock) {
    std::time_t before = std::time(nullptr);
    time1 t;
    // Nonzero beforehand, to show that get_time_date clears both fields.
    t.cp_date = t.cp_time = 7;
    get_time_date(t);
    std::time_t after = std::time(nullptr);
    std::tm probe{};
    probe.tm_year = t.year;
    // time1 counts months from 1, struct tm from 0; the year needs no change, as both count from
    // 1900.
    probe.tm_mon = t.month - 1;
    probe.tm_mday = t.day;
    probe.tm_hour = t.hrs;
    probe.tm_min = t.min;
    probe.tm_sec = t.sec;
    probe.tm_isdst = -1;
    std::time_t got = std::mktime(&probe);
    EXPECT_GE(got, before - 1);
    EXPECT_LE(got, after + 1);
    // mktime filled in tm_wday, where Sunday is 0, so weekday runs from 1 for Sunday to 7 for
    // Saturday.
    EXPECT_EQ(probe.tm_wday + 1, t.weekday);
    EXPECT_EQ(t.sec, t.AL_sec);
    EXPECT_EQ(t.min, t.AL_min);
    EXPECT_EQ(t.hrs, t.AL_hrs);
    EXPECT_EQ(0, t.cp_date);
    EXPECT_EQ(0, t.cp_time);
}

}  // namespace
