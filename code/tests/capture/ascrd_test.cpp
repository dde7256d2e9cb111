// The ASCII sample reader's number grammar and its fixed-point rounding.
// Whole files through the reader are in the Capture/Arb writer's tests.
#include <gtest/gtest.h>

#include "capture/ascrd.h"

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

TEST(AsciiReader, TakesOnlyFiniteDecimalNumbers) {
    struct Case {
        const char* text;
        bool ok;
        double v;
    } cases[] = {
        {"0.5", true, 0.5},    {"-0.5", true, -0.5}, {"+1", true, 1.0},     {".25", true, 0.25},
        {"2.", true, 2.0},     {"1e-1", true, 0.1},  {"-1.5E+0", true, -1.5}, {"007", true, 7.0},
        {"1.2x", false, 0},    {"nan", false, 0},    {"NAN", false, 0},     {"inf", false, 0},
        {"-Infinity", false, 0}, {"0x10", false, 0}, {"0x1p3", false, 0},   {"1e", false, 0},
        {"1e+", false, 0},     {".", false, 0},      {"-", false, 0},       {"", false, 0},
        {"1..2", false, 0},    {"1e2.5", false, 0},  {"--1", false, 0},     {"1,5", false, 0},
    };
    for (const Case& c : cases) {
        double v = -99;
        EXPECT_EQ(c.ok, CAsciiReader::parseDecimal(c.text, v)) << c.text;
        if (c.ok) {
            EXPECT_EQ(c.v, v) << c.text;
        }
    }
}

// The value of every accepted text is the one strtod gives, bit for bit:
// signs, exponents, more digits than a double holds, ties between two
// doubles, denormals, values beyond double's range, and the range edges of
// the samples (1.25 of full scale and the doubles beside it).
TEST(AsciiReader, ValuesEqualStrtod) {
    const char* const texts[] = {
        "+1", "+0", "-0", "+.5", "-5.", "0", "1e0", "1E+00", "1e-0", "+2.5e-3", "-2.5E3", "007.0700",
        "1.25", "-1.25", "1.2500000000000001", "1.2500000000000002", "1.25000000000000022204460492503130808",
        "1.2499999999999998", "-1.25000000000000011102230246251565404236316680908203125",
        "0.1", "0.30000000000000004", "3.14159265358979323846264338327950288419716939937510",
        "123456789012345678901234567890", "0.000000000000000000000123456789012345678901234567890",
        "9007199254740993", "9007199254740992.5", "2.2250738585072011e-308", "2.2250738585072014e-308",
        "4.9406564584124654e-324", "2.4703282292062328e-324", "2.4703282292062327e-324", "1e-320",
        "-1e-330", "1e-400", "1.7976931348623157e308", "1.7976931348623158e308", "1.7976931348623159e308",
        "1e400", "-1e400", "1e99999999999999999999", "0e99999999999999999999", "1e-99999999999999999999",
        "00000000000000000000000000000000000000000001.5", "1.00000000000000000000000000000000000000000001",
    };
    for (const char* t : texts) {
        double v = -99;
        ASSERT_TRUE(CAsciiReader::parseDecimal(t, v)) << t;
        const double want = std::strtod(t, nullptr);
        EXPECT_EQ(0, std::memcmp(&v, &want, sizeof v)) << t << ": " << v << " not " << want;
    }
    // Random texts of the grammar: up to 25 digits around the point and
    // exponents of either sign.
    std::mt19937 rng(415);
    auto digits = [&](int n) {
        std::string d;
        for (int i = 0; i < n; ++i) d += static_cast<char>('0' + rng() % 10);
        return d;
    };
    int failures = 0;
    for (int i = 0; i < 200000; ++i) {
        const unsigned sign = rng() % 3;
        std::string t = sign == 0 ? "-" : sign == 1 ? "+" : "";
        const int whole = static_cast<int>(rng() % 20), frac = static_cast<int>(rng() % 25);
        t += digits(whole);
        if (frac || !whole) t += "." + digits(frac ? frac : 1);
        if (rng() % 2) {
            t += rng() % 2 ? "e" : "E";
            t += rng() % 2 ? "-" : "+";
            t += std::to_string(rng() % 330);
        }
        double v = -99;
        if (!CAsciiReader::parseDecimal(t.c_str(), v)) {
            if (++failures <= 5) ADD_FAILURE() << "refused " << t;
            continue;
        }
        const double want = std::strtod(t.c_str(), nullptr);
        if (std::memcmp(&v, &want, sizeof v) != 0 && ++failures <= 5) ADD_FAILURE() << t << ": " << v << " not " << want;
    }
    EXPECT_EQ(failures, 0);
}

// e * 858993458.4, rounded half away from zero.
TEST(AsciiReader, RoundsToFixedPoint) {
    struct Case {
        double e;
        int32_t s;
    } cases[] = {
        {0.5, 429496729},    {-0.5, -429496729},  {1.0, 858993458},     {-1.0, -858993458},
        {1.25, 1073741823},  {-1.25, -1073741823}, {0.0, 0},             {-0.0, 0},
        // 0.4 / 858993458.4 and 0.6 / 858993458.4 of full scale: 0.4 and
        // 0.6 before rounding.
        {0.4 / 858993458.4, 0}, {0.6 / 858993458.4, 1}, {-0.6 / 858993458.4, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.s, CAsciiReader::toFixed(c.e)) << c.e;
}

}  // namespace
