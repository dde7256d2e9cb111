// Measurement, view and scale parameters and the table of measurement
// definitions.
#include "model/disp_m.h"

#include <cstring>

#include "base/qv410.h"
#include "model/axis.h"
#include "model/units.h"
#include "model/view.h"
#include "settings/actlist.h"
#include "settings/startup.h"

namespace {

// Rows shared by several groups.
constexpr MEASDEF kUserFn = {0, 0, 1, eNULLAxis, 0, 0, 0, {}};
// Differs from kUserFn in being normalisable per volt squared and in the averaging value 32, which
// the two octave spectra also carry.
constexpr MEASDEF kOctUserFn = {0, 1, 1, eNULLAxis, 0, 0, 32, {}};
// Unit factors left out of a row are zero-filled, and a power of 0 ends the list, so this unit is
// just atom 1 to the power 1. The input 2 rows use atom 3 instead.
constexpr MEASDEF kTime1 = {1, 0, 0, eTimeAxis, 0, 0, 0, {{1, 1}}};
constexpr MEASDEF kTime2 = {2, 0, 0, eTimeAxis, 0, 0, 0, {{3, 1}}};
// Same as the plain time rows except that winUsed is set.
constexpr MEASDEF kWinTime1 = {1, 0, 0, eTimeAxis, 0, 1, 0, {{1, 1}}};
constexpr MEASDEF kWinTime2 = {2, 0, 0, eTimeAxis, 0, 1, 0, {{3, 1}}};
constexpr MEASDEF kCapture1 = {1, 0, 0, eCaptureAxis, 0, 0, 0, {{1, 1}}};
constexpr MEASDEF kCapture2 = {2, 0, 0, eCaptureAxis, 0, 0, 0, {{3, 1}}};

// Short forms for the ImeasViews table. The values also index IviewScale when measParAction builds
// its start scales, so they must stay below kViewScales.
constexpr int8_t LM = eLOGMView;
constexpr int8_t LIN = eLINMView;
constexpr int8_t RE = eREALView;
constexpr int8_t NYQ = eNYQUESTView;

}  // namespace

// ---------------------------------------------------------------------------
// Measurement definitions, one row per measurement number, then the spare
// records of display A and B and one empty record.
//   BNC, v2norm, dimsnless, x_axis, traces, winUsed, avg, units (atom, power)

