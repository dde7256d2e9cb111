// Damaged Display files through the whole program.
//
// Valid Display files (the sample generator's files of every measurement
// group, and builder files with a reference vector, an RPM vector and the
// older model's settings) are damaged in a fixed, seeded way: cut at every
// section boundary of the body and at a few other offsets, single bytes and
// words changed at every field of the file header, the settings buffer's
// leading fields, its lists and the vector headers (with the checksums made
// right again, so that the damage reaches the code behind them), huge and
// negative lengths. Each variant is converted to ASCII, Display, MAT and UFF
// by the built program. Every run has to end by itself with exit code 0 or 1
// (no signal, no sanitizer report, no hang); exit code 1 comes with a logged
// failure line and exit code 0 without one and with an output file; the
// input file is left as it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/cli_runner.h"
#include "support/damage_run.h"
#include "support/disk_header.h"
#include "support/dispfile_builder.h"
#include "support/older_display.h"

namespace {

using dispfile::ByteVec;

using damage::runTool;
using damage::ToolRun;
using damage::withLog;

const char kNoUffType[] = "Translation of this measurement type to UFF is not supported";

// The outputs every variant is converted to: options and output file name.
struct Output {
    const char* option;  // nullptr: the default (ASCII)
    const char* outName;
};
// The Display output gets a name of its own: converting a Display file onto
// itself is allowed, and the input would not stay as it was.
const Output kOutputs[] = {
    {nullptr, "in.asc"}, {"/O41d", "out.41d"}, {"/Omat", "in.mat"}, {"/Ouff", "in.uff"}};

// How a run ended, with the input file in.41d.
std::string problemsOf(const ToolRun& r, const clitest::ScratchDir& dir, const std::string& input,
                       const std::string& outName) {
    return damage::problemsOf(r, dir, {{"in.41d", input}}, outName);
}

// Converts one variant to every output and checks how each run ends; true
// when every run ended as it should (else one failure names what went wrong).
bool checkVariant(const std::string& what, const ByteVec& bytes, bool mustConvert = false) {
    const std::string input(bytes.begin(), bytes.end());
    std::string problems;
    for (const Output& o : kOutputs) {
        clitest::ScratchDir dir;
        dir.write("in.41d", input);
        std::vector<std::string> args;
        if (o.option) args.push_back(o.option);
        args.push_back("in.41d");
        if (o.option && std::strcmp(o.option, "/O41d") == 0) args.push_back(o.outName);
        const ToolRun r = runTool(dir, args);

        std::string p = problemsOf(r, dir, input, o.outName);
        // A valid file converts, except to UFF for the measurements it has no
        // function type for.
        bool noUff = false;
        for (const std::string& l : r.log) noUff = noUff || l == kNoUffType;
        if (mustConvert && r.code != 0 && !(noUff && std::strcmp(o.outName, "in.uff") == 0))
            p += " not converted;";
        if (!p.empty()) problems += std::string("\n  ") + (o.option ? o.option : "ASCII") + ":" + p + withLog(r);
    }
    if (problems.empty()) return true;
    ADD_FAILURE() << what << problems;
    return false;
}

// ---- the layout of a Display file, read from its bytes ------------------------

uint32_t rd32(const ByteVec& b, size_t at) { return dispfile::rd32(b, at); }
void wr16(ByteVec& b, size_t at, int32_t v) {
    b.at(at) = static_cast<uint8_t>(v & 0xFF);
    b.at(at + 1) = static_cast<uint8_t>((v >> 8) & 0xFF);
}
void wr32(ByteVec& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.at(at + static_cast<size_t>(i)) = static_cast<uint8_t>(v >> (8 * i));
}

constexpr size_t kFileType = 21, kSettingsId = 23, kSettingsLen = 39, kSettings = 43;
constexpr size_t kVecIdLen = 14, kVecHdrLen = 128, kDataIdLen = 12;

// Offsets of the sections of a valid file: the body, one or two vectors, the
// leading fields of the settings buffer and the start of each stored list.
struct Layout {
    size_t settingsLen = 0;  // L
    size_t checksum = 0, valRf = 0;
    struct Vec {
        size_t id, hdr, sum, dataId, data;
        int32_t points;
    };
    std::vector<Vec> vecs;
    bool older = false;
    std::map<std::string, size_t> fields;  // settings-buffer offsets of the leading fields
    std::vector<std::pair<std::string, size_t>> lists;  // heading, settings-buffer offset

