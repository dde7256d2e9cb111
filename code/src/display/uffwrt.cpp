#include "display/uffwrt.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/errlog.h"
#include "model/axis.h"
#include "model/disp_m.h"
#include "model/input.h"
#include "model/trace.h"
#include "model/units.h"
#include "model/view.h"
#include "settings/actlist.h"

namespace {
// Short names for the swept-sine, order and octave rows of the map.
constexpr int16_t kRe = kUffOrdReal, kCx = kUffOrdComplex;
constexpr int16_t kT = kUffAbsTime, kHz = kUffAbsFrequency, kRpm = kUffAbsRpm, kOrd = kUffAbsOrder;
}  // namespace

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
    // Beyond the DOS program: the swept-sine, order and octave displays, with
    // their ordinate (real, complex) and abscissa (time, Hz, rpm, order).
    {42, 12, kCx, kHz}, {43, 12, kCx, kHz},  // swept sine "Lin Spec 1", "Lin Spec 2"
    {46, 3, kCx, kHz},                       // swept sine "Cross Spec"
    {47, 4, kCx, kHz},                       // swept sine "Freq. Resp."
    {53, 12, kCx, kOrd}, {54, 12, kCx, kOrd},  // order "Lin Spec 1", "Lin Spec 2"
    {55, 2, kRe, kOrd}, {56, 2, kRe, kOrd},  // order "Pwr Spec 1", "Pwr Spec 2" (9 with PSD units)
    {57, 1, kRe, kT}, {58, 1, kRe, kT},      // order "Time 1", "Time 2"
    {59, 1, kRe, kT}, {60, 1, kRe, kT},      // order "WinTime 1", "WinTime 2"
    {63, 1, kCx, kRpm}, {64, 1, kCx, kRpm},  // order "Track 1", "Track 2"
    {33, 2, kRe, kHz}, {34, 2, kRe, kHz},    // octave "Oct. ch1", "Oct. ch2" (band powers)
    {-1, 0},
};

namespace {

const char* const kBadMeasMsg = "Translation of this measurement type to UFF is not supported";
const char* const kSliceMsg = "Translation of this waterfall slice to UFF is not supported";

// UFF function types that the code treats specially.
constexpr short kFnAutoSpectrum = 2;
constexpr short kFnPsd = 9;
constexpr short kFnCoherence = 6;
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
// Follows the table's size: 14 entries, so labels 0 to 13 have a type of their own.
constexpr short kLabelTypes = static_cast<short>(sizeof kLabelDataType / sizeof kLabelDataType[0]);

// Entry 0 stands in for a month outside 1 to 12.
const char* const kMonths[13] = {"???", "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

const char kMinusOne[] = "    -1";
const char kDataset[] = "    58";
const char kNone[] = "NONE";
const char kAxisLineFmt[] = "%10d    0    0    0 NONE                 NONE                ";
const char kEmptyAxisLine[] = "         0    0    0    0 NONE                 NONE                ";
// Line 9 of an uneven abscissa: spacing 0, no minimum or increment; the
// point count then counts (x, value) pairs.
const char kUnevenLineFmt[] = "%10d%10d         0  0.00000E+00  0.00000E+00  0.00000E+00";
// Values on a data line, whatever the form.
constexpr int kValuesPerLine = 6;
// Text collected before it is handed to the output.
constexpr size_t kBlockBytes = 65536;

const UffMeasMap* rowOf(short meas) {
    for (const UffMeasMap* m = gUffMeasMap; m->meas != -1; ++m)
        if (m->meas == meas) return m;
    return nullptr;
}

// The axes whose points are not evenly spaced by construction: a
// logarithmic sweep, octave bands, and the RPM at which a tracked order was
// measured.
bool unevenAxis(int xAxis) {
    switch (xAxis) {
    case eSweepAxis: return sweepTypeStat[0].getData(kLive) != 0;
    case eOctAxis:
    case eTrkOrdAxis: return true;
    default: return false;
    }
}

}  // namespace

CUffWriter::CUffWriter(CTraceSeriesReader* reader) : mReader(reader) {}

short CUffWriter::dataTypeOfLabel(short label) {
    return (label >= 0 && label < kLabelTypes) ? kLabelDataType[label] : kGeneralType;
}

void CUffWriter::putLine(const char* text) {
    mSoc->sendBytes(text, std::strlen(text));
    mSoc->sendBytes(gEndFileLine, 2);
}

// With EU off the label stays 100, which lies past the type table and so gives 1. Labels 0 to 7
// are replaced by their conversion target, itself a label: "g" (7) with target 0 gives 12. Label
// 9, "lbs", is looked up directly and gives 13.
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
            // The fetch must precede the dump, because dumpUff takes data, time and measurement
            // from TraceLord anew on each call. The first nonzero status ends the loop; datasets
            // already sent stay in the output.
            result = mReader->fetchNextTrc();
            if (result == 0) result = dumpUff();
        }
    }
    return endOutput(result);
}

