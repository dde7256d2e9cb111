/*
 * Moves SDF records between the structs of a CSdfHdrs set and their big-endian file images, and
 * works out the scale factor between stored and held y values. Encoding and decoding share one
 * path: layoutSize gives the image size, a memory port is laid over the bytes, and moveRecord
 * picks the Serialize function for the code, with a flag for the direction. That path depends on
 * two fields of the set, the revision in mFileHdr and the channel index mChIndex. The file header
 * must therefore be decoded before the records whose layout depends on the revision, and mChIndex
 * set before each channel record.
 */
#include "sdf/sdfhdrs.h"

#include <cmath>

namespace {

// Low 16 bits of a 32-bit count, as the revision-2 copies hold them.
int16_t low16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(v) & 0xFFFFu)); }

// Only the value 2 selects the upgrade. A cleared set has revision 0, so its records are read in
// the full layout.
bool isRev2(short revision) { return revision == 2; }

}  // namespace

// Types 2 and 3 share the size 4, so the size alone cannot tell an integer from a float scan
// value.
int32_t sdfScanVarSize(int16_t t) {
    switch (t) {
    case 1: return 2;
    case 2: return 4;
    case 3: return 4;
    case 4: return 8;
    default: return 0;
    }
}

// The fields go one by one because the file has no padding: 10 label bytes, a 4-byte factor and
// eight 1-byte exponents make 22, while the struct in memory may be larger. As in the other
// Serialize functions, a failing field does not stop the rest; r collects the failures and any of
// them turns the result into 1.
short SerializeSdfUnit(socket& s, short dir, SDF_UNIT& u) {
    short r = 0;
    r |= be::bytes(s, dir, u.label, sizeof u.label);
    r |= be::f32(s, dir, u.factor);
    r |= be::i8(s, dir, u.mass);
    r |= be::i8(s, dir, u.length);
    r |= be::i8(s, dir, u.time);
    r |= be::i8(s, dir, u.current);
    r |= be::i8(s, dir, u.temperature);
    r |= be::i8(s, dir, u.luminal_intensity);
    r |= be::i8(s, dir, u.mole);
    r |= be::i8(s, dir, u.plane_angle);
    return r ? 1 : 0;
}

// Two int16 and five float32 values, 2 * 2 + 5 * 4 = 24 bytes. The channel header embeds this
// block, so a change here shifts every field that follows the window there.
short SerializeSdfWindow(socket& s, short dir, SDF_WINDOW& w) {
    short r = 0;
    r |= be::i16(s, dir, w.windowType);
    r |= be::i16(s, dir, w.windowCorrMode);
    r |= be::f32(s, dir, w.windowBandWidth);
    r |= be::f32(s, dir, w.windowTimeConst);
    r |= be::f32(s, dir, w.windowTrunc);
    r |= be::f32(s, dir, w.wideBandCorr);
    r |= be::f32(s, dir, w.narrowBandCorr);
    return r ? 1 : 0;
}

short SerializeSdfHdr(socket& s, short dir, SDF_HDR& h) {
    short r = 0;
    r |= be::i16(s, dir, h.recordType);
    r |= be::i32(s, dir, h.recordSize);
    return r ? 1 : 0;
}

