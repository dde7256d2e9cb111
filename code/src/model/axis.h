// X axes: turn a point (bin) index of the current trace into the x value
// written next to its y value, and name the x unit. Every axis reads the
// current global parameters (span, start frequency, window, order
// resolution, sweep and octave settings, input range) when a value is asked
// for; none keeps a copy of them. TraceMgr::makeXAxis creates the axis that
// fits the current measurement; the caller deletes it.
#pragma once

#include <cstdint>

class freq;
class inpRngAct;

// X-axis kind, stored as the int8 x_axis of a measurement definition.
enum EXAxisTp : short {
    eOrdTrkTimeAxis = -2,
    eTimeAxis = -1,
    eNULLAxis = 0,
    eFreqAxis = 1,
    eOrdTrkFreqAxis = 2,
    eCorrAxis = 3,
    eCaptureAxis = 4,
    eSweepAxis = 5,
    eHistAxis = 6,
    eRpmAxis = 7,
    eTrkOrdAxis = 8,
    eOctAxis = 9,
    ePhaseAxis = 10,
    eWFTimeSliceAxis = 11,
    eRealNyqAxis = 12,
    eTraceAxis = 20
};

class xAxisT {
public:
    xAxisT(EXAxisTp aType, short aCh, short aDispLen) : type(aType), ch(aCh), xDispLen(aDispLen) {}

    EXAxisTp getXType() const { return type; }

    // x value of a point.
    virtual double xAxisVal(short bin) = 0;
    // xAxisVal of bins 0 to n - 1 into out. The common axes read their
    // settings once for all of them.
    virtual void xAxisVals(short n, double* out) {
        for (short i = 0; i < n; ++i) out[i] = xAxisVal(i);
    }
    virtual const char* unitStr() = 0;
    // Bin of a frequency; -1 when it has none.
    virtual short freqToBin(freq f);
    // Frequency of a bin; zero for axes that are not frequency axes.
    virtual freq binToFreq(short bin);
    virtual void setUnits() {}
    // x value of the lower edge of a bin.
    virtual double xEdgeVal(short bin) { return xAxisVal(bin); }
    // Axes are deleted through this base by whoever asked for them.
    virtual ~xAxisT() = default;

    EXAxisTp type;
    short ch;
    short xDispLen;
};

// Frequency-bin arithmetic of the FFT frequency axis: the display's span
// over xDispLen bins from the start frequency, in 1/4096 Hz counts.
class xFbase : public xAxisT {
public:
    using xAxisT::xAxisT;
    short freqToBin(freq f) override;
    freq binToFreq(short bin) override;

protected:
    // Span in counts of display ch's live span index.
    uint32_t spanCounts() const;
    uint32_t startCounts() const;
    // The count of a bin from the start and span counts (xDispLen > 0).
    uint32_t countsAt(double start, double span, short bin) const;
};

class xFreq : public xFbase {
public:
    xFreq(short aCh, short aDispLen) : xFbase(eFreqAxis, aCh, aDispLen) {}
    double xAxisVal(short bin) override;
    void xAxisVals(short n, double* out) override;
    const char* unitStr() override { return "Hz"; }
};

class xTbase : public xAxisT {
public:
    using xAxisT::xAxisT;
    const char* unitStr() override { return "s"; }

protected:
    double timeRes() const;
};

class xTime : public xTbase {
public:
    xTime(short aCh, short aDispLen) : xTbase(eTimeAxis, aCh, aDispLen) {}
    double xAxisVal(short bin) override;
    void xAxisVals(short n, double* out) override;
};

// Correlation lag: bin xDispLen/2 is lag 0, except for the "0..T/2" window.
class xCorr : public xTbase {
public:
    xCorr(short aCh, short aDispLen) : xTbase(eCorrAxis, aCh, aDispLen) {}
    double xAxisVal(short bin) override;
};

class xOTFreq : public xAxisT {
public:
    xOTFreq(short aCh, short aDispLen) : xAxisT(eOrdTrkFreqAxis, aCh, aDispLen) {}
    double xAxisVal(short bin) override;
    const char* unitStr() override { return "Order"; }
};

class xOTTime : public xAxisT {
public:
    xOTTime(short aCh, short aDispLen) : xAxisT(eOrdTrkTimeAxis, aCh, aDispLen) {}
    double xAxisVal(short bin) override;
    const char* unitStr() override { return "Rev"; }
};

class xSS : public xAxisT {
public:
    xSS(short aCh, short aDispLen) : xAxisT(eSweepAxis, aCh, aDispLen) {}
    double xAxisVal(short bin) override;
    const char* unitStr() override { return "Hz"; }
};

class xOct : public xAxisT {
public:
    xOct(short aCh, short aDispLen) : xAxisT(eOctAxis, aCh, aDispLen) {}
    double xAxisVal(short bin) override;
    const char* unitStr() override { return "Hz"; }
    // Lower band edge; past the last band the upper edge of the last band.
    double xEdgeVal(short bin) override;
};

// Histogram amplitude bins: -1.25 to +1.25 times the full-scale voltage of
// the input the measurement uses, recomputed when that input's range
// changes.
class CHistAxis : public xAxisT {
public:
    CHistAxis(short aCh, short aDispLen, short measurement);
    double xAxisVal(short bin) override;
    const char* unitStr() override { return "V"; }
    void computeNewRng();

    inpRngAct& mInpRngPao;
    short mLastInpRng;
    float mFltOffset;
    float mFltStep;
    uint16_t mBNCBitFlgs;
};

// RPM profile and tracked order: x is the RPM value stored in the second
// vector of the trace.
class CRpmAxis : public xAxisT {
public:
    CRpmAxis(short aCh, short aDispLen) : xAxisT(eRpmAxis, aCh, aDispLen) {}
    double xAxisVal(short bin) override;
    const char* unitStr() override { return "Rpm"; }
};

class CWFTimeSliceAxis : public xAxisT {
public:
    CWFTimeSliceAxis(short aCh, short aDispLen) : xAxisT(eWFTimeSliceAxis, aCh, aDispLen) {}
    double xAxisVal(short bin) override { return bin; }
    const char* unitStr() override { return "Index"; }
};

// Full-scale value of an input (0 input 1, otherwise input 2) at a range
// in dBV: 1.25 x the peak voltage (except in the swept-sine group, where it
// is 1), times the input's EU per volt while its engineering units are on.
float getInputScale(short ch, short input, short range);
