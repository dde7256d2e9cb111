// Damaged files of every kind through the whole program.
//
// Each valid fixture of the catalogue (Display, SDF, Waterfall, Capture/Arb
// and ASCII sample files, multi-disk ones in their pieces) is damaged in a
// fixed way: cut at every section boundary +-2 and every byte there
// complemented; for one fixture of each kind (and of the older Display
// form), also cut at every length up to the end of its last header or record
// and every byte of them complemented; and bytes of the samples and traces
// behind the headers complemented or cut at offsets drawn with a fixed seed;
// the disk headers of later pieces get every byte complemented. Each variant
// is converted once by the built program, the outputs taken in turn. Every
// run has to end by itself with exit code 0 or 1 (no signal, no sanitizer
// report, no hang), with a failure line exactly when it fails and an output
// after a success, and every input file has to stay as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/damage_run.h"
#include "support/fixture_catalog.h"

namespace {

struct Output {
    std::vector<std::string> options;
    std::string outName;
};

// How the files of one kind are converted. The older model's Display files
// are swept on their own, beside the current ones.
struct KindRuns {
    const char* name;
    const char* kind;
    const char* ext;  // of the input file
    bool disks;       // read from disk folders (multi-disk input)
    std::vector<Output> outputs;
};

const KindRuns kKinds[] = {
    {"display", "display", "41d", false,
     {{{}, "out.asc"}, {{"/O41d"}, "out.41d"}, {{"/Osdf"}, "out.sdf"}, {{"/Omat"}, "out.mat"}, {{"/Ouff"}, "out.uff"}}},
    {"older_display", "display", "41d", false,
     {{{}, "out.asc"}, {{"/O41d"}, "out.41d"}, {{"/Osdf"}, "out.sdf"}, {{"/Omat"}, "out.mat"}, {{"/Ouff"}, "out.uff"}}},
    {"sdf", "sdf", "sdf", false, {{{}, "out.asc"}, {{"/O41d"}, "out.41d"}}},
    {"waterfall", "waterfall", "41w", true,
     {{{}, "out.asc"}, {{"/Wb", "/R-1"}, "out.asc"}, {{"/Ouff", "/R-1"}, "out.uff"}, {{"/Owat"}, "out.41w"}}},
    {"capture", "capture", "41c", true, {{{}, "out.asc"}, {{"/Ocap"}, "out.41c"}, {{"/Oarb"}, "out.41a"}}},
    {"ascii", "ascii", "txt", false, {{{"/Ocap", "/L2"}, "out.41c"}, {{"/Oarb", "/L4", "/B0", "/N5"}, "out.41a"}}},
};

const KindRuns& runsOf(const std::string& name) {
    for (const KindRuns& k : kKinds)
        if (name == k.name) return k;
    return kKinds[0];
}

bool sweptBy(const KindRuns& k, const fixtures::Fixture& f) {
    const bool older = f.name.rfind("older-", 0) == 0;
    return f.kind == k.kind && older == (std::string(k.name) == "older_display");
}

struct Variant {
    std::string what;
    std::vector<std::string> pieces;
};

// Random offsets behind the headers, drawn per fixture with a fixed seed.
constexpr int kSampledBytes = 24, kSampledCuts = 6;

// For a fixture marked whole, every length and byte of the headers too (else
// the boundaries and the sampled offsets alone).
std::vector<Variant> variantsOf(const fixtures::Fixture& f) {
    const bool whole = f.whole;
    std::vector<Variant> out;
    const std::string& good = f.pieces[0];
    const size_t size = good.size(), headerEnd = std::min(f.headerEnd, size);
    std::set<size_t> cuts, flips;
    for (size_t n = 0; whole && n < headerEnd; ++n) {
        cuts.insert(n);
        flips.insert(n);
    }
    for (size_t b : f.boundaries)
        for (long d = -2; d <= 2; ++d) {
            const long at = static_cast<long>(b) + d;
            if (at < 0 || static_cast<size_t>(at) >= size) continue;
            cuts.insert(static_cast<size_t>(at));
            flips.insert(static_cast<size_t>(at));
        }
    uint32_t seed = 4151;
    for (char c : f.kind + f.name) seed = seed * 31 + static_cast<uint8_t>(c);
    std::mt19937 rng(seed);
    if (size > headerEnd) {
        std::uniform_int_distribution<size_t> behind(headerEnd, size - 1);
        for (int i = 0; i < kSampledBytes; ++i) flips.insert(behind(rng));
        for (int i = 0; i < kSampledCuts; ++i) cuts.insert(behind(rng));
    }
    for (size_t n : cuts) {
        Variant v{"cut at " + std::to_string(n), f.pieces};
        v.pieces[0].resize(n);
        out.push_back(v);
    }
    for (size_t at : flips) {
        Variant v{"byte " + std::to_string(at) + " complemented", f.pieces};
        v.pieces[0][at] = static_cast<char>(~v.pieces[0][at]);
        out.push_back(v);
    }
    for (size_t k = 1; k < f.pieces.size(); ++k)
        for (size_t at = 0; at < 20 && at < f.pieces[k].size(); ++at) {
            Variant v{"disk " + std::to_string(k + 1) + " header byte " + std::to_string(at) + " complemented",
                      f.pieces};
            v.pieces[k][at] = static_cast<char>(~v.pieces[k][at]);
            out.push_back(v);
        }
    return out;
}

// Converts the pieces with one output in dir (emptied first); the problems
// found (empty when the run ended as it should). mustConvert: the run has to
// succeed.
std::string convert(const clitest::ScratchDir& dir, const KindRuns& k, const std::vector<std::string>& pieces,
                    const Output& o, bool mustConvert) {
    damage::clear(dir);
    std::map<std::string, std::string> inputs, env;
    const std::string name = std::string("in.") + k.ext;
    std::string input = name;
    if (k.disks) {
        for (size_t p = 0; p < pieces.size(); ++p) {
            const std::string folder = "disk" + std::to_string(p + 1);
            std::filesystem::create_directories(dir.file(folder));
            inputs[folder + "/" + name] = pieces[p];
        }
        input = "disk1/" + name;
        env["QVT415_DISK_DIR"] = "disk%d";
        std::string yes;
        for (size_t p = 0; p < 2 * pieces.size() + 2; ++p) yes += "y\n";
        dir.write(".answers.txt", yes);
    } else {
        inputs[name] = pieces[0];
    }
    for (const auto& in : inputs) dir.write(in.first, in.second);
    std::vector<std::string> args = o.options;
    args.push_back(input);
    args.push_back(o.outName);
    const damage::ToolRun r = damage::runTool(dir, args, env, k.disks ? ".answers.txt" : "");
    // A multi-disk output lands in the disk folders.
    const std::string outName = k.disks && !dir.exists(o.outName) ? "disk1/" + o.outName : o.outName;
    std::string p = damage::problemsOf(r, dir, inputs, outName);
    if (mustConvert && r.code != 0) p += " not converted;";
    if (p.empty()) return p;
    return clitest::argsLabel(args) + ":" + p + damage::withLog(r);
}

// Runs of one kind side by side: two at a time, as on a two-core machine.
constexpr unsigned kWorkers = 2;
constexpr size_t kMaxReported = 5;

class FixtureSweep : public testing::TestWithParam<const char*> {};

TEST_P(FixtureSweep, EveryRunEndsCleanly) {
    const KindRuns& k = runsOf(GetParam());
    std::vector<std::pair<std::string, std::vector<std::string>>> jobs;  // what, pieces
    std::vector<fixtures::Fixture> kind;
    for (fixtures::Fixture& f : fixtures::all())
        if (sweptBy(k, f)) kind.push_back(std::move(f));
    ASSERT_FALSE(kind.empty());
    // The valid fixtures themselves convert.
    for (const fixtures::Fixture& f : kind) {
        clitest::ScratchDir dir;
        const std::string p = convert(dir, k, f.pieces, k.outputs[0], true);
        ASSERT_EQ(p, "") << f.name << " as made";
    }
    // One fixture of the kind is swept whole, the others at their boundaries
    // and sampled offsets: that keeps a kind's sweep within two minutes on
    // two cores under the sanitizers.
    for (const fixtures::Fixture& f : kind)
        for (Variant& v : variantsOf(f)) jobs.emplace_back(f.name + ": " + v.what, std::move(v.pieces));

    std::atomic<size_t> next{0};
    std::mutex m;
    std::vector<std::string> problems;
    auto work = [&] {
        clitest::ScratchDir dir;
        for (size_t i; (i = next++) < jobs.size();) {
            const std::string p = convert(dir, k, jobs[i].second, k.outputs[i % k.outputs.size()], false);
            if (p.empty()) continue;
            std::lock_guard<std::mutex> lock(m);
            problems.push_back(jobs[i].first + ": " + p);
            if (problems.size() >= kMaxReported) next = jobs.size();
        }
    };
    std::vector<std::thread> workers;
    for (unsigned w = 0; w < kWorkers; ++w) workers.emplace_back(work);
    for (std::thread& t : workers) t.join();
    for (const std::string& p : problems) ADD_FAILURE() << p;
    std::printf("%s: %zu variants\n", k.name, jobs.size());
}

INSTANTIATE_TEST_SUITE_P(Kinds, FixtureSweep, testing::Values("display", "older_display", "sdf", "waterfall", "capture", "ascii"),
                         [](const testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

}  // namespace
