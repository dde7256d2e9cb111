/*
 * Converts between linear and dB values and narrows doubles to float, with fixed results where a
 * logarithm or division has none.
 */
#include "base/mathl.h"

#include <cmath>

float DblToFlt(double d) {
    // Capped before the cast, since converting a double beyond float range is undefined.
    if (d > kMinNormFlt) return static_cast<float>(d < kMaxFlt ? d : static_cast<double>(kMaxFlt));
    if (d >= -kMinNormFlt) return 0.0f;
    return static_cast<float>(d > -static_cast<double>(kMaxFlt) ? d : -static_cast<double>(kMaxFlt));
}

float plogx(float x) {
    if (x <= 0.0f) return kMinusInfFlt;
    return DblToFlt(std::log10(static_cast<double>(x)));
}

float todB(float x, float k) {
    if (x <= 0.0f) return kMinusInfFlt;
    return static_cast<float>(plogx(x) * k);
}

float fromdB(float x, float k) {
    if (k == 0.0f) return x < 0.0f ? 0.0f : (x > 0.0f ? kMaxFlt : 1.0f);
    return static_cast<float>(std::pow(10.0, static_cast<double>(x) / static_cast<double>(k)));
}

double complexd::Mag() const { return std::sqrt(re * re + im * im); }

double complexd::Phase() const {
    // Testing re first avoids dividing by zero. Opposite points share a phase: (1, 1) and (-1, -1)
    // both give pi/4.
    if (re != 0.0) return std::atan(im / re);
    if (im > 0.0) return 1.5707963267949;
    if (im < 0.0) return -1.5707963267949;
    return 0.0;
}
