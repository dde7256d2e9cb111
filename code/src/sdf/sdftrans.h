// Translation between a set of SDF records and the instrument's parameter
// objects, in both directions. CSdfTrans is the base of one translator per
// measurement group; its static translate is the one entry point of the SDF
// writer (parameters to records) and of the SDF reader (records to
// parameters).
#pragma once

#include <cstdint>

#include "sdf/sdfhdrs.h"

struct MEASDEF;

// One row of a group's measurement conversion table: the SDF dataType, the
// instrument measurement number (a value of fftMeas) and the channel flag
// (1: the row names the channel-1 variant and the channel-2 variant is the
// next measurement number).
struct SdfMeasConv {
    int16_t dataType;
    int16_t meas;
    int16_t chFlag;
};
// Table markers in the meas column: the rows before kSdfConvWriteOnly serve
// reading and writing, the rows after it writing only; kSdfConvEnd ends the
// table. Every table has both markers.
constexpr int16_t kSdfConvWriteOnly = -1;
constexpr int16_t kSdfConvEnd = -2;

// One row of the engineering-unit table: factor and the eight SDF_UNIT
// exponents, mass ... plane_angle.
struct HPUnitsTp {
    float fac;
    int8_t val[8];
};
constexpr short kQVIUnitCount = 15;
constexpr short kQVIUserUnit = 14;  // "USER": never matched on reading
// By engineering-unit label number of the input settings.
extern const HPUnitsTp gQVIUnits[kQVIUnitCount];

// Measurement groups, the values of measGroup.
enum ESdfGroup : short {
    eSdfGrpFFT = 0,
    eSdfGrpCorr = 1,
    eSdfGrpOct = 2,
    eSdfGrpSS = 3,
    eSdfGrpOrd = 4,
    eSdfGrpHist = 5
};

class CSdfTrans {
public:
    enum EDirection { eSdfToPao = 0, ePaoToSdf = 1 };

    // The translator of the current measurement group works on *hdrs in
    // direction dir. Writing (ePaoToSdf) fills *hdrs from the default record
    // set and the parameters; reading (eSdfToPao) sets the group, the
    // measurement, the settings and the display vector header from *hdrs
    // and prepares TraceLord for the data. 0 success, 1 failure (logged).
    static short translate(CSdfHdrs* hdrs, EDirection dir);
    // Reading: the measurement group and its related settings from
    // mMeasHdr.measType. 0, or 1 after "Measurement type not supported".
    static short setMeasGrp(CSdfHdrs& hdrs);

    // A group's translator: tbl is its conversion table.
    CSdfTrans(CSdfHdrs* hdrs, EDirection dir, const SdfMeasConv* tbl = nullptr);
    virtual ~CSdfTrans() = default;
    CSdfTrans(const CSdfTrans&) = delete;
    CSdfTrans& operator=(const CSdfTrans&) = delete;

    // Reading, after setMeasID: the group's analysis settings from the
    // records. 0 success, 1 failure (a message is logged where the group
    // has one).
    virtual short extractToPaos() = 0;
    // Reading, after extractToPaos and extractEuInfo: builds the 32-word
    // display vector header (zeroed first) and hands it to
    // TraceLord.setVecHeader(hdr, 0).
    virtual void setVecHdr() = 0;
    // Writing, called in this order by fillFromPaos on top of the default
    // record set (the base bodies do nothing, except as noted):
    virtual void fillMeasHdr() {}
    virtual void fillDataHdr() {}
    virtual void fillVecHdr() {}
    // Base: range, coupling, anti-alias and (FFT group) delay of both
    // channel records from the input settings, and the modal direction and
    // point number of the vector's channels when modal prompting is on.
    // Uses mVecHdr, so it runs after fillVecHdr.
    virtual void fillChHdr();
    // Base: mScanHdr = sDefScanHdr, mScanBuf = 1.0.
    virtual void fillScanHdr();

    // The default record set, which the writer copies before it fills a set
    // and the reader uses for channel and scan records a file lacks.
    static const SDF_FILE_HDR sDefFileHdr;
    static const SDF_MEAS_HDR sDefMeasHdr;
    static const SDF_DATA_HDR sDefDataHdr;
    static const SDF_VECTOR_HDR sDefVecHdr;
    static const SDF_CHANNEL_HDR sDefChHdr[2];
    static const SDF_SCAN_STRUCT sDefScanHdr;
    static const SDF_HDR sDefXDataHdr;
    static const SDF_HDR sDefYDataHdr;
    // The five fixed units.
    static const SDF_UNIT sDefHzUnit;
    static const SDF_UNIT sDefSecUnit;
    static const SDF_UNIT sDefVUnit;
    static const SDF_UNIT sDefCountUnit;
    static const SDF_UNIT sDefBlankUnit;

    // Helpers of the groups: display A's current measurement number, its
    // definition (never null), the x-axis kind of that definition, and
    // whether the measurement is a user math function.
    static short curMeas();
    static MEASDEF* curMeasDef();
    static short curXAxis();
    static bool curIsUserMath();
    // The current measurement group (measGroup of display A).
    static short curGroup();

protected:
    // Writing: fillMeasHdr, fillDataHdr, fillVecHdr, fillChHdr,
    // fillChEuHdr, fillScanHdr.
    void fillFromPaos();
    // Reading: fftMeas from the first reading row whose dataType equals
    // mDataHdr.dataType (plus 1 for a channel-flag row whose vector's first
    // channel record is not 0). 0, or 1 after "Measurement not supported".
    short setMeasID();
    // Writing: the engineering unit of each channel record whose EU switch
    // is on.
    void fillChEuHdr();
    // Reading: EU switch, EU per volt and label (and transducer conversion)
    // of each channel from its record's engUnit.
    void extractEuInfo();
    // Writing, user math functions only: channel records and powers from
    // the measurement's unit atoms.
    void doVecHdrForUserMathFn(SDF_VECTOR_HDR& vec);
    // Reading: the save time from the file header, then
    // TraceLord.prepForData.
    void prepTraceLord();

    // Writing: the first row of the whole table (both parts) whose
    // measurement is meas; null when there is none.
    const SdfMeasConv* findWriteRow(short meas) const;
    // Index of that row in mConvTbl, -1 when there is none.
    int findWriteRowIndex(short meas) const;

    CSdfHdrs* mSdfP;
    EDirection mWhichWay;
    const SdfMeasConv* mConvTbl;
};
