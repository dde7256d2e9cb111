// Small numeric helpers used throughout the program: range clamps, the
// protected logarithm, dB conversion, narrowing to single precision and a
// double-precision complex value.
#pragma once

#include <cstdint>
#include <type_traits>

// Stands for minus infinity in results of logarithms; prints as "-inf".
constexpr float kMinusInfFlt = -3.4028235e38f;
constexpr float kMaxFlt = 3.4028235e38f;
constexpr double kMinNormFlt = 1.1754944e-38;

namespace mathl_detail {
// The type a clamp compares in: the value's own floating type, signed 16 bit
// for both 16-bit integer types, signed 32 bit for other integers up to 32
// bits (wider integers keep their width).
template <class X, class = void> struct clampType { using type = X; };
template <class X>
struct clampType<X, std::enable_if_t<std::is_integral<X>::value && sizeof(X) == 2>> { using type = int16_t; };
template <class X>
struct clampType<X, std::enable_if_t<std::is_integral<X>::value && (sizeof(X) == 1 || sizeof(X) == 4)>> {
    using type = int32_t;
};
template <class X>
struct clampType<X, std::enable_if_t<std::is_integral<X>::value && sizeof(X) == 8>> { using type = int64_t; };
template <> struct clampType<long double> { using type = double; };
}  // namespace mathl_detail

// x clamped to [lo, hi]: below lo gives lo, else above hi gives hi. Bit 0 of
// *flag is set when the result differs from x; a null flag is allowed and
// the flag is never cleared. The comparison type follows x (see clampType).
template <class X, class L, class H>
inline typename mathl_detail::clampType<X>::type rngChk(X x, L lo, H hi, short* flag = nullptr) {
    using T = typename mathl_detail::clampType<X>::type;
    T v = static_cast<T>(x);
    T l = static_cast<T>(lo);
    T h = static_cast<T>(hi);
    T r = v;
    if (v < l)
        r = l;
    else if (v > h)
        r = h;
    if (flag && r != v) *flag |= 1;
    return r;
}

// Base-10 logarithm; arguments of 0 or less give kMinusInfFlt.
float plogx(float x);
// k * log10(x); x of 0 or less gives kMinusInfFlt (not multiplied by k).
float todB(float x, float k);
// 10^(x / k). For k = 0 the limit is taken: 0 for x < 0, 1 for x = 0 and
// the largest float for x > 0.
float fromdB(float x, float k);
// d narrowed to the float range: magnitudes up to the smallest normal float
// become 0, larger ones are capped at the largest float.
float DblToFlt(double d);

struct complexd {
    double re = 0.0;
    double im = 0.0;
    complexd() = default;
    complexd(double r, double i) : re(r), im(i) {}
    double Mag() const;
    // Principal value of atan(im / re), -pi/2 to pi/2; on the imaginary axis
    // +-pi/2 by the sign of im, 0 at the origin.
    double Phase() const;
};
