// Test-side builder of Display files.
//
// Writes a Display file byte by byte from the file layout alone: common
// header, "Settings Header:", the settings buffer (length, bytes, checksum),
// valRf, and one or two vectors (identification, 32-word header, header
// checksum, identification, complex points). The settings buffer holds the
// version header, the leading descriptive fields, the measurement
// definition, the save time, the eight stored lists (heading, version, group
// word where the list depends on the group, then each object's bytes) and the
// trailer. It shares no code with the production readers and writers.
//
// Typical use:
//   dispfile::Builder b;
//   b.measurement(2).lines(3).span(17);
//   b.trace = dispfile::ramp(b.arrayLen());
//   dispfile::Built f = b.build();
//   f.bytes[f.at("vecHdr0") + 5] ^= 1;   // damage one header byte
//   f.writeTo(path);
//
// Every object of every stored list carries its default bytes; override one
// with set()/setEnum()/setRngEnum()/setInt()/setLong()/setFloat()/setStr()
// (by object name, as in the parameter table). measurement() also sets the
// group, the range and the measurement definition; lines(), span(), base()
// and startCounts() keep the span and band objects consistent; arrayLen()
// and dispLen() give the lengths the settings imply.
//
// Damage: the public fields replace single values (headerFlag, pao,
// measGroupField, arrayLenField, measDefField, settingsLenField,
// settingsSumField, valRfField, traceWord0, traceHdrSum, ...);
// patchSettings edits the settings buffer before its length and checksum
// are taken, so damage inside it still passes the checksum; Built::at()
// gives the file offset of a named field for byte edits afterwards:
//   fileHeader fileType settingsId settingsLen settings settingsChecksum
//   valRf vecId0 vecHdr0 vecSum0 dataId0 data0 (and ...1 for the second
//   vector) end; inside the settings buffer set.flag set.head set.measGp
//   set.dispLen set.arryLen set.md set.reserved set.time set.trailer
//   (older form: set.oldXType set.winFlag set.lists), "list:<heading>" and
//   "obj:<object name>".
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/bytes.h"

