/*
 * Drives the translation between SDF headers and the program's live settings, and holds the
 * default headers and the unit table both directions use. When reading, the file's measurement
 * type selects the group, the group selects the translator class, and the translator then sets the
 * measurement, the settings, the engineering units and the trace header. When writing, default
 * headers are copied in first, the fill methods overwrite what the settings determine, and the
 * record offsets are worked out last. All steps work on one CSdfHdrs object owned by the caller,
 * and on global settings, so their order matters.
 */
#include "sdf/sdftrans.h"

#include <cstring>
#include <memory>
#include <string>

#include "base/errlog.h"
#include "model/disp_m.h"
#include "model/input.h"
#include "model/rtc.h"
#include "model/trace.h"
#include "sdf/sdffft.h"
#include "sdf/sdfhist.h"
#include "sdf/sdfoct.h"
#include "sdf/sdford.h"
#include "sdf/sdfss.h"
#include "settings/actlist.h"
#include "streams/disk_m.h"

namespace {

const char kInvalidGroup[] = "Invalid measurment type";
const char kSliceNotSupported[] = "Measurment translation of Slice not supported";
const char kNotSupported[] = "Measurment translation not supported";
const char kUserMathLimited[] = "Attempting to translate User Math Function: SUPPORT LIMITED";
const char kMeasTypeNotSupported[] = "Measurement type not supported";
const char kMeasNotSupported[] = "Measurement not supported";

// The x-axis kind of the waterfall slice.
constexpr int8_t kSliceAxis = 11;

// SDF direction codes of the node directions, in the order of the direction
// list: "-Z Rot" ... "+Z Rot".
const int16_t kDirectionCodes[13] = {-9, -8, -7, -3, -2, -1, 0, 1, 2, 3, 7, 8, 9};

int16_t directionCode(short dirIndex) {
    // Index 6, the middle of the list, gives 0, and so does any index outside the list.
    return (dirIndex >= 0 && dirIndex < 13) ? kDirectionCodes[dirIndex] : 0;
}

// Copies at most `max` characters of text into a NUL-padded field of n bytes.
void putLabel(char* field, std::size_t n, const char* text, std::size_t max) {
    // Clearing the whole field first leaves no old bytes behind a shorter text. A NUL at the end
    // is certain only when max is below n, which is why callers pass a smaller limit.
    std::memset(field, 0, n);
    if (!text) return;
    std::size_t len = std::strlen(text);
    if (len > max) len = max;
    if (len > n) len = n;
    std::memcpy(field, text, len);
}

// What setMeasGrp sets for one SDF measurement type.
struct MeasTypeRow {
    // Matched against measType in the file's measurement header; a type without a row is refused
    // by setMeasGrp.
    int16_t measType;
    short group;
    short baseFlag;   // fftBaseStat
    short avgRange;   // dispAvg range
    short lineSet;    // fftLineStat; -1 keeps the current value
    short tachShow;   // 1 sets tachShow; -1 leaves it
};

// Several file types share one group, for example 2, 9 and 11 all open as swept sine. Only octave
// files switch tachShow on, and only histogram files force a line setting.
const MeasTypeRow kMeasTypes[] = {
    // measType  group        base  avg  lines  tach
    {0,  eSdfGrpFFT,  0, 0, -1, -1},
    {1,  eSdfGrpFFT,  0, 0, -1, -1},
    {3,  eSdfGrpFFT,  0, 0, -1, -1},
    {10, eSdfGrpFFT,  0, 0, -1, -1},
    {2,  eSdfGrpSS,   1, 0, -1, -1},
    {9,  eSdfGrpSS,   1, 0, -1, -1},
    {11, eSdfGrpSS,   1, 0, -1, -1},
    {4,  eSdfGrpOrd,  0, 2, -1, -1},
    {5,  eSdfGrpOct,  0, 0, -1, 1},
    {7,  eSdfGrpCorr, 0, 1, -1, -1},
    {8,  eSdfGrpHist, 0, 0, 2, -1},
};

// The translator of a measurement group; null for a value outside 0..5.
CSdfTrans* makeTranslator(short group, CSdfHdrs* hdrs, CSdfTrans::EDirection dir) {
    // The caller owns the returned object; translate holds it in a unique_ptr, so every early
    // return frees it.
    switch (group) {
    case eSdfGrpFFT: return new CSdfFFT(hdrs, dir);
    case eSdfGrpCorr: return new CSdfCorr(hdrs, dir);
    case eSdfGrpOct: return new CSdfOct(hdrs, dir);
    case eSdfGrpSS: return new CSdfSS(hdrs, dir);
    case eSdfGrpOrd: return new CSdfOrd(hdrs, dir);
    case eSdfGrpHist: return new CSdfHist(hdrs, dir);
    default: return nullptr;
    }
}

bool sameExponents(const SDF_UNIT& u, const int8_t (&val)[8]) {
    // The fields are gathered in the column order of gQVIUnits, which putExponents must keep as
    // well, or units written here would not be recognized on reading.
    const int8_t e[8] = {u.mass, u.length, u.time, u.current, u.temperature, u.luminal_intensity, u.mole,
                         u.plane_angle};
    return std::memcmp(e, val, sizeof e) == 0;
}

void putExponents(SDF_UNIT& u, const int8_t (&val)[8]) {
    u.mass = val[0];
    u.length = val[1];
    u.time = val[2];
    u.current = val[3];
    u.temperature = val[4];
    u.luminal_intensity = val[5];
    u.mole = val[6];
    u.plane_angle = val[7];
}

bool isVoltUnit(const SDF_UNIT& u) {
    const SDF_UNIT& v = CSdfTrans::sDefVUnit;
    // The label may fill its field without a NUL, so its length is bounded by strnlen. The factor
    // must match exactly, since this detects the untouched default unit rather than a similar one.
    return std::string(u.label, strnlen(u.label, sizeof u.label)) == "V" && u.factor == v.factor &&
           u.mass == v.mass && u.length == v.length && u.time == v.time && u.current == v.current &&
           u.temperature == v.temperature && u.luminal_intensity == v.luminal_intensity && u.mole == v.mole &&
           u.plane_angle == v.plane_angle;
}

}  // namespace

