/*
 * Keeps compound settings as working entries per slot plus committed values in pool cells, and
 * turns them into text, stream bytes and related quantities. Edits land in the kLive entry;
 * setParam copies that entry to the cells, while slotToSlot moves entries between slots. Many
 * values are derived from other settings objects: resolutions come from the span index, lines and
 * frequency base, delays in bins come from those resolutions, and a band takes its width from
 * display A's span. Those sources must therefore be up to date before anything derived from them
 * is recomputed.
 */
#include "settings/actionl.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/mathl.h"
#include "model/fft_m.h"
#include "settings/actlist.h"
#include "settings/startup.h"

namespace {

// Counts are 1/4096 nominal hertz, so 102400 * 4096 = 0x19000000.
constexpr uint32_t kFullSpanCounts = 0x19000000u;   // 102400 nominal Hz
constexpr uint32_t kSampleRateCounts = 0x40000000u; // 262144 nominal Hz
constexpr uint32_t kCenterCounts = 0x0C800000u;     // 51200 Hz
constexpr short kMaxSpanIdx = 19;

// Resolution per frequency base (0: 100 kHz, 1: 102.4 kHz).
constexpr long double kFreqResBase[2] = {0.0002384185791015625L, 0.000244140625L};
// These are 1/256000 s and 1/262144 s, the sample times at the highest span index for each base.
constexpr long double kTimeResBase[2] = {3.90625e-06L, 3.814697265625e-06L};

// Makes the committed cell for a value that is derived from a partner value: bins, level or range
// value. The block is raw memory, so the object is built in it with placement new. The size is
// passed as 16 bits, so T must stay small.
template <class T> T* newPlainCell(const T& init) {
    void* c = paramActionObj::getBlk(static_cast<uint16_t>(sizeof(T)));
    return new (c) T(init);
}

// The limits must themselves fit in a short, because the result is narrowed without a further
// check.
short clampShort(int v, int lo, int hi) {
    return static_cast<short>(v < lo ? lo : (v > hi ? hi : v));
}

// Settings of display d in a slot; values from a damaged file are bounded
// to what the tables hold.
short baseOf(short d, char slot) { return clampShort(fftBaseStat[d].getData(slot), 0, 1); }
// The result is used as a power of two in getFreqRes, so the bound also limits how far a bad entry
// can scale the resolution.
short linesOf(short d, char slot) { return clampShort(fftLineStat[d].getData(slot), 0, 3); }
short octResOf(short d, char slot) { return clampShort(modeOctStat[d].getData(slot), 0, 2); }

// Fills the frequency from its count. Callers that need hertz run makeDouble afterwards with the
// frequency base.
freq countsToFreq(uint32_t counts) {
    freq f;
    f.setF(static_cast<unsigned long>(counts));
    return f;
}

// Rounds half away from zero into int32, saturating.
int32_t roundToBins(long double p) {
    // NaN compares false with both limits below and would reach the integer cast, so it is turned
    // into 0 first.
    if (std::isnan(static_cast<double>(p))) return 0;
    // The cast at the end truncates toward zero, so adding half in the direction of the sign gives
    // the rounding: 2.5 becomes 3 and -2.5 becomes -3.
    p = p > 0 ? p + 0.5L : p - 0.5L;
    // Converting an out-of-range floating value to an integer is undefined, so both limits are
    // tested before the cast.
    if (p >= 2147483647.0L) return 2147483647;
    if (p <= -2147483648.0L) return -2147483647 - 1;
    return static_cast<int32_t>(p);
}

// Transfers 12 bytes, the 32-bit count and then the 64-bit hertz value, in the same order for
// saving and loading. Only the result of the second transfer is returned.
short serFreq(socket* port, short sav, freq& f) {
    uint32_t b = f.fbin;
    le::u32(*port, sav, b);
    double d = f.fdbl;
    short r = le::f64(*port, sav, d);
    // The transfer works on local copies, and the frequency is written back only on a load, so a
    // save leaves f as it was.
    if (!sav) {
        f.fbin = b;
        f.fdbl = d;
    }
    return r;
}

}  // namespace