    explicit Layout(const ByteVec& b) {
        settingsLen = rd32(b, kSettingsLen);
        checksum = kSettings + settingsLen;
        valRf = checksum + 1;
        const int16_t ref = static_cast<int16_t>(dispfile::rd16(b, valRf));
        size_t p = valRf + 2;
        const ByteVec s(b.begin() + kSettings, b.begin() + static_cast<long>(checksum));
        older = static_cast<int16_t>(dispfile::rd16(s, 0)) != -1;
        if (!older) {
            const std::string head(s.begin() + 2, s.begin() + 22);
            int plat = 0, pao = 0;
            older = std::sscanf(head.c_str(), "plat%d pao%d", &plat, &pao) == 2 && pao <= 4;
        }
        for (int k = 0; k < ((older ? ref - 1 : ref) != 0 ? 2 : 1); ++k) {
            Vec v;
            v.id = p;
            v.hdr = p + kVecIdLen;
            v.sum = v.hdr + kVecHdrLen;
            v.dataId = v.sum + 4;
            v.data = v.dataId + kDataIdLen;
            v.points = static_cast<int16_t>(dispfile::rd16(b, v.hdr));
            vecs.push_back(v);
            p = v.data + 8 * static_cast<size_t>(v.points);
        }
        const bool versionHeader = static_cast<int16_t>(dispfile::rd16(s, 0)) == -1;
        size_t f = 0;
        if (versionHeader) {
            fields["flag"] = 0;
            fields["head"] = 2;
            f = 22;
        }
        fields["measGp"] = f;
        if (older) {
            fields["oldXType"] = f + 2;
            fields["dispLen"] = f + 5;
            fields["arryLen"] = f + 7;
            fields["winFlag"] = f + 11;
        } else {
            fields["dispLen"] = 24;
            fields["arryLen"] = 26;
            fields["md.BNC"] = 30;
            fields["md.x_axis"] = 33;
            fields["md.units"] = 37;
            fields["reserved"] = 77;
            fields["time"] = 79;
        }
        static const char* const kHeadings[] = {
            "Filter List:", "Delay List:",      "Meas Settings:",  "View Settings:",   "File List:",
            "Source Settings:", "Input Settings:", "Trigger Settings:"};
        const std::string text(s.begin(), s.end());
        for (const char* h : kHeadings) {
            size_t at = text.find(h);
            if (at != std::string::npos) lists.emplace_back(h, at);
        }
    }
};

// Makes the settings checksum and the vector header checksums right again
// for the bytes as they are now, with the layout of the valid file.
void fixChecksums(ByteVec& b, const Layout& lay) {
    if (lay.checksum < b.size()) {
        ByteVec s(b.begin() + kSettings, b.begin() + static_cast<long>(lay.checksum));
        b[lay.checksum] = dispfile::xorSum(s);
    }
    for (const Layout::Vec& v : lay.vecs) {
        if (v.sum + 4 > b.size()) continue;
        std::array<int32_t, 32> h;
        for (int i = 0; i < 32; ++i) h[static_cast<size_t>(i)] = static_cast<int32_t>(rd32(b, v.hdr + 4 * static_cast<size_t>(i)));
        wr32(b, v.sum, dispfile::vecHeaderSum(h));
    }
}

// ---- the damage ------------------------------------------------------------------

struct Variant {
    std::string what;
    ByteVec bytes;
};

// Awkward values for int16 and int32 fields.
const int32_t kWords[] = {0, 1, -1, 2, 7, 12, 100, 0x7FFF, -0x8000, 0xFFFF, 0x10000, 0x7FFFFFFF,
                          static_cast<int32_t>(0x80000000u)};

class Damage {
public:
    Damage(const ByteVec& good, uint32_t seed) : mGood(good), mLay(good), mRng(seed) {}

