// SDF translator of the time histogram group: histograms, PDF and CDF on an
// amplitude axis, and the group's time records.
#pragma once

#include "sdf/sdffft.h"

class CSdfHist : public CSdfFFT {
public:
    CSdfHist(CSdfHdrs* hdrs, EDirection dir);

    short extractToPaos() override;
    void setVecHdr() override;
    void fillMeasHdr() override;
    void fillDataHdr() override;
    void fillVecHdr() override;
    // The channel records without a window; the range of an amplitude
    // record covers the histogram's 1.25 overrange.
    void fillChHdr() override;
};

// Conversion table of the group.
extern const SdfMeasConv HISTmeasConv[];

// dB between an input range and the amplitude range a histogram covers:
// 20 log10 1.25.
constexpr float kHistRangeDb = 1.93820026f;
