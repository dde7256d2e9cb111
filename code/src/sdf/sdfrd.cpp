#include "sdf/sdfrd.h"

#include <cstring>

#include "streams/disk_m.h"

short CSdfReader::fetch(const char*) { return 1; }

short CSdfReader::readFileHdr(userdiskPrt* port, SDF_FILE_HDR& hdr) {
    std::memset(&hdr, 0, sizeof hdr);
    if (!port) return 1;
    port->setOffset(kSdfFormatIdSize);
    unsigned char rec[kSdfFileHdrSize] = {};
    if (port->getBytes(rec, 6)) return 1;
    int16_t type = be::getI16(rec);
    int32_t size = be::getI32(rec + 2);
    if (type != kSdfFileHdrCode || (size != kSdfFileHdrSize && size != kSdfFileHdrSizeRev2)) return 1;
    if (port->getBytes(rec + 6, static_cast<unsigned long>(size - 6))) return 1;
    return decodeSdfFileHdr(rec, static_cast<unsigned long>(size), hdr);
}

short CSdfReader::isSdfFile(userdiskPrt* port, CFileKinds::EFileType& type) {
    if (!port) return 0;
    unsigned char id[2] = {0xFF, 0xFF};
    if (port->getBytes(id, 2) || id[0] != 'B' || id[1] != 0) return 0;
    SDF_FILE_HDR hdr;
    if (readFileHdr(port, hdr) || hdr.revisionNum > 3) return 0;
    type = hdr.revisionNum == 3 ? CFileKinds::eSDF_v3Fl : CFileKinds::eSDF_v2Fl;
    return 1;
}
