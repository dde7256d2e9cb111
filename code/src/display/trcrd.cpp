#include "display/trcrd.h"

#include <cstring>

int16_t CTraceReader::sTransducerConvertVals[2] = {-1, -1};

short CTraceReader::fetch(const char*) { return 1; }

void CTraceReader::clearTransducerConvert() {
    sTransducerConvertVals[0] = -1;
    sTransducerConvertVals[1] = -1;
}

short CTraceReader::storeTransducerConvert(const char* s) {
    if (!s || std::strlen(s) != 3) return 1;
    if ((s[0] != '1' && s[0] != '2') || s[1] != ',' || s[2] < '1' || s[2] > '9') return 1;
    sTransducerConvertVals[s[0] - '1'] = static_cast<int16_t>(s[2] - '1');
    return 0;
}
