/*
 * Exercises the operating system layer: name matching, DOS date and time words, disk folder
 * patterns, environment settings, folder and file queries, and repair of closed standard streams.
 * The plain helpers are checked by tables of input and expected result, the file functions inside
 * a scratch directory. The environment test changes variables of the whole process, so it unsets
 * them before and after use. The stream tests fork and report through the child's exit status,
 * where each nonzero code marks a different failed step.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "base/platform.h"
#include "support/scratch_dir.h"

namespace {

TEST(Platform, WildMatch) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // Matching ignores case and must cover the whole name, so a trailing x defeats "*.41d". The
    // dot is an ordinary character: unlike in DOS, "*.*" does not match a name without one.
    const Case cases[] = {
        {"*.41d", "RUN1.41D", true},  {"*.41d", "run1.41dx", false}, {"r?n*.41?", "Run12.41c", true},
        {"*", "", true},              {"?", "", false},              {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},   {"*.*", "noext", false},       {"", "", true},
        {"x", "X", true},             {"**x", "abx", true},          {"?.?", "a.b", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.match, platform::wildMatch(c.pattern, c.name)) << c.pattern << " vs " << c.name;
}

TEST(Platform, DosWords) {
    std::tm t{};
    t.tm_year = 96;
    t.tm_mon = 2;
    t.tm_mday = 5;
    // Year since 1980, month and day are packed as 16 << 9 | 3 << 5 | 5, which is 0x2000 + 0x60 +
    // 5; tm_mon counts from 0, so 2 is March.
    EXPECT_EQ(0x2065, platform::dosDate(t));
    t.tm_hour = 23;
    t.tm_min = 59;
    t.tm_sec = 59;
    // Seconds are stored in units of two, so 59 becomes 29.
    EXPECT_EQ((23 << 11) | (59 << 5) | 29, platform::dosTime(t));
    t.tm_year = 70;
    // 1970 lies before 1980, the first year the word can hold, and gives 0.
    EXPECT_EQ(0, platform::dosDate(t));
}

TEST(Platform, DiskFolderPattern) {
    struct Case {
        const char* pattern;
        int n;
        const char* folder;
    };
    // Each %d is replaced, and other percent signs are copied as they stand. "%%" is no escape
    // either: in "%%d" the first sign is kept and the following "%d" becomes 1.
    const Case cases[] = {
        {"disk%d", 3, "disk3"},
        {"/media/f%d/sub", 12, "/media/f12/sub"},
        {"a%s%n%x%%d", 1, "a%s%n%x%1"},  // only %d is a conversion
        {"same", 2, "same"},
        {"%d/%d", 4, "4/4"},
        {"end%", 1, "end%"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.folder, platform::expandDiskDir(c.pattern, c.n)) << c.pattern;
}

TEST(Platform, EnvironmentSettings) {
    int64_t room = 0;
    std::string pattern;
    ::unsetenv("QVT415_DISK_ROOM");
    ::unsetenv("QVT415_DISK_DIR");
    EXPECT_FALSE(platform::diskRoomOverride(room));
    EXPECT_FALSE(platform::diskDirPattern(pattern));
    ::setenv("QVT415_DISK_ROOM", "1457664", 1);
    ASSERT_TRUE(platform::diskRoomOverride(room));
    EXPECT_EQ(1457664, room);
    std::string value;
    EXPECT_FALSE(platform::diskRoomInvalid(value));
    // The text must be digits from its first character to its last; " 7" fails although strtol
    // would skip the space.
    for (const char* bad : {"", "12k", "-5", " 7"}) {
        ::setenv("QVT415_DISK_ROOM", bad, 1);
        EXPECT_FALSE(platform::diskRoomOverride(room)) << bad;
        // An empty value counts as unset; the others are named.
        value.clear();
        EXPECT_EQ(*bad != 0, platform::diskRoomInvalid(value)) << bad;
        // For the empty text this also shows that value, cleared above, was left empty.
        EXPECT_EQ(bad, value);
    }
    ::unsetenv("QVT415_DISK_ROOM");
    EXPECT_FALSE(platform::diskRoomInvalid(value));
    ::setenv("QVT415_DISK_DIR", "fl%d", 1);
    ASSERT_TRUE(platform::diskDirPattern(pattern));
    EXPECT_EQ("fl%d", pattern);
    ::unsetenv("QVT415_DISK_ROOM");
    ::unsetenv("QVT415_DISK_DIR");
}

TEST(Platform, FoldersAndFiles) {
    ScratchDir dir;
    std::string deep = dir.file("a/b/c");
    EXPECT_TRUE(platform::makeDirs(deep));
    // Folders that already exist count as success, also with a trailing slash.
    EXPECT_TRUE(platform::makeDirs(deep + "/"));
    writeText(dir.file("a/f.txt"), "12345");
    // Fails because a/f.txt is a regular file and cannot hold a subfolder.
    EXPECT_FALSE(platform::makeDirs(dir.file("a/f.txt/x")));

    platform::FileEntry e;
    ASSERT_TRUE(platform::fileInfo(dir.file("a/f.txt"), e));
    EXPECT_EQ("f.txt", e.name);
    EXPECT_EQ(5, e.size);
    EXPECT_FALSE(platform::fileInfo(dir.file("a/b"), e));  // a folder
    EXPECT_FALSE(platform::fileInfo(dir.file("none"), e));

    EXPECT_GE(platform::freeSpace(dir.path()), 0);
    // The path need not exist yet as long as its folder does, so room can be asked for before a
    // file is created.
    EXPECT_GE(platform::freeSpace(dir.file("not-yet.txt")), 0);
    // Here the parent folder is absent too, and the result is -1 rather than the space of "/".
    EXPECT_EQ(-1, platform::freeSpace("/no/such/root/x"));

    EXPECT_EQ("a/b/", platform::dirPart("a/b/c.txt"));
    EXPECT_EQ("c.txt", platform::lastComponent("a/b/c.txt"));
    EXPECT_EQ("", platform::dirPart("c.txt"));
}

}  // namespace

// A closed standard stream is reopened on /dev/null; open ones stay as
// they are. Run in a child, whose streams may be closed.
TEST(Platform, ClosedStandardStreamsAreOpenedOnDevNull) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        struct stat null, before2, st;
        // Descriptor 2 is recorded before anything is closed, to prove later that it was left
        // alone.
        if (::stat("/dev/null", &null) != 0 || ::fstat(2, &before2) != 0) ::_exit(2);
        ::close(0);
        ::close(1);
        platform::openClosedStandardStreams();
        // Comparing st_rdev identifies the device itself, so any other open file on 0 or 1 fails.
        for (int fd : {0, 1})
            if (::fstat(fd, &st) != 0 || st.st_rdev != null.st_rdev) ::_exit(3);
        if (::fstat(2, &st) != 0 || st.st_ino != before2.st_ino || st.st_dev != before2.st_dev) ::_exit(4);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A file opened while a standard stream is closed takes that stream's number;
// it is moved above the standard streams, and the closed one is opened on
// /dev/null. Other numbers are left alone.
TEST(Platform, FileOnAClosedStandardStreamIsMovedOff) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        struct stat null, st, file;
        if (::stat("/dev/null", &null) != 0) ::_exit(2);
        // The -1 of a failed open passes through unchanged.
        if (platform::keepOffStandardStreams(-1) != -1) ::_exit(3);
        ::close(1);
        // open takes the lowest free number, which is 1 while 0 is still in use. /dev/zero has a
        // device number different from /dev/null, so the checks below can tell the moved file from
        // the replacement stream.
        const int fd = ::open("/dev/zero", O_RDONLY);
        if (fd != 1) ::_exit(4);
        if (::fstat(fd, &file) != 0) ::_exit(5);
        const int moved = platform::keepOffStandardStreams(fd);
        if (moved <= 2 || ::fstat(moved, &st) != 0 || st.st_rdev != file.st_rdev) ::_exit(6);
        if (::fstat(1, &st) != 0 || st.st_rdev != null.st_rdev) ::_exit(7);
        if (platform::keepOffStandardStreams(moved) != moved) ::_exit(8);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
