// Views of the complex trace data and the math that turns one complex point
// (two float32, real then imaginary) into the value a view shows.
#pragma once

// The value of `fftView`: how a display presents its complex data.
enum EView {
    eLOGMView = 0,     // "Log Mag"
    eLINMView = 1,     // "Linear Mag"
    eMAG2View = 2,     // "Mag^2"
    eREALView = 3,     // "Real Part"
    eIMAGView = 4,     // "Imag. Part"
    ePHASEView = 5,    // "Phase"
    eUPHASEView = 6,   // "Unwrp. Phase"
    eNYQUESTView = 7,  // "Nyquist"
    eNICHOLSView = 8   // "Nichols"
};
constexpr short kViewCount = 9;

// A view value as a file may hold it: true for 0..8 only.
inline bool isView(short v) { return v >= 0 && v < kViewCount; }

// re^2 + im^2, rounded to float32.
float mag2(const float* pt);
// Square root of mag2.
float linMag(const float* pt);
float real(const float* pt);
float imag(const float* pt);
// atan2(im, re) in radians (-pi to pi); 0 for the point (0, 0).
float phase(const float* pt);
// Phase made continuous along a column. The caller sets `ref` and `wrap` to
// 0 before the first point and then passes the points in increasing order;
// `ref` keeps the previous raw phase, `wrap` the accumulated multiple of 2 pi.
float unwrapPhase(const float* pt, float& ref, float& wrap);

// Vertical grid divisions by `fftGridDiv` value.
extern const float gridVdivs[4];
// Grid divisions for a `fftGridDiv` value; a value outside 0..3 (a damaged
// settings buffer) counts as the default of 10 divisions.
float gridDivisions(short gridDiv);

// The value a scale of display `dch` presents for the height `height`
// (internal graph form) on axis `axi` (0 vertical, 1 horizontal): the height
// in user units, per grid division when the grid is on. `*perDiv` receives
// that value; the text goes to `buf` (at least kUnitFmtLen bytes, see
// model/util.h), which is returned.
const char* scaleText(char* buf, float height, short axi, short dch, float* perDiv);