    std::vector<Variant> variants() {
        truncations();
        settingsCuts();
        fileFields();
        settingsFields();
        listFields();
        vectorFields();
        return std::move(mOut);
    }

private:
    uint32_t pick(uint32_t n) { return n ? static_cast<uint32_t>(mRng() % n) : 0; }
    int32_t anyWord() { return kWords[pick(sizeof kWords / sizeof kWords[0])]; }
    uint8_t otherByte(uint8_t b) { return static_cast<uint8_t>(b ^ (1 + pick(255))); }

    void add(const std::string& what, ByteVec b) { mOut.push_back({what, std::move(b)}); }
    // A change inside the checked blocks, with the checksums made right.
    void addFixed(const std::string& what, ByteVec b) {
        fixChecksums(b, mLay);
        add(what, std::move(b));
    }
    void cut(size_t n, const std::string& what) {
        if (n >= mGood.size()) return;
        add("cut at " + std::to_string(n) + " (" + what + ")", ByteVec(mGood.begin(), mGood.begin() + static_cast<long>(n)));
    }

    // The file cut at each section boundary of the body and at a few
    // offsets chosen by the generator.
    void truncations() {
        cut(0, "empty");
        cut(1 + pick(20), "identification text");
        cut(kFileType, "file type");
        cut(kSettingsId + 1 + pick(15), "settings identification");
        cut(kSettingsLen, "settings length");
        cut(kSettings + pick(static_cast<uint32_t>(mLay.settingsLen)), "settings buffer");
        cut(mLay.checksum, "settings checksum");
        cut(mLay.valRf + 1, "valRf");
        for (size_t k = 0; k < mLay.vecs.size(); ++k) {
            const Layout::Vec& v = mLay.vecs[k];
            const std::string n = " of vector " + std::to_string(k);
            cut(v.id, "identification" + n);
            cut(v.hdr + 4 * pick(32), "header" + n);
            cut(v.sum + 2, "header checksum" + n);
            cut(v.dataId, "data identification" + n);
            cut(v.data + 4, "first point" + n);
        }
        cut(mGood.size() - 1, "last byte");
        for (int i = 0; i < 2; ++i) cut(pick(static_cast<uint32_t>(mGood.size())), "anywhere");
    }

    // The settings buffer cut (its length and checksum following) at a
    // leading field, at a list heading and inside a list.
    void settingsCuts() {
        auto cutSettings = [&](size_t n, const std::string& what) {
            if (n >= mLay.settingsLen) return;
            ByteVec b(mGood.begin(), mGood.begin() + static_cast<long>(kSettings + n));
            b.insert(b.end(), mGood.begin() + static_cast<long>(mLay.checksum), mGood.end());
            wr32(b, kSettingsLen, static_cast<uint32_t>(n));
            ByteVec s(b.begin() + kSettings, b.begin() + static_cast<long>(kSettings + n));
            b[kSettings + n] = dispfile::xorSum(s);
            add("settings cut at " + std::to_string(n) + " (" + what + ")", std::move(b));
        };
        auto f = mLay.fields.begin();
        std::advance(f, pick(static_cast<uint32_t>(mLay.fields.size())));
        cutSettings(f->second + 1, "inside " + f->first);
        if (!mLay.lists.empty()) {
            const auto& l = mLay.lists[pick(static_cast<uint32_t>(mLay.lists.size()))];
            cutSettings(l.second, "at " + l.first);
            const auto& m = mLay.lists[pick(static_cast<uint32_t>(mLay.lists.size()))];
            cutSettings(m.second + m.first.size() + 2 + pick(20), "inside " + m.first);
        }
        cutSettings(mLay.settingsLen - 14, "trailer");
    }