namespace dispfile {

using ByteVec = bytes::Bytes;

// ---- little-endian field encoders (the shared ones of support/bytes.h) ----
using bytes::cat;
using bytes::put16;
using bytes::put32;
using bytes::put8;
using bytes::putBytes;
using bytes::putF32;
using bytes::putF64;
using bytes::putText;
using bytes::rd16;
using bytes::rd32;
inline ByteVec e16(int32_t v) { return bytes::le16(v); }
inline ByteVec e32(uint32_t v) { return bytes::le32(v); }
inline ByteVec ef32(float v) { return bytes::leF32(v); }

// A string object: maxLen + 1 bytes, text then zeros.
inline ByteVec estr(const char* s, int size) {
    ByteVec b(static_cast<size_t>(size), 0);
    for (int i = 0; i < size - 1 && s[i]; ++i) b[static_cast<size_t>(i)] = static_cast<uint8_t>(s[i]);
    return b;
}
// A frequency: uint32 count of 1/4096 Hz, float64 hertz.
inline ByteVec efreq(uint32_t counts, double hz) {
    ByteVec b;
    put32(b, counts);
    putF64(b, hz);
    return b;
}


// XOR checksum of a block, seeded with 0xB1.
inline uint8_t xorSum(const ByteVec& b) {
    uint8_t c = 0xB1;
    for (uint8_t x : b) c ^= x;
    return c;
}
// Checksum of a 32-word vector header: two 16-bit XOR accumulators from
// 0xB1B1, low halves into the low one, high halves into the high one.
inline uint32_t vecHeaderSum(const std::array<int32_t, 32>& h) {
    uint16_t lo = 0xB1B1, hi = 0xB1B1;
    for (int32_t w : h) {
        uint32_t u = static_cast<uint32_t>(w);
        lo ^= static_cast<uint16_t>(u & 0xFFFF);
        hi ^= static_cast<uint16_t>(u >> 16);
    }
    return (static_cast<uint32_t>(hi) << 16) | lo;
}

// ---- measurement definitions --------------------------------------------
// x-axis codes
enum : int8_t {
    kAxOTTime = -2, kAxTime = -1, kAxNull = 0, kAxFreq = 1, kAxOTFreq = 2, kAxCorr = 3,
    kAxCapture = 4, kAxSweep = 5, kAxHist = 6, kAxRpm = 7, kAxTrkOrd = 8, kAxOct = 9,
    kAxWFSlice = 11
};

struct MeasRow {
    uint8_t bnc, v2norm, dimsnless;
    int8_t xAxis;
    uint8_t winUsed, avg;
    const char* units;  // "atom^pwr atom^pwr ..."
};

// The 87 measurements, by number.
inline const MeasRow& measRow(int m) {
    static const MeasRow kFreq[] = {
        {1, 0, 0, kAxFreq, 1, 8, "2^1"},      {2, 0, 0, kAxFreq, 1, 8, "4^1"},
        {1, 1, 0, kAxFreq, 1, 8, "2^2"},      {2, 1, 0, kAxFreq, 1, 8, "4^2"},
        {1, 0, 0, kAxTime, 0, 0, "1^1"},      {2, 0, 0, kAxTime, 0, 0, "3^1"},
        {1, 0, 0, kAxTime, 1, 0, "1^1"},      {2, 0, 0, kAxTime, 1, 0, "3^1"},
        {3, 0, 0, kAxTime, 0, 0, "3^1"},      {3, 1, 1, kAxFreq, 1, 64, "1^2 1^-2"},
        {3, 1, 0, kAxFreq, 1, 8, "2^1 4^1"},  {3, 0, 1, kAxFreq, 1, 8, "4^1 2^-1"},
        {1, 0, 0, kAxCapture, 0, 0, "1^1"},   {2, 0, 0, kAxCapture, 0, 0, "3^1"},
    };
    static const MeasRow kUser = {0, 0, 1, kAxNull, 0, 0, ""};
    static const MeasRow kOctUser = {0, 1, 1, kAxNull, 0, 32, ""};
    static const MeasRow kCorr[] = {
        {1, 1, 0, kAxCorr, 1, 8, "1^2"}, {2, 1, 0, kAxCorr, 1, 8, "3^2"}, {3, 1, 0, kAxCorr, 1, 8, "1^1 3^1"}};
    static const MeasRow kOct[] = {{1, 1, 0, kAxOct, 0, 32, "1^2"}, {2, 1, 0, kAxOct, 0, 32, "3^2"}};
    static const MeasRow kSweep[] = {
        {1, 0, 0, kAxSweep, 0, 0, "2^1"},     {2, 0, 0, kAxSweep, 0, 0, "4^1"},
        {1, 1, 1, kAxSweep, 0, 0, "1^2 1^-2"}, {2, 1, 1, kAxSweep, 0, 0, "3^2 3^-2"},
        {3, 1, 0, kAxSweep, 0, 0, "2^1 4^1"}, {3, 0, 1, kAxSweep, 0, 0, "4^1 2^-1"}};
    static const MeasRow kOrder[] = {
        {1, 0, 0, kAxOTFreq, 1, 8, "2^1"}, {2, 0, 0, kAxOTFreq, 1, 8, "4^1"},
        {1, 1, 0, kAxOTFreq, 1, 8, "2^2"}, {2, 1, 0, kAxOTFreq, 1, 8, "4^2"},
        {1, 0, 0, kAxOTTime, 0, 8, "1^1"}, {2, 0, 0, kAxOTTime, 0, 8, "3^1"},
        {1, 0, 0, kAxOTTime, 1, 8, "1^1"}, {2, 0, 0, kAxOTTime, 1, 8, "3^1"},
        {0, 0, 0, kAxRpm, 0, 0, "5^1"},    {3, 0, 0, kAxOTTime, 0, 8, "3^1"},
        {1, 0, 0, kAxTrkOrd, 1, 8, "1^1"}, {1, 0, 0, kAxTrkOrd, 1, 8, "3^1"}};
    static const MeasRow kHist[] = {
        {1, 0, 1, kAxHist, 0, 0, "6^1"},  {2, 0, 1, kAxHist, 0, 0, "6^1"},
        {1, 0, 1, kAxHist, 0, 0, "1^-1"}, {2, 0, 1, kAxHist, 0, 0, "3^-1"},
        {1, 0, 1, kAxHist, 0, 0, ""},     {2, 0, 1, kAxHist, 0, 0, ""}};
    static const MeasRow kCap2Hist = {2, 0, 0, kAxCapture, 0, 0, "1^1"};
    if (m < 0 || m > 86) throw std::out_of_range("measurement number");
    if (m <= 13) return kFreq[m];
    if (m <= 18) return kUser;
    if (m <= 21) return kCorr[m - 19];
    if (m <= 25) return kFreq[m - 22 + 4];
    if (m <= 27) return kFreq[m - 26 + 12];
    if (m <= 32) return kUser;
    if (m <= 34) return kOct[m - 33];
    if (m <= 36) return kFreq[m - 35 + 12];
    if (m <= 41) return kOctUser;
    if (m <= 47) return kSweep[m - 42];
    if (m <= 52) return kUser;
    if (m <= 64) return kOrder[m - 53];
    if (m <= 66) return kFreq[m - 65 + 12];
    if (m <= 71) return kUser;
    if (m <= 77) return kHist[m - 72];
    if (m <= 79) return kFreq[m - 78 + 4];
    if (m == 80) return kFreq[12];
    if (m == 81) return kCap2Hist;
    return kUser;
}

// Measurement group of a measurement number.
inline int16_t groupOf(int m) {
    if (m <= 18) return 0;
    if (m <= 32) return 1;
    if (m <= 41) return 2;
    if (m <= 52) return 3;
    if (m <= 71) return 4;
    return 5;
}

// The 47 bytes of a measurement definition.
inline ByteVec measDefBytes(const MeasRow& r) {
    ByteVec b{r.bnc, r.v2norm, r.dimsnless, static_cast<uint8_t>(r.xAxis), 0 /*traces*/, r.winUsed, r.avg};
    int n = 0;
    const char* p = r.units;
    while (*p && n < 20) {
        int atom = 0, pwr = 0, used = 0;
        if (std::sscanf(p, "%d^%d%n", &atom, &pwr, &used) != 2) break;
        b.push_back(static_cast<uint8_t>(atom));
        b.push_back(static_cast<uint8_t>(static_cast<int8_t>(pwr)));
        ++n;
        p += used;
        while (*p == ' ') ++p;
    }
    b.resize(47, 0);
    return b;
}

// ---- stored lists --------------------------------------------------------
struct Obj {
    std::string name;
    uint16_t grp;  // measurement groups (bit g); 0 = all
    uint8_t ver;   // first list version that carries it
    ByteVec bytes;
};

struct List {
    std::string heading;
    bool grpdep;
    std::vector<Obj> objs;
};

// A `freq` as stored: count and its hertz value on the given base.
inline double hzOf(uint32_t counts, int base) {
    return counts * (base == 1 ? 0.000244140625 : 0.0002384185791015625);
}

// Span object bytes: index, float64 span in hertz, float64 resolution.
inline ByteVec spanBytes(int index, int base, int lines) {
    double rf = base == 1 ? 0.000244140625 : 0.0002384185791015625;
    double res = rf * std::ldexp(1.0, index - lines + 3);
    ByteVec b = e16(index);
    putF64(b, static_cast<double>(128 << lines) * res);
    putF64(b, res);
    return b;
}

// The stored lists in file order, with display A's default bytes.
inline std::vector<List> defaultLists() {
    const uint16_t all = 0;
    std::vector<List> L;
    L.push_back({"Filter List:", true, {
        {"measGroup", 0x03F, 1, e16(0)},
        {"euOnBnc0", 0x03F, 5, e16(0)},
        {"euOnBnc1", 0x03F, 5, e16(0)},
        {"euPVltBnc0", 0x03F, 5, ef32(1)},
        {"euPVltBnc1", 0x03F, 5, ef32(1)},
        {"histoLen", 0x020, 5, cat({ef32(1022.0f / 262144.0f), e32(1022)})},
        {"linkMode", 0x027, 5, cat({e16(1), e16(0)})},
        {"fftBaseStat", 0x03F, 1, e16(1)},
        {"startAct", 0x023, 1, {}},  // filled at build time
        {"spanAct", 0x023, 1, {}},   // filled at build time
        {"fftLineStat", 0x023, 1, e16(2)},
        {"histoBins", 0x020, 1, e16(6)},
        {"windowStat", 0x013, 1, cat({e16(3), e16(0)})},
        {"winBncFrcExp0", 0x011, 5, e16(0)},
        {"winBncFrcExp1", 0x011, 5, e16(1)},
        {"linAvgMod", 0x023, 1, e16(0)},
        {"octLinAvgMod", 0x004, 1, e16(0)},
        {"forceLength", 0x011, 5, cat({ef32(1573.0f / 524288.0f), e32(1573)})},
        {"expoTC", 0x011, 5, ef32(50)},
        {"avgType", 0x013, 5, e16(1)},
        {"octImpulse", 0x004, 1, e16(0)},
        {"nAvg", 0x013, 1, e16(2)},
        {"overlapPct", 0x001, 1, ef32(100)},
        {"ovldReject", 0x003, 1, e16(0)},
        {"avgPrView", 0x001, 1, e16(0)},
        {"avgPrVwTime", 0x001, 1, ef32(2)},
        {"modeOctStat", 0x004, 1, e16(1)},
        {"octChanMode", 0x004, 1, e16(0)},
        {"octConfLvl", 0x004, 1, e16(0)},
        {"octSpan", 0x004, 1, cat({e16(1), e16(11)})},
        {"octIntegT", 0x004, 1, ef32(0.1f)},
        {"octAvgType", 0x004, 1, e16(1)},
        {"sweepPointsStat", 0x008, 1, e16(200)},
        {"sweepRepStat", 0x008, 1, e16(1)},
        {"sweepSettleC", 0x008, 1, e32(1)},
        {"sweepIntegC", 0x008, 1, e32(10)},
        {"sweepStartStat", 0x008, 1, ef32(1000)},
        {"sweepStopStat", 0x008, 1, ef32(20000)},
        {"sweepSettleT", 0x008, 1, e32(2)},
        {"sweepIntegT", 0x008, 1, e32(4)},
        {"sweepAutoResStat", 0x008, 1, e16(0)},
        {"sweepSkipsMax", 0x008, 1, e16(2)},
        {"sweepStepUp", 0x008, 1, ef32(0.1f)},
        {"sweepStepDn", 0x008, 1, ef32(0.5f)},
        {"minRPM", 0x010, 5, ef32(30)},
        {"sweepTypeStat", 0x008, 1, e16(0)},
        {"maxRPM", 0x010, 5, ef32(60000)},
        {"maxOrder", 0x010, 5, ef32(10)},
        {"deltaOrder", 0x010, 5, ef32(0.1f)},
        {"track1Val", 0x010, 5, ef32(1)},
        {"track1BncCh", 0x010, 5, e16(0)},
        {"track2Val", 0x010, 5, ef32(1)},
        {"track2BncCh", 0x010, 5, e16(1)},
        {"nTrackPts", 0x010, 5, e16(400)},
    }});
    L.push_back({"Delay List:", true, {
        {"wfStorage", 0x037, 1, cat({e16(0), e16(0)})},
        {"wfSaveBasisOrMeas", 0x037, 5, e16(0)},
        {"wfAlloc", 0x037, 1, e16(500)},
        {"wfSkip", 0x033, 1, e16(30)},
        {"wfOctSkip", 0x004, 1, ef32(0.1f)},
        {"trackStorage", 0x010, 5, e16(0)},
        {"trackEnable", 0x010, 5, e16(0)},
    }});
    L.push_back({"Meas Settings:", true, {
        {"fftMeas", 0x03F, 1, cat({e16(0), e16(0)})},
        {"computeAvg", 0x013, 5, e16(1)},
        {"dispAvg", 0x013, 5, cat({e16(0), e16(0)})},
        {"wfSliceStr", 0x037, 1, estr("", 41)},
        {"wfExceedStr", 0x037, 1, estr("", 41)},
    }});
    {
        ByteVec view = e16(0);
        for (int u : {5, 4, 4, 4, 4, 0, 0, 4, 5}) put16(view, u);
        for (float f : {-100.f, 100.f, 0.f, 1.f, 0.f, 1.f, -1.f, 2.f, -1.f, 2.f, -180.f, 360.f,
                        -180.f, 360.f, -0.1f, 0.2f, -100.f, 100.f, -1.f, 1.f, -5.f, 10.f})
            putF32(view, f);
        L.push_back({"View Settings:", false, {
            {"fftView", all, 1, view},
            {"fftUnits", all, 1, cat({e16(0), e16(0)})},
            {"wfReverse", all, 1, e16(0)},
            {"wfHeight", all, 1, e16(70)},
            {"wfAngle", all, 1, e16(-30)},
            {"wfFastOn", all, 1, e16(0)},
            {"wfThresh", all, 1, e16(0)},
            {"wfVisLines", all, 1, e16(0)},
            {"markerOn", all, 1, e16(1)},
            {"markerMode", all, 1, e16(0)},
            {"markerSeek", all, 1, e16(0)},
            {"markerWidth", all, 1, e16(0)},
            {"markerRel", all, 1, e16(0)},
            {"markerXRon", all, 1, e16(0)},
            {"relX", all, 1, ef32(0)},
            {"relY", all, 1, ef32(0)},
            {"nHarms", all, 1, e16(1)},
            {"bandRatM", all, 1, e16(0)},
            {"nRdOut", all, 1, e16(0)},
            {"rdMode", all, 1, e16(0)},
            {"bandExclude", all, 1, e16(0)},
            {"bandMod", all, 1, e16(0)},
            {"sideSepr", all, 5, ef32(0)},
            {"wfDisplayOn", all, 1, e16(0)},
            {"nSides", all, 1, e16(1)},
            {"wfPerView", all, 1, e16(10)},
            {"scaleAct", all, 1, cat({ef32(-100), ef32(100)})},
            {"scaleNyActX", all, 1, cat({ef32(0), ef32(100)})},
            {"scaleNyActY", all, 1, cat({ef32(0), ef32(100)})},
            {"pan", all, 1, e32(0)},
            {"zoom", all, 1, e16(1)},
            {"nyqGridPol", all, 5, e16(0)},
            {"fftX", all, 1, e16(0)},
            {"fftGrid", all, 1, e16(1)},
            {"fftGridDiv", all, 1, e16(1)},
            {"psdUnits", all, 1, e16(0)},
            {"tdcrCnvrtBnc0", 0x019, 5, e16(0)},
            {"tdcrCnvrtBnc1", 0x019, 5, e16(0)},
            {"phaseMinAct", all, 1, ef32(0)},
            {"ddxWindow", 0x009, 1, ef32(0.5f)},
            {"dbUnits", all, 5, e16(1)},
            {"phaseUnits", all, 5, e16(0)},
            {"pkUnits", all, 5, e16(1)},
            {"euLblBnc0", 0x03F, 5, e16(0)},
            {"euLblBnc1", 0x03F, 5, e16(0)},
            {"userLblBnc0", 0x03F, 5, estr("EU", 7)},
            {"userLblBnc1", 0x03F, 5, estr("EU", 7)},
        }});
    }
    L.push_back({"File List:", false, {
        {"PromptForModal", all, 4, e16(0)},
        {"RefNodeName", all, 4, estr("NONE", 11)},
        {"RefNodeNumber", all, 4, e16(1)},
        {"RefNodeDirection", all, 4, e16(6)},
        {"RespNodeName", all, 4, estr("NONE", 11)},
        {"RespNodeNumber", all, 4, e16(1)},
        {"RespNodeDirection", all, 4, e16(6)},
    }});
    L.push_back({"Source Settings:", true, {
        {"srcOnAct", 0x037, 1, e16(0)},
        {"octCycle", 0x014, 1, ef32(0.1f)},
        {"srcTypeAct", 0x037, 1, e16(0)},
        // Built from a count alone: the hertz field has not been computed.
        {"sineFreq1", 0x037, 1, efreq(41943040u, 0.0)},
        {"sineFreq2", 0x037, 1, efreq(209715200u, 0.0)},
        {"srcAmpAct1", 0x037, 1, e32(5000)},
        {"srcOffAct", 0x03F, 3, e32(0)},
        {"srcAmpAct2", 0x037, 1, e32(0)},
        {"noiseAmp", 0x037, 1, e32(10000)},
        {"noiseBurst", 0x037, 1, ef32(100)},
        {"noiseTypeStat", 0x037, 1, e16(0)},
        {"chirpAmp", 0x023, 1, e32(10000)},
        {"chirpBurst", 0x023, 1, ef32(100)},
        {"chirpSource", 0x023, 1, e16(0)},
        {"arbAmp", 0x037, 1, e32(10000)},
        {"arbSrc", 0x037, 1, e16(1)},
        {"arbSam", 0x037, 1, spanBytes(19, 1, 2)},
        {"arbsrcStart", 0x037, 1, e32(0)},
        {"arbsrcLen", 0x037, 1, e16(500)},
        {"sweepAmp", 0x008, 1, e32(10000)},
        {"sweepIdeal", 0x008, 1, e32(1000)},
        {"sweepUpperTol", 0x008, 1, ef32(3)},
        {"sweepLowerTol", 0x008, 1, ef32(-3)},
        {"sweepMaxSource", 0x008, 1, e32(10000)},
        {"sweepRampOn", 0x008, 1, e16(0)},
        {"sweepRampRate", 0x008, 1, ef32(1)},
        {"inpSrcStat", 0x03F, 1, e16(0)},
        {"sweepAutoLevel", 0x008, 1, e16(0)},
    }});
    L.push_back({"Input Settings:", false, {
        {"inChChc", all, 5, e16(0)},
        {"tachHoldOff", all, 5, ef32(2e-06f)},
        {"tachHoldOffEnable", all, 5, e16(0)},
        {"tachPulsesPerRev", all, 5, ef32(1)},
        {"tachTrigRng", all, 5, e16(2)},
        {"tachLvl", all, 5, ef32(0)},
        {"tachSlope", all, 5, e16(0)},
        {"tachShow", all, 5, e16(0)},
        {"dbmRef", all, 1, ef32(50)},
        {"autoOffMd", all, 1, e16(0)},
        {"in1SrcStat", all, 1, e16(0)},
        {"in1GndStat", all, 1, e16(0)},
        {"in1CplStat", all, 1, cat({e16(0), e16(0)})},
        {"in2SrcStat", all, 1, e16(0)},
        {"in2GndStat", all, 1, e16(0)},
        {"in2CplStat", all, 1, cat({e16(0), e16(0)})},
        {"aa1Stat", all, 1, e16(1)},
        {"aa2Stat", all, 1, e16(1)},
        {"aw1Stat", all, 1, e16(0)},
        {"aw2Stat", all, 1, e16(0)},
        {"arm1Stat", all, 1, e16(0)},
        {"arm2Stat", all, 1, e16(0)},
        {"playbackStart", all, 1, e32(0)},
        {"playbackLen", all, 1, e16(500)},
        {"playbackMode", all, 1, e16(0)},
        {"playbackSpeed", all, 1, e16(0)},
        {"in1RngStat", all, 1, cat({e16(0), ef32(0)})},
        {"in2RngStat", all, 1, cat({e16(0), ef32(0)})},
    }});
    L.push_back({"Trigger Settings:", false, {
        {"useStartRpm", all, 5, e16(1)},
        {"timeArmStep", all, 5, ef32(0.1f)},
        {"rpmArmDeltaEnable", all, 5, e16(0)},
        {"rpmArmStartRPM", all, 5, ef32(50)},
        {"rpmArmDeltaRPM", all, 5, ef32(10)},
        {"trgdSrcMod", all, 1, e16(1)},
        {"trigMode", all, 1, e16(0)},
        {"trigSrc", all, 1, e16(0)},
        {"trigLevel", all, 1, cat({e16(0), ef32(0)})},
        {"trigSlope", all, 1, e16(0)},
        {"ch1Delay", 0x023, 5, cat({ef32(0), e32(0)})},
        {"ch2Delay", 0x023, 5, cat({ef32(0), e32(0)})},
    }});
    return L;
}

// ---- the built file -----------------------------------------------------
struct Built {
    ByteVec bytes;
    std::map<std::string, size_t> offsets;