// ---------------------------------------------------------------------------
// Tables

const HPUnitsTp gQVIUnits[kQVIUnitCount] = {
    //  fac        mass len time cur temp lum mole angle
    {1.0f,      {0, 2, -4, 0, 0, 0, 0, 0}},   //  0 "m/s^2"
    {1.0f,      {0, 2, -2, 0, 0, 0, 0, 0}},   //  1 "m/s"
    {1.0f,      {0, 2, 0, 0, 0, 0, 0, 0}},    //  2 "m"
    {0.0254f,   {0, 2, -4, 0, 0, 0, 0, 0}},   //  3 "in/s^2"
    {0.0254f,   {0, 2, -2, 0, 0, 0, 0, 0}},   //  4 "in/s"
    {0.0254f,   {0, 2, 0, 0, 0, 0, 0, 0}},    //  5 "in"
    {2.54e-5f,  {0, 2, 0, 0, 0, 0, 0, 0}},    //  6 "mil"
    {9.80665f,  {0, 2, -4, 0, 0, 0, 0, 0}},   //  7 "g"
    {1.0f,      {2, 0, 0, 0, 0, 0, 0, 0}},    //  8 "kg"
    {4.4482f,   {2, 0, 0, 0, 0, 0, 0, 0}},    //  9 "lbs"
    {1.0f,      {2, 2, -4, 0, 0, 0, 0, 0}},   // 10 "N"
    {1.0e-5f,   {2, 2, -4, 0, 0, 0, 0, 0}},   // 11 "dyne"
    {1.0f,      {-2, 2, -4, 0, 0, 0, 0, 0}},  // 12 "Pas"
    {1.0e-5f,   {-2, 2, -4, 0, 0, 0, 0, 0}},  // 13 "bar"
    {1.0f,      {2, 4, -6, -2, 0, 0, 0, 0}},  // 14 "USER"
};

