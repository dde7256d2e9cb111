// SDF records: their layout, their big-endian codecs and the set of records
// that describes one trace.
#pragma once

#include <cstdint>
#include <cstring>

#include "streams/outp.h"

// The codec of the one big-endian format, with decoders of big-endian
// values already held in a byte array.
struct be : FieldCodec<true> {
    static int16_t getI16(const unsigned char* p) { return static_cast<int16_t>((p[0] << 8) | p[1]); }
    static int32_t getI32(const unsigned char* p) {
        return static_cast<int32_t>((static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
                                    (static_cast<uint32_t>(p[2]) << 8) | p[3]);
    }
};

// Record codes.
enum : int16_t {
    kSdfFileHdrCode = 10,
    kSdfMeasHdrCode = 11,
    kSdfDataHdrCode = 12,
    kSdfVectorHdrCode = 13,
    kSdfChannelHdrCode = 14,
    kSdfScanStructCode = 15,
    kSdfXDataCode = 16,
    kSdfYDataCode = 17
};

// Lengths in the file: a revision-3 file header, a revision-2 one, and the
// format identifier "B" 0x00 that precedes it.
constexpr int32_t kSdfFileHdrSize = 80;
constexpr int32_t kSdfFileHdrSizeRev2 = 64;
constexpr long kSdfFormatIdSize = 2;

// SDF_FILE_HDR, 80 bytes in the file (64 in a revision-2 file). Field order
// is the file order.
struct SDF_FILE_HDR {
    int16_t recordType;
    int32_t recordSize;
    int16_t revisionNum;
    int16_t applic;
    int16_t yearStamp;
    int16_t monthDayStamp;
    int16_t hourMinStamp;
    char applicVer[8];
    int16_t num_of_DATA_HDR_record;
    int16_t num_of_VECTOR_record;
    int16_t num_of_CHANNEL_record;
    int16_t num_of_UNIQUE_record;
    int16_t num_of_SCAN_STRUCT_record;
    int16_t num_of_XDATA_record;
    int32_t offset_of_DATA_HDR_record;
    int32_t offset_of_VECTOR_record;
    int32_t offset_of_CHANNEL_record;
    int32_t offset_of_UNIQUE_record;
    int32_t offset_of_SCAN_STRUCT_record;
    int32_t offset_of_XDATA_record;
    int32_t offset_of_YDATA_record;
    // Revision 3 only.
    int16_t num_of_SCAN_BIG_record;
    int16_t num_of_COMMENT_record;
    int32_t offset_of_SCAN_BIG_record;
    int32_t offset_of_COMMENT_record;
    int32_t offset_of_next_SDF_FILE;
};

// Writes (dir != 0) or reads (dir == 0) the record field by field in
// big-endian order. Reading takes the first `size` bytes of the layout only
// (64 for a revision-2 header) and leaves the later fields as they are.
short SerializeSdfFileHdr(socket& s, short dir, SDF_FILE_HDR& hdr, int32_t size = kSdfFileHdrSize);

// Fills the revision-3 fields of a header read from a revision-2 file.
void upgradeRev2(SDF_FILE_HDR& hdr);

// Decodes a file header from the bytes that follow the format identifier:
// checks the record head (type 10, size 64 or 80), reads the record and
// upgrades a revision-2 header. 0 success; 1 bad head or too few bytes.
short decodeSdfFileHdr(const unsigned char* bytes, unsigned long n, SDF_FILE_HDR& hdr);

// One complete set of SDF records for one trace. For now it holds the file
// header; the other records join it with the writer and the reader.
class CSdfHdrs {
public:
    CSdfHdrs() { std::memset(&mFileHdr, 0, sizeof mFileHdr); }

    // Reverses the order of n bytes in place.
    static void endianToEndian(void* p, unsigned short n);

    SDF_FILE_HDR mFileHdr;
};
