// Display files converted to UFF dataset 58 files by the built program, and
// the waterfall path of the writer in-process. Every dataset is read back by
// a fixed-width parser of the dataset 58 records: each line must fill its
// record's fields exactly (I, E and A fields of the stated widths), and the
// data lines must hold as many values as the dataset states.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/dispfile_builder.h"

using clitest::ScratchDir;
using clitest::crlfLines;
using dispfile::ByteVec;

namespace {

// ---- fixed-width fields ------------------------------------------------------
// Reads fields of one line from left to right; any field that does not fit
// its format makes the line bad.
class Fields {
public:
    explicit Fields(const std::string& line) : mLine(line) {}

    // Iw: a right-aligned integer.
    int I(size_t w) {
        // A line too short for the field makes take() return question marks, which the digit check
        // below rejects, so a missing field is handled like a malformed one.
        std::string f = take(w);
        size_t p = f.find_first_not_of(' ');
        if (p != std::string::npos && (f[p] == '-' || f[p] == '+')) ++p;
        // Everything from the first digit to the end of the field must be a digit, which enforces
        // right alignment: "    -1" passes as I6, while "-1    " and an all-blank field fail. The
        // comma operator records the failure and then returns 0.
        if (p >= f.size() || !digits(f, p, f.size())) return fail("I" + std::to_string(w), f), 0;
        return std::stoi(f);
    }
    // E13.5: a right-aligned value with five decimals and a two- or
    // three-digit exponent.
    double E13() {
        std::string f = take(13);
        // [blanks][-]d.dddddE(+|-)dd[d]
        size_t p = f.find_first_not_of(' ');
        // Only a minus sign is accepted here; a leading plus makes the digit test below fail.
        if (p != std::string::npos && f[p] == '-') ++p;
        // The mantissa takes 7 characters and "E" with its sign 2 more, so the exponent digits
        // start at p + 9. For "  2.56000E+02" p is 2 and 13 - 11 leaves 2 digits; for
        // "-1.00000E+100" p is 1 after the sign and 3 are left. If p lies too far right the
        // unsigned subtraction wraps, but the length test below then fails first.
        const size_t expDigits = p == std::string::npos ? 0 : f.size() - (p + 9);
        // The order of the terms matters: the npos and length tests come first and keep the
        // indexing after them inside the field.
        const bool ok = p != std::string::npos && p + 11 <= f.size() && digits(f, p, p + 1) && f[p + 1] == '.' &&
                        digits(f, p + 2, p + 7) && f[p + 7] == 'E' && (f[p + 8] == '+' || f[p + 8] == '-') &&
                        (expDigits == 2 || expDigits == 3) && digits(f, p + 9, f.size());
        if (!ok) return fail("E13.5", f), 0.0;
        return std::stod(f);
    }
    // wA1: any w characters.
    std::string A(size_t w) { return take(w); }
    // 1X: one blank.
    void X() {
        std::string f = take(1);
        if (f != " ") fail("1X", f);
    }
    // The line must end after the last field.
    bool done() {
        // Field readers only record errors, so a caller can read a whole record and check once
        // here. Characters left after the last field are an error too.
        if (mPos != mLine.size()) fail("end of line", mLine.substr(std::min(mPos, mLine.size())));
        return mError.empty();
    }
    // Lets the data loop find out how many values a line holds, since the last line may be short.
    size_t left() const { return mPos < mLine.size() ? mLine.size() - mPos : 0; }
    const std::string& error() const { return mError; }

private:
    static bool digits(const std::string& f, size_t from, size_t to) {
        // An empty range returns false, so a lone sign is not taken for a number.
        for (size_t i = from; i < to; ++i)
            if (f[i] < '0' || f[i] > '9') return false;
        return from < to;
    }
    std::string take(size_t w) {
        // On a short line the position jumps to the end, so later fields of nonzero width fail as
        // well. The filler has the full width w, so callers can index it as they would a real
        // field.
        if (mPos + w > mLine.size()) {
            fail("width " + std::to_string(w), mLine.substr(std::min(mPos, mLine.size())));
            mPos = mLine.size();
            return std::string(w, '?');
        }
        std::string f = mLine.substr(mPos, w);
        mPos += w;
        return f;
    }
    void fail(const std::string& what, const std::string& got) {
        // Only the first failure is kept, because later ones are often just its consequences.
        if (mError.empty()) mError = what + " at column " + std::to_string(mPos + 1) + ": '" + got + "'";
    }

