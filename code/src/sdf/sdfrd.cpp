#include "sdf/sdfrd.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/errlog.h"
#include "base/qv410.h"
#include "model/disp_m.h"
#include "model/trace.h"
#include "sdf/sdf_comm.h"
#include "sdf/sdftrans.h"
#include "settings/actlist.h"
#include "streams/disk_m.h"

namespace {

const char kInputType[] = "Input File Type: HP SDF(tm) Vers ";
const char kTwoYPerPoint[] = "Invalid data set, 2 y-data's per point";
const char kLengths[] = "Lengths don't compute...this should never happen!!!";
const char kErrorReading[] = "Error reading data";
const char kHistLenUnknown[] = "Histogram length can not be determined: assuming 1000 samples";
const char kUnsupportedType[] = "Unsupported SDF data type: ";
const char kUnsupportedPoints[] = "Unsupported number of points: ";
const char kUnsupportedLines[] = "Unsupported number of lines: ";
const char kBadStartIndex[] = "Unsupported start index of the data: ";
const char kDamaged[] = "SDF file damaged: cannot read the ";

// The records that findHeader accepts.
const short kFindableCodes[] = {kSdfMeasHdrCode,    kSdfDataHdrCode,    kSdfVectorHdrCode, kSdfChannelHdrCode,
                                kSdfScanStructCode, kSdfXDataCode,      kSdfYDataCode};

const char* recordName(short code) {
    switch (code) {
    case kSdfFileHdrCode: return "file header";
    case kSdfMeasHdrCode: return "measurement header";
    case kSdfDataHdrCode: return "data header";
    case kSdfVectorHdrCode: return "vector header";
    case kSdfChannelHdrCode: return "channel header";
    case kSdfScanStructCode: return "scan structure";
    case kSdfXDataCode: return "x data";
    default: return "y data";
    }
}

short damaged(short code) {
    elog << kDamaged << recordName(code) << endl;
    return 1;
}

// The one y-data type this program reads: float32.
constexpr int16_t kFloat32Type = 3;

// Measurements whose two y values per point are an orbit.
bool isOrbit(short m) { return m == kFftOrbitMeas || m == kOrderOrbitMeas; }

}  // namespace

CSdfReader::CSdfReader() {
    mSdf.mChIndex = 0;
    mSdf.mScanBuf = 0.0;
}

short CSdfReader::readFileHdr(userdiskPrt* port, SDF_FILE_HDR& hdr) {
    std::memset(&hdr, 0, sizeof hdr);
    if (!port) return 1;
    port->setOffset(kSdfFormatIdSize);
    unsigned char rec[kSdfFileHdrSize] = {};
    if (port->getBytes(rec, 6)) return 1;
    int16_t type = be::getI16(rec);
    int32_t size = be::getI32(rec + 2);
    if (type != kSdfFileHdrCode || (size != kSdfFileHdrSize && size != kSdfFileHdrSizeRev2)) return 1;
    // The length is known only after the first 6 bytes, so the remaining 58 or 74 are read
    // separately; the size check above keeps them inside rec.
    if (port->getBytes(rec + 6, static_cast<unsigned long>(size - 6))) return 1;
    return decodeSdfFileHdr(rec, static_cast<unsigned long>(size), hdr);
}

short CSdfReader::isSdfFile(userdiskPrt* port, CFileKinds::EFileType& type) {
    if (!port) return 0;
    // The format identifier and the head of the file header record, then
    // the rest of a record of one of the two sizes.
    unsigned char head[kSdfFormatIdSize + kSdfFileHdrSize] = {};
    unsigned long n = kSdfFormatIdSize + 6;
    if (port->getBytes(head, n)) return 0;
    const int32_t size = be::getI32(head + kSdfFormatIdSize + 2);
    if ((size == kSdfFileHdrSize || size == kSdfFileHdrSizeRev2) &&
        port->getBytes(head + n, static_cast<unsigned long>(size - 6)) == 0)
        n += static_cast<unsigned long>(size - 6);
    return isSdfHead(head, n, type);
}