//                                     label   factor         mass len time cur temp lum mole angle
const SDF_UNIT CSdfTrans::sDefHzUnit    = {"Hz",    6.2831854820f, 0, 0, -2, 0, 0, 0, 0, 2};
const SDF_UNIT CSdfTrans::sDefSecUnit   = {"s",     1.0f,          0, 0, 2, 0, 0, 0, 0, 0};
// Exponents are stored doubled: a volt is kg m^2 s^-3 A^-1, which becomes 2, 4, -6, -2. The same
// convention holds in gQVIUnits, where m/s^2 has length 2 and time -4.
const SDF_UNIT CSdfTrans::sDefVUnit     = {"V",     1.0f,          2, 4, -6, -2, 0, 0, 0, 0};
const SDF_UNIT CSdfTrans::sDefCountUnit = {"count", 1.0f,          0, 0, 0, 0, 0, 0, 0, 0};
const SDF_UNIT CSdfTrans::sDefBlankUnit = {"",      1.0f,          0, 0, 0, 0, 0, 0, 0, 0};

// Offsets add up from the record sizes behind the 2-byte format identifier: 2 + 80 + 156 = 238 for
// the data header, + 148 = 386 for the vector, + 18 = 404 for the channels, + 2 * 212 = 828 for
// the scan structure. Changing a record size or count means recomputing those that follow. An
// offset of -1 marks an absent record.
const SDF_FILE_HDR CSdfTrans::sDefFileHdr = {
    10, 80,             // recordType, recordSize
    3, -99,             // revisionNum, applic
    1997, 508, 730,     // yearStamp, monthDayStamp, hourMinStamp
    "QVI",              // applicVer
    1, 1, 2, 0, 1, 0,   // DATA_HDR, VECTOR, CHANNEL, UNIQUE, SCAN_STRUCT, XDATA counts
    238, 386, 404, -1, 828, -1, 868,  // offsets: DATA_HDR, VECTOR, CHANNEL, UNIQUE, SCAN_STRUCT, XDATA, YDATA
    0, 0,               // SCAN_BIG, COMMENT counts
    -1, -1, -1,         // offsets: SCAN_BIG, COMMENT, next SDF file
};

// The measType of -99 is a placeholder that a group's fillMeasHdr replaces, as swept sine does
// with 2; setMeasGrp has no row for -99 and would refuse it.
const SDF_MEAS_HDR CSdfTrans::sDefMeasHdr = {
    11, 156, -1,        // recordType, recordSize, unique_record
    16384.0f, 32768.0f, // centerFreqOld, spanFreqOld
    512, 0,             // blockSize, zoomModeOn
    0, 400,             // startFreqIndexOld, stopFreqIndexOld
    0, 1, 0.0f,         // averageType, averageNum, pctOverlap
    "",                 // measTitle
    0.0f,               // videoBandWidth
    16384.0, 32768.0, 0.0,  // centerFreq, spanFreq, sweepFreq
    -99, 0, 0,          // measType, realTime, detection
    0.0,                // sweepTime
    0, 400, 0.0,        // startFreqIndex, stopFreqIndex, expAverageNum
};

// Domain and data type start as -99 for the group's fillDataHdr to set. With xPerPoint 0 no x
// record is written, because the x values follow from first x and delta.
const SDF_DATA_HDR CSdfTrans::sDefDataHdr = {
    12, 148, -1,        // recordType, recordSize, unique_record
    "QVI",              // dataTitle
    -99, -99,           // domain, dataType
    512, 511,           // num_of_pointsOld, last_valid_indexOld
    0.0f, 64.0f,        // abscissa_firstXOld, abscissa_deltaXOld
    0, 3, 0,            // xResolution_type, xdata_type, xPerPoint
    3, 1, 1,            // ydata_type, yPerPoint, yIsComplex
    0, 0, 1,            // yIsNormalized, yIsPowerData, yIsValid
    0, 1, 1,            // first_VECTOR_recordNum, total_rows, total_cols
    {"Hz", 6.2831854820f, 0, 0, -2, 0, 0, 0, 0, 2},  // xUnit
    0,                  // yUnitValid
    {"V", 1.0f, 2, 4, -6, -2, 0, 0, 0, 0},           // yUnit
    0.0, 64.0,          // abscissa_firstX, abscissa_deltaX
    0, 0,               // scanData, windowApplied
    512, 400,           // num_of_points, last_valid_index
    1, 0, 0,            // overSampleFactor, multiPassMode, multiPassDecimations
};

