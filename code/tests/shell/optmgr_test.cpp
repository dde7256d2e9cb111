/*
 * These tests check how a command line becomes option records, a judged input file and a run of
 * conversions. Fixture builders write small instrument files into a scratch folder. The parse
 * helper then constructs a manager, whose constructor reads the options into global records that
 * the tests inspect directly. Later tests call identifyInFile, determineProcess and doWork on that
 * manager and compare return codes, file types and exact log lines. The log is cleared between
 * parsing and the call under test, so that parser messages do not mix in. For the run loop, a
 * manager subclass supplies a reader and writer that just record their calls.
 */
#include "shell/optmgr.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/errlog.h"
#include "display/trcrd.h"
#include "streams/disk_m.h"
#include "streams/flrd.h"
#include "streams/flwrt.h"
#include "support/cli_runner.h"
#include "support/disk_header.h"

namespace {

// ---- Fixture files, built from the on-disk layouts -------------------------

std::string le16(int v) { return bytes::le16<std::string>(v); }
// Both byte orders are needed: the common header stores its type little-endian, the SDF header
// stores its numbers big-endian. Type 10 is 00 0A in the second, where the little-endian form
// would be 0A 00.
std::string be16(int v) { return bytes::be16<std::string>(v); }
std::string be32(long v) { return bytes::be32<std::string>(v); }

// Common header: 18 characters of text, 0x1A, "v1", int16 type.
std::string commonHeader(const char* text18, int type) { return std::string(text18) + "\x1Av1" + le16(type); }
// The builder neither pads nor cuts the text, so a caller must pass exactly 18 characters or the
// fields behind it shift. With the 0x1A, "v1" and the type, a header is 23 bytes long.
std::string displayHeader() { return commonHeader("QV415 Display File", 0); }
// Multi-disk header of a 5000-byte file.
std::string diskHeader(int diskCnt, long curOffset, long diskRoom = 100000) {
    // The offset says how many data bytes lie on earlier disks: 0 for the first piece, 10 for a
    // second piece that follows 10 bytes. The casts fit the field widths, so values must stay in
    // those ranges.
    return bytes::diskHeader<std::string>(static_cast<int16_t>(diskCnt), 5000, static_cast<int32_t>(curOffset),
                                          static_cast<uint32_t>(diskRoom));
}
std::string capFile() { return diskHeader(1, 0) + commonHeader("QV415 Cap/Arb File", 1) + std::string(40, '\0'); }
// "B" 0x00, then the file header: type 10, size, revision, the rest zero.
std::string sdfFile(int rev, long size) {
    // The explicit length 2 keeps the zero byte, which would otherwise end the literal. Type, size
    // and revision take 8 bytes, so size - 8 zeros fill the header to its stated size: for 80, 72
    // zeros follow. A size below 8 would turn into a huge count. The 100 zeros after it stand as
    // file content.
    return std::string("B\0", 2) + be16(10) + be32(size) + be16(rev) + std::string(static_cast<std::size_t>(size - 8), '\0') +
           std::string(100, '\0');
}

// ---- In-process option passes, run inside a scratch folder ------------------

class OptMgrTest : public testing::Test {
protected:
    // The working directory and the logger belong to the whole process, so both are set here for
    // each test and put back in TearDown. The tests can then use bare file names, and the log
    // lands in the scratch folder.
    void SetUp() override {
        ASSERT_NE(getcwd(mOld, sizeof mOld), nullptr);
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        elog.setFileName("qvilog.txt");
    }
    void TearDown() override {
        // A test may have switched the shared logger to another file with /E, so the name is set
        // back before the next test runs.
        elog.setFileName("qvilog.txt");
        // Leaves the scratch folder while the dir member still exists; the next test must not
        // start in a folder that is gone.
        ASSERT_EQ(chdir(mOld), 0);
    }

    // Builds a C-style argument vector and constructs the manager, which does the option pass in
    // its constructor. The manager type is a parameter so that the run loop tests can use their
    // own subclass.
    template <class Mgr = COptionMgr>
    std::unique_ptr<Mgr> parse(std::vector<std::string> args) {
        // The strings live in a member because argv points into them and the manager outlives this
        // call. The next parse replaces them, so an earlier manager should not be used after that.
        mArgs = args;
        // The program name takes index 0, as in a real command line. It is inserted before any
        // pointer is taken, since a growing vector may move its strings.
        mArgs.insert(mArgs.begin(), "qvt415");
        std::vector<char*> argv;
        for (std::string& a : mArgs) argv.push_back(&a[0]);
        testing::internal::CaptureStdout();
        auto mgr = std::make_unique<Mgr>(static_cast<short>(argv.size()), argv.data(), nullptr);
        mScreen = testing::internal::GetCapturedStdout();
        return mgr;
    }
    std::vector<std::string> log() const { return dir.lines("qvilog.txt"); }
    // Tests call this after parse and before the call under test, so that log() shows just what
    // the latter wrote.
    void clearLog() { dir.write("qvilog.txt", ""); }

    clitest::ScratchDir dir;
    std::string mScreen;

private:
    char mOld[4096];
    std::vector<std::string> mArgs;
};

// Copies the global column list up to its end marker, so that tests can compare it as a vector. An
// array without a marker would be copied whole.
std::vector<EColOptions> cols() {
    std::vector<EColOptions> c;
    for (EColOptions e : gAsciiInfo.mCol) {
        if (e == eEndCol) break;
        c.push_back(e);
    }
    return c;
}

}  // namespace