short CSdfReader::isSdfHead(const unsigned char* head, unsigned long n, CFileKinds::EFileType& type) {
    SDF_FILE_HDR hdr;
    if (!head || n <= kSdfFormatIdSize || head[0] != 'B' || head[1] != 0 ||
        decodeSdfFileHdr(head + kSdfFormatIdSize, n - kSdfFormatIdSize, hdr) || hdr.revisionNum > 3)
        return 0;
    type = hdr.revisionNum == 3 ? CFileKinds::eSDF_v3Fl : CFileKinds::eSDF_v2Fl;
    return 1;
}

short CSdfReader::setUpFieldInfo(short code, ESearchMode mode, long& offset, long& size) {
    if (std::find(std::begin(kFindableCodes), std::end(kFindableCodes), code) == std::end(kFindableCodes)) return 1;
    const SDF_FILE_HDR& f = mSdf.mFileHdr;
    size = CSdfHdrs::layoutSize(code);
    if (code == kSdfMeasHdrCode) {
        offset = kSdfFormatIdSize + f.recordSize;
        return 0;
    }
    int16_t count = 1;
    int32_t first = 0;
    switch (code) {
    case kSdfDataHdrCode: count = f.num_of_DATA_HDR_record; first = f.offset_of_DATA_HDR_record; break;
    case kSdfVectorHdrCode: count = f.num_of_VECTOR_record; first = f.offset_of_VECTOR_record; break;
    case kSdfChannelHdrCode: count = f.num_of_CHANNEL_record; first = f.offset_of_CHANNEL_record; break;
    case kSdfScanStructCode: count = f.num_of_SCAN_STRUCT_record; first = f.offset_of_SCAN_STRUCT_record; break;
    case kSdfXDataCode: count = f.num_of_XDATA_record; first = f.offset_of_XDATA_record; break;
    default: first = f.offset_of_YDATA_record; break;  // the y data have no count
    }
    if (count < 1) return 1;
    offset = mode == eFindFirst ? first : mNextPos;
    return 0;
}

short CSdfReader::findHeader(short code, ESearchMode mode) {
    long start = 0;
    long size = 0;
    if (!mSoc || setUpFieldInfo(code, mode, start, size)) return 1;
    // The head must lie inside the file; of a longer record only the known
    // part is read, of a shorter one only what its size counts.
    if (start < 0 || start > mFileSize - kSdfHdrSize) return 1;
    unsigned char image[kSdfChannelHdrSize] = {};
    mSoc->setOffset(start);
    if (mSoc->getBytes(image, kSdfHdrSize)) return 1;
    const int32_t L = be::getI32(image + 2);
    if (L < kSdfHdrSize) return 1;
    const long known = std::min<long>(L, size);
    if (known > mFileSize - start) return 1;
    // A header record must end inside the file. The scan structure's size
    // counts room for scan values that need not be there, and the data
    // records have their lengths checked against the points they carry.
    if (code <= kSdfChannelHdrCode && L > mFileSize - start) return 1;
    if (known > kSdfHdrSize && mSoc->getBytes(image + kSdfHdrSize, static_cast<unsigned long>(known - kSdfHdrSize)))
        return 1;
    if (mSdf.decode(code, image, known)) return 1;
    mDataPos = start + known;
    mNextPos = start + L;
    return mSdf.recordTypeOf(code) == code ? 0 : 1;
}

short CSdfReader::readVarLenScanVar() {
    if (mSdf.mScanHdr.num_of_scan < 1) return 0;
    const int32_t n = sdfScanVarSize(mSdf.mScanHdr.scanVar_type);
    if (n == 0) return 0;
    if (mDataPos < 0 || mDataPos > mFileSize - n) return 1;
    unsigned char b[8] = {};
    mSoc->setOffset(mDataPos);
    if (mSoc->getBytes(b, static_cast<unsigned long>(n))) return 1;
    memPrt port(reinterpret_cast<char*>(b), n);
    port.setCurP(n);
    port.rewind();
    switch (mSdf.mScanHdr.scanVar_type) {
    case 1: {
        int16_t v = 0;
        be::i16(port, 0, v);
        mSdf.mScanBuf = v;
        break;
    }
    case 2: {
        int32_t v = 0;
        be::i32(port, 0, v);
        mSdf.mScanBuf = v;
        break;
    }
    case 3: {
        float v = 0;
        be::f32(port, 0, v);
        mSdf.mScanBuf = v;
        break;
    }
    default: {
        double v = 0;
        be::f64(port, 0, v);
        mSdf.mScanBuf = v;
        break;
    }
    }
    return 0;
}