MEASDEF ProgList[kProgListLen] = {
    // FFT
    /*  0 FFT 1       */ {1, 0, 0, eFreqAxis, 0, 1, 8, {{2, 1}}},
    /*  1 FFT 2       */ {2, 0, 0, eFreqAxis, 0, 1, 8, {{4, 1}}},
    /*  2 Pwr Spec 1  */ {1, 1, 0, eFreqAxis, 0, 1, 8, {{2, 2}}},
    /*  3 Pwr Spec 2  */ {2, 1, 0, eFreqAxis, 0, 1, 8, {{4, 2}}},
    /*  4 Time 1      */ kTime1,
    /*  5 Time 2      */ kTime2,
    /*  6 WinTime 1   */ kWinTime1,
    /*  7 WinTime 2   */ kWinTime2,
    /*  8 Orbit       */ {3, 0, 0, eTimeAxis, 0, 0, 0, {{3, 1}}},
    /*  9 Coherence   */ {3, 1, 1, eFreqAxis, 0, 1, 64, {{1, 2}, {1, -2}}},
    /* 10 Cross Spec. */ {3, 1, 0, eFreqAxis, 0, 1, 8, {{2, 1}, {4, 1}}},
    /* 11 Freq. Resp. */ {3, 0, 1, eFreqAxis, 0, 1, 8, {{4, 1}, {2, -1}}},
    /* 12 Capture 1   */ kCapture1,
    /* 13 Capture 2   */ kCapture2,
    /* 14 FFTUsrFn1   */ kUserFn,
    /* 15 FFTUsrFn2   */ kUserFn,
    /* 16 FFTUsrFn3   */ kUserFn,
    /* 17 FFTUsrFn4   */ kUserFn,
    /* 18 FFTUsrFn5   */ kUserFn,
    // Correlation
    /* 19 AutoCorr.1  */ {1, 1, 0, eCorrAxis, 0, 1, 8, {{1, 2}}},
    /* 20 AutoCorr.2  */ {2, 1, 0, eCorrAxis, 0, 1, 8, {{3, 2}}},
    /* 21 X-Corr.     */ {3, 1, 0, eCorrAxis, 0, 1, 8, {{1, 1}, {3, 1}}},
    /* 22 Time 1      */ kTime1,
    /* 23 Time 2      */ kTime2,
    /* 24 WinTime 1   */ kWinTime1,
    /* 25 WinTime 2   */ kWinTime2,
    /* 26 Capture 1   */ kCapture1,
    /* 27 Capture 2   */ kCapture2,
    /* 28 CorrUsrFn1  */ kUserFn,
    /* 29 CorrUsrFn2  */ kUserFn,
    /* 30 CorrUsrFn3  */ kUserFn,
    /* 31 CorrUsrFn4  */ kUserFn,
    /* 32 CorrUsrFn5  */ kUserFn,
    // Octave
    /* 33 Oct. ch1    */ {1, 1, 0, eOctAxis, 0, 0, 32, {{1, 2}}},
    /* 34 Oct. ch2    */ {2, 1, 0, eOctAxis, 0, 0, 32, {{3, 2}}},
    /* 35 Capture 1   */ kCapture1,
    /* 36 Capture 2   */ kCapture2,
    /* 37 OctUsrFn1   */ kOctUserFn,
    /* 38 OctUsrFn2   */ kOctUserFn,
    /* 39 OctUsrFn3   */ kOctUserFn,
    /* 40 OctUsrFn4   */ kOctUserFn,
    /* 41 OctUsrFn5   */ kOctUserFn,
    // Swept sine
    /* 42 Lin Spec 1  */ {1, 0, 0, eSweepAxis, 0, 0, 0, {{2, 1}}},
    /* 43 Lin Spec 2  */ {2, 0, 0, eSweepAxis, 0, 0, 0, {{4, 1}}},
    /* 44 Norm Var1   */ {1, 1, 1, eSweepAxis, 0, 0, 0, {{1, 2}, {1, -2}}},
    /* 45 Norm Var2   */ {2, 1, 1, eSweepAxis, 0, 0, 0, {{3, 2}, {3, -2}}},
    /* 46 Cross Spec  */ {3, 1, 0, eSweepAxis, 0, 0, 0, {{2, 1}, {4, 1}}},
    /* 47 Freq. Resp. */ {3, 0, 1, eSweepAxis, 0, 0, 0, {{4, 1}, {2, -1}}},
    /* 48 SSUsrFn1    */ kUserFn,
    /* 49 SSUsrFn2    */ kUserFn,
    /* 50 SSUsrFn3    */ kUserFn,
    /* 51 SSUsrFn4    */ kUserFn,
    /* 52 SSUsrFn5    */ kUserFn,
    // Order
    /* 53 Lin Spec 1  */ {1, 0, 0, eOrdTrkFreqAxis, 0, 1, 8, {{2, 1}}},
    /* 54 Lin Spec 2  */ {2, 0, 0, eOrdTrkFreqAxis, 0, 1, 8, {{4, 1}}},
    /* 55 Pwr Spec 1  */ {1, 1, 0, eOrdTrkFreqAxis, 0, 1, 8, {{2, 2}}},
    /* 56 Pwr Spec 2  */ {2, 1, 0, eOrdTrkFreqAxis, 0, 1, 8, {{4, 2}}},
    /* 57 Time 1      */ {1, 0, 0, eOrdTrkTimeAxis, 0, 0, 8, {{1, 1}}},
    /* 58 Time 2      */ {2, 0, 0, eOrdTrkTimeAxis, 0, 0, 8, {{3, 1}}},
    /* 59 WinTime 1   */ {1, 0, 0, eOrdTrkTimeAxis, 0, 1, 8, {{1, 1}}},
    /* 60 WinTime 2   */ {2, 0, 0, eOrdTrkTimeAxis, 0, 1, 8, {{3, 1}}},
    /* 61 RPM Pro.    */ {0, 0, 0, eRpmAxis, 0, 0, 0, {{5, 1}}},
    /* 62 Orbit       */ {3, 0, 0, eOrdTrkTimeAxis, 0, 0, 8, {{3, 1}}},
    /* 63 Track 1     */ {1, 0, 0, eTrkOrdAxis, 0, 1, 8, {{1, 1}}},
    /* 64 Track 2     */ {1, 0, 0, eTrkOrdAxis, 0, 1, 8, {{3, 1}}},
    /* 65 Capture 1   */ kCapture1,
    /* 66 Capture 2   */ kCapture2,
    /* 67 OrdUsrFn1   */ kUserFn,
    /* 68 OrdUsrFn2   */ kUserFn,
    /* 69 OrdUsrFn3   */ kUserFn,
    /* 70 OrdUsrFn4   */ kUserFn,
    /* 71 OrdUsrFn5   */ kUserFn,
    // Time histogram
    /* 72 Histo 1     */ {1, 0, 1, eHistAxis, 0, 0, 0, {{6, 1}}},
    /* 73 Histo 2     */ {2, 0, 1, eHistAxis, 0, 0, 0, {{6, 1}}},
    /* 74 PDF 1       */ {1, 0, 1, eHistAxis, 0, 0, 0, {{1, -1}}},
    /* 75 PDF 2       */ {2, 0, 1, eHistAxis, 0, 0, 0, {{3, -1}}},
    /* 76 CDF 1       */ {1, 0, 1, eHistAxis, 0, 0, 0, {}},
    /* 77 CDF 2       */ {2, 0, 1, eHistAxis, 0, 0, 0, {}},
    /* 78 Time 1      */ kTime1,
    /* 79 Time 2      */ kTime2,
    /* 80 Capture 1   */ kCapture1,
    /* 81 Capture 2   */ {2, 0, 0, eCaptureAxis, 0, 0, 0, {{1, 1}}},
    /* 82 HistUsrFn1  */ kUserFn,
    /* 83 HistUsrFn2  */ kUserFn,
    /* 84 HistUsrFn3  */ kUserFn,
    /* 85 HistUsrFn4  */ kUserFn,
    /* 86 HistUsrFn5  */ kUserFn,
    // Spare records of display A and B, then the empty record
    /* 87 */ {0, 0, 1, eNULLAxis, 0, 0, 0, {}},
    /* 88 */ {0, 0, 1, eNULLAxis, 0, 0, 0, {}},
    /* 89 */ {0, 0, 0, eNULLAxis, 0, 0, 0, {}},
};