    // Absolute offset of a named field; throws for an unknown name.
    size_t at(const std::string& name) const {
        auto it = offsets.find(name);
        if (it == offsets.end()) throw std::out_of_range("no field " + name);
        return it->second;
    }
    bool has(const std::string& name) const { return offsets.count(name) != 0; }
    // Overwrite an int16 / int32 at a named field (plus a byte offset).
    void poke16(const std::string& name, int32_t v, size_t plus = 0) {
        size_t o = at(name) + plus;
        bytes.at(o) = static_cast<uint8_t>(v & 0xFF);
        bytes.at(o + 1) = static_cast<uint8_t>((v >> 8) & 0xFF);
    }
    void poke32(const std::string& name, uint32_t v, size_t plus = 0) {
        size_t o = at(name) + plus;
        for (int i = 0; i < 4; ++i) bytes.at(o + static_cast<size_t>(i)) = static_cast<uint8_t>(v >> (8 * i));
    }
    // Keep only the first n bytes.
    void cut(size_t n) { if (n < bytes.size()) bytes.resize(n); }
    bool writeTo(const std::string& path) const {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(f);
    }
};

// Complex ramp test data: point i = (i + 1, -(i + 1) / 2).
inline std::vector<float> ramp(int points) {
    std::vector<float> v;
    for (int i = 0; i < points; ++i) {
        v.push_back(static_cast<float>(i + 1));
        v.push_back(-static_cast<float>(i + 1) / 2.0f);
    }
    return v;
}

class Builder {
public:
    Builder() : mLists(defaultLists()) {}

