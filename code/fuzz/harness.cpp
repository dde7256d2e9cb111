/*
 * Runs the converter inside the fuzzing process and turns a changed input file into an abort.
 * Setup happens once, then each input gets a Scope that enters the scratch folder; files are
 * written there by relative name, so put and the runs belong inside a Scope. A run builds the
 * option manager, converts or shows help, destroys the manager and resets the shared model before
 * the next run. Screen output and console answers go through two in-memory streams that live as
 * long as the process.
 */
#include "fuzz/harness.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>

#include "base/errlog.h"
#include "model/trace.h"
#include "settings/startup.h"
#include "shell/cmdline.h"
#include "shell/optmgr.h"
#include "streams/disk_m.h"

namespace fuzzrun {

namespace {

// Empty until start() has made the folder, which is also how start() knows that it has already
// run.
std::string gScratch;
std::string gHome;
std::stringstream gScreen;
std::istringstream gConsole;
std::streambuf* gRealScreen = nullptr;

// The program's name, then the words, as the option pass takes them.
ArgList programArgs(const std::vector<std::string>& args) {
    std::vector<std::string> words{"qvt415"};
    words.insert(words.end(), args.begin(), args.end());
    return ArgList(std::move(words));
}

}  // namespace

void start() {
    if (!gScratch.empty()) return;
    initializeSettings();
    // Falls back to /tmp where /dev/shm is missing or not writable.
    const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string tmpl = std::string(base) + "/qvt415-fuzz-XXXXXX";
    char home[4096];
    // mkdtemp replaces the X's in place, so tmpl holds the real folder name afterwards.
    if (!::getcwd(home, sizeof home) || !::mkdtemp(&tmpl[0])) {
        std::perror("qvt415 fuzz: scratch folder");
        std::abort();
    }
    gScratch = tmpl;
    gHome = home;
    // The folder goes with the process, however it ends normally.
    std::atexit([] {
        // The error_code form keeps a failed removal from throwing out of an exit handler, which
        // would terminate the process.
        std::error_code ec;
        std::filesystem::remove_all(gScratch, ec);
    });
    gRealScreen = std::cout.rdbuf(gScreen.rdbuf());
    userdiskPrt::setConsoleInput(&gConsole);
    answers("");
}

Scope::Scope() {
    start();
    if (::chdir(gScratch.c_str()) != 0) std::abort();
}

Scope::~Scope() {
    std::error_code ec;
    // Removes the folder's contents but not the folder itself, since the next Scope enters it
    // again.
    for (const auto& e : std::filesystem::directory_iterator(gScratch, ec)) std::filesystem::remove_all(e.path(), ec);
    if (::chdir(gHome.c_str()) != 0) std::abort();
}

void put(const std::string& name, const Bytes& bytes) {
    const size_t slash = name.find('/');
    // The result is ignored because the folder may already exist; only the part before the first
    // slash is created.
    if (slash != std::string::npos) ::mkdir(name.substr(0, slash).c_str(), 0755);
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as empty bytes, not as an error.
Bytes get(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void answers(const std::string& lines) {
    // Reading to the end leaves the stream's end and fail flags set, and str() does not reset
    // them; without clear() the new answers could not be read.
    gConsole.clear();
    gConsole.str(lines);
}

void resetModel() {
    for (short list = filterLst; list <= fileLst; ++list) {
        SlotMoveAnActList(kDead, kLive, list, 2);
        CommitActList(list, 2);
    }
    TraceLord.dropData();
    elog.setFileName("qvilog.txt");
    // Drops the captured text, which would otherwise pile up in memory from run to run.
    gScreen.str(std::string());
    gScreen.clear();
}

// Returns 1 when the option pass fails or doWork() reports nonzero, and 0 otherwise, including the
// help screen shown for any file count but one or two.
int run(const std::vector<std::string>& args, const char* iniFile) {
    ArgList a = programArgs(args);
    std::unique_ptr<COptionMgr> mgr(new COptionMgr(a.argc(), a.argv(), iniFile));
    int rc;
    if (mgr->mProcessState != COptionMgr::eNoErr) rc = 1;
    else if (mgr->mNFiles != 1 && mgr->mNFiles != 2) {
        mgr->showHelp();
        rc = 0;
    } else {
        rc = mgr->doWork() ? 1 : 0;
    }
    // The manager goes before resetModel(), so whatever its destructor leaves in the shared model
    // is reset as well.
    mgr.reset();
    // QVT415_FUZZ_SHOW=1: each run's arguments, exit code and log on the
    // error stream, to see how far the seeds get.
    static const bool show = std::getenv("QVT415_FUZZ_SHOW") != nullptr;
    if (show) {
        std::string line = "run:";
        for (const std::string& w : args) line += " " + w;
        // Must come before resetModel(), which sets the log's name back to qvilog.txt; a run that
        // logged elsewhere would then show the wrong file.
        std::fprintf(stderr, "%s -> %d\n%s", line.c_str(), rc, get(elog.getFileName()).c_str());
    }
    resetModel();
    return rc;
}

void optionPass(const std::vector<std::string>& args, const char* iniFile) {
    ArgList a = programArgs(args);
    std::unique_ptr<COptionMgr> mgr(new COptionMgr(a.argc(), a.argv(), iniFile));
    mgr.reset();
    resetModel();
}

void expectUnchanged(const std::string& name, const Bytes& bytes) {
    if (get(name) != bytes) {
        std::fprintf(stderr, "qvt415 fuzz: the input file %s changed\n", name.c_str());
        std::abort();
    }
}

// Keeps empty parts: "a,,b" split at "," gives "a", "" and "b", and empty input gives one empty
// part. sep must not be empty, because from would then never advance.
std::vector<Bytes> split(const uint8_t* data, size_t size, const std::string& sep) {
    const Bytes all(reinterpret_cast<const char*>(data), size);
    std::vector<Bytes> parts;
    size_t from = 0;
    for (;;) {
        const size_t at = all.find(sep, from);
        if (at == Bytes::npos) break;
        parts.push_back(all.substr(from, at - from));
        from = at + sep.size();
    }
    parts.push_back(all.substr(from));
    return parts;
}

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == 0; }
}  // namespace

// "/Oasc/Cx" becomes "/Oasc-Cx"; with afterDashes set it becomes "-Oasc-Cx".
std::string confineWord(const std::string& w, bool afterDashes) {
    std::string out = w;
    for (size_t i = 0; i < out.size(); ++i)
        if ((out[i] == '/' || out[i] == '\\') && (i > 0 || afterDashes)) out[i] = '-';
    return out;
}

// A slash survives at the start of the text or after a blank, NUL included: "/Qa/b /J" becomes
// "/Qa-b /J".
std::string confineText(const std::string& text) {
    std::string out = text;
    for (size_t i = 0; i < out.size(); ++i)
        if ((out[i] == '/' || out[i] == '\\') && i > 0 && !isBlank(out[i - 1])) out[i] = '-';
    return out;
}

}  // namespace fuzzrun