TEST_F(OptMgrTest, OptionValuesReachTheRecords) {
    // Several values show how input is trimmed or mapped: /P5x reads 5 and ignores the x, /Wb
    // becomes channel index 1, and the format is cut to 14 characters, so "ijk" is lost. The unit
    // words are accepted together in one comma list.
    auto m = parse({"/K2", "/P5x", "/H2", "/F%10.3fabcdefghijk", "/Wb", "/R5", "/S7", "/Urms,dB,rad"});
    EXPECT_EQ(m->mProcessState, COptionMgr::eNoErr);
    EXPECT_STREQ(gAsciiInfo.mSeparator, "\t");
    EXPECT_EQ(gAsciiInfo.mPointsPerLine, 5);
    EXPECT_EQ(gAsciiInfo.mShowHeader, 2);
    EXPECT_EQ(gAsciiInfo.mShowData, 0);
    EXPECT_STREQ(gAsciiInfo.mFormat, "%10.3fabcdefgh");
    EXPECT_EQ(gAsciiInfo.mWaterfallCh, 1);
    EXPECT_EQ(gAsciiInfo.mWaterfallRange, 5);
    EXPECT_EQ(gAsciiInfo.mWaterfallStart, 7);
    EXPECT_EQ(gAsciiInfo.mUnits.mPk, 2);
    EXPECT_EQ(gAsciiInfo.mUnits.mMag, 1);
    EXPECT_EQ(gAsciiInfo.mUnits.mDeg, 1);
    // No /O was given: the ASCII output type follows from the options themselves.
    EXPECT_EQ(m->mOutFileType, COptionMgr::eAsciiFl);

    // The /I number is stored plus one, in both ends of the range: 3 gives 4 and 4, and -5 further
    // down gives -4. These options together make the output a capture file.
    m = parse({"/I3", "/L3", "/N3", "/B0"});
    EXPECT_EQ(gCapArbInfo.mChRng[0], 4);
    EXPECT_EQ(gCapArbInfo.mChRng[1], 4);
    EXPECT_EQ(gCapArbInfo.mLenKpts, 4);
    EXPECT_EQ(gCapArbInfo.mSampleFreq, 16);
    EXPECT_EQ(gCapArbInfo.mBase, 0);
    EXPECT_EQ(m->mOutFileType, COptionMgr::eCaptureFl);
    m = parse({"/I-5"});
    EXPECT_EQ(gCapArbInfo.mChRng[0], -4);

    // Every option pass starts from the defaults.
    m = parse({});
    EXPECT_STREQ(gAsciiInfo.mSeparator, " ");
    EXPECT_EQ(gAsciiInfo.mShowHeader, 1);
    EXPECT_EQ(gCapArbInfo.mLenKpts, 2);
    EXPECT_EQ(gCapArbInfo.mChRng[0], 0);
    EXPECT_EQ(gAsciiInfo.mUnits.mMag, -1);
    // With no /C and no /O, the list holds the x and view columns and the output type stays open;
    // determineProcess picks it later from the input file.
    EXPECT_EQ(cols(), (std::vector<EColOptions>{eXCol, eViewCol}));
    EXPECT_EQ(m->mOutFileType, COptionMgr::eNoFile);
    EXPECT_STREQ(verNo, "218");
}

// "db" is the beginning of "dbm" and "dbspl", so taking the first word that fits would misread the
// longer ones. "/Udbs" matches "db" and leaves an "s" over: the unit is set to 1 and the pass
// still reports an error. Case does not matter, as "dBSpl" shows.
TEST_F(OptMgrTest, UnitWordsTakeTheLongestMatch) {
    struct Case {
        const char* arg;
        int mag;
        bool error;
    } cases[] = {{"/Udbm", 2, false}, {"/Udb", 1, false}, {"/Udbspl", 3, false}, {"/Udbs", 1, true},
                 {"/Ulin", 0, false}, {"/UdBSpl", 3, false}};
    for (const Case& c : cases) {
        auto m = parse({c.arg});
        EXPECT_EQ(gAsciiInfo.mUnits.mMag, c.mag) << c.arg;
        EXPECT_EQ(m->mProcessState, c.error ? COptionMgr::eInvalidUnits : COptionMgr::eNoErr) << c.arg;
    }
}

TEST_F(OptMgrTest, ColumnLists) {
    // An invalid list does not undo what was read before the error: the three columns stay in the
    // record although the state is eInvalidCols. Words may be split by commas or blanks, or, as in
    // "xvrip" below, follow each other directly.
    auto m = parse({"/Cmag,m2 up;"});
    EXPECT_EQ(m->mProcessState, COptionMgr::eInvalidCols);
    EXPECT_EQ(cols(), (std::vector<EColOptions>{eMagCol, eMag2Col, eUnwrpPhaseCol}));
    m = parse({"/Cxvrip"});
    EXPECT_EQ(cols(), (std::vector<EColOptions>{eXCol, eViewCol, eRealCol, eImagCol, ePhaseCol}));
    m = parse({"/Cx,v,q"});
    EXPECT_EQ(cols(), (std::vector<EColOptions>{eXCol, eViewCol}));
    // These begin like valid words but do not complete one: "m" needs "ag" or 2 behind it, and "u"
    // needs "p".
    for (const char* bad : {"/Cm", "/Cma", "/Cu", "/Cm3"}) {
        m = parse({bad});
        EXPECT_EQ(m->mProcessState, COptionMgr::eInvalidCols) << bad;
    }
    // At most 19 columns; the rest is ignored without error.
    m = parse({"/C" + std::string(25, 'x') + "q"});
    EXPECT_EQ(m->mProcessState, COptionMgr::eNoErr);
    EXPECT_EQ(cols().size(), 19u);
    // Index 19 has to stay free for the end marker, which is what cols() stops at.
    EXPECT_EQ(gAsciiInfo.mCol[19], eEndCol);

    // /Omat sets x, r, i unless a /C came first; a later /C replaces them.
    m = parse({"/Omat"});
    EXPECT_EQ(cols(), (std::vector<EColOptions>{eXCol, eRealCol, eImagCol}));
    m = parse({"/Cp", "/Omat"});
    EXPECT_EQ(cols(), (std::vector<EColOptions>{ePhaseCol}));
    m = parse({"/Omat", "/Cv"});
    EXPECT_EQ(cols(), (std::vector<EColOptions>{eViewCol}));
    // The later /C changed the columns but left the output type that /Omat had chosen.
    EXPECT_EQ(m->mOutFileType, COptionMgr::eMatFl);
}