short CSdfReader::readSdfHdrs() {
    if (!mSoc) return 1;
    unsigned char id[2] = {0xFF, 0xFF};
    mSoc->setOffset(0);
    if (mSoc->getBytes(id, 2) || id[0] != 'B' || id[1] != 0) return damaged(kSdfFileHdrCode);

    mSdf.clear();
    if (readFileHdr(mSoc, mSdf.mFileHdr)) return damaged(kSdfFileHdrCode);
    const short first[] = {kSdfMeasHdrCode, kSdfDataHdrCode, kSdfVectorHdrCode};
    for (short code : first)
        if (findHeader(code, eFindFirst)) return damaged(code);

    mSdf.mChHdr[0] = CSdfTrans::sDefChHdr[0];
    mSdf.mChHdr[1] = CSdfTrans::sDefChHdr[1];
    // Each channel of the vector goes to the slot of its index's parity; a
    // second channel whose index has the parity of another first channel
    // (channels 2 and 0 of a file with more than two) takes the other slot,
    // so that each keeps its own record.
    const int16_t firstChannel = mSdf.mVecHdr.the_CHANNEL_record[0];
    for (int k = 0; k < 2; ++k) {
        const int16_t c = mSdf.mVecHdr.the_CHANNEL_record[k];
        if (c == -1) continue;
        if (c < 0 || c >= mSdf.mFileHdr.num_of_CHANNEL_record) return damaged(kSdfChannelHdrCode);
        int16_t slot = static_cast<int16_t>(c & 1);
        if (k == 1 && firstChannel != -1 && firstChannel != c && slot == mSdf.mVecHdr.the_CHANNEL_record[0]) slot ^= 1;
        mSdf.mChIndex = slot;
        if (findHeader(kSdfChannelHdrCode, eFindFirst)) return damaged(kSdfChannelHdrCode);
        for (int16_t i = 1; i <= c; ++i)
            if (findHeader(kSdfChannelHdrCode, eFindNext)) return damaged(kSdfChannelHdrCode);
        mSdf.mVecHdr.the_CHANNEL_record[k] = slot;
    }

    if (findHeader(kSdfScanStructCode, eFindFirst)) {
        mSdf.mScanHdr = CSdfTrans::sDefScanHdr;
        mSdf.mScanBuf = 1.0;
    } else if (readVarLenScanVar()) {
        return damaged(kSdfScanStructCode);
    }
    return 0;
}

short CSdfReader::fetch(const char* inName) {
    if (openfile(inName)) return 1;
    // The size of the file the port opened, which bounds every record.
    std::error_code ec;
    const auto size = std::filesystem::file_size(mSoc->getFullName(), ec);
    mFileSize = ec ? 0 : static_cast<long>(size);
    short r = readSdfHdrs();
    if (r) return r;
    elog << kInputType << mSdf.mFileHdr.revisionNum << endl;

    if (mSdf.mDataHdr.ydata_type != kFloat32Type) {
        elog << kUnsupportedType << mSdf.mDataHdr.ydata_type << endl;
        return 1;
    }
    r = CSdfTrans::translate(&mSdf, CSdfTrans::eSdfToPao);
    if (r) return r;

    const SDF_DATA_HDR& d = mSdf.mDataHdr;
    switch (CSdfTrans::curGroup()) {
    case eSdfGrpFFT: return doFFTTrace();
    case eSdfGrpOct: return handDataToTrcMgr(static_cast<short>(std::clamp<int32_t>(d.last_valid_index + 2, -1, 32767)), 0);
    case eSdfGrpHist: return doHistTrace();
    default: return handDataToTrcMgr(static_cast<short>(std::clamp<int32_t>(d.num_of_points, -1, 32767)), 0);
    }
}

short CSdfReader::doFFTTrace() {
    const int32_t count = std::clamp<int32_t>(mSdf.mDataHdr.last_valid_index + 1, -1, 32767);
    int32_t r = mSdf.mDataHdr.domain == 0 ? mSdf.mMeasHdr.startFreqIndex : 0;
    if (r < 0 || r > count) {
        elog << kBadStartIndex << r << endl;
        return 1;
    }
    return handDataToTrcMgr(static_cast<short>(count), static_cast<short>(r));
}

