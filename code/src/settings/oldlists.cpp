// Readers of the older model's settings lists (see settings/oldlists.h).
#include "settings/oldlists.h"

#include <cstdint>

#include "base/errlog.h"
#include "model/units.h"
#include "settings/actlist.h"
#include "settings/startup.h"
#include "streams/disk_m.h"

// The position of a heading is the id that grabHeader takes. The text is passed on to identify the
// list in the file, so its spelling, "Setings" included, has to stay as it is.
const char* const qv410ListHeadings[kQv410Headings] = {
    "Debug List",      "Meas Settings:",  "View Settings:",    "Source Settings:",
    "Limit Setings:",  "Input Settings:", "Trigger Settings:", "General System Settings:"};

namespace {

// Messages of the older-list readers.
const char kMsgHeader[] = "Error reading QV410 header:  ";
const char kMsgOldVersion1[] = "Translation utils do not support this version of QV410 data files.";
const char kMsgOldVersion2[] = "Please contact Quillon Vale Instruments for new QV410 Roms";
const char kMsgNewVersion[] = "Newer translation utilities required";
const char kMsgMeasurement[] = "Measurement can not be translated";

// Heading indices the readers use.
enum : short { kMsHead = 1, kVwHead = 2, kSrcHead = 3, kInpHead = 5, kTrgHead = 6 };

// Older list versions this program reads.
constexpr short kOldestVersion = 3;
// Both bounds are accepted, so versions 3 and 4 are read. Version 4 is the one whose file list is
// read as well.
constexpr short kNewestVersion = 4;

// Measurement groups.
enum : short { kFftGp = 0, kCorrGp = 1, kOctGp = 2, kSweptGp = 3 };

// ---- raw fields ---------------------------------------------------------

// Loads slot kLive of o with the bytes of its own kind.
void load(paramActionObj& o, socket* so) { o.Serialize(so, 0, kLive); }

// Discards n bytes in pieces of at most 16: 40 bytes go as 16, 16 and 8, and 0 reads nothing. The
// loop counts down whatever the stream reports, so it ends even past the end of the buffer;
// callers test good() afterwards.
void skip(socket* so, unsigned long n) {
    unsigned char drop[16];
    while (n > 0) {
        const unsigned long k = n < sizeof drop ? n : sizeof drop;
        so->getBytes(drop, k);
        n -= k;
    }
}

// The result starts at 0, so it is defined even if the read stores nothing. A zero alone does not
// show whether the read worked; that takes good().
int16_t rdI16(socket* so) {
    int16_t v = 0;
    le::i16(*so, 0, v);
    return v;
}

int32_t rdI32(socket* so) {
    int32_t v = 0;
    le::i32(*so, 0, v);
    return v;
}

// A stored frequency: uint32 count, then float64 hertz (dropped; the count
// is what the older model kept exact).
freq rdFreq(socket* so) {
    // Consumes 12 bytes in all: the 4-byte count and the 8 bytes of the hertz value.
    uint32_t counts = 0;
    le::u32(*so, 0, counts);
    skip(so, 8);
    return freq(counts);
}

// A source amplitude: uint16 in 0.1 mV, widened without sign.
void amp(srcAmpAct& o, socket* so) {
    // Reading through a signed 16-bit field would turn amounts from 32768 up negative. Widened
    // this way, 65535 stays 65535, which is 6553.5 mV.
    uint16_t a = 0;
    le::u16(*so, 0, a);
    o.setData(static_cast<int32_t>(a));
}

// The result of a reader: a buffer that ended inside the list fails it.
short listResult(socket* so) { return so->good() ? 0 : 1; }

// Copies display A's kLive entry value to display B's working and committed
// value.
template <class P> void copyToB(P (&pair)[2]) { pair[1].setData(pair[0].getData(kLive)); }

// ---- measurement codes --------------------------------------------------

// Older measurement codes lo..hi become measurement code + offset of the
// group; FFT and correlation also choose the averaging range of the group.
struct MeasXlat {
    // Both ends of the range belong to it, and the ranges in the table do not overlap, so the
    // order of the rows does not affect the search.
    short lo;
    short hi;
    short group;
    short offset;
    bool avgRange;
};

// Codes in the gaps, 14 to 20 and 23 to 29, those above 33 and negative ones match no row and
// cannot be translated. Code 22 matches the octave row and becomes 22 + 12 = 34.
const MeasXlat kMeasXlat[] = {
    {0, 1, kFftGp, 0, true},      // FFT 1, FFT 2; a negative code is damage
    {2, 9, kFftGp, 2, true},      // the next eight FFT measurements
    {10, 10, kFftGp, 1, true},    // becomes 11
    {11, 13, kCorrGp, 8, true},   // the correlations, 19 to 21
    {21, 22, kOctGp, 12, false},  // the octave spectra, 33 and 34
    {30, 30, kSweptGp, 12, false},  // becomes 42
    {31, 33, kSweptGp, 14, false},  // 45 to 47
};

// Returns a pointer into the constant table, or null when the measurement has no counterpart; the
// caller must test for null.
const MeasXlat* findMeas(short m) {
    for (const MeasXlat& x : kMeasXlat)
        if (m >= x.lo && m <= x.hi) return &x;
    return nullptr;
}

// ---- display units ------------------------------------------------------

// Older display-unit codes 0..12: the dB choice, then either the peak unit
// or the phase unit.
struct UnitXlat {
    short db;
    // Chooses which setting receives value: phaseUnits when true, pkUnits when false.
    bool phase;
    short value;
};

// Indexed directly by the older code, so the rows must stay in code order.
const UnitXlat kUnitXlat[] = {
    {0, false, 1},  // 0
    {0, false, 2},  // 1
    {0, false, 1},  // 2
    {0, false, 2},  // 3
    {1, false, 1},  // 4
    {1, false, 2},  // 5
    {2, false, 2},  // 6
    {3, false, 2},  // 7
    {0, true, 0},   // 8
    {0, true, 1},   // 9
    {0, false, 1},  // 10
    {1, false, 1},  // 11
    {0, false, 1},  // 12
};

// ---- measurement list, by layout selector -------------------------------

// Older windows above 5 lie one higher than the current ones.
void translateWindow(rngEnumAction& w) {
    const short v = w.getData(kLive);
    if (v > 5) w.setData(static_cast<short>(v - 1));
}

short readFftMeasTail(socket* so) {
    const freq f1 = rdFreq(so);
    const freq f2 = rdFreq(so);
    const freq f3 = rdFreq(so);
    load(spanAct[0], so);
    if (!so->good()) return 1;

    // Placing the band on the start frequency last, with the loaded span,
    // decides the band.
    const short b = fftBaseStat[0].getData(kLive);
    freq f = f3;
    startAct[0].setData(f.makeDouble(b), 2);
    f = f1;
    startAct[0].setData(f.makeDouble(b), 1);
    f = f2;
    startAct[0].setData(f.makeDouble(b), 0);

    load(fftLineStat[0], so);
    // The older lists carry no force-window length: its time is counted
    // again in points of the loaded span and lines (at most the record), so
    // that every output of the display uses the same length.
    forceLength[0].TimeToBin(kLive);
    forceLength[0].rangeCheck();
    forceLength[0].BinToTime(kLive);
    load(windowStat[0], so);
    load(windowStat[1], so);
    translateWindow(windowStat[0]);
    translateWindow(windowStat[1]);

    int16_t w[6];
    for (int16_t& x : w) x = rdI16(so);
    dispAvg[0].setData(w[2] != 0 ? static_cast<short>(w[3] + 1) : 0);
    avgType[0].setData(static_cast<short>(w[4] & 1));

    load(nAvg[0], so);
    load(overlapPct[0], so);
    load(ovldReject[0], so);
    load(avgPrView, so);
    load(avgPrVwTime, so);
    skip(so, 8);
    load(ddxWindow[0], so);
    load(wfSliceStr[0], so);
    load(wfExceedStr[0], so);
    return listResult(so);
}

short readOctMeasTail(socket* so) {
    load(octLinAvgMod[0], so);
    load(octImpulse[0], so);
    skip(so, 10);
    load(modeOctStat[0], so);
    load(octChanMode[0], so);
    load(octConfLvl[0], so);
    load(octSpan[0], so);
    load(octIntegT[0], so);
    load(octAvgType[0], so);
    load(wfSliceStr[0], so);
    load(wfExceedStr[0], so);
    return listResult(so);
}

// The fields carry no tags, so the order of the loads is the file layout. Moving one would give it
// and its neighbours the wrong bytes.
short readSweptMeasTail(socket* so) {
    load(sweepPointsStat[0], so);
    load(sweepRepStat[0], so);
    load(sweepSettleC[0], so);
    load(sweepIntegC[0], so);
    load(sweepStartStat[0], so);
    load(sweepStopStat[0], so);
    load(sweepSettleT[0], so);
    load(sweepIntegT[0], so);
    load(sweepAutoResStat[0], so);
    load(sweepSkipsMax[0], so);
    load(sweepStepUp[0], so);
    load(sweepStepDn[0], so);
    load(sweepTypeStat[0], so);
    load(ddxWindow[0], so);
    return listResult(so);
}

}  // namespace