// A channel of -1 means the entry is unused; fillChHdr skips it when it assigns node data.
const SDF_VECTOR_HDR CSdfTrans::sDefVecHdr = {
    13, 18, -1,         // recordType, recordSize, unique_record
    {-1, -1},           // the_CHANNEL_record
    {0, 0},             // pwrOfChan
};

// The engineering unit repeats sDefVUnit field by field. If the two differed, isVoltUnit would
// fail and a channel written without engineering units would come back with them switched on.
#define SDF_DEFAULT_CHANNEL(label, module, index)                                           \
    {                                                                                        \
        14, 212, -1,                 /* recordType, recordSize, unique_record */             \
        label, module, "5894",       /* channelLabel, moduleId, serialNum */                 \
        {0, 0, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},  /* window */                                  \
        0, 0.0f, 0.0f,               /* weight, delayOld, range */                           \
        0, 0, 0, 0,                  /* direction, pointNum, coupling, overloaded */         \
        "V",                         /* intLabel */                                          \
        {"V", 1.0f, 2, 4, -6, -2, 0, 0, 0, 0},  /* engUnit */                                \
        1.0f, 50.0f,                 /* int2engrUnit, inputImpedance */                      \
        0, 1, 0,                     /* channelAttribute, aliasProtected, digital */         \
        1.0, 0.0, 0.0, 0.0, 0.0,     /* channelScale, channelOffset, gateBegin/End, userDelay */ \
        0.0, 0.0,                    /* delay, carrierFreq */                                \
        index, index,                /* channelNumber, channelModule */                      \
    }

const SDF_CHANNEL_HDR CSdfTrans::sDefChHdr[2] = {
    SDF_DEFAULT_CHANNEL("Chan 1", "QVI Ch 1", 0),
    SDF_DEFAULT_CHANNEL("Chan 2", "QVI Ch 2", 1),
};
#undef SDF_DEFAULT_CHANNEL

// One scan only, matching the single value that fillScanHdr puts in mScanBuf.
const SDF_SCAN_STRUCT CSdfTrans::sDefScanHdr = {
    15, kSdfScanStructSizeField,  // recordType, recordSize
    1, 0, 1, 3,                   // num_of_scan, last_scan_index, scan_type, scanVar_type
    {"count", 1.0f, 0, 0, 0, 0, 0, 0, 0, 0},  // scanUnit
};

const SDF_HDR CSdfTrans::sDefXDataHdr = {16, 0};
const SDF_HDR CSdfTrans::sDefYDataHdr = {17, 0};

// ---------------------------------------------------------------------------
// The base translator

CSdfTrans::CSdfTrans(CSdfHdrs* hdrs, EDirection dir, const SdfMeasConv* tbl)
    : mSdfP(hdrs), mWhichWay(dir), mConvTbl(tbl) {}

// Only display 0 is consulted, here and in curGroup, so a translation always concerns that
// display's measurement.
short CSdfTrans::curMeas() { return fftMeas[0].getData(kLive); }

MEASDEF* CSdfTrans::curMeasDef() { return fftMeas[0].getMeasDef(curMeas(), 1); }

short CSdfTrans::curXAxis() { return curMeasDef()->x_axis; }

bool CSdfTrans::curIsUserMath() {
    const short m = curMeas();
    // The number is checked for validity before it is passed on to isUserMathFunc.
    return isMeasNumber(m) && isUserMathFunc(m) != 0;
}