TEST_F(OptMgrTest, ModalTransducerAndVersionOptions) {
    // Names are stored in lower case and cut to 31 characters, so 40 times N becomes 31 times n.
    // Numbers may be negative.
    auto m = parse({"/Msd9", "/MriRef_1", "/Mrn5", "/Msn-3", "/Msi" + std::string(40, 'N')});
    EXPECT_EQ(m->mProcessState, COptionMgr::eNoErr);
    EXPECT_EQ(gModalInfo.respDir, 9);
    EXPECT_STREQ(gModalInfo.refName, "ref_1");
    EXPECT_EQ(gModalInfo.refNum, 5);
    EXPECT_EQ(gModalInfo.respNum, -3);
    EXPECT_EQ(std::string(gModalInfo.respName), std::string(31, 'n'));
    // Each of the five options sets its own bit, 0x3B in all, which tells given values apart from
    // defaults. The parse without options below brings the mask back to 0.
    EXPECT_EQ(gModalInfo.valid, 0x20 | 0x1 | 0x2 | 0x10 | 0x8);
    EXPECT_EQ(m->mOutFileType, COptionMgr::eSDF_v3Fl);
    m = parse({});
    EXPECT_EQ(gModalInfo.valid, 0);

    // Channel and value both count from 1 on the command line but from 0 in the array: "/T1,2"
    // stores 1 at index 0 and "/T2,9" stores 8 at index 1. An unset entry is -1.
    m = parse({"/T1,2", "/T2,9"});
    EXPECT_EQ(CTraceReader::sTransducerConvertVals[0], 1);
    EXPECT_EQ(CTraceReader::sTransducerConvertVals[1], 8);
    EXPECT_EQ(m->mOutFileType, COptionMgr::eAsciiFl);
    m = parse({});
    EXPECT_EQ(CTraceReader::sTransducerConvertVals[0], -1);
    // One case per rule: a channel above 2, a value below 1, a separator other than the comma, and
    // a value that is too high.
    for (const char* bad : {"/T3,1", "/T1,0", "/T1;2", "/T1,23"}) {
        m = parse({bad});
        EXPECT_EQ(m->mProcessState, COptionMgr::eInvalidOption) << bad;
    }

    m = parse({"/V215"});
    EXPECT_STREQ(verNo, "215");
    EXPECT_EQ(m->mOutFileType, COptionMgr::eTraceFl);
    // A refused version leaves the earlier one in force, so verNo still reads 215 after the error.
    m = parse({"/V215", "/V217"});
    EXPECT_EQ(m->mProcessState, COptionMgr::eInvalidValue);
    EXPECT_STREQ(verNo, "215");
    // The version is compared as text, so the leading zero must be dropped: "0212" becomes "212".
    m = parse({"/V0212"});
    EXPECT_STREQ(verNo, "212");
}

TEST_F(OptMgrTest, NamesKeepTheirCaseAndLength) {
    std::string longIn = "In_" + std::string(150, 'A') + ".Data.41D";
    std::string longData = "Repl_" + std::string(300, 'Q') + ".TXT";
    auto m = parse({longIn, "/Q" + longData, "Out.ASC"});
    EXPECT_EQ(m->mProcessState, COptionMgr::eNoErr);
    // The /Q data file is kept in the third name slot but not counted, so mNFiles is 2 while index
    // 2 is filled.
    EXPECT_EQ(m->mNFiles, 2);
    EXPECT_EQ(std::string(m->mFileName[0].getFullName()), longIn);
    EXPECT_STREQ(m->mFileName[1].getFullName(), "Out.ASC");
    EXPECT_EQ(std::string(m->mFileName[2].getFullName()), longData);
    // The array name is a field of the MAT-file: 39 characters, lower case.
    m = parse({"/GSpec" + std::string(60, 'X')});
    // The limit covers the whole name: the 4 letters of "spec" leave room for 35 of the 60 x.
    EXPECT_EQ(std::string(gAsciiInfo.mArrayName), "spec" + std::string(35, 'x'));
}

