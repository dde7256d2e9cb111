// Writes one Display file of every measurement group, made from the default
// settings and synthetic data of the right shape, into the folder given as
// the argument: fft.41d (the spectrum of a sine in noise), time.41d (a time
// record), octave.41d (a third-octave display), sweep.41d (a swept-sine
// frequency response), order.41d (an order spectrum) and histo.41d (a
// histogram). The files are written by the program's own Display writer.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "display/trcwrt.h"
#include "model/axis.h"
#include "model/disp_m.h"
#include "model/trace.h"
#include "settings/actlist.h"
#include "settings/startup.h"

namespace {

constexpr double kPi = 3.14159265358979;

// Deterministic noise, uniform in [-1, 1).
class Noise {
public:
    double next() {
        mState = mState * 1664525u + 1013904223u;
        return (mState >> 8) / 8388608.0 - 1.0;
    }

private:
    uint32_t mState = 12345u;
};

struct Sample {
    const char* file;
    short group;
    short meas;
    int32_t avgWord;  // vector header word 12: averages (octave: 4 ms steps)
    // Point i of n (real, imaginary); x is the point's x value.
    void (*fill)(std::vector<float>& d, int n, xAxisT* ax, Noise& nz);
};

void put(std::vector<float>& d, int i, double re, double im) {
    d[2 * static_cast<size_t>(i)] = static_cast<float>(re);
    d[2 * static_cast<size_t>(i) + 1] = static_cast<float>(im);
}

// A 1 Vpk sine at 10240 Hz on a noise floor, windowed over five bins.
void fillSpectrum(std::vector<float>& d, int n, xAxisT* ax, Noise& nz) {
    static const double lobe[5] = {0.05, 0.5, 1.0, 0.5, 0.05};
    for (int i = 0; i < n; ++i) {
        double f = ax ? ax->xAxisVal(static_cast<short>(i)) : i;
        double a = 1e-4 * (1.0 + 0.5 * nz.next()), ph = kPi * nz.next();
        int k = static_cast<int>(std::lround((f - 10240.0) / 256.0));
        if (k >= -2 && k <= 2) a += lobe[k + 2];
        put(d, i, a * std::cos(ph), a * std::sin(ph));
    }
}

// 0.5 V at 1 kHz plus noise.
void fillTime(std::vector<float>& d, int n, xAxisT* ax, Noise& nz) {
    for (int i = 0; i < n; ++i) {
        double t = ax ? ax->xAxisVal(static_cast<short>(i)) : 0.0;
        put(d, i, 0.5 * std::sin(2 * kPi * 1000.0 * t) + 0.01 * nz.next(), 0.0);
    }
}

// Band powers of pink noise: the same power in every band.
void fillOctave(std::vector<float>& d, int n, xAxisT*, Noise& nz) {
    for (int i = 0; i < n; ++i) put(d, i, 1e-3 * (1.0 + 0.1 * nz.next()), 0.0);
}

// A resonance at 5 kHz with 5 % damping.
void fillSweep(std::vector<float>& d, int n, xAxisT* ax, Noise&) {
    for (int i = 0; i < n; ++i) {
        double r = (ax ? ax->xAxisVal(static_cast<short>(i)) : 1000.0) / 5000.0;
        double re = 1.0 - r * r, im = 2.0 * 0.05 * r, den = re * re + im * im;
        put(d, i, re / den, -im / den);
    }
}

// Orders 1, 2 and 3 on a noise floor.
void fillOrder(std::vector<float>& d, int n, xAxisT* ax, Noise& nz) {
    for (int i = 0; i < n; ++i) {
        double o = ax ? ax->xAxisVal(static_cast<short>(i)) : 0.0;
        double a = 1e-3 * (1.0 + 0.5 * nz.next());
        for (int k = 1; k <= 3; ++k)
            if (std::fabs(o - k) < 0.05) a += 1.0 / (k * k);
        put(d, i, a, 0.0);
    }
}

// Counts of a normal distribution around 0 V.
void fillHisto(std::vector<float>& d, int n, xAxisT*, Noise&) {
    for (int i = 0; i < n; ++i) {
        double z = (i - n / 2.0) / (n / 10.0);
        put(d, i, std::floor(1000.0 * std::exp(-0.5 * z * z)), 0.0);
    }
}

const Sample kSamples[] = {
    {"fft.41d", 0, 0, 2, fillSpectrum},   // "FFT 1"
    {"time.41d", 0, 4, 2, fillTime},      // "Time 1" (the FFT group's average count)
    {"octave.41d", 2, 33, 25, fillOctave},  // "Oct. ch1"
    {"sweep.41d", 3, 47, 0, fillSweep},   // "Freq. Resp."
    {"order.41d", 4, 53, 2, fillOrder},   // "Lin Spec 1"
    {"histo.41d", 5, 72, 0, fillHisto},   // "Histo 1"
};

// Every list back to its defaults, committed.
void resetSettings() {
    for (short l = filterLst; l <= fileLst; ++l) SlotMoveAnActList(kDead, kLive, l, 2);
    for (short l = filterLst; l <= fileLst; ++l) CommitActList(l, 2);
}

short writeSample(const Sample& s, const std::string& dir) {
    resetSettings();
    measGroup[0].setData(s.group);
    fftMeas[0].setRange(s.group);
    fftMeas[0].setData(s.meas);

    time1 t;  // a fixed save time keeps the files reproducible
    t.sec = t.AL_sec = 0;
    t.min = t.AL_min = 0;
    t.hrs = t.AL_hrs = 12;
    t.weekday = 3;
    t.day = 22;
    t.month = 12;
    t.year = 126;
    TraceLord.prepForData(t);

    int32_t hdr[32] = {};
    hdr[12] = s.avgWord;
    TraceLord.setVecHeader(hdr, 0);

    const int n = TraceLord.getArrayLen();
    if (n <= 0 || n > TraceMgr::kMaxPoints) return 1;
    std::vector<float> data(2 * static_cast<size_t>(n), 0.0f);
    Noise nz;
    xAxisT* ax = TraceLord.makeXAxis();
    s.fill(data, n, ax, nz);
    delete ax;
    TraceLord.setData(data.data(), static_cast<short>(n), 0);

    std::string path = dir + "/" + s.file;
    CTraceWriter w;
    short r = w.spit(path.c_str());
    w.finish();
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mksamples folder\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(argv[1], ec);  // a missing folder is made
    InitialLord.initialize();
    int failed = 0;
    for (const Sample& s : kSamples) {
        if (writeSample(s, argv[1])) {
            std::fprintf(stderr, "mksamples: could not write %s/%s\n", argv[1], s.file);
            failed = 1;
        } else {
            std::printf("%s/%s\n", argv[1], s.file);
        }
    }
    return failed;
}