short CSdfTrans::curGroup() { return measGroup[0].getData(kLive); }

int CSdfTrans::findWriteRowIndex(short meas) const {
    if (!mConvTbl) return -1;
    // The write-only marker is stepped over rather than ending the search, so rows behind it are
    // found here though setMeasID never reaches them. In the swept-sine table measurement 43 gives
    // index 5.
    for (int i = 0; mConvTbl[i].meas != kSdfConvEnd; ++i) {
        if (mConvTbl[i].meas == kSdfConvWriteOnly) continue;
        if (mConvTbl[i].meas == meas) return i;
    }
    return -1;
}

const SdfMeasConv* CSdfTrans::findWriteRow(short meas) const {
    const int i = findWriteRowIndex(meas);
    // The pointer refers into the group's table and needs no freeing; null means the group has no
    // row for the measurement.
    return i < 0 ? nullptr : &mConvTbl[i];
}

short CSdfTrans::translate(CSdfHdrs* hdrs, EDirection dir) {
    if (!hdrs) return 1;
    if (dir == eSdfToPao) {
        // A measurement type this program has no group for is refused: the
        // group in force would read the file as something it is not.
        if (setMeasGrp(*hdrs)) return 1;
    }
    // Must come after setMeasGrp when reading, since curGroup returns the group that call has just
    // stored.
    std::unique_ptr<CSdfTrans> trans(makeTranslator(curGroup(), hdrs, dir));
    if (!trans) {
        elog << kInvalidGroup << endl;
        return 1;
    }

    if (dir == eSdfToPao) {
        // The measurement is set before the group's own settings, and a failure of either stops
        // before units or trace data are touched.
        if (trans->setMeasID() || trans->extractToPaos()) return 1;
        trans->extractEuInfo();
        trans->setVecHdr();
        trans->prepTraceLord();
        return 0;
    }

    if (TraceLord.getMeasDef().x_axis == kSliceAxis) {
        elog << kSliceNotSupported << endl;
        return 1;
    }
    const short m = curMeas();
    // A user math function has no table row but is still written, with a logged notice; any other
    // measurement without a row is refused. Both refusals come before this method overwrites the
    // headers.
    if (!trans->findWriteRow(m)) {
        if (curIsUserMath()) {
            elog << kUserMathLimited << endl;
        } else {
            elog << kNotSupported << endl;
            return 1;
        }
    }

    // The defaults must be in place before fillFromPaos, because the fill methods set only some
    // fields and rely on the rest, such as yIsNormalized 0 or channel -1.
    hdrs->mFileHdr = sDefFileHdr;
    hdrs->mMeasHdr = sDefMeasHdr;
    hdrs->mDataHdr = sDefDataHdr;
    hdrs->mVecHdr = sDefVecHdr;
    hdrs->mChHdr[0] = sDefChHdr[0];
    hdrs->mChHdr[1] = sDefChHdr[1];
    hdrs->mXDataHdr = sDefXDataHdr;
    hdrs->mYDataHdr = sDefYDataHdr;
    hdrs->mScanBuf = 1.0;
    hdrs->mChIndex = 0;

    const time1& t = TraceLord.getTime();
    hdrs->mFileHdr.yearStamp = static_cast<int16_t>(t.year + 1900);
    // Date and time are packed as decimal pairs: month 5, day 8 becomes 508, and 7:30 becomes 730.
    // prepTraceLord unpacks them the same way.
    hdrs->mFileHdr.monthDayStamp = static_cast<int16_t>(t.month * 100 + t.day);
    hdrs->mFileHdr.hourMinStamp = static_cast<int16_t>(t.hrs * 100 + t.min);

    // Runs before the offsets below, which need the scan variable type and xPerPoint that it
    // leaves in the headers.
    trans->fillFromPaos();

    // The YDATA record follows the one scan value, whose size goes with its
    // type (the default offset is for a float32).
    hdrs->mFileHdr.offset_of_YDATA_record = 864 + sdfScanVarSize(hdrs->mScanHdr.scanVar_type);

    // The x record goes in front of the y record: it takes over the y offset, and y moves back by
    // 4 bytes per point plus one record header. With 401 points that is 1604 bytes plus the
    // header.
    if (hdrs->mDataHdr.xPerPoint != 0) {
        const int32_t n = TraceLord.getPtsToExtract();
        hdrs->mFileHdr.num_of_XDATA_record = 1;
        hdrs->mFileHdr.offset_of_XDATA_record = hdrs->mFileHdr.offset_of_YDATA_record;
        hdrs->mFileHdr.offset_of_YDATA_record += 4 * n + kSdfHdrSize;
    }

    const char* title = sdfDataTypeTitle(hdrs->mDataHdr.dataType);
    // Data types without a fixed title use the measurement's own name, except that both track
    // measurements share one title.
    if (!title) title = (m == kTrack1Meas || m == kTrack2Meas) ? "Tracked Ord" : fftMeas[0].getStr(kLive);
    putLabel(hdrs->mDataHdr.dataTitle, sizeof hdrs->mDataHdr.dataTitle, title, sizeof hdrs->mDataHdr.dataTitle - 1);
    return 0;
}