    // The common header, the settings identification and length, valRf.
    void fileFields() {
        ByteVec b = mGood;
        size_t at = pick(21);
        b[at] = otherByte(b[at]);
        add("identification text byte " + std::to_string(at), b);
        static const int16_t kTypes[] = {1, 2, 3, -1, 4};
        b = mGood;
        int16_t t = kTypes[pick(5)];
        wr16(b, kFileType, t);
        add("file type " + std::to_string(t), b);
        b = mGood;
        at = kSettingsId + pick(16);
        b[at] = otherByte(b[at]);
        add("settings identification byte " + std::to_string(at), b);
        // Huge, negative and near lengths of the settings buffer.
        const int32_t L = static_cast<int32_t>(mLay.settingsLen);
        const int32_t lens[] = {-1, static_cast<int32_t>(0x80000000u), 0x7FFFFFFF, 1025, 0, L - 1, L + 1};
        for (int i = 0; i < 3; ++i) {
            b = mGood;
            int32_t n = lens[pick(7)];
            wr32(b, kSettingsLen, static_cast<uint32_t>(n));
            add("settings length " + std::to_string(n), b);
        }
        static const int16_t kRefs[] = {1, 2, 3, -1, 0x7FFF, 0};
        b = mGood;
        int16_t v = kRefs[pick(6)];
        wr16(b, mLay.valRf, v);
        add("valRf " + std::to_string(v), b);
    }

    // Every leading field of the settings buffer: a changed byte for the
    // texts and the measurement definition, an awkward value for the
    // numbers.
    void settingsFields() {
        for (const auto& f : mLay.fields) {
            ByteVec b = mGood;
            const size_t at = kSettings + f.second;
            std::string what = "settings " + f.first;
            if (f.first == "head" || f.first == "time" || f.first.rfind("md.", 0) == 0) {
                const size_t k = at + (f.first == "head" ? pick(20) : f.first == "time" ? pick(14) : 0);
                b[k] = f.first == "md.x_axis" ? static_cast<uint8_t>(anyWord()) : otherByte(b[k]);
                what += " byte " + std::to_string(k - kSettings) + " = " + std::to_string(b[k]);
            } else if (f.first == "arryLen") {
                const int32_t v = anyWord();
                wr32(b, at, static_cast<uint32_t>(v));
                what += " " + std::to_string(v);
            } else {
                const int32_t v = anyWord();
                wr16(b, at, v);
                what += " " + std::to_string(static_cast<int16_t>(v));
            }
            addFixed(what, b);
        }
    }

    // One change per stored list: its heading, its version, the group word
    // or one word of its objects.
    void listFields() {
        for (const auto& l : mLay.lists) {
            ByteVec b = mGood;
            const size_t at = kSettings + l.second;
            const size_t ver = at + l.first.size();
            std::string what = "list " + l.first;
            switch (pick(4)) {
            case 0: {
                const size_t k = at + pick(static_cast<uint32_t>(l.first.size()));
                b[k] = otherByte(b[k]);
                what += " heading byte " + std::to_string(k - at);
                break;
            }
            case 1: {
                static const int16_t kVers[] = {0, 1, 3, 4, 6, -1, 0x7FFF};
                const int16_t v = kVers[pick(7)];
                wr16(b, ver, v);
                what += " version " + std::to_string(v);
                break;
            }
            default: {
                const size_t k = ver + 2 + 2 * pick(24);
                if (k + 2 > mLay.checksum) return;
                const int32_t v = anyWord();
                wr16(b, k, v);
                what += " word at " + std::to_string(k - ver) + " = " + std::to_string(static_cast<int16_t>(v));
                break;
            }
            }
            addFixed(what, b);
        }
    }