// Checks the heading first and the version after it, leaving the stream at the first field of the
// list. Returns 1 for an id out of range, a wrong heading, a buffer that ends early or a version
// other than 3 or 4.
short grabHeader(socket* so, short id) {
    if (id < 0 || id >= kQv410Headings) return 1;
    const char* heading = qv410ListHeadings[id];
    if (SerializeStrID(*so, heading, 0) != 0) {
        elog << kMsgHeader << heading << endl;
        return 1;
    }
    // The version goes into slot kStopped rather than the working slot, and stays there for
    // SerializeQv410FileList.
    paoVer.Serialize(so, 0, kStopped);
    if (!so->good()) return 1;
    const short v = paoVer.getData(kStopped);
    if (v < kOldestVersion) {
        elog << kMsgOldVersion1 << endl;
        elog << kMsgOldVersion2 << endl;
        return 1;
    }
    if (v > kNewestVersion) {
        elog << kMsgNewVersion << endl;
        return 1;
    }
    return 0;
}

short SerializeQv410MsList(memPrt* so) {
    if (grabHeader(so, kMsHead)) return 1;

    skip(so, 2);
    // Selects the tail of the list: 0 FFT, 1 octave, 2 swept sine. With another value only the
    // common part is loaded and the result is still 0.
    const int16_t layout = rdI16(so);
    const int16_t m = rdI16(so);
    skip(so, 12);
    if (!so->good()) return 1;

    // Looked up before any measurement setting is changed, so a measurement that cannot be
    // translated leaves them as they were.
    const MeasXlat* x = findMeas(m);
    if (x == nullptr) {
        elog << kMsgMeasurement << endl;
        return 1;
    }
    measGroup[0].setData(x->group);
    // The range comes before the value because the new code belongs to the choices of its group.
    // Older code 11 gives group 1 and 11 + 8 = 19.
    fftMeas[0].setRange(x->group);
    fftMeas[0].setData(static_cast<short>(m + x->offset));
    if (x->avgRange) dispAvg[0].setRange(x->group);

    load(euOnBnc0[0], so);
    load(euOnBnc1[0], so);
    copyToB(euOnBnc0);
    copyToB(euOnBnc1);
    load(euLblBnc0[0], so);
    load(euLblBnc1[0], so);
    copyToB(euLblBnc0);
    copyToB(euLblBnc1);
    load(userLblBnc0[0], so);
    load(userLblBnc1[0], so);
    copyToB(userLblBnc0);
    copyToB(userLblBnc1);
    load(euPVltBnc0[0], so);
    load(euPVltBnc1[0], so);
    copyToB(euPVltBnc0);
    copyToB(euPVltBnc1);
    load(fftBaseStat[0], so);
    if (!so->good()) return 1;

    switch (layout) {
    case 0: return readFftMeasTail(so);
    case 1: return readOctMeasTail(so);
    case 2: return readSweptMeasTail(so);
    default: return 0;
    }
}

