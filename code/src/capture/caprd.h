// The Capture/Arb reader: loads the description of a Capture or
// Arb-waveform file into gCapArbInfo and then hands out its samples block
// by block, across disks when the file spans several.
#pragma once

#include <cstdint>

#include "capture/capfile.h"
#include "streams/flrd.h"

class CCapArbReader : public CFileReader, public CSampleSource {
public:
    CCapArbReader() = default;
    ~CCapArbReader() override = default;

    // Reads the headers and the description and leaves the file at the
    // first sample: 0 success, 1 failure (reported).
    short fetch(const char* fileName) override;

    // The next block of samples into buf (kBlkSamples values; a short last
    // block, of a file whose length is an odd number of kilo-points, is
    // followed by zeros): as stored, or converted to fractions of full
    // scale. 0 success, 1 no block left, 2 read error (reported).
    short fetchNextBlk(int32_t* buf) override;
    short fetchNextBlk(float* buf);

    // Fraction of full scale of n stored samples.
    static void convFixToFlt(const int32_t* in, float* out, short n);
    static float convFixToFlt(int32_t s);

    // Buffer type of the file read (kBufArb before any).
    int16_t getBufType() const { return mBufType; }

protected:
    int16_t mBufType = capfile::kBufArb;
    int16_t mBlksToRead = 0;
    int32_t mSamplesLeft = 0;
};