// ---------------------------------------------------------------------------

// The initial value is set from its count alone: its hertz field stays 0
// until something computes it, and is saved that way.
freqAct::freqAct(uint32_t initialCount, short aCh, short prio, uint32_t flags)
    : paramActionObj(aCh), myStr{}, mRealDataPtr(newCell<freq>(prio, countsToFreq(initialCount))) {
    mData[kLive] = *mRealDataPtr;
    InitialLord.signUp(this, prio, flags);
}

// The text lives in the object's own buffer, so the next call for another slot overwrites it.
const char* freqAct::getStr(char slot) {
    mData[static_cast<int>(slot)].getStr(myStr, baseOf(dispCh(), slot), 8, 1);
    return myStr;
}

void freqAct::setParam(actType) { *mRealDataPtr = mData[kLive]; }

// A load of kLive fills the working entry only; the committed cell follows when setParam runs.
short freqAct::Serialize(socket* port, short sav, char slot) {
    if (sav && slot == kLive) return serFreq(port, sav, *mRealDataPtr);
    return serFreq(port, sav, mData[static_cast<int>(slot)]);
}

void freqAct::slotToSlot(EPaoIndex from, EPaoIndex to) {
    mData[to] = mData[from];
    // Unlike the other slotToSlot methods here, this one also updates the cell, so no setParam is
    // needed after copying into kLive.
    if (to == kLive) *mRealDataPtr = mData[kLive];
}

void freqAct::setData(const freq& f) {
    mData[kLive] = f;
    *mRealDataPtr = f;
}

// ---------------------------------------------------------------------------

startFreqAction::startFreqAction(short aCh, short prio, uint32_t flags)
    : paramActionObj(aCh),
      myStr{},
      mRealStartPtr(newCell<freq>(prio, countsToFreq(0))),
      mRealCenterPtr(newCell<freq>(prio, countsToFreq(kCenterCounts))),
      mRealEndPtr(newCell<freq>(prio, countsToFreq(kFullSpanCounts))) {
    // The working entries start equal to the cells, so a setParam before any edit changes nothing.
    mStartData[kLive] = *mRealStartPtr;
    mCenterData[kLive] = *mRealCenterPtr;
    mEndData[kLive] = *mRealEndPtr;
    InitialLord.signUp(this, prio, flags);
}

const char* startFreqAction::getStr(char slot) {
    mStartData[static_cast<int>(slot)].getStr(myStr, baseOf(dispCh(), slot), 10, 1);
    return myStr;
}

void startFreqAction::setParam(actType) {
    *mRealStartPtr = mStartData[kLive];
    *mRealCenterPtr = mCenterData[kLive];
    *mRealEndPtr = mEndData[kLive];
}

// Moves the three frequencies together so a slot keeps a consistent band. The cells are not
// touched; copying into kLive needs a setParam to take effect.
void startFreqAction::slotToSlot(EPaoIndex from, EPaoIndex to) {
    mStartData[to] = mStartData[from];
    mCenterData[to] = mCenterData[from];
    mEndData[to] = mEndData[from];
}

short startFreqAction::Serialize(socket* port, short sav, char slot) {
    const int s = slot;
    // A load fills the slot's entries, including for kStopped, even though a save of kStopped
    // takes its values from the cells.
    if (!sav) {
        serFreq(port, 0, mStartData[s]);
        serFreq(port, 0, mCenterData[s]);
        return serFreq(port, 0, mEndData[s]);
    }
    // kLive and kStopped write the committed band, kDead its entry.
    const bool real = slot != kDead;
    // These are references, so the makeDouble calls below refresh the hertz fields in the stored
    // objects themselves, not in copies. The hertz values written therefore match the slot's
    // current frequency base.
    freq& st = real ? *mRealStartPtr : mStartData[s];
    freq& ce = real ? *mRealCenterPtr : mCenterData[s];
    freq& en = real ? *mRealEndPtr : mEndData[s];
    const short base = baseOf(dispCh(), slot);
    st.makeDouble(base);
    ce.makeDouble(base);
    en.makeDouble(base);
    serFreq(port, 1, st);
    serFreq(port, 1, ce);
    return serFreq(port, 1, en);
}