short CSdfTrans::setMeasGrp(CSdfHdrs& hdrs) {
    const MeasTypeRow* row = nullptr;
    for (const MeasTypeRow& r : kMeasTypes)
        if (r.measType == hdrs.mMeasHdr.measType) {
            row = &r;
            break;
        }
    // The refusal comes before any setting is changed, so the display keeps its current group.
    if (!row) {
        elog << kMeasTypeNotSupported << endl;
        return 1;
    }
    if (row->tachShow == 1) tachShow.setData(1);
    linkMode.setRange(row->group);
    // Both displays move to the new group together, although only display 0 receives the
    // measurement in setMeasID.
    for (short d = 0; d < 2; ++d) {
        fftMeas[d].setRange(row->group);
        measGroup[d].setData(row->group);
        fftBaseStat[d].setData(row->baseFlag);
        dispAvg[d].setRange(row->avgRange);
        // A lineSet of -1 writes the live value back unchanged; the histogram row stores 2
        // instead.
        const short lines = row->lineSet >= 0 ? row->lineSet : fftLineStat[d].getData(kLive);
        fftLineStat[d].setData(lines);
    }
    return 0;
}

short CSdfTrans::setMeasID() {
    if (mConvTbl) {
        // The first row with the file's data type wins and the search ends at the write-only
        // marker, so each table lists its readable rows first.
        for (int i = 0; mConvTbl[i].meas != kSdfConvWriteOnly && mConvTbl[i].meas != kSdfConvEnd; ++i) {
            const SdfMeasConv& row = mConvTbl[i];
            if (row.dataType != mSdfP->mDataHdr.dataType) continue;
            short m = row.meas;
            // Rows flagged 1 stand for a pair of measurements with adjacent numbers, one per
            // channel; a vector whose first channel is not 0 selects the second.
            if (row.chFlag == 1 && mSdfP->mVecHdr.the_CHANNEL_record[0] != 0) ++m;
            fftMeas[0].setData(m);
            return 0;
        }
    }
    elog << kMeasNotSupported << endl;
    return 1;
}

void CSdfTrans::fillFromPaos() {
    // The order is fixed by what each step reads: a group's fillVecHdr may use the data type from
    // fillDataHdr, and fillChHdr uses the channel numbers from fillVecHdr.
    fillMeasHdr();
    fillDataHdr();
    fillVecHdr();
    fillChHdr();
    fillChEuHdr();
    fillScanHdr();
}