short SerializeQv410VwList(memPrt* so) {
    if (grabHeader(so, kVwHead)) return 1;

    load(fftView[0], so);
    // Taken as unsigned so that one comparison covers both ends: a stored -1 becomes 65535 and
    // fails the test. Codes 13 and up leave the units unchanged.
    const uint16_t v = static_cast<uint16_t>(rdI16(so));
    skip(so, 2);
    if (!so->good()) return 1;
    if (v < sizeof kUnitXlat / sizeof kUnitXlat[0]) {
        const UnitXlat& u = kUnitXlat[v];
        dbUnits[0].setData(u.db);
        if (u.phase)
            phaseUnits[0].setData(u.value);
        else
            pkUnits[0].setData(u.value);
    }

    load(wfReverse[0], so);
    load(wfHeight[0], so);
    load(wfAngle[0], so);
    load(wfFastOn[0], so);
    load(wfThresh[0], so);
    load(wfVisLines[0], so);
    load(markerOn[0], so);
    load(markerMode[0], so);
    load(markerSeek[0], so);
    load(markerWidth[0], so);
    load(markerRel[0], so);
    load(markerXRon[0], so);
    load(relX[0], so);
    load(relY[0], so);
    load(nHarms[0], so);
    load(bandRatM[0], so);
    load(nRdOut[0], so);
    load(rdMode[0], so);
    load(bandExclude[0], so);
    load(bandMod[0], so);
    skip(so, 12);
    load(wfDisplayOn[0], so);
    load(nSides[0], so);
    load(wfPerView[0], so);
    load(scaleAct[0], so);
    load(scaleNyActX[0], so);
    load(scaleNyActY[0], so);
    load(pan[0], so);
    load(zoom[0], so);
    load(fftX[0], so);
    load(fftGrid[0], so);
    load(fftGridDiv[0], so);
    load(psdUnits[0], so);
    load(tdcrCnvrtBnc0[0], so);
    tdcrCnvrtBnc1[1].setData(tdcrCnvrtBnc0[0].getData(kLive));
    load(phaseMinAct[0], so);
    if (!so->good()) return 1;
    // Comes last, once the view and the units it goes with have been loaded.
    updateUnitList(0, 1);
    return 0;
}

