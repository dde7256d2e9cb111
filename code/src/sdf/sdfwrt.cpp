/*
 * Builds an SDF file of the displayed trace in memory and sends it to the output in one piece. The
 * point count is checked first, then CSdfTrans fills mSdf, and the header records and data records
 * are appended to the same memory stream. mSdf is the shared state: the data step takes its XDATA
 * count, complex flags and correction factor from what the translation left there, so the
 * translation has to run first. The data step also uses mXAxis, created beforehand, to convert
 * transducer units by frequency.
 */
#include "sdf/sdfwrt.h"

#include <cmath>
#include <cstdlib>

#include "base/errlog.h"
#include "base/qv410.h"
#include "model/axis.h"
#include "model/trace.h"
#include "model/units.h"
#include "sdf/sdf_comm.h"
#include "sdf/sdftrans.h"
#include "settings/actlist.h"

namespace {

const char kMissingRpm[] = "Missing RPM data";
const char kTooManyPoints[] = "Too many points for an SDF file: ";

constexpr double kPi = 3.141592654;

// ORs the statuses together, so a failure on an early value isn't hidden by later successes.
short sendFloats(socket& out, const float* v, int32_t count) {
    short r = 0;
    for (int32_t i = 0; i < count; ++i) {
        float f = v[i];
        r |= be::f32(out, 1, f);
    }
    return r;
}

}  // namespace

CSdfWriter::CSdfWriter() {
    mSdf.mChIndex = 0;
    mSdf.mScanBuf = 0.0;
}

short CSdfWriter::spit(const char* outName) {
    const int32_t n = pointsToWrite();
    if (n <= 0) return noDataToExtract();
    if (n > kMaxPoints) {
        elog << kTooManyPoints << n << endl;
        return 1;
    }

    // Everything that can fail on the data is done before the output is
    // opened: a refused conversion leaves no output behind.
    delete mXAxis;
    mXAxis = TraceLord.makeXAxis();
    memPrt image(kMaxFileBytes);
    short r = CSdfTrans::translate(&mSdf, CSdfTrans::ePaoToSdf);
    if (r == 0) r = writeMainSdfHdrs(image);
    if (r == 0) r = processAndWriteData(image);
    if (r == 0 && !image.good()) r = 1;
    if (r) {
        delete mXAxis;
        mXAxis = nullptr;
        return 1;
    }
    if (openfile(outName)) {
        delete mXAxis;
        mXAxis = nullptr;
        return 1;
    }
    r = mSoc->sendBytes(image.getBase(), static_cast<unsigned long>(image.getLen())) ? 1 : 0;
    return endOutput(r);
}

short CSdfWriter::writeMainSdfHdrs(socket& out) {
    // Works on a copy because the loop over the channels changes mChIndex to select the record to
    // encode; the member keeps its own index.
    CSdfHdrs set = mSdf;
    // One buffer takes each record in turn, so the channel record must stay the largest layout
    // encoded here.
    unsigned char rec[kSdfChannelHdrSize];
    short r = 0;
    const unsigned char id[2] = {'B', 0};
    r |= out.sendBytes(id, 2);
    const short codes[] = {kSdfFileHdrCode, kSdfMeasHdrCode, kSdfDataHdrCode, kSdfVectorHdrCode};
    for (short code : codes) {
        r |= set.encode(code, rec);
        r |= out.sendBytes(rec, static_cast<unsigned long>(CSdfHdrs::layoutSize(code)));
    }
    for (short c = 0; c < 2; ++c) {
        set.mChIndex = c;
        r |= set.encode(kSdfChannelHdrCode, rec);
        r |= out.sendBytes(rec, kSdfChannelHdrSize);
    }
    r |= set.encode(kSdfScanStructCode, rec);
    r |= out.sendBytes(rec, kSdfScanStructSize);

    const double v = set.mScanBuf;
    // The type code sets the width of the scan value. The integer cases drop any fraction, and a
    // code outside 1 to 4 writes no value at all.
    switch (set.mScanHdr.scanVar_type) {
    case 1: {
        int16_t s = static_cast<int16_t>(v);
        r |= be::i16(out, 1, s);
        break;
    }
    case 2: {
        int32_t s = static_cast<int32_t>(v);
        r |= be::i32(out, 1, s);
        break;
    }
    case 3: {
        float s = static_cast<float>(v);
        r |= be::f32(out, 1, s);
        break;
    }
    case 4: {
        double s = v;
        r |= be::f64(out, 1, s);
        break;
    }
    default: break;
    }
    return r ? 1 : 0;
}