    // ---- file-level choices ---------------------------------------------
    std::string headerText = std::string("QV415 Display File") + '\x1A' + "v1";  // 21 bytes
    int16_t fileType = 0;

    // Settings buffer, current form.
    int16_t headerFlag = -1;   // first int16 of the buffer
    int plat = 218;            // "plat%d"
    int pao = 5;               // "pao%d"
    std::optional<std::string> headText;  // replaces "plat%d pao%d" (cut to 20)
    std::optional<int16_t> measGroupField;  // tMeasGp field (default: the group)
    std::optional<int16_t> dispLenField;
    std::optional<int32_t> arrayLenField;
    std::optional<ByteVec> measDefField;    // 47 bytes (default: the table's row)
    int16_t reservedWord = 0;
    ByteVec saveTime = {30, 30, 15, 15, 10, 10, 3, 22, 12, 126, 0, 0, 0, 0};
    std::map<std::string, int16_t> listVersion;  // by heading; default 5
    bool trailer = true;

    // Older form: the first int16 is tMeasGp (or, with olderWithHeader, the
    // -1 flag and a "plat pao" header with pao <= 4 precede it); then the
    // older leading fields, olderLists verbatim and the trailer.
    bool older = false;
    bool olderWithHeader = false;
    int16_t olderXType = 1;
    int16_t olderWindowFlag = 0;
    ByteVec olderLists;

