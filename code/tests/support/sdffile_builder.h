// Test-side builder of SDF files.
//
// Lays out each record byte by byte from the record tables alone (offset,
// size, big-endian value), starting from the default record set, and puts a
// whole file together: "B" 0x00, the file header, the measurement, data and
// vector headers, the channel records, the scan structure with its value,
// the XDATA record when there are x values, and the YDATA record. The file
// header's counts and offsets are set from where the records land, so
// records may be resized, left out, or moved by hand afterwards. It shares
// no code with the production records.
//
// Typical use:
//   sdffile::File f;                       // the default record set
//   f.data.i16(sdffile::D::dataType, 2);   // one field by its offset
//   f.y = {1, 2, 3};
//   std::string bytes = f.build();
//   f.at("ydata")                          // file offset of a record after build
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/bytes.h"

namespace sdffile {

// Field offsets, as in the record tables.
namespace F {  // file header
constexpr size_t recordType = 0, recordSize = 2, revisionNum = 6, applic = 8, yearStamp = 10, monthDayStamp = 12,
                 hourMinStamp = 14, applicVer = 16, numData = 24, numVector = 26, numChannel = 28, numUnique = 30,
                 numScan = 32, numX = 34, offData = 36, offVector = 40, offChannel = 44, offUnique = 48,
                 offScan = 52, offX = 56, offY = 60, numScanBig = 64, numComment = 66, offScanBig = 68,
                 offComment = 72, offNext = 76;
}
namespace M {  // measurement header
constexpr size_t uniqueRecord = 6, centerFreqOld = 10, spanFreqOld = 14, blockSize = 18, zoomModeOn = 22,
                 startFreqIndexOld = 24, stopFreqIndexOld = 26, averageType = 28, averageNum = 30,
                 pctOverlap = 34, measTitle = 38, videoBandWidth = 98, centerFreq = 102, spanFreq = 110,
                 sweepFreq = 118, measType = 126, realTime = 128, detection = 130, sweepTime = 132,
                 startFreqIndex = 140, stopFreqIndex = 144, expAverageNum = 148;
}
namespace D {  // data header
constexpr size_t uniqueRecord = 6, dataTitle = 10, domain = 26, dataType = 28, numPointsOld = 30,
                 lastValidOld = 32, firstXOld = 34, deltaXOld = 38, xResolution = 42, xdataType = 44,
                 xPerPoint = 46, ydataType = 48, yPerPoint = 50, yIsComplex = 52, yIsNormalized = 54,
                 yIsPowerData = 56, yIsValid = 58, firstVector = 60, totalRows = 64, totalCols = 66, xUnit = 68,
                 yUnitValid = 90, yUnit = 92, firstX = 114, deltaX = 122, scanData = 130, windowApplied = 132,
                 numPoints = 134, lastValid = 138, overSample = 142, multiPassMode = 144, multiPassDec = 146;
}
namespace V {  // vector header
constexpr size_t channel0 = 10, channel1 = 12, pwr0 = 14, pwr1 = 16;
}
namespace C {  // channel header
constexpr size_t channelLabel = 10, moduleId = 40, serialNum = 52, window = 64, windowType = 64,
                 windowCorrMode = 66, windowBandWidth = 68, windowTimeConst = 72, windowTrunc = 76,
                 wideBandCorr = 80, narrowBandCorr = 84, weight = 88, delayOld = 90, range = 94, direction = 98,
                 pointNum = 100, coupling = 102, overloaded = 104, intLabel = 106, engUnit = 116,
                 int2engrUnit = 138, inputImpedance = 142, channelAttribute = 146, aliasProtected = 148,
                 digital = 150, channelScale = 152, channelOffset = 160, gateBegin = 168, gateEnd = 176,
                 userDelay = 184, delay = 192, carrierFreq = 200, channelNumber = 208, channelModule = 210;
}
namespace S {  // scan structure
constexpr size_t numScan = 6, lastScanIndex = 8, scanType = 10, scanVarType = 12, scanUnit = 14;
}
// Inside a unit: label 0 (10 bytes), factor 10, exponents 14 ... 21.
namespace U {
constexpr size_t label = 0, factor = 10, exps = 14;
}

// One record as file bytes.
struct Rec {
    std::string b;

