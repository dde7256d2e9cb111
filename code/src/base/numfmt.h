// A printf format of one double, parsed once and applied to many values.
// The exponent conversions (%e and %E with the flags '-', '+', ' ' and '0',
// a width and a precision, plain text around them) are produced without
// printf, byte for byte as printf gives them; any other format is handed to
// snprintf. The text outputs print millions of values, and printf's own
// parsing and conversion are most of their cost.
#pragma once

#include <cstddef>
#include <string>

class CNumberFormat {
public:
    // The format fmt: printf text with exactly one conversion of a double
    // (the caller checks that; any other text is only ever given to snprintf).
    explicit CNumberFormat(const std::string& fmt = "%14.6e");

    const std::string& text() const { return mFmt; }
    // True when values are formatted without printf.
    bool fast() const { return mFast; }

    // Appends v as snprintf(fmt, v) gives it.
    void append(std::string& out, double v) const;
    // v as snprintf(fmt, v) gives it.
    std::string format(double v) const;

    // Longest output of the fast path: precision and width are capped so
    // that a value always fits a small buffer on the stack.
    static constexpr int kMaxPrecision = 60;
    static constexpr int kMaxWidth = 120;

private:
    // Writes the formatted value to buf (room for kBufSize bytes); its length.
    std::size_t formatFast(char* buf, double v) const;
    void appendSlow(std::string& out, double v) const;

    static constexpr std::size_t kBufSize = kMaxPrecision + kMaxWidth + 16;

    std::string mFmt;
    bool mFast = false;
    std::string mPrefix, mSuffix;  // the plain text around the conversion
    int mWidth = 0;
    int mPrecision = 6;
    bool mUpper = false;  // %E
    bool mLeft = false;   // '-'
    bool mPlus = false;   // '+'
    bool mSpace = false;  // ' '
    bool mZero = false;   // '0'
};
