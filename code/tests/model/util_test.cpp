// Fixed-point frequencies and engineering-prefix formatting.
#include "model/util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "settings/actlist.h"

namespace {

// Both results are copied into strings before buf goes out of scope: unitFormat returns a pointer
// to the unit text, and that pointer must not be relied on once this function has returned.
std::string fmt(double y, const UNIT_SPEC* us, short sig, short flags, std::string* unit = nullptr) {
    char buf[kUnitFmtLen];
    const char* u = unitFormat(buf, y, us, sig, flags);
    if (unit) *unit = u;
    return buf;
}

// On base 1 a count is 1/4096 Hz. On base 0 the same full-span count, 419430400, stands for 100000
// Hz instead of 102400 Hz, so 1 Hz gives 419430400 / 100000 = 4194.304 counts and rounds to 4194.
// Values beyond 32 bits stop at the end of the range on their own side, and NaN becomes 0.
TEST(FreqTest, SetFromHertzRoundsHalfAwayFromZero) {
    struct Case {
        double hz;
        short base;
        uint32_t counts;
    };
    const Case cases[] = {
        {1.0, 1, 4096u},
        {-1.0, 1, 0xFFFFF000u},          // -4096 as a 32-bit pattern
        {0.00012, 1, 0u},                // 0.49 counts
        {0.5 / 4096.0, 1, 1u},           // exactly half a count
        {-0.5 / 4096.0, 1, 0xFFFFFFFFu},  // minus half a count
        {100000.0, 0, 419430400u},       // full span on the 100 kHz base
        {102400.0, 1, 419430400u},
        {1.0, 0, 4194u},                 // 4194.304 counts
        {1e12, 1, 0xFFFFFFFFu},          // saturates
        {-1e12, 1, 0x80000000u},
        {std::numeric_limits<double>::quiet_NaN(), 1, 0u},
    };
    for (const Case& c : cases) {
        freq f;
        f.setF(c.hz, c.base);
        EXPECT_EQ(f.fbin, c.counts) << c.hz << " Hz on base " << c.base;
    }
    // The overload with a base scales hertz to counts and also keeps the hertz in fdbl. The
    // unsigned long overload takes the count as it is, so 77 stays 77.
    freq f;
    f.setF(2.5, 1);
    EXPECT_EQ(f.fdbl, 2.5);
    f.setF(77ul);
    EXPECT_EQ(f.fbin, 77u);
}

// One count has two meanings, so the caller must pass the base that belongs to it. A single count
// is 1/4096 = 0.000244140625 Hz on base 1 and 100000/419430400 Hz on base 0. The call also leaves
// its result in fdbl.
TEST(FreqTest, MakeDoubleDependsOnTheBase) {
    freq f(fullSpan);
    EXPECT_EQ(f.makeDouble(0), 100000.0);
    EXPECT_EQ(f.fdbl, 100000.0);
    EXPECT_EQ(f.makeDouble(1), 102400.0);
    freq one(1u);
    EXPECT_EQ(one.makeDouble(1), 0.000244140625);
    EXPECT_EQ(one.makeDouble(0), 0.0002384185791015625);
}

TEST(FreqTest, OperatorsWorkOnTheCount) {
    freq a(4096u), b(1024u);
    EXPECT_EQ((a + b).fbin, 5120u);
    EXPECT_EQ((a - b).fbin, 3072u);
    // The count is unsigned: 1024 - 4096 = -3072 wraps modulo 2^32 to 0xFFFFF400, the bit pattern
    // of a negative frequency.
    EXPECT_EQ((b - a).fbin, 0xFFFFF400u);
    EXPECT_EQ((a * 3ul).fbin, 12288u);
    // Integer division drops the remainder of 4096 / 3. A zero divisor on the next line gives a
    // zero count instead of trapping.
    EXPECT_EQ((a / 3ul).fbin, 1365u);
    EXPECT_EQ((a / 0ul).fbin, 0u);
    EXPECT_TRUE(b < a && b <= a && a > b && a >= b && a != b);
    EXPECT_TRUE(a == freq(4096u) && a <= freq(4096u) && a >= freq(4096u));
    EXPECT_FALSE(a < a || a > a);
}

class FreqTextTest : public ::testing::Test {
protected:
    // getStr reads the global rpmFreq, so a value left at 1 would turn the frequency texts of
    // later tests into RPM.
    void TearDown() override { rpmFreq.setData(0); }
};

TEST_F(FreqTextTest, HertzOrRpmWithAndWithoutUnits) {
    struct Case {
        uint32_t counts;
        short base, digits, units, rpm;
        const char* text;
    };
    // With rpm set, the hertz are multiplied by 60. 4097 counts are 1.000244 Hz or 60.014648 RPM,
    // which five digits show as 60.015; all eight requested digits would show the longer number.
    const Case cases[] = {
        {1000u * 4096u, 1, 4, 1, 0, "1 kHz"},
        {1000u * 4096u, 1, 4, 0, 0, "1000"},
        {fullSpan, 0, 6, 1, 0, "100 kHz"},
        {fullSpan, 1, 6, 1, 0, "102.4 kHz"},
        {6144u, 1, 4, 1, 0, "1.5 Hz"},
        {0u, 1, 4, 1, 0, "0 Hz"},
        {1000u * 4096u, 1, 8, 1, 1, "60 kRPM"},  // digits limited to 5
        {1000u * 4096u, 1, 8, 0, 1, "60000"},
        {4097u, 1, 8, 0, 1, "60.015"},
    };
    for (const Case& c : cases) {
        rpmFreq.setData(c.rpm);
        freq f(c.counts);
        char buf[kUnitFmtLen];
        // The returned pointer must be the caller's own buffer, so the call can be used directly
        // as a string argument.
        EXPECT_EQ(buf, f.getStr(buf, c.base, c.digits, c.units));
        EXPECT_STREQ(buf, c.text) << c.counts << " counts";
    }
}

TEST(UnitFormatTest, ChoosesThePrefixAfterRounding) {
    struct Case {
        double y;
        const UNIT_SPEC* table;
        short sig, flags;
        const char* text;
        const char* unit;
    };
    // Rounding comes before the choice of prefix: at four digits 999.96 becomes 1000 and moves to
    // "1 kHz", while 999.94 stays at 999.9 Hz. Flag 1 leaves the unit out of the text but still
    // returns it, so the caller can print it elsewhere. Flag 2 makes sig the number of decimals,
    // as in 1.50. An empty unit still leaves the separating space, and magnitudes of the largest
    // float count as infinite and carry no unit.
    const Case cases[] = {
        {999.96, freqUnits, 4, 0, "1 kHz", "kHz"},  // rounds up into the next prefix
        {999.94, freqUnits, 4, 0, "999.9 Hz", "Hz"},
        {0.0000004, freqUnits, 4, 0, "0.4 microHz", "microHz"},
        {4e-12, freqUnits, 4, 0, "4e-06 microHz", "microHz"},  // below the table
        {0.0, timeUnits, 4, 0, "0 s", "s"},
        {-0.002, timeUnits, 3, 0, "-2 ms", "ms"},
        {2.5e6, timeUnits, 3, 0, "2.5 Ms", "Ms"},
        {7e9, timeUnits, 3, 0, "7e+03 Ms", "Ms"},  // above the table
        {1500.0, uUnits, 3, 1, "1.5", "k"},       // number only
        {1500.0, freqUnits, 2, 2, "1.50 kHz", "kHz"},  // fixed point
        {1.0, uUnits, 3, 0, "1 ", ""},
        {0.0, uUnits, 3, 0, "0 ", ""},
        {2e-12, uUnits, 3, 0, "2 p", "p"},
        {0.25, xUnits, 3, 0, "250 mx", "mx"},
        {3e-9, rpmUnits, 3, 0, "3 nRPM", "nRPM"},
        {12.0, OrderFreqUnits, 3, 0, "12 Order", "Order"},
        {0.5, OrderTimeUnits, 3, 0, "500 mRev", "mRev"},
        {4000.0, histoVoltUnits, 3, 0, "4 kV", "kV"},
        {3.4028235e38, freqUnits, 4, 0, "+inf", ""},
        {-3.4028235e38, freqUnits, 4, 0, "-inf", ""},
        {-std::numeric_limits<double>::infinity(), uUnits, 4, 0, "-inf", ""},
        {123.456, freqUnits, 40, 0, "123.456 Hz", "Hz"},  // digits clamped to 12
    };
    for (const Case& c : cases) {
        std::string unit;
        EXPECT_EQ(fmt(c.y, c.table, c.sig, c.flags, &unit), c.text) << c.y;
        EXPECT_EQ(unit, c.unit) << c.y;
    }
}

// 1e300 in units of 1e9 is 1e291, which in fixed point needs 292 digits before the decimals. The
// extra 8 bytes filled with 'x' show whether the terminator and everything before it stayed inside
// kUnitFmtLen.
TEST(UnitFormatTest, NeverWritesPastItsBuffer) {
    char buf[kUnitFmtLen + 8];
    std::memset(buf, 'x', sizeof buf);
    unitFormat(buf, 1e300, uUnits, 12, 2);
    EXPECT_LT(std::strlen(buf), static_cast<size_t>(kUnitFmtLen));
    EXPECT_EQ(buf[kUnitFmtLen], 'x');
}

TEST(UnitTablesTest, EntriesAndTerminators) {
    struct Table {
        const UNIT_SPEC* t;
        std::vector<std::string> texts;  // the terminator's text last
        double first;
    };
    const Table tables[] = {
        {freqUnits, {"MHz", "kHz", "Hz", "mHz", "microHz", "Hz"}, 1e6},
        {rpmUnits, {"MRPM", "kRPM", "RPM", "mRPM", "microRPM", "nRPM", "RPM"}, 1e6},
        {timeUnits, {"Ms", "ks", "s", "ms", "micro s", "s"}, 1e6},
        {OrderFreqUnits, {"MOrder", "kOrder", "Order", "mOrder", "microOrder", "Order"}, 1e6},
        {OrderTimeUnits, {"MRev", "kRev", "Rev", "mRev", "microRev", "Rev"}, 1e6},
        {histoVoltUnits, {"MV", "kV", "V", "mV", "microV", "V"}, 1e6},
        {uUnits, {"G", "M", "k", "", "m", "micro", "n", "p", ""}, 1e9},
        {xUnits, {"Gx", "Mx", "kx", "x", "mx", "micro x", "nx", "px", ""}, 1e9},
    };
    for (const Table& tb : tables) {
        const size_t n = tb.texts.size();
        double m = tb.first;
        // Neighbouring entries differ by a factor of 1000, largest first. The loop stops one short
        // of the end because the last entry is the terminator, recognised by its uVal of 0 and
        // checked separately below.
        for (size_t i = 0; i + 1 < n; ++i, m /= 1000.0) {
            EXPECT_EQ(tb.t[i].unitStr, tb.texts[i]);
            EXPECT_DOUBLE_EQ(tb.t[i].uVal, m) << tb.texts[i];
        }
        EXPECT_EQ(tb.t[n - 1].uVal, 0.0) << tb.texts[0];
        EXPECT_EQ(tb.t[n - 1].unitStr, tb.texts[n - 1]);
    }
    // Entry d is 1 - 0.5 x 10^-d, the fraction of a prefix from which d digits round up to the
    // whole. For d = 3 that is 0.9995, so 999.5 already reads as 1000.
    const double guard[] = {0.5, 0.95, 0.995, 0.9995};
    for (int d = 0; d < 4; ++d) EXPECT_DOUBLE_EQ(SigModList[d], guard[d]);
    EXPECT_DOUBLE_EQ(SigModList[12], 1.0 - 5e-13);

    const UNIT_LIST& hl = allUnits[eHistLenUnitList];
    EXPECT_EQ(hl.defChoice, 2);
    // An ASSERT, since the lines below index into choices and would read outside the list if it
    // were shorter.
    ASSERT_EQ(hl.count, 4);
    EXPECT_STREQ(hl.choices[1].text, "records");
    EXPECT_EQ(hl.choices[1].mult, 1024.0);
    EXPECT_STREQ(allUnits[eInpRngUnitList].choices[0].text, "dBVpk");
    EXPECT_STREQ(allUnits[eTrigLevUnitList].choices[0].text, "%");
}

}  // namespace