TEST_F(OptMgrTest, LogFileOption) {
    dir.write("disp.41d", displayHeader() + std::string(30, '\0'));
    dir.write("cap.41c", capFile());
    for (const char* name : {"disp.41d", "cap.41c"}) {
        clearLog();
        // A bare /E takes the next argument as the log name, here an instrument file. The option
        // must be refused before anything is logged to that file, and the complaint goes to the
        // log still in use.
        auto m = parse({"/E", name});
        EXPECT_EQ(m->mProcessState, COptionMgr::eBadErrLogFile);
        EXPECT_EQ(log(), (std::vector<std::string>{std::string("Error: Can' open log file:  ") + name}));
        EXPECT_STREQ(elog.getFileName(), "qvilog.txt");
    }
    // The file's bytes are compared as well, since opening it as a log could already have changed
    // it.
    EXPECT_EQ(dir.read("disp.41d"), displayHeader() + std::string(30, '\0'));

    auto m = parse({"/ERun.LOG", "/J"});
    EXPECT_EQ(m->mProcessState, COptionMgr::eNoErr);
    EXPECT_STREQ(elog.getFileName(), "Run.LOG");
}

TEST_F(OptMgrTest, ProbesFileKinds) {
    // The kind comes from the bytes, not the file name. Heading and type number must agree, so
    // "mismatch", a display heading with type 1, is no instrument file. A multi-disk header with
    // no known heading behind it still counts as a disk piece.
    struct Case {
        const char* name;
        std::string bytes;
        COptionMgr::EFileKind kind;
    } cases[] = {
        {"d.41d", displayHeader(), COptionMgr::eKindDisplay},
        {"old.41d", commonHeader("QV410 Display File", 0), COptionMgr::eKindDisplay},
        {"s.41s", commonHeader("QV415 Setting File", 3), COptionMgr::eKindSetting},
        {"c.41c", capFile(), COptionMgr::eKindCapArb},
        {"w.41w", diskHeader(1, 0) + commonHeader("QV415 WaterFl File", 2), COptionMgr::eKindWaterfall},
        {"d2.41c", diskHeader(2, 99980) + std::string(30, 'z'), COptionMgr::eKindDiskPiece},
        {"bad.41c", diskHeader(1, 0) + std::string(30, 'z'), COptionMgr::eKindDiskPiece},
        {"v3.dat", sdfFile(3, 80), COptionMgr::eKindSdf},
        {"v2.dat", sdfFile(2, 64), COptionMgr::eKindSdf},
        {"v4.dat", sdfFile(4, 80), COptionMgr::eKindNone},
        {"text.asc", "1.0 2.0\r\n", COptionMgr::eKindNone},
        {"empty", "", COptionMgr::eKindNone},
        {"mismatch", commonHeader("QV415 Display File", 1), COptionMgr::eKindNone},
    };
    for (const Case& c : cases) {
        dir.write(c.name, c.bytes);
        EXPECT_EQ(COptionMgr::probeFileKind(c.name), c.kind) << c.name;
    }
    EXPECT_EQ(COptionMgr::probeFileKind("missing"), COptionMgr::eKindNone);
    EXPECT_EQ(COptionMgr::probeFileKind("."), COptionMgr::eKindNone);
    // A FIFO without a writer is no instrument file, and probing it does not
    // wait for one.
    ASSERT_EQ(mkfifo("fifo", 0666), 0);
    EXPECT_EQ(COptionMgr::probeFileKind("fifo"), COptionMgr::eKindNone);
    // Silent: nothing was logged.
    EXPECT_TRUE(log().empty());
}

TEST_F(OptMgrTest, IdentifiesInputFiles) {
    // Result 0 means identified, 2 a piece that does not start at disk 1, 4 a first piece with no
    // known heading behind its disk header, and 3 an unknown format. An SDF revision must come
    // with its own header size: revision 3 with 80 is accepted, with 70 it is not.
    struct Case {
        const char* name;
        std::string bytes;
        short result;
        COptionMgr::EFileType type;
    } cases[] = {
        {"d.41d", displayHeader() + std::string(10, '\0'), 0, COptionMgr::eTraceFl},
        {"old.41d", commonHeader("QV410 Display File", 0), 0, COptionMgr::eTraceFl},
        {"s.41s", commonHeader("QV415 Setting File", 3), 0, COptionMgr::eSettingFl},
        {"c.41c", capFile(), 0, COptionMgr::eCapture_ArbFl},
        {"w.41w", diskHeader(1, 0) + commonHeader("QV415 WaterFl File", 2) + std::string(10, '\0'), 0,
         COptionMgr::eWaterFallFl},
        {"d2.41c", diskHeader(2, 99980) + std::string(30, 'z'), 2, COptionMgr::eUnknownType},
        {"bad.41c", diskHeader(1, 0) + std::string(30, 'z'), 4, COptionMgr::eUnknownType},
        {"v3.dat", sdfFile(3, 80), 0, COptionMgr::eSDF_v3Fl},
        {"v2.dat", sdfFile(2, 64), 0, COptionMgr::eSDF_v2Fl},
        {"v4.dat", sdfFile(4, 80), 3, COptionMgr::eUnknownType},
        {"size.dat", sdfFile(3, 70), 3, COptionMgr::eUnknownType},
        {"mismatch", commonHeader("QV415 Display File", 1) + std::string(10, '\0'), 3, COptionMgr::eUnknownType},
        {"junk", std::string(200, 'j'), 3, COptionMgr::eUnknownType},
    };
    for (const Case& c : cases) {
        dir.write(c.name, c.bytes);
        auto m = parse({c.name});
        clearLog();
        EXPECT_EQ(m->identifyInFile(), c.result) << c.name;
        EXPECT_EQ(m->mInFileType, c.type) << c.name;
        // Results 0, 2, 3 and 4 are returned silently; determineProcess words the message for the
        // caller.
        EXPECT_TRUE(log().empty()) << c.name;
    }

    dir.write("empty.41d", "");
    auto m = parse({"empty.41d"});
    clearLog();
    // Result 1 covers an input that cannot be read or was not named. Unlike the other results, it
    // logs its own messages.
    EXPECT_EQ(m->identifyInFile(), 1);
    EXPECT_EQ(log(), (std::vector<std::string>{"Input file is empty: empty.41d", "Error Reading File: empty.41d",
                                               "Error opening input file: Process aborted"}));
    m = parse({});
    clearLog();
    EXPECT_EQ(m->identifyInFile(), 1);
    EXPECT_EQ(log(), (std::vector<std::string>{"No input file name"}));
}

