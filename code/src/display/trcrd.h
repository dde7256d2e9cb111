// The Display-file reader: loads an instrument Display file into TraceLord;
// the transducer conversion requested with /T is kept by model/input.
#pragma once

#include <cstdint>

#include "streams/flrd.h"

class CTraceReader : public CFileReader {
public:
    CTraceReader() = default;
    ~CTraceReader() override = default;

    short fetch(const char* fileName) override;

    // The transducer conversion of model/input, under the reader's names.
    static void clearTransducerConvert();
    static short storeTransducerConvert(const char* s);
    static void setTransducerConvertPaos();
    // Per input: -1 none, 0..7 convert to that EU label, 8 as stored.
    static int16_t (&sTransducerConvertVals)[2];
};