freq startFreqAction::getStartFreq(char slot, short real) {
    return (slot == kLive && real) ? *mRealStartPtr : mStartData[static_cast<int>(slot)];
}

freq startFreqAction::getCenterFreq(char slot, short real) {
    return (slot == kLive && real) ? *mRealCenterPtr : mCenterData[static_cast<int>(slot)];
}

freq startFreqAction::getUpperFreq(char slot, short real) {
    return (slot == kLive && real) ? *mRealEndPtr : mEndData[static_cast<int>(slot)];
}

// Tests the count, not the hertz field, since the hertz may still be 0 for a frequency that was
// set from its count alone. The second parameter has no effect: the working entry is used.
bool startFreqAction::BaseBand(char slot, short) {
    return mStartData[static_cast<int>(slot)].fbin == 0;
}

// Uses display A's span and base whichever object it is called on, so both displays' bands get the
// same width. The working span index must be stored before this is called.
void startFreqAction::setData(double hz, short which) {
    const uint32_t S = spanAct[0].spanCounts(kLive);
    // With span index 19, S is 0x19000000 and half is 0x0C800000. A center count of 0x0C800000
    // then gives start 0 and end 0x19000000.
    const uint32_t half = static_cast<uint32_t>(static_cast<int32_t>(S) >> 1);
    const short base = baseOf(0, kLive);
    freq f;
    f.setF(hz, base);
    const uint32_t c = f.fbin;
    uint32_t st, ce, en;
    if (which == 2) {
        en = c;
        // The arithmetic is unsigned, so an end below the span width gives a start count that
        // wraps modulo 2^32.
        st = c - S;
        ce = c - half;
    } else if (which == 1) {
        ce = c;
        st = c - half;
        en = c + half;
    } else {
        st = c;
        ce = c + half;
        en = c + S;
    }
    // The given frequency keeps its hertz; the other two get theirs from
    // the count.
    freq* parts[3] = {&mStartData[kLive], &mCenterData[kLive], &mEndData[kLive]};
    // The order start, center, end must match parts above and the values of given below, since all
    // three are indexed together.
    const uint32_t counts[3] = {st, ce, en};
    const short given = which == 2 ? 2 : (which == 1 ? 1 : 0);
    for (short k = 0; k < 3; ++k) {
        if (k == given) {
            *parts[k] = f;
        } else {
            *parts[k] = countsToFreq(counts[k]);
            parts[k]->makeDouble(base);
        }
    }
    // Commits only after all three entries are filled, so the cells receive a complete band.
    setParam(ALWAYS_ACT);
}

// ---------------------------------------------------------------------------

spanActType::spanActType(short initial, short aCh, short prio, uint32_t flags)
    : spanActType(initial, 0, aCh, prio, flags) {}

spanActType::spanActType(short initial, short ident, short aCh, short prio, uint32_t flags)
    : enumParAction(initial, kMaxSpanIdx, nullptr, aCh, prio, flags), myStr{}, fIdent(ident) {}

sampleActType::sampleActType(short initial, short aCh, short prio, uint32_t flags)
    : spanActType(initial, 1, aCh, prio, flags) {}

// Halves the full span once for each step below index 19: index 10 gives 102400 / 512 = 200
// nominal Hz when fIdent is 0. The clamp keeps the shift between 0 and 19. At index 0 the full
// span still divides exactly, to 800 counts.
uint32_t spanActType::spanCounts(char slot) const {
    const short i = clampShort(mData[static_cast<int>(slot)], 0, kMaxSpanIdx);
    const uint32_t full = fIdent ? kSampleRateCounts : kFullSpanCounts;
    return full >> (kMaxSpanIdx - i);
}