// The instrument header of a multi-disk file is read through the port: with
// little room on the first disk it continues on the second. The bytes of the
// first disk alone show no header behind the multi-disk header.
TEST_F(OptMgrTest, IdentifiesAHeaderThatSpansDisks) {
    const std::string heading = commonHeader("QV415 Cap/Arb File", 1);
    ASSERT_EQ(mkdir(dir.file("disk1").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.file("disk2").c_str(), 0755), 0);
    // The disk has room for 10 data bytes, so it holds the first 10 of the 23 heading bytes. The
    // second piece carries the other 13 and states offset 10, the point where the first one
    // stopped.
    dir.write("disk1/c.41c", diskHeader(1, 0, 10) + heading.substr(0, 10));
    dir.write("disk2/c.41c", diskHeader(2, 10) + heading.substr(10) + std::string(40, '\0'));
    ::setenv("QVT415_DISK_DIR", dir.file("disk%d").c_str(), 1);
    // The number sign in the folder variable is replaced by the disk number, giving disk1 and
    // disk2. Moving on to the second disk asks for confirmation, which this prepared "y" answers
    // in place of the keyboard.
    std::istringstream answers("y\n");
    userdiskPrt::setConsoleInput(&answers);
    auto m = parse({"disk1/c.41c"});
    testing::internal::CaptureStdout();
    const short r = m->identifyInFile();
    const std::string screen = testing::internal::GetCapturedStdout();
    // The console input points at a local stream, so it must be reset before that stream goes out
    // of scope.
    userdiskPrt::setConsoleInput(nullptr);
    ::unsetenv("QVT415_DISK_DIR");
    EXPECT_EQ(r, 0);
    EXPECT_EQ(m->mInFileType, COptionMgr::eCapture_ArbFl);
    EXPECT_EQ(screen, "Please insert disk number 2\nContinue? (y/n) \n");
    // The probe reads the one file and never asks for a disk, so with 10 heading bytes it can say
    // no more than "piece".
    EXPECT_EQ(COptionMgr::probeFileKind("disk1/c.41c"), COptionMgr::eKindDiskPiece);
}

TEST_F(OptMgrTest, DecidesTheProcess) {
    dir.write("d.41d", displayHeader() + std::string(10, '\0'));
    dir.write("s.41s", commonHeader("QV415 Setting File", 3));
    dir.write("c.41c", capFile());
    dir.write("w.41w", diskHeader(1, 0) + commonHeader("QV415 WaterFl File", 2) + std::string(10, '\0'));
    dir.write("d2.41c", diskHeader(2, 99980) + std::string(30, 'z'));
    dir.write("v3.dat", sdfFile(3, 80));
    dir.write("junk.txt", "0.5\n-0.5\n");
    const char* kCannot = "Error: Can not convert to output file type ";
    // A missing output type is filled in from the input: ASCII for display and capture files,
    // display for SDF. An explicit one is kept and checked against the input. Plain text is
    // accepted as ASCII when the wanted output is a capture, but unknown without one. The types
    // are compared after refusals too, because they stay set.
    struct Case {
        std::vector<std::string> args;
        short result;
        COptionMgr::EFileType in;
        COptionMgr::EFileType out;
        std::vector<std::string> log;
    } cases[] = {
        {{"d.41d"}, 0, COptionMgr::eTraceFl, COptionMgr::eAsciiFl, {}},
        {{"/Osdf", "d.41d"}, 0, COptionMgr::eTraceFl, COptionMgr::eSDF_v3Fl, {}},
        {{"/Ocap", "d.41d"}, 1, COptionMgr::eTraceFl, COptionMgr::eCaptureFl, {kCannot}},
        {{"/B1", "d.41d"}, 1, COptionMgr::eTraceFl, COptionMgr::eCaptureFl, {kCannot}},
        {{"v3.dat"}, 0, COptionMgr::eSDF_v3Fl, COptionMgr::eTraceFl, {}},
        {{"/Osdf", "v3.dat"}, 1, COptionMgr::eSDF_v3Fl, COptionMgr::eSDF_v3Fl, {kCannot}},
        {{"/Oasc", "v3.dat"}, 0, COptionMgr::eSDF_v3Fl, COptionMgr::eAsciiFl, {}},
        {{"c.41c"}, 0, COptionMgr::eCapture_ArbFl, COptionMgr::eAsciiFl, {}},
        {{"/Oarb", "c.41c"}, 0, COptionMgr::eCapture_ArbFl, COptionMgr::eArbSrcFl, {}},
        {{"/Ouff", "c.41c"}, 1, COptionMgr::eCapture_ArbFl, COptionMgr::eUffFl, {kCannot}},
        {{"/Ouff", "w.41w"}, 0, COptionMgr::eWaterFallFl, COptionMgr::eUffFl, {}},
        {{"/Omat", "w.41w"}, 1, COptionMgr::eWaterFallFl, COptionMgr::eMatFl, {kCannot}},
        {{"/Ocap", "junk.txt"}, 0, COptionMgr::eAsciiFl, COptionMgr::eCaptureFl, {}},
        {{"junk.txt"}, 1, COptionMgr::eUnknownType, COptionMgr::eNoFile,
         {"Unknown input file format: Process aborted"}},
        {{"/Oarb", "d2.41c"}, 1, COptionMgr::eUnknownType, COptionMgr::eArbSrcFl,
         {"Out of sequence Multi-disk file: Process aborted"}},
        {{"s.41s"}, 1, COptionMgr::eSettingFl, COptionMgr::eNoFile, {"Error: Invalid input file "}},
    };
    for (const Case& c : cases) {
        auto m = parse(c.args);
        clearLog();
        std::string label = c.args.size() > 1 ? c.args[0] + " " + c.args[1] : c.args[0];
        EXPECT_EQ(m->determineProcess(), c.result) << label;
        EXPECT_EQ(m->mInFileType, c.in) << label;
        EXPECT_EQ(m->mOutFileType, c.out) << label;
        EXPECT_EQ(log(), c.log) << label;
    }
}

