#include <gtest/gtest.h>

#include <cstdio>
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

TEST_F(LoggerTest, FileIsAppendedAndClosedAfterEveryLine) {
    writeText(logPath, "old\n");
    CErrLogger log;
    ASSERT_EQ(0, log.setFileName(logPath.c_str()));
    testing::internal::CaptureStdout();
    log << "one" << endl;
    // The line is on disk before the logger is destroyed.
    EXPECT_EQ("old\none\n", readText(logPath));
    // Removed between lines, the file is simply created again.
    std::remove(logPath.c_str());
    log << "two" << endl;
    testing::internal::GetCapturedStdout();
    EXPECT_EQ("two\n", readText(logPath));
}

TEST_F(LoggerTest, ClearEmptiesTheFile) {
    CErrLogger log;
    ASSERT_EQ(0, log.setFileName(logPath.c_str()));
    testing::internal::CaptureStdout();
    log << "before" << endl;
    log.clear();
    EXPECT_EQ("", readText(logPath));
    log << "after" << endl;
    testing::internal::GetCapturedStdout();
    EXPECT_EQ("after\n", readText(logPath));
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
