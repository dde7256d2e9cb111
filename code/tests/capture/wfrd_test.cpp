#include <gtest/gtest.h>
#include "support/cli_runner.h"
#include "support/wffile_builder.h"
using clitest::ScratchDir;
TEST(Probe, Basic) {
    ScratchDir dir;
    wffile::Builder w;
    w.display[0].measurement(0);
    w.display[1].measurement(54);
    w.traces[0] = wffile::rampTraces(5, 512);
    w.traces[1] = wffile::rampTraces(3, 256);
    w.build().writeTo(dir.file("in.41w"));
    auto r = clitest::run(dir, {"in.41w", "out.asc"});
    for (auto& l : r.screen) std::printf("S: %s\n", l.c_str());
    auto L = dir.lines("out.asc");
    for (size_t i = 0; i < L.size() && i < 60; ++i) std::printf("%s\n", L[i].c_str());
    r = clitest::run(dir, {"/Wb", "in.41w", "outb.asc"});
    for (auto& l : r.screen) std::printf("S: %s\n", l.c_str());
    L = dir.lines("outb.asc");
    for (size_t i = 0; i < L.size() && i < 60; ++i) std::printf("%s\n", L[i].c_str());
}