// ---- The run loop, with readers and writers that keep a journal -------------

namespace {

// Reader and writer append to this one list, so it shows the order of calls across both. It is
// global because doWork creates the objects and the test never holds them.
std::vector<std::string> gJournal;
// Last name part of the input whose fetch is to fail; while empty, none fails. A test that sets it
// must clear it again, since it outlives the test.
std::string gFailFetch;

// Journal entries leave out the folder, so "sub/a.41d" is recorded as "a.41d".
std::string lastPart(const char* name) {
    std::string s = name;
    std::size_t p = s.rfind('/');
    return p == std::string::npos ? s : s.substr(p + 1);
}

// Stands in for a real reader: it records the call and reads nothing, so fixtures need valid
// headers but no valid data.
class JournalReader : public CFileReader {
public:
    short fetch(const char* name) override {
        gJournal.push_back("fetch " + lastPart(name));
        return lastPart(name) == gFailFetch ? 1 : 0;
    }
    void finish() override {
        // The entry is added to the base behaviour, which still runs afterwards.
        gJournal.push_back("reader finish");
        CFileReader::finish();
    }
};

class JournalWriter : public CFileWriter {
public:
    // Records the append flag as the run loop set it and writes no file. An output therefore does
    // not exist for a later case unless the test created it.
    short spit(const char* name) override {
        gJournal.push_back("spit " + lastPart(name) + (mAppend ? " append" : ""));
        return 0;
    }
    void finish() override {
        gJournal.push_back("writer finish");
        CFileWriter::finish();
    }
};

// Replaces the one step that creates reader and writer, leaving the rest of doWork as it is: name
// matching, checks, logging and the order of calls.
class JournalMgr : public COptionMgr {
public:
    using COptionMgr::COptionMgr;

protected:
    void makeReaderWriter(CFileReader*& reader, CFileWriter*& writer) override {
        reader = new JournalReader;
        writer = new JournalWriter;
    }
};

}  // namespace

class RunLoopTest : public OptMgrTest {
protected:
    // Runs one whole command line. Journal and log are emptied first, so both describe this run
    // alone, and mScreen ends up with the output of doWork instead of that of the parser.
    short work(std::vector<std::string> args) {
        gJournal.clear();
        auto m = parse<JournalMgr>(args);
        clearLog();
        testing::internal::CaptureStdout();
        short r = m->doWork();
        mScreen = testing::internal::GetCapturedStdout();
        return r;
    }
    std::string processing(const std::string& in, const std::string& out) {
        return "Processing " + in + " ==> " + out;
    }
};

TEST_F(RunLoopTest, EveryMatchingFileInTurn) {
    dir.write("r1.41d", displayHeader());
    dir.write("r2.41d", displayHeader());
    dir.write("x.41c", capFile());

    // The capture file does not match the pattern and must not appear. Matches come in name order,
    // and each gets its own reader and writer, finished before the next file starts.
    EXPECT_EQ(work({"r?.41d"}), 0);
    EXPECT_EQ(gJournal, (std::vector<std::string>{"fetch r1.41d", "spit r1.asc", "reader finish", "writer finish",
                                                  "fetch r2.41d", "spit r2.asc", "reader finish", "writer finish"}));
    EXPECT_EQ(log(), (std::vector<std::string>{processing("r1.41d", "r1.asc"), "", processing("r2.41d", "r2.asc"), ""}));
    // "Finished" and its line feed are 9 characters, so this compares the end of the screen text.
    // Less text than that would make substr throw.
    EXPECT_EQ(mScreen.substr(mScreen.size() - 9), "Finished\n");
    EXPECT_STREQ(gAsciiInfo.mInFileName, "r2.41d");

    // One output for a wildcard input: every match is appended to it.
    EXPECT_EQ(work({"/Oasc", "R*.41D", "All.TXT"}), 0);
    EXPECT_EQ(gJournal, (std::vector<std::string>{"fetch r1.41d", "spit All.TXT append", "reader finish",
                                                  "writer finish", "fetch r2.41d", "spit All.TXT append",
                                                  "reader finish", "writer finish"}));

    // Wildcards in the output take the parts of each input name.
    EXPECT_EQ(work({"/Osdf", "r*.41d", "*.Sdf"}), 0);
    EXPECT_EQ(log(), (std::vector<std::string>{processing("r1.41d", "r1.Sdf"), "",
                                               processing("r2.41d", "r2.Sdf"), ""}));

    // The first failure ends the loop; its objects are still finished.
    gFailFetch = "r1.41d";
    // The failed fetch skips spit, and r2.41d is never started.
    EXPECT_NE(work({"r*.41d"}), 0);
    gFailFetch.clear();
    EXPECT_EQ(gJournal, (std::vector<std::string>{"fetch r1.41d", "reader finish", "writer finish"}));
    EXPECT_EQ(log(), (std::vector<std::string>{processing("r1.41d", "r1.asc"), "Error: Invalid input file ", ""}));
}

