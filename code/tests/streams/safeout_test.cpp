#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "streams/safeout.h"
#include "support/scratch_dir.h"

namespace {

unsigned modeOf(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 07777) : 0u;
}

std::vector<std::string> hiddenNames(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        std::string n = e.path().filename().string();
        if (n[0] == '.') out.push_back(n);
    }
    return out;
}

extern "C" void abandonAndExit(int) {
    abandonPendingOutputs();
    ::_exit(0);
}

// Sets the umask for one test and puts the old one back.
struct UmaskScope {
    explicit UmaskScope(mode_t m) : old(::umask(m)) {}
    ~UmaskScope() { ::umask(old); }
    mode_t old;
};

}  // namespace

// While an output is written, only a hidden temporary beside it exists; the
// committed file has the mode of a plain create or of the file it replaces,
// and a link is followed to the file it names.
TEST(SafeOutputFile, CommitPutsTheFileInPlace) {
    UmaskScope mask(027);
    ScratchDir dir;
    writeText(dir.file("old.asc"), "old");
    ::chmod(dir.file("old.asc").c_str(), 0604);
    // A second name of the file replaced keeps the old bytes.
    ASSERT_EQ(0, ::link(dir.file("old.asc").c_str(), dir.file("keep.asc").c_str()));
    writeText(dir.file("target.asc"), "target");
    ::symlink("target.asc", dir.file("link.asc").c_str());
    ::symlink("sub/made.asc", dir.file("dangling.asc").c_str());
    ::mkdir(dir.file("sub").c_str(), 0755);
    // A file reached through a linked folder.
    ::symlink("sub", dir.file("via").c_str());
    writeText(dir.file("sub/inner.asc"), "inner");
    ::chmod(dir.file("sub/inner.asc").c_str(), 0600);
    struct Row {
        const char* name;      // given
        const char* lands;     // the file written
        unsigned mode;
    };
    const Row rows[] = {{"new.asc", "new.asc", 0640},
                        {"old.asc", "old.asc", 0604},
                        {"link.asc", "target.asc", 0640},
                        {"dangling.asc", "sub/made.asc", 0640},
                        {"via/inner.asc", "sub/inner.asc", 0600}};
    // Opened on its own, and again (every file now exists) with what the
    // caller found about the name and its folder just before.
    for (const bool given : {false, true})
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + (given ? " with facts" : ""));
        CSafeOutput out;
        COutputFacts facts;
        const std::string name = dir.file(row.name);
        facts.look(name);
        facts.folderName = name.substr(0, name.rfind('/') + 1);
        facts.folderKnown = ::stat(facts.folderName.c_str(), &facts.folder) == 0;
        ASSERT_EQ(0, out.open(name.c_str(), false, given ? &facts : nullptr));
        ASSERT_EQ(0, out.write("fresh", 5));
        // Only a temporary beside the file written, named after it.
        const std::string land = dir.file(row.lands);
        const std::string folder = land.substr(0, land.rfind('/'));
        const std::string base = land.substr(folder.size() + 1);
        const std::vector<std::string> hidden = hiddenNames(folder);
        ASSERT_EQ(1u, hidden.size());
        EXPECT_EQ(0u, hidden[0].rfind("." + base + ".", 0)) << hidden[0];
        EXPECT_EQ(base.size() + 8, hidden[0].size());
        ASSERT_EQ(0, out.commit());
        EXPECT_EQ("fresh", readText(dir.file(row.lands)));
        EXPECT_EQ(row.mode, modeOf(dir.file(row.lands)));
    }
    struct stat st;
    ASSERT_EQ(0, ::lstat(dir.file("link.asc").c_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(0, ::lstat(dir.file("via").c_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ("old", readText(dir.file("keep.asc")));
    EXPECT_EQ(std::vector<std::string>({"dangling.asc", "keep.asc", "link.asc", "new.asc", "old.asc", "sub",
                                        "target.asc", "via"}),
              dir.names());
}

// Discarding, or abandoning from a signal handler, leaves every file as it
// was: a temporary removed, an appended file cut back (also after bytes were
// written out to it).
TEST(SafeOutputFile, DiscardAndAbandonUndoTheOutput) {
    ScratchDir dir;
    writeText(dir.file("grow.asc"), "abc");
    writeText(dir.file("keep.asc"), "keep");
    const std::string big(200000, 'x');
    for (bool fromSignal : {false, true}) {
        SCOPED_TRACE(fromSignal ? "abandoned" : "discarded");
        CSafeOutput fresh, replaced, appended;
        ASSERT_EQ(0, fresh.open(dir.file("new.asc").c_str(), true));
        ASSERT_EQ(0, replaced.open(dir.file("keep.asc").c_str(), false));
        ASSERT_EQ(0, appended.open(dir.file("grow.asc").c_str(), true));
        for (CSafeOutput* o : {&fresh, &replaced, &appended}) ASSERT_EQ(0, o->write(big.data(), big.size()));
        EXPECT_GT(readText(dir.file("grow.asc")).size(), 3u);
        if (fromSignal) {
            abandonPendingOutputs();
        } else {
            fresh.discard();
            replaced.discard();
            appended.discard();
        }
        EXPECT_EQ(std::vector<std::string>({"grow.asc", "keep.asc"}), dir.names());
        EXPECT_EQ("abc", readText(dir.file("grow.asc")));
        EXPECT_EQ("keep", readText(dir.file("keep.asc")));
    }
}

// A signal that lands while outputs are being opened, at a different moment
// in each child: the signal's cleanup always finds the temporary being
// made, also when the signal arrives as the file is created.
TEST(SafeOutputFile, SignalWhileOpeningLeavesNoTemporary) {
    ScratchDir dir;
    const std::string name = dir.file("out.asc");
    for (int k = 0; k < 200; ++k) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::signal(SIGALRM, abandonAndExit);
            struct itimerval t = {};
            t.it_value.tv_usec = 100 + (k * 37) % 900;
            ::setitimer(ITIMER_REAL, &t, nullptr);
            for (;;) {
                CSafeOutput o;
                o.open(name.c_str(), false);
            }
        }
        int status = 0;
        ASSERT_EQ(pid, ::waitpid(pid, &status, 0));
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ASSERT_EQ(std::vector<std::string>(), hiddenNames(dir.path())) << "child " << k;
    }
}

TEST(SafeOutputFile, RefusalsAndDevices) {
    ScratchDir dir;
    ::mkdir(dir.file("ro").c_str(), 0555);
    ::chmod(dir.file("ro").c_str(), 0555);
    struct Row {
        std::string name;
        int err;
    };
    const Row rows[] = {{dir.file("ro/x.asc"), EACCES},
                        {dir.file("none/x.asc"), ENOENT},
                        {dir.path(), EISDIR},
                        {"/dev/full", 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CSafeOutput out;
        EXPECT_EQ(row.err, out.open(row.name.c_str(), false));
        EXPECT_EQ(row.err == 0, out.isOpen());
    }
    // A device is written directly: its failure shows when the bytes go out.
    CSafeOutput full;
    ASSERT_EQ(0, full.open("/dev/full", false));
    EXPECT_EQ(0, full.write("x", 1));
    EXPECT_EQ(ENOSPC, full.commit());
    // Also through a link: no temporary beside the link.
    ::symlink("/dev/null", dir.file("null.asc").c_str());
    for (bool append : {false, true}) {
        CSafeOutput null;
        ASSERT_EQ(0, null.open(dir.file("null.asc").c_str(), append));
        EXPECT_EQ(0, null.write("x", 1));
        EXPECT_EQ(0, null.commit());
    }
    EXPECT_EQ(std::vector<std::string>({"null.asc", "ro"}), dir.names());
}
