// SDF translator of the order-tracking group: order spectra, order-track
// time records and orbits, and the RPM-axis traces that carry an x vector
// of RPM values.
#pragma once

#include "sdf/sdffft.h"

class CSdfOrd : public CSdfFFT {
public:
    CSdfOrd(CSdfHdrs* hdrs, EDirection dir);

    short extractToPaos() override;
    void setVecHdr() override;
    void fillMeasHdr() override;
    void fillDataHdr() override;
    void fillVecHdr() override;

    // x-axis units of the group.
    static const SDF_UNIT sOrderUnit;
    static const SDF_UNIT sRpmUnit;
    static const SDF_UNIT sRevUnit;
};

// Conversion table of the group.
extern const SdfMeasConv ORDmeasConv[];

// 60 s/min times the 40000 Hz of the order-track sampling: the RPM at
// which one order spans the order-track bandwidth.
constexpr double kConvertToRPM = 2400000.0;
constexpr double kMaxOrderLimit = 200.0;