short CSdfWriter::processAndWriteData(socket& out) {
    const int32_t n = pointsToWrite();
    if (n <= 0 || n > kMaxPoints) return 1;
    CSdfBigBuff buff;
    float* B = buff.get();
    short r = 0;

    if (mSdf.mFileHdr.num_of_XDATA_record > 0) {
        const float* ref = TraceLord.getRefData();
        if (!ref || TraceLord.getRefDataLen() < n) {
            elog << kMissingRpm << endl;
            return 1;
        }
        for (int32_t i = 0; i < n; ++i) B[i] = ref[2 * i];
        mSdf.mXDataHdr.recordSize = 4 * n + kSdfHdrSize;
        r |= SerializeSdfHdr(out, 1, mSdf.mXDataHdr);
        r |= sendFloats(out, B, n);
    }

    const bool complex = mSdf.mDataHdr.yIsComplex != 0 || mSdf.mDataHdr.yPerPoint == 2;
    int32_t count = complex ? 2 * n : n;

    const float* trc = TraceLord.getData();
    // Both halves of each pair are copied even for real output, since an odd conversion power
    // below swaps them.
    for (int32_t i = 0; i < 2 * n; ++i) B[i] = trc[i];

    const float t = fftUnits[0].getTdcrFctr();
    if (t != 1.0f)
        for (int32_t i = 0; i < 2 * n; ++i) B[i] *= t;

    const short p = fftUnits[0].getTdcrCnvrtPwr();
    // Scales each pair by w to the power p and turns it by quarter circles according to ap % 4.
    // With w = 2 and p = 1, (3, 4) becomes (-8, 6); with p = 2 it becomes (-12, -16).
    if (p != 0 && mXAxis) {
        const int ap = std::abs(p);
        const double sign = (ap % 4 == 2 || ap % 4 == 3) ? -1.0 : 1.0;
        for (int32_t i = 0; i < n; ++i) {
            double w = mXAxis->xAxisVal(static_cast<short>(i)) * 2.0 * kPi;
            // At zero frequency a negative power would be infinite, so a tenth of the next point's
            // frequency stands in: 1 Hz there gives w of about 0.628 here.
            if (w == 0.0) w = mXAxis->xAxisVal(static_cast<short>(i + 1)) * 2.0 * kPi / 10.0;
            const double f = std::pow(w, p) * sign;
            const float re = B[2 * i];
            const float im = B[2 * i + 1];
            if (ap % 2) {
                B[2 * i] = static_cast<float>(-f * im);
                B[2 * i + 1] = static_cast<float>(f * re);
            } else {
                B[2 * i] = static_cast<float>(f * re);
                B[2 * i + 1] = static_cast<float>(f * im);
            }
        }
    }

    // Packs the real parts in place. Going upwards is essential: B[1] takes B[2], then B[2] takes
    // B[4], so each source is read before it is overwritten.
    if (!complex)
        for (int32_t i = 1; i < n; ++i) B[i] = B[2 * i];

    const float fac = mSdf.getCorrectionFac();
    for (int32_t i = 0; i < count; ++i) B[i] /= fac;

    // Octave data repeats its last value, so 30 real points go out as 31 floats. This precedes the
    // recordSize calculation, which must count the extra float.
    if (measGroup[0].getData(kLive) == eSdfGrpOct) {
        if (count >= CSdfBigBuff::kFloats) {
            elog << kTooManyPoints << n << endl;
            return 1;
        }
        B[count] = B[count - 1];
        ++count;
    }

    mSdf.mYDataHdr.recordSize = 4 * count + kSdfHdrSize;
    r |= SerializeSdfHdr(out, 1, mSdf.mYDataHdr);
    r |= sendFloats(out, B, count);
    return r ? 1 : 0;
}