// Field order is the file layout, so a field may not be moved or inserted without changing the
// format. The recordSize field is moved like any other number; nothing here compares it with the
// bytes actually transferred.
short SerializeSdfFileHdr(socket& s, short dir, SDF_FILE_HDR& h) {
    short r = 0;
    r |= be::i16(s, dir, h.recordType);
    r |= be::i32(s, dir, h.recordSize);
    r |= be::i16(s, dir, h.revisionNum);
    r |= be::i16(s, dir, h.applic);
    r |= be::i16(s, dir, h.yearStamp);
    r |= be::i16(s, dir, h.monthDayStamp);
    r |= be::i16(s, dir, h.hourMinStamp);
    r |= be::bytes(s, dir, h.applicVer, sizeof h.applicVer);
    r |= be::i16(s, dir, h.num_of_DATA_HDR_record);
    r |= be::i16(s, dir, h.num_of_VECTOR_record);
    r |= be::i16(s, dir, h.num_of_CHANNEL_record);
    r |= be::i16(s, dir, h.num_of_UNIQUE_record);
    r |= be::i16(s, dir, h.num_of_SCAN_STRUCT_record);
    r |= be::i16(s, dir, h.num_of_XDATA_record);
    r |= be::i32(s, dir, h.offset_of_DATA_HDR_record);
    r |= be::i32(s, dir, h.offset_of_VECTOR_record);
    r |= be::i32(s, dir, h.offset_of_CHANNEL_record);
    r |= be::i32(s, dir, h.offset_of_UNIQUE_record);
    r |= be::i32(s, dir, h.offset_of_SCAN_STRUCT_record);
    r |= be::i32(s, dir, h.offset_of_XDATA_record);
    r |= be::i32(s, dir, h.offset_of_YDATA_record);
    // revisionNum was read a few fields earlier in this same call, so it is already valid here.
    // Writing always takes the other branch, so even a header whose revisionNum is 2 goes out as
    // 80 bytes.
    if (!dir && isRev2(h.revisionNum)) {
        h.num_of_SCAN_BIG_record = 0;
        h.num_of_COMMENT_record = 0;
        // The missing offsets become -1, not 0, because 0 would be a position in the file.
        h.offset_of_SCAN_BIG_record = -1;
        h.offset_of_COMMENT_record = -1;
        h.offset_of_next_SDF_FILE = -1;
    } else {
        r |= be::i16(s, dir, h.num_of_SCAN_BIG_record);
        r |= be::i16(s, dir, h.num_of_COMMENT_record);
        r |= be::i32(s, dir, h.offset_of_SCAN_BIG_record);
        r |= be::i32(s, dir, h.offset_of_COMMENT_record);
        r |= be::i32(s, dir, h.offset_of_next_SDF_FILE);
    }
    return r ? 1 : 0;
}

// Writing changes h itself, since the Old fields are overwritten before they are sent; encode
// passes a copy for this reason. Reading the full layout leaves the Old fields as the file had
// them, and they may differ from the wide ones.
short SerializeSdfMeasHdr(socket& s, short dir, SDF_MEAS_HDR& h, short revision) {
    if (dir) {
        h.centerFreqOld = static_cast<float>(h.centerFreq);
        h.spanFreqOld = static_cast<float>(h.spanFreq);
        // Only the low 16 bits fit: an index of 70000 is stored as 4464, and 40000 as -25536. The
        // full value travels in the int32 field at the end of the record.
        h.startFreqIndexOld = low16(h.startFreqIndex);
        h.stopFreqIndexOld = low16(h.stopFreqIndex);
    }
    short r = 0;
    r |= be::i16(s, dir, h.recordType);
    r |= be::i32(s, dir, h.recordSize);
    r |= be::i32(s, dir, h.unique_record);
    r |= be::f32(s, dir, h.centerFreqOld);
    r |= be::f32(s, dir, h.spanFreqOld);
    r |= be::i32(s, dir, h.blockSize);
    r |= be::i16(s, dir, h.zoomModeOn);
    r |= be::i16(s, dir, h.startFreqIndexOld);
    r |= be::i16(s, dir, h.stopFreqIndexOld);
    r |= be::i16(s, dir, h.averageType);
    r |= be::i32(s, dir, h.averageNum);
    r |= be::f32(s, dir, h.pctOverlap);
    r |= be::bytes(s, dir, h.measTitle, sizeof h.measTitle);
    r |= be::f32(s, dir, h.videoBandWidth);
    r |= be::f64(s, dir, h.centerFreq);
    r |= be::f64(s, dir, h.spanFreq);
    r |= be::f64(s, dir, h.sweepFreq);
    r |= be::i16(s, dir, h.measType);
    r |= be::i16(s, dir, h.realTime);
    r |= be::i16(s, dir, h.detection);
    r |= be::f64(s, dir, h.sweepTime);
    if (!dir && isRev2(revision)) {
        h.startFreqIndex = h.startFreqIndexOld;
        h.stopFreqIndex = h.stopFreqIndexOld;
        // The shorter layout has a single average count, so it serves for both fields, widened
        // from int32 to double.
        h.expAverageNum = h.averageNum;
    } else {
        r |= be::i32(s, dir, h.startFreqIndex);
        r |= be::i32(s, dir, h.stopFreqIndex);
        r |= be::f64(s, dir, h.expAverageNum);
    }
    return r ? 1 : 0;
}

