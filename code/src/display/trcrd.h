// Reader of instrument Display files, and the transducer conversions asked
// for with /T.
#pragma once

#include <cstdint>

#include "streams/flrd.h"

class CTraceReader : public CFileReader {
public:
    CTraceReader() = default;
    ~CTraceReader() override = default;

    short fetch(const char* fileName) override;

    // Both inputs back to "no conversion".
    static void clearTransducerConvert();
    // One /T value: exactly the input digit "1" or "2", a comma and a
    // conversion digit "1" to "9". 0 accepted, 1 rejected (nothing changes).
    static short storeTransducerConvert(const char* s);

    // Per input: -1 no conversion; 0 to 7 convert to EU label 0 to 7; 8 use
    // the conversion stored in the file.
    static int16_t sTransducerConvertVals[2];
};