    // Edits of the finished settings buffer, before length and checksum.
    std::function<void(ByteVec&)> patchSettings;
    std::optional<int32_t> settingsLenField;  // stored length (default: real size)
    std::optional<uint8_t> settingsSumField;  // stored checksum (default: right)

    // valRf and the vectors.
    int16_t valRf = 0;                       // written +1 in the older form
    std::optional<int16_t> valRfField;       // stored value verbatim
    std::vector<float> trace;                // 2 floats per point; default ramp(arrayLen())
    std::vector<float> ref;                  // second vector (when valRf != 0)
    std::array<int32_t, 32> traceHdr{};      // word 0 defaults to the point count
    std::array<int32_t, 32> refHdr{};
    std::optional<int32_t> traceWord0, refWord0;
    std::optional<uint32_t> traceHdrSum, refHdrSum;

    // ---- settings choices -----------------------------------------------
    // Measurement number; also sets the measurement group and the range.
    Builder& measurement(int m) {
        mMeas = m;
        mGroup = groupOf(m);
        return *this;
    }
    // Measurement group alone (the measurement number stays).
    Builder& group(int16_t g) { mGroup = g; return *this; }
    Builder& view(int v) { patchFront("fftView", e16(v)); return *this; }
    Builder& span(int index) { mSpan = index; return *this; }
    Builder& lines(int idx) { mLines = idx; setEnum("fftLineStat", idx); return *this; }
    Builder& base(int b) { mBase = b; setEnum("fftBaseStat", b); return *this; }
    // Start frequency in counts of 1/4096 Hz (centre and end follow the span).
    Builder& startCounts(uint32_t c) { mStart = c; return *this; }
    Builder& window(int w) { setRngEnum("windowStat", w, w >= 6 ? 1 : 0); return *this; }
    Builder& avgCount(int n) { setEnum("nAvg", n); return *this; }
    Builder& histBins(int idx) { setEnum("histoBins", idx); return *this; }
    Builder& sweepPoints(int n) { setEnum("sweepPointsStat", n); return *this; }
    Builder& octaveBands(int start, int stop, int mode) {
        set("octSpan", cat({e16(start), e16(stop)}));
        setEnum("modeOctStat", mode);
        mOctStart = start; mOctStop = stop; mOctMode = mode;
        return *this;
    }
    Builder& integTime(float s) { setFloat("octIntegT", s); return *this; }
    Builder& orders(float maxOrder, float delta) {
        setFloat("maxOrder", maxOrder);
        setFloat("deltaOrder", delta);
        mMaxOrder = maxOrder; mDeltaOrder = delta;
        return *this;
    }