short CSdfReader::doHistTrace() {
    const int32_t b = mSdf.mMeasHdr.blockSize;
    if (b < 1 || b > 32767) {
        elog << kUnsupportedPoints << b << endl;
        return 1;
    }
    short r = handDataToTrcMgr(static_cast<short>(b), 0);
    if (r) return r;
    const short m = CSdfTrans::curMeas();
    int32_t len = 1000;
    if (m == kHisto1Meas || m == kHisto2Meas) {
        const float* data = TraceLord.getData();
        const long values = std::min<long>(2L * b, 2L * TraceLord.getDataLen());
        double sum = 0;
        for (long i = 0; data && i < values; ++i) sum += std::trunc(data[i]);
        len = static_cast<int32_t>(std::clamp(sum, -2147483648.0, 2147483647.0));
    } else {
        elog << kHistLenUnknown << endl;
    }
    histoLen[0].setData(len);
    histoLen[1].setData(len);
    return 0;
}

short CSdfReader::handDataToTrcMgr(short count, short rotate) {
    if (findHeader(kSdfYDataCode, eFindFirst)) return damaged(kSdfYDataCode);
    long B = static_cast<long>(mSdf.mYDataHdr.recordSize) - kSdfHdrSize;

    bool complex = mSdf.mDataHdr.yIsComplex != 0;
    if (mSdf.mDataHdr.yPerPoint == 2) {
        if (!isOrbit(CSdfTrans::curMeas())) {
            elog << kTwoYPerPoint << endl;
            return 1;
        }
        complex = true;
    }

    // The points pass through the shared buffer as complex pairs, and must
    // fit the display they are handed to: no more than it shows (the octave
    // data may hold one more, which the display drops). The FFT and
    // correlation displays take their line count from the nearest power of
    // two of the points, so there the points must be exactly those of the
    // display: fewer would be shown at the wrong x values. A spectrum that
    // does not fit is named by its lines.
    const short group = CSdfTrans::curGroup();
    const bool octave = group == eSdfGrpOct;
    const bool exact = group == eSdfGrpFFT || group == eSdfGrpCorr;
    const long shown = std::min<long>(TraceLord.getPtsToExtract(), TraceLord.getArrayLen()) + (octave ? 1 : 0);
    if (count < 1 || 2L * count > CSdfBigBuff::kFloats || count > shown || (exact && count != shown)) {
        if (count > 1 && mSdf.mDataHdr.domain == 0 && group == eSdfGrpFFT)
            elog << kUnsupportedLines << count - 1 << endl;
        else
            elog << kUnsupportedPoints << count << endl;
        return 1;
    }
    const long n = complex ? 2L * count : count;
    const long record = B;  // the whole record must lie in the file
    if (octave) B -= 4;
    // Files from elsewhere may store more points than are valid
    // (num_of_points beyond the count taken from last_valid_index): the
    // valid points come first, the rest of the record is not read.
    const long stored = complex ? 2L * mSdf.mDataHdr.num_of_points : mSdf.mDataHdr.num_of_points;
    if (B != 4 * n && mSdf.mDataHdr.num_of_points > count && B == 4 * stored) B = 4 * n;
    if (B != 4 * n) {
        elog << dbgOnly << kLengths << endl;
        return 1;
    }
    if (mDataPos > mFileSize - record) {
        elog << kErrorReading << endl;
        return 1;
    }

    CSdfBigBuff buff;
    float* v = buff.get();
    unsigned char* raw = reinterpret_cast<unsigned char*>(v);
    mSoc->setOffset(mDataPos);
    if (mSoc->getBytes(raw, static_cast<unsigned long>(B))) {
        elog << kErrorReading << endl;
        return 1;
    }
    const float f = mSdf.getCorrectionFac();
    for (long i = 0; i < n; ++i) v[i] = be::getF32(raw + 4 * i) * f;

    const long r = complex ? 2L * rotate : rotate;
    if (r > 0 && r < n) std::rotate(v, v + r, v + n);

    if (!complex) {
        for (long i = count - 1; i >= 0; --i) {
            v[2 * i] = v[i];
            v[2 * i + 1] = 0.0f;
        }
    }
    TraceLord.setData(v, count, 0);
    return 0;
}
