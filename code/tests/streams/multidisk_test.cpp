/*
 * Checks userdiskPrt, which splits one output over several disks and joins the pieces again on
 * reading, asking on the console for each further disk. For a split file it takes setMode first,
 * then open, then the root header (written, read or probed), then the data, and close or discard
 * at the end. Each piece is a 20-byte header followed by its share of the data. The tests steer
 * the port through two environment variables, for room and folders, and a static console input fed
 * by a script. The last tests cover the room limit on plain files and whole program runs.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "streams/disk_m.h"
#include "support/capfile_builder.h"
#include "support/disk_header.h"
#include "support/cli_runner.h"
#include "support/dispfile_builder.h"
#include "support/scratch_dir.h"

namespace {

using Bytes = std::vector<unsigned char>;

using bytes::diskHeader;

Bytes pattern(std::size_t n) {
    Bytes b(n);
    // The i / 251 term breaks the 256-byte period of i * 7, so data misplaced by 256 bytes still
    // shows: byte 0 is 0 and byte 256 is 1.
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<unsigned char>((i * 7 + i / 251) & 0xFF);
    return b;
}

// The names in a folder, sorted.
std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

Bytes cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Console input that hands out one scripted answer per line asked for; an
// action may run just before its answer is read (a disk being swapped).
class ScriptedConsole : public std::streambuf {
public:
    void answer(const std::string& line, std::function<void()> before = nullptr) {
        mSteps.push_back({line, std::move(before)});
    }
    std::size_t used() const { return mNext; }

protected:
    // The stream calls this when it has no characters left, so each answer is produced at the
    // moment the port asks for input.
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        // A finished script reads as end of input, which the port takes as no.
        if (mNext >= mSteps.size()) return traits_type::eof();
        if (mSteps[mNext].before) mSteps[mNext].before();
        // Kept in a member because setg points into it until the line has been read.
        mCur = mSteps[mNext].line + "\n";
        ++mNext;
        setg(&mCur[0], &mCur[0], &mCur[0] + mCur.size());
        return traits_type::to_int_type(*gptr());
    }

private:
    struct Step {
        std::string line;
        std::function<void()> before;
    };
    std::vector<Step> mSteps;
    std::size_t mNext = 0;
    std::string mCur;
};

const std::string kAskNewDisk2 = "Please insert another disk\n(number 2 )\nContinue? (y/n) \n";

std::string askDisk(int n) { return "Please insert disk number " + std::to_string(n) + "\nContinue? (y/n) \n"; }

// A rejected disk is reported with the reason, and the same disk number is asked for again.
std::string incorrect(const char* why, int n) {
    return std::string("Incorrect disk: ") + why + "\nPlease insert disk number " + std::to_string(n) +
           "\nContinue? (y/n) \n";
}

class MultiDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::unsetenv("QVT415_DISK_ROOM");
        ::unsetenv("QVT415_DISK_DIR");
        // mIn starts without a buffer and thus in a failed state; rdbuf attaches the script and
        // clears that state.
        mIn.rdbuf(&console);
        userdiskPrt::setConsoleInput(&mIn);
    }
    void TearDown() override {
        // The input pointer is static and would outlive mIn, which goes away with the fixture.
        userdiskPrt::setConsoleInput(nullptr);
        ::unsetenv("QVT415_DISK_ROOM");
        ::unsetenv("QVT415_DISK_DIR");
    }
    // The port puts the disk number in place of %d, which gives the folders that piece() names.
    void useFolders() { ::setenv("QVT415_DISK_DIR", (dir.path() + "/disk%d").c_str(), 1); }
    void diskRoom(long room) { ::setenv("QVT415_DISK_ROOM", std::to_string(room).c_str(), 1); }
    std::string piece(int n, const char* name = "big.41c") {
        return dir.path() + "/disk" + std::to_string(n) + "/" + name;
    }
    void yes(int times) {
        for (int i = 0; i < times; ++i) console.answer("y");
    }

    ScratchDir dir;
    ScriptedConsole console;
    std::istream mIn{nullptr};
};

// Writes data as one multi-disk stream through the port, in chunks.
short writeStream(userdiskPrt& p, const Bytes& data, std::size_t chunk) {
    p.setMode(1);
    short r = p.open(100UL);
    if (r) return r;
    // The total has to be known before the first byte, because the header of disk 1 already
    // carries it.
    r = p.writeRootHeader(data.size());
    if (r) return r;
    // chunk must not be 0, or at would never advance.
    for (std::size_t at = 0; at < data.size(); at += chunk) {
        r = p.sendBytes(data.data() + at, std::min(chunk, data.size() - at));
        // The early return skips close, so an unfinished piece is not put in place.
        if (r) return r;
    }
    return p.close();
}

TEST_F(MultiDiskTest, SplitsOverFoldersAndReadsBack) {
    struct Case {
        long room;
        std::size_t total;
        std::size_t chunk;
    };
    // Room 3000 gives four pieces of 2980, 1956, 1956 and 108 bytes, and room 100000 two of 99980
    // and 20020. The last two cases fit on one disk, the final one exactly, so no question may
    // come.
    const Case cases[] = {{3000, 7000, 777}, {100000, 120000, 4096}, {2048, 1500, 1500}, {3000, 2980, 2980}};
    for (const Case& c : cases) {
        SCOPED_TRACE("room " + std::to_string(c.room) + ", total " + std::to_string(c.total));
        ScratchDir folders;
        ::setenv("QVT415_DISK_DIR", (folders.path() + "/disk%d").c_str(), 1);
        diskRoom(c.room);
        Bytes data = pattern(c.total);

        // Expected pieces: the first disk keeps no reserve, later ones 1024 bytes.
        std::vector<Bytes> pieces;
        std::size_t off = 0;
        for (int n = 1; off < c.total || n == 1; ++n) {
            // The 20 header bytes come off each disk, and the 1024 of reserve make it 1044 from
            // disk 2 on.
            uint32_t room = static_cast<uint32_t>(n == 1 ? c.room - 20 : c.room - 1044);
            std::size_t take = std::min<std::size_t>(room, c.total - off);
            // The header holds disk number, total, offset of the piece in the whole, and room; the
            // last piece names its full room though it may fill less.
            pieces.push_back(cat(diskHeader(static_cast<int16_t>(n), static_cast<uint32_t>(c.total),
                                            static_cast<int32_t>(off), room),
                                 Bytes(data.begin() + off, data.begin() + off + take)));
            off += take;
        }
        ScriptedConsole answers;
        for (std::size_t i = 1; i < pieces.size(); ++i) answers.answer("y");
        mIn.rdbuf(&answers);

        // With disk folders set, just the file name of this path counts.
        std::string given = dir.file("elsewhere/big.41c");
        testing::internal::CaptureStdout();
        {
            userdiskPrt w(given.c_str(), "");
            ASSERT_EQ(0, writeStream(w, data, c.chunk));
        }
        std::string screen = testing::internal::GetCapturedStdout();
        std::string expectScreen;
        for (std::size_t n = 2; n <= pieces.size(); ++n)
            expectScreen += "Please insert another disk\n(number " + std::to_string(n) + " )\nContinue? (y/n) \n";
        EXPECT_EQ(expectScreen, screen);
        // Nothing is left at the given path; each piece is in its folder.
        EXPECT_FALSE(std::ifstream(given).good());
        for (std::size_t n = 1; n <= pieces.size(); ++n)
            EXPECT_EQ(pieces[n - 1], readAll(folders.path() + "/disk" + std::to_string(n) + "/big.41c")) << n;
        EXPECT_FALSE(std::ifstream(folders.path() + "/disk" + std::to_string(pieces.size() + 1) + "/big.41c").good());

        // Read back across the folders, in awkward chunks.
        ScriptedConsole again;
        for (std::size_t i = 1; i < pieces.size(); ++i) again.answer("y");
        mIn.rdbuf(&again);
        std::string first = folders.path() + "/disk1/big.41c";
        testing::internal::CaptureStdout();
        userdiskPrt r(first.c_str(), "");
        r.setMode(0);
        ASSERT_EQ(0, r.open(100UL));
        ASSERT_EQ(0, r.readRootHeader());
        EXPECT_EQ(c.total, r.getHeader().totBytes);
        Bytes back(c.total);
        // With room 3000 the read at 2000 takes 980 bytes from disk 1 and 20 from disk 2, so one
        // call must cross disks.
        for (std::size_t at = 0; at < c.total; at += 1000)
            ASSERT_EQ(0, r.getBytes(back.data() + at, std::min<std::size_t>(1000, c.total - at))) << at;
        screen = testing::internal::GetCapturedStdout();
        EXPECT_EQ(data, back);
        std::string expectAsk;
        for (std::size_t n = 2; n <= pieces.size(); ++n) expectAsk += askDisk(static_cast<int>(n));
        EXPECT_EQ(expectAsk, screen);
        // again is about to go out of scope, so mIn must stop using it.
        mIn.rdbuf(&console);
    }
}

// Each piece is in place when the next disk is asked for; a refused disk
// leaves the completed pieces and nothing else.
TEST_F(MultiDiskTest, PiecesArePutInPlaceDiskByDisk) {
    useFolders();
    diskRoom(3000);
    std::vector<std::vector<std::string>> seen;
    // Lists the files in the first three folders at the moment it runs; the scripted answers call
    // it while the port waits for a disk.
    auto look = [&] {
        std::vector<std::string> now;
        for (int n = 1; n <= 3; ++n) {
            // With ec a folder that does not exist yet gives an empty listing instead of an
            // exception.
            std::error_code ec;
            for (const auto& e : std::filesystem::directory_iterator(dir.path() + "/disk" + std::to_string(n), ec))
                now.push_back("disk" + std::to_string(n) + "/" + e.path().filename().string());
        }
        std::sort(now.begin(), now.end());
        seen.push_back(now);
    };
    console.answer("y", look);
    // Disks 1 and 2 hold 4936 of the 7000 bytes by now, so disk 3 is asked for and refused.
    console.answer("n", look);
    testing::internal::CaptureStdout();
    userdiskPrt w(dir.file("big.41c").c_str(), "");
    Bytes data = pattern(7000);
    EXPECT_EQ(1, writeStream(w, data, 1000));
    w.discard();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ(std::vector<std::string>({"disk1/big.41c"}), seen[0]);
    EXPECT_EQ(std::vector<std::string>({"disk1/big.41c", "disk2/big.41c"}), seen[1]);
    EXPECT_EQ(3000u, readAll(piece(1)).size());
    // The reserve of 1024 stays free on disk 2: 20 header and 1956 data bytes are written.
    EXPECT_EQ(3000u - 1024u, readAll(piece(2)).size());
    // discard must not take away pieces already in place.
    look();
    EXPECT_EQ(seen[1], seen[2]);
}

TEST_F(MultiDiskTest, MergesSwappedDisksAtOnePath) {
    // Pieces written into folders, then read from one path whose contents
    // are swapped before each answer, as floppies in one drive.
    useFolders();
    diskRoom(3000);
    // Three pieces of 2980, 1956 and 64 bytes, hence the two answers for the writer.
    Bytes data = pattern(5000);
    yes(2);
    testing::internal::CaptureStdout();
    {
        userdiskPrt w(dir.file("big.41c").c_str(), "");
        ASSERT_EQ(0, writeStream(w, data, 5000));
    }
    ::unsetenv("QVT415_DISK_DIR");
    ::unsetenv("QVT415_DISK_ROOM");
    std::string drive = dir.file("drive.41c");
    writeAll(drive, readAll(piece(1)));
    // Disk 3 first (out of sequence), then a disk without the file, then 2, then 3.
    console.answer("y", [&] { writeAll(drive, readAll(piece(3))); });
    console.answer("y", [&] { std::remove(drive.c_str()); });
    console.answer("y", [&] { writeAll(drive, readAll(piece(2))); });
    console.answer("y", [&] { writeAll(drive, readAll(piece(3))); });
    userdiskPrt r(drive.c_str(), "");
    r.setMode(0);
    ASSERT_EQ(0, r.open(100UL));
    ASSERT_EQ(0, r.readRootHeader());
    Bytes back(5000);
    ASSERT_EQ(0, r.getBytes(back.data(), back.size()));
    std::string screen = testing::internal::GetCapturedStdout();
    EXPECT_EQ(data, back);
    // Two questions from the writer, then the reader's: the two wrong disks each bring the
    // question for disk 2 again before disk 3 comes up.
    EXPECT_EQ(kAskNewDisk2 + "Please insert another disk\n(number 3 )\nContinue? (y/n) \n" + askDisk(2) +
                  incorrect("Out of sequence", 2) + incorrect("File not found", 2) + askDisk(3),
              screen);
    // Merged into one file with one disk header.
    {
        userdiskPrt w(dir.file("merged.41c").c_str(), "");
        ASSERT_EQ(0, writeStream(w, back, 1234));
    }
    Bytes merged = readAll(dir.file("merged.41c"));
    ASSERT_EQ(5020u, merged.size());
    // Disk 1, 5000 bytes, offset 0; the room is that of the real disk.
    Bytes head = diskHeader(1, 5000, 0, 0);
    // The room is in the last four of the 20 header bytes, so the comparison stops at 16.
    EXPECT_EQ(Bytes(head.begin(), head.begin() + 16), Bytes(merged.begin(), merged.begin() + 16));
    EXPECT_EQ(data, Bytes(merged.begin() + 20, merged.end()));
}

TEST_F(MultiDiskTest, WrongDisksAreAskedForAgain) {
    useFolders();
    // Disk 1 holds 10 of 30 bytes, so reading all 30 has to go on to disk 2 at offset 10.
    Bytes d1 = cat(diskHeader(1, 30, 0, 10), pattern(10));
    Bytes shortHead = diskHeader(2, 30, 10, 20);
    struct Case {
        const char* what;
        Bytes disk2;  // empty: no file in the folder
        std::string screen;
    };
    // A readable header with the wrong number or offset counts as out of sequence; anything that
    // does not give a full disk header counts as not found.
    const std::vector<Case> cases = {
        {"out of sequence", cat(diskHeader(3, 30, 20, 10), pattern(10)), incorrect("Out of sequence", 2)},
        {"wrong offset", cat(diskHeader(2, 30, 11, 10), pattern(10)), incorrect("Out of sequence", 2)},
        {"not a disk header", Bytes(30, 'x'), incorrect("File not found", 2)},
        {"short header", Bytes(shortHead.begin(), shortHead.begin() + 12), incorrect("File not found", 2)},
        {"file missing", Bytes(), incorrect("File not found", 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir folders;
        ::setenv("QVT415_DISK_DIR", (folders.path() + "/disk%d").c_str(), 1);
        platform::makeDirs(folders.path() + "/disk1");
        platform::makeDirs(folders.path() + "/disk2");
        std::string p1 = folders.path() + "/disk1/f.41c";
        writeAll(p1, d1);
        if (!c.disk2.empty()) writeAll(folders.path() + "/disk2/f.41c", c.disk2);
        ScriptedConsole answers;
        // The yes offers the wrong disk and the no ends the second request, so the read fails
        // after exactly two answers.
        answers.answer("y");
        answers.answer("n");
        mIn.rdbuf(&answers);
        testing::internal::CaptureStdout();
        userdiskPrt r(p1.c_str(), "");
        r.setMode(0);
        ASSERT_EQ(0, r.open(100UL));
        ASSERT_EQ(0, r.readRootHeader());
        Bytes buf(30);
        EXPECT_EQ(1, r.getBytes(buf.data(), 30));
        EXPECT_EQ(askDisk(2) + c.screen, testing::internal::GetCapturedStdout());
        EXPECT_EQ(2u, answers.used());
    }
    mIn.rdbuf(&console);
}

TEST_F(MultiDiskTest, SamePathReopenedByDefault) {
    // Without folders the next disk is the same file again: disk 1 is out
    // of sequence, and the end of input ends the read.
    std::string name = dir.file("one.41c");
    writeAll(name, cat(diskHeader(1, 30, 0, 10), pattern(10)));
    console.answer("y");
    testing::internal::CaptureStdout();
    userdiskPrt r(name.c_str(), "");
    r.setMode(0);
    ASSERT_EQ(0, r.open(100UL));
    ASSERT_EQ(0, r.readRootHeader());
    Bytes buf(30);
    EXPECT_NE(0, r.getBytes(buf.data(), 30));
    EXPECT_EQ(askDisk(2) + incorrect("Out of sequence", 2), testing::internal::GetCapturedStdout());
}

TEST_F(MultiDiskTest, FullNewDiskIsAskedForAgain) {
    // Disk 1 takes 980 data bytes after its header, but a later disk needs 1044 bytes for header
    // and reserve alone, so a room of 1000 counts as full.
    diskRoom(1000);
    console.answer("y");
    console.answer("n");
    testing::internal::CaptureStdout();
    userdiskPrt w(dir.file("w.41c").c_str(), "");
    w.setMode(1);
    ASSERT_EQ(0, w.open(100UL));
    ASSERT_EQ(0, w.writeRootHeader(1500));
    EXPECT_EQ(980u, w.getHeader().diskRoom);
    Bytes data = pattern(1500);
    EXPECT_EQ(1, w.sendBytes(data.data(), data.size()));
    EXPECT_EQ(kAskNewDisk2 + "This disk is full!\nPlease insert another disk (# 2)\nContinue? (y/n) \n",
              testing::internal::GetCapturedStdout());
}

TEST_F(MultiDiskTest, NoAnswerFailsTheWrite) {
    diskRoom(3000);
    testing::internal::CaptureStdout();
    userdiskPrt w(dir.file("w.41c").c_str(), "");
    // 2980 of these bytes fit on disk 1 and the script is empty, so the question for disk 2 gets
    // end of input.
    Bytes data = pattern(4000);
    EXPECT_EQ(1, writeStream(w, data, 4000));
    // Later writes fail too, without asking for a further disk.
    EXPECT_EQ(1, w.sendBytes(data.data(), 10));
    EXPECT_EQ(kAskNewDisk2, testing::internal::GetCapturedStdout());
}

TEST_F(MultiDiskTest, NoAnswerFailsTheRead) {
    // Field by field after a refused disk: every read fails, one question.
    std::string name = dir.file("r.41c");
    writeAll(name, cat(diskHeader(1, 30, 0, 5), pattern(5)));
    testing::internal::CaptureStdout();
    userdiskPrt r(name.c_str(), "");
    r.setMode(0);
    ASSERT_EQ(0, r.open(100UL));
    ASSERT_EQ(0, r.makeMultiDisk());
    unsigned char b[21];
    // Only 5 bytes are on disk 1, so this read needs the disk that never comes; the refusal then
    // holds for the next read.
    EXPECT_EQ(1, r.getBytes(b, 21));
    EXPECT_EQ(1, r.getBytes(b, 2));
    EXPECT_EQ(askDisk(2), testing::internal::GetCapturedStdout());
}

TEST_F(MultiDiskTest, OpenChecks) {
    testing::internal::CaptureStdout();
    diskRoom(50);
    userdiskPrt small(dir.file("small.41c").c_str(), "");
    small.setMode(1);
    // The argument is the least room an output needs: 50 is refused with 10 and 100 is accepted,
    // on the same port.
    EXPECT_EQ(10, small.open(100UL));
    EXPECT_EQ(0, small.good());
    diskRoom(100);
    EXPECT_EQ(0, small.open(100UL));
    EXPECT_EQ(1, small.good());
    small.close();
    ::unsetenv("QVT415_DISK_ROOM");

    std::string missing = dir.file("missing.41c");
    userdiskPrt m(missing.c_str(), "");
    m.setMode(0);
    // 11 covers both a missing and an empty input, while 12 below stands for a file that may not
    // be written.
    EXPECT_EQ(11, m.open(100UL));
    std::string empty = dir.file("empty.41c");
    writeText(empty, "");
    userdiskPrt e(empty.c_str(), "");
    e.setMode(0);
    EXPECT_EQ(11, e.open(100UL));
    // The overload that takes a name is refused, and it prints nothing, as the expected screen
    // shows.
    EXPECT_EQ(1, e.open("ignored"));
    // A file marked read-only is refused before it is opened, so it keeps
    // its bytes (also when the program runs as root).
    std::string locked = dir.file("locked.41c");
    writeText(locked, "keep");
    ASSERT_EQ(0, ::chmod(locked.c_str(), 0444));
    userdiskPrt ro(locked.c_str(), "");
    ro.setMode(1);
    EXPECT_EQ(12, ro.open(100UL));
    EXPECT_EQ(0, ro.good());
    ro.setMode(2);
    EXPECT_EQ(12, ro.open(100UL));
    EXPECT_EQ(readText(locked), "keep");
    EXPECT_EQ("Insufficient Disk Space:\nInput file not found: " + missing + "\nError Reading File: " + missing +
                  "\nInput file is empty: " + empty + "\nError Reading File: " + empty +
                  "\nFile access denied: Process aborted\nFile access denied: Process aborted\n",
              testing::internal::GetCapturedStdout());
}

TEST_F(MultiDiskTest, IdentificationProbe) {
    std::string d1 = dir.file("d1.41c"), d2 = dir.file("d2.41c"), disp = dir.file("x.41d");
    writeAll(d1, cat(diskHeader(1, 4, 0, 4), {1, 2, 3, 4}));
    writeAll(d2, cat(diskHeader(2, 8, 4, 4), {5, 6, 7, 8}));
    // The length is given because the text holds zero bytes, which would end a plain string
    // constant early.
    writeText(disp, std::string("QV415 Display File\x1Av1\0\0", 23) + std::string(40, 'd'));
    struct Case {
        std::string name;
        short result;
    };
    // 0 means the first disk of a set, 2 a disk header with another number, and 1 no disk header.
    const Case cases[] = {{d1, 0}, {d2, 2}, {disp, 1}};
    for (const Case& c : cases) {
        userdiskPrt p(c.name.c_str(), "");
        p.setMode(0);
        ASSERT_EQ(0, p.open(100UL));
        EXPECT_EQ(c.result, p.makeMultiDisk()) << c.name;
        EXPECT_EQ(c.result == 0, p.isMultiDisk());
        if (c.result == 0) {
            // Once the header has been taken, a second probe or read is refused with 12 and must
            // not move the position.
            EXPECT_EQ(12, p.makeMultiDisk());
            EXPECT_EQ(12, p.readRootHeader());
            unsigned char b[4];
            ASSERT_EQ(0, p.getBytes(b, 4));  // positioned after the header
            EXPECT_EQ(4, b[3]);
            p.reset();
            EXPECT_FALSE(p.isMultiDisk());
        }
    }
    userdiskPrt w(dir.file("w.41c").c_str(), "");
    w.setMode(1);
    ASSERT_EQ(0, w.open(100UL));
    ASSERT_EQ(0, w.writeRootHeader(10));
    EXPECT_EQ(12, w.writeRootHeader(10));
}

TEST_F(MultiDiskTest, HostileHeaderFieldsFailCleanly) {
    // A huge room on a short file: the read fails, no disk is asked for.
    std::string name = dir.file("h.41c");
    // The header claims the 100 bytes asked for are all on this disk, so running out after 5 is an
    // error and not a reason to go on to disk 2.
    writeAll(name, cat(diskHeader(1, 0xFFFFFFFF, 0, 0x7FFFFFFF), pattern(5)));
    testing::internal::CaptureStdout();
    {
        userdiskPrt r(name.c_str(), "");
        r.setMode(0);
        ASSERT_EQ(0, r.open(100UL));
        ASSERT_EQ(0, r.readRootHeader());
        Bytes buf(100);
        EXPECT_NE(0, r.getBytes(buf.data(), buf.size()));
    }
    EXPECT_EQ("", testing::internal::GetCapturedStdout());

    // A next disk that holds no data ends the read instead of asking forever.
    useFolders();
    platform::makeDirs(dir.path() + "/disk1");
    platform::makeDirs(dir.path() + "/disk2");
    writeAll(piece(1), cat(diskHeader(1, 50, 0, 10), pattern(10)));
    // Header only, room 0: moving on to this disk brings the read no further.
    writeAll(piece(2), diskHeader(2, 50, 10, 0));
    // More answers than needed, so that repeated asking would show as extra questions on the
    // screen.
    yes(5);
    testing::internal::CaptureStdout();
    userdiskPrt r(piece(1).c_str(), "");
    r.setMode(0);
    ASSERT_EQ(0, r.open(100UL));
    ASSERT_EQ(0, r.readRootHeader());
    Bytes buf(20);
    EXPECT_EQ(1, r.getBytes(buf.data(), buf.size()));
    EXPECT_EQ(askDisk(2), testing::internal::GetCapturedStdout());
}

TEST_F(MultiDiskTest, Confirmation) {
    struct Case {
        const char* input;
        short answer;
    };
    // The first character of the line decides, so a leading blank means no, while y without a line
    // end is still a yes.
    const Case cases[] = {{"y\n", 1}, {"Y\n", 1}, {"yes please\n", 1}, {"n\n", 0},
                          {"\n", 0},  {" y\n", 0}, {"", 0},            {"y", 1}};
    for (const Case& c : cases) {
        std::istringstream in(c.input);
        userdiskPrt::setConsoleInput(&in);
        testing::internal::CaptureStdout();
        EXPECT_EQ(c.answer, userdiskPrt::Confirmation("first", "")) << c.input;
        EXPECT_EQ("first\nContinue? (y/n) \n", testing::internal::GetCapturedStdout());
    }
    // One line per question; the rest of it is discarded.
    std::istringstream in("nope y\ny\n");
    userdiskPrt::setConsoleInput(&in);
    testing::internal::CaptureStdout();
    EXPECT_EQ(0, userdiskPrt::Confirmation("a", "b"));
    EXPECT_EQ(1, userdiskPrt::Confirmation("a", "b"));
    EXPECT_EQ(0, userdiskPrt::Confirmation("a", "b"));
    std::string once = "a\nb\nContinue? (y/n) \n";
    EXPECT_EQ(once + once + once, testing::internal::GetCapturedStdout());
}

TEST_F(MultiDiskTest, TextValues) {
    struct Case {
        const char* text;
        short n;
        std::vector<std::pair<std::string, short>> values;
    };
    // 0 means a separator ended the value, 1 that the file ended, and 3 that it was cut to fit.
    // The size counts the terminator, so 5 turns 12345 into 1234, and blanks, tabs, commas and
    // line ends are skipped in runs: -8,,9 has no empty value in between.
    const std::vector<Case> cases = {
        {"1.5, 2.0\r\n", 20, {{"1.5", 0}, {"2.0", 0}, {"", 1}}},
        {"  7\t-8,,9", 20, {{"7", 0}, {"-8", 0}, {"9", 1}, {"", 1}}},
        {"", 20, {{"", 1}}},
        {"abcd 12345 x", 5, {{"abcd", 0}, {"1234", 3}}},
        {"abcd", 5, {{"abcd", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string name = dir.file("v.txt");
        writeText(name, c.text);
        userdiskPrt p(name.c_str(), "");
        p.setMode(0);
        if (*c.text) ASSERT_EQ(0, p.open(100UL));
        else {
            // userdiskPrt::open refuses an empty file and says so, hence the capture; the base
            // class's open is then called by name in its place.
            testing::internal::CaptureStdout();
            p.open(100UL);
            testing::internal::GetCapturedStdout();
            p.diskPrt::open(nullptr);
        }
        for (const auto& [value, result] : c.values) {
            char buf[32];
            // Filler without a zero byte, so a missing terminator would show in the comparison.
            std::memset(buf, '#', sizeof buf);
            EXPECT_EQ(result, p.getVal(buf, c.n));
            EXPECT_EQ(value, std::string(buf));
        }
    }
}

TEST_F(MultiDiskTest, SetOffset) {
    std::string name = dir.file("o.bin");
    writeAll(name, pattern(64));
    userdiskPrt p(name.c_str(), "");
    p.setMode(0);
    ASSERT_EQ(0, p.open(100UL));
    unsigned char b[64];
    ASSERT_EQ(0, p.getBytes(b, 64));
    // At the end of the file; setOffset must make the port readable again after this failure.
    EXPECT_NE(0, p.getBytes(b, 1));
    p.setOffset(10);
    EXPECT_EQ(10, p.getHeader().curOffset);
    ASSERT_EQ(0, p.getBytes(b, 1));
    EXPECT_EQ(pattern(64)[10], b[0]);
}

}  // namespace

// ------------------------------------------------ QVT415_DISK_ROOM, one disk

TEST_F(MultiDiskTest, RoomBoundsASingleFileOutput) {
    // Replacing may use the whole room whatever was there before; appending has to count the old
    // bytes, so 150 less 100 leaves 50, and 200 leaves none.
    struct Case {
        short mode;
        std::size_t existing;  // bytes of the file before
        long room;
        std::size_t fits;      // bytes that may still be written
    } cases[] = {{1, 0, 150, 150}, {1, 500, 150, 150}, {2, 100, 150, 50}, {2, 200, 150, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", existing " + std::to_string(c.existing));
        const std::string name = dir.file("out.asc");
        writeAll(name, Bytes(c.existing, 'x'));
        diskRoom(c.room);
        testing::internal::CaptureStdout();
        {
            userdiskPrt p(name.c_str(), "");
            p.setMode(c.mode);
            // open succeeds even where nothing more can be written; the limit strikes at the first
            // byte too many.
            ASSERT_EQ(0, p.open(100UL));
            Bytes data = pattern(c.fits);
            if (c.fits) {
                EXPECT_EQ(0, p.sendBytes(data.data(), data.size()));
            }
            EXPECT_EQ(1, p.good());
            EXPECT_NE(0, p.sendBytes(data.data(), 1));
            EXPECT_EQ(0, p.good());
            // The failure lasts, and close reports it too, but the message comes just once.
            EXPECT_NE(0, p.sendBytes(data.data(), 1));
            EXPECT_NE(0, p.close());
        }
        EXPECT_EQ("Insufficient Disk Space:\n", testing::internal::GetCapturedStdout());
        // The file is as it was.
        EXPECT_EQ(Bytes(c.existing, 'x'), readAll(name));
    }
}

// The room acts for every output, and a value that is not a byte count is
// ignored with a warning.
TEST_F(MultiDiskTest, RoomActsForEveryOutput) {
    dispfile::Builder display;
    display.trace = dispfile::ramp(display.arrayLen());
    struct Case {
        std::vector<std::string> args;
    } cases[] = {
        {{"/O41d", "in.41d", "out.41d"}}, {{"/Oasc", "in.41d", "out.asc"}}, {{"/Omat", "in.41d", "out.mat"}},
        {{"/Ouff", "in.41d", "out.uff"}}, {{"/Osdf", "in.41d", "out.dat"}}, {{"/Oasc", "in.41c", "out.asc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(clitest::argsLabel(c.args));
        clitest::ScratchDir run;
        ASSERT_TRUE(display.build().writeTo(run.file("in.41d")));
        run.write("in.41c", capbuild::Builder().build().str());
        const std::string out = c.args.back();

        // Each output needs more than 1000 bytes, as the size check further down confirms, so this
        // run has to fail.
        clitest::Result r = clitest::run(run, c.args, {"", {{"QVT415_DISK_ROOM", "1000"}}});
        EXPECT_EQ(1, r.rc);
        EXPECT_NE(std::find(r.screen.begin(), r.screen.end(), "Insufficient Disk Space:"), r.screen.end());
        ASSERT_GE(r.log.size(), 2u);
        EXPECT_EQ("Error: Problem with output file ", r.log[r.log.size() - 2]);
        // Inputs and log only: no output and no temporary stays behind.
        EXPECT_EQ((std::vector<std::string>{"in.41c", "in.41d", "qvilog.txt"}), entries(run.path()));

        r = clitest::run(run, c.args, {"", {{"QVT415_DISK_ROOM", "12k"}}});
        EXPECT_EQ(0, r.rc);
        ASSERT_FALSE(r.log.empty());
        EXPECT_EQ("Warning: QVT415_DISK_ROOM is not a byte count: 12k", r.log[0]);
        const std::string written = run.read(out);
        EXPECT_GT(written.size(), 1000u);

        // Room for exactly what the output needs (an appended file counts
        // whole).
        std::remove(run.file(out).c_str());
        r = clitest::run(run, c.args, {"", {{"QVT415_DISK_ROOM", std::to_string(written.size())}}});
        EXPECT_EQ(0, r.rc);
        if (out == "out.asc") {
            // /A leaves the first output in place and adds as much again, so one byte under twice
            // the size is too little.
            r = clitest::run(run, {"/A", c.args[1], c.args[2], out},
                             {"", {{"QVT415_DISK_ROOM", std::to_string(2 * written.size() - 1)}}});
            EXPECT_EQ(1, r.rc);
            EXPECT_TRUE(written == run.read(out));
        }
    }
}