// Measurement names, as the measurement parameter shows them.
const char* const gMeasNList[kMeasCount] = {
    "FFT 1", "FFT 2", "Pwr Spec 1", "Pwr Spec 2", "Time 1", "Time 2", "WinTime 1",
    "WinTime 2", "Orbit", "Coherence", "Cross Spec.", "Freq. Resp.", "Capture 1",
    "Capture 2", "FFTUsrFn1", "FFTUsrFn2", "FFTUsrFn3", "FFTUsrFn4", "FFTUsrFn5",
    // 19
    "AutoCorr.1", "AutoCorr.2", "X-Corr.", "Time 1", "Time 2", "WinTime 1", "WinTime 2",
    "Capture 1", "Capture 2", "CorrUsrFn1", "CorrUsrFn2", "CorrUsrFn3", "CorrUsrFn4",
    "CorrUsrFn5",
    // 33
    "Oct. ch1", "Oct. ch2", "Capture 1", "Capture 2", "OctUsrFn1", "OctUsrFn2", "OctUsrFn3",
    "OctUsrFn4", "OctUsrFn5",
    // 42
    "Lin Spec 1", "Lin Spec 2", "Norm Var1", "Norm Var2", "Cross Spec", "Freq. Resp.",
    "SSUsrFn1", "SSUsrFn2", "SSUsrFn3", "SSUsrFn4", "SSUsrFn5",
    // 53
    "Lin Spec 1", "Lin Spec 2", "Pwr Spec 1", "Pwr Spec 2", "Time 1", "Time 2", "WinTime 1",
    "WinTime 2", "RPM Pro.", "Orbit", "Track 1", "Track 2", "Capture 1", "Capture 2",
    "OrdUsrFn1", "OrdUsrFn2", "OrdUsrFn3", "OrdUsrFn4", "OrdUsrFn5",
    // 72
    "Histo 1", "Histo 2", "PDF 1", "PDF 2", "CDF 1", "CDF 2", "Time 1", "Time 2", "Capture 1",
    "Capture 2", "HistUsrFn1", "HistUsrFn2", "HistUsrFn3", "HistUsrFn4", "HistUsrFn5",
};

