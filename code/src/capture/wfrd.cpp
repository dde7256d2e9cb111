/*
 * Turns a stored waterfall file into a sequence of traces in the display. fetch opens the file,
 * lets readFront load the settings and pass over the headers and raw data, then uses gobbleMeas
 * and gobbleTraces to step to the first wanted trace. After that, fetchNextTrc loads one trace per
 * call. The steps share the position in mSoc, each starting where the one before stopped, so their
 * order is the order of the file's sections and none can be left out.
 */
#include "capture/wfrd.h"

#include <cstring>

#include "base/errlog.h"
#include "base/qv410.h"
#include "display/trcrd.h"
#include "model/disp_m.h"
#include "model/options.h"
#include "model/trace.h"
#include "settings/actlist.h"
#include "settings/startup.h"
#include "streams/disk_m.h"

// Rows are measurement groups and columns link mode off and on. readFront uses just the number of
// set bits: correlation has 6 blocks unlinked (0x3F) and 8 linked (0xFF).
const uint32_t gBasisBitMap[6][2] = {
    {0x3F, 0x7F},  // FFT
    {0x3F, 0xFF},  // Correlation
    {0x3, 0x3},    // Octave
    {0xF, 0xF},    // Swept Sine
    {0xF, 0xF},    // Order
    {0xF, 0xF},    // Time Histogram
};

namespace wfLayout {
const char kHeadersId[] = "WaterFall Headers:";
const char kDataId[] = "WaterFall Data:";
const char kVectorsId[] = "Measurement Vectors";
}  // namespace wfLayout

// The statuses are ORed, so one failed field makes the whole result non-zero. The field order is
// the stored layout: 4 + 2 + 64 * 4 = 262 bytes.
short wfhdrType::Serialize(socket& s, short dir) {
    short r = le::u32(s, dir, nAvail);
    r |= le::i16(s, dir, xtp);
    for (auto& w : wfVecHdr) {
        r |= le::u32(s, dir, w[0]);
        r |= le::u32(s, dir, w[1]);
    }
    return r;
}

namespace {

const char kMsgFileHeader[] = "Error reading file header";
const char kMsgHeader[] = "Error reading header";
const char kMsgType[] = "Input File Type: QV415 waterfall file";
const char kMsgNoTraces[] = "No waterfall traces to extract: start ";
const char kMsgStored[] = " stored";

// The per-display lists of the settings block, in stored order, and whether
// each carries the display's measurement group.
struct StoredList {
    short id;
    short grpdep;
};
const StoredList kDisplayLists[] = {{filterLst, 1}, {delayLst, 1}, {measLst, 1}, {viewLst, 0}};
const StoredList kSharedLists[] = {{sourceLst, 1}, {inputLst, 0}, {triggerLst, 0}};
// Commit order of the lists once all are loaded.
const short kCommitOrder[] = {filterLst, delayLst, measLst, viewLst, fileLst, sourceLst, inputLst, triggerLst};

// Guards the group as row index of gBasisBitMap, which has one row per group.
bool validGroup(long g) { return g >= 0 && g < wfLayout::kGroups; }

}  // namespace

