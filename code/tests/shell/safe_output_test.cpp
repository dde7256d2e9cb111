// Outputs that cannot be written: every fault is reported with the file and
// the reason, the run ends with exit code 1, the input keeps its bytes and
// no partial output (nor any temporary) is left behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/cli_runner.h"
#include "support/dispfile_builder.h"

using clitest::Result;
using clitest::ScratchDir;
using Lines = std::vector<std::string>;

namespace {

const char kProblem[] = "Error: Problem with output file ";

// Every file under dir with its bytes, the log file left out.
std::map<std::string, std::string> snapshot(const ScratchDir& dir) {
    std::map<std::string, std::string> files;
    namespace fs = std::filesystem;
    for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
        std::string rel = fs::relative(e.path(), dir.path()).string();
        if (rel == "qvilog.txt") continue;
        files[rel] = e.is_regular_file() ? dir.read(rel) : std::string("<folder>");
    }
    return files;
}

bool hasRun(const Lines& lines, const Lines& want) {
    return std::search(lines.begin(), lines.end(), want.begin(), want.end()) != lines.end();
}

std::string display() {
    dispfile::Builder b;
    b.measurement(0);  // an FFT display of 401 points
    const dispfile::ByteVec bytes = b.build().bytes;
    return std::string(bytes.begin(), bytes.end());
}

std::string oldText(std::size_t n) {
    std::string s;
    while (s.size() < n) s += "an earlier line\r\n";
    return s;
}

}  // namespace