// Start view and start unit registration of every measurement.
const int8_t ImeasViews[kMeasCount] = {
    /*  0 */ LM, LM, LM, LM, RE, RE, RE, RE, NYQ, LIN, LM, LM, RE, RE, LM, LM, LM, LM, LM,
    /* 19 */ RE, RE, RE, RE, RE, RE, RE, RE, RE, LM, LM, LM, LM, LM,
    /* 33 */ LM, LM, RE, RE, LM, LM, LM, LM, LM,
    /* 42 */ LM, LM, LIN, LIN, LM, LM, LM, LM, LM, LM, LM,
    /* 53 */ LM, LM, LM, LM, RE, RE, RE, RE, RE, NYQ, LM, LM, RE, RE, LM, LM, LM, LM, LM,
    /* 72 */ RE, RE, RE, RE, RE, RE, RE, RE, RE, RE, LM, LM, LM, LM, LM,
};
// Packed as dbUnits + 4 pkUnits + 16 phaseUnits: 5 is dbUnits 1 with pkUnits 1, 4 is pkUnits 1
// alone, and 1 is dbUnits 1 alone.
const int8_t ImeasUnits[kMeasCount] = {
    /*  0 */ 5, 5, 5, 5, 4, 4, 4, 4, 4, 0, 5, 1, 4, 4, 4, 4, 4, 4, 4,
    /* 19 */ 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
    /* 33 */ 5, 5, 4, 4, 4, 4, 4, 4, 4,
    /* 42 */ 5, 5, 0, 0, 5, 1, 4, 4, 4, 4, 4,
    /* 53 */ 5, 5, 5, 5, 4, 4, 4, 4, 0, 4, 5, 5, 4, 4, 4, 4, 4, 4, 4,
    /* 72 */ 0, 0, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4, 4, 4, 4,
};

// Rows follow the EMeasGroup values and together cover 0 to 86 without gaps. They must agree with
// the group blocks in ProgList, gMeasNList, ImeasViews and ImeasUnits, so inserting a measurement
// shifts all of them.
rngEnumRange mRngListA[kMeasRanges] = {
    {0, 18, 0},    // FFT
    {19, 32, 19},  // Correlation
    {33, 41, 33},  // Octave
    {42, 52, 42},  // Swept Sine
    {53, 71, 53},  // Order
    {72, 86, 72},  // Time Histogram
};
// The bounds equal those of display A. The third number differs: it is the second measurement of
// the group here and the first one there, for example 20 against 19 for correlation.
rngEnumRange mRngListB[kMeasRanges] = {
    {0, 18, 1},    // FFT
    {19, 32, 20},  // Correlation
    {33, 41, 34},  // Octave
    {42, 52, 43},  // Swept Sine
    {53, 71, 54},  // Order
    {72, 86, 73},  // Time Histogram
};

