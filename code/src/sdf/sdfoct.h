// SDF translator of the octave group: full, third and twelfth octave power
// spectra on a logarithmic band axis.
#pragma once

#include "sdf/sdftrans.h"

class CSdfOct : public CSdfTrans {
public:
    CSdfOct(CSdfHdrs* hdrs, EDirection dir);

    short extractToPaos() override;
    void setVecHdr() override;
    void fillMeasHdr() override;
    void fillDataHdr() override;
    void fillVecHdr() override;
};

// Conversion table of the group: one row per measurement and resolution.
extern const SdfMeasConv OCTmeasConv[];