short CUffWriter::dumpUff() {
    const float* data = TraceLord.getData();
    const MEASDEF& md = TraceLord.getMeasDef();
    int32_t n = pointsToWrite();
    // The last point of an octave display is the total band, at x = 0: an
    // uneven abscissa must rise, so only the bands themselves are written.
    if (md.x_axis == eOctAxis) n = std::max<int32_t>(0, std::min<int32_t>(n, octSpan[0].getLen(kLive)));
    if (n == 0) return noDataToExtract();

    // A measurement that cannot be written is refused before any line of its
    // dataset is.
    const short meas = fftMeas[0].getData(kLive);
    const UffMeasMap* row = rowOf(meas);
    if (!row) {
        elog << kBadMeasMsg << endl;
        return 1;
    }
    short F = row->funcType;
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
    const bool real = row->ordType != 0
                          ? row->ordType == kUffOrdReal
                          : (startAct[0].BaseBand(kLive) && !freqAxis) || F == kFnAutoSpectrum || F == kFnCoherence;
    const short ordType = real ? kUffOrdReal : kUffOrdComplex;
    const bool uneven = unevenAxis(md.x_axis);
    auto xOf = [this](int32_t i) { return mXAxis ? mXAxis->xAxisVal(static_cast<short>(i)) : 0.0; };
    if (uneven) {
        std::snprintf(line, sizeof line, kUnevenLineFmt, ordType, static_cast<int>(n));
    } else {
        const double x0 = xOf(0);
        const double x1 = xOf(1);
        std::snprintf(line, sizeof line, "%10d%10d         1%13.5E%13.5E  0.00000E+00", ordType,
                      static_cast<int>(n), x0, static_cast<double>(static_cast<float>(x1 - x0)));
    }
    putLine(line);

    short absType = row->absType;
    if (absType == 0) absType = mXAxis && mXAxis->getXType() == eFreqAxis ? kUffAbsFrequency : kUffAbsTime;
    std::snprintf(line, sizeof line, kAxisLineFmt, absType);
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

    // Six values a line, in every form: real values; real and imaginary
    // parts; (x, value) pairs; (x, real, imaginary) triples. The last line
    // may be short. The columns' units are set up once, and the lines go out
    // in large blocks.
    const ColumnCalc re = prepareColumn(eRealCol, R);
    const ColumnCalc im = real ? re : prepareColumn(eImagCol, R);
    if (uneven) takeXValues(n);
    std::string text;
    text.reserve(kBlockBytes + 256);
    int onLine = 0;
    auto put = [&](double v) {
        mNumFmt.append(text, v);
        if (++onLine == kValuesPerLine) {
            text += gEndFileLine;
            onLine = 0;
            if (text.size() >= kBlockBytes) {
                mSoc->sendBytes(text.data(), text.size());
                text.clear();
            }
        }
    };
    for (int32_t i = 0; i < n; ++i) {
        const short idx = static_cast<short>(i);
        const float* p = data + 2 * i;
        if (uneven) put(xAt(i));
        put(static_cast<double>(columnVal(re, p, idx)));
        if (!real) put(static_cast<double>(columnVal(im, p, idx)));
    }
    if (onLine != 0) text += gEndFileLine;
    mSoc->sendBytes(text.data(), text.size());
    putLine(kMinusOne);
    return 0;
}
