/*
 * Reads a Capture/Arb file in two stages. fetch checks the headers and the description and sets
 * the block and sample counters; fetchNextBlk then uses these up, one block a call. gCapArbInfo is
 * assigned only after all checks have passed. The float form reads through the integer form, so
 * both advance the same position.
 */
#include "capture/caprd.h"

#include <algorithm>
#include <cstring>

#include "base/errlog.h"
#include "streams/disk_m.h"

using namespace capfile;

namespace {
const char kBadHeader[] = "Error reading file header";
const char kReadError[] = "File Read Error: process aborted";
const char kArbInput[] = "Input File Type: QV415 Arb. Source buffer";
const char kCapInput[] = "Input File Type: QV415 Capture buffer";
}  // namespace

short CCapArbReader::fetch(const char* fileName) {
    // Cleared first, so that after a failed fetch fetchNextBlk returns 1 instead of reading on
    // with old counts.
    mBlksToRead = 0;
    mSamplesLeft = 0;
    if (openfile(fileName)) return 1;
    if (mSoc->readRootHeader()) return 1;
    const unsigned long streamBytes = mSoc->getHeader().totBytes;

    // The description is taken only when all of it is sound: a block of at
    // least the bytes used, its checksum right, and a record length that is
    // in range and that the stream can hold (counted with or without the
    // first disk header, so that a file counted either way is read).
    QV415filetype type = unknownFileType;
    memPrt desc(kDescReadCap);
    // Starting from the current settings keeps any field that SerializeDesc does not touch when
    // the copy is assigned back.
    CCapArbInfo info = gCapArbInfo;
    int16_t bufType = kBufArb;
    bool ok = SerializeFileHeader(*mSoc, type, 0) == 0 && type == CapArbFile && desc.Serialize(*mSoc, 0) == 0 &&
              desc.getLen() >= kDescUsed;
    if (ok) {
        desc.rewind();
        ok = SerializeDesc(desc, 0, info, bufType) == 0;
    }
    // The range test comes first because a negative length would become a huge unsigned size. With
    // a 28-byte description and 1 kilo-point the total is 47 + 28 + 1 + 4096 + 1 = 4173, so a
    // stated size from 4153 up is accepted.
    if (ok)
        ok = info.mLenKpts >= kMinLenKpts && info.mLenKpts <= kMaxLenKpts &&
             totalBytes(desc.getLen(), info.mLenKpts) - MultiDiskHeader::kSize <= streamBytes;
    if (!ok) {
        elog << kBadHeader << endl;
        return 1;
    }

    gCapArbInfo = info;
    mBufType = bufType;
    elog << (mBufType == kBufArb ? kArbInput : kCapInput) << endl;
    elog << endl;
    mSamplesLeft = static_cast<int32_t>(info.mLenKpts) * kSamplesPerKpt;
    // Rounded up: 3 kilo-points are 3072 samples, which makes 2 blocks, the second half full.
    mBlksToRead = static_cast<int16_t>((mSamplesLeft + kBlkSamples - 1) / kBlkSamples);
    return 0;
}

short CCapArbReader::fetchNextBlk(int32_t* buf) {
    if (mBlksToRead < 1 || !mSoc) return 1;
    const int32_t n = std::min(mSamplesLeft, kBlkSamples);
    unsigned char raw[kBlkBytes];
    if (mSoc->getBytes(raw, static_cast<unsigned long>(n) * kSampleBytes)) {
        mBlksToRead = 0;
        mSamplesLeft = 0;
        elog << kReadError << endl;
        return 2;
    }
    for (int32_t i = 0; i < n; ++i) {
        const unsigned char* p = raw + kSampleBytes * static_cast<unsigned long>(i);
        // Built from single bytes, so the result does not depend on the host's byte order.
        const uint32_t u = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
        buf[i] = static_cast<int32_t>(u);
    }
    std::fill(buf + n, buf + kBlkSamples, 0);
    mSamplesLeft -= n;
    --mBlksToRead;
    return 0;
}

short CCapArbReader::fetchNextBlk(float* buf) {
    int32_t raw[kBlkSamples];
    short r = fetchNextBlk(raw);
    if (r == 0) convFixToFlt(raw, buf, static_cast<short>(kBlkSamples));
    return r;
}

float CCapArbReader::convFixToFlt(int32_t s) {
    // Divides by 2^30 in double, which holds every 32-bit sample exactly; a stored 2^30 gives
    // 1.25.
    const double fraction = s / 1073741824.0;
    return static_cast<float>(fraction * 1.25);
}

void CCapArbReader::convFixToFlt(const int32_t* in, float* out, short n) {
    for (short i = 0; i < n; ++i) out[i] = convFixToFlt(in[i]);
}
