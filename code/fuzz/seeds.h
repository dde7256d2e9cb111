// Seed inputs of the fuzz targets, from the test-side builders of
// code/tests/support: the seed generator writes them at build time, and the
// /Q data target takes its Display file from here.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "fuzz/harness.h"
#include "support/fixture_catalog.h"

namespace seeds {

using Seed = std::pair<std::string, std::string>;  // file name, bytes

// The Display file the /Q data target loads its points into (32 points).
inline std::string qdataDisplay() {
    dispfile::Builder b;
    b.measurement(4);
    return fixtures::display("qdata", b).pieces[0];
}

// A fixture as one fuzz input: its pieces joined by the next-disk mark.
inline std::string joined(const fixtures::Fixture& f) {
    std::string s;
    for (size_t k = 0; k < f.pieces.size(); ++k) s += (k ? fuzzrun::kNextDisk : "") + f.pieces[k];
    return s;
}

inline std::vector<Seed> ofKind(const std::string& kind) {
    std::vector<Seed> v;
    for (const fixtures::Fixture& f : fixtures::all())
        if (f.kind == kind) v.emplace_back(f.name, joined(f));
    return v;
}

inline std::string words(const std::vector<std::string>& w) {
    std::string s;
    for (size_t k = 0; k < w.size(); ++k) s += (k ? std::string(1, '\0') : "") + w[k];
    return s;
}

// Option texts worth starting from: every switch with a value of its own.
inline std::vector<std::vector<std::string>> optionLines() {
    return {{"/Oasc", "in.41d", "out.asc"},
            {"/O41d", "/Qdata.txt", "in.41d", "out.41d"},
            {"/Omat", "/Cx,r,i", "/Ulin,rms,rad", "in.41d"},
            {"/Ouff", "/Mref:1:+x,resp:2:-z", "in.41d"},
            {"/Ocap", "/L3", "/I7", "/N5", "/B0", "in.txt"},
            {"/Oarb", "/L2048", "/I-51", "in.txt", "out.41a"},
            {"/Owat", "/Wb", "/S3", "/R-1", "in.41w"},
            {"/D", "/H2", "/P7", "/K2", "/Fform", "/Gname", "/T1:2.5:V", "in.41d"},
            {"/V100", "/A", "/J", "/Elog.txt", "in.41d"},
            {"-Oasc", "-Cx", "--", "-in.41d"},
            {"/?"},
            {"/Oasc/Cx,m/K1", "i*.41d", "*.asc"}};
}

inline std::vector<Seed> forTarget(const std::string& target) {
    if (target == "display" || target == "sdf" || target == "waterfall" || target == "capture" || target == "ascii")
        return ofKind(target);
    std::vector<Seed> v;
    if (target == "qdata") {
        v = {{"counted", "32 1 2 3 4 5 6 7 8\r\n"}, {"none", "0\r\n"}, {"short", "3 1.5 -2e3 .5\n"},
             {"blank-separated", "2\t1\r\n2 3\r\n4\r\n"}};
        std::string full = "32";
        for (int i = 0; i < 64; ++i) full += " " + std::to_string(i * 0.25);
        v.emplace_back("full", full + "\r\n");
    } else if (target == "inifile" || target == "cmdline") {
        int n = 0;
        for (const std::vector<std::string>& w : optionLines()) {
            std::string text;
            if (target == "cmdline") {
                text = words(w);
            } else {
                for (const std::string& s : w) text += s + (++n % 3 ? " " : "\r\n");
            }
            v.emplace_back("options" + std::to_string(v.size()), text);
        }
    } else if (target == "libread") {
        // A request (64 bytes), the buffer size (uint32), then the display.
        for (int form = 1; form <= 9; ++form) {
            std::string req(64, '\0');
            req[0] = 64;
            req[4] = 13;
            req[6] = static_cast<char>(form);
            req[8] = static_cast<char>(form % 3);   // units: pk/rms/pp
            req[14] = static_cast<char>(form % 2 ? 9 : 1);
            req[16] = static_cast<char>(form % 2 ? 9 : 2);
            std::string size(4, '\0');
            size[1] = static_cast<char>(form == 2 ? 0x01 : 0x40);  // 256 or 16384 bytes
            const std::vector<fixtures::Fixture> d = fixtures::displays();
            v.emplace_back("request" + std::to_string(form), req + size + d[static_cast<size_t>(form) % d.size()].pieces[0]);
        }
        v.emplace_back("sdf", v[0].second.substr(0, 68) + ofKind("sdf")[0].second);
    }
    return v;
}

}  // namespace seeds