const char* spanActType::getStr(char slot) {
    if (interface == eSmplTimeId) {
        unitFormat(myStr, static_cast<double>(getTimeRes(slot)), timeUnits, 4, 0);
        return myStr;
    }
    freq f = countsToFreq(spanCounts(slot));
    f.getStr(myStr, baseOf(dispCh(), slot), 4, 1);
    return myStr;
}

// Doubles with each index step and halves with each step in lines. For base 1, index 19 and line
// setting 3 the factor is 2^19, and 2^19 / 4096 = 128 Hz.
long double spanActType::getFreqRes(char slot) {
    const short d = dispCh();
    const int i = clampShort(mData[static_cast<int>(slot)], 0, kMaxSpanIdx);
    const int n = linesOf(d, slot);
    return kFreqResBase[baseOf(d, slot)] * std::pow(2.0L, i - n + 3);
}

// Doubles for each index step below 19. For base 1, index 18 gives 2/262144 s.
long double spanActType::getTimeRes(char slot) {
    const short d = dispCh();
    const int i = clampShort(mData[static_cast<int>(slot)], 0, kMaxSpanIdx);
    long double t = kTimeResBase[baseOf(d, slot)] * std::pow(2.0L, kMaxSpanIdx - i);
    // An FFT span whose band does not start at 0 has twice the time between samples. The result
    // thus depends on startAct too, and moving the band off 0 changes delays counted in bins. The
    // sample kind (fIdent 1) is exempt.
    if (fIdent == 0 && !startAct[d].BaseBand(slot)) t *= 2;
    return t;
}

short spanActType::Serialize(socket* port, short sav, char slot) {
    short r = enumParAction::Serialize(port, sav, slot);
    if (!sav) {
        unsigned char skip[16];
        // The two doubles are derived values, so they are dropped, but their 16 bytes must still
        // be consumed or the next object would read from the wrong place.
        return port->getBytes(skip, sizeof skip);
    }
    const long double res = getFreqRes(slot);
    double span = static_cast<double>((128 << linesOf(dispCh(), slot)) * res);
    double fres = static_cast<double>(res);
    le::f64(*port, 1, span);
    r = le::f64(*port, 1, fres);
    return r;
}

// Picks the index by ratio, not by difference. With a full span of 102400, a request for 145 Hz
// gives log2(706.2) = 9.46, so k is 9 and the index is 10, which is 200 Hz, although 100 Hz is
// closer in hertz.
void spanActType::setSpan(double hz) {
    const short base = baseOf(0, kLive);
    double full;
    if (fIdent)
        full = base ? 262144.0 : 256000.0;
    else
        full = base ? 102400.0 : 100000.0;
    // Written as a negated comparison so that NaN is caught as well as zero and negative values;
    // the division and logarithm below need a positive number.
    if (!(hz >= 0.001)) hz = 0.001;
    if (hz > full) hz = full;
    const int k = static_cast<int>(std::floor(std::log10(full / hz) / std::log10(2.0) + 0.5));
    // The index has to be stored before the bands are placed, because startFreqAction::setData
    // reads its width from spanAct[0].
    setData(clampShort(kMaxSpanIdx - k, 0, kMaxSpanIdx), ALWAYS_ACT);
    startAct[0].setData(0.0, 0);
    startAct[1].setData(0.0, 0);
}

// ---------------------------------------------------------------------------

octActType::octActType(short initStart, short highest, short aCh, short prio, uint32_t flags)
    : enumParAction(initStart, highest, nullptr, aCh, prio, flags),
      myStr{},
      mRealLowBandPtr(newCell<short>(prio, 11)),
      mLowBandData{0, 11, 0} {}

