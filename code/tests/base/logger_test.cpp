#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "base/errlog.h"
#include "base/qv410.h"
#include "support/scratch_dir.h"

namespace {

// A logger writing to a log file in a scratch directory; stdout captured.
class LoggerTest : public ::testing::Test {
protected:
    void SetUp() override { logPath = dir.file("log.txt"); }
    ScratchDir dir;
    std::string logPath;
};

TEST_F(LoggerTest, DestinationsLineByLine) {
    CErrLogger log;
    ASSERT_EQ(0, log.setFileName(logPath.c_str()));
    testing::internal::CaptureStdout();
    log << "both " << 12L << ' ' << 3.5 << endl;
    log << scrnOnly << "screen " << "only" << endl;
    log << "both again" << endl;
    log.setLog(1);
    log << "via setLog" << endl;
    log << dbgOnly << "debug " << static_cast<short>(-7) << ' ' << 2.0f / 3.0f << endl;
    log.setLog(2);
    log << "file " << static_cast<unsigned short>(65535) << endl;
    std::string screen = testing::internal::GetCapturedStdout();
    EXPECT_EQ("both 12 3.5\nscreen only\nboth again\nvia setLog\ndebug -7 0.666667\n", screen);
    EXPECT_EQ("both 12 3.5\nboth again\ndebug -7 0.666667\nfile 65535\n", readText(logPath));
}

TEST_F(LoggerTest, EachLineIsOnDiskWhenItEnds) {
    writeText(logPath, "old\n");
    CErrLogger log;
    ASSERT_EQ(0, log.setFileName(logPath.c_str()));
    testing::internal::CaptureStdout();
    log << "one " << 2L;
    // Nothing of an unfinished line reaches the file.
    EXPECT_EQ("old\n", readText(logPath));
    log << endl;
    EXPECT_EQ("old\none 2\n", readText(logPath));
    // Another writer appending between lines keeps its text: every line goes
    // to the end of the file.
    std::ofstream(logPath, std::ios::app) << "other\n";
    log << "three" << endl;
    testing::internal::GetCapturedStdout();
    EXPECT_EQ("old\none 2\nother\nthree\n", readText(logPath));
}

TEST_F(LoggerTest, TextBeforeTurningToTheScreenAloneKeepsNoLineEnd) {
    CErrLogger log;
    ASSERT_EQ(0, log.setFileName(logPath.c_str()));
    testing::internal::CaptureStdout();
    log << "both ";
    log.setLog(1);
    log << "screen" << endl;
    log << "next" << endl;
    EXPECT_EQ("both screen\nnext\n", testing::internal::GetCapturedStdout());
    EXPECT_EQ("both next\n", readText(logPath));
}

TEST_F(LoggerTest, NamingAnotherFileMovesTheLines) {
    const std::string second = dir.file("second.txt");
    CErrLogger log;
    ASSERT_EQ(0, log.setFileName(logPath.c_str()));
    testing::internal::CaptureStdout();
    log << "first" << endl;
    ASSERT_EQ(0, log.setFileName(second.c_str()));
    log << "second" << endl;
    testing::internal::GetCapturedStdout();
    EXPECT_EQ("first\n", readText(logPath));
    EXPECT_EQ("second\n", readText(second));
}

TEST_F(LoggerTest, ClearEmptiesTheFileTheNameStandsFor) {
    CErrLogger log;
    ASSERT_EQ(0, log.setFileName(logPath.c_str()));
    testing::internal::CaptureStdout();
    log << "before" << endl;
    log.clear();
    EXPECT_EQ("", readText(logPath));
    log << "after" << endl;
    EXPECT_EQ("after\n", readText(logPath));
    // Removed (or replaced) since: the file now at the name is the one
    // emptied and written.
    std::remove(logPath.c_str());
    log.clear();
    log << "new" << endl;
    testing::internal::GetCapturedStdout();
    EXPECT_EQ("new\n", readText(logPath));
}

// With standard output closed before the log file is opened, the log file
// must not take its number: it would get every screen line a second time.
// Run in a child, whose streams may be closed.
TEST_F(LoggerTest, ClosedScreenDoesNotDoubleTheLog) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(1);
        CErrLogger log;
        if (log.setFileName(logPath.c_str()) != 0) ::_exit(2);
        log << "both" << endl;
        log << scrnOnly << "screen" << endl;
        std::cout.clear();
        ::_exit(readText(logPath) == "both\n" ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(LoggerTest, UnwritableLogPathKeepsTheScreen) {
    CErrLogger log;
    std::string bad = dir.file("no-such-folder/log.txt");
    EXPECT_EQ(1, log.setFileName(bad.c_str()));
    EXPECT_EQ(bad, log.getFileName());
    testing::internal::CaptureStdout();
    log << "still shown " << 1L << endl;
    log << "twice" << endl;
    EXPECT_EQ("still shown 1\ntwice\n", testing::internal::GetCapturedStdout());
    EXPECT_FALSE(std::ifstream(bad).good());
}

TEST_F(LoggerTest, DefaultsAndPointers) {
    CErrLogger log;
    EXPECT_STREQ("qvilog.txt", log.getFileName());
    EXPECT_EQ(3, gDebugLog);
    ASSERT_EQ(0, log.setFileName(logPath.c_str()));
    const signed char* sc = reinterpret_cast<const signed char*>("sc");
    const unsigned char* uc = reinterpret_cast<const unsigned char*>("uc");
    testing::internal::CaptureStdout();
    log << scrnOnly << sc << uc << 4294967295UL << endl;
    EXPECT_EQ("scuc4294967295\n", testing::internal::GetCapturedStdout());
}

// MyAssert and the scratch lender report through elog; its log file is
// pointed into the scratch directory for the test.
class ElogTest : public LoggerTest {
protected:
    void SetUp() override {
        LoggerTest::SetUp();
        saved = elog.getFileName();
        ASSERT_EQ(0, elog.setFileName(logPath.c_str()));
    }
    void TearDown() override { elog.setFileName(saved.c_str()); }
    std::string saved;
};

TEST_F(ElogTest, MyAssertWritesTwoLinesToBoth) {
    testing::internal::CaptureStdout();
    MyAssert("len <= bufSz", "..\\CODE\\SRC\\OUTP", 137);
    const std::string expected = "len <= bufSz FAILED: \n..\\CODE\\SRC\\OUTP line 137\n";
    EXPECT_EQ(expected, testing::internal::GetCapturedStdout());
    EXPECT_EQ(expected, readText(logPath));
}

TEST_F(ElogTest, ScratchBufferIsNeverSharedAtOnce) {
    testing::internal::CaptureStdout();
    char* first = static_cast<char*>(takeBigBuff());
    ASSERT_NE(nullptr, first);
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    first[0] = 1;
    first[kBigBuffSize - 1] = 2;

    testing::internal::CaptureStdout();
    char* second = static_cast<char*>(takeBigBuff());
    std::string report = testing::internal::GetCapturedStdout();
    EXPECT_EQ(0u, report.find("!bigBuffInUse FAILED: \n"));
    ASSERT_NE(nullptr, second);
    EXPECT_NE(first, second);
    // The second buffer is a full one of its own.
    second[0] = 9;
    second[kBigBuffSize - 1] = 9;
    EXPECT_EQ(1, first[0]);
    EXPECT_EQ(2, first[kBigBuffSize - 1]);
    releaseBigBuff(second);
    releaseBigBuff(first);

    // Free again: the next loan is the shared buffer, without a report.
    testing::internal::CaptureStdout();
    void* again = takeBigBuff();
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    EXPECT_EQ(first, again);
    releaseBigBuff(again);
}

}  // namespace
