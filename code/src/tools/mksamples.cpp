// Writes one Display file of every measurement group, made from the default
// settings and synthetic data of the right shape, into the folder given as
// the argument: fft.41d (the spectrum of a sine in noise), time.41d (a time
// record), octave.41d (a third-octave display), sweep.41d (a swept-sine
// frequency response), order.41d (an order spectrum) and histo.41d (a
// histogram). The files are written by the program's own Display writer.
// It also writes waterfall.41w, a waterfall file of several traces per
// channel (the spectra of a sine that runs up in frequency), laid out
// section by section with its settings block made by the list serializers;
// and, through the program's own Capture/Arb writer, cap1.41c and cap2.41c
// (a capture of each input channel) and arb.41c (a source waveform).
// With --bench it writes instead the large inputs of the benchmarks:
// fft800.41d (an 800-line spectrum), time1024.41d (a 1024-point time
// record), bigcap.41c (a capture of 2048 kilo-points) and bigwf.41w (a
// waterfall of 2048 traces per channel).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "capture/ascrd.h"
#include "capture/capwrt.h"
#include "capture/wfrd.h"
#include "display/trcwrt.h"
#include "model/axis.h"
#include "model/disp_m.h"
#include "model/trace.h"
#include "settings/actlist.h"
#include "settings/startup.h"
#include "streams/disk_m.h"
#include "streams/flwrt.h"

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
    short fftLines = -1;  // fftLineStat choice, -1 the default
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

const Sample kBenchSamples[] = {
    {"fft800.41d", 0, 0, 2, fillSpectrum, 3},  // "FFT 1", 800 lines
    {"time1024.41d", 0, 4, 2, fillTime},       // "Time 1", 1024 points
};

const Sample kSamples[] = {
    {"fft.41d", 0, 0, 2, fillSpectrum},   // "FFT 1"
    {"time.41d", 0, 4, 2, fillTime},      // "Time 1" (the FFT group's average count)
    {"octave.41d", 2, 33, 25, fillOctave},  // "Oct. ch1"
    {"sweep.41d", 3, 47, 0, fillSweep},   // "Freq. Resp."
    {"order.41d", 4, 53, 2, fillOrder},   // "Lin Spec 1"
    {"histo.41d", 5, 72, 0, fillHisto},   // "Histo 1"
};


// A fixed save time keeps the files reproducible: 22 December 2026, 12:mm.
time1 savedAt(int8_t minute) {
    time1 t;
    t.sec = t.AL_sec = 0;
    t.min = t.AL_min = minute;
    t.hrs = t.AL_hrs = 12;
    t.weekday = 3;
    t.day = 22;
    t.month = 12;
    t.year = 126;
    return t;
}