    Rec() = default;
    explicit Rec(size_t n) : b(n, '\0') {}
    static Rec of(std::string bytes) {
        Rec r;
        r.b = std::move(bytes);
        return r;
    }

    // Big-endian fields written over the record's bytes at off.
    Rec& i16(size_t off, int v) {
        b.replace(off, 2, bytes::be16<std::string>(v));
        return *this;
    }
    Rec& i32(size_t off, int64_t v) {
        b.replace(off, 4, bytes::be32<std::string>(v));
        return *this;
    }
    Rec& f32(size_t off, float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        return i32(off, u);
    }
    Rec& f64(size_t off, double d) {
        b.replace(off, 8, bytes::beF64<std::string>(d));
        return *this;
    }
    Rec& i8(size_t off, int v) {
        b[off] = static_cast<char>(v);
        return *this;
    }
    // Text NUL-padded into n bytes.
    Rec& str(size_t off, const std::string& s, size_t n) {
        for (size_t i = 0; i < n; ++i) b[off + i] = i < s.size() ? s[i] : '\0';
        return *this;
    }
    // A unit: label, factor, the eight exponents.
    Rec& unit(size_t off, const std::string& label, float factor, std::vector<int> exps) {
        str(off + U::label, label, 10);
        f32(off + U::factor, factor);
        for (size_t i = 0; i < 8; ++i) i8(off + U::exps + i, i < exps.size() ? exps[i] : 0);
        return *this;
    }
    int16_t get16(size_t off) const { return static_cast<int16_t>(bytes::rdBe16(b, off)); }
    int32_t get32(size_t off) const { return static_cast<int32_t>(bytes::rdBe32(b, off)); }
    // Cuts or pads the record to n bytes and sets its recordSize to n.
    Rec& resize(size_t n, int64_t sizeField) {
        b.resize(n, '\0');
        return i32(2, sizeField);
    }
    Rec& resize(size_t n) { return resize(n, static_cast<int64_t>(n)); }
};

inline const std::vector<int> kHzExps = {0, 0, -2, 0, 0, 0, 0, 2};
inline const std::vector<int> kVExps = {2, 4, -6, -2, 0, 0, 0, 0};
constexpr float kTwoPiF = 6.2831854820f;

// The default records, field by field from the tables; rev 2 gives the
// shorter layouts of a revision-2 file.
inline Rec fileHdr(int rev = 3) {
    Rec r(rev == 2 ? 64 : 80);
    r.i16(F::recordType, 10).i32(F::recordSize, static_cast<int64_t>(r.b.size())).i16(F::revisionNum, rev);
    r.i16(F::applic, -99).i16(F::yearStamp, 1997).i16(F::monthDayStamp, 508).i16(F::hourMinStamp, 730);
    r.str(F::applicVer, "QVI", 8);
    r.i16(F::numData, 1).i16(F::numVector, 1).i16(F::numChannel, 2).i16(F::numUnique, 0).i16(F::numScan, 1);
    r.i16(F::numX, 0);
    r.i32(F::offData, 238).i32(F::offVector, 386).i32(F::offChannel, 404).i32(F::offUnique, -1);
    r.i32(F::offScan, 828).i32(F::offX, -1).i32(F::offY, 868);
    if (rev != 2) r.i16(F::numScanBig, 0).i16(F::numComment, 0).i32(F::offScanBig, -1).i32(F::offComment, -1).i32(F::offNext, -1);
    return r;
}

inline Rec measHdr(int rev = 3) {
    Rec r(rev == 2 ? 140 : 156);
    r.i16(0, 11).i32(2, static_cast<int64_t>(r.b.size())).i32(M::uniqueRecord, -1);
    r.f32(M::centerFreqOld, 16384.0f).f32(M::spanFreqOld, 32768.0f).i32(M::blockSize, 512).i16(M::zoomModeOn, 0);
    r.i16(M::startFreqIndexOld, 0).i16(M::stopFreqIndexOld, 400).i16(M::averageType, 0).i32(M::averageNum, 1);
    r.f32(M::pctOverlap, 0.0f).f32(M::videoBandWidth, 0.0f);
    r.f64(M::centerFreq, 16384.0).f64(M::spanFreq, 32768.0).f64(M::sweepFreq, 0.0);
    r.i16(M::measType, -99).i16(M::realTime, 0).i16(M::detection, 0).f64(M::sweepTime, 0.0);
    if (rev != 2) r.i32(M::startFreqIndex, 0).i32(M::stopFreqIndex, 400).f64(M::expAverageNum, 0.0);
    return r;
}

inline Rec dataHdr(int rev = 3) {
    Rec r(rev == 2 ? 134 : 148);
    r.i16(0, 12).i32(2, static_cast<int64_t>(r.b.size())).i32(D::uniqueRecord, -1).str(D::dataTitle, "QVI", 16);
    r.i16(D::domain, -99).i16(D::dataType, -99).i16(D::numPointsOld, 512).i16(D::lastValidOld, 511);
    r.f32(D::firstXOld, 0.0f).f32(D::deltaXOld, 64.0f);
    r.i16(D::xResolution, 0).i16(D::xdataType, 3).i16(D::xPerPoint, 0).i16(D::ydataType, 3).i16(D::yPerPoint, 1);
    r.i16(D::yIsComplex, 1).i16(D::yIsNormalized, 0).i16(D::yIsPowerData, 0).i16(D::yIsValid, 1);
    r.i32(D::firstVector, 0).i16(D::totalRows, 1).i16(D::totalCols, 1);
    r.unit(D::xUnit, "Hz", kTwoPiF, kHzExps).i16(D::yUnitValid, 0).unit(D::yUnit, "V", 1.0f, kVExps);
    r.f64(D::firstX, 0.0).f64(D::deltaX, 64.0).i16(D::scanData, 0).i16(D::windowApplied, 0);
    if (rev != 2) r.i32(D::numPoints, 512).i32(D::lastValid, 400).i16(D::overSample, 1).i16(D::multiPassMode, 0).i16(D::multiPassDec, 0);
    return r;
}

inline Rec vecHdr() {
    Rec r(18);
    r.i16(0, 13).i32(2, 18).i32(6, -1).i16(V::channel0, -1).i16(V::channel1, -1).i16(V::pwr0, 0).i16(V::pwr1, 0);
    return r;
}

inline Rec chHdr(int ch, int rev = 3) {
    Rec r(rev == 2 ? 192 : 212);
    r.i16(0, 14).i32(2, static_cast<int64_t>(r.b.size())).i32(6, -1);
    r.str(C::channelLabel, ch ? "Chan 2" : "Chan 1", 30).str(C::moduleId, ch ? "QVI Ch 2" : "QVI Ch 1", 12);
    r.str(C::serialNum, "5894", 12);
    r.i16(C::windowType, 0).i16(C::windowCorrMode, 0).f32(C::windowBandWidth, 1.0f).f32(C::windowTimeConst, 1.0f);
    r.f32(C::windowTrunc, 1.0f).f32(C::wideBandCorr, 1.0f).f32(C::narrowBandCorr, 1.0f);
    r.i16(C::weight, 0).f32(C::delayOld, 0.0f).f32(C::range, 0.0f).i16(C::direction, 0).i16(C::pointNum, 0);
    r.i16(C::coupling, 0).i16(C::overloaded, 0).str(C::intLabel, "V", 10).unit(C::engUnit, "V", 1.0f, kVExps);
    r.f32(C::int2engrUnit, 1.0f).f32(C::inputImpedance, 50.0f).i16(C::channelAttribute, 0);
    r.i16(C::aliasProtected, 1).i16(C::digital, 0).f64(C::channelScale, 1.0).f64(C::channelOffset, 0.0);
    r.f64(C::gateBegin, 0.0).f64(C::gateEnd, 0.0).f64(C::userDelay, 0.0);
    if (rev != 2) r.f64(C::delay, 0.0).f64(C::carrierFreq, 0.0).i16(C::channelNumber, ch).i16(C::channelModule, ch);
    return r;
}

inline Rec scanHdr() {
    Rec r(36);
    r.i16(0, 15).i32(2, 96).i16(S::numScan, 1).i16(S::lastScanIndex, 0).i16(S::scanType, 1).i16(S::scanVarType, 3);
    r.unit(S::scanUnit, "count", 1.0f, {});
    return r;
}

// A whole file. Channel records are written in order; the vector names
// them by index.
struct File {
    int rev = 3;
    Rec file = fileHdr(3);
    Rec meas = measHdr(3);
    Rec data = dataHdr(3);
    Rec vec = vecHdr();
    std::vector<Rec> ch = {chHdr(0), chHdr(1)};
    bool withScan = true;
    Rec scan = scanHdr();
    std::string scanValue = std::string("\x3f\x80\x00\x00", 4);  // float32 1.0
    std::vector<float> x;  // XDATA values; none when empty
    std::vector<float> y;  // YDATA values
    std::map<std::string, size_t> offsets;
    // Counts the file header gives for the data and vector headers (a file
    // of several traces; only the first of each is laid out).
    int numDataHdrs = 1;
    int numVectors = 1;