const char* octActType::getStr(char slot) {
    const short res = octResOf(dispCh(), slot);
    // interface 1 shows the low band (the stop band) with its lowest band.
    const bool low = interface == 1;
    // The clamp to mHighest covers both bands, so getOctF is not asked for a band beyond the
    // highest one. The stored entry stays unclamped.
    const short band = clampShort(low ? mLowBandData[static_cast<int>(slot)] : mData[static_cast<int>(slot)],
                                  0, mHighest);
    unitFormat(myStr, getOctF(band, low ? 1 : 0, res), freqUnits, res == 2 ? 6 : 4, 0);
    return myStr;
}

void octActType::setParam(actType act) {
    enumParAction::setParam(act);
    *mRealLowBandPtr = mLowBandData[kLive];
}

// Copies both bands without committing, so a copy into kLive still needs setParam.
void octActType::slotToSlot(EPaoIndex from, EPaoIndex to) {
    mData[to] = mData[from];
    mLowBandData[to] = mLowBandData[from];
}

// The start band goes first and the stop band second, and a load expects the same order.
short octActType::Serialize(socket* port, short sav, char slot) {
    enumParAction::Serialize(port, sav, slot);
    return slotField(port, sav, slot, mRealLowBandPtr, mLowBandData, le::i16);
}

// Both end bands count: start 0 and stop 11 make 12 bands, multiplied by the octLenList entry for
// the slot's resolution. A stop band below start - 1 makes the result negative.
short octActType::getLen(char slot) {
    const int s = slot;
    return static_cast<short>((mLowBandData[s] - mData[s] + 1) *
                              octLenList[octResOf(dispCh(), slot)]);
}

// Takes the bands as given, with no range or order check, and commits both at once.
void octActType::setBands(short start, short stop) {
    mData[kLive] = start;
    mLowBandData[kLive] = stop;
    setParam(ALWAYS_ACT);
}

// ---------------------------------------------------------------------------

binDelayAct::binDelayAct(float initTime, short aMode, int32_t minBins, int32_t maxBins, short aCh,
                         short prio, uint32_t flags)
    : paramActionObj(aCh),
      mRealTimeDataPtr(newCell<float>(prio, initTime)),
      mRealBinDataPtr(newPlainCell<int32_t>(0)),
      mTimeData{0.0f, initTime, 0.0f},
      mBinData{0, 0, 0},
      str{},
      min(minBins),
      max(maxBins),
      mode(aMode) {
    // Converting to bins and back snaps the initial time to a whole number of bins. This reads the
    // display's span, base, line and start settings, so those objects must exist before this one
    // is constructed. Only the working entries change here; the cells keep initTime and 0 bins
    // until a commit.
    TimeToBin(kLive);
    BinToTime(kLive);
    InitialLord.signUp(this, prio, flags);
}

// In mode 1 the bin size follows the frequency resolution, and so the line count: 128 Hz gives 128
// * 2048 = 262144 bins per second. In the other modes a bin is one sample time of the span.
long double binDelayAct::binsPerSecond(short slot) {
    const char s = static_cast<char>(slot);
    if (mode == 1) return spanAct[dispCh()].getFreqRes(s) * 2048;
    return 1.0L / spanAct[dispCh()].getTimeRes(s);
}

int32_t binDelayAct::binsOf(float time, short slot) {
    return roundToBins(static_cast<long double>(time) * binsPerSecond(slot));
}

// The inverse of binsOf, except that the result is narrowed to float and so loses digits for very
// large counts.
float binDelayAct::timeOf(int32_t bins, short slot) {
    const char s = static_cast<char>(slot);
    long double t;
    if (mode == 1)
        t = bins * (1.0L / (spanAct[dispCh()].getFreqRes(s) * 2048));
    else
        t = bins * spanAct[dispCh()].getTimeRes(s);
    return static_cast<float>(t);
}

void binDelayAct::TimeToBin(short slot) { mBinData[slot] = binsOf(mTimeData[slot], slot); }

void binDelayAct::BinToTime(short slot) { mTimeData[slot] = timeOf(mBinData[slot], slot); }

