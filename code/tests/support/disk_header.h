// The multi-disk header that starts every disk of a multi-disk file, built
// from its layout (20 bytes, little-endian): "QVI" 1A 00 00, int16 disk
// number (1 on the first disk), uint32 total bytes of the file, int32 offset
// in the file of the disk's first data byte, uint32 room of the disk.
#pragma once

#include <cstdint>

#include "support/bytes.h"

namespace bytes {

constexpr size_t kDiskHeaderSize = 20;

template <class C = Bytes>
C diskHeader(int16_t diskCnt, uint32_t totBytes, int32_t curOffset, uint32_t diskRoom) {
    C b;
    for (uint32_t c : {0x51u, 0x56u, 0x49u, 0x1Au, 0u, 0u}) put8(b, c);  // "QVI" 1A 00 00
    put16(b, diskCnt);
    put32(b, totBytes);
    put32(b, static_cast<uint32_t>(curOffset));
    put32(b, diskRoom);
    return b;
}

}  // namespace bytes