    explicit File(int revision = 3) : rev(revision) {
        file = fileHdr(rev);
        meas = measHdr(rev);
        data = dataHdr(rev);
        ch = {chHdr(0, rev), chHdr(1, rev)};
    }

    static std::string floats(const std::vector<float>& v, int code) {
        Rec head(6);
        head.i16(0, code).i32(2, static_cast<int64_t>(6 + 4 * v.size()));
        std::string s = head.b;
        for (float f : v) {
            Rec r(4);
            r.f32(0, f);
            s += r.b;
        }
        return s;
    }

    // The file bytes; the file header's counts and offsets follow the layout.
    std::string build() {
        std::string out("B\0", 2);
        auto place = [&](const std::string& name, const std::string& bytes) {
            offsets[name] = out.size();
            out += bytes;
        };
        Rec fh = file;
        const size_t fileAt = out.size();
        out += fh.b;
        place("meas", meas.b);
        place("data", data.b);
        place("vector", vec.b);
        offsets["channel"] = out.size();
        for (size_t i = 0; i < ch.size(); ++i) place("channel" + std::to_string(i), ch[i].b);
        if (withScan) {
            place("scan", scan.b);
            out += scanValue;
        }
        if (!x.empty()) place("xdata", floats(x, 16));
        place("ydata", floats(y, 17));

        fh.i16(F::numData, numDataHdrs).i16(F::numVector, numVectors).i16(F::numChannel, static_cast<int>(ch.size()));
        fh.i16(F::numScan, withScan ? 1 : 0).i16(F::numX, x.empty() ? 0 : 1);
        fh.i32(F::offData, offsets["data"]).i32(F::offVector, offsets["vector"]).i32(F::offChannel, offsets["channel"]);
        fh.i32(F::offScan, withScan ? static_cast<int64_t>(offsets["scan"]) : -1);
        fh.i32(F::offX, x.empty() ? -1 : static_cast<int64_t>(offsets["xdata"])).i32(F::offY, offsets["ydata"]);
        out.replace(fileAt, fh.b.size(), fh.b);
        return out;
    }

    size_t at(const std::string& name) const { return offsets.at(name); }
};

// A baseband spectrum of 400 lines at 102.4 kHz: measType 3, channel 1,
// complex points (i + 1, -(i + 1) / 2) of the linear spectrum.
inline File basebandSpectrum(int rev = 3) {
    File f(rev);
    f.meas.i16(M::measType, 3).f64(M::centerFreq, 51200.0).f64(M::spanFreq, 131072.0).i32(M::blockSize, 1024);
    f.meas.i16(M::stopFreqIndexOld, 400);
    if (rev != 2) f.meas.i32(M::stopFreqIndex, 400);
    f.data.i16(D::domain, 0).i16(D::dataType, 1).f64(D::deltaX, 256.0);
    f.data.i16(D::numPointsOld, 401).i16(D::lastValidOld, 400);
    if (rev != 2) f.data.i32(D::numPoints, 401).i32(D::lastValid, 400);
    f.vec.i16(V::channel0, 0).i16(V::pwr0, 48);
    for (int i = 0; i < 401; ++i) {
        f.y.push_back(static_cast<float>(i + 1));
        f.y.push_back(static_cast<float>(-(i + 1) / 2.0));
    }
    return f;
}

}  // namespace sdffile
