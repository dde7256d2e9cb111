// The ASCII sample reader's number grammar and its fixed-point rounding.
// Whole files through the reader are in the Capture/Arb writer's tests.
#include <gtest/gtest.h>

#include "capture/ascrd.h"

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
