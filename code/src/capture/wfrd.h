// The waterfall reader: walks a waterfall file to the stored traces of the
// chosen channel and hands them to a writer one at a time.
//
// A waterfall file, in order (little-endian throughout):
//   1 the multi-disk root header;
//   2 the common file header, type 2;
//   3 one memory block (int32 length, bytes, checksum) holding
//     uint32 D[2] (8192-byte raw blocks of channel A and B), two channel
//     headers (wfhdrType), int16 G (the measurement group), the save time,
//     then for display 0 and display 1 in turn lists 1, 2, 3, 4 and that
//     display's 47-byte measurement definition, then lists 5, 7 and 8;
//   4 "WaterFall Headers:";
//   5 per channel with traces: ceil(nAvail / 204) memory blocks;
//   6 one memory block;
//   7 one memory block per set bit of gBasisBitMap[G][link mode on];
//   8 per channel with traces: "WaterFall Data:" and D[ch] x 8192 bytes;
//   9 for channel A, then B: "Measurement Vectors", int16 N, then N traces
//     (32 int32 header words, word 0 the point count p, then p complex
//     float32 points).
#pragma once

#include <cstdint>

#include "model/rtc.h"
#include "streams/flrd.h"

// The header of one channel's traces (262 bytes).
struct wfhdrType {
    uint32_t nAvail = 0;  // traces stored for the channel; 0 = not recorded
    int16_t xtp = 0;      // x-axis kind of the channel's traces
    uint32_t wfVecHdr[32][2] = {};

    static constexpr unsigned long kSize = 262;
    short Serialize(socket& s, short dir);
};

// Memory blocks of section 7 by measurement group and link mode (0 off,
// 1 on): one block per set bit.
extern const uint32_t gBasisBitMap[6][2];

// Layout constants shared by the reader, the sample builder and the copy.
namespace wfLayout {
constexpr long kBlockCap = 20000;          // largest memory block read
constexpr unsigned long kRawBlock = 8192;  // one raw data block
constexpr uint32_t kHeadersPerBlock = 204;  // trace headers per block of section 5
constexpr unsigned long kVecHdrBytes = 128;
constexpr int16_t kGroups = 6;
extern const char kHeadersId[];  // "WaterFall Headers:"
extern const char kDataId[];     // "WaterFall Data:"
extern const char kVectorsId[];  // "Measurement Vectors"
}  // namespace wfLayout

class CWaterFallReader : public CTraceSeriesReader {
public:
    CWaterFallReader() = default;
    ~CWaterFallReader() override = default;

    // Prepares the display from the file's settings (channel B's traces with
    // display B's) and positions the file at the first trace to extract:
    // 0 success.
    short fetch(const char* fileName) override;
    // Loads the next trace into the display: 1 when none is left, else the
    // status of loading it.
    short fetchNextTrc() override;
    // Reads the "Measurement Vectors" head of a channel into mNAvail and
    // passes over `skip` traces (all of them when skip is negative): 0, or
    // 1 when the section is damaged or holds fewer than skip traces.
    short gobbleMeas(void* buffer, short skip);

    // Traces still to hand out.
    short getTrcToRead() const override { return mTrcsToRead; }
    // Traces stored for the channel being read.
    short getNAvail() const { return mNAvail; }

protected:
    // Sections 2 to 8, the display prepared: 0 success.
    short readFront(void* buffer);
    // Passes over count traces of the current channel: 0, or 1 when one
    // cannot be read or does not fit the large buffer.
    short gobbleTraces(void* buffer, long count);

    int16_t mNAvail = 0;
    int16_t mTrcsToRead = 0;
    time1 mTime;
};