// The narrow copies sit in the middle of the record and the wide fields at its end, so both must
// be kept in step; deriving the copies here means callers set only the wide ones.
short SerializeSdfDataHdr(socket& s, short dir, SDF_DATA_HDR& h, short revision) {
    if (dir) {
        h.num_of_pointsOld = low16(h.num_of_points);
        h.last_valid_indexOld = low16(h.last_valid_index);
        h.abscissa_firstXOld = static_cast<float>(h.abscissa_firstX);
        h.abscissa_deltaXOld = static_cast<float>(h.abscissa_deltaX);
    }
    short r = 0;
    r |= be::i16(s, dir, h.recordType);
    r |= be::i32(s, dir, h.recordSize);
    r |= be::i32(s, dir, h.unique_record);
    r |= be::bytes(s, dir, h.dataTitle, sizeof h.dataTitle);
    r |= be::i16(s, dir, h.domain);
    r |= be::i16(s, dir, h.dataType);
    r |= be::i16(s, dir, h.num_of_pointsOld);
    r |= be::i16(s, dir, h.last_valid_indexOld);
    r |= be::f32(s, dir, h.abscissa_firstXOld);
    r |= be::f32(s, dir, h.abscissa_deltaXOld);
    r |= be::i16(s, dir, h.xResolution_type);
    r |= be::i16(s, dir, h.xdata_type);
    r |= be::i16(s, dir, h.xPerPoint);
    r |= be::i16(s, dir, h.ydata_type);
    r |= be::i16(s, dir, h.yPerPoint);
    r |= be::i16(s, dir, h.yIsComplex);
    r |= be::i16(s, dir, h.yIsNormalized);
    r |= be::i16(s, dir, h.yIsPowerData);
    r |= be::i16(s, dir, h.yIsValid);
    r |= be::i32(s, dir, h.first_VECTOR_recordNum);
    r |= be::i16(s, dir, h.total_rows);
    r |= be::i16(s, dir, h.total_cols);
    r |= SerializeSdfUnit(s, dir, h.xUnit);
    r |= be::i16(s, dir, h.yUnitValid);
    r |= SerializeSdfUnit(s, dir, h.yUnit);
    r |= be::f64(s, dir, h.abscissa_firstX);
    r |= be::f64(s, dir, h.abscissa_deltaX);
    r |= be::i16(s, dir, h.scanData);
    r |= be::i16(s, dir, h.windowApplied);
    if (!dir && isRev2(revision)) {
        // The copies are sign-extended: a last index of -1 stays -1.
        h.num_of_points = h.num_of_pointsOld;
        h.last_valid_index = h.last_valid_indexOld;
        // These three fields have no narrow copy to be taken from, so fixed values replace
        // whatever h held before.
        h.overSampleFactor = 1;
        h.multiPassMode = 0;
        h.multiPassDecimations = 0;
    } else {
        r |= be::i32(s, dir, h.num_of_points);
        r |= be::i32(s, dir, h.last_valid_index);
        r |= be::i16(s, dir, h.overSampleFactor);
        r |= be::i16(s, dir, h.multiPassMode);
        r |= be::i16(s, dir, h.multiPassDecimations);
    }
    return r ? 1 : 0;
}

// Takes no revision because the layout is the same in both: 2 + 4 + 4 + 4 * 2 = 18 bytes.
short SerializeSdfVectorHdr(socket& s, short dir, SDF_VECTOR_HDR& h) {
    short r = 0;
    r |= be::i16(s, dir, h.recordType);
    r |= be::i32(s, dir, h.recordSize);
    r |= be::i32(s, dir, h.unique_record);
    r |= be::i16(s, dir, h.the_CHANNEL_record[0]);
    r |= be::i16(s, dir, h.the_CHANNEL_record[1]);
    r |= be::i16(s, dir, h.pwrOfChan[0]);
    r |= be::i16(s, dir, h.pwrOfChan[1]);
    return r ? 1 : 0;
}