const char* const gViewList[kViewCount] = {
    "Log Mag", "Linear Mag", "Mag^2", "Real Part", "Imag. Part",
    "Phase", "Unwrp. Phase", "Nyquist", "Nichols",
};

// Same packing as ImeasUnits, in the order of gViewList: the two phase views register 0, while Log
// Mag and Nichols register 5.
const int16_t IviewUnits[kViewCount] = {5, 4, 4, 4, 4, 0, 0, 4, 5};

// Each pair is bottom and height, not bottom and top: Phase runs from -180 to -180 + 360 = 180,
// and Log Mag from -100 to 0. The last two rows have no entry in gViewList.
const float IviewScale[kViewScales][2] = {
    {-100.0f, 100.0f},  // Log Mag
    {0.0f, 1.0f},       // Linear Mag
    {0.0f, 1.0f},       // Mag^2
    {-1.0f, 2.0f},      // Real Part
    {-1.0f, 2.0f},      // Imag. Part
    {-180.0f, 360.0f},  // Phase
    {-180.0f, 360.0f},  // Unwrp. Phase
    {-0.1f, 0.2f},      // Nyquist
    {-100.0f, 100.0f},  // Nichols
    {-1.0f, 1.0f},
    {-5.0f, 10.0f},
};

short SerializeMeasDef(socket& port, short dir, MEASDEF& md) {
    short r = 0;
    // Keeps the first non-zero status. A failing field does not end the loop, so the remaining
    // fields are still attempted and a later status cannot replace the first.
    auto keep = [&r](short s) { if (r == 0) r = s; };
    keep(le::u8(port, dir, md.BNC));
    keep(le::u8(port, dir, md.v2norm));
    keep(le::u8(port, dir, md.dimsnless));
    keep(le::i8(port, dir, md.x_axis));
    keep(le::u8(port, dir, md.traces));
    keep(le::u8(port, dir, md.winUsed));
    keep(le::u8(port, dir, md.avg));
    // All 20 factors are moved, even those after the terminating zero power, so a record always
    // takes 7 + 20 x 2 = 47 bytes. The field order is the stored format and must not change.
    for (ATOMIC_UNIT& u : md.units) {
        keep(le::i8(port, dir, u.atom));
        keep(le::i8(port, dir, u.pwr));
    }
    return r;
}

namespace {

// An array of `count` T from the battery pool, or from the heap should the
// pool ever hand out a cell not aligned for T.
template <class T> T* battArray(std::size_t count) {
    // The byte count has to fit a short. The largest request here is measScale with 87 x 8 = 696
    // bytes. The memory is not filled, so callers must set the elements.
    void* cell = BatteryLord.BattMalloc(static_cast<short>(sizeof(T) * count));
    // The check comes after the pool request, so the sequence of pool requests is the same whether
    // or not the heap is used. The remainder is 0 for one-byte types, which therefore stay in the
    // pool.
    if (reinterpret_cast<std::uintptr_t>(cell) % alignof(T) != 0) return new T[count];
    return static_cast<T*>(cell);
}

const char kAssertFile[] = "..\\CODE\\SRC\\DISP_M";

}  // namespace

// ---------------------------------------------------------------------------
// Measurement

