// Compound parameter kinds: frequencies, the start/center/end band of a
// display, FFT and sample spans, octave band pairs, delays and lengths in
// bins, source amplitudes and input ranges. They follow the rules of the
// scalar kinds (settings/action.h): three entry values per slot, committed
// values in pool cells, saving kLive writes the committed values.
//
// Kinds that depend on other settings (frequency base, lines, span, start
// frequency, octave resolution) read them from the object's own display
// (ch -1 counts as display A), in the slot they are asked about.
#pragma once

#include <cstdint>

#include "model/util.h"
#include "settings/action.h"

// A frequency given as a count of 1/4096 nominal hertz.
class freqAct : public paramActionObj {
public:
    freqAct(uint32_t initialCount, short aCh, short prio, uint32_t flags);

    const char* getStr(char slot) override;
    void setParam(actType act) override;
    freqAct* next(short n) override { return paoNext(this, n); }
    short Serialize(socket* port, short sav, char slot) override;
    int32_t getSerSize() override { return 12; }
    // Copying into kLive also commits.
    void slotToSlot(EPaoIndex from, EPaoIndex to) override;

    const freq& getData(char slot) const { return mData[static_cast<int>(slot)]; }
    const freq& getRealData(char slot) const {
        return slot == kLive ? *mRealDataPtr : mData[static_cast<int>(slot)];
    }
    // Sets the kLive entry and the committed value.
    void setData(const freq& f);

    char myStr[kPaoStrLen];
    freq* mRealDataPtr;
    freq mData[3];
};

// The band of a display: start, center and end frequency.
class startFreqAction : public paramActionObj {
public:
    // Start 0 Hz, center 51200 Hz, end 102400 Hz.
    startFreqAction(short aCh, short prio, uint32_t flags);

    const char* getStr(char slot) override;
    void setParam(actType act) override;
    startFreqAction* next(short n) override { return paoNext(this, n); }
    short Serialize(socket* port, short sav, char slot) override;
    int32_t getSerSize() override { return 36; }
    void slotToSlot(EPaoIndex from, EPaoIndex to) override;

    // For kLive the committed value when real != 0, else the entry value.
    freq getStartFreq(char slot, short real);
    freq getCenterFreq(char slot, short real);
    freq getUpperFreq(char slot, short real);
    // True when the slot's start frequency is 0.
    bool BaseBand(char slot, short real = 0);
    // Places the band of display A's span on hz: which 0 start, 1 center,
    // 2 end; then commits.
    void setData(double hz, short which);

    char myStr[kPaoStrLen];
    freq* mRealStartPtr;
    freq* mRealCenterPtr;
    freq* mRealEndPtr;
    freq mStartData[3];
    freq mCenterData[3];
    freq mEndData[3];
    // What getStr presents; 0 (the only value used) the start frequency.
    short interface = 0;
};

// FFT span as an index 0..19: the span is the full span >> (19 - index).
// Full span 102400 nominal Hz (fIdent 0) or the sampling rate 262144
// nominal Hz (fIdent 1, sampleActType).
class spanActType : public enumParAction {
public:
    spanActType(short initial, short aCh, short prio, uint32_t flags);

    const char* getStr(char slot) override;
    spanActType* next(short n) override { return paoNext(this, n); }
    // Index, then float64 span, then float64 resolution; a load skips the
    // two doubles.
    short Serialize(socket* port, short sav, char slot) override;
    int32_t getSerSize() override { return 18; }

    // Frequency resolution in hertz.
    long double getFreqRes(char slot);
    // Time between samples in seconds.
    long double getTimeRes(char slot);
    // Chooses the index nearest to a span in hertz and puts both displays'
    // bands at base band.
    void setSpan(double hz);
    // Span in counts of the slot's index (an index outside 0..19 is
    // clamped).
    uint32_t spanCounts(char slot) const;

