#include "display/trcwrt.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/errlog.h"
#include "model/axis.h"
#include "model/disp_m.h"
#include "model/fft_m.h"
#include "model/input.h"
#include "model/trace.h"
#include "model/units.h"
#include "model/view.h"
#include "settings/actlist.h"

namespace {

constexpr double kTwoPi = 2.0 * 3.141592654;

// The view a column is computed in: columns 1 to 6 are the view of the same
// number; the x column and anything else use the Real Part view.
short viewOfCol(EColOptions c) {
    return (c >= eMagCol && c <= eUnwrpPhaseCol) ? static_cast<short>(c) : static_cast<short>(eREALView);
}

void setViewA(short v) { fftView[0].setData(v, NEVER_ACT); }

// The value column colID shows of the complex point pt, before its unit
// conversion; an unwrapped phase continues from ref and wrap.
inline float viewValue(EColOptions colID, const float* pt, float& ref, float& wrap) {
    switch (colID) {
    case eMagCol: return linMag(pt);
    case eMag2Col: return mag2(pt);
    case eRealCol: return real(pt);
    case eImagCol: return imag(pt);
    case ePhaseCol: return phase(pt);
    case eUnwrpPhaseCol: return unwrapPhase(pt, ref, wrap);
    default: return 0.0f;
    }
}

}  // namespace

CTraceWriter::CTraceWriter() : mUPhaseRef(0.0f), mWrap(0.0f), mXAxis(nullptr) {}

CTraceWriter::~CTraceWriter() {
    delete mXAxis;
    mXAxis = nullptr;
}

short CTraceWriter::spit(const char* fileName) {
    // The output may be the input file itself (a Display file is read whole
    // before it is written): everything that can fail on the data is done
    // before the output is opened, so a refused conversion leaves it as it was.
    if (!mAsciiInFile.empty()) {
        short st = TraceLord.doLoad(mAsciiInFile.c_str());
        if (st) return st;
    }
    // The file is first built in memory; the output is opened only after that has worked.
    memPrt image(TraceMgr::kMaxFileBytes);
    short st = TraceLord.writeTraceDataFile(image);
    if (st) return st;
    if (openfile(fileName)) return 1;
    st = TraceLord.sendImage(image, *mSoc);
    return st ? st : endOutput(0);
}

short CTraceWriter::setAsciiDataFileName(const char* asciiFN) {
    // The name is used whatever its length: nothing stores it in a field.
    mAsciiInFile = asciiFN ? asciiFN : "";
    return 0;
}

void CTraceWriter::setColAndUnitOptions(EColOptions* oCol, short* oUnit, const EColOptions* iCol,
                                        EUnitOptions uops) {
    mUPhaseRef = mWrap = 0.0f;
    const short vw = fftView[0].getData(kLive);
    const short reg = fftUnits[0].getRegistrationData();

    // Expand the saved view into the columns it shows.
    int n = 0;
    auto put = [&](EColOptions c) {
        // One entry stays free for the end mark, so at most kMaxOutCols - 1 columns are kept and
        // further ones are dropped.
        if (n < kMaxOutCols - 1) oCol[n++] = c;
    };
    for (int i = 0; iCol && i < kMaxInCols && iCol[i] != eEndCol; ++i) {
        if (iCol[i] != eViewCol) {
            put(iCol[i]);
            continue;
        }
        // A view column becomes the columns its display shows: Nyquist gives real and imaginary,
        // Nichols gives magnitude and phase.
        switch (vw) {
        case eLOGMView:
        case eLINMView: put(eMagCol); break;
        case eNYQUESTView: put(eRealCol); put(eImagCol); break;
        case eNICHOLSView: put(eMagCol); put(ePhaseCol); break;
        default: put(static_cast<EColOptions>(vw)); break;
        }
    }
    oCol[n] = eEndCol;

    const short db0 = dbUnits[0].getData(kLive);
    const short pk0 = pkUnits[0].getData(kLive);
    if (uops.mDeg != -1) phaseUnits[0].setData(uops.mDeg, NEVER_ACT);

    const MEASDEF* md = fftMeas[0].getMeasDef(fftMeas[0].getData(kLive), 1);
    const unsigned bnc = md ? md->BNC : 0;

    for (int k = 0; k < n; ++k) {
        const EColOptions c = oCol[k];
        // Each column starts from the saved settings, so that the choices made for one column do
        // not leak into the next.
        dbUnits[0].setData(db0, NEVER_ACT);
        pkUnits[0].setData(pk0, NEVER_ACT);

        if (c == eMagCol || c == eMag2Col) {
            short m = uops.mMag;
            // Units 2 (dBm) and 3 (dB SPL) fall back to plain dB when a used input does not suit
            // them. dBm needs engineering units off; dB SPL needs them on with label 12. One
            // unsuitable input is enough, so dB SPL with units off on input 1 gives 1.
            if (m == 2 || m == 3) {
                for (short in = 0; in < 2; ++in) {
                    if (!(bnc & (1u << in))) continue;
                    const bool euOn = getEuOn(0, in)->getData(kLive) != 0;
                    if (m == 2 && euOn) m = 1;
                    if (m == 3 && (!euOn || getEuLbl(0, in)->getData(kLive) != 12)) m = 1;
                }
            }
            if (m != -1) dbUnits[0].setData(m, NEVER_ACT);
        } else {
            dbUnits[0].setData(0, NEVER_ACT);
        }

        setViewA(viewOfCol(c));
        updateUnitList(0, 1);

        unitParAction& u = fftUnits[0];
        // The rank belongs to the units just selected, so this must follow updateUnitList. Units
        // without a peak form get 0, dB SPL forces rms, then an explicit request counts, and a
        // setting still at 0 becomes pk.
        if (u.rank > 2 || u.rank <= 0 || u.notInput)
            pkUnits[0].setData(0, NEVER_ACT);
        else if (dbUnits[0].getData(kLive) == 3)
            pkUnits[0].setData(2, NEVER_ACT);
        else if (uops.mPk != -1)
            pkUnits[0].setData(uops.mPk, NEVER_ACT);
        else if (pkUnits[0].getData(kLive) == 0)
            pkUnits[0].setData(1, NEVER_ACT);

        oUnit[k] = u.getRegistrationData();
    }

    // Only the encoded units in oUnit carry the result; the view and units of display A go back to
    // what they were.
    setViewA(vw);
    fftUnits[0].setRegistrationData(reg);
    updateUnitList(0, 1);
}