short writeSample(const Sample& s, const std::string& dir) {
    resetAllLists();
    measGroup[0].setData(s.group);
    fftMeas[0].setRange(s.group);
    fftMeas[0].setData(s.meas);
    if (s.fftLines >= 0) fftLineStat[0].setData(s.fftLines);

    TraceLord.prepForData(savedAt(0));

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

// ---------------------------------------------------------------- waterfall

int kWfTraces = 8;  // traces per channel; the bench waterfall holds more

// One sine per trace, at 5 kHz + 5 kHz x trace on channel A and twice that
// on channel B (half as strong), on a noise floor.
void fillRunUp(std::vector<float>& d, int n, xAxisT* ax, Noise& nz, int ch, int trace) {
    static const double lobe[5] = {0.05, 0.5, 1.0, 0.5, 0.05};
    const double f0 = (ch + 1) * 5000.0 * (trace + 1), amp = ch ? 0.5 : 1.0;
    for (int i = 0; i < n; ++i) {
        double f = ax ? ax->xAxisVal(static_cast<short>(i)) : i;
        double a = 1e-4 * (1.0 + 0.5 * nz.next()), ph = kPi * nz.next();
        int k = static_cast<int>(std::lround((f - f0) / 256.0));
        if (k >= -2 && k <= 2) a += amp * lobe[k + 2];
        put(d, i, a * std::cos(ph), a * std::sin(ph));
    }
}

// A memory block of n bytes of value v.
short putBlock(socket& out, long n, char v) {
    memPrt b(n);
    std::vector<char> bytes(static_cast<size_t>(n), v);
    b.sendBytes(bytes.data(), static_cast<unsigned long>(n));
    return b.Serialize(out, 1);
}

// Everything after the root header: the common header, the settings block,
// the skipped sections, the raw memory and the measurement vectors.
short buildWaterfall(memPrt& out, const time1& t) {
    const short meas[2] = {0, 1};  // "FFT 1", "FFT 2"
    for (short d = 0; d < 2; ++d) {
        measGroup[d].setData(0);
        fftMeas[d].setRange(0);
        fftMeas[d].setData(meas[d]);
    }
    TraceLord.generateDisplayInfo();
    const int32_t n = TraceLord.getArrayLen();
    if (n <= 0 || n > TraceMgr::kMaxPoints) return 1;

    memPrt block(wfLayout::kBlockCap);
    uint32_t D[2] = {1, 1};
    wfhdrType hdr[2];
    short r = 0;
    for (int c = 0; c < 2; ++c) {
        r |= le::u32(block, 1, D[c]);
        hdr[c].nAvail = kWfTraces;
        hdr[c].xtp = eFreqAxis;
    }
    for (wfhdrType& h : hdr) r |= h.Serialize(block, 1);
    int16_t G = 0;
    time1 saved = t;
    r |= le::i16(block, 1, G);
    r |= saved.Serialize(block, 1);
    for (short d = 0; d < 2; ++d) {
        for (short l : {filterLst, delayLst, measLst}) r |= SerializeActList(l, &block, 1, d, kLive, 1);
        r |= SerializeActList(viewLst, &block, 1, d, kLive, 0);
        MEASDEF md = *fftMeas[d].getMeasDef(meas[d], 1);
        r |= SerializeMeasDef(block, 1, md);
    }
    r |= SerializeActList(sourceLst, &block, 1, 0, kLive, 1);
    r |= SerializeActList(inputLst, &block, 1, 0, kLive, 0);
    r |= SerializeActList(triggerLst, &block, 1, 0, kLive, 0);

    QV415filetype type = WaterFallFile;
    r |= SerializeFileHeader(out, type, 1);
    r |= block.Serialize(out, 1);
    r |= SerializeStrID(out, wfLayout::kHeadersId, 1);
    for (const wfhdrType& h : hdr)
        for (uint32_t k = 0; k < (h.nAvail + wfLayout::kHeadersPerBlock - 1) / wfLayout::kHeadersPerBlock; ++k)
            r |= putBlock(out, 4 * wfLayout::kHeadersPerBlock, 0);
    r |= putBlock(out, 64, 0);
    for (uint32_t bits = gBasisBitMap[G][linkMode.getData(kLive) != 0 ? 1 : 0]; bits; bits &= bits - 1)
        r |= putBlock(out, 256, 0);
    std::vector<char> raw(wfLayout::kRawBlock, 0);
    for (int c = 0; c < 2; ++c) {
        r |= SerializeStrID(out, wfLayout::kDataId, 1);
        for (uint32_t k = 0; k < D[c]; ++k) r |= out.sendBytes(raw.data(), raw.size());
    }

    xAxisT* ax = TraceLord.makeXAxis();
    Noise nz;
    std::vector<float> data(2 * static_cast<size_t>(n));
    for (int c = 0; c < 2; ++c) {
        r |= SerializeStrID(out, wfLayout::kVectorsId, 1);
        int16_t count = kWfTraces;
        r |= le::i16(out, 1, count);
        for (int k = 0; k < kWfTraces; ++k) {
            int32_t w[32] = {};
            w[0] = n;
            w[12] = 2;  // averages
            for (int32_t& x : w) r |= le::i32(out, 1, x);
            fillRunUp(data, n, ax, nz, c, k);
            for (float& x : data) r |= le::f32(out, 1, x);
        }
    }
    delete ax;
    return r;
}

// Writes a built stream behind its multi-disk root header.
class CStreamWriter : public CFileWriter {
public:
    explicit CStreamWriter(const memPrt& stream) : mStream(stream) {}
    short spit(const char* name) override {
        if (openfile(name)) return 1;
        const unsigned long n = static_cast<unsigned long>(mStream.getLen());
        if (mSoc->writeRootHeader(MultiDiskHeader::kSize + n) || mSoc->sendBytes(mStream.getBase(), n)) return 1;
        return commitfile();
    }

private:
    const memPrt& mStream;
};

short writeWaterfall(const std::string& dir, const char* name) {
    resetAllLists();
    memPrt stream(64 * 1024 + 2L * kWfTraces * (128 + 8L * 1025));  // 800 lines at most
    short r = buildWaterfall(stream, savedAt(30));
    resetAllLists();
    if (r) return r;
    CStreamWriter w(stream);
    r = w.spit((dir + "/" + name).c_str());
    w.finish();
    return r;
}

// ---------------------------------------------------------------- captures

// A record made from a signal: value(t, noise) in volts (a capture) or in
// fractions of full scale (a waveform), t in seconds.
struct CaptureSample {
    const char* file;
    int16_t bufType;
    int16_t lenKpts;
    int16_t rateStep;  // /N: the sampling rate is 262144 Hz / 2^rateStep
    int16_t range;     // input range in dBVpk
    double (*value)(double t, Noise& nz);
};

// 0.5 V at 1 kHz and 0.1 V at 3 kHz in a little noise.
double twoTones(double t, Noise& nz) {
    return 0.5 * std::sin(2 * kPi * 1000.0 * t) + 0.1 * std::sin(2 * kPi * 3000.0 * t) + 0.005 * nz.next();
}

// The ring of a struck structure: 2 V at 2.5 kHz, decaying in 10 ms.
double ringDown(double t, Noise& nz) {
    return 2.0 * std::exp(-t / 0.01) * std::sin(2 * kPi * 2500.0 * t) + 0.002 * nz.next();
}

// A linear chirp from 100 Hz to 10 kHz at 80 % of full scale.
double chirp(double t, Noise&) {
    const double span = 8192 / 262144.0;
    return 0.8 * std::sin(2 * kPi * (100.0 * t + 0.5 * (10000.0 - 100.0) / span * t * t));
}

const CaptureSample kCaptures[] = {
    {"cap1.41c", 0, 4, 0, 0, twoTones},   // channel 1, full span
    {"cap2.41c", 1, 4, 2, 10, ringDown},  // channel 2, a quarter of full span
    {"arb.41c", 2, 8, 0, 0, chirp},       // source waveform
};

const CaptureSample kBenchCapture = {"bigcap.41c", 0, 2048, 0, 0, twoTones};

// Samples of a signal, block by block.
class CSignalSource : public CSampleSource {
public:
    explicit CSignalSource(const CaptureSample& s) : mSample(s) {
        mRate = 262144.0 / static_cast<double>(1 << s.rateStep);
        mFullScale = s.bufType == capfile::kBufArb ? 1.0 : std::pow(10.0, s.range / 20.0);
    }
    short fetchNextBlk(int32_t* buf) override {
        for (int32_t i = 0; i < capfile::kBlkSamples; ++i, ++mNext)
            buf[i] = CAsciiReader::toFixed(mSample.value(mNext / mRate, mNoise) / mFullScale);
        return 0;
    }

private:
    const CaptureSample& mSample;
    Noise mNoise;
    double mRate = 1.0;
    double mFullScale = 1.0;
    long mNext = 0;
};

short writeCapture(const CaptureSample& s, const std::string& dir) {
    gCapArbInfo = gDefaultCapArb;
    gCapArbInfo.mLenKpts = s.lenKpts;
    gCapArbInfo.mSampleFreq = static_cast<int16_t>(19 - s.rateStep);
    gCapArbInfo.mChRng[0] = gCapArbInfo.mChRng[1] = s.range;
    gCapArbInfo.mTime = savedAt(45);
    CSignalSource source(s);
    CCapArbWriter w(&source, s.bufType);
    short r = w.spit((dir + "/" + s.file).c_str());
    w.finish();
    return r;
}

}  // namespace