    char myStr[kPaoStrLen];
    short fIdent;
    // What getStr presents: eSpanId the span; eSmplTimeId the time between
    // samples (getTimeRes) through unitFormat with timeUnits, 4 digits.
    enum { eSpanId = 0, eSmplTimeId = 1 };
    short interface = eSpanId;

protected:
    spanActType(short initial, short ident, short aCh, short prio, uint32_t flags);
};

class sampleActType : public spanActType {
public:
    sampleActType(short initial, short aCh, short prio, uint32_t flags);
    sampleActType* next(short n) override { return paoNext(this, n); }
};

// Octave span: start band (the enumeration value) and stop band.
class octActType : public enumParAction {
public:
    // The committed stop band starts at 11.
    octActType(short initStart, short highest, short aCh, short prio, uint32_t flags);

    const char* getStr(char slot) override;
    void setParam(actType act) override;
    octActType* next(short n) override { return paoNext(this, n); }
    short Serialize(socket* port, short sav, char slot) override;
    int32_t getSerSize() override { return 4; }
    void slotToSlot(EPaoIndex from, EPaoIndex to) override;

    // Number of bands between start and stop band.
    short getLen(char slot);
    short getLowBand(char slot) const { return mLowBandData[static_cast<int>(slot)]; }
    short getRealLowBand(char slot) const {
        return slot == kLive ? *mRealLowBandPtr : mLowBandData[static_cast<int>(slot)];
    }
    // Sets start and stop band as working and committed values.
    void setBands(short start, short stop);

    char myStr[kPaoStrLen];
    short* mRealLowBandPtr;
    short mLowBandData[3];
    // What getStr presents: 0 the high band (getOctF of the start band,
    // lower 0); 1 the low band (getOctF of the stop band, lower 1), in the
    // same form.
    short interface = 0;
};

// A time held with its count of bins. mode 0 delay, 1 force/exponential
// window length (bins of 1/(2048 resolution)), 2 histogram length (shown in
// the histogram-length unit choice of allUnits).
class binDelayAct : public paramActionObj {
public:
    binDelayAct(float initTime, short aMode, int32_t minBins, int32_t maxBins, short aCh, short prio,
                uint32_t flags);

    const char* getStr(char slot) override;
    void setParam(actType act) override;
    binDelayAct* next(short n) override { return paoNext(this, n); }
    short Serialize(socket* port, short sav, char slot) override;
    int32_t getSerSize() override { return 8; }
    void slotToSlot(EPaoIndex from, EPaoIndex to) override;
    // Clamps the working bins to [min, max].
    virtual void rangeCheck();

    void TimeToBin(short slot);
    void BinToTime(short slot);
    // Working and committed bins (and the time they make).
    void setData(int32_t bins);

    float getTime(char slot) const { return mTimeData[static_cast<int>(slot)]; }
    int32_t getBins(char slot) const { return mBinData[static_cast<int>(slot)]; }
    float getRealTime(char slot) const {
        return slot == kLive ? *mRealTimeDataPtr : mTimeData[static_cast<int>(slot)];
    }
    int32_t getRealBins(char slot) const {
        return slot == kLive ? *mRealBinDataPtr : mBinData[static_cast<int>(slot)];
    }

    float* mRealTimeDataPtr;
    int32_t* mRealBinDataPtr;
    float mTimeData[3];
    int32_t mBinData[3];
    char str[kPaoStrLen];
    int32_t min;
    int32_t max;
    short mode;

private:
    // Bins per second of the slot.
    long double binsPerSecond(short slot);
    // A time in whole bins of the slot, and bins as a time of the slot.
    int32_t binsOf(float time, short slot);
    float timeOf(int32_t bins, short slot);
};

// Source amplitude: linear amplitude in 0.1 mV and its level in 0.01 dBV.
class srcAmpAct : public paramActionObj {
public:
    // uM != 0: the amplitude is shown as a percentage.
    srcAmpAct(int32_t initAmp, short aUM, short aCh, short prio, uint32_t flags);

