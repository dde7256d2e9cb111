/*
 * Writes a Capture/Arb file from the sample source it was built with. spit sends the disk header,
 * the file header and the description, writeData adds the samples and the end byte, and the file
 * is committed only if all of that succeeded. The total size is stated before the first sample is
 * fetched, so gCapArbInfo.mLenKpts must be set beforehand and stay unchanged until the end.
 */
#include "capture/capwrt.h"

#include <algorithm>
#include <vector>

#include "base/errlog.h"
#include "capture/ascrd.h"
#include "capture/caprd.h"
#include "streams/disk_m.h"

using namespace capfile;

namespace {
const char kWriteError[] = "Error writing file";
}  // namespace

CCapArbWriter::CCapArbWriter(CCapArbReader* r, short bufType) : mSource(r), mCReader(r), mBufType(bufType) {}

CCapArbWriter::CCapArbWriter(CAsciiReader* r, short bufType) : mSource(r), mBufType(bufType) {}

CCapArbWriter::CCapArbWriter(CSampleSource* s, short bufType) : mSource(s), mBufType(bufType) {}

int16_t CCapArbWriter::outBufType() const {
    // A capture copied as a capture keeps its channel, and with it the
    // range that scales it.
    if (mBufType == kBufCh1 && mCReader && mCReader->getBufType() == kBufCh2) return kBufCh2;
    return mBufType;
}

short CCapArbWriter::spit(const char* fileName) {
    if (openfile(fileName)) return 1;

    // The description is built in memory first because the disk header in front of it needs its
    // length.
    memPrt desc(kDescWriteCap);
    int16_t bufType = outBufType();
    SerializeDesc(desc, 1, gCapArbInfo, bufType);

    const int16_t lenKpts = std::max<int16_t>(gCapArbInfo.mLenKpts, 0);
    if (mSoc->writeRootHeader(totalBytes(desc.getLen(), lenKpts))) {
        elog << kWriteError << endl;
        return 1;
    }
    QV415filetype type = CapArbFile;
    short r = SerializeFileHeader(*mSoc, type, 1);
    if (r == 0) r = desc.Serialize(*mSoc, 1);
    if (r == 0 && !mSoc->good()) r = 1;
    if (r == 0) r = writeData();
    if (r == 0) r = commitfile();
    if (r) {
        elog << kWriteError << endl;
        return 1;
    }
    return 0;
}

short CCapArbWriter::writeData() {
    std::vector<int32_t> samples(kBlkSamples);
    std::vector<unsigned char> bytes(kBlkBytes);
    int32_t left = std::max<int32_t>(gCapArbInfo.mLenKpts, 0) * kSamplesPerKpt;
    short r = 0;
    while (left > 0) {
        // Without a source the status is 1, so a record with samples fails rather than being
        // filled with zeros.
        r = mSource ? mSource->fetchNextBlk(samples.data()) : 1;
        if (r) return r;
        // Every sample of the record is written, those of a short last
        // block included.
        const int32_t n = std::min(left, kBlkSamples);
        // The source fills whole blocks, but only n samples are stored: 3 kilo-points take 2048
        // and then 1024, leaving the padding out.
        for (int32_t i = 0; i < n; ++i) {
            const uint32_t u = static_cast<uint32_t>(samples[static_cast<size_t>(i)]);
            unsigned char* p = bytes.data() + kSampleBytes * static_cast<size_t>(i);
            p[0] = static_cast<unsigned char>(u);
            p[1] = static_cast<unsigned char>(u >> 8);
            p[2] = static_cast<unsigned char>(u >> 16);
            p[3] = static_cast<unsigned char>(u >> 24);
        }
        r = mSoc->sendBytes(bytes.data(), static_cast<unsigned long>(n) * kSampleBytes);
        if (r) return r;
        left -= n;
    }
    // totalBytes already counts this byte, so the stated size is right only if it is written, even
    // for an empty record.
    const unsigned char end = kEndByte;
    return mSoc->sendBytes(&end, 1);
}