float CTraceWriter::getViewVal(EColOptions colID, const float* dataP, short encodedUnits, short index) {
    return columnVal(prepareColumn(colID, encodedUnits), dataP, index);
}

CTraceWriter::ColumnCalc CTraceWriter::prepareColumn(EColOptions colID, short encodedUnits) {
    setViewA(viewOfCol(colID));
    fftUnits[0].setRegistrationData(encodedUnits);
    updateUnitList(0, 1);
    ColumnCalc c;
    c.col = colID;
    c.scale = scaleFactor();
    c.cnvrtPwr = fftUnits[0].getTdcrCnvrtPwr();
    c.conv = UnitConversion::of(0);
    return c;
}

void CTraceWriter::columnVals(const ColumnCalc& c, const float* data, int32_t n, float* out) {
    if (c.cnvrtPwr != 0) {
        for (int32_t i = 0; i < n; ++i) out[i] = columnVal(c, data + 2 * i, static_cast<short>(i));
        return;
    }
    // Without the j-omega conversion a value depends on its own point only.
    const float s = c.scale;
    for (int32_t i = 0; i < n; ++i) {
        const float pt[2] = {data[2 * i] * s, data[2 * i + 1] * s};
        out[i] = c.conv.apply(viewValue(c.col, pt, mUPhaseRef, mWrap), eGraphD, eUserD, 0, 0);
    }
}

float CTraceWriter::columnVal(const ColumnCalc& c, const float* dataP, short index) {
    const float s = c.scale;
    float pt[2] = {dataP[0] * s, dataP[1] * s};

    const short p = c.cnvrtPwr;
    if (index >= 0 && p != 0 && mXAxis) {
        double w = kTwoPi * mXAxis->xAxisVal(index);
        if (w == 0.0) w = kTwoPi * mXAxis->xAxisVal(static_cast<short>(index + 1)) / 10.0;
        const int ap = p < 0 ? -p : p;
        double f = std::pow(w, p);
        if (ap % 4 == 2 || ap % 4 == 3) f = -f;
        const float re = pt[0], im = pt[1];
        if (ap % 2) {
            pt[0] = static_cast<float>(-im * f);
            pt[1] = static_cast<float>(re * f);
        } else {
            pt[0] = static_cast<float>(re * f);
            pt[1] = static_cast<float>(im * f);
        }
    }

    return c.conv.apply(viewValue(c.col, pt, mUPhaseRef, mWrap), eGraphD, eUserD, 0, 0);
}

float CTraceWriter::scaleFactor() {
    float f = fftUnits[0].getTdcrFctr();
    if (psdUnits[0].getData(kLive) != 0) {
        // Density units divide by the noise bandwidth, which is the line spacing times the
        // window's factor; measurements 0 and 1 use its square root.
        double r = static_cast<double>(spanAct[0].getFreqRes(kLive)) * CWinLord::getNEP(eDispA);
        const short m = fftMeas[0].getData(kLive);
        if (m == 0 || m == 1) r = std::sqrt(r);
        f = static_cast<float>(f / r);
    }
    switch (pkUnits[0].getData(kLive)) {
    // A peak value of 1 is 0.707 rms; squared units take the square of that factor, 0.5.
    case 2: f *= fftUnits[0].isV2Norm(eViewT) ? 0.5f : 0.707106781f; break;
    case 3: f *= 2.0f; break;
    default: break;
    }
    return f;
}

int32_t CTraceWriter::pointsToWrite() {
    if (!TraceLord.getData()) return 0;
    // The requested count is limited to the points loaded, and a negative count gives 0.
    return std::max<int32_t>(0, std::min<int32_t>(TraceLord.getPtsToExtract(), TraceLord.getDataLen()));
}

short CTraceWriter::noDataToExtract() {
    elog << "No data to extract" << endl;
    return 1;
}

short CTraceWriter::openOutput(const char* fileName) {
    if (openfile(fileName)) return 1;
    delete mXAxis;
    mXAxis = TraceLord.makeXAxis();
    mXVals.clear();
    return 0;
}

void CTraceWriter::takeXValues(int32_t n) {
    mXVals.clear();
    if (!mXAxis || n <= 0) return;
    const short m = static_cast<short>(std::min<int32_t>(n, 32767));
    mXVals.resize(static_cast<size_t>(m));
    mXAxis->xAxisVals(m, mXVals.data());
}

short CTraceWriter::endOutput(short result) {
    delete mXAxis;
    mXAxis = nullptr;
    mXVals.clear();
    // The port buffers what is written, so a full disk may show only when it
    // is flushed: a failure to complete the output counts. A failed output
    // is not committed, and finish discards it.
    if (result == 0 && commitfile()) result = 1;
    return result;
}