    // The line is held by value, so the parser does not depend on the lifetime of the string it
    // was given.
    std::string mLine;
    // Index of the next unread character; take() keeps it at or below the line length.
    size_t mPos = 0;
    std::string mError;
};

// ---- one dataset 58 ------------------------------------------------------------
struct Dataset {
    std::string date;
    int funcType = 0;
    // Names keep their padding: they are ten characters long, as in "base      ".
    std::string respName, refName;
    int respNum = 0, respDir = 0, refNum = 0, refDir = 0;
    // The ordinate type is 2 for real and 5 for complex data; n counts points, not values.
    int ordType = 0, n = 0;
    double xmin = 0, dx = 0;
    int absType = 0, numType = 0, denType = 0;
    // Complex data is interleaved: point i has its real part at 2 * i and its imaginary part at 2
    // * i + 1.
    std::vector<double> values;
    std::vector<size_t> perLine;  // values on each data line
};

// Parses the dataset that starts at line `at` and moves `at` past it.
::testing::AssertionResult parseDataset(const std::vector<std::string>& L, size_t& at, Dataset& d) {
    // Past the end of the text this gives a placeholder that fails the fixed-width checks, so a
    // truncated file ends in a parse error instead of an out-of-range read. It is static because a
    // reference to it is returned.
    auto line = [&](size_t k) -> const std::string& {
        static const std::string none = "<missing line>";
        return at + k < L.size() ? L[at + k] : none;
    };
    // k counts from the start of the dataset; the message gives the line counted from 1 within the
    // whole text.
    auto bad = [&](size_t k, const std::string& why) {
        return ::testing::AssertionFailure() << "line " << (at + k + 1) << " '" << line(k) << "': " << why;
    };
    // "-1" and "58" as I6; records 1 to 5 free text of at most 80 characters.
    for (size_t k : {0u, 1u}) {
        Fields f(line(k));
        const int v = f.I(6);
        if (!f.done()) return bad(k, f.error());
        if (v != (k == 0 ? -1 : 58)) return bad(k, "wrong delimiter or dataset number");
    }
    // Lines are indexed from 0 and two delimiter lines come first, so record r is at index r + 1.
    for (size_t k = 2; k <= 6; ++k)
        if (line(k).size() > 80) return bad(k, "free text record longer than 80");
    d.date = line(4);

    {  // record 6: 2(I5,I10),2(1X,10A1,I10,I4)
        // The widths add up to 80 columns: 30 for the four leading integers and 25 for each node,
        // made of a blank, the name, the number and the direction.
        Fields f(line(7));
        d.funcType = f.I(5);
        // Fields whose results are dropped are still read, so that their format is checked and the
        // following fields start at the right column.
        f.I(10);
        f.I(5);
        f.I(10);
        f.X();
        d.respName = f.A(10);
        d.respNum = f.I(10);
        d.respDir = f.I(4);
        f.X();
        d.refName = f.A(10);
        d.refNum = f.I(10);
        d.refDir = f.I(4);
        if (!f.done()) return bad(7, f.error());
    }
    {  // record 7: 3I10,3E13.5
        Fields f(line(8));
        d.ordType = f.I(10);
        d.n = f.I(10);
        // Spacing flag: 1 means the x values follow from the minimum and the increment. This
        // parser accepts no other form, so an uneven dataset with x values among the data fails
        // here.
        const int even = f.I(10);
        d.xmin = f.E13();
        d.dx = f.E13();
        const double z = f.E13();
        if (!f.done()) return bad(8, f.error());
        if (even != 1 || z != 0.0) return bad(8, "not evenly spaced or z value not 0");
    }
    // records 8 to 11: I10,3I5,2(1X,20A1)
    int types[4];
    // The four records share one layout of 67 columns: abscissa, ordinate numerator, ordinate
    // denominator and z axis. Only the leading type code is kept.
    for (size_t k = 9; k <= 12; ++k) {
        Fields f(line(k));
        types[k - 9] = f.I(10);
        f.I(5);
        f.I(5);
        f.I(5);
        f.X();
        f.A(20);
        f.X();
        f.A(20);
        if (!f.done()) return bad(k, f.error());
    }
    d.absType = types[0];
    d.numType = types[1];
    d.denType = types[2];
    if (types[3] != 0) return bad(12, "z-axis data type not 0");

    // record 12: 6E13.5 a line (3 complex pairs for complex data)
    if (d.ordType != 2 && d.ordType != 5) return bad(8, "ordinate type neither 2 nor 5");
    // The number of E13.5 fields to expect: 401 complex points make 802 values. With n equal to 0
    // the loop below is skipped and the closing "-1" must follow the header directly.
    const size_t want = static_cast<size_t>(d.n) * (d.ordType == 5 ? 2 : 1);
    size_t k = 13;
    while (d.values.size() < want) {
        Fields f(line(k));
        size_t onLine = 0;
        // At most six values are taken from a line; anything after the sixth is still unread when
        // done() runs and makes the line bad.
        while (f.left() > 0 && onLine < 6) {
            d.values.push_back(f.E13());
            ++onLine;
        }
        if (!f.done()) return bad(k, f.error());
        // An empty line passes done(), as no field was read from it, and therefore needs its own
        // check.
        if (onLine == 0) return bad(k, "data line without values");
        // Pairs may not be split across lines, so 1, 3 or 5 values on a line of complex data are
        // an error.
        if (d.ordType == 5 && onLine % 2) return bad(k, "complex line with half a pair");
        d.perLine.push_back(onLine);
        const bool last = d.values.size() >= want;
        if (!last && onLine != 6) return bad(k, "short data line before the last");
        ++k;
    }
    // Catches a last line holding too much, such as six values where 401 real points leave five. k
    // has already moved on, so the offending line is k - 1.
    if (d.values.size() != want) return bad(k - 1, "more values than the dataset states");
    {
        Fields f(line(k));
        const int v = f.I(6);
        if (!f.done() || v != -1) return bad(k, "dataset not closed by -1");
    }
    // k is the index of the closing "-1", so the next dataset begins one line further. On failure
    // at is left unchanged.
    at += k + 1;
    return ::testing::AssertionSuccess();
}

// Every dataset of a file; the file must hold nothing else.
::testing::AssertionResult parseFile(const std::string& text, std::vector<Dataset>& out) {
    std::vector<std::string> L = crlfLines(text);
    size_t at = 0;
    // A successful parse moves at forward past the whole dataset, so the loop ends. A text without
    // lines succeeds with no dataset, which is why callers also check how many they got.
    while (at < L.size()) {
        Dataset d;
        ::testing::AssertionResult r = parseDataset(L, at, d);
        if (!r) return r;
        // Datasets are appended to out without clearing it, so a caller that reuses a vector has
        // to empty it first.
        out.push_back(d);
    }
    return ::testing::AssertionSuccess();
}

std::string e13(double v) {
    char b[32];
    // The same format the parser checks: 256 gives "  2.56000E+02", 13 characters wide.
    std::snprintf(b, sizeof b, "%13.5E", v);
    return b;
}
// A value as the file shows it, read back.
double shown(double v) { return std::stod(e13(v)); }

bool logged(const clitest::Result& r, const std::string& text) {
    // Looks for the text anywhere within a log line, so a prefix or suffix around the message does
    // not matter.
    for (const std::string& l : r.log)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

// Ramp point i of the builder: (i + 1, -(i + 1) / 2).
double rampRe(int i) { return i + 1; }
double rampIm(int i) { return -(i + 1) / 2.0; }

struct Converted {
    clitest::Result run;
    std::string text;
};

Converted convert(const ScratchDir& dir, const dispfile::Builder& b, std::vector<std::string> opts) {
    // The output is not named on the command line and arrives under the input's name as in.uff.
    // The log and exit code are returned along with the text, so that refused conversions can be
    // examined too.
    b.build().writeTo(dir.file("in.41d"));
    opts.insert(opts.begin(), "/Ouff");
    opts.push_back("in.41d");
    Converted c;
    c.run = clitest::run(dir, opts);
    c.text = dir.read("in.uff");
    return c;
}

// EU labels by index.
enum { kLblG = 7, kLblN = 10 };

}  // namespace

TEST(UffWriter, DatasetsOfTheMeasurements) {
    struct Row {
        const char* label;
        std::function<void(dispfile::Builder&)> make;
        std::vector<std::string> opts;
        int funcType, ordType, absType, numType, denType, n;
        // The line counts follow from six values a line: 401 real values give 67 lines with 5 on
        // the last, 1024 values give 171 with 4, and 512 real values give 86 with 2.
        size_t dataLines, lastLine;
        bool rampValues;  // values are the ramp (real parts, or pairs)
    };
    // Switches engineering units on for one channel and sets its label; a channel that is not
    // passed here keeps the builder's setting.
    auto euOn = [](dispfile::Builder& b, int bnc, int label) {
        b.setEnum(bnc ? "euOnBnc1" : "euOnBnc0", 1);
        b.setEnum(bnc ? "euLblBnc1" : "euLblBnc0", label);
    };
    const std::vector<Row> rows = {
        {"linear spectrum", [](dispfile::Builder& b) { b.measurement(0); }, {}, 12, 5, 18, 1, 0, 401, 134, 4, true},
        {"power spectrum", [](dispfile::Builder& b) { b.measurement(2); }, {}, 2, 2, 18, 1, 0, 401, 67, 5, true},
        {"power spectral density",
         [](dispfile::Builder& b) { b.measurement(2).setEnum("psdUnits", 1); }, {}, 9, 5, 18, 1, 0, 401, 134, 4, false},
        {"PSD units on a linear spectrum are dropped",
         [](dispfile::Builder& b) { b.measurement(0).setEnum("psdUnits", 1); }, {}, 12, 5, 18, 1, 0, 401, 134, 4, true},
        {"time record in baseband", [](dispfile::Builder& b) { b.measurement(4); }, {}, 1, 2, 17, 1, 0, 1024, 171, 4,
         true},
        {"zoomed time record", [](dispfile::Builder& b) { b.measurement(4).startCounts(4096u * 10000); }, {}, 1, 5,
         17, 1, 0, 512, 171, 4, true},
        {"coherence", [](dispfile::Builder& b) { b.measurement(9); }, {}, 6, 2, 18, 1, 1, 401, 67, 5, false},
        {"cross spectrum", [](dispfile::Builder& b) { b.measurement(10); }, {}, 3, 5, 18, 1, 1, 401, 134, 4, false},
        {"cross-correlation", [](dispfile::Builder& b) { b.measurement(21); }, {}, 8, 2, 17, 1, 1, 512, 86, 2, false},
        {"frequency response N over g",
         [&](dispfile::Builder& b) {
             // The label of channel 0 decides the denominator and that of channel 1 the numerator:
             // N on channel 0 gives type 13, g on channel 1 gives type 12.
             b.measurement(11);
             euOn(b, 0, kLblN);
             euOn(b, 1, kLblG);
             b.setEnum("tdcrCnvrtBnc1", kLblG);
         },
         {}, 4, 5, 18, 12, 13, 401, 134, 4, false},
        {"frequency response N over N",
         [&](dispfile::Builder& b) {
             // The same unit has a different code on each side of the ratio: N is 9 as numerator
             // and 13 as denominator.
             b.measurement(11);
             euOn(b, 0, kLblN);
             euOn(b, 1, kLblN);
         },
         {}, 4, 5, 18, 9, 13, 401, 134, 4, false},
        {"frequency response g converted to m/s (/T2,2) over EU off",
         [&](dispfile::Builder& b) {
             // Channel 0 has no unit switched on, so the denominator stays at the general type 1,
             // while /T2,2 turns the numerator from 12 into 11.
             b.measurement(11);
             euOn(b, 1, kLblG);
         },
         {"/T2,2"}, 4, 5, 18, 11, 1, 401, 134, 4, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Each row gets its own directory, so the output of one row cannot be mistaken for that of
        // the next.
        ScratchDir dir;
        dispfile::Builder b;
        row.make(b);
        Converted c = convert(dir, b, row.opts);
        ASSERT_EQ(c.run.rc, 0);
        std::vector<Dataset> ds;
        ASSERT_TRUE(parseFile(c.text, ds));
        // The parse also succeeds on a text without datasets, so the count has to be checked
        // before ds[0] is used.
        ASSERT_EQ(ds.size(), 1u);
        const Dataset& d = ds[0];
        EXPECT_EQ(d.funcType, row.funcType);
        EXPECT_EQ(d.ordType, row.ordType);
        EXPECT_EQ(d.absType, row.absType);
        EXPECT_EQ(d.numType, row.numType);
        EXPECT_EQ(d.denType, row.denType);
        EXPECT_EQ(d.n, row.n);
        EXPECT_EQ(d.perLine.size(), row.dataLines);
        EXPECT_EQ(d.perLine.back(), row.lastLine);
        if (row.rampValues) {
            const bool cplx = row.ordType == 5;
            for (int i = 0; i < row.n; ++i) {
                // For complex data the index doubles: point 3 has its real part at 6 and its
                // imaginary part at 7.
                const size_t at = static_cast<size_t>(cplx ? 2 * i : i);
                // Exact comparison works because the expected value goes through the same
                // five-decimal text as the one in the file.
                ASSERT_EQ(d.values[at], shown(rampRe(i))) << "point " << i;
                if (cplx) {
                    ASSERT_EQ(d.values[at + 1], shown(rampIm(i))) << "point " << i;
                }
            }
        }
        // The row is picked by its label text, so renaming the label in the table would silently
        // skip this block.
        if (std::strcmp(row.label, "power spectral density") == 0) {
            // Every value is the ramp times one factor, the PSD normalisation.
            const double k = d.values[0] / rampRe(0);
            // A factor of 1 would mean that no normalisation was applied, and the proportionality
            // check below would still pass.
            EXPECT_GT(std::fabs(k - 1.0), 1e-3);
            for (int i = 0; i < row.n; ++i) {
                // Five decimals round a value by up to about 5e-6 of its size. The factor k was
                // itself read from rounded text, so the two errors together come to about 1e-5.
                ASSERT_NEAR(d.values[static_cast<size_t>(2 * i)], k * rampRe(i), 1e-5 * std::fabs(k * rampRe(i)));
                ASSERT_NEAR(d.values[static_cast<size_t>(2 * i + 1)], k * rampIm(i), 1e-5 * std::fabs(k * rampIm(i)));
            }
        }
        if (row.denType == 0) {
            std::vector<std::string> L = crlfLines(c.text);
            // Index 11 is the denominator record. Its whole text is compared here, since the
            // parser keeps only the type code.
            EXPECT_EQ(L[11], "         0    0    0    0 NONE                 NONE                ");
        }
    }
}

// Whole datasets against the lines worked out from the record layouts: the
// header records of each display, then its ramp values as E13.5 fields, six
// a line (three points for complex data).
TEST(UffWriter, DatasetsLineForLine) {
    // The record of an unused axis, type 0 with blank-padded names: it stands for the z axis in
    // each row and for the denominator where there is a single channel.
    const char* const kFixed = "         0    0    0    0 NONE                 NONE                ";
    struct Row {
        const char* label;
        std::function<void(dispfile::Builder&)> make;
        std::vector<std::string> records;  // the lines after the date and the two NONE lines
        int points;
        bool complex;
    };
    const std::vector<Row> rows = {
        {"linear spectrum of channel 1, no EU",
         [](dispfile::Builder& b) { b.measurement(0); },
         {"   12         0    0         0 NONE               1   0 NONE               1   0",
          "         5       401         1  0.00000E+00  2.56000E+02  0.00000E+00",
          "        18    0    0    0 NONE                 NONE                ",
          "         1    0    0    0 NONE                 NONE                ", kFixed, kFixed},
         401, true},
        {"power spectrum of channel 2, real data",
         [](dispfile::Builder& b) { b.measurement(3); },
         {"    2         0    0         0 NONE               1   0 NONE               1   0",
          "         2       401         1  0.00000E+00  2.56000E+02  0.00000E+00",
          "        18    0    0    0 NONE                 NONE                ",
          "         1    0    0    0 NONE                 NONE                ", kFixed, kFixed},
         401, false},
        {"frequency response g over N, with nodes",
         [](dispfile::Builder& b) {
             // As the response is taken over the reference, channel 0 with N becomes denominator
             // type 13 and channel 1 with g numerator type 12.
             b.measurement(11);
             b.setEnum("euOnBnc0", 1).setEnum("euLblBnc0", kLblN);
             b.setEnum("euOnBnc1", 1).setEnum("euLblBnc1", kLblG);
             // The stored direction is an index from which 6 is subtracted in the file: 9 is
             // written as 3 and 5 as -1.
             b.setStr("RespNodeName", "tip").setInt("RespNodeNumber", 7).setEnum("RespNodeDirection", 9);
             b.setStr("RefNodeName", "hammer").setInt("RefNodeNumber", 4321).setEnum("RefNodeDirection", 5);
         },
         {"    4         0    0         0 tip                7   3 hammer          4321  -1",
          "         5       401         1  0.00000E+00  2.56000E+02  0.00000E+00",
          "        18    0    0    0 NONE                 NONE                ",
          "        12    0    0    0 NONE                 NONE                ",
          "        13    0    0    0 NONE                 NONE                ", kFixed},
         401, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        ScratchDir dir;
        dispfile::Builder b;
        row.make(b);
        b.saveTime = {9, 0, 5, 0, 14, 0, 2, 3, 2, 97, 0, 0, 0, 0};  // 3 February 1997, 14:05:09
        Converted c = convert(dir, b, {});
        ASSERT_EQ(c.run.rc, 0);
        // The lines ahead of record 6: the two delimiters and five free-text records, the third of
        // which holds the save time.
        std::vector<std::string> want = {"    -1", "    58", "NONE", "NONE", "03-Feb-97 14:05:09", "NONE", "NONE"};
        want.insert(want.end(), row.records.begin(), row.records.end());
        const int perLine = row.complex ? 3 : 6;
        for (int i = 0; i < row.points; i += perLine) {
            std::string l;
            // The second bound ends the last line early: with 401 points, complex data leaves
            // points 399 and 400 for it, real data points 396 to 400.
            for (int k = i; k < i + perLine && k < row.points; ++k)
                l += row.complex ? e13(rampRe(k)) + e13(rampIm(k)) : e13(rampRe(k));
            want.push_back(l);
        }
        want.push_back("    -1");
        std::vector<std::string> got = crlfLines(c.text);
        // Has to be fatal and come first, because the loop below indexes got by the length of
        // want.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(got[i], want[i]) << "line " << i + 1;
        // The closing "-1" needs its line end as well, or an appended dataset would continue on
        // the same line.
        EXPECT_EQ(c.text.substr(c.text.size() - 2), "\r\n");
    }
}

TEST(UffWriter, SaveTimeLine) {
    struct Row {
        ByteVec saveTime;  // sec, -, min, -, hrs, -, weekday, day, month, year, dos date, dos time
        const char* want;
    } rows[] = {
        {{9, 0, 5, 0, 14, 0, 2, 3, 2, 97, 0, 0, 0, 0}, "03-Feb-97 14:05:09"},
        {{58, 0, 59, 0, 23, 0, 4, 31, 12, 103, 0, 0, 0, 0}, "31-Dec-03 23:59:58"},
        {{0, 0, 0, 0, 0, 0, 0, 1, 0, 90, 0, 0, 0, 0}, "01-?\?\?-90 00:00:00"},
        {{0, 0, 0, 0, 0, 0, 0, 1, 13, 90, 0, 0, 0, 0}, "01-?\?\?-90 00:00:00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.want);
        ScratchDir dir;
        dispfile::Builder b;
        b.measurement(0);
        b.saveTime = row.saveTime;
        Converted c = convert(dir, b, {});
        ASSERT_EQ(c.run.rc, 0);
        std::vector<Dataset> ds;
        ASSERT_TRUE(parseFile(c.text, ds));
        EXPECT_EQ(ds.at(0).date, row.want);
    }
}

TEST(UffWriter, NodeNamesNumbersAndDirections) {
    struct Row {
        const char* label;
        std::vector<std::string> opts;
        // Expected names have exactly ten characters: shorter ones are padded with blanks, and a
        // longer one given by /M is lower-cased and cut, so AVeryLongNodeName becomes
        // "averylongn".
        const char* respName;
        int respNum, respDir;
        const char* refName;
        int refNum, refDir;
        bool nodesInFile;
    } rows[] = {
        {"from the settings", {}, "hammer    ", 12, 1, "base      ", 3, -6, true},
        {"from /M, on a file whose file list predates the node settings",
         {"/Msidriver", "/Msn42", "/Msd12", "/MriAVeryLongNodeName", "/Mrn-5", "/Mrd3"},
         "driver    ", 42, 6, "averylongn", -5, -3, false},
        {"from /M, over the node settings the file holds",
         {"/Msidriver", "/Msd12", "/Mrn-5"},
         "driver    ", 12, 6, "base      ", -5, -6, true},
    };
    // In the /M options s addresses the response node and r the reference node, followed by i for
    // the name, n for the number or d for the direction index. Index 12 is written as 6 and 3 as
    // -3. In the last row, whatever /M does not give keeps the file's value, such as number 12 and
    // the name "base".
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        ScratchDir dir;
        dispfile::Builder b;
        b.measurement(0);
        if (row.nodesInFile) {
            // Direction indices 7 and 0 are written as 1 and -6.
            b.setStr("RespNodeName", "hammer").setInt("RespNodeNumber", 12).setEnum("RespNodeDirection", 7);
            b.setStr("RefNodeName", "base").setInt("RefNodeNumber", 3).setEnum("RefNodeDirection", 0);
        } else {
            // A file list of version 3 holds none of the node settings (they
            // came with version 4), so the /M values stay in force.
            b.listVersion["File List:"] = 3;
            // The settings are laid out once beforehand just to learn where the file list starts;
            // the version is already set by then, so the offsets belong to the layout being
            // patched.
            std::map<std::string, size_t> o;
            b.settings(&o);
            const size_t objs = o.at("list:File List:") + std::strlen("File List:") + 2;
            // objs is captured by value because the patch runs later, when convert() builds the
            // file and this block has ended. It removes 32 bytes, so that the contents agree with
            // the lower list version.
            b.patchSettings = [objs](ByteVec& s) {
                s.erase(s.begin() + static_cast<long>(objs), s.begin() + static_cast<long>(objs + 32));
            };
        }
        Converted c = convert(dir, b, row.opts);
        ASSERT_EQ(c.run.rc, 0);
        std::vector<Dataset> ds;
        ASSERT_TRUE(parseFile(c.text, ds));
        const Dataset& d = ds.at(0);
        EXPECT_EQ(d.respName, row.respName);
        EXPECT_EQ(d.respNum, row.respNum);
        EXPECT_EQ(d.respDir, row.respDir);
        EXPECT_EQ(d.refName, row.refName);
        EXPECT_EQ(d.refNum, row.refNum);
        EXPECT_EQ(d.refDir, row.refDir);
    }
}

TEST(UffWriter, AppendAddsADataset) {
    ScratchDir dir;
    dispfile::Builder spec, pwr;
    spec.measurement(0);
    pwr.measurement(2);
    spec.build().writeTo(dir.file("spec.41d"));
    pwr.build().writeTo(dir.file("pwr.41d"));

    ASSERT_EQ(clitest::run(dir, {"/Ouff", "spec.41d", "out.uff"}).rc, 0);
    // Kept before the second run so that the appended file can be shown to begin with exactly
    // these bytes.
    const std::string first = dir.read("out.uff");
    ASSERT_EQ(clitest::run(dir, {"/Ouff", "/A", "pwr.41d", "out.uff"}).rc, 0);
    const std::string both = dir.read("out.uff");
    ASSERT_GT(both.size(), first.size());
    EXPECT_EQ(both.substr(0, first.size()), first);
    std::vector<Dataset> ds;
    ASSERT_TRUE(parseFile(both, ds));
    ASSERT_EQ(ds.size(), 2u);
    EXPECT_EQ(ds[0].funcType, 12);
    EXPECT_EQ(ds[1].funcType, 2);

    // Without /A the file is written anew.
    ASSERT_EQ(clitest::run(dir, {"/Ouff", "pwr.41d", "out.uff"}).rc, 0);
    // parseFile() appends to the vector, so the two datasets from before must go first.
    ds.clear();
    ASSERT_TRUE(parseFile(dir.read("out.uff"), ds));
    ASSERT_EQ(ds.size(), 1u);
    EXPECT_EQ(ds[0].funcType, 2);
}

TEST(UffWriter, RefusedDisplays) {
    const char* const kBadMeas = "Translation of this measurement type to UFF is not supported";
    struct Row {
        const char* label;
        std::function<void(dispfile::Builder&)> make;
        const char* message;
    };
    const std::vector<Row> rows = {
        {"orbit", [](dispfile::Builder& b) { b.measurement(8); }, kBadMeas},
        {"swept-sine normalised variance", [](dispfile::Builder& b) { b.measurement(44).sweepPoints(10); }, kBadMeas},
        {"order RPM profile", [](dispfile::Builder& b) { b.measurement(61); }, kBadMeas},
        {"order orbit", [](dispfile::Builder& b) { b.measurement(62); }, kBadMeas},
        {"histogram", [](dispfile::Builder& b) { b.measurement(72); }, kBadMeas},
        {"waterfall slice",
         [](dispfile::Builder& b) {
             b.measurement(0);
             // Starts from the regular measurement definition of the row and changes only the axis
             // byte, so that the slice axis is the one reason for refusal.
             ByteVec md = dispfile::measDefBytes(b.row());
             md[3] = dispfile::kAxWFSlice;
             b.measDefField = md;
             b.trace = dispfile::ramp(20);  // slice points
         },
         "Translation of this waterfall slice to UFF is not supported"},
        {"no points",
         [](dispfile::Builder& b) {
             b.measurement(47).sweepPoints(10);
             // Word 0 of the trace header is the point count; zero makes the trace empty although
             // the display itself is of a sweep.
             b.traceWord0 = 0;
         },
         "No data to extract"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        ScratchDir dir;
        dispfile::Builder b;
        row.make(b);
        Converted c = convert(dir, b, {});
        // The exit code, the message and the absence of the file are checked separately, so a
        // failing row shows which of them went wrong.
        EXPECT_EQ(c.run.rc, 1);
        EXPECT_TRUE(logged(c.run, row.message));
        // Refused before any line of the dataset: no stub is left.
        EXPECT_FALSE(dir.exists("in.uff"));
    }
}

// ---------------------------------------------------------------------------
// The waterfall path, in-process: a reader that hands out the trace records
// of a file one at a time, as a waterfall's measurement vectors are laid out
// (32 header words, word 0 the point count p, then p complex points).

#include "base/errlog.h"
#include "capture/wfrd.h"
#include "capture/wfrd.h"
#include "display/trcrd.h"
#include "display/uffwrt.h"
#include "settings/actlist.h"
#include "settings/startup.h"

namespace {

// Stands in for the waterfall file: fetch opens a file of trace records and
// makes `count` of them the traces to read.
class TraceRecordReader : public CWaterFallReader {
public:
    // The count is independent of what the file holds. Asking for more traces than are stored is
    // how the tests provoke a read failure partway through.
    explicit TraceRecordReader(short count) : mCount(count) {}
    short fetch(const char* fileName) override {
        if (openfile(fileName)) return 1;
        // Set only after the file has opened; fetch returns 1 on failure and 0 on success.
        mTrcsToRead = mCount;
        return 0;
    }

private:
    short mCount;
};

// Trace k: point i = (1000 k + i + 1, k).
ByteVec traceRecords(int traces, int points) {
    ByteVec b;
    for (int k = 0; k < traces; ++k) {
        dispfile::put32(b, static_cast<uint32_t>(points));
        // Starts at 1 because word 0, the point count, is already written. With 512 points a trace
        // takes 128 header bytes and 4096 data bytes.
        for (int w = 1; w < 32; ++w) dispfile::put32(b, 0);
        for (int i = 0; i < points; ++i) {
            // The real part identifies both trace and point: point 0 of trace 2 is 2001. A trace
            // read twice or out of order therefore shows in the values.
            dispfile::putF32(b, static_cast<float>(1000 * k + i + 1));
            dispfile::putF32(b, static_cast<float>(k));
        }
    }
    return b;
}

// Runs the writer over `stored` trace records of which `count` are to be
// read, after loading an "FFT 1" display (512 points a trace, 401 shown).
struct WaterfallRun {
    short result;
    std::string text;
};
WaterfallRun writeWaterfall(int stored, short count) {
    ScratchDir dir;
    // The log is a global object shared with other tests, so its file name is saved here and
    // restored before returning.
    const std::string oldLog = elog.getFileName();
    elog.setFileName(dir.file("log.txt").c_str());
    // Paired with GetCapturedStdout() at the end; a return in between would leave the capture
    // running for the next test.
    testing::internal::CaptureStdout();

    // The settings are global state that earlier tests may have changed, so they are set up afresh
    // before the display is loaded.
    InitialLord.initialize();
    resetAllLists();
    dispfile::Builder b;
    b.measurement(0);
    b.build().writeTo(dir.file("in.41d"));
    CTraceReader display;
    // Loads the settings that the writer later works from; the trace records themselves carry only
    // a point count and data. A non-fatal check is used because the ASSERT macros need a function
    // returning void.
    EXPECT_EQ(display.fetch(dir.file("in.41d").c_str()), 0);
    display.finish();

    dispfile::Built records;
    records.bytes = traceRecords(stored, 512);
    records.writeTo(dir.file("in.41w"));
    TraceRecordReader reader(count);
    EXPECT_EQ(reader.fetch(dir.file("in.41w").c_str()), 0);

    // The writer works through a pointer to the reader, so the reader must outlive it and is
    // finished after it.
    CUffWriter writer(&reader);
    WaterfallRun run;
    run.result = writer.spit(dir.file("out.uff").c_str());
    writer.finish();
    reader.finish();
    run.text = dir.read("out.uff");
    elog.setFileName(oldLog.c_str());
    testing::internal::GetCapturedStdout();
    return run;
}

}  // namespace

TEST(UffWriter, WaterfallWritesOneDatasetPerTrace) {
    WaterfallRun run = writeWaterfall(5, 5);
    EXPECT_EQ(run.result, 0);
    std::vector<Dataset> ds;
    ASSERT_TRUE(parseFile(run.text, ds));
    ASSERT_EQ(ds.size(), 5u);
    for (size_t k = 0; k < ds.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(ds[k].funcType, 12);
        EXPECT_EQ(ds[k].n, 401);
        // Value 0 is the real part of point 0 and value 1 its imaginary part, the trace number.
        // Value 800 is the real part of point 400, the last one written, although each stored
        // trace has 512 points.
        EXPECT_EQ(ds[k].values.front(), shown(1000.0 * static_cast<double>(k) + 1));
        EXPECT_EQ(ds[k].values[1], shown(static_cast<double>(k)));
        EXPECT_EQ(ds[k].values[800], shown(1000.0 * static_cast<double>(k) + 401));
    }
}

// A trace that cannot be read fails the whole output: the datasets written
// before it are not left behind.
TEST(UffWriter, WaterfallStopsAtTheFirstTraceThatCannotBeRead) {
    // Three traces are stored and five asked for, so the first three can be read and the fourth
    // fails.
    WaterfallRun run = writeWaterfall(3, 5);
    EXPECT_EQ(run.result, 1);
    EXPECT_TRUE(run.text.empty());
}