    // Raw override of one object's bytes (any length, to damage a list).
    Builder& set(const std::string& name, const ByteVec& bytes) {
        find(name).bytes = bytes;
        mRaw.insert(name);
        return *this;
    }
    Builder& setEnum(const std::string& name, int v) { return set(name, e16(v)); }
    Builder& setInt(const std::string& name, int v) { return set(name, e16(v)); }
    Builder& setRngEnum(const std::string& name, int v, int range) { return set(name, cat({e16(v), e16(range)})); }
    Builder& setLong(const std::string& name, int32_t v) { return set(name, e32(static_cast<uint32_t>(v))); }
    Builder& setFloat(const std::string& name, float v) { return set(name, ef32(v)); }
    Builder& setStr(const std::string& name, const char* s) {
        return set(name, estr(s, static_cast<int>(find(name).bytes.size())));
    }
    const ByteVec& objBytes(const std::string& name) { return find(name).bytes; }

    int meas() const { return mMeas; }
    int16_t measGroup() const { return mGroup; }
    const MeasRow& row() const { return measRow(mMeas); }

    // Array and display length as the settings imply (the stored fields
    // default to these).
    int32_t arrayLen() const { return lengths().first; }
    int16_t dispLen() const { return static_cast<int16_t>(lengths().second); }