TEST_F(RunLoopTest, InputsAreNeverOverwritten) {
    const std::string disp = displayHeader() + std::string(20, '\0');
    dir.write("run1.41d", disp);
    dir.write("other.41d", disp);
    dir.write("cap.41c", capFile());
    dir.write("piece.41c", diskHeader(2, 99980) + std::string(30, 'z'));
    dir.write("old.dat", sdfFile(3, 80));
    dir.write("notes.txt", "hello\r\n");
    dir.write("repl.txt", "2\n1 0\n2 0\n");
    // A hard link gives one file two unrelated names. A check that compares names would miss it,
    // so file identity has to be compared.
    ASSERT_EQ(link(dir.file("cap.41c").c_str(), dir.file("same.41c").c_str()), 0);
    // Another spelling of the same folder, for an output path that differs from the input as text
    // but names the same file.
    const std::string sub = dir.path() + "/./";

    const char* kOverwrite = "Output file would overwrite the input file: ";
    const char* kKind = "Output file is an instrument file of another kind: ";
    const char* kReplace = "Output file would replace another instrument file: ";
    // Here in and out are the names at the step where the run ends, not the arguments: "*.41d"
    // reaches other.41d first, and "./run1.41d?" loses its question mark because the input has no
    // character at that place.
    struct Case {
        std::vector<std::string> args;
        const char* refusal;  // null: the pair is converted
        std::string in;
        std::string out;
    } cases[] = {
        // A streamed capture must not be its own output, by any path.
        {{"/Ocap", "cap.41c"}, kOverwrite, "cap.41c", "cap.41c"},
        {{"/Ocap", "cap.41c", "same.41c"}, kOverwrite, "cap.41c", "same.41c"},
        {{"/Oarb", "cap.41c", sub + "cap.41c"}, kOverwrite, "cap.41c", sub + "cap.41c"},
        // Display and SDF inputs are read before the output is opened.
        {{"/O41d", "/V215", "run1.41d"}, nullptr, "run1.41d", "run1.41d"},
        {{"/O41d", "/V215", "run1.41d", "./run1.41d"}, nullptr, "run1.41d", "./run1.41d"},
        // An instrument or SDF file is replaced only by the rewrite of itself.
        {{"/O41d", "run1.41d", "other.41d"}, kReplace, "run1.41d", "other.41d"},
        {{"/Osdf", "run1.41d", "old.dat"}, kReplace, "run1.41d", "old.dat"},
        // Nor an input that a later step of the wildcard reads ("other.41d"
        // comes first in name order).
        {{"/O41d", "*.41d", "run1.41d"}, kOverwrite, "other.41d", "run1.41d"},
        {{"/O41d", "*.41d", "./run1.41d?"}, kOverwrite, "other.41d", "./run1.41d"},
        // The /Q data file is read after the output is opened.
        {{"/Qrepl.txt", "run1.41d", "repl.txt"}, kOverwrite, "run1.41d", "repl.txt"},
        // Files of another kind.
        {{"/Oasc", "run1.41d", "cap.41c"}, kKind, "run1.41d", "cap.41c"},
        {{"/Osdf", "run1.41d", "other.41d"}, kKind, "run1.41d", "other.41d"},
        {{"/Omat", "run1.41d", "old.dat"}, kKind, "run1.41d", "old.dat"},
        {{"/Ocap", "cap.41c", "piece.41c"}, kKind, "cap.41c", "piece.41c"},
        {{"/O41d", "old.dat", "cap.41c"}, kKind, "old.dat", "cap.41c"},
        {{"/A", "/Oasc", "run1.41d", "other.41d"}, kKind, "run1.41d", "other.41d"},
        // Text files may be replaced or appended to; new files are fine.
        {{"/Oasc", "run1.41d", "notes.txt"}, nullptr, "run1.41d", "notes.txt"},
        {{"/A", "/Ouff", "run1.41d", "notes.txt"}, nullptr, "run1.41d", "notes.txt"},
        {{"/Ocap", "cap.41c", "new.41c"}, nullptr, "cap.41c", "new.41c"},
        {{"/Oarb", "cap.41c", "other.41d"}, kKind, "cap.41c", "other.41d"},
    };
    for (const Case& c : cases) {
        const std::string label = clitest::argsLabel(c.args);
        short r = work(c.args);
        const std::string& in = c.in;
        if (c.refusal) {
            EXPECT_EQ(r, 1) << label;
            // A refusal comes before any reading or writing, yet both objects are finished, just
            // as after a failed fetch.
            EXPECT_EQ(gJournal, (std::vector<std::string>{"reader finish", "writer finish"})) << label;
            EXPECT_EQ(log(), (std::vector<std::string>{processing(in, c.out), c.refusal + c.out,
                                                       "Error: Problem with output file ", ""}))
                << label;
        } else {
            EXPECT_EQ(r, 0) << label;
            // The size is asserted because the next line indexes the journal. Four entries mean
            // fetch, spit and the two finishes.
            ASSERT_EQ(gJournal.size(), 4u) << label;
            EXPECT_EQ(gJournal[0], "fetch " + lastPart(in.c_str())) << label;
        }
    }
    EXPECT_EQ(dir.read("run1.41d"), disp);
    EXPECT_EQ(dir.read("cap.41c"), capFile());
}

