// View math on one complex point and the presentation of a scale.
#include "model/view.h"

#include <cmath>
#include <cstring>

#include "base/mathl.h"
#include "model/units.h"
#include "model/util.h"
#include "settings/actlist.h"

namespace {
// Pi as the instrument holds it, in single precision.
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 2.0f * kPi;
}  // namespace

float mag2(const float* pt) {
    const double re = pt[0];
    const double im = pt[1];
    return static_cast<float>(re * re + im * im);
}

float linMag(const float* pt) {
    return static_cast<float>(std::sqrt(static_cast<double>(mag2(pt))));
}

float real(const float* pt) { return pt[0]; }

float imag(const float* pt) { return pt[1]; }

float phase(const float* pt) {
    if (pt[0] == 0.0f && pt[1] == 0.0f) return 0.0f;
    return static_cast<float>(std::atan2(static_cast<double>(pt[1]), static_cast<double>(pt[0])));
}

float unwrapPhase(const float* pt, float& ref, float& wrap) {
    const float ph = phase(pt);
    // A jump across the +-pi boundary shows as a sign change with a step of
    // more than pi; a sign change near zero is a real phase change.
    if ((ph >= 0.0f) != (ref >= 0.0f)) {
        const float step = ph - ref;
        if (step > kPi || step < -kPi) wrap = (ph >= 0.0f) ? wrap - kTwoPi : wrap + kTwoPi;
    }
    ref = ph;
    return wrap + ph;
}

const float gridVdivs[4] = {8.0f, 10.0f, 12.0f, 15.0f};

float gridDivisions(short gridDiv) {
    if (gridDiv < 0 || gridDiv > 3) return gridVdivs[1];
    return gridVdivs[gridDiv];
}

const char* scaleText(char* buf, float height, short axi, short dch, float* perDiv) {
    const short d = dch > 0 ? 1 : 0;
    const bool grid = fftGrid[d].getData(kLive) != 0;
    const float divs = gridDivisions(fftGridDiv[d].getData(kLive));
    float v = mUnitConvert(height, eGraphD, eDeltaD, axi, 1, d);
    if (grid) v = v / divs;
    if (perDiv) *perDiv = v;
    if (v == kMinusInfFlt) {
        std::strcpy(buf, "-inf");
        return buf;
    }
    // A linear unit on a log display shows the whole height, not the
    // height per division.
    if (grid && fftView[d].getData(kLive) == eLOGMView && dbUnits[d].getData(kLive) == 0) v = v * divs;
    unitFormat(buf, v, uUnits, 6, 0);
    return buf;
}