// Reads no heading of its own and relies on the version that the latest grabHeader left in paoVer,
// so it has to run after another list reader. For version 3 it consumes nothing and succeeds.
short SerializeQv410FileList(memPrt* so) {
    if (paoVer.getData(kStopped) > 3) return SerializeActList(fileLst, so, 0, 0, kLive, 0);
    return 0;
}

short SerializeQv410SrcList(memPrt* so) {
    if (grabHeader(so, kSrcHead)) return 1;

    skip(so, 2);
    if (!so->good()) return 1;
    // As unsigned, a negative group also counts as above kSweptGp. The layout that follows depends
    // on the group, so the measurement list must have been read first.
    const uint16_t g = static_cast<uint16_t>(measGroup[0].getData(kLive));
    if (g > kSweptGp) return 0;

    if (g == kSweptGp) {
        amp(sweepAmp, so);
        amp(sweepIdeal, so);
        load(sweepUpperTol, so);
        load(sweepLowerTol, so);
        amp(sweepMaxSource, so);
        load(sweepRampOn, so);
        load(sweepRampRate, so);
        load(inpSrcStat, so);
        load(sweepAutoLevel, so);
        return listResult(so);
    }

    load(srcOnAct, so);
    if (g == kOctGp) load(octCycle, so);
    load(srcTypeAct, so);
    load(sineFreq1, so);
    load(sineFreq2, so);
    amp(srcAmpAct1, so);
    amp(srcOffAct, so);
    amp(srcAmpAct2, so);
    amp(noiseAmp, so);
    load(noiseBurst, so);
    load(noiseTypeStat, so);
    if (g != kOctGp) {
        amp(chirpAmp, so);
        load(chirpBurst, so);
        load(chirpSource, so);
    }
    amp(arbAmp, so);
    load(arbSrc, so);
    load(arbSam, so);
    load(arbsrcStart, so);
    load(arbsrcLen, so);
    load(inpSrcStat, so);
    return listResult(so);
}

short SerializeQv410InpList(memPrt* so) {
    if (grabHeader(so, kInpHead)) return 1;

    // Swept-sine measurements couple through the second coupling range.
    const short cplRange = measGroup[0].getData(kLive) == kSweptGp ? 1 : 0;
    load(dbmRef, so);
    load(autoOffMd, so);
    load(in1SrcStat, so);
    load(in1GndStat, so);
    // The value is fetched before the range is set, yet applied after it, so that it is taken
    // within the right range.
    const int16_t c1 = rdI16(so);
    in1CplStat.setRange(cplRange);
    in1CplStat.setData(c1);
    load(in2SrcStat, so);
    load(in2GndStat, so);
    const int16_t c2 = rdI16(so);
    in2CplStat.setRange(cplRange);
    in2CplStat.setData(c2);

    load(aa1Stat, so);
    load(aa2Stat, so);
    load(aw1Stat, so);
    load(aw2Stat, so);
    load(arm1Stat, so);
    load(arm2Stat, so);
    load(playbackStart, so);
    load(playbackLen, so);
    load(playbackMode, so);
    load(playbackSpeed, so);
    in1RngStat.setData(rdI16(so));
    in2RngStat.setData(rdI16(so));
    return listResult(so);
}

short SerializeQv410TrgList(memPrt* so) {
    if (grabHeader(so, kTrgHead)) return 1;

    load(trgdSrcMod, so);
    int16_t w[5];
    for (int16_t& x : w) x = rdI16(so);
    // Word 0 is 0, 1 or 2 in effect: 0 gives mode 0 and source 0, 1 gives mode 0 and the stored
    // source plus one, 2 gives mode 1 with the same source rule. Words 3 and 4 are dropped.
    trigMode.setData(w[0] == 2 ? 1 : 0);
    trigSrc.setData(w[0] != 0 ? static_cast<short>(w[1] + 1) : 0);
    trigLevel.setData(w[2]);
    load(trigSlope, so);
    ch1Delay.setData(rdI32(so));
    ch2Delay.setData(rdI32(so));
    return listResult(so);
}

// The array gives the order of the lists in the buffer. The measurement reader comes first because
// the source and input readers use its group. A reader that fails does not stop the later ones
// unless the buffer has ended; the result is nonzero if any failed.
short readOldSettings(memPrt& buf) {
    short (*const readers[])(memPrt*) = {SerializeQv410MsList,  SerializeQv410VwList,
                                         SerializeQv410FileList, SerializeQv410SrcList,
                                         SerializeQv410InpList, SerializeQv410TrgList};
    short r = 0;
    for (auto* read : readers) {
        r |= read(&buf);
        // Past the end of the buffer there is nothing left to read.
        if (!buf.good()) return 1;
    }
    return r;
}