short SerializeSdfChannelHdr(socket& s, short dir, SDF_CHANNEL_HDR& h, short revision) {
    // The float copy loses precision against the double delay, which is written in full at the end
    // of the record.
    if (dir) h.delayOld = static_cast<float>(h.delay);
    short r = 0;
    r |= be::i16(s, dir, h.recordType);
    r |= be::i32(s, dir, h.recordSize);
    r |= be::i32(s, dir, h.unique_record);
    r |= be::bytes(s, dir, h.channelLabel, sizeof h.channelLabel);
    r |= be::bytes(s, dir, h.moduleId, sizeof h.moduleId);
    r |= be::bytes(s, dir, h.serialNum, sizeof h.serialNum);
    r |= SerializeSdfWindow(s, dir, h.window);
    r |= be::i16(s, dir, h.weight);
    r |= be::f32(s, dir, h.delayOld);
    r |= be::f32(s, dir, h.range);
    r |= be::i16(s, dir, h.direction);
    r |= be::i16(s, dir, h.pointNum);
    r |= be::i16(s, dir, h.coupling);
    r |= be::i16(s, dir, h.overloaded);
    r |= be::bytes(s, dir, h.intLabel, sizeof h.intLabel);
    r |= SerializeSdfUnit(s, dir, h.engUnit);
    r |= be::f32(s, dir, h.int2engrUnit);
    r |= be::f32(s, dir, h.inputImpedance);
    r |= be::i16(s, dir, h.channelAttribute);
    r |= be::i16(s, dir, h.aliasProtected);
    r |= be::i16(s, dir, h.digital);
    r |= be::f64(s, dir, h.channelScale);
    r |= be::f64(s, dir, h.channelOffset);
    r |= be::f64(s, dir, h.gateBegin);
    r |= be::f64(s, dir, h.gateEnd);
    r |= be::f64(s, dir, h.userDelay);
    // The 192 bytes up to here are common to both layouts. For revision 2 the last 20 bytes are
    // not read, and delay gets only the float precision of its copy.
    if (!dir && isRev2(revision)) {
        h.delay = h.delayOld;
        h.carrierFreq = 0.0;
        h.channelNumber = 0;
        h.channelModule = 0;
    } else {
        r |= be::f64(s, dir, h.delay);
        r |= be::f64(s, dir, h.carrierFreq);
        r |= be::i16(s, dir, h.channelNumber);
        r |= be::i16(s, dir, h.channelModule);
    }
    return r ? 1 : 0;
}

short SerializeSdfScanStruct(socket& s, short dir, SDF_SCAN_STRUCT& h) {
    short r = 0;
    r |= be::i16(s, dir, h.recordType);
    r |= be::i32(s, dir, h.recordSize);
    r |= be::i16(s, dir, h.num_of_scan);
    r |= be::i16(s, dir, h.last_scan_index);
    r |= be::i16(s, dir, h.scan_type);
    r |= be::i16(s, dir, h.scanVar_type);
    r |= SerializeSdfUnit(s, dir, h.scanUnit);
    return r ? 1 : 0;
}

// hdr is zeroed first and assigned only at the end, so after a failure it holds zeros and never a
// half-read header.
short decodeSdfFileHdr(const unsigned char* bytes, unsigned long n, SDF_FILE_HDR& hdr) {
    std::memset(&hdr, 0, sizeof hdr);
    // Six bytes are the record head; type and size cannot be looked at with fewer.
    if (!bytes || n < 6) return 1;
    int16_t type = be::getI16(bytes);
    int32_t size = be::getI32(bytes + 2);
    if (type != kSdfFileHdrCode || (size != kSdfFileHdrSize && size != kSdfFileHdrSizeRev2)) return 1;
    if (n < static_cast<unsigned long>(size)) return 1;
    CSdfHdrs set;
    // Passing the record's own size keeps bytes that follow a 64-byte header out of the fields at
    // 64 to 79. If such a header names a revision other than 2, those fields are read as 0.
    if (set.decode(kSdfFileHdrCode, bytes, size)) return 1;
    hdr = set.mFileHdr;
    return 0;
}