measParAction::measParAction(short rng, short dat, short ch, uint32_t flgs, short bprior)
    : rngEnumAction(ch > 0 ? mRngListB : mRngListA, kMeasRanges, rng, dat, kMeasCount - 1, gMeasNList,
                    ch, bprior, flgs) {
    // Bit 0 of bprior is a precondition of this constructor, whose tables come from the battery
    // pool.
    if (!(bprior & 0x01)) MyAssert("bprior & 0x01", kAssertFile, 385);
    measViews = battArray<int8_t>(kMeasCount);
    phaseMins = battArray<float>(kMeasCount);
    measUnits = battArray<int8_t>(kMeasCount);
    measScale = battArray<float[2]>(kMeasCount);
    markerMds = battArray<int8_t>(14);
    uFn_dB_Conv = battArray<int8_t>(30);
    withRg = 0;
    // Fills the per-measurement tables that setData reads later, so an element left out here would
    // be used unset when that measurement is chosen.
    for (short m = 0; m < kMeasCount; ++m) {
        measViews[m] = ImeasViews[m];
        phaseMins[m] = 0.0f;
        measUnits[m] = ImeasUnits[m];
        // The start scale is that of the start view: measurement 0 opens in Log Mag and gets -100
        // and 100, measurement 9 in Linear Mag and gets 0 and 1.
        measScale[m][0] = IviewScale[ImeasViews[m]][0];
        measScale[m][1] = IviewScale[ImeasViews[m]][1];
    }
    std::memset(markerMds, 0, 14);
    // memset writes bytes, so this sets each entry to 2 only because the elements are int8_t. The
    // sizes 14 and 30 must match the battArray calls above.
    std::memset(uFn_dB_Conv, 2, 30);
}

void measParAction::setData(short m, actType act) {
    // m indexes measViews and measUnits below, so a bad number has to be turned away before
    // anything changes.
    if (!isMeasNumber(m)) return;
    rngEnumAction::setData(m, act);
    const short d = dispCh() > 0 ? 1 : 0;
    // The view is set with NEVER_ACT whatever act the caller passed. Both values come from this
    // object's own tables, not from ImeasViews and ImeasUnits, so changed table entries take
    // effect here.
    fftView[d].setData(measViews[m], NEVER_ACT);
    fftUnits[d].setRegistrationData(measUnits[m]);
}

MEASDEF* measParAction::getMeasDef(short m, short lv) {
    // m is ignored in this case: display A gets record 87 and display B record 88.
    if (lv == 0) return &ProgList[kSpareMeasDefA + (dispCh() > 0 ? 1 : 0)];
    // The range test below is applied to the resolved number, so a bad live or committed value
    // also ends at the empty record. The pointer returned leads into the shared ProgList: callers
    // do not own it, and writing through it changes the definition for both displays.
    const short v = m >= 0 ? m : (m == -1 ? mData[kLive] : *mRealDataPtr);
    return &ProgList[isMeasNumber(v) ? v : kNoMeasDef];
}

// ---------------------------------------------------------------------------
// View

viewParAction::viewParAction(short aCh, uint32_t flgs, short bprior)
    : enumParAction(eLOGMView, kViewCount - 1, gViewList, aCh, bprior, flgs) {
    if (!(bprior & 0x01)) MyAssert("bprior & 0x01", kAssertFile, 487);
    viewUnits = battArray<int16_t>(kViewCount);
    viewScale = battArray<float[2]>(kViewScales);
    // The sizes are taken from the source arrays, because viewUnits and viewScale are pointers and
    // sizeof on them would give the pointer size.
    std::memcpy(viewUnits, IviewUnits, sizeof IviewUnits);
    std::memcpy(viewScale, IviewScale, sizeof IviewScale);
    // The kDead copies start with the defaults too, so restoring from kDead before anything was
    // saved there still gives valid units and scales.
    std::memcpy(deadUnits, IviewUnits, sizeof deadUnits);
    std::memcpy(deadScale, IviewScale, sizeof deadScale);
}

short viewParAction::Serialize(socket* port, short sav, char slot) {
    // The slot applies to the view index alone. The units and scales that follow are moved to or
    // from the live arrays for any slot.
    short r = enumParAction::Serialize(port, sav, slot);
    auto keep = [&r](short s) { if (r == 0) r = s; };
    // 9 registrations of 2 bytes and 11 pairs of 8 bytes make 106 bytes. With 2 for the view index
    // that is the 108 of getSerSize, which must be changed together with these loops.
    for (short i = 0; i < kViewCount; ++i) keep(le::i16(*port, sav, viewUnits[i]));
    for (short i = 0; i < kViewScales; ++i) {
        keep(le::f32(*port, sav, viewScale[i][0]));
        keep(le::f32(*port, sav, viewScale[i][1]));
    }
    return r;
}