// Does not apply min and max; a caller that wants the limits has to run rangeCheck itself.
void binDelayAct::setData(int32_t bins) {
    mBinData[kLive] = bins;
    BinToTime(kLive);
    // Bins are taken again from the float time so that the pair agrees. A float holds 24
    // significant bits, so with 262144 bins per second a request for 16777217 bins ends as
    // 16777216.
    TimeToBin(kLive);
    setParam(ALWAYS_ACT);
}

void binDelayAct::setParam(actType) {
    *mRealTimeDataPtr = mTimeData[kLive];
    *mRealBinDataPtr = mBinData[kLive];
}

void binDelayAct::slotToSlot(EPaoIndex from, EPaoIndex to) {
    mTimeData[to] = mTimeData[from];
    mBinData[to] = mBinData[from];
}

// Only the bins are clamped. The time entry keeps its old value until BinToTime runs, and nothing
// is committed.
void binDelayAct::rangeCheck() { mBinData[kLive] = rngChk(mBinData[kLive], min, max); }

// The time and the bins both travel, and a load does not recompute either from the other.
short binDelayAct::Serialize(socket* port, short sav, char slot) {
    slotField(port, sav, slot, mRealTimeDataPtr, mTimeData, le::f32);
    return slotField(port, sav, slot, mRealBinDataPtr, mBinData, le::i32);
}

const char* binDelayAct::getStr(char slot) {
    // The text shows the time snapped to whole bins of the slot's span. The
    // slot itself is left as it is: what a header shows must not change the
    // values written after it.
    const int32_t bins = binsOf(mTimeData[static_cast<int>(slot)], slot);
    const float time = timeOf(bins, slot);
    const UNIT_LIST& hl = allUnits[eHistLenUnitList];
    // The first two choices show a whole count of bins divided by the choice's multiplier; the
    // others are shown as a time. The comparison with count keeps the index inside the choice
    // list.
    if (mode == 2 && (hl.defChoice == 0 || hl.defChoice == 1) && hl.defChoice < hl.count) {
        const UNIT_CHOICE& u = hl.choices[hl.defChoice];
        // Integer division drops any remainder, and the multiplier is cut to an integer first, so
        // these choices need a multiplier of at least 1.
        std::snprintf(str, sizeof str, "%ld %s", static_cast<long>(bins / static_cast<int32_t>(u.mult)),
                      u.text);
    } else {
        unitFormat(str, time, timeUnits, 6, 0);
    }
    return str;
}

// ---------------------------------------------------------------------------

srcAmpAct::srcAmpAct(int32_t initAmp, short aUM, short aCh, short prio, uint32_t flags)
    : paramActionObj(aCh),
      mRealLinDataPtr(newCell<int32_t>(prio, initAmp)),
      mRealDbDataPtr(newPlainCell<short>(0)),
      mLinData{0, initAmp, 0},
      mDbData{0, 0, 0},
      mode(0),
      str{},
      uM(aUM) {
    // The level entries are still 0 at this point; they follow the amplitude once nomTodB runs,
    // for example through rangeCheck or setData.
    InitialLord.signUp(this, prio, flags);
}

// The amplitude is in 0.1 mV, so 10000 is 1 V and gives 2000 * 4 - 8000 = 0. The fraction is cut
// off, not rounded: 50000 gives 1397.94, stored as 1397. The smallest positive amplitude, 1, gives
// -8000, so -32768 cannot be mistaken for a real level.
void srcAmpAct::nomTodB(short slot) {
    const int32_t a = mLinData[slot];
    if (a <= 0)
        mDbData[slot] = -32768;
    else
        mDbData[slot] = static_cast<short>(2000.0 * std::log10(static_cast<double>(a)) - 8000.0);
}

void srcAmpAct::setParam(actType) {
    *mRealLinDataPtr = mLinData[kLive];
    *mRealDbDataPtr = mDbData[kLive];
}

void srcAmpAct::slotToSlot(EPaoIndex from, EPaoIndex to) {
    mLinData[to] = mLinData[from];
    mDbData[to] = mDbData[from];
}