// Both counts are cleared first, so after a failed open or a damaged front fetchNextTrc finds
// nothing to hand out.
short CWaterFallReader::fetch(const char* fileName) {
    mTrcsToRead = 0;
    mNAvail = 0;
    if (openfile(fileName)) return 1;
    if (mSoc->readRootHeader()) return 1;

    CBigBuffLoan buffer;
    if (readFront(buffer.get())) return 1;

    const bool swapped = gAsciiInfo.mWaterfallCh == 1;
    const long S = gAsciiInfo.mWaterfallStart;
    const long R = gAsciiInfo.mWaterfallRange;
    // Channel A's vectors come first in the file, so for channel B the whole of A's section is
    // passed over; the next call then replaces mNAvail with B's count.
    if (swapped && gobbleMeas(buffer.get(), -1)) return 1;
    short r = gobbleMeas(buffer.get(), 0);
    if (r) return r;
    // Also catches a channel without traces, where even start 0 is not below the count.
    if (S >= mNAvail) {
        elog << kMsgNoTraces << S << ", " << static_cast<long>(mNAvail) << kMsgStored << endl;
        return 1;
    }
    // Pass over the traces before the first one to extract.
    const long N = mNAvail;
    r = gobbleTraces(buffer.get(), S);
    if (r) return r;
    // A negative range means all the rest, and a range past the end is cut. With N = 10 and S = 4,
    // R = -1 gives 6, R = 3 gives 3 and R = 20 gives 6.
    mTrcsToRead = static_cast<int16_t>((R < 0 || N < S + R) ? N - S : R);

    TraceLord.prepForData(mTime);
    // Until the first trace is loaded the display holds a full trace.
    int32_t hdr[32] = {};
    hdr[0] = TraceLord.getArrayLen();
    TraceLord.setVecHeader(hdr, 0);
    if (TraceLord.checkLoadedSettings()) {
        elog << kMsgFileHeader << endl;
        mTrcsToRead = 0;
        return 1;
    }
    return 0;
}

short CWaterFallReader::readFront(void* buffer) {
    userdiskPrt& so = *mSoc;
    memPrt block(static_cast<char*>(buffer), wfLayout::kBlockCap);

    QV415filetype type = unknownFileType;
    // The order of the tests matters: the memory block is read only once the file header has
    // proved to be of the waterfall type.
    if (SerializeFileHeader(so, type, 0) || type != WaterFallFile || block.Serialize(so, 0)) {
        elog << kMsgFileHeader << endl;
        return 1;
    }
    block.rewind();
    elog << kMsgType << endl;

    const bool swapped = gAsciiInfo.mWaterfallCh == 1;
    uint32_t D[2] = {0, 0};
    wfhdrType hdr[2];
    int16_t G = 0;
    short r = le::u32(block, 0, D[0]);
    r |= le::u32(block, 0, D[1]);
    r |= hdr[0].Serialize(block, 0);
    r |= hdr[1].Serialize(block, 0);
    r |= le::i16(block, 0, G);
    r |= mTime.Serialize(block, 0);
    // Counts that the file cannot hold: more traces than a channel's count
    // word takes, or more raw data than the whole file.
    const uint64_t total = so.getHeader().totBytes;
    bool fits = validGroup(G);
    for (int c = 0; c < 2; ++c) {
        if (hdr[c].nAvail > 0x7FFF) fits = false;
        // The product is taken in 64 bits because a large D[c] times 8192 would wrap in 32. A
        // channel without traces is not tested, since its raw data is not read below.
        if (hdr[c].nAvail > 0 && static_cast<uint64_t>(D[c]) * wfLayout::kRawBlock > total) fits = false;
    }
    if (r || !block.good() || !fits) {
        elog << kMsgFileHeader << endl;
        return 1;
    }

    for (short pass = 0; pass < 2; ++pass) {
        // When channel B is extracted, the lists stored first go to display 1 and those stored
        // second to display 0, so display 0 ends up with B's settings.
        const short s = swapped ? static_cast<short>(1 - pass) : pass;
        for (const StoredList& l : kDisplayLists)
            if (SerializeActList(l.id, &block, 0, s, kLive, l.grpdep)) return 1;
        MEASDEF md{};
        if (SerializeMeasDef(block, 0, md) || !block.good()) return 1;
        const short meas = fftMeas[s].getData(kLive);
        // Only user math functions take their definition from the file; for other measurements it
        // is read just to move past it. The number is checked before it indexes ProgList.
        if (isMeasNumber(meas) && isUserMathFunc(meas)) ProgList[meas] = md;
    }
    // List 5 carries the group of the display saved first; display A keeps
    // the group of the lists it was given (display B's when swapped).
    const short groupA = measGroup[0].getData(kLive);
    for (const StoredList& l : kSharedLists)
        if (SerializeActList(l.id, &block, 0, 0, kLive, l.grpdep)) return 1;
    const short groupOfSource = measGroup[0].getData(kLive);
    measGroup[0].setData(groupA);
    if (!validGroup(groupA) || !validGroup(groupOfSource) || !validGroup(measGroup[1].getData(kLive))) {
        elog << kMsgFileHeader << endl;
        return 1;
    }
    for (short id : kCommitOrder) CommitActList(id, 2);

    if (SerializeStrID(so, wfLayout::kHeadersId, 0)) {
        elog << kMsgHeader << endl;
        return 1;
    }
    // Sections 5, 6 and 7 are passed over block by block.
    long blocks = 1;
    for (const wfhdrType& h : hdr)
        if (h.nAvail > 0) blocks += (h.nAvail + wfLayout::kHeadersPerBlock - 1) / wfLayout::kHeadersPerBlock;
    const uint32_t basis = gBasisBitMap[G][linkMode.getData(kLive) != 0 ? 1 : 0];
    // Each round clears the lowest set bit, so the loop runs once per set bit; 0xF adds 4 blocks.
    for (uint32_t bits = basis; bits; bits &= bits - 1) ++blocks;
    for (long b = 0; b < blocks; ++b) {
        block.reset();
        if (block.Serialize(so, 0)) return 1;
    }

    for (int c = 0; c < 2; ++c) {
        if (hdr[c].nAvail == 0) continue;
        if (SerializeStrID(so, wfLayout::kDataId, 0)) {
            elog << kMsgHeader << endl;
            return 1;
        }
        // The raw data overwrites the buffer the memory blocks used, which is possible here
        // because their contents have been taken out already.
        for (uint32_t k = 0; k < D[c]; ++k)
            if (so.getBytes(buffer, wfLayout::kRawBlock)) return 1;
    }

    TraceLord.generateDisplayInfo();
    CTraceReader::setTransducerConvertPaos();
    return 0;
}

