/*
 * Checks how CDosFile splits a name, fills in wildcards, steps through matching files and reports
 * size, read-only state, time stamp and free room. The name tests work on strings alone, while the
 * directory tests build on a fixture that fills a new scratch folder for every test, so a file
 * changed in one is not seen by the next. Call order matters within a test, because a CDosFile
 * keeps its pattern and its search from call to call. The room tests also set an environment
 * variable, which belongs to the whole process, so they clear it before and after use.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "base/dosfile.h"
#include "support/scratch_dir.h"

namespace {

TEST(DosFileName, SplitsIntoParts) {
    struct Case {
        const char* name;
        const char* drive;
        const char* dir;
        const char* base;
        const char* ext;
        // One bit per part found: 0x10 drive, 0x08 folder, 0x04 base, 0x02 extension, 0x01
        // wildcard. "B:r?.41c" has all but a folder, so 0x10 + 0x04 + 0x02 + 0x01 = 0x17. The
        // extension starts at the last point of the final part, so the point in "dir.v2/noext"
        // sets no 0x02.
        short flags;
    };
    const Case cases[] = {
        {"a:/data/run1.41d", "a:", "/data/", "run1", ".41d", 0x1E},
        {"run1.41d", "", "", "run1", ".41d", 0x06},
        {"Dir/Sub/LongBaseName.Extension", "", "Dir/Sub/", "LongBaseName", ".Extension", 0x0E},
        {"dir.v2/noext", "", "dir.v2/", "noext", "", 0x0C},
        {"some.tar.gz", "", "", "some.tar", ".gz", 0x06},
        {"data/*.41D", "", "data/", "*", ".41D", 0x0F},
        {"B:r?.41c", "B:", "", "r?", ".41c", 0x17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDosFile f;
        f.setFileName(c.name);
        EXPECT_STREQ(c.name, f.getFullName());
        EXPECT_STREQ(c.name, f.getWildName());
        EXPECT_STREQ(c.drive, f.getDrive());
        EXPECT_STREQ(c.dir, f.getDir());
        EXPECT_STREQ(c.base, f.getBaseName());
        EXPECT_STREQ(c.ext, f.getExt());
        EXPECT_EQ(c.flags, f.getFlags());
        EXPECT_EQ((c.flags & 1) != 0, f.hasWildcards());
    }
}

// Neither part is cut to the DOS 8.3 form: all 104 characters come back.
TEST(DosFileName, LongNamesAreKeptWhole) {
    std::string longName(100, 'x');
    longName += ".asc";
    CDosFile f;
    f.setFileName(longName.c_str());
    EXPECT_EQ(longName, f.getFullName());
    EXPECT_EQ(std::string(100, 'x'), f.getBaseName());
}

// The new extension may come with or without its point, and the result has just one. A name
// without an extension gains one, and a point in the folder part is not taken for its start.
TEST(DosFileName, ModifyExt) {
    struct Case {
        const char* name;
        const char* ext;
        const char* result;
    };
    const Case cases[] = {
        {"a:/data/run1.41d", "asc", "a:/data/run1.asc"},
        {"a:\\data\\run1.41d", "asc", "a:\\data\\run1.asc"},  // backslashes are part of the name
        {"run1", "mat", "run1.mat"},
        {"dir.v2/run1", "uff", "dir.v2/run1.uff"},
        {"Run1.41C", "longext", "Run1.longext"},
        {"run1.41d", ".dat", "run1.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDosFile f;
        f.setFileName(c.name);
        f.modifyExt(c.ext);
        EXPECT_STREQ(c.result, f.getFullName());
        EXPECT_STREQ(c.result, f.getWildName());
    }
}

// The pattern and the source advance together. A plain character is kept and uses up one source
// character, '?' copies the one at the same position, and '*' copies the rest. So "x*" over
// "DATA1" gives 'x' and then "ATA1". A '?' beyond the end of the source ends the result, which is
// why "a?b" over an empty source gives "a" without the 'b'.
TEST(DosFileName, FillInWildcard) {
    struct Case {
        const char* pattern;
        const char* source;
        const char* result;
    };
    const Case cases[] = {
        {"*", "DATA1", "DATA1"},
        {"R?SULT", "DATA1", "RASULT"},
        {".asc", ".41C", ".asc"},
        {"x*", "DATA1", "xATA1"},
        {"??", "DATA1", "DA"},
        {"a?b", "", "a"},
        {"", "DATA1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " / " + c.source);
        EXPECT_EQ(c.result, CDosFile::fillInWildcard(c.pattern, c.source));
    }
}

// Drive letters count from 0 in either case; 2 stands for a name without a drive.
TEST(DosFileName, DriveID) {
    struct Case {
        const char* name;
        short id;
    };
    const Case cases[] = {{"b:x.41d", 1}, {"B:x.41d", 1}, {"a:/data/x", 0}, {"x.41d", 2}, {"/tmp/x", 2}};
    for (const Case& c : cases) {
        CDosFile f;
        f.setFileName(c.name);
        EXPECT_EQ(c.id, f.getDriveID()) << c.name;
    }
}

TEST(DosFileName, TimeStampFormatting) {
    struct Case {
        uint16_t date;
        uint16_t time;
        const char* text;
    };
    // The date word holds year - 1980 from bit 9, the month from bit 5 and the day below; the time
    // word holds the hour from bit 11, the minute from bit 5 and half the seconds. 0x2065 is thus
    // 16, 3, 5: Mar 5 1996. Fields out of range are printed as they are, except the month: 0xFFFF
    // gives hour 31, minute 63 and second 2 x 31 = 62.
    const Case cases[] = {
        {0x2065, 0x0000, "Mar 5 0:0:0 1996\n"},
        // 1998-03-05 09:07:24
        {(18 << 9) | (3 << 5) | 5, (9 << 11) | (7 << 5) | 12, "Mar 5 9:7:24 1998\n"},
        // a month field of 13 is read as January
        {(16 << 9) | (13 << 5) | 5, 0, "Jan 5 0:0:0 1996\n"},
        // month field 0 has its own name
        {(16 << 9) | (0 << 5) | 1, 0, "??? 1 0:0:0 1996\n"},
        {0xFFFF, 0xFFFF, "Jan 31 31:63:62 2107\n"},
    };
    for (const Case& c : cases) {
        char out[kTimeStampLen];
        CDosFile::formatTimeStamp(c.date, c.time, out);
        EXPECT_STREQ(c.text, out);
    }
}

// Wildcard stepping and file facts over a scratch directory.
class DosFileDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ".r0.41d" is hidden (as the temporaries of outputs are).
        for (const char* n : {"R2.41D", "R1.41D", "r3.41d", "other.asc", "R4.41DX", ".r0.41d"})
            writeText(dir.file(n), std::string(n));
        ::mkdir(dir.file("R9.41d").c_str(), 0777);  // a folder is never a match
    }
    // Each successful fetch puts the match, folder included, in place of the full name; the first
    // result that is not 0 ends the search.
    std::vector<std::string> stepAll(const std::string& pattern) {
        CDosFile f;
        f.setFileName(pattern.c_str());
        std::vector<std::string> names;
        while (f.fetchNextFile() == 0) names.push_back(f.getFullName());
        return names;
    }
    ScratchDir dir;
};

TEST_F(DosFileDirTest, StepsThroughMatchesInNameOrder) {
    testing::internal::CaptureStdout();
    // Matching ignores case but needs the whole extension, so R4.41DX stays out. Running out of
    // matches after at least one was found must print nothing, unlike a search that finds none.
    std::vector<std::string> got = stepAll(dir.file("*.41d"));
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    std::vector<std::string> want = {dir.file("R1.41D"), dir.file("R2.41D"), dir.file("r3.41d")};
    EXPECT_EQ(want, got);
    EXPECT_EQ(std::vector<std::string>{dir.file("R4.41DX")}, stepAll(dir.file("R?.*X")));
    // A hidden name is matched only by a pattern that starts with a point.
    EXPECT_EQ(std::vector<std::string>{dir.file(".r0.41d")}, stepAll(dir.file(".*")));
}

TEST_F(DosFileDirTest, NameWithoutWildcardsYieldsItselfOnce) {
    EXPECT_EQ(std::vector<std::string>{dir.file("R1.41D")}, stepAll(dir.file("R1.41D")));
}

TEST_F(DosFileDirTest, NoMatchIsReportedOnce) {
    testing::internal::CaptureStdout();
    CDosFile f;
    std::string pat = dir.file("*.xyz");
    f.setFileName(pat.c_str());
    EXPECT_NE(0, f.fetchNextFile());
    EXPECT_EQ("Error opening file: " + pat + "\n", testing::internal::GetCapturedStdout());
}

TEST_F(DosFileDirTest, OutputNamesFromInputMatches) {
    CDosFile in, out;
    std::string pat = dir.file("R?.41d");
    in.setFileName(pat.c_str());
    out.setFileName("*.asc");
    std::vector<std::string> outs;
    while (in.fetchNextFile() == 0) {
        // The pattern "*.asc" outlives each call, although the full name is overwritten; otherwise
        // the second round would give R1.asc again. The source's folder is not carried over.
        out.processWildCards(in.getFullName());
        outs.push_back(out.getFullName());
    }
    EXPECT_EQ((std::vector<std::string>{"R1.asc", "R2.asc", "r3.asc"}), outs);

    // Without a source name the first match is taken.
    CDosFile first;
    first.setFileName(pat.c_str());
    first.processWildCards(nullptr);
    EXPECT_EQ(dir.file("R1.41D"), first.getFullName());
    // Its search is the one the stepping goes through: a file made since is
    // not in it, and a lookup of the full name in between drops it.
    writeText(dir.file("R0.41d"), "new");
    std::vector<std::string> stepped;
    while (first.fetchNextFile() == 0) stepped.push_back(first.getFullName());
    EXPECT_EQ((std::vector<std::string>{dir.file("R1.41D"), dir.file("R2.41D"), dir.file("r3.41d")}), stepped);
    first.setFileName(pat.c_str());
    first.processWildCards(nullptr);
    EXPECT_EQ(dir.file("R0.41d"), first.getFullName());
    // The search still lists R0.41d, now deleted. Asking for the size looks up the full name and
    // drops that search, so the next fetch reads the folder anew and gives R1.41D.
    std::remove(dir.file("R0.41d").c_str());
    EXPECT_EQ(0, first.getFileSize());
    ASSERT_EQ(0, first.fetchNextFile());
    EXPECT_EQ(dir.file("R1.41D"), first.getFullName());
    // A name without wildcards is left alone.
    CDosFile plain;
    plain.setFileName("fixed.asc");
    plain.processWildCards(in.getFullName());
    EXPECT_STREQ("fixed.asc", plain.getFullName());
}

TEST_F(DosFileDirTest, SizeTimeStampAndAttributes) {
    CDosFile f;
    std::string name = dir.file("R1.41D");
    f.setFileName(name.c_str());
    EXPECT_EQ(6, f.getFileSize());
    EXPECT_EQ(0, f.isReadOnly());
    EXPECT_EQ(0, f.resetLookup());

    // A known modification time gives the matching DOS words.
    std::tm t{};
    t.tm_year = 98;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 9;
    t.tm_min = 7;
    t.tm_sec = 24;
    t.tm_isdst = -1;
    std::time_t when = std::mktime(&t);
    // The epoch of the file clock is not fixed, so the wanted time is given as a distance from now
    // on both clocks. The even second, 24, survives the two-second steps of a DOS time.
    std::filesystem::last_write_time(
        name, std::filesystem::file_time_type::clock::now() +
                  std::chrono::seconds(when - std::time(nullptr)));
    char stamp[kTimeStampLen];
    f.setFileName(name.c_str());
    f.getTimeStamp(stamp);
    EXPECT_STREQ("Mar 5 9:7:24 1998\n", stamp);

    CDosFile missing;
    std::string gone = dir.file("gone.41d");
    missing.setFileName(gone.c_str());
    EXPECT_EQ(0, missing.getFileSize());
    EXPECT_EQ(0, missing.isReadOnly());
    EXPECT_NE(0, missing.resetLookup());
    // The buffer still holds the stamp of the file before, so this shows that a missing file
    // empties it.
    missing.getTimeStamp(stamp);
    EXPECT_STREQ("", stamp);
}

TEST_F(DosFileDirTest, ReadOnlyFile) {
    // A file without write permission bits is read-only, for root as well.
    std::string name = dir.file("R2.41D");
    ::chmod(name.c_str(), 0444);
    CDosFile f;
    f.setFileName(name.c_str());
    EXPECT_EQ(1, f.isReadOnly());
}

TEST_F(DosFileDirTest, RoomForFile) {
    ::unsetenv("QVT415_DISK_ROOM");
    CDosFile f;
    std::string name = dir.file("R1.41D");
    f.setFileName(name.c_str());
    int64_t freeBytes = platform::freeSpace(dir.path());
    ASSERT_GE(freeBytes, 0);
    // The file's own 6 bytes count as room, since writing it anew frees them. The sum is capped at
    // 0x7FFFFFFF, the largest signed 32-bit value.
    int64_t want = std::min<int64_t>(freeBytes + 6, 0x7FFFFFFF);
    if (want == 0x7FFFFFFF) {
        EXPECT_EQ(0x7FFFFFFF, f.getRoomForFile());
    } else {
        // Free space can move while other tests run.
        EXPECT_NEAR(static_cast<double>(want), static_cast<double>(f.getRoomForFile()), 64 << 20);
    }

    CDosFile nowhere;
    nowhere.setFileName("/no/such/root/x.41c");
    EXPECT_EQ(0, nowhere.getRoomForFile());

    ::setenv("QVT415_DISK_ROOM", "1457664", 1);
    // The variable replaces the measured room, even for a folder that does not exist, but the cap
    // still applies to it.
    EXPECT_EQ(1457664, f.getRoomForFile());
    EXPECT_EQ(1457664, nowhere.getRoomForFile());
    ::setenv("QVT415_DISK_ROOM", "99999999999", 1);
    EXPECT_EQ(0x7FFFFFFF, f.getRoomForFile());
    ::unsetenv("QVT415_DISK_ROOM");
}

// The forms that take the caller's stat decide as the forms that look for
// themselves: a file (a large sparse one, so that its own size shows in the
// room), a read-only one, a folder, a missing name, a missing folder.
TEST_F(DosFileDirTest, KnownStatDecidesAsALookup) {
    ::unsetenv("QVT415_DISK_ROOM");
    const std::string big = dir.file("big.41d");
    writeText(big, "");
    // 256 MiB without data written. Below the cap, a form that left out the file's own size would
    // be off by more than the 64 MiB tolerance.
    ASSERT_EQ(0, ::truncate(big.c_str(), int64_t(256) << 20));
    ::chmod(dir.file("R2.41D").c_str(), 0444);
    for (const std::string& name : {big, dir.file("R2.41D"), dir.path(), dir.file("gone.41d"),
                                    std::string("/no/such/root/x.41c")}) {
        SCOPED_TRACE(name);
        CDosFile f;
        f.setFileName(name.c_str());
        struct stat st {};
        // When stat fails, st stays zeroed, and exists tells the calls below that there is no
        // file.
        const bool exists = ::stat(name.c_str(), &st) == 0;
        EXPECT_EQ(f.getFileSize(), f.getFileSize(exists, st));
        EXPECT_EQ(f.isReadOnly(), f.isReadOnly(exists, st));
        // Free space can move while other tests run.
        EXPECT_NEAR(static_cast<double>(f.getRoomForFile()), static_cast<double>(f.getRoomForFile(exists, st)),
                    64 << 20);
        ::setenv("QVT415_DISK_ROOM", "1457664", 1);
        EXPECT_EQ(1457664, f.getRoomForFile(exists, st));
        ::unsetenv("QVT415_DISK_ROOM");
    }
}

}  // namespace