// The level is recomputed after the clamp so that it describes the amplitude actually kept. The
// cells are not written.
void srcAmpAct::clampLive(int32_t lo, int32_t hi) {
    mLinData[kLive] = rngChk(mLinData[kLive], lo, hi);
    nomTodB(kLive);
}

void srcAmpAct::rangeCheck() { clampLive(0, 50000); }

// Half the limit of the base class: 25000 is 2.5 V.
void srcNoiseAmp::rangeCheck() { clampLive(0, 25000); }

// Applies no limits. The amplitude's cell is written at once, but the level is updated only in the
// working entry; its cell follows with setParam.
void srcAmpAct::setData(int32_t amplitude) {
    mLinData[kLive] = amplitude;
    *mRealLinDataPtr = amplitude;
    nomTodB(kLive);
}

short srcAmpAct::Serialize(socket* port, short sav, char slot) {
    const short r = slotField(port, sav, slot, mRealLinDataPtr, mLinData, le::i32);
    // The level is not in the stream, so it is rebuilt for the slot just loaded.
    if (!sav) nomTodB(slot);
    return r;
}

const char* srcAmpAct::getStr(char slot) {
    const double a = mLinData[static_cast<int>(slot)];
    if (uM)
        std::snprintf(str, sizeof str, "%5.02f %%", a / 100.0);
    else
        std::snprintf(str, sizeof str, "%5.01f mV", a / 10.0);
    return str;
}

srcSineAmp::srcSineAmp(int32_t initAmp, short aUM, short aNSine, const UNIT_SPEC* units, short aCh,
                       short prio, uint32_t flags)
    : srcAmpAct(initAmp, aUM, aCh, prio, flags), nSine(aNSine), myUS(units) {}

namespace {

// Widened to 64 bits before negating, because the lowest int32 value has no positive counterpart
// in 32 bits.
int64_t absAmp(const srcAmpAct& a) {
    const int64_t v = a.getData(kLive);
    return v < 0 ? -v : v;
}

}  // namespace

// Each member of the trio may use what the other two leave of 50000, judged by their working
// entries. With the others at 20000 and -5000, the limit is 25000. The result therefore depends on
// which member is checked first.
void srcSineAmp::rangeCheck() {
    int64_t lim;
    if (nSine == 0)
        lim = 50000 - absAmp(srcAmpAct2) - absAmp(srcOffAct);
    else if (nSine == 1)
        lim = 50000 - absAmp(srcAmpAct1) - absAmp(srcOffAct);
    else
        lim = 50000 - absAmp(srcAmpAct1) - absAmp(srcAmpAct2);
    // In the swept group the offset shares the range with the sweep source instead of the two
    // sines. With the ramp on, the largest sweep amplitude counts, so the offset fits over the
    // whole sweep.
    if (nSine == 2 && measGroup[0].getData(kLive) == eSweptGroup) {
        const srcAmpAct& sw = sweepRampOn.getData(kLive) ? sweepMaxSource : sweepAmp;
        lim = 50000 - static_cast<int64_t>(sw.getData(kLive));
    }
    // Limited symmetrically so that both l and -l fit in int32.
    if (lim > 2147483647) lim = 2147483647;
    if (lim < -2147483647) lim = -2147483647;
    const int32_t l = static_cast<int32_t>(lim);
    // The offset may have either sign, while the sine amplitudes start at 0.
    clampLive(nSine == 2 ? -l : 0, l);
}

static bool isDbUnit(const UNIT_SPEC& u) { return (u.flags & kUcDb) != 0; }

