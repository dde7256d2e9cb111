// Test-side builder of older-model Display files: the six older settings
// lists laid out field by field (heading, version, then each field in
// order), put into a dispfile::Builder in the older form. It shares no code
// with the production readers.
#pragma once

#include <string>

#include "support/dispfile_builder.h"

namespace olderfile {

using dispfile::ByteVec;
using dispfile::cat;
using dispfile::e16;
using dispfile::e32;
using dispfile::ef32;

inline ByteVec fill(size_t n, uint8_t b) { return ByteVec(n, b); }
inline ByteVec text(const char* s) {
    ByteVec b;
    dispfile::putText(b, s);
    return b;
}
inline ByteVec head(const char* heading) { return cat({text(heading), e16(4)}); }
// A stored frequency: uint32 count, float64 hertz.
inline ByteVec frq(double hz) {
    return dispfile::efreq(static_cast<uint32_t>(hz * 4096.0), hz);
}
// A span: index, then two float64 that the reader drops.
inline ByteVec span(int index) {
    ByteVec b = e16(index);
    dispfile::putF64(b, 1.0);
    dispfile::putF64(b, 2.0);
    return b;
}

// Measurement list: heading, version, 2 spare bytes, layout selector, the
// 14-byte measurement block (older code first), EU settings, frequency base,
// then the part of the layout.
inline ByteVec measList(int layout, int code) {
    ByteVec common = cat({head("Meas Settings:"), fill(2, 0), e16(layout), e16(code), fill(12, 0),
                          e16(1), e16(0),                                  // euOnBnc0, euOnBnc1
                          e16(3), e16(1),                                  // euLblBnc0, euLblBnc1
                          dispfile::estr("PSI", 7), dispfile::estr("IN", 7),  // userLblBnc0, 1
                          ef32(2.5f), ef32(1.0f),                          // euPVltBnc0, 1
                          e16(1)});                                        // fftBaseStat
    if (layout == 0)
        return cat({common, frq(30000.0), frq(1000.0), frq(50000.0),       // F1, F2, F3
                    span(17), e16(2),                                      // spanAct, fftLineStat
                    e16(2), e16(0), e16(2), e16(0),                        // windowStat A, B
                    e16(0), e16(0), e16(1), e16(2), e16(1), e16(0),        // averaging words
                    e16(8), ef32(50.0f), e16(0), e16(0), ef32(1.0f),       // nAvg .. avgPrVwTime
                    fill(8, 0), ef32(0.5f),                                // ddxWindow
                    dispfile::estr("", 41), dispfile::estr("", 41)});
    if (layout == 1)
        return cat({common, e16(0), e16(0), fill(10, 0),                   // octLinAvgMod, octImpulse
                    e16(1), e16(0), e16(0),                                // modeOctStat .. octConfLvl
                    e16(4), e16(9), ef32(2.0f), e16(1),                    // octSpan, octIntegT, octAvgType
                    dispfile::estr("", 41), dispfile::estr("", 41)});
    return cat({common, e16(100), e16(0), e32(5), e32(20),                 // points, reps, settle, integ
                ef32(100.0f), ef32(5000.0f), e32(7), e32(9),               // start, stop, times
                e16(0), e16(2), ef32(0.25f), ef32(0.75f), e16(0), ef32(0.5f)});
}

// View list: the view (108 bytes), older unit code, marker, waterfall and
// scale settings.
inline ByteVec viewList() {
    ByteVec view = e16(0);
    for (int u = 1; u <= 9; ++u) view = cat({view, e16(u)});
    for (int s = 0; s < 22; ++s) view = cat({view, ef32(static_cast<float>(s))});
    return cat({head("View Settings:"), view, e16(5), fill(2, 0),
                e16(0), e16(55), e16(-20), e16(0), e16(0), e16(0),         // waterfall
                e16(1), e16(0), e16(0), e16(0), e16(0), e16(0),            // markers
                ef32(0.0f), ef32(0.0f),                                    // relX, relY
                e16(1), e16(0), e16(0), e16(0), e16(0), e16(0),            // harmonics, bands
                fill(12, 0), e16(0), e16(1), e16(10),                      // wfDisplayOn .. wfPerView
                ef32(-80.0f), ef32(90.0f), ef32(0.0f), ef32(1.0f),         // scales
                ef32(0.0f), ef32(1.0f), e32(0),                            // scaleNyActY, pan
                e16(1), e16(0), e16(1), e16(1), e16(0), e16(0),            // zoom .. tdcrCnvrtBnc0
                ef32(0.0f)});                                              // phaseMinAct
}

inline ByteVec fileList() {
    return cat({head("File List:"), e16(0), dispfile::estr("NODE", 11), e16(1), e16(6),
                dispfile::estr("RESP", 11), e16(2), e16(6)});
}

// Source list for older layout g (0 FFT, 2 octave, 3 swept sine).
inline ByteVec sourceList(int g) {
    ByteVec b = cat({head("Source Settings:"), fill(2, 0)});
    if (g == 3)
        return cat({b, e16(1000), e16(500), ef32(2.0f), ef32(-1.5f), e16(2000), e16(0), ef32(0.5f),
                    e16(0), e16(0)});
    b = cat({b, e16(0)});                                                  // srcOnAct
    if (g == 2) b = cat({b, ef32(0.5f)});                                  // octCycle
    b = cat({b, e16(0), frq(100.0), frq(200.0), e16(1000), e16(0), e16(0), e16(2500),
             ef32(50.0f), e16(0)});
    if (g != 2) b = cat({b, e16(3000), ef32(25.0f), e16(0)});              // chirp
    return cat({b, e16(7000), e16(1), span(15), e32(0), e16(300), e16(0)});
}

inline ByteVec inputList() {
    return cat({head("Input Settings:"), ef32(600.0f), e16(0), e16(1), e16(0), e16(0), e16(1),
                e16(0), e16(0), e16(0), e16(0), e16(0), e16(0), e16(0), e16(0), e32(0), e16(250),
                e16(0), e16(0), e16(10), e16(10)});
}

inline ByteVec triggerList() {
    return cat({head("Trigger Settings:"), e16(0), e16(0), e16(0), e16(0), e16(9), e16(9), e16(0),
                e32(0), e32(0)});
}

// An older-model display: "FFT 1" with 400 lines (kind 0), the first
// octave measurement (kind 2) or the first swept-sine one (kind 3).
inline dispfile::Builder display(int kind) {
    dispfile::Builder b;
    b.older = true;
    int layout = 0, code = 0;
    if (kind == 2) {
        b.measurement(33).octaveBands(4, 9, 1);
        layout = 1;
        code = 21;
    } else if (kind == 3) {
        b.measurement(42).sweepPoints(100);
        layout = 2;
        code = 30;
    } else {
        b.measurement(0).lines(2);
    }
    ByteVec lists = cat({measList(layout, code), viewList(), fileList(), sourceList(kind), inputList(),
                         triggerList()});
    b.olderLists = lists;
    b.olderXType = static_cast<int16_t>(dispfile::measRow(b.meas()).xAxis);
    return b;
}

}  // namespace olderfile
