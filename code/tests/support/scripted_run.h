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
    std::string prefix = "env";
    for (const auto& kv : env) prefix += " " + kv.first + "=" + quote(kv.second);
    Result r = run(dir, args, "qvilog.txt", prefix, ".answers.txt");
    std::remove(dir.file(".answers.txt").c_str());
    return r;
}

}  // namespace clitest