TEST(SafeOutput, WriteFaultsLeaveEverythingAsItWas) {
    // Shell prefix of a run whose files may not grow beyond n 512-byte blocks,
    // SIGXFSZ ignored so that the write fails instead.
    auto sizeLimit = [](int blocks) { return "trap '' XFSZ; ulimit -f " + std::to_string(blocks) + ";"; };
    struct Row {
        const char* label;
        std::function<void(const ScratchDir&)> setup;
        Lines args;
        std::string prefix;
        Lines want;  // consecutive screen lines
    };
    const std::vector<Row> rows = {
        {"ASCII text on a full device", nullptr, {"in.41d", "/dev/full"}, "",
         {"Cannot write output file: /dev/full (No space left on device)", kProblem}},
        {"Display file on a full device", nullptr, {"/O41d", "in.41d", "/dev/full"}, "",
         {"Cannot write output file: /dev/full (No space left on device)", kProblem}},
        {"MAT-file on a full device", nullptr, {"/Omat", "in.41d", "/dev/full"}, "",
         {"Cannot write output file: /dev/full (No space left on device)", kProblem}},
        {"UFF file on a full device", nullptr, {"/Ouff", "in.41d", "/dev/full"}, "",
         {"Cannot write output file: /dev/full (No space left on device)", kProblem}},
        {"missing folder", nullptr, {"in.41d", "out/x.asc"}, "",
         {"Cannot write output file: out/x.asc (No such file or directory)", kProblem}},
        {"folder without write bits",
         [](const ScratchDir& d) {
             ::mkdir(d.file("locked").c_str(), 0755);
             ::chmod(d.file("locked").c_str(), 0555);
         },
         {"/Omat", "in.41d", "locked/x.mat"}, "",
         {"Cannot write output file: locked/x.mat (Permission denied)", kProblem}},
        {"existing output without write bits",
         [](const ScratchDir& d) {
             d.write("x.asc", "keep me\r\n");
             ::chmod(d.file("x.asc").c_str(), 0444);
         },
         {"in.41d", "x.asc"}, "", {"File access denied: Process aborted", kProblem}},
        {"in-place rewrite beyond the file size limit", nullptr, {"/O41d", "/V215", "in.41d"}, sizeLimit(4),
         {"Cannot write output file: in.41d (File too large)", kProblem}},
        {"/A onto text, failing in the middle", [](const ScratchDir& d) { d.write("all.asc", oldText(3000)); },
         {"/A", "in.41d", "all.asc"}, sizeLimit(8),
         {"Cannot write output file: all.asc (File too large)", kProblem}},
        {"/A onto UFF, failing in the middle", [](const ScratchDir& d) { d.write("all.uff", oldText(3000)); },
         {"/Ouff", "/A", "in.41d", "all.uff"}, sizeLimit(8),
         {"Cannot write output file: all.uff (File too large)", kProblem}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        ScratchDir dir;
        dir.write("in.41d", display());
        if (row.setup) row.setup(dir);
        const auto before = snapshot(dir);
        Result r = clitest::run(dir, row.args, "qvilog.txt", row.prefix);
        EXPECT_EQ(r.rc, 1);
        EXPECT_TRUE(hasRun(r.screen, row.want)) << clitest::argsLabel(r.screen);
        EXPECT_FALSE(hasRun(r.screen, {"Insufficient Disk Space:"}));
        EXPECT_TRUE(snapshot(dir) == before) << "files changed";
    }
}

// A full file system in the middle of a write: a 64 KiB file system of its
// own, filled to its last page before the run.
TEST(SafeOutput, FileSystemFillingUp) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a file system needs root";
    struct Row {
        Lines args;
        std::string out;  // as shown in the message
        bool readOnly;    // mounted read-only instead of filled
    };
    const std::vector<Row> rows = {
        {{"in.41d", "out.asc"}, "out.asc", false},
        {{"/Omat", "in.41d", "out.mat"}, "out.mat", false},
        {{"/O41d", "/V215", "in.41d"}, "in.41d", false},
        {{"/Ouff", "in.41d", "out.uff"}, "out.uff", true},
        {{"/O41d", "/V215", "in.41d"}, "in.41d", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.out + (row.readOnly ? ", read-only" : ", full"));
        ScratchDir dir;
        dir.write("in.41d", display());
        ::mkdir(dir.file("fs").c_str(), 0755);
        std::string args;
        for (const std::string& a : row.args) args += " " + clitest::quote(a);
        // Inside a private mount namespace: the file system, the input, a
        // filler that leaves one page free (or a remount read-only), the run
        // (log and screen kept outside), then what the file system holds.
        const std::string fill = row.readOnly
                                     ? "mount -o remount,ro fs && cd fs && "
                                     : "cd fs && { dd if=/dev/zero of=filler bs=4096 2>/dev/null; "
                                       "truncate -s -4096 filler; } && ";
        const std::string script =
            "mount -t tmpfs -o size=64k tmpfs fs || exit 77; cp in.41d fs/ && " + fill +
            clitest::quote(QVT415_EXE) + " /E" + clitest::quote(dir.file("log.txt")) + args +
            " > ../screen.txt 2>&1 < /dev/null; echo $? > ../rc.txt; ls -A > ../names.txt; cp in.41d ../after.41d";
        const std::string cmd = "cd " + clitest::quote(dir.path()) +
                                " && unshare -m --propagation private sh -c " + clitest::quote(script) +
                                " > /dev/null 2>&1";
        const int st = std::system(cmd.c_str());
        if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) GTEST_SKIP() << "no private tmpfs here (unshare -m or mount refused)";
        EXPECT_EQ(dir.read("rc.txt"), "1\n");
        const std::string reason = row.readOnly ? "Read-only file system" : "No space left on device";
        EXPECT_TRUE(hasRun(dir.lines("screen.txt"),
                           {"Cannot write output file: " + row.out + " (" + reason + ")", kProblem}));
        EXPECT_EQ(dir.read("after.41d"), dir.read("in.41d"));
        EXPECT_EQ(dir.lines("names.txt"), row.readOnly ? Lines({"in.41d"}) : Lines({"filler", "in.41d"}));
    }
}

