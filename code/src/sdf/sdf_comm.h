// What the SDF modules share beyond the records.
#pragma once

#include <cstddef>

#include "base/qv410.h"

// The shared scratch buffer as float32 values for the length of a scope;
// it is returned on every path.
class CSdfBigBuff {
public:
    CSdfBigBuff() : mP(static_cast<float*>(takeBigBuff())) {}
    ~CSdfBigBuff() { releaseBigBuff(mP); }
    CSdfBigBuff(const CSdfBigBuff&) = delete;
    CSdfBigBuff& operator=(const CSdfBigBuff&) = delete;

    float* get() const { return mP; }
    static constexpr long kFloats = static_cast<long>(kBigBuffSize / sizeof(float));

private:
    float* mP;
};