short CWaterFallReader::gobbleMeas(void* buffer, short skip) {
    if (!mSoc || SerializeStrID(*mSoc, wfLayout::kVectorsId, 0)) {
        elog << kMsgHeader << endl;
        return 1;
    }
    int16_t n = 0;
    if (le::i16(*mSoc, 0, n) || n < 0) return 1;
    mNAvail = n;
    if (mNAvail < skip) return 1;
    // A negative skip becomes the full count and leaves the file just behind this channel's
    // section.
    return gobbleTraces(buffer, skip < 0 ? mNAvail : skip);
}

// A count of zero reads nothing and succeeds. The point count in each header decides how far to
// move, so every skipped header has to be read.
short CWaterFallReader::gobbleTraces(void* buffer, long count) {
    unsigned char* b = static_cast<unsigned char*>(buffer);
    for (long i = 0; i < count; ++i) {
        if (mSoc->getBytes(b, wfLayout::kVecHdrBytes)) return 1;
        // Built byte by byte, so the little-endian count comes out right on any host.
        const int32_t p = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                                               (static_cast<uint32_t>(b[2]) << 16) |
                                               (static_cast<uint32_t>(b[3]) << 24));
        // The points pass through the large buffer in one piece.
        if (p < 0 || static_cast<unsigned long>(p) * 8 > kBigBuffSize) return 1;
        if (mSoc->getBytes(b, static_cast<unsigned long>(p) * 8)) return 1;
    }
    return 0;
}

short CWaterFallReader::fetchNextTrc() {
    if (mTrcsToRead <= 0 || !mSoc) return 1;
    // Counted down before loading, so a trace that fails to load is used up as well.
    --mTrcsToRead;
    return TraceLord.loadWfTrace(*mSoc);
}