// The search runs to the kSdfEnumEnd row, so that row must stay last, and the -99 row must stay
// first because sdfDataTypeTitle recognizes it by its position. The order of the rows between is
// free as long as no value appears twice.
const SdfEnumStr enum_dataType[] = {
    {-99, "Unknown"},
    {0, "Time"},
    {1, "Lin Spec"},
    {2, "Pwr Spec"},
    {3, "Cross Spec"},
    {4, "Freq Resp"},
    {5, "Auto Corr"},
    {6, "Cross Corr"},
    {8, "Coherence"},
    {11, "Pwr Spec"},
    {12, "Pwr Spec"},
    {14, "Histogram"},
    {15, "PDF"},
    {16, "CDF"},
    {21, "Pwr Spec"},
    {25, "Nmrl Var"},
    {39, "Pwr Spec"},
    {22, "Orbit"},
    {kSdfEnumEnd, nullptr},
};

const char* sdfDataTypeTitle(int16_t dataType) {
    for (int i = 0; enum_dataType[i].enumVal != kSdfEnumEnd; ++i) {
        if (enum_dataType[i].enumVal != dataType) continue;
        // Row 0 is the "Unknown" entry, which callers get as null, just like a type that is not in
        // the table.
        return i == 0 ? nullptr : enum_dataType[i].enumStr;
    }
    return nullptr;
}

// Afterwards the_CHANNEL_record holds 0 in both places, which names channel record 0; a set with
// fewer channels needs -1 stored explicitly.
void CSdfHdrs::clear() {
    std::memset(&mFileHdr, 0, sizeof mFileHdr);
    std::memset(&mMeasHdr, 0, sizeof mMeasHdr);
    std::memset(&mDataHdr, 0, sizeof mDataHdr);
    std::memset(&mVecHdr, 0, sizeof mVecHdr);
    mChIndex = 0;
    std::memset(mChHdr, 0, sizeof mChHdr);
    std::memset(&mScanHdr, 0, sizeof mScanHdr);
    mScanBuf = 0.0;
    std::memset(&mXDataHdr, 0, sizeof mXDataHdr);
    std::memset(&mYDataHdr, 0, sizeof mYDataHdr);
}

// Swaps from both ends towards the middle, so 01 02 03 04 becomes 04 03 02 01. With an odd n the
// middle byte stays, and n of 0 or 1 changes nothing.
void CSdfHdrs::endianToEndian(void* p, unsigned short n) {
    unsigned char* b = static_cast<unsigned char*>(p);
    for (unsigned short i = 0; i < n / 2; ++i) {
        unsigned char t = b[i];
        b[i] = b[n - 1 - i];
        b[n - 1 - i] = t;
    }
}

// encode and decode treat a 0 from here as an unknown code, so a new record needs a case both here
// and in moveRecord.
int32_t CSdfHdrs::layoutSize(short code) {
    switch (code) {
    case kSdfFileHdrCode: return kSdfFileHdrSize;
    case kSdfMeasHdrCode: return kSdfMeasHdrSize;
    case kSdfDataHdrCode: return kSdfDataHdrSize;
    case kSdfVectorHdrCode: return kSdfVectorHdrSize;
    case kSdfChannelHdrCode: return kSdfChannelHdrSize;
    case kSdfScanStructCode: return kSdfScanStructSize;
    case kSdfXDataCode:
    case kSdfYDataCode: return kSdfHdrSize;
    default: return 0;
    }
}

namespace {

// One direction of one record of a set through a port.
short moveRecord(CSdfHdrs& set, short code, socket& port, short dir) {
    // The revision comes from the set's file header, whichever record is moved. The file header
    // case does not use it.
    const short rev = set.mFileHdr.revisionNum;
    // The mask keeps the index inside the two-element array: 2 selects record 0 and 3 selects
    // record 1.
    const short ch = set.mChIndex & 1;
    switch (code) {
    case kSdfFileHdrCode: return SerializeSdfFileHdr(port, dir, set.mFileHdr);
    case kSdfMeasHdrCode: return SerializeSdfMeasHdr(port, dir, set.mMeasHdr, rev);
    case kSdfDataHdrCode: return SerializeSdfDataHdr(port, dir, set.mDataHdr, rev);
    case kSdfVectorHdrCode: return SerializeSdfVectorHdr(port, dir, set.mVecHdr);
    case kSdfChannelHdrCode: return SerializeSdfChannelHdr(port, dir, set.mChHdr[ch], rev);
    case kSdfScanStructCode: return SerializeSdfScanStruct(port, dir, set.mScanHdr);
    case kSdfXDataCode: return SerializeSdfHdr(port, dir, set.mXDataHdr);
    case kSdfYDataCode: return SerializeSdfHdr(port, dir, set.mYDataHdr);
    default: return 1;
    }
}

}  // namespace