    // ---- output ----------------------------------------------------------
    ByteVec settings(std::map<std::string, size_t>* offs = nullptr) const {
        ByteVec s;
        auto mark = [&](const std::string& n) { if (offs) (*offs)[n] = s.size(); };
        if (!older || olderWithHeader) {
            mark("set.flag");
            put16(s, older ? -1 : headerFlag);
            mark("set.head");
            char head[21] = {0};
            if (headText)
                std::strncpy(head, headText->c_str(), 20);
            else
                std::snprintf(head, sizeof head, "plat%d pao%d", plat, pao);
            s.insert(s.end(), head, head + 20);
        }
        mark("set.measGp");
        put16(s, measGroupField ? *measGroupField : mGroup);
        if (older) {
            mark("set.oldXType");
            put16(s, olderXType);
            put8(s, 0);
            mark("set.dispLen");
            put16(s, dispLenField ? *dispLenField : dispLen());
            mark("set.arryLen");
            put32(s, static_cast<uint32_t>(arrayLenField ? *arrayLenField : arrayLen()));
            mark("set.winFlag");
            put16(s, olderWindowFlag);
            mark("set.lists");
            putBytes(s, olderLists);
        } else {
            mark("set.dispLen");
            put16(s, dispLenField ? *dispLenField : dispLen());
            mark("set.arryLen");
            put32(s, static_cast<uint32_t>(arrayLenField ? *arrayLenField : arrayLen()));
            mark("set.md");
            ByteVec md = measDefField ? *measDefField : measDefBytes(row());
            putBytes(s, md);
            mark("set.reserved");
            put16(s, reservedWord);
            mark("set.time");
            putBytes(s, saveTime);
            for (const List& l : resolvedLists()) {
                mark("list:" + l.heading);
                putList(s, l, offs);
            }
        }
        if (trailer) {
            mark("set.trailer");
            putF32(s, 0.0f);
            putF32(s, 10.0f);
            putF32(s, 0.0f);
            put8(s, 0);
            put8(s, 0);
        }
        if (patchSettings) patchSettings(s);
        return s;
    }

    // One stored list as the settings buffer holds it (heading, version,
    // the group word where the list depends on the group, the objects of
    // the group), by heading; throws for an unknown heading.
    ByteVec listBytes(const std::string& heading) const {
        for (const List& l : resolvedLists())
            if (l.heading == heading) {
                ByteVec b;
                putList(b, l, nullptr);
                return b;
            }
        throw std::out_of_range("no list " + heading);
    }

    Built build() const {
        Built f;
        ByteVec& b = f.bytes;
        auto mark = [&](const std::string& n) { f.offsets[n] = b.size(); };
        mark("fileHeader");
        b.insert(b.end(), headerText.begin(), headerText.end());
        mark("fileType");
        put16(b, fileType);
        mark("settingsId");
        putText(b, "Settings Header:");
        std::map<std::string, size_t> so;
        ByteVec s = settings(&so);
        mark("settingsLen");
        put32(b, static_cast<uint32_t>(settingsLenField ? *settingsLenField : static_cast<int32_t>(s.size())));
        mark("settings");
        const size_t base = b.size();
        for (auto& kv : so) f.offsets[kv.first] = base + kv.second;
        putBytes(b, s);
        mark("settingsChecksum");
        put8(b, settingsSumField ? *settingsSumField : xorSum(s));
        mark("valRf");
        put16(b, valRfField ? *valRfField : static_cast<int16_t>(older ? valRf + 1 : valRf));
        std::vector<float> tr = trace.empty() ? ramp(arrayLen()) : trace;
        putVector(f, "0", tr, traceHdr, traceWord0, traceHdrSum);
        if (valRf != 0) {
            std::vector<float> rf = ref.empty() ? ramp(static_cast<int>(tr.size() / 2)) : ref;
            putVector(f, "1", rf, refHdr, refWord0, refHdrSum);
        }
        mark("end");
        return f;
    }

private:
    void putList(ByteVec& s, const List& l, std::map<std::string, size_t>* offs) const {
        const uint16_t mask = static_cast<uint16_t>(1u << (mGroup & 15));
        putText(s, l.heading.c_str());
        auto v = listVersion.find(l.heading);
        put16(s, v == listVersion.end() ? 5 : v->second);
        if (l.grpdep) put16(s, mGroup);
        for (const Obj& o : l.objs) {
            if (l.grpdep && o.grp != 0 && (o.grp & mask) == 0) continue;
            if (offs) (*offs)["obj:" + o.name] = s.size();
            putBytes(s, o.bytes);
        }
    }

