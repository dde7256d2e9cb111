// SDF translator of the swept-sine group: linear or logarithmic sweeps of
// spectra, normalized variance, cross spectrum and frequency response.
#pragma once

#include "sdf/sdftrans.h"

class CSdfSS : public CSdfTrans {
public:
    CSdfSS(CSdfHdrs* hdrs, EDirection dir);

    short extractToPaos() override;
    void setVecHdr() override;
    void fillMeasHdr() override;
    void fillDataHdr() override;
    void fillVecHdr() override;
};

// Conversion table of the group.
extern const SdfMeasConv SSmeasConv[];
