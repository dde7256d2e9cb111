/*
 * Loads a Display file into TraceLord from the input that openfile opens, and forwards the
 * transducer conversion calls to model/input.
 */
#include "display/trcrd.h"

#include "model/input.h"
#include "model/trace.h"

// Bound to the array itself, so both names share one state.
int16_t (&CTraceReader::sTransducerConvertVals)[2] = transducerConvertVals;

short CTraceReader::fetch(const char* fileName) {
    if (openfile(fileName)) return 1;
    return TraceLord.readTraceDataFile(*mSoc);
}

void CTraceReader::clearTransducerConvert() { ::clearTransducerConvert(); }

short CTraceReader::storeTransducerConvert(const char* s) { return ::storeTransducerConvert(s); }

void CTraceReader::setTransducerConvertPaos() { ::setTransducerConvertPaos(); }
