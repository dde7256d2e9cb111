/*
 * Writes waterfall files in two ways. CWfAsciiWriter pulls traces one by one from a
 * CWaterFallReader into the display and has the base class print each. CWfCopyWriter instead pulls
 * plain bytes from a CWfCopyReader and writes them behind a new root header. In both pairs the
 * reader's fetch has to succeed before the writer's spit, which relies on the counts it leaves.
 */
#include "capture/wfwrt.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/errlog.h"
#include "base/qv410.h"
#include "model/options.h"
#include "streams/disk_m.h"

namespace {
const char kMsgType[] = "Input File Type: QV415 waterfall file";
const char kMsgWrite[] = "Error writing file";

std::string decimal(long v) {
    // Room for the sign, the 19 digits of a 64-bit long and the end mark.
    char t[24];
    std::snprintf(t, sizeof t, "%ld", v);
    return t;
}
}  // namespace

// ------------------------------------------------------------ ASCII writer

short CWfAsciiWriter::spit(const char* outName) {
    if (!mReader || openOutput(outName)) return 1;
    // Makes the base class choose the number format anew for this output; all its traces then
    // share that choice.
    mFmtChosen = false;
    if (gAsciiInfo.mShowHeader != 0) writeHeader();
    short result = 0;
    if (gAsciiInfo.mShowData != 0) result = writeData();
    return endOutput(result);
}

void CWfAsciiWriter::writeHeader() {
    CAsciiTraceWriter::writeHeader();
    const long S = gAsciiInfo.mWaterfallStart;
    dumpHeadStr("Extracting: Ch ", gAsciiInfo.mWaterfallCh == 1 ? "B" : "A");
    dumpHeadStr("Starting from Trace index ", decimal(S).c_str());
    // Right only before the first fetchNextTrc, which lowers the count. Start 5 with 3 traces to
    // read gives 7.
    dumpHeadStr("Extracting to Trace index ", decimal(S + mReader->getTrcToRead() - 1).c_str());
    mSoc->sendBytes(gEndFileLine, 2);
}

void CWfAsciiWriter::writeTraceHeader(short index) { dumpHeadStr("Trace # ", decimal(index).c_str()); }

short CWfAsciiWriter::writeData() {
    // Taken once, because getTrcToRead shrinks with each trace fetched in the loop.
    const short count = mReader->getTrcToRead();
    const long S = gAsciiInfo.mWaterfallStart;
    // Stays 1 if the loop has nothing to do, so an output without traces counts as failed.
    short result = 1;
    for (short i = 0; i < count; ++i) {
        result = mReader->fetchNextTrc();
        if (result) break;
        if (gAsciiInfo.mShowHeader != 0) writeTraceHeader(static_cast<short>(i + S));
        result = CAsciiTraceWriter::writeData();
        mSoc->sendBytes(gEndFileLine, 2);
        if (result) break;
    }
    return result;
}

// ------------------------------------------------------------------- copy

short CWfCopyReader::fetch(const char* fileName) {
    mTotLenBytes = 0;
    if (openfile(fileName)) return 1;
    if (mSoc->readRootHeader()) return 1;
    const MultiDiskHeader& h = mSoc->getHeader();
    const uint32_t T = h.totBytes;
    // The total counts the root header: anything up to it holds no data.
    if (T <= MultiDiskHeader::kSize) return 1;
    // The first disk must hold what its header gives it of the total.
    const uint32_t onDisk = std::min<uint32_t>(T - MultiDiskHeader::kSize, h.diskRoom);
    const int32_t size = mSoc->getDosFile().getFileSize();
    if (size < 0 || static_cast<uint32_t>(size) - MultiDiskHeader::kSize < onDisk) return 1;
    // Set only after all checks. A failed fetch leaves 0, which the copy writer refuses.
    mTotLenBytes = T;
    elog << kMsgType << endl;
    return 0;
}

short CWfCopyReader::fetchBytes(void* buffer, unsigned short n) {
    return mSoc ? mSoc->getBytes(buffer, n) : 1;
}

short CWfCopyWriter::spit(const char* outName) {
    if (!mReader || openfile(outName)) return 1;
    const uint32_t T = mReader->getNumBytes();
    if (T <= MultiDiskHeader::kSize || mSoc->writeRootHeader(T)) {
        elog << kMsgWrite << endl;
        return 1;
    }
    CBigBuffLoan buffer;
    short result = 0;
    // The root header is counted in T but has been written already, so it is taken off. 70000
    // remaining bytes go out as 30000, 30000 and 10000.
    for (uint32_t left = T - MultiDiskHeader::kSize; left > 0 && result == 0;) {
        const unsigned short n = static_cast<unsigned short>(std::min<uint32_t>(left, kChunk));
        result = mReader->fetchBytes(buffer.get(), n);
        if (result == 0) result = mSoc->sendBytes(buffer.get(), n);
        left -= n;
    }
    // A copy that fails is not committed: finish discards it.
    if (result == 0 && commitfile()) result = 1;
    return result;
}
