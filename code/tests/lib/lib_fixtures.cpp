// Writes the files the library tests read into the folder given as the
// argument, built from the file layouts by the test-side builders: Display
// files of every measurement group in several views, and Display files with
// engineering units on input 1 (one of them with a stored conversion from
// acceleration to velocity), and a Waterfall file with traces of two
// measurement groups of different lengths on its two channels, and SDF
// files (revisions 3 and 2) of a 400-line spectrum; Capture and
// Arb-waveform files; older-model Display files of an FFT (with a Hanning
// and with a force window), an octave and a swept-sine measurement.
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "support/dispfile_builder.h"
#include "support/older_display.h"
#include "support/sdffile_builder.h"
#include "support/wffile_builder.h"

namespace {

// Complex points whose magnitude and phase both change from point to point,
// none of them zero.
std::vector<float> turning(int points) {
    std::vector<float> v;
    for (int i = 0; i < points; ++i) {
        const double mag = 0.01 * (1 + (i * 7) % 23);
        const double ph = 0.37 * i;
        v.push_back(static_cast<float>(mag * std::cos(ph)));
        v.push_back(static_cast<float>(mag * std::sin(ph)));
    }
    return v;
}

// A Cap/Arb file: root header, common header of type 1, the 28-byte
// description block (length, bytes, checksum), kpts x 1024 int32 samples,
// and the final 0x0A.
struct CapArb {
    const char* name;
    int16_t kpts, base, sampleFreq, rng0, rng1, bufType;
};

dispfile::ByteVec capArbFile(const CapArb& c) {
    using namespace dispfile;
    ByteVec desc;
    put16(desc, c.kpts);
    put16(desc, c.base);
    put16(desc, c.sampleFreq);
    put16(desc, c.rng0);
    put16(desc, c.rng1);
    const ByteVec saveTime = {1, 2, 3, 4, 5, 6, 7, 8, 9, 97, 0, 0, 0, 0};
    putBytes(desc, saveTime);
    put16(desc, 0);  // no tachometer
    put16(desc, c.bufType);
    ByteVec body;
    putText(body, "QV415 Cap/Arb File\x1Av1");
    put16(body, 1);
    put32(body, static_cast<uint32_t>(desc.size()));
    putBytes(body, desc);
    put8(body, xorSum(desc));
    // Samples across the whole range, full scale and -1.25 included.
    for (int i = 0; i < 1024 * c.kpts; ++i) {
        int32_t s = static_cast<int32_t>((static_cast<int64_t>(i) * 2654435761LL) % 2147483647LL) - 1073741824;
        if (i == 1) s = 858993459;
        if (i == 2) s = -1073741824;
        put32(body, static_cast<uint32_t>(s));
    }
    put8(body, 0x0A);
    const uint32_t total = static_cast<uint32_t>(wffile::kRootSize + body.size());
    ByteVec file = wffile::rootHeader(1, total, 0, total - static_cast<uint32_t>(wffile::kRootSize));
    putBytes(file, body);
    return file;
}

const CapArb kCapArbs[] = {
    {"cap8.41c", 8, 1, 16, 4, -10, 0},   // channel 1, 32768 Hz, 4 dBVpk
    {"cap2ch2.41c", 2, 1, 19, 0, -10, 1},  // channel 2, 262144 Hz, -10 dBVpk
    {"arb.41c", 4, 0, 19, 6, 6, 2},       // a waveform, 256000 Hz
};

struct Fixture {
    const char* name;
    std::function<void(dispfile::Builder&)> setup;
};

const Fixture kDisplays[] = {
    {"fft.41d", [](dispfile::Builder& b) { b.measurement(0).view(0); }},
    {"fft_nyq.41d", [](dispfile::Builder& b) { b.measurement(2).view(7); }},
    {"corr.41d", [](dispfile::Builder& b) { b.measurement(19).view(3); }},
    {"oct.41d", [](dispfile::Builder& b) { b.measurement(33).view(0); }},
    {"sweep.41d", [](dispfile::Builder& b) { b.measurement(42).view(8).setEnum("sweepTypeStat", 1); }},  // log sweep
    {"order.41d", [](dispfile::Builder& b) { b.measurement(53).view(1); }},
    {"histo.41d", [](dispfile::Builder& b) { b.measurement(72).view(3); }},
    // Input 1 in m/s^2, shown converted to m/s.
    {"fft_eu.41d", [](dispfile::Builder& b) {
         b.measurement(0).view(0).setEnum("euOnBnc0", 1).setEnum("tdcrCnvrtBnc0", 1);
     }},
    // Input 1 in Pa, for dB SPL.
    {"fft_pas.41d", [](dispfile::Builder& b) {
         b.measurement(0).view(0).setEnum("euOnBnc0", 1).setEnum("euLblBnc0", 12);
     }},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lib_fixtures folder\n");
        return 2;
    }
    const std::string dir = argv[1];
    int failed = 0;
    for (const Fixture& f : kDisplays) {
        dispfile::Builder b;
        f.setup(b);
        b.trace = turning(b.arrayLen());
        if (!b.build().writeTo(dir + "/" + f.name)) {
            std::fprintf(stderr, "cannot write %s/%s\n", dir.c_str(), f.name);
            failed = 1;
        }
    }
    // Older-model displays, by the kind of olderfile::display; the FFT ones
    // with a Hanning or a force window (its length not in the file) on both
    // inputs.
    const struct {
        const char* name;
        int kind;
        int window;
    } kOlder[] = {{"old_fft.41d", 0, 2}, {"old_force.41d", 0, 5}, {"old_oct.41d", 2, 0},
                  {"old_sweep.41d", 3, 0}};
    for (const auto& o : kOlder) {
        dispfile::Builder b = olderfile::display(o.kind);
        if (o.kind == 0) {
            olderfile::FftMs p;
            p.code = 0;
            p.lines = 2;
            p.winA = p.winB = o.window;
            if (o.window == 5) p.rngA = p.rngB = 0;  // the FFT windows
            b.olderLists = dispfile::cat({olderfile::msFft(p), olderfile::vw(), olderfile::fileList(),
                                          olderfile::src(0), olderfile::inp(), olderfile::trg()});
        }
        b.trace = turning(b.arrayLen());
        if (!b.build().writeTo(dir + "/" + o.name)) {
            std::fprintf(stderr, "cannot write %s/%s\n", dir.c_str(), o.name);
            failed = 1;
        }
    }
    // Channel A: six traces of 128 points (101 shown); channel B: four
    // traces of 512 points (401 shown) of another measurement.
    wffile::Builder w;
    w.display[0].measurement(0).lines(0);
    w.display[1].measurement(1);
    for (int k = 0; k < 6; ++k) w.traces[0].push_back(turning(128 + k));
    for (auto& t : w.traces[0]) t.resize(2 * 128);
    for (int k = 0; k < 4; ++k) w.traces[1].push_back(turning(512 + 3 * k));
    for (auto& t : w.traces[1]) t.resize(2 * 512);
    if (!w.build().writeTo(dir + "/wf.41w")) {
        std::fprintf(stderr, "cannot write %s/wf.41w\n", dir.c_str());
        failed = 1;
    }
    for (const CapArb& c : kCapArbs) {
        const dispfile::ByteVec bytes = capArbFile(c);
        FILE* out = std::fopen((dir + "/" + c.name).c_str(), "wb");
        if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s/%s\n", dir.c_str(), c.name);
            failed = 1;
        }
        if (out) std::fclose(out);
    }

    // The SDF spectrum: 401 complex points, 256 Hz apart, in a file of
    // revision 3 and one of revision 2 (which has only the 16-bit counts).
    for (int rev : {3, 2}) {
        sdffile::File sdf(rev);
        sdf.meas.i16(sdffile::M::measType, 3).f64(sdffile::M::centerFreq, 51200.0).f64(sdffile::M::spanFreq, 131072.0);
        sdf.meas.f32(sdffile::M::centerFreqOld, 51200.0f).f32(sdffile::M::spanFreqOld, 131072.0f);
        sdf.meas.i32(sdffile::M::blockSize, 1024).i16(sdffile::M::stopFreqIndexOld, 400);
        sdf.data.i16(sdffile::D::domain, 0).i16(sdffile::D::dataType, 1).f64(sdffile::D::deltaX, 256.0);
        sdf.data.f32(sdffile::D::deltaXOld, 256.0f);
        sdf.data.i16(sdffile::D::numPointsOld, 401).i16(sdffile::D::lastValidOld, 400);
        if (rev == 3) {
            sdf.meas.i32(sdffile::M::stopFreqIndex, 400);
            sdf.data.i32(sdffile::D::numPoints, 401).i32(sdffile::D::lastValid, 400);
        }
        sdf.vec.i16(sdffile::V::channel0, 0).i16(sdffile::V::pwr0, 48);
        sdf.y = turning(401);
        const std::string bytes = sdf.build();
        const std::string name = dir + (rev == 3 ? "/fft.dat" : "/fft_v2.dat");
        FILE* out = std::fopen(name.c_str(), "wb");
        if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", name.c_str());
            failed = 1;
        }
        if (out) std::fclose(out);
    }
    return failed;
}
