// Test-side builder of older-model Display files: the six older settings
// lists laid out field by field (heading, version, then each field in
// order), and a dispfile::Builder that carries them in the older form. It
// shares no code with the production readers.
#pragma once

#include <cstdint>

#include "support/dispfile_builder.h"

namespace olderfile {

using dispfile::ByteVec;
using dispfile::cat;
using dispfile::e16;
using dispfile::e32;
using dispfile::ef32;

inline ByteVec le16u(unsigned v) { return e16(static_cast<int32_t>(v & 0xFFFF)); }
inline ByteVec fill(size_t n, uint8_t b) { return ByteVec(n, b); }
// A string object of `size` bytes: text, then zeros.
inline ByteVec str(const char* s, int size) { return dispfile::estr(s, size); }
// A stored frequency: uint32 count, float64 hertz on the 102.4 kHz base.
inline ByteVec frq(double hz) { return dispfile::efreq(static_cast<uint32_t>(hz * 4096.0), hz); }
// A span: index, float64 span, float64 resolution (the doubles are dropped
// on reading, so their values do not matter here).
inline ByteVec span(int index) {
    ByteVec b = e16(index);
    dispfile::putF64(b, 1.0);
    dispfile::putF64(b, 2.0);
    return b;
}
inline ByteVec head(const char* heading, int version) {
    ByteVec b;
    dispfile::putText(b, heading);
    return cat({b, e16(version)});
}

// Measurement list, common part: heading, version, 2 spare bytes, layout
// selector G, the 14-byte measurement block (code M first), EU settings of
// both inputs, frequency base.
inline ByteVec msCommon(int version, int layout, int code) {
    return cat({head("Meas Settings:", version), fill(2, 0xEE), e16(layout), e16(code),
                fill(12, 0xEE),
                e16(1), e16(0),                          // euOnBnc0, euOnBnc1
                e16(3), e16(14),                         // euLblBnc0, euLblBnc1
                str("PSI", 7), str("INCH", 7),             // userLblBnc0, userLblBnc1
                ef32(2.5f), ef32(0.125f),                // euPVltBnc0, euPVltBnc1
                e16(1)});                                 // fftBaseStat: 102.4 kHz
}

struct FftMs {
    int version = 4;
    int code = 2;
    int span = 17;
    int lines = 3;
    int winA = 6, rngA = 1, winB = 10, rngB = 1;
    int w2 = 1, w3 = 2, w4 = 3;  // averaging words
};

// Measurement list with the FFT layout (G = 0). Span index 17 (the default)
// is 25.6 kHz; the start frequency (F2) is 1 kHz, the other two records are
// decoys that the start frequency overrides.
inline ByteVec msFft(const FftMs& p = {}) {
    return cat({msCommon(p.version, 0, p.code),
                frq(30000.0), frq(1000.0), frq(50000.0),   // F1, F2, F3
                span(p.span),                              // spanAct
                e16(p.lines),                             // fftLineStat
                e16(p.winA), e16(p.rngA),                // windowStat A
                e16(p.winB), e16(p.rngB),                // windowStat B
                e16(0), e16(0), e16(p.w2), e16(p.w3), e16(p.w4), e16(0),
                e16(77),                                  // nAvg
                ef32(25.0f),                              // overlapPct
                e16(1),                                   // ovldReject
                e16(2),                                   // avgPrView
                ef32(4.5f),                               // avgPrVwTime
                fill(8, 0xEE),
                ef32(0.75f),                              // ddxWindow
                str("slice 3", 41), str("exceed", 41)});   // wfSliceStr, wfExceedStr
}

// Measurement list with the octave layout (G = 1).
inline ByteVec msOct(int code = 21, int res = 2) {
    return cat({msCommon(4, 1, code),
                e16(1), e16(2),                          // octLinAvgMod, octImpulse
                fill(10, 0xEE),
                e16(res), e16(1), e16(3),               // modeOctStat, octChanMode, octConfLvl
                e16(4), e16(9),                          // octSpan: start, stop band
                ef32(2.0f),                               // octIntegT
                e16(3),                                   // octAvgType
                str("oct slice", 41), str("", 41)});
}

// Measurement list with the swept-sine layout (G = 2).
inline ByteVec msSwept(int code = 31, int points = 150) {
    return cat({msCommon(4, 2, code),
                e16(points), e16(0),                     // sweepPointsStat, sweepRepStat
                e32(5), e32(20),                         // sweepSettleC, sweepIntegC
                ef32(100.0f), ef32(5000.0f),             // sweepStartStat, sweepStopStat
                e32(7), e32(9),                          // sweepSettleT, sweepIntegT
                e16(1), e16(5),                          // sweepAutoResStat, sweepSkipsMax
                ef32(0.25f), ef32(0.75f),                // sweepStepUp, sweepStepDn
                e16(1),                                   // sweepTypeStat
                ef32(0.125f)});                           // ddxWindow
}

// View list: the view with its unit registrations and scales, the older
// display-unit code V (4 bytes), the marker and waterfall settings, the
// scales and the rest.
inline ByteVec vw(int version = 4, unsigned unitCode = 5) {
    ByteVec view = e16(2);
    for (int u = 1; u <= 9; ++u) view = cat({view, e16(u)});
    for (int s = 0; s < 22; ++s) view = cat({view, ef32(1.5f * static_cast<float>(s))});
    return cat({head("View Settings:", version), view,
                le16u(unitCode), fill(2, 0xEE),
                e16(1), e16(55), e16(-20), e16(1),     // wfReverse, wfHeight, wfAngle, wfFastOn
                e16(12), e16(1),                         // wfThresh, wfVisLines
                e16(2), e16(3), e16(2), e16(1),        // markerOn, Mode, Seek, Width
                e16(3), e16(1),                          // markerRel, markerXRon
                ef32(12.5f), ef32(-3.25f),               // relX, relY
                e16(7), e16(1), e16(4), e16(1),        // nHarms, bandRatM, nRdOut, rdMode
                e16(2), e16(1),                          // bandExclude, bandMod
                fill(12, 0xEE),
                e16(1), e16(3), e16(20),                // wfDisplayOn, nSides, wfPerView
                ef32(-80.0f), ef32(90.0f),               // scaleAct
                ef32(1.0f), ef32(2.0f),                  // scaleNyActX
                ef32(3.0f), ef32(4.0f),                  // scaleNyActY
                e32(1234),                                // pan
                e16(4), e16(1), e16(0), e16(2),        // zoom, fftX, fftGrid, fftGridDiv
                e16(1), e16(3),                          // psdUnits, tdcrCnvrtBnc0
                ef32(-90.0f)});                           // phaseMinAct
}

// A current-form file list (version 4 carries every object).
inline ByteVec fileList() {
    return cat({head("File List:", 4),
                e16(1),                                   // PromptForModal
                str("NODE7", 11), e16(7), e16(3),        // RefNodeName, Number, Direction
                str("RESP", 11), e16(9), e16(4)});       // RespNodeName, Number, Direction
}

// Source list for measurement group g.
inline ByteVec src(int g, int version = 4) {
    ByteVec b = cat({head("Source Settings:", version), fill(2, 0xEE)});
    if (g == 3)
        return cat({b,
                    le16u(0xFFFF), le16u(500),             // sweepAmp, sweepIdeal
                    ef32(2.0f), ef32(-1.5f),             // sweepUpperTol, sweepLowerTol
                    le16u(20000),                          // sweepMaxSource
                    e16(1), ef32(0.5f),                  // sweepRampOn, sweepRampRate
                    e16(1), e16(2)});                    // inpSrcStat, sweepAutoLevel
    b = cat({b, e16(1)});                                 // srcOnAct
    if (g == 2) b = cat({b, ef32(0.5f)});                 // octCycle
    b = cat({b, e16(2),                                   // srcTypeAct
             frq(100.0), frq(200.0),                       // sineFreq1, sineFreq2
             le16u(0xFFFF), le16u(1234), le16u(40000),     // srcAmpAct1, srcOffAct, srcAmpAct2
             le16u(2500),                                  // noiseAmp
             ef32(50.0f), e16(2)});                      // noiseBurst, noiseTypeStat
    if (g != 2)
        b = cat({b, le16u(3000), ef32(25.0f), e16(1)});  // chirpAmp, chirpBurst, chirpSource
    return cat({b, le16u(7000), e16(2),                   // arbAmp, arbSrc
                span(15),                                  // arbSam
                e32(99), e16(300), e16(1)});            // arbsrcStart, arbsrcLen, inpSrcStat
}

// Input list.
inline ByteVec inp(int version = 4) {
    return cat({head("Input Settings:", version),
                ef32(600.0f), e16(1),                    // dbmRef, autoOffMd
                e16(1), e16(1), e16(2),                 // in1 source, ground, coupling
                e16(1), e16(0), e16(1),                 // in2 source, ground, coupling
                e16(0), e16(1), e16(1), e16(0),        // aa1, aa2, aw1, aw2
                e16(1), e16(1),                          // arm1, arm2
                e32(4321), e16(250), e16(1), e16(1),   // playback start, len, mode, speed
                e16(10), e16(99)});                      // in1 and in2 range in dBV
}

// Trigger list; w0 is the older trigger mode, w1 the source, w2 the level.
inline ByteVec trg(int w0 = 2, int w1 = 3, int w2 = 200, int version = 4) {
    return cat({head("Trigger Settings:", version),
                e16(0),                                   // trgdSrcMod
                e16(w0), e16(w1), e16(w2), e16(9), e16(9),
                e16(1),                                   // trigSlope
                e32(100), e32(200)});                    // ch1Delay, ch2Delay bins
}

// All six lists of an FFT display, version 4 (so with a file list).
inline ByteVec allFft() { return cat({msFft(), vw(), fileList(), src(0), inp(), trg()}); }

// An older-model display: "FFT 1" with 400 lines (kind 0), the first
// octave measurement (kind 2) or the first swept-sine one (kind 3).
inline dispfile::Builder display(int kind) {
    dispfile::Builder b;
    b.older = true;
    ByteVec meas;
    if (kind == 2) {
        b.measurement(33).octaveBands(4, 9, 1);
        meas = msOct(21, 1);
    } else if (kind == 3) {
        b.measurement(42).sweepPoints(100);
        meas = msSwept(30, 100);
    } else {
        b.measurement(0).lines(2);
        FftMs p;
        p.code = 0;
        p.lines = 2;
        meas = msFft(p);
    }
    b.olderLists = cat({meas, vw(), fileList(), src(kind), inp(), trg()});
    b.olderXType = static_cast<int16_t>(dispfile::measRow(b.meas()).xAxis);
    return b;
}

}  // namespace olderfile