    const char* getStr(char slot) override;
    void setParam(actType act) override;
    srcAmpAct* next(short n) override { return paoNext(this, n); }
    // Only the amplitude travels; a load recomputes the level.
    short Serialize(socket* port, short sav, char slot) override;
    int32_t getSerSize() override { return 4; }
    void slotToSlot(EPaoIndex from, EPaoIndex to) override;
    // Clamps the working amplitude, then recomputes its level.
    virtual void rangeCheck();
    // Level of the slot's amplitude; -32768 for 0 or less.
    virtual void nomTodB(short slot);

    // Working and committed amplitude, then its level.
    void setData(int32_t amplitude);
    int32_t getData(char slot) const { return mLinData[static_cast<int>(slot)]; }
    int32_t getRealData(char slot) const {
        return slot == kLive ? *mRealLinDataPtr : mLinData[static_cast<int>(slot)];
    }
    short getDb(char slot) const { return mDbData[static_cast<int>(slot)]; }

    int32_t* mRealLinDataPtr;
    short* mRealDbDataPtr;
    int32_t mLinData[3];
    short mDbData[3];
    short mode;
    char str[kPaoStrLen];
    short uM;

protected:
    void clampLive(int32_t lo, int32_t hi);
};

class srcSweptAmp : public srcAmpAct {
public:
    using srcAmpAct::srcAmpAct;
    srcSweptAmp* next(short n) override { return paoNext(this, n); }
};

class arbAmpAct : public srcAmpAct {
public:
    using srcAmpAct::srcAmpAct;
    arbAmpAct* next(short n) override { return paoNext(this, n); }
};

class srcNoiseAmp : public srcAmpAct {
public:
    using srcAmpAct::srcAmpAct;
    srcNoiseAmp* next(short n) override { return paoNext(this, n); }
    void rangeCheck() override;
};

// One of the sine trio: nSine 0 and 1 the sine amplitudes, 2 the offset.
// The three share 50000 (5 V); the text uses the first entry of `units`
// (a dB unit when its flags have kUcDb set).
class srcSineAmp : public srcAmpAct {
public:
    srcSineAmp(int32_t initAmp, short aUM, short aNSine, const UNIT_SPEC* units, short aCh,
               short prio, uint32_t flags);
    srcSineAmp* next(short n) override { return paoNext(this, n); }
    const char* getStr(char slot) override;
    void rangeCheck() override;

    short nSine;
    const UNIT_SPEC* myUS;
};

// Input range in dBV and its value in the input-range unit.
class inpRngAct : public paramActionObj {
public:
    inpRngAct(short initDbv, short aCh, short prio, uint32_t flags);

    const char* getStr(char slot) override;
    void setParam(actType act) override;
    inpRngAct* next(short n) override { return paoNext(this, n); }
    short Serialize(socket* port, short sav, char slot) override;
    int32_t getSerSize() override { return 6; }
    void slotToSlot(EPaoIndex from, EPaoIndex to) override;
    // Working dBV to an even value in [-50, 34].
    virtual void rangeCheck();
    // Range value of the working dBV, as working and committed value.
    void dBVToE();

    // Working dBV, range check, commit, then the range value.
    void setData(short dbv);
    short getData(char slot) const { return mDbvData[static_cast<int>(slot)]; }
    short getRealData(char slot) const {
        return slot == kLive ? *mRealDbvDataPtr : mDbvData[static_cast<int>(slot)];
    }
    float getEData(char slot) const { return mEData[static_cast<int>(slot)]; }
    float getRealEData(char slot) const {
        return slot == kLive ? *mRealEDataPtr : mEData[static_cast<int>(slot)];
    }

    float* mRealEDataPtr;
    short* mRealDbvDataPtr;
    float mEData[3];
    short mDbvData[3];
    short mode;
    char str[kPaoStrLen];
};

// Trigger level in percent of the input range, -127..127.
class trigLevAct : public inpRngAct {
public:
    using inpRngAct::inpRngAct;
    trigLevAct* next(short n) override { return paoNext(this, n); }
    const char* getStr(char slot) override;
    void rangeCheck() override;
};