const char* srcSineAmp::getStr(char slot) {
    if (myUS == nullptr) return srcAmpAct::getStr(slot);
    const UNIT_SPEC& u = myUS[0];
    const int s = slot;
    // For a dB unit uVal is an offset added to the level, which is held in hundredths. For other
    // units it is a divisor of the linear amplitude.
    if (isDbUnit(u)) {
        if (mDbData[s] == -32768)
            std::snprintf(str, sizeof str, "-inf %s", u.unitStr);
        else
            std::snprintf(str, sizeof str, "%5.02f %s", u.uVal + mDbData[s] / 100.0, u.unitStr);
    } else {
        const double v = mLinData[s] / u.uVal;
        // Large units get more decimals so that small steps stay visible: 12345 with uVal 10000
        // shows 1.2345, and with uVal 10 it shows 1234.5.
        std::snprintf(str, sizeof str, u.uVal >= 100 ? "%6.04f %s" : "%5.01f %s", v, u.unitStr);
    }
    return str;
}

// ---------------------------------------------------------------------------

inpRngAct::inpRngAct(short initDbv, short aCh, short prio, uint32_t flags)
    : paramActionObj(aCh),
      mRealEDataPtr(newPlainCell<float>(0.0f)),
      mRealDbvDataPtr(newCell<short>(prio, initDbv)),
      mEData{0.0f, 0.0f, 0.0f},
      mDbvData{0, initDbv, 0},
      mode(0),
      str{} {
    InitialLord.signUp(this, prio, flags);
}

// Adding 1 and clearing the lowest bit moves odd values up to the next even one and leaves even
// ones alone: 7 becomes 8, 8 stays 8, -7 becomes -6. Both limits are even, so clearing the bit
// cannot leave the range.
void inpRngAct::rangeCheck() {
    const int v = rngChk(mDbvData[kLive] + 1, -50, 34);
    mDbvData[kLive] = static_cast<short>(v & ~1);
}

// Odd levels are kept, unlike in the base class. setData reaches this version through the virtual
// call.
void trigLevAct::rangeCheck() { mDbvData[kLive] = rngChk(mDbvData[kLive], -127, 127); }

// Writes the range value's cell directly, so calling it commits that value even if the working dBV
// has not been committed.
void inpRngAct::dBVToE() {
    // The input-range unit in force is the first choice, dBVpk: a dB unit
    // with an offset and no engineering-unit scaling.
    mEData[kLive] = static_cast<float>(mDbvData[kLive] + inpRngUnits[0].offset);
    *mRealEDataPtr = mEData[kLive];
}

void inpRngAct::setData(short dbv) {
    mDbvData[kLive] = dbv;
    // Must come before the commit and dBVToE, so that both use the adjusted value.
    rangeCheck();
    *mRealDbvDataPtr = mDbvData[kLive];
    dBVToE();
}

void inpRngAct::setParam(actType) {
    *mRealDbvDataPtr = mDbvData[kLive];
    *mRealEDataPtr = mEData[kLive];
}

void inpRngAct::slotToSlot(EPaoIndex from, EPaoIndex to) {
    mDbvData[to] = mDbvData[from];
    mEData[to] = mEData[from];
}

// Both values travel, dBV first. A load takes the range value from the stream and does not derive
// it from the dBV again.
short inpRngAct::Serialize(socket* port, short sav, char slot) {
    slotField(port, sav, slot, mRealDbvDataPtr, mDbvData, le::i16);
    return slotField(port, sav, slot, mRealEDataPtr, mEData, le::f32);
}

const char* inpRngAct::getStr(char slot) {
    std::snprintf(str, sizeof str, "%2d dBVpk", static_cast<int>(mDbvData[static_cast<int>(slot)]));
    return str;
}

const char* trigLevAct::getStr(char slot) {
    // The number is written into str and the unit prefix is returned separately; a null prefix is
    // treated as no prefix.
    const char* prefix = unitFormat(str, mEData[static_cast<int>(slot)], uUnits, 3, 1);
    const std::size_t len = std::strlen(str);
    // Appends after the number, limited to the room left in str, so a long unit text is cut short
    // instead of overrunning the buffer.
    std::snprintf(str + len, sizeof str - len, " %s%s", prefix ? prefix : "", trigLevUnits[0].text);
    return str;
}
