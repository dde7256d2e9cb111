// SDF translators of the FFT and correlation groups, and the small helpers
// every group translator shares.
//
// CSdfFFT fills the records of an FFT display (span, lines, averaging,
// window, vector channels) and turns an FFT file back into the analysis
// settings and the display vector header. CSdfCorr is the same with the
// correlation group's averaging, windows and line count. The histogram and
// order translators derive from CSdfFFT as well (sdfhist.h, sdford.h).
#pragma once

#include <cstdint>

#include "model/disp_m.h"
#include "sdf/sdftrans.h"

class CSdfFFT : public CSdfTrans {
public:
    CSdfFFT(CSdfHdrs* hdrs, EDirection dir);

    short extractToPaos() override;
    void setVecHdr() override;
    void fillMeasHdr() override;
    void fillDataHdr() override;
    void fillVecHdr() override;
    void fillChHdr() override;
    // Reading: sets the window and averaging parameters from the records and
    // returns in `lines` the line setting the file implies (0..3 are the
    // instrument's 100 to 800 lines). 0 success.
    virtual short setAvgAndLines(short& lines);

protected:
    // Writing: SDF averageType of the averaging settings, 0 when averaging
    // is off (then averageNum 1, expAverageNum 1.0).
    void fillAveraging();
    // Writing: the window of the display into a channel record.
    static void fillWindow(SDF_WINDOW& w);
    // Reading: the window type of the vector's first channel record, or -1
    // when the vector names none.
    short firstChWindowType() const;
    // Reading: averaging settings from averageType. `corr` limits the map
    // to the four types the correlation group knows.
    void extractAveraging(bool corr);
    // Reading: the line setting of the file's point count (its nearest
    // power of two); outside 0..3 when the instrument has no such count.
    short linesOfPoints() const;
    // Reading: logs why the line count cannot be shown.
    void logUnsupportedLines() const;
};

class CSdfCorr : public CSdfFFT {
public:
    CSdfCorr(CSdfHdrs* hdrs, EDirection dir);

    short setAvgAndLines(short& lines) override;
};

// Conversion tables of the two groups.
extern const SdfMeasConv FFTmeasConv[];
extern const SdfMeasConv CORRmeasConv[];

// ---------------------------------------------------------------------------
// Shared by the group translators.

namespace sdfgroup {

// Display A is in base band (start frequency 0).
bool baseBand();
// The SDF data type of a conversion row, -99 for none.
inline short dataTypeOf(const SdfMeasConv* row) { return row ? row->dataType : -99; }

// trunc(log2(v) + add), 0 for a v that is not a positive finite number.
int log2Trunc(double v, double add);
// Bits of a float32, as the display vector header keeps them.
int32_t floatBits(float f);
// Word 15 of a display vector header: BNC + 4 BNC.
inline int32_t bncWord(const MEASDEF& md) { return md.BNC + 4 * md.BNC; }
// Points of a record whose last valid index is given (saturating).
int32_t pointsOf(int32_t lastValidIndex);
// Word 10 of a display vector header: 1 - 1/A as float32 (0 for A = 0).
float avgWeight(short A);
// The vector's two channel records and their powers (times 48).
inline void setChannels(SDF_VECTOR_HDR& v, int16_t ch0, int16_t ch1, int16_t pwr0, int16_t pwr1) {
    v.the_CHANNEL_record[0] = ch0;
    v.the_CHANNEL_record[1] = ch1;
    v.pwrOfChan[0] = pwr0;
    v.pwrOfChan[1] = pwr1;
}
// An int32 from a file clamped into an int16 range.
short clampShort(int32_t v, short lo, short hi);

}  // namespace sdfgroup