TEST_F(RunLoopTest, LaterStepsKeepThePendingInputs) {
    // The inputs still to come are taken once, at the first step whose
    // output exists; each step then gives up the inputs it has reached, and
    // a file reached under two names stays pending until the second.
    const std::string disp = displayHeader() + std::string(20, '\0');
    ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0777), 0);
    dir.write("a.41d", disp);
    dir.write("b.41d", disp);
    dir.write("c.41d", disp);
    // An existing text file makes the first step's output exist, so the list of pending inputs is
    // taken at that step.
    dir.write("sub/a.41d", "old text\r\n");
    // One file now has the names b.41d, d.41d and sub/c.41d. The step for b.41d does not release
    // it, since d.41d is still to come, so the third step may not write sub/c.41d.
    ASSERT_EQ(link(dir.file("b.41d").c_str(), dir.file("d.41d").c_str()), 0);
    ASSERT_EQ(link(dir.file("b.41d").c_str(), dir.file("sub/c.41d").c_str()), 0);
    EXPECT_EQ(work({"/Oasc", "*.41d", "sub/*.41d"}), 1);
    EXPECT_EQ(gJournal, (std::vector<std::string>{"fetch a.41d", "spit a.41d", "reader finish", "writer finish",
                                                  "fetch b.41d", "spit b.41d", "reader finish", "writer finish",
                                                  "reader finish", "writer finish"}));
    EXPECT_EQ(log(), (std::vector<std::string>{processing("a.41d", "sub/a.41d"), "", processing("b.41d", "sub/b.41d"),
                                               "", processing("c.41d", "sub/c.41d"),
                                               "Output file would overwrite the input file: sub/c.41d",
                                               "Error: Problem with output file ", ""}));

    // Rewritten in place, every input is its own output once reached.
    ASSERT_EQ(unlink(dir.file("d.41d").c_str()), 0);
    EXPECT_EQ(work({"/O41d", "/V215", "?.41d"}), 0);
    // Three inputs with four entries each; the third one starts at index 8.
    EXPECT_EQ(gJournal.size(), 12u);
    EXPECT_EQ(gJournal[8], "fetch c.41d");
}

TEST_F(RunLoopTest, DiskFolderPiecesAreChecked) {
    // With disk folders a multi-disk output is written, and a multi-disk
    // input read, in the first folder under the file's own name.
    ASSERT_EQ(mkdir(dir.file("disk1").c_str(), 0777), 0);
    // Two separate files with equal content. The refusals name the one in disk1, which shows that
    // the check follows the folder rule and not the path as typed.
    dir.write("cap.41c", capFile());
    dir.write("disk1/cap.41c", capFile());
    dir.write("disk1/run1.41d", displayHeader() + std::string(20, '\0'));
    dir.write("disk1/old.41c", capFile());
    dir.write("samples.txt", "0.5\n");
    ::setenv("QVT415_DISK_DIR", "disk%d", 1);
    const char* kOverwrite = "Output file would overwrite the input file: ";
    const char* kKind = "Output file is an instrument file of another kind: ";
    const char* kReplace = "Output file would replace another instrument file: ";
    // For "other/cap.41c" just "cap.41c" counts, so it lands on disk1/cap.41c, the very piece the
    // input is read from. "run1.41c" is new there and passes, while "run1.41d" meets a display
    // file.
    struct Case {
        std::vector<std::string> args;
        std::string refusal;  // empty: the pair is converted
    } cases[] = {
        {{"/Ocap", "cap.41c", "other/cap.41c"}, kOverwrite + std::string("disk1/cap.41c")},
        {{"/Oarb", "disk1/cap.41c", "cap.41c"}, kOverwrite + std::string("disk1/cap.41c")},
        {{"/Ocap", "cap.41c", "run1.41c"}, ""},
        {{"/Ocap", "cap.41c", "run1.41d"}, kKind + std::string("disk1/run1.41d")},
        // The first disk's piece of an output of the same kind.
        {{"/Ocap", "cap.41c", "old.41c"}, kReplace + std::string("disk1/old.41c")},
        // An ASCII output stays at its own path.
        {{"/Oasc", "cap.41c", "disk1.asc"}, ""},
    };
    for (const Case& c : cases) {
        const std::string label = clitest::argsLabel(c.args);
        short r = work(c.args);
        std::vector<std::string> l = log();
        if (c.refusal.empty()) {
            EXPECT_EQ(r, 0) << label;
            EXPECT_EQ(gJournal.size(), 4u) << label;
        } else {
            EXPECT_EQ(r, 1) << label;
            // The four lines are the processing line, the refusal, the general error and a blank
            // one. The assertion guards the indexing below.
            ASSERT_EQ(l.size(), 4u) << label;
            EXPECT_EQ(l[1], c.refusal) << label;
            EXPECT_EQ(l[2], "Error: Problem with output file ") << label;
        }
    }
    ::unsetenv("QVT415_DISK_DIR");
    EXPECT_EQ(dir.read("disk1/cap.41c"), capFile());
}
