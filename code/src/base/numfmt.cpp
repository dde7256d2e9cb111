/*
 * Formats doubles by a printf text that the constructor takes apart once into prefix, flags,
 * width, precision and suffix. If the text fits the supported exponent form, append joins prefix,
 * converted value and suffix; otherwise it passes the whole text to snprintf. The parsed pieces
 * count only when the fast flag is set.
 */
#include "base/numfmt.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads up to three digits at p (printf's widths and precisions here); -1
// when there are more.
int readNumber(const char*& p) {
    // No digits at all give 0, which suits both a missing width and the precision of "%.e". The -1
    // for longer numbers fails the constructor's range test.
    int v = 0, digits = 0;
    while (isDigit(*p)) {
        if (++digits > 3) return -1;
        v = v * 10 + (*p++ - '0');
    }
    return v;
}

}  // namespace

CNumberFormat::CNumberFormat(const std::string& fmt) : mFmt(fmt) {
    // The fast path takes plain text (with "%%"), one conversion of the form
    // %[-+ 0]*[width][.precision][l](e|E), and plain text again.
    std::string* text = &mPrefix;
    int conversions = 0;
    bool ok = true;
    for (const char* p = mFmt.c_str(); *p; ++p) {
        if (*p != '%') {
            *text += *p;
            continue;
        }
        ++p;
        if (*p == '%') {
            *text += '%';
            continue;
        }
        // A second conversion leaves the count at 2, which rules out the fast path below.
        if (++conversions > 1) break;
        for (;; ++p) {
            if (*p == '-') mLeft = true;
            else if (*p == '+') mPlus = true;
            else if (*p == ' ') mSpace = true;
            else if (*p == '0') mZero = true;
            else break;
        }
        mWidth = readNumber(p);
        if (*p == '.') {
            ++p;
            mPrecision = readNumber(p);
        }
        if (*p == 'l') ++p;
        ok = mWidth >= 0 && mWidth <= kMaxWidth && mPrecision >= 0 && mPrecision <= kMaxPrecision &&
             (*p == 'e' || *p == 'E');
        // Leaving here also keeps p from running past the terminator when the text ends inside a
        // conversion, as in "%12".
        if (!ok) break;
        mUpper = *p == 'E';
        text = &mSuffix;
    }
    mFast = ok && conversions == 1;
    // As in printf, '-' overrides '0'.
    if (mLeft) mZero = false;
}

std::size_t CNumberFormat::formatFast(char* buf, double v) const {
    // The longest body is 67 characters: one digit, a point, 60 decimals and an exponent such as
    // "e+308".
    char body[kMaxPrecision + 16];
    char* end;
    const bool finite = std::isfinite(v);
    if (finite) {
        // The magnitude is converted without its sign, so that zero padding can go between sign
        // and digits.
        end = std::to_chars(body, body + sizeof body, std::fabs(v), std::chars_format::scientific, mPrecision).ptr;
        if (mUpper) {
            // The exponent's letter is the last non-digit but its sign.
            char* e = end - 3;
            while (*e != 'e') --e;
            *e = 'E';
        }
    } else {
        const char* word = std::isnan(v) ? (mUpper ? "NAN" : "nan") : (mUpper ? "INF" : "inf");
        std::memcpy(body, word, 3);
        end = body + 3;
    }
    const std::size_t bodyLen = static_cast<std::size_t>(end - body);

    char sign = 0;
    // signbit also catches negative zero, which a comparison with 0 would miss.
    if (std::signbit(v)) sign = '-';
    else if (mPlus) sign = '+';
    else if (mSpace) sign = ' ';

    const std::size_t len = bodyLen + (sign ? 1 : 0);
    // For -1.5, "%12.3e" has a length of 10 and a pad of 2, giving two leading spaces; "%012.3e"
    // gives "-001.500e+00". Infinities and NaNs are padded with spaces even under '0'.
    const std::size_t pad = static_cast<std::size_t>(mWidth) > len ? static_cast<std::size_t>(mWidth) - len : 0;
    char* o = buf;
    if (pad && !mLeft && !(mZero && finite)) {
        std::memset(o, ' ', pad);
        o += pad;
    }
    if (sign) *o++ = sign;
    if (pad && mZero && finite) {
        std::memset(o, '0', pad);
        o += pad;
    }
    std::memcpy(o, body, bodyLen);
    o += bodyLen;
    if (pad && mLeft) {
        std::memset(o, ' ', pad);
        o += pad;
    }
    return static_cast<std::size_t>(o - buf);
}

void CNumberFormat::appendSlow(std::string& out, double v) const {
    char small[64];
    const int n = std::snprintf(small, sizeof small, mFmt.c_str(), v);
    if (n <= 0) return;
    // snprintf returns the length without the terminator, so a result of exactly 64 characters
    // needs the larger buffer.
    if (static_cast<std::size_t>(n) < sizeof small) {
        out.append(small, static_cast<std::size_t>(n));
        return;
    }
    std::vector<char> big(static_cast<std::size_t>(n) + 1);
    std::snprintf(big.data(), big.size(), mFmt.c_str(), v);
    out.append(big.data(), static_cast<std::size_t>(n));
}

void CNumberFormat::append(std::string& out, double v) const {
    if (!mFast) {
        appendSlow(out, v);
        return;
    }
    char buf[kBufSize];
    const std::size_t n = formatFast(buf, v);
    out += mPrefix;
    out.append(buf, n);
    out += mSuffix;
}

std::string CNumberFormat::format(double v) const {
    std::string s;
    append(s, v);
    return s;
}