void CSdfTrans::fillChHdr() {
    // These arrays let one loop serve both channels; index 0 is the first input throughout.
    inpRngAct* const rng[2] = {&in1RngStat, &in2RngStat};
    rngEnumAction* const cpl[2] = {&in1CplStat, &in2CplStat};
    enumParAction* const aa[2] = {&aa1Stat, &aa2Stat};
    binDelayAct* const dly[2] = {&ch1Delay, &ch2Delay};
    const bool fft = curGroup() == eSdfGrpFFT;
    for (int i = 0; i < 2; ++i) {
        SDF_CHANNEL_HDR& ch = mSdfP->mChHdr[i];
        ch.range = static_cast<float>(rng[i]->getData(kLive));
        ch.coupling = cpl[i]->getData(kLive) != 0 ? 1 : 0;
        ch.aliasProtected = aa[i]->getData(kLive);
        if (fft) {
            // BinToTime has to run before getTime, which supplies the delay written here. Other
            // groups keep the default delay of 0.
            dly[i]->BinToTime(kLive);
            ch.delay = dly[i]->getTime(kLive);
        }
    }

    // Node directions and numbers are written only while this setting is on; otherwise the
    // defaults of 0 stay.
    if (PromptForModal.getData(kLive) == 0) return;
    const unsigned bnc = curMeasDef()->BNC;
    for (int k = 0; k < 2; ++k) {
        const int16_t c = mSdfP->mVecHdr.the_CHANNEL_record[k];
        if (c != 0 && c != 1) continue;
        // Channel 0 is the reference only in a two-channel measurement (BNC 3). Measured alone it
        // takes the response node, as channel 1 does in either case.
        const bool ref = bnc == 3 && c == 0;
        SDF_CHANNEL_HDR& ch = mSdfP->mChHdr[c];
        if (ref) {
            ch.direction = directionCode(RefNodeDirection[0].getData(kLive));
            ch.pointNum = RefNodeNumber[0].getData(kLive);
        } else {
            ch.direction = directionCode(RespNodeDirection[0].getData(kLive));
            ch.pointNum = RespNodeNumber[0].getData(kLive);
        }
    }
}

void CSdfTrans::fillScanHdr() {
    // translate does not copy this default itself, so the scan structure is valid only after this
    // call.
    mSdfP->mScanHdr = sDefScanHdr;
    mSdfP->mScanBuf = 1.0;
}

void CSdfTrans::fillChEuHdr() {
    for (short i = 0; i < 2; ++i) {
        // A channel with engineering units off keeps the default volt unit, which extractEuInfo
        // recognizes and skips.
        if (getEuOn(0, i)->getData(kLive) == 0) continue;
        SDF_CHANNEL_HDR& ch = mSdfP->mChHdr[i];
        SDF_UNIT& u = ch.engUnit;
        u.label[9] = 0;
        // Stored as the reciprocal of the setting, and extractEuInfo inverts it again: a setting
        // of 4 is written as 0.25 and read back as 4.
        ch.int2engrUnit = 1.0f / getEuPVlt(0, i)->getData(kLive);
        const short lbl = getEuLbl(0, i)->getData(kLive);
        if (lbl == kQVIUserUnit) {
            putLabel(u.label, sizeof u.label, getUserLbl(0, i)->getData(kLive), 9);
            u.factor = 1.0f;
            // A user unit is carried by its label alone. No row of gQVIUnits has all exponents
            // zero, so on reading it matches none of them and falls back to the user unit.
            const int8_t none[8] = {0, 0, 0, 0, 0, 0, 0, 0};
            putExponents(u, none);
            continue;
        }
        short idx = lbl;
        // For labels 0 to 7, the acceleration, velocity and displacement units, the conversion
        // setting decides which unit the data is in, so its value replaces the label as the table
        // index.
        if (lbl >= 0 && lbl <= 7) idx = getTdcrCnvrt(0, i)->getData(kLive);
        if (idx < 0 || idx >= kQVIUnitCount) continue;  // a damaged setting keeps the volt unit
        putLabel(u.label, sizeof u.label, euLblLst[idx], 9);
        u.factor = gQVIUnits[idx].fac;
        putExponents(u, gQVIUnits[idx].val);
    }
}