// The caller must provide layoutSize(code) bytes at out. The whole set is copied because
// moveRecord needs a modifiable one and writing alters the narrow fields.
short CSdfHdrs::encode(short code, unsigned char* out) const {
    const int32_t size = layoutSize(code);
    if (size == 0 || !out) return 1;
    CSdfHdrs copy = *this;
    memPrt port(reinterpret_cast<char*>(out), size);
    if (moveRecord(copy, code, port, 1)) return 1;
    // A length other than the layout size means the Serialize function and the size constant
    // disagree, which would shift every later record in the file.
    return port.getLen() == size ? 0 : 1;
}

// A null input, a negative n or an unknown code leaves the set untouched, while n of 0 is accepted
// and decodes a record of zero bytes.
short CSdfHdrs::decode(short code, const unsigned char* in, long n) {
    const int32_t size = layoutSize(code);
    if (size == 0 || !in || n < 0) return 1;
    // The channel header is the largest layout at 212 bytes, so this buffer holds any record. A
    // larger record added later would need a larger buffer.
    unsigned char image[kSdfChannelHdrSize] = {};
    std::memcpy(image, in, static_cast<std::size_t>(n < size ? n : size));
    memPrt port(reinterpret_cast<char*>(image), size);
    port.setCurP(size);
    port.rewind();
    return moveRecord(*this, code, port, 0) ? 1 : 0;
}

// Returns the value stored in the record, not the code asked for, so it is 0 for a record that was
// never filled.
int16_t CSdfHdrs::recordTypeOf(short code) const {
    switch (code) {
    case kSdfFileHdrCode: return mFileHdr.recordType;
    case kSdfMeasHdrCode: return mMeasHdr.recordType;
    case kSdfDataHdrCode: return mDataHdr.recordType;
    case kSdfVectorHdrCode: return mVecHdr.recordType;
    case kSdfChannelHdrCode: return mChHdr[mChIndex & 1].recordType;
    case kSdfScanStructCode: return mScanHdr.recordType;
    case kSdfXDataCode: return mXDataHdr.recordType;
    case kSdfYDataCode: return mYDataHdr.recordType;
    default: return 0;
    }
}

// Multiplies one factor per named channel, starting from 1, so a vector without channels gives 1.
// For two channels with int2engrUnit 2 and 4, both at power 48 and without window correction, the
// result is 0.5 * 0.25 = 0.125.
float CSdfHdrs::getCorrectionFac() const {
    float result = 1.0f;
    for (int k = 0; k < 2; ++k) {
        const int16_t c = mVecHdr.the_CHANNEL_record[k];
        if (c == -1) continue;
        // In memory the index is 0 or 1; anything else counts as no channel.
        if (c != 0 && c != 1) continue;
        const SDF_CHANNEL_HDR& ch = mChHdr[c];
        float f = 1.0f / ch.int2engrUnit;
        // The window correction applies only to frequency (0) and order (4) data. It is multiplied
        // in before the power below, so a squared channel gets it squared too.
        if (mDataHdr.windowApplied != 0 && (mDataHdr.domain == 0 || mDataHdr.domain == 4) &&
            ch.window.windowCorrMode == 0)
            f = f * ch.window.narrowBandCorr;
        // Powers are stored times 48, so 48 means 1 and needs no pow call. With int2engrUnit 2 and
        // a power of 96, f = 0.5 becomes 0.5^2 = 0.25; a power of 0 makes the channel count as 1.
        if (mVecHdr.pwrOfChan[k] != 48) f = static_cast<float>(std::pow(f, mVecHdr.pwrOfChan[k] / 48.0));
        result = result * f;
    }
    return result;
}
