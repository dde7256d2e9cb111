#include "display/uffwrt.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "model/axis.h"
#include "model/disp_m.h"
#include "model/input.h"
#include "model/trace.h"
#include "model/units.h"
#include "model/view.h"
#include "settings/actlist.h"
#include "shell/errlog.h"

const UffMeasMap gUffMeasMap[] = {
    {0, 12}, {1, 12},                     // FFT 1, FFT 2
    {2, 2},  {3, 2},                      // power spectra (9 with PSD units)
    {4, 1},  {5, 1},  {6, 1},  {7, 1},    // time, windowed time
    {9, 6},                               // coherence
    {10, 3},                              // cross spectrum
    {11, 4},                              // frequency response
    {19, 7}, {20, 7},                     // auto-correlations
    {21, 8},                              // cross-correlation
    {22, 1}, {23, 1}, {24, 1}, {25, 1},   // time, windowed time (correlation group)
    {-1, 0},
};

namespace {

const char* const kBadMeasMsg = "Translation of this measurement type to UFF is not supported";
const char* const kSliceMsg = "Translation of this waterfall slice to UFF is not supported";

// UFF function types that the code treats specially.
constexpr short kFnAutoSpectrum = 2;
constexpr short kFnPsd = 9;
constexpr short kFnCoherence = 6;
// Ordinate data types.
constexpr short kOrdReal = 2;
constexpr short kOrdComplex = 5;
// Abscissa data types.
constexpr short kAbsFrequency = 18;
constexpr short kAbsTime = 17;
// Data type of a label that has none of its own.
constexpr short kGeneralType = 1;
// Data type that becomes 9 for a two-channel measurement in force units.
constexpr short kForceType = 13;
constexpr short kForceRatioType = 9;
// EU labels up to this one have a transducer conversion target.
constexpr short kLastConvertibleLabel = 7;
// Label standing for "no engineering units".
constexpr short kNoLabel = 100;

// Specific data types by EU label: "m/s^2", "m/s", "m", "in/s^2", "in/s",
// "in", "mil", "g", "kg", "lbs", "N", "dyne", "Pas", "bar".
const short kLabelDataType[] = {12, 11, 8, 12, 11, 8, 8, 12, 16, 13, 13, 13, 15, 15};
constexpr short kLabelTypes = static_cast<short>(sizeof kLabelDataType / sizeof kLabelDataType[0]);

const char* const kMonths[13] = {"???", "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

const char kMinusOne[] = "    -1";
const char kDataset[] = "    58";
const char kNone[] = "NONE";
const char kAxisLineFmt[] = "%10d    0    0    0 NONE                 NONE                ";
const char kEmptyAxisLine[] = "         0    0    0    0 NONE                 NONE                ";

short funcTypeOf(short meas) {
    for (const UffMeasMap* m = gUffMeasMap; m->meas != -1; ++m)
        if (m->meas == meas) return m->funcType;
    return 0;
}

}  // namespace

CUffWriter::CUffWriter(CWaterFallReader* reader) : mReader(reader) { mNumStr[0] = 0; }

short CUffWriter::dataTypeOfLabel(short label) {
    return (label >= 0 && label < kLabelTypes) ? kLabelDataType[label] : kGeneralType;
}

void CUffWriter::putLine(const char* text) {
    mSoc->sendBytes(text, std::strlen(text));
    mSoc->sendBytes(gEndFileLine, 2);
}

short CUffWriter::channelDataType(short bnc) {
    short label = kNoLabel;
    if (getEuOn(0, bnc)->getData(kLive) != 0) {
        label = getEuLbl(0, bnc)->getData(kLive);
        if (label >= 0 && label <= kLastConvertibleLabel) label = getTdcrCnvrt(0, bnc)->getData(kLive);
    }
    return dataTypeOfLabel(label);
}

short CUffWriter::spit(const char* outName) {
    if (openOutput(outName)) return 1;
    short result = 0;
    if (!mReader) {
        result = dumpUff();
    } else {
        const short count = mReader->getTrcToRead();
        for (short i = 0; i < count && result == 0; ++i) {
            result = mReader->fetchNextTrc();
            if (result == 0) result = dumpUff();
        }
    }
    return endOutput(result);
}

short CUffWriter::dumpUff() {
    const float* data = TraceLord.getData();
    const int32_t n = pointsToWrite();
    if (n == 0) return noDataToExtract();

    // A measurement that cannot be written is refused before any line of its
    // dataset is.
    const short meas = fftMeas[0].getData(kLive);
    short F = funcTypeOf(meas);
    if (F == 0) {
        elog << kBadMeasMsg << endl;
        return 1;
    }
    const MEASDEF& md = TraceLord.getMeasDef();
    if (md.x_axis == eWFTimeSliceAxis) {
        elog << kSliceMsg << endl;
        return 1;
    }

    char line[160];
    const time1& t = TraceLord.getTime();
    const int month = (t.month >= 1 && t.month <= 12) ? t.month : 0;
    putLine(kMinusOne);
    putLine(kDataset);
    putLine(kNone);
    putLine(kNone);
    std::snprintf(line, sizeof line, "%02d-%s-%02d %02d:%02d:%02d", t.day, kMonths[month], t.year % 100,
                  t.hrs, t.min, t.sec);
    putLine(line);
    putLine(kNone);
    putLine(kNone);

    if (F == kFnAutoSpectrum && psdUnits[0].getData(kLive) != 0)
        F = kFnPsd;
    else
        psdUnits[0].setData(0, NEVER_ACT);

    std::snprintf(line, sizeof line, "%5d         0    0         0 %-10.10s%10d%4d %-10.10s%10d%4d", F,
                  RespNodeName[0].getData(kLive), RespNodeNumber[0].getData(kLive),
                  RespNodeDirection[0].getData(kLive) - 6, RefNodeName[0].getData(kLive),
                  RefNodeNumber[0].getData(kLive), RefNodeDirection[0].getData(kLive) - 6);
    putLine(line);

    const bool freqAxis = md.x_axis == eFreqAxis;
    const bool real = (startAct[0].BaseBand(kLive) && !freqAxis) || F == kFnAutoSpectrum || F == kFnCoherence;
    const double x0 = mXAxis ? mXAxis->xAxisVal(0) : 0.0;
    const double x1 = mXAxis ? mXAxis->xAxisVal(1) : 0.0;
    std::snprintf(line, sizeof line, "%10d%10d         1%13.5E%13.5E  0.00000E+00", real ? kOrdReal : kOrdComplex,
                  static_cast<int>(n), x0, static_cast<double>(static_cast<float>(x1 - x0)));
    putLine(line);

    const bool xIsFreq = mXAxis && mXAxis->getXType() == eFreqAxis;
    std::snprintf(line, sizeof line, kAxisLineFmt, xIsFreq ? kAbsFrequency : kAbsTime);
    putLine(line);

    const bool twoChannel = md.BNC == 3;
    short num = channelDataType(1);
    if (twoChannel && num == kForceType && getEuOn(0, 0)->getData(kLive) != 0) {
        const short l1 = getEuLbl(0, 0)->getData(kLive);
        if (l1 >= 0 && l1 <= 11 && dataTypeOfLabel(l1) == kForceType) num = kForceRatioType;
    }
    std::snprintf(line, sizeof line, kAxisLineFmt, num);
    putLine(line);

    if (twoChannel) {
        std::snprintf(line, sizeof line, kAxisLineFmt, channelDataType(0));
        putLine(line);
    } else {
        putLine(kEmptyAxisLine);
    }
    putLine(kEmptyAxisLine);

    dbUnits[0].setData(0, NEVER_ACT);
    pkUnits[0].setData(1, NEVER_ACT);
    fftView[0].setData(eREALView, NEVER_ACT);
    updateUnitList(0, 1);
    const short R = fftUnits[0].getRegistrationData();

    const int perLine = real ? 6 : 3;
    std::string text;
    for (int32_t i = 0; i < n; ++i) {
        const short idx = static_cast<short>(i);
        const float* p = data + 2 * i;
        std::snprintf(mNumStr, sizeof mNumStr, "%13.5E", static_cast<double>(getViewVal(eRealCol, p, R, idx)));
        text += mNumStr;
        if (!real) {
            std::snprintf(mNumStr, sizeof mNumStr, "%13.5E",
                          static_cast<double>(getViewVal(eImagCol, p, R, idx)));
            text += mNumStr;
        }
        if ((i + 1) % perLine == 0 || i + 1 == n) {
            text += gEndFileLine;
            mSoc->sendBytes(text.data(), text.size());
            text.clear();
        }
    }
    putLine(kMinusOne);
    return 0;
}
