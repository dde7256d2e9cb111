// Valid files of every input kind, built by the test-side builders: the
// fixtures the damage sweep cuts and changes, and the seeds of the fuzz
// targets. Each fixture knows where its sections begin (the sweep's
// boundaries) and where its headers or records end (the sweep's prefixes and
// complemented bytes); multi-disk fixtures come as their pieces.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "support/bytes.h"
#include "support/capfile_builder.h"
#include "support/dispfile_builder.h"
#include "support/older_display.h"
#include "support/sdffile_builder.h"
#include "support/wffile_builder.h"

namespace fixtures {

struct Fixture {
    std::string kind;                 // "display", "sdf", "waterfall", "capture", "ascii"
    std::string name;                 // unique within its kind
    std::vector<std::string> pieces;  // the file, or its pieces over several disks
    std::vector<size_t> boundaries;   // offsets in pieces[0] where sections begin
    size_t headerEnd = 0;             // end of the last header or record in pieces[0]
    // The first fixture of each kind, and of each form of a kind (the older
    // model's Display files): the one whose every header byte the sweep
    // takes.
    bool whole = false;
};

using bytes::str;

inline std::vector<size_t> offsetsOf(const std::map<std::string, size_t>& m) {
    std::vector<size_t> v;
    for (const auto& kv : m) v.push_back(kv.second);
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

// ---- Display files ------------------------------------------------------

inline Fixture display(const std::string& name, const dispfile::Builder& b) {
    const dispfile::Built f = b.build();
    // The sections are the file header, the settings block with its header
    // fields and lists, and the vectors; the parameter objects inside a list
    // are its fields (their bytes lie inside the swept header).
    std::map<std::string, size_t> sections;
    for (const auto& kv : f.offsets)
        if (kv.first.rfind("obj:", 0) != 0) sections.insert(kv);
    Fixture x{"display", name, {str(f.bytes)}, offsetsOf(sections), 0};
    // Everything up to the first point of the last vector is header.
    size_t last = 0;
    for (const auto& kv : f.offsets)
        if (kv.second < f.bytes.size()) last = std::max(last, kv.second);
    x.headerEnd = std::min(f.bytes.size(), last + 12);
    return x;
}

inline std::vector<Fixture> displays() {
    std::vector<Fixture> v;
    auto meas = [](int m) {
        dispfile::Builder b;
        b.measurement(m);
        return b;
    };
    dispfile::Builder fft = meas(0);
    fft.lines(0);
    v.push_back(display("fft", fft));
    v.push_back(display("time", meas(4)));
    dispfile::Builder corr = meas(19);
    corr.lines(0);
    corr.valRf = 1;
    v.push_back(display("correlation+reference", corr));
    dispfile::Builder oct = meas(33);
    oct.octaveBands(4, 9, 1);
    v.push_back(display("octave", oct));
    dispfile::Builder swept = meas(42);
    swept.sweepPoints(100);
    v.push_back(display("swept", swept));
    v.push_back(display("order", meas(53)));
    dispfile::Builder rpm = meas(61);
    rpm.orders(10.0f, 0.5f);
    rpm.valRf = 2;
    v.push_back(display("rpm", rpm));
    v.push_back(display("histogram", meas(72)));
    v.push_back(display("older-fft", olderfile::display(0)));
    v.front().whole = v.back().whole = true;
    v.push_back(display("older-octave", olderfile::display(2)));
    dispfile::Builder olderSwept = olderfile::display(3);
    olderSwept.olderWithHeader = true;
    olderSwept.pao = 4;
    v.push_back(display("older-swept", olderSwept));
    return v;
}

// ---- SDF files -----------------------------------------------------------

// A baseband spectrum of 400 lines at 102.4 kHz, complex points.
inline sdffile::File sdfSpectrum(int rev = 3) { return sdffile::basebandSpectrum(rev); }

inline Fixture sdf(const std::string& name, sdffile::File f) {
    const std::string bytes = f.build();
    std::vector<size_t> b = offsetsOf(f.offsets);
    b.insert(b.begin(), 2);  // the file header behind the format identifier
    return Fixture{"sdf", name, {bytes}, b, f.at("ydata") + 6};
}

inline std::vector<Fixture> sdfs() {
    namespace D = sdffile::D;
    namespace V = sdffile::V;
    std::vector<Fixture> v;
    v.push_back(sdf("spectrum", sdfSpectrum()));
    v.front().whole = true;
    v.push_back(sdf("spectrum-rev2", sdfSpectrum(2)));
    sdffile::File power = sdfSpectrum();
    power.data.i16(D::dataType, 2).i16(D::yIsComplex, 0);
    power.vec.i16(V::pwr0, 96);
    power.y.resize(401);
    v.push_back(sdf("power", power));
    sdffile::File withX = sdfSpectrum();
    withX.withScan = false;
    for (int i = 0; i < 401; ++i) withX.x.push_back(256.0f * static_cast<float>(i));
    v.push_back(sdf("x-values", withX));
    return v;
}

// ---- Waterfall files ---------------------------------------------------------

inline wffile::Builder waterfallTwoGroups() {
    wffile::Builder w;
    w.display[0].measurement(0).lines(0);
    w.display[1].measurement(54);
    w.traces[0] = wffile::rampTraces(5, 128);
    w.traces[1] = wffile::rampTraces(3, 256, 0.1f);
    return w;
}

inline std::vector<std::string> strs(const std::vector<dispfile::ByteVec>& pieces) {
    std::vector<std::string> out;
    for (const dispfile::ByteVec& p : pieces) out.push_back(str(p));
    return out;
}

inline std::vector<Fixture> waterfalls() {
    std::vector<Fixture> v;
    const dispfile::Built f = waterfallTwoGroups().build();
    const std::vector<size_t> b = offsetsOf(f.offsets);
    const size_t headerEnd = f.offsets.at("headersId");
    v.push_back(Fixture{"waterfall", "two-groups", {str(f.bytes)}, b, headerEnd, true});
    // Over three disks: cut inside the settings block and inside the raw data.
    const size_t data0 = f.offsets.at("raw0") - wffile::kRootSize;
    v.push_back(Fixture{"waterfall", "three-disks",
                        strs(wffile::splitPieces(f.bytes, {300, data0 + 5000})), b, headerEnd});
    wffile::Builder one;
    one.display[0].measurement(0).lines(0);
    one.traces[0] = wffile::rampTraces(2, 128);
    one.rawBlocks[1] = 0;
    const dispfile::Built g = one.build();
    v.push_back(Fixture{"waterfall", "channel-a", {str(g.bytes)}, offsetsOf(g.offsets), g.offsets.at("headersId")});
    return v;
}

// ---- Capture and Arb-waveform files ---------------------------------------

inline Fixture capture(const std::string& name, const capbuild::Built& f, std::vector<std::string> pieces = {}) {
    if (pieces.empty()) pieces.push_back(f.str());
    return Fixture{"capture", name, pieces, offsetsOf(f.offsets), f.at("samples")};
}

inline std::vector<Fixture> captures() {
    std::vector<Fixture> v;
    capbuild::Builder cap;
    cap.samples = capbuild::ramp(cap.recordSamples());
    const capbuild::Built c = cap.build();
    v.push_back(capture("capture", c));
    v.front().whole = true;
    capbuild::Builder ch2 = cap;
    ch2.bufType = 1;
    ch2.chRng[1] = -20;
    v.push_back(capture("channel-2", ch2.build()));
    capbuild::Builder arb = cap;
    arb.bufType = 2;
    arb.base = 0;
    arb.sampleFreq = 5;
    v.push_back(capture("arb", arb.build()));
    std::vector<std::string> pieces;
    for (const capbuild::Bytes& p : capbuild::split(c, {40, 4000})) pieces.push_back(str(p));
    v.push_back(capture("three-disks", c, pieces));
    return v;
}

// ---- ASCII sample files ----------------------------------------------------------

inline Fixture asciiText(const std::string& name, const std::string& text) {
    std::vector<size_t> b;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') b.push_back(i + 1);
    return Fixture{"ascii", name, {text}, b, text.size()};
}

inline std::vector<Fixture> asciis() {
    std::string column;
    for (int i = 0; i < 64; ++i) column += std::to_string((i % 17 - 8) / 8.0) + "\r\n";
    std::vector<Fixture> v{asciiText("column", column),
                           asciiText("separators", " 1\t-1, 0.125\r\r\n\n1e-1 -.5E+0\r\n1.,+0.75")};
    v.front().whole = true;
    return v;
}

// ---- all ----------------------------------------------------------------------------

inline std::vector<Fixture> all() {
    std::vector<Fixture> v;
    for (auto* make : {displays, sdfs, waterfalls, captures, asciis})
        for (Fixture& f : make()) v.push_back(std::move(f));
    return v;
}

}  // namespace fixtures