    static void putVector(Built& f, const std::string& k, const std::vector<float>& data,
                          std::array<int32_t, 32> hdr, std::optional<int32_t> word0,
                          std::optional<uint32_t> sum) {
        ByteVec& b = f.bytes;
        hdr[0] = word0 ? *word0 : static_cast<int32_t>(data.size() / 2);
        f.offsets["vecId" + k] = b.size();
        putText(b, "Vector Header:");
        f.offsets["vecHdr" + k] = b.size();
        for (int32_t w : hdr) put32(b, static_cast<uint32_t>(w));
        f.offsets["vecSum" + k] = b.size();
        put32(b, sum ? *sum : vecHeaderSum(hdr));
        f.offsets["dataId" + k] = b.size();
        putText(b, "Vector Data:");
        f.offsets["data" + k] = b.size();
        for (float x : data) putF32(b, x);
    }

    Obj& find(const std::string& name) {
        for (List& l : mLists)
            for (Obj& o : l.objs)
                if (o.name == name) return o;
        throw std::out_of_range("no object " + name);
    }
    void patchFront(const std::string& name, const ByteVec& head) {
        Obj& o = find(name);
        for (size_t i = 0; i < head.size() && i < o.bytes.size(); ++i) o.bytes[i] = head[i];
    }

    // Lists with the objects that follow other choices filled in.
    std::vector<List> resolvedLists() const {
        std::vector<List> L = mLists;
        for (List& l : L)
            for (Obj& o : l.objs) {
                if (mRaw.count(o.name)) continue;
                if (o.name == "measGroup") o.bytes = e16(mGroup);
                else if (o.name == "fftMeas") o.bytes = cat({e16(mMeas), e16(groupOf(mMeas))});
                else if (o.name == "spanAct") o.bytes = spanBytes(mSpan, mBase, mLines);
                else if (o.name == "arbSam") o.bytes = spanBytes(19, mBase, mLines);  // doubles follow display A's lines
                else if (o.name == "startAct") {
                    uint32_t S = 0x19000000u >> (19 - mSpan);
                    uint32_t c = mStart + S / 2, e = mStart + S;
                    o.bytes = cat({efreq(mStart, hzOf(mStart, mBase)), efreq(c, hzOf(c, mBase)),
                                   efreq(e, hzOf(e, mBase))});
                }
            }
        return L;
    }

    // (array length, display length) implied by group, axis and settings.
    std::pair<int32_t, int32_t> lengths() const {
        static const int aLens[] = {128, 256, 512, 1024}, dLens[] = {100, 200, 400, 800};
        const int8_t xt = row().xAxis;
        int32_t a = aLens[mLines & 3], d = dLens[mLines & 3];
        switch (mGroup) {
        case 2: {
            static const int perOct[] = {1, 3, 12};
            int n = (mOctStop - mOctStart + 1) * perOct[mOctMode % 3] + 1;
            return {n, n};
        }
        case 3: {
            int16_t n = static_cast<int16_t>(rd16(mObjBytes("sweepPointsStat"), 0));
            return {n, n};
        }
        case 4: {
            double x = (mMaxOrder / mDeltaOrder) * 1.000002;
            int shift = x < 51 ? 3 : x < 101 ? 2 : x < 201 ? 1 : 0;
            a = 1024 >> shift;
            d = static_cast<int32_t>(x);
            if (xt == kAxOTTime) { a *= 2; d = a - 1; }
            else if (xt == kAxRpm || xt == kAxTrkOrd) d = a - 1;
            return {a, d};
        }
        default:
            break;
        }
        if (xt == kAxTime) {
            if (mStart == 0) a *= 2;
            d = a - 1;
        } else if (xt == kAxCorr) {
            ByteVec w = mObjBytes("windowStat");
            if (rd16(w, 0) == 7) a *= 2;
            d = a - 1;
        } else if (xt == kAxHist) {
            a = 4 << std::min<int>(rd16(mObjBytes("histoBins"), 0), 8);  // a damaged index stays a small shift
            d = a - 1;
        }
        return {a, d};
    }
    const ByteVec& mObjBytes(const std::string& name) const {
        for (const List& l : mLists)
            for (const Obj& o : l.objs)
                if (o.name == name) return o.bytes;
        throw std::out_of_range("no object " + name);
    }

    std::vector<List> mLists;
    std::set<std::string> mRaw;
    int mMeas = 0;
    int16_t mGroup = 0;
    int mSpan = 19, mLines = 2, mBase = 1;
    uint32_t mStart = 0;
    int mOctStart = 1, mOctStop = 11, mOctMode = 1;
    float mMaxOrder = 10.0f, mDeltaOrder = 0.1f;
};

}  // namespace dispfile
