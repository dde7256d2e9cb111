// The Cap/Arb file: the one layout that Capture and Arb-waveform files
// share, stated once for the reader and the writer.
//
// One logical byte stream (every further disk of a multi-disk file starts
// with its own 20-byte disk header):
//
//   offset  size            field
//   0       20              multi-disk header, disk 1 at offset 0
//   20      23              file header, type 1 ("QV415 Cap/Arb File")
//   43      4               int32 L, length of the description block
//   47      L               description (kDescUsed bytes used, below)
//   47 + L  1               0xB1 XOR the L description bytes
//   48 + L  mLenKpts*4096   int32 samples, little-endian, in blocks of 2048
//   end     1               0x0A
//
// Description: mLenKpts, mBase, mSampleFreq, mChRng[0], mChRng[1] (int16
// each), mTime (14 bytes), mHasTach (int16), then the int16 buffer type.
// A sample s stands for s / 2^30 * 1.25 of the input's full scale.
#pragma once

#include <cstdint>

#include "model/options.h"
#include "streams/outp.h"

namespace capfile {

// Buffer types: the input channel of a capture, or a source waveform.
constexpr int16_t kBufCh1 = 0;
constexpr int16_t kBufCh2 = 1;
constexpr int16_t kBufArb = 2;

// Bytes of the description that carry fields; the writer stores exactly
// these, a reader accepts a block up to kDescReadCap bytes long.
constexpr int32_t kDescUsed = 28;
constexpr int32_t kDescReadCap = 200;
constexpr int32_t kDescWriteCap = 100;

constexpr int32_t kSamplesPerKpt = 1024;
constexpr int32_t kBlkSamples = 2048;
constexpr unsigned long kSampleBytes = 4;
constexpr unsigned long kBlkBytes = kBlkSamples * kSampleBytes;
// Record lengths a file may state, in kilo-points.
constexpr int16_t kMinLenKpts = 1;
constexpr int16_t kMaxLenKpts = 2048;
constexpr uint8_t kEndByte = 0x0A;

// Bytes of the stream in front of the description: disk header, file
// header and the length word.
constexpr unsigned long kLeadBytes = 20 + 23 + 4;

// The length of the whole file as one disk holds it (its disk header, the
// description block of descLen bytes, the samples and the end byte): the
// totBytes of the first disk header.
inline unsigned long totalBytes(int32_t descLen, int16_t lenKpts) {
    return kLeadBytes + static_cast<unsigned long>(descLen) + 1 +
           static_cast<unsigned long>(lenKpts) * kSamplesPerKpt * kSampleBytes + 1;
}

// The description fields in file order, both directions (non-zero write).
short SerializeDesc(socket& s, short dir, CCapArbInfo& info, int16_t& bufType);

}  // namespace capfile

// What the Capture/Arb writer takes its samples from: the next kBlkSamples
// fixed-point samples into buf, 0 success, else the source's status (its
// message already logged).
class CSampleSource {
public:
    virtual ~CSampleSource() = default;
    virtual short fetchNextBlk(int32_t* buf) = 0;
};
