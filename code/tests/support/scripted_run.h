// Runs the built qvt415 with extra environment variables and a script of
// console answers on standard input (one answer a line), as a user at the
// disk prompts would type them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/cli_runner.h"

namespace clitest {

inline Result runScripted(const ScratchDir& dir, const std::vector<std::string>& args,
                          const std::map<std::string, std::string>& env, const std::string& answers) {
    dir.write(".answers.txt", answers);
    std::string cmd = "cd " + quote(dir.path()) + " && env";
    for (const auto& kv : env) cmd += " " + kv.first + "=" + quote(kv.second);
    cmd += " " + quote(QVT415_EXE);
    for (const std::string& a : args) cmd += " " + quote(a);
    cmd += " > .screen.txt 2>&1 < .answers.txt";
    int st = std::system(cmd.c_str());
    Result r;
    r.rc = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.screen = dir.lines(".screen.txt");
    std::remove(dir.file(".screen.txt").c_str());
    std::remove(dir.file(".answers.txt").c_str());
    r.log = dir.lines("qvilog.txt");
    return r;
}

}  // namespace clitest