void CSdfTrans::extractEuInfo() {
    for (short i = 0; i < 2; ++i) {
        const SDF_CHANNEL_HDR& ch = mSdfP->mChHdr[i];
        const SDF_UNIT& u = ch.engUnit;
        // The zero tests protect the division below and skip channels without a usable unit; their
        // engineering unit settings stay as they are.
        if (isVoltUnit(u) || u.factor == 0.0f || ch.int2engrUnit == 0.0f) continue;
        getEuOn(0, i)->setData(1);
        getEuPVlt(0, i)->setData(1.0f / ch.int2engrUnit);
        short j = kQVIUserUnit;
        for (short k = 0; k < kQVIUserUnit; ++k) {
            const float d = gQVIUnits[k].fac - u.factor;
            // Both the exponents and the factor must agree, since units of one dimension differ
            // only in factor. A length with factor 0.0254 fails row 2, whose factor is 1, and
            // matches row 5, inches.
            if (sameExponents(u, gQVIUnits[k].val) && d < 0.0001f && d > -0.0001f) {
                j = k;
                break;
            }
        }
        getEuLbl(0, i)->setData(j);
        // Counterpart of the lookup in fillChEuHdr: label and conversion get the same index, so
        // writing the file again yields the same unit.
        if (j <= 7) getTdcrCnvrt(0, i)->setData(j);
        if (j == kQVIUserUnit) {
            // The extra byte keeps the text terminated even when the label fills its whole field.
            char text[sizeof u.label + 1] = {};
            std::memcpy(text, u.label, sizeof u.label);
            getUserLbl(0, i)->setData(text);
        }
    }
}

void CSdfTrans::doVecHdrForUserMathFn(SDF_VECTOR_HDR& vec) {
    const MEASDEF* md = curMeasDef();
    int p1 = 0;
    int p2 = 0;
    // The atom list ends at the first power of 0. Atoms 1 and 2 count for the first channel, 3 and
    // 4 for the second, and atom 6 for each channel whose BNC bit is set.
    for (short i = 0; i < kUnitAtoms && md->units[i].pwr != 0; ++i) {
        const int atom = md->units[i].atom;
        const int pwr = md->units[i].pwr;
        if (atom == 1 || atom == 2 || (atom == 6 && (md->BNC & 1))) p1 += pwr;
        if (atom == 3 || atom == 4 || (atom == 6 && (md->BNC & 2))) p2 += pwr;
    }
    // Powers are summed first, so atoms that cancel leave the entry at its default of -1. A sum of
    // 2 is written as 96, and a sum of -1 as -48.
    if (p1 != 0) {
        vec.the_CHANNEL_record[0] = 0;
        vec.pwrOfChan[0] = static_cast<int16_t>(48 * p1);
    }
    if (p2 != 0) {
        vec.the_CHANNEL_record[1] = 1;
        vec.pwrOfChan[1] = static_cast<int16_t>(48 * p2);
    }
}

void CSdfTrans::prepTraceLord() {
    const SDF_FILE_HDR& f = mSdfP->mFileHdr;
    time1 t;
    // Splits the decimal pairs: 730 gives 7 hours and 30 minutes, 508 gives month 5 and day 8.
    t.hrs = static_cast<int8_t>(f.hourMinStamp / 100);
    t.min = static_cast<int8_t>(f.hourMinStamp % 100);
    t.sec = 0;
    t.day = static_cast<int8_t>(f.monthDayStamp % 100);
    t.month = static_cast<int8_t>(f.monthDayStamp / 100);
    // The year is kept as an offset from 1900 in 8 bits, so 1997 becomes 97 and only 1900 to 2155
    // can be represented.
    t.year = static_cast<uint8_t>(f.yearStamp - 1900);
    // The file header stores neither weekday nor seconds, so fixed values fill these fields.
    t.weekday = 2;
    t.AL_sec = t.AL_min = t.AL_hrs = 0;
    t.cp_date = t.cp_time = 0;
    TraceLord.prepForData(t);
}