    // Each vector: identification texts, the point count (word 0), the
    // averages (word 12), one other word, a broken checksum and a point
    // that is not a number.
    void vectorFields() {
        for (size_t k = 0; k < mLay.vecs.size(); ++k) {
            const Layout::Vec& v = mLay.vecs[k];
            const std::string n = "vector " + std::to_string(k) + " ";
            ByteVec b = mGood;
            size_t at = v.id + pick(kVecIdLen);
            b[at] = otherByte(b[at]);
            add(n + "identification byte", b);
            b = mGood;
            at = v.dataId + pick(kDataIdLen);
            b[at] = otherByte(b[at]);
            add(n + "data identification byte", b);

            const int32_t counts[] = {0, 1, v.points - 1, v.points + 1, -1, 0x7FFF, 0x8000,
                                      0x10000 + v.points, 0x7FFFFFFF};
            for (int i = 0; i < 2; ++i) {
                b = mGood;
                const int32_t c = counts[pick(9)];
                wr32(b, v.hdr, static_cast<uint32_t>(c));
                addFixed(n + "word 0 = " + std::to_string(c), b);
            }
            b = mGood;
            int32_t w = anyWord();
            wr32(b, v.hdr + 48, static_cast<uint32_t>(w));
            addFixed(n + "word 12 = " + std::to_string(w), b);
            b = mGood;
            const size_t word = 1 + pick(31);
            w = anyWord();
            wr32(b, v.hdr + 4 * word, static_cast<uint32_t>(w));
            addFixed(n + "word " + std::to_string(word) + " = " + std::to_string(w), b);
            b = mGood;
            at = v.hdr + pick(kVecHdrLen);
            b[at] = otherByte(b[at]);
            add(n + "header byte without its checksum", b);
            if (v.points > 0) {
                b = mGood;
                static const uint32_t kOdd[] = {0x7FC00000u, 0x7F800000u, 0xFF800000u, 0x7F7FFFFFu, 0x00000001u};
                at = v.data + 4 * pick(2 * static_cast<uint32_t>(v.points));
                wr32(b, at, kOdd[pick(5)]);
                add(n + "odd float at " + std::to_string(at), b);
            }
        }
    }

