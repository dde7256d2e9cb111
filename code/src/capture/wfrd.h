// The waterfall reader: walks a waterfall file to the stored traces of the
// chosen channel and hands them to a writer one at a time.
#pragma once

#include <cstdint>

#include "streams/flrd.h"

class CWaterFallReader : public CFileReader {
public:
    CWaterFallReader() = default;
    ~CWaterFallReader() override = default;

    // Prepares the display and positions the file at the first trace to
    // extract: 0 success.
    short fetch(const char* fileName) override;
    // Loads the next trace into the display: 1 when none is left, else the
    // status of loading it.
    short fetchNextTrc();
    // Traces still to hand out.
    short getTrcToRead() const { return mTrcsToRead; }

protected:
    int16_t mTrcsToRead = 0;
};