// SIGTERM in the middle of a long wildcard run into one ASCII output: the
// output keeps the inputs completed before the signal, and no temporary is
// left behind.
TEST(SafeOutput, TerminatedWildcardRunLeavesWholeInputsOnly) {
    ScratchDir dir;
    const std::string disp = display();
    constexpr int kFiles = 2000;
    for (int i = 0; i < kFiles; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "r%04d.41d", i);
        dir.write(name, disp);
    }
    // The output of one input alone, to measure whole inputs by.
    ASSERT_EQ(clitest::run(dir, {"r0000.41d", "one.asc"}).rc, 0);
    const std::size_t perInput = dir.read("one.asc").size();
    ASSERT_GT(perInput, 0u);
    std::remove(dir.file("one.asc").c_str());

    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::chdir(dir.path().c_str()) != 0) ::_exit(127);
        std::freopen("/dev/null", "w", stdout);
        ::execl(QVT415_EXE, QVT415_EXE, "r*.41d", "all.asc", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Waits (generously) until a few inputs are in the output, then stops the run.
    struct stat st;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline &&
           !(::stat(dir.file("all.asc").c_str(), &st) == 0 && static_cast<std::size_t>(st.st_size) > 3 * perInput))
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it could be stopped";
    EXPECT_EQ(WTERMSIG(status), SIGTERM);

    for (const std::string& n : dir.names()) EXPECT_NE(n[0], '.') << n;
    const std::string out = dir.read("all.asc");
    EXPECT_GT(out.size(), 0u);
    EXPECT_EQ(out.size() % perInput, 0u) << out.size() << " bytes, " << perInput << " a input";
    EXPECT_EQ(dir.read("r0000.41d"), disp);
}

