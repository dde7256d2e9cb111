/*
 * Moves an SDF file header between its struct and big-endian bytes. SerializeSdfFileHdr holds the
 * field order for both directions; decodeSdfFileHdr checks the record head, runs that routine over
 * a memory port and lets upgradeRev2 fill in what a revision-2 header lacks.
 */
#include "sdf/sdfhdrs.h"


short SerializeSdfFileHdr(socket& s, short dir, SDF_FILE_HDR& h, int32_t size) {
    short r = 0;
    // Results are collected with OR, so a failing field does not stop the later ones; the return
    // value only tells that something failed.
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
    // The fields above take exactly 64 bytes, the whole of a revision-2 record; these five add the
    // other 16.
    if (size >= kSdfFileHdrSize) {
        r |= be::i16(s, dir, h.num_of_SCAN_BIG_record);
        r |= be::i16(s, dir, h.num_of_COMMENT_record);
        r |= be::i32(s, dir, h.offset_of_SCAN_BIG_record);
        r |= be::i32(s, dir, h.offset_of_COMMENT_record);
        r |= be::i32(s, dir, h.offset_of_next_SDF_FILE);
    }
    return r ? 1 : 0;
}

void upgradeRev2(SDF_FILE_HDR& h) {
    h.num_of_SCAN_BIG_record = 0;
    h.num_of_COMMENT_record = 0;
    h.offset_of_SCAN_BIG_record = -1;
    h.offset_of_COMMENT_record = -1;
    h.offset_of_next_SDF_FILE = -1;
}

short decodeSdfFileHdr(const unsigned char* bytes, unsigned long n, SDF_FILE_HDR& hdr) {
    std::memset(&hdr, 0, sizeof hdr);
    if (!bytes || n < 6) return 1;
    int16_t type = be::getI16(bytes);
    int32_t size = be::getI32(bytes + 2);
    // Accepting only these two sizes also bounds the copy into rec below and makes the cast of
    // size to unsigned harmless.
    if (type != kSdfFileHdrCode || (size != kSdfFileHdrSize && size != kSdfFileHdrSizeRev2)) return 1;
    if (n < static_cast<unsigned long>(size)) return 1;
    // The record is decoded from a zero-padded copy, so a short revision-2
    // record leaves its missing fields 0 before the upgrade.
    unsigned char rec[kSdfFileHdrSize] = {};
    std::memcpy(rec, bytes, static_cast<std::size_t>(size));
    memPrt port(reinterpret_cast<char*>(rec), kSdfFileHdrSize);
    port.setCurP(kSdfFileHdrSize);
    port.rewind();
    if (SerializeSdfFileHdr(port, 0, hdr, size)) return 1;
    // The revision number decides, not the length: an 80-byte record marked revision 2 has its
    // last five fields overwritten too.
    if (hdr.revisionNum == 2) upgradeRev2(hdr);
    return 0;
}

void CSdfHdrs::endianToEndian(void* p, unsigned short n) {
    unsigned char* b = static_cast<unsigned char*>(p);
    // Swaps pairs from the ends inward, so 01 02 03 04 becomes 04 03 02 01 in two steps; the
    // middle byte of an odd length stays.
    for (unsigned short i = 0; i < n / 2; ++i) {
        unsigned char t = b[i];
        b[i] = b[n - 1 - i];
        b[n - 1 - i] = t;
    }
}
