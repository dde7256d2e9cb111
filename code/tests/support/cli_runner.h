// Runs the built qvt415 in a scratch folder and collects what it shows on
// the screen, what it leaves in its log file, and its exit code.
#pragma once

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/scratch_dir.h"

namespace clitest {

// The tests' one scratch folder (support/scratch_dir.h).
using ::ScratchDir;

// Lines of a CR LF text. A bare LF stays inside its line, so that it shows;
// a last line without CR LF is marked "<no CR LF>".
inline std::vector<std::string> crlfLines(const std::string& text) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t e = text.find("\r\n", pos);
        if (e == std::string::npos) {
            out.push_back(text.substr(pos) + "<no CR LF>");
            break;
        }
        out.push_back(text.substr(pos, e - pos));
        pos = e + 2;
    }
    return out;
}

inline std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'') q += "'\\''";
        else q += c;
    }
    return q + "'";
}

// The arguments of a run joined by blanks, to name a table row in failures.
inline std::string argsLabel(const std::vector<std::string>& args) {
    std::string label;
    for (const std::string& a : args) label += a + " ";
    return label;
}

struct Result {
    int rc = -1;
    std::vector<std::string> screen;
    std::vector<std::string> log;
};

// Runs qvt415 with args in dir (standard input empty, or the file input of
// dir) and reads back the screen and the log file logName. shellPrefix runs
// in the same shell just before the program (limits, ignored signals,
// `env` with variables).
inline Result run(const ScratchDir& dir, const std::vector<std::string>& args,
                  const std::string& logName = "qvilog.txt", const std::string& shellPrefix = "",
                  const std::string& input = "/dev/null") {
    std::string cmd = "cd " + quote(dir.path()) + " && " + shellPrefix + " " + quote(QVT415_EXE);
    for (const std::string& a : args) cmd += " " + quote(a);
    cmd += " > .screen.txt 2>&1 < " + quote(input);
    int st = std::system(cmd.c_str());
    Result r;
    r.rc = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.screen = dir.lines(".screen.txt");
    std::remove(dir.file(".screen.txt").c_str());
    r.log = dir.lines(logName);
    return r;
}

// Runs qvt415 with args in folder (screen output dropped) and gives the
// peak resident size of the run in kilobytes, or -1 when it did not exit
// with code 0.
inline long peakKilobytes(const std::string& folder, const std::vector<std::string>& args) {
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(127);
        std::vector<char*> argv = {const_cast<char*>(QVT415_EXE)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (!freopen("/dev/null", "w", stdout)) _exit(127);
        execv(QVT415_EXE, argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage ru {};
    if (wait4(pid, &status, 0, &ru) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return ru.ru_maxrss;
}

// What a run gets besides its arguments: the text of its standard input
// (the answers to its prompts, one a line) and environment variables.
struct RunEnv {
    std::string input;
    std::vector<std::pair<std::string, std::string>> env;
};

inline Result run(const ScratchDir& dir, const std::vector<std::string>& args, const RunEnv& with,
                  const std::string& logName = "qvilog.txt") {
    dir.write(".stdin.txt", with.input);
    std::string prefix = "env";
    for (const auto& kv : with.env) prefix += " " + quote(kv.first + "=" + kv.second);
    Result r = run(dir, args, logName, prefix, ".stdin.txt");
    std::remove(dir.file(".stdin.txt").c_str());
    return r;
}

}  // namespace clitest