namespace fuzzrun {

void convertEach(const std::string& name, const Bytes& bytes, const std::vector<std::vector<std::string>>& argLists) {
    for (const std::vector<std::string>& args : argLists) {
        // The exit code is ignored, since refusing a malformed input is a normal result.
        run(args);
        expectUnchanged(name, bytes);
    }
}

std::vector<Bytes> putDisks(const std::string& name, const uint8_t* data, size_t size) {
    std::vector<Bytes> pieces = split(data, size, kNextDisk);
    // Pieces past the limit are dropped before writing, so the returned list matches the files on
    // disk that are checked later.
    if (pieces.size() > kMaxDisks) pieces.resize(kMaxDisks);
    ::setenv("QVT415_DISK_DIR", "disk%d", 1);
    for (size_t k = 0; k < pieces.size(); ++k) put("disk" + std::to_string(k + 1) + "/" + name, pieces[k]);
    return pieces;
}

void expectDisksUnchanged(const std::string& name, const std::vector<Bytes>& pieces) {
    for (size_t k = 0; k < pieces.size(); ++k) expectUnchanged("disk" + std::to_string(k + 1) + "/" + name, pieces[k]);
}

}  // namespace fuzzrun

// A finding's input is written where the fuzzer was started, not into the
// scratch folder the run was in: without a prefix of its own, libFuzzer is
// given that folder as an absolute one.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Static because *argv is left pointing into these vectors after the function returns.
    static std::vector<std::string> extra;
    static std::vector<char*> args;
    bool given = false;
    for (int i = 1; i < *argc; ++i)
        given = given || std::strncmp((*argv)[i], "-artifact_prefix=", 17) == 0 ||
                std::strncmp((*argv)[i], "-exact_artifact_path=", 21) == 0;
    char home[4096];
    if (!given && ::getcwd(home, sizeof home)) {
        extra.push_back(std::string("-artifact_prefix=") + home + "/");
        args.assign(*argv, *argv + *argc);
        args.push_back(&extra.back()[0]);
        // Ends the array as argv must end, and is not counted: 3 arguments give 5 entries and an
        // argc of 4.
        args.push_back(nullptr);
        *argc += 1;
        *argv = args.data();
    }
    fuzzrun::start();
    return 0;
}