void viewParAction::slotToSlot(EPaoIndex from, EPaoIndex to) {
    enumParAction::slotToSlot(from, to);
    // Units and scales exist in two sets, the live arrays and the kDead copy. A move into kDead
    // saves the live set, a move from kDead to kLive restores it, and other moves transfer just
    // what the base class handles.
    if (to == kDead) {
        std::memcpy(deadUnits, viewUnits, sizeof deadUnits);
        std::memcpy(deadScale, viewScale, sizeof deadScale);
    } else if (to == kLive && from == kDead) {
        std::memcpy(viewUnits, deadUnits, sizeof deadUnits);
        std::memcpy(viewScale, deadScale, sizeof deadScale);
    }
}

// ---------------------------------------------------------------------------
// Scale

scaleAction::scaleAction(float ym, float d, short c, short ax, uint32_t flgs, short bp, short twoD)
    : paramActionObj(c), interface(0), y(0.0f), axi(ax), isTwoD(twoD) {
    myStr[0] = '\0';
    // The committed pair lives in cells obtained through newCell, apart from the three slot
    // entries. All of them start from the same bottom and height.
    mRealMinPtr = newCell<float>(bp, ym);
    mRealDeltaYPtr = newCell<float>(bp, d);
    for (int s = 0; s < 3; ++s) {
        mMinData[s] = ym;
        mDeltaYData[s] = d;
    }
    // Registration comes last, once the cells and slot entries hold valid numbers, so the object
    // is not handed out half filled.
    InitialLord.signUp(this, bp, flgs);
}

// Reads the committed value, whereas getMinData reads a slot entry. The two can differ until
// setParam copies the kLive entry over.
float scaleAction::getRealMin() const { return *mRealMinPtr; }
float scaleAction::getRealDeltaY() const { return *mRealDeltaYPtr; }

void scaleAction::setData(float bottom, float height) {
    // The kLive entries must be written before setParam, which copies them into the committed
    // pair. The other two slots keep their values.
    mMinData[kLive] = bottom;
    mDeltaYData[kLive] = height;
    setParam(ALWAYS_ACT);
}

// getStr hands myStr to scaleText without a length, so the build stops here if the buffer becomes
// shorter than kUnitFmtLen.
static_assert(sizeof(scaleAction::myStr) >= kUnitFmtLen, "scale text fits");

const char* scaleAction::getStr(char) {
    // Uses the kLive height whatever slot is asked for. myStr belongs to the object and is passed
    // again on the next call, so a caller that needs the text longer should copy it.
    return scaleText(myStr, mDeltaYData[kLive], axi, dispCh(), &y);
}

// Commits bottom and height together from the kLive entries. The act argument is ignored, so the
// copy takes place for any value of it.
void scaleAction::setParam(actType) {
    *mRealMinPtr = mMinData[kLive];
    *mRealDeltaYPtr = mDeltaYData[kLive];
}

short scaleAction::Serialize(socket* port, short sav, char slot) {
    const short r = slotField(port, sav, slot, mRealMinPtr, mMinData, le::f32);
    // The height is moved even when the bottom reported an error, and the first non-zero status is
    // the one returned. Bottom before height is the stored order, 4 bytes each.
    const short r2 = slotField(port, sav, slot, mRealDeltaYPtr, mDeltaYData, le::f32);
    return r ? r : r2;
}

void scaleAction::slotToSlot(EPaoIndex from, EPaoIndex to) {
    mMinData[to] = mMinData[from];
    mDeltaYData[to] = mDeltaYData[from];
    // The committed pair follows the kLive entries, so a copy into kLive must be committed at
    // once. Copies into the other slots leave it alone.
    if (to == kLive) setParam(ALWAYS_ACT);
}
