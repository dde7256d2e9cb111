#include "base/numfmt.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

std::string viaPrintf(const std::string& fmt, double v) {
    const int n = std::snprintf(nullptr, 0, fmt.c_str(), v);
    std::vector<char> b(static_cast<size_t>(n) + 1);
    std::snprintf(b.data(), b.size(), fmt.c_str(), v);
    return std::string(b.data(), static_cast<size_t>(n));
}

double asFloat(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return static_cast<double>(f);
}

double asDouble(uint64_t bits) {
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Values where a formatter goes wrong: exact decimal ties at the printed
// precision (printf rounds them to even), values that round up into the next
// decade, both zeros, denormals, the float32 and float64 extremes, three-digit
// exponents, infinities and NaN of either sign.
const double kHard[] = {
    0.0, -0.0, 1.0, -1.0, 0.5, 2.5, 3.5, 0.125, 0.375, 0.03125,
    1048576.5, 1048577.5, 131072.5, 131073.5,  // ties at 6 and 5 decimals
    static_cast<double>(9.9999995f), static_cast<double>(9.9999995e10f), static_cast<double>(9.9999995e-10f),
    static_cast<double>(-9.9999995e-20f), 9.9999995, 9.99999949999, 9.99999950001, 9.999995e37, 9.9999949e-5,
    1.0000005, 0.9999995, 123456.5, 0.000123456789, 1e100, -1e-100, 1e-300, 1e300,
    asFloat(1), asFloat(0x80000001u), asFloat(0x007FFFFFu),                   // float32 denormals
    static_cast<double>(FLT_MIN), static_cast<double>(FLT_MAX), -static_cast<double>(FLT_MAX),
    DBL_MIN, DBL_MAX, -DBL_MAX, asDouble(1), -asDouble(1), asDouble(0x000FFFFFFFFFFFFFull),  // float64 denormals
    kInf, -kInf, kNaN, std::copysign(kNaN, -1.0),
    -3.4028235e38, -1.0 / 3, 2.0 / 3, 1e-5, 99999.95, 999999.5,
};

}  // namespace

TEST(NumberFormatTest, EqualsPrintfOnHardValues) {
    // The formats of the writers, and every flag, width and precision the
    // fast path takes, with text around the conversion.
    const char* const formats[] = {
        "%14.6e", "%13.5E", "%e", "%E", "%.0e", "%.1e", "%.e", "%.17e", "%.40E", "%.60e", "%le",
        "%-14.6e|", "%+e", "% e", "%+ e", "%014.6e", "%-014.6e", "%0+20.3E", "%1.1e", "%120.3e",
        "x=%10.3E%% ", "%%%e%%",
    };
    for (const char* f : formats) {
        const CNumberFormat nf(f);
        EXPECT_TRUE(nf.fast()) << f;
        for (double v : kHard) EXPECT_EQ(nf.format(v), viaPrintf(f, v)) << f << " of " << viaPrintf("%.17g", v);
    }
}

TEST(NumberFormatTest, OtherFormatsGoToPrintf) {
    // Conversions the fast path does not take still give printf's bytes.
    const char* const formats[] = {"%f", "%12.4f", "%g", "%G", "%#.0e", "%a", "%.61e", "%121e", "%1234e"};
    for (const char* f : formats) {
        const CNumberFormat nf(f);
        EXPECT_FALSE(nf.fast()) << f;
        for (double v : kHard) EXPECT_EQ(nf.format(v), viaPrintf(f, v)) << f;
    }
    // A long result is not cut.
    EXPECT_EQ(CNumberFormat("%f").format(1e300).size(), viaPrintf("%f", 1e300).size());
    // Texts without exactly one complete conversion never take the fast path.
    for (const char* f : {"", "abc", "%", "%14", "%14.", "%e%e", "100%%"}) EXPECT_FALSE(CNumberFormat(f).fast()) << f;
}

TEST(NumberFormatTest, AppendsToWhatIsThere) {
    std::string s = "a;";
    const CNumberFormat nf;
    nf.append(s, -1.0);
    nf.append(s, 0.5);
    EXPECT_EQ(s, "a; -1.000000e+00  5.000000e-01");
    EXPECT_EQ(nf.text(), "%14.6e");
}

TEST(NumberFormatTest, EqualsPrintfOverSeededSweeps) {
    // A million float32 bit patterns (every exponent, denormals, NaN and
    // infinities), printed as the writers print them, and a million float64
    // patterns plus a million doubles of a measurement's range.
    const CNumberFormat e6("%14.6e"), e5("%13.5E");
    std::mt19937_64 rng(20270103);
    int failures = 0;
    auto check = [&](const CNumberFormat& nf, double v) {
        const std::string want = viaPrintf(nf.text(), v);
        if (nf.format(v) != want && ++failures <= 10)
            ADD_FAILURE() << nf.text() << " of " << viaPrintf("%.17g", v) << ": " << nf.format(v) << " not " << want;
    };
    for (int i = 0; i < 1000000; ++i) {
        const double f = asFloat(static_cast<uint32_t>(rng()));
        check(e6, f);
        check(e5, f);
    }
    std::uniform_real_distribution<double> range(-20.0, 20.0);
    for (int i = 0; i < 1000000; ++i) {
        check(e6, asDouble(rng()));
        check(e5, std::pow(10.0, range(rng)));
    }
    EXPECT_EQ(failures, 0);
}