// Refusals that protect existing files: nothing changes but the outputs the
// run wrote before it was refused.
TEST(SafeOutput, RefusalsLeaveFilesAsTheyWere) {
    const std::string other = "Output file would replace another instrument file: ";
    struct Row {
        const char* label;
        std::function<void(const ScratchDir&)> setup;
        Lines args;
        Lines want;                       // consecutive screen lines
        std::map<std::string, std::string> written;  // new file -> the file it copies
    };
    const std::vector<Row> rows = {
        // What a shell makes of *.41d in a folder with two Display files.
        {"two names from the shell", [](const ScratchDir& d) { d.write("b.41d", display() + "b"); },
         {"/O41d", "in.41d", "b.41d"}, {other + "b.41d", kProblem}, {}},
        {"one Display output named for a wildcard",
         [](const ScratchDir& d) {
             ::mkdir(d.file("s").c_str(), 0755);
             d.write("s/a.41d", display());
             d.write("s/b.41d", display());
             clitest::run(d, {"/O41d", "s/a.41d", "first.41d"});  // what the first input gives
         },
         {"/O41d", "s/*.41d", "all.41d"}, {"Processing s/b.41d ==> all.41d", other + "all.41d", kProblem},
         {{"all.41d", "first.41d"}}},
        {"/Q without an output name", [](const ScratchDir& d) { d.write("new.txt", "1 2\r\n"); },
         {"/O41d", "/Q", "new.txt", "in.41d"}, {"/Q needs an output file name: in.41d", kProblem}, {}},
        {"log file as the initialization file", nullptr, {"/Eqvt415.ini", "in.41d"},
         {"Error: Can' open log file:  qvt415.ini"}, {}},
        {"log file as the initialization file, by another path",
         [](const ScratchDir& d) { d.write("qvt415.ini", "/J\r\n"); }, {"/E./qvt415.ini", "in.41d"},
         {"Error: Can' open log file:  ./qvt415.ini"}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        ScratchDir dir;
        dir.write("in.41d", display());
        if (row.setup) row.setup(dir);
        auto expected = snapshot(dir);
        for (const auto& w : row.written) expected[w.first] = dir.read(w.second);
        Result r = clitest::run(dir, row.args);
        EXPECT_EQ(r.rc, 1);
        EXPECT_TRUE(hasRun(r.screen, row.want)) << clitest::argsLabel(r.screen);
        EXPECT_TRUE(snapshot(dir) == expected) << "files changed";
    }
}

// Inputs that cannot be read are named with what is wrong, before the
// lines of the failed identification.
TEST(SafeOutput, InputFaultsNameTheFileAndTheReason) {
    const Lines failed = {"Error opening input file: Process aborted", "Unknown input file format: Process aborted"};
    auto with = [&failed](Lines first) {
        first.insert(first.end(), failed.begin(), failed.end());
        return first;
    };
    struct Row {
        Lines args;
        std::string prefix;
        Lines screen;
    };
    const std::vector<Row> rows = {
        {{"run1.41d"}, "", with({"Input file not found: run1.41d", "Error Reading File: run1.41d"})},
        {{"data"}, "", with({"Input file is a directory: data", "Error Reading File: data"})},
        {{"empty.41d"}, "", with({"Input file is empty: empty.41d", "Error Reading File: empty.41d"})},
        // Without read permission (root runs it as nobody, for whom the bits count).
        {{"locked.41d", "/tmp/never.asc"}, ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "",
         with({"Cannot read input file: locked.41d (Permission denied)"})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args[0]);
        ScratchDir dir;
        ::chmod(dir.path().c_str(), 0777);
        ::mkdir(dir.file("data").c_str(), 0755);
        dir.write("empty.41d", "");
        dir.write("locked.41d", display());
        ::chmod(dir.file("locked.41d").c_str(), 0);
        Result r = clitest::run(dir, row.args, "qvilog.txt", row.prefix);
        EXPECT_EQ(r.rc, 1);
        EXPECT_EQ(r.screen, row.screen);
    }
}

// An output named like the log file replaces it and keeps exactly the
// converted text: the log lines after it went to the log file that was open,
// none is added to the output.
TEST(SafeOutput, OutputNamedLikeTheLogGetsNoLogLines) {
    ScratchDir dir;
    dir.write("run1.41d", display());
    ASSERT_EQ(clitest::run(dir, {"run1.41d", "one.asc"}).rc, 0);
    ASSERT_EQ(clitest::run(dir, {"run1.41d", "qvilog.txt"}).rc, 0);
    EXPECT_EQ(dir.read("one.asc"), dir.read("qvilog.txt"));
}

// With standard output closed, the log file still gets each line once.
TEST(SafeOutput, ClosedStandardOutputDoesNotDoubleTheLog) {
    ScratchDir dir;
    const std::string cmd = "cd " + clitest::quote(dir.path()) + " && " + clitest::quote(QVT415_EXE) + " run1.41d >&-";
    const int st = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 1);
    EXPECT_EQ(dir.lines("qvilog.txt"), Lines({"Input file not found: run1.41d", "Error Reading File: run1.41d",
                                              "Error opening input file: Process aborted",
                                              "Unknown input file format: Process aborted"}));
}

// The screen piped into a reader that stops early: the program ends on the
// broken pipe in the middle of some conversion, and no temporary and no
// partial output is left behind.
TEST(SafeOutput, BrokenScreenPipeLeavesWholeOutputsOnly) {
    ScratchDir dir;
    const std::string disp = display();
    // Far more screen lines than a pipe holds, so the run cannot finish.
    constexpr int kFiles = 400;
    for (int i = 0; i < kFiles; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "r%03d.41d", i);
        dir.write(name, disp);
    }
    ASSERT_EQ(clitest::run(dir, {"r000.41d", "one.txt"}).rc, 0);
    const std::string whole = dir.read("one.txt");
    std::remove(dir.file("one.txt").c_str());
    const std::string cmd = "cd " + clitest::quote(dir.path()) + " && " + clitest::quote(QVT415_EXE) +
                            " 'r*.41d' | head -c 5000 > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    int complete = 0;
    for (const std::string& n : dir.names()) {
        EXPECT_NE(n[0], '.') << n;
        if (n.size() > 4 && n.substr(n.size() - 4) == ".asc") {
            EXPECT_EQ(dir.read(n).size(), whole.size()) << n;
            ++complete;
        }
    }
    EXPECT_LT(complete, kFiles);  // the run was cut short
}
