// Runs of the built qvt415 on damaged inputs, and the verdict on how each
// ended: by itself with exit code 0 or 1 and no sanitizer report, the inputs
// as they were, a failure line logged exactly when it failed, and an output
// file after a success. Shared by the damage sweeps of every file kind.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/cli_runner.h"

namespace damage {

struct ToolRun {
    bool timedOut = false;
    int signal = 0;  // terminating signal, 0 when the program exited
    int code = -1;   // exit code
    std::string stderrText;
    std::vector<std::string> log;
};

constexpr int kTimeoutMs = 20000;

// Runs qvt415 with args in dir, killing it after the time limit. Console
// input is the file `input` of dir (answers to disk prompts) or empty; env
// adds variables. The program is started directly through posix_spawn (no
// shell): it does not copy this (with sanitizers, large) process as fork
// would, and one process per run keeps a sweep of thousands of runs short.
inline ToolRun runTool(const clitest::ScratchDir& dir, const std::vector<std::string>& args,
                       const std::map<std::string, std::string>& env = {}, const std::string& input = "") {
    std::vector<std::string> words{QVT415_EXE};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(&w[0]);
    argv.push_back(nullptr);
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        const size_t eq = v.find('=');
        if (eq == std::string::npos || !env.count(v.substr(0, eq))) vars.push_back(v);
    }
    for (const auto& kv : env) vars.push_back(kv.first + "=" + kv.second);
    std::vector<char*> envp;
    for (std::string& v : vars) envp.push_back(&v[0]);
    envp.push_back(nullptr);

    const std::string out = dir.file(".screen.txt"), err = dir.file(".stderr.txt");
    const std::string in = input.empty() ? std::string("/dev/null") : dir.file(input);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addchdir_np(&fa, dir.path().c_str());
    posix_spawn_file_actions_addopen(&fa, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ToolRun r;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, QVT415_EXE, &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (spawned != 0) return r;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    for (;;) {
        pid_t w = waitpid(pid, &status, WNOHANG);
        if (w == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            r.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
    if (WIFEXITED(status)) r.code = WEXITSTATUS(status);
    r.stderrText = dir.read(".stderr.txt");
    r.log = dir.lines("qvilog.txt");
    return r;
}

// Empties dir for the next run, without a process of its own.
inline void clear(const clitest::ScratchDir& dir) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir.path(), ec)) std::filesystem::remove_all(e.path(), ec);
}

// The failure lines of the program: the run loop's and those of the readers
// and writers.
inline bool isFailureLine(const std::string& l) {
    static const char* const kFailures[] = {
        "Error",  // the run loop's "Error: ..." lines, "Error writing to file"
        "Invalid file format: process aborted",
        "Invalid file version: process aborted",
        "Invalid checksum: process aborted",
        "Data Field Id invalid",
        "Problem writing data",
        "Measurement can not be translated",
        "Translation utils do not support",
        "Newer translation utilities required",
        "Unknown input file format: Process aborted",
        "Out of sequence Multi-disk file: Process aborted",
        "Translation of this",  // measurements and slices the UFF writer does not take
    };
    for (const char* f : kFailures)
        if (l.rfind(f, 0) == 0) return true;
    return false;
}

// What is wrong with how a run ended (empty when nothing); inputs maps the
// name of every input file in dir to the bytes it must still hold.
inline std::string problemsOf(const ToolRun& r, const clitest::ScratchDir& dir,
                              const std::map<std::string, std::string>& inputs, const std::string& outName) {
    std::string p;
    if (r.timedOut) p += " no end within the time limit;";
    if (r.signal) p += " killed by signal " + std::to_string(r.signal) + ";";
    if (!r.timedOut && !r.signal && r.code != 0 && r.code != 1) p += " exit code " + std::to_string(r.code) + ";";
    if (r.stderrText.find("Sanitizer") != std::string::npos || r.stderrText.find("runtime error") != std::string::npos)
        p += " sanitizer report:\n" + r.stderrText;
    for (const auto& in : inputs)
        if (dir.read(in.first) != in.second) p += " the input file " + in.first + " changed;";
    bool failed = false;
    for (const std::string& l : r.log) failed = failed || isFailureLine(l);
    if (r.code == 1 && !failed) p += " exit code 1 without a failure line;";
    if (r.code == 0 && failed) p += " a failure line with exit code 0;";
    if (r.code == 0 && dir.read(outName).empty()) p += " exit code 0 without output;";
    return p;
}

inline std::string withLog(const ToolRun& r) {
    std::string s;
    for (const std::string& l : r.log) s += "\n    log: " + l;
    return s;
}

}  // namespace damage
