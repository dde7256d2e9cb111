// The Display-file reader: loads an instrument Display file into TraceLord
// and applies the transducer conversion requested with /T.
#pragma once

#include <cstdint>

#include "streams/flrd.h"

class CTraceReader : public CFileReader {
public:
    CTraceReader() = default;
    ~CTraceReader() override = default;

    short fetch(const char* fileName) override;

    // No conversion requested on either input.
    static void clearTransducerConvert();
    // One /T value "b,n": input b (1 or 2) converts to EU label n - 1
    // (n 1..8), n 9 keeps the conversion stored in the file. 0 accepted,
    // 1 rejected (nothing changes).
    static short storeTransducerConvert(const char* s);
    // Sets display A's conversion targets from its EU labels and the
    // requested conversions; run after every settings load.
    static void setTransducerConvertPaos();

    // Per input: -1 none, 0..7 convert to that EU label, 8 as stored.
    static int16_t sTransducerConvertVals[2];
};
