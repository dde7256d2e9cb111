// The ASCII sample reader: a text list of numbers, one sample each, handed
// out as fixed-point samples in blocks, so that the Capture/Arb writer makes
// a file the instrument loads. The record's description comes from the
// options (/L, /B, /N, /I).
#pragma once

#include <cstdint>

#include "capture/capfile.h"
#include "streams/flrd.h"

class CAsciiReader : public CFileReader, public CSampleSource {
public:
    CAsciiReader() = default;
    ~CAsciiReader() override = default;

    // Opens the list: 0 success, 1 failure (reported).
    short fetch(const char* fileName) override;
    // The next kBlkSamples samples into buf, zeros once the list is used
    // up: 0 success, 1 a value that is not a number or out of range
    // (reported), 2 read error, 3 a value text too long.
    short fetchNextBlk(int32_t* buf) override;

    // Values per full scale of the fixed-point samples (not 2^30 / 1.25).
    static constexpr double kFixScale = 858993458.4;
    // Largest magnitude of a sample, in fractions of full scale.
    static constexpr double kMaxFraction = 1.25;
    // Longest value text plus one.
    static constexpr short kValLen = 49;

    // True when text is a finite decimal number (sign, digits with an
    // optional point, optional exponent) and nothing else; its value in v.
    static bool parseDecimal(const char* text, double& v);
    // The fixed-point sample of a fraction of full scale, rounded half away
    // from zero.
    static int32_t toFixed(double e);

protected:
    int16_t mDoingZeroPad = 0;
    double mRangeScaleFactor = 1.0;
};