// The large inputs of the benchmarks.
int writeBenchInputs(const char* dir) {
    int failed = 0;
    const auto report = [&](short r, const char* file) {
        if (r) std::fprintf(stderr, "mksamples: could not write %s/%s\n", dir, file);
        else std::printf("%s/%s\n", dir, file);
        failed |= r != 0;
    };
    for (const Sample& s : kBenchSamples) report(writeSample(s, dir), s.file);
    kWfTraces = 2048;
    report(writeWaterfall(dir, "bigwf.41w"), "bigwf.41w");
    report(writeCapture(kBenchCapture, dir), kBenchCapture.file);
    return failed;
}

int main(int argc, char** argv) {
    const bool bench = argc == 3 && std::string(argv[1]) == "--bench";
    // A lone word that starts with '-' is an option we do not know (such as
    // --help), not a folder to fill.
    if ((argc != 2 && !bench) || (argc == 2 && argv[1][0] == '-')) {
        std::fprintf(stderr, "usage: mksamples [--bench] folder\n");
        return 2;
    }
    if (bench) {
        std::error_code ec;
        std::filesystem::create_directories(argv[2], ec);
        InitialLord.initialize();
        return writeBenchInputs(argv[2]);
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
    if (writeWaterfall(argv[1], "waterfall.41w")) {
        std::fprintf(stderr, "mksamples: could not write %s/waterfall.41w\n", argv[1]);
        failed = 1;
    } else {
        std::printf("%s/waterfall.41w\n", argv[1]);
    }
    for (const CaptureSample& s : kCaptures) {
        if (writeCapture(s, argv[1])) {
            std::fprintf(stderr, "mksamples: could not write %s/%s\n", argv[1], s.file);
            failed = 1;
        } else {
            std::printf("%s/%s\n", argv[1], s.file);
        }
    }
    return failed;
}