    const ByteVec mGood;
    const Layout mLay;
    std::mt19937 mRng;
    std::vector<Variant> mOut;
};

// ---- the valid files -------------------------------------------------------------

ByteVec sampleFile(const std::string& name) {
    clitest::ScratchDir dir;
    const std::string cmd = clitest::quote(std::string(QVT415_TOOLS_DIR) + "/mksamples") + " " +
                            clitest::quote(dir.path()) + " > /dev/null";
    if (std::system(cmd.c_str()) != 0) return {};
    const std::string s = dir.read(name + ".41d");
    return ByteVec(s.begin(), s.end());
}

ByteVec goodFile(const std::string& name) {
    if (name == "correlation+reference") {
        dispfile::Builder b;
        b.measurement(19).lines(0);
        b.valRf = 1;
        return b.build().bytes;
    }
    if (name == "rpm") {
        dispfile::Builder b;
        b.measurement(61).orders(10.0f, 0.5f);
        b.valRf = 2;
        return b.build().bytes;
    }
    if (name == "older-fft") return olderfile::display(0).build().bytes;
    if (name == "older-swept") {
        dispfile::Builder b = olderfile::display(3);
        b.olderWithHeader = true;
        b.pao = 4;
        return b.build().bytes;
    }
    return sampleFile(name);
}

class DamagedDisplay : public testing::TestWithParam<const char*> {};

TEST_P(DamagedDisplay, EveryRunEndsCleanly) {
    const std::string name = GetParam();
    const ByteVec good = goodFile(name);
    ASSERT_GT(good.size(), 300u) << name;
    // The valid file itself converts to every output.
    ASSERT_TRUE(checkVariant(name + " as made", good, true));

    uint32_t seed = 4150;
    for (char c : name) seed = seed * 31 + static_cast<uint8_t>(c);
    int bad = 0;
    const std::vector<Variant> variants = Damage(good, seed).variants();
    for (const Variant& v : variants)
        if (!checkVariant(name + ": " + v.what, v.bytes) && ++bad == 5) return;
    std::printf("%zu variants\n", variants.size());
}

INSTANTIATE_TEST_SUITE_P(Sweep, DamagedDisplay,
                         testing::Values("fft", "time", "octave", "sweep", "order", "histo",
                                         "correlation+reference", "rpm", "older-fft", "older-swept"),
                         [](const testing::TestParamInfo<const char*>& i) {
                             std::string n = i.param;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

// ---- fixed cases ------------------------------------------------------------------

// A multi-disk header (disk, offset) in front of bytes.
ByteVec behindDiskHeader(int16_t disk, int32_t offset, const ByteVec& rest) {
    return bytes::cat({bytes::diskHeader(disk, static_cast<uint32_t>(rest.size()), offset, 0x7FFFFFFFu), rest});
}

ByteVec cutTo(ByteVec b, size_t n) {
    b.resize(n);
    return b;
}

ByteVec smallFft() {
    dispfile::Builder b;
    b.measurement(0).lines(0);
    return b.build().bytes;
}

// An RPM profile saved without the RPM vector its axis needs.
ByteVec rpmWithoutVector() {
    dispfile::Builder b;
    b.measurement(61).orders(10.0f, 0.5f);
    return b.build().bytes;
}

// Inputs that once ended badly, and multi-disk headers in front of a Display
// file, each run once with its own arguments.
TEST(DamagedDisplayCases, EndCleanlyWithTheirMessage) {
    struct Case {
        const char* what;
        ByteVec file;
        std::vector<std::string> args;
        const char* dataFile;  // contents of data.txt, or null
        int code;
        const char* message;   // a line the log must hold, or null
    } cases[] = {
        // Converted onto itself: the failing /Q load left the file empty.
        {"bad /Q data, Display file onto itself", smallFft(), {"/O41d", "/Qdata.txt", "in.41d", "in.41d"}, "x\r\n", 1,
         "Invalid Ascii Data Format"},
        {"bad /Q data, the input by a wildcard", smallFft(), {"/Qdata.txt", "i*.41d", "i*.41d"}, "2 1 x\r\n", 1,
         "Invalid Ascii Data Format"},
        // Converted onto itself: the refused write left the file empty.
        {"RPM profile without its RPM vector onto itself", rpmWithoutVector(), {"/O41d", "in.41d"}, nullptr, 1,
         "Error: Problem with output file "},
        {"RPM profile without its RPM vector to ASCII", rpmWithoutVector(), {"in.41d"}, nullptr, 0, nullptr},
        // Display files are not multi-disk files.
        {"Display file behind a multi-disk header", behindDiskHeader(1, 0, smallFft()), {"in.41d"}, nullptr, 1,
         "Invalid file format: process aborted"},
        {"Display file behind the header of disk 2", behindDiskHeader(2, 99980, smallFft()), {"in.41d"}, nullptr, 1,
         "Out of sequence Multi-disk file: Process aborted"},
        {"multi-disk header cut short", cutTo(behindDiskHeader(1, 0, {}), 12), {"in.41d"}, nullptr, 1,
         "Unknown input file format: Process aborted"},
    };
    for (const Case& c : cases) {
        clitest::ScratchDir dir;
        const std::string input(c.file.begin(), c.file.end());
        dir.write("in.41d", input);
        if (c.dataFile) dir.write("data.txt", c.dataFile);
        const ToolRun r = runTool(dir, c.args);
        const bool toDisplay = c.args[0] == "/O41d";
        EXPECT_EQ(problemsOf(r, dir, input, toDisplay ? "in.41d" : "in.asc"), "") << c.what << withLog(r);
        EXPECT_EQ(r.code, c.code) << c.what << withLog(r);
        bool logged = !c.message;
        for (const std::string& l : r.log) logged = logged || l == c.message;
        EXPECT_TRUE(logged) << c.what << withLog(r);
    }
}

}  // namespace
