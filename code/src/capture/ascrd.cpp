#include "capture/ascrd.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/errlog.h"

namespace {
const char kInputType[] = "Input File Type: Ascii float data";
const char kInvalidFloat[] = "invalid float encountered: ";
const char kOutOfRange[] = "Value out of range";

// Fills the value buffer before each read, marking the bytes the value and
// its terminating zero do not reach.
const char kUnread = 0x7F;

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
}  // namespace

short CAsciiReader::fetch(const char* fileName) {
    if (openfile(fileName)) return 1;
    elog << kInputType << endl;
    elog << endl;
    mDoingZeroPad = 0;
    mRangeScaleFactor = std::pow(10.0, gCapArbInfo.mChRng[0] / 20.0);
    return 0;
}

bool CAsciiReader::parseDecimal(const char* text, double& v) {
    // The number's own grammar is checked first: the library conversion
    // would also take "nan", "inf" and hexadecimal forms.
    const char* p = text;
    if (*p == '+' || *p == '-') ++p;
    int digits = 0;
    while (isDigit(*p)) ++p, ++digits;
    if (*p == '.') {
        ++p;
        while (isDigit(*p)) ++p, ++digits;
    }
    if (digits == 0) return false;
    if (*p == 'e' || *p == 'E') {
        ++p;
        if (*p == '+' || *p == '-') ++p;
        if (!isDigit(*p)) return false;
        while (isDigit(*p)) ++p;
    }
    if (*p) return false;
    // The exact conversion of the standard library, several times faster
    // than strtod; a value beyond double's range (which it refuses) is left
    // to strtod, whose infinity or zero the caller judges.
    const char* b = text[0] == '+' ? text + 1 : text;
    const std::from_chars_result r = std::from_chars(b, p, v);
    if (r.ec == std::errc() && r.ptr == p) return true;
    char* end = nullptr;
    v = std::strtod(text, &end);
    return end && *end == 0;
}

int32_t CAsciiReader::toFixed(double e) {
    const double x = e * kFixScale + (e > 0 ? 0.5 : -0.5);
    return static_cast<int32_t>(x);
}

short CAsciiReader::fetchNextBlk(int32_t* buf) {
    char text[kValLen + 1];
    for (int32_t i = 0; i < capfile::kBlkSamples; ++i) {
        if (mDoingZeroPad || !mSoc) {
            buf[i] = 0;
            continue;
        }
        // Bytes the value does not reach keep a mark, so that a zero byte
        // inside the value (a UTF-16 list, a binary file) is told from its
        // end: it would otherwise cut the value short or read as the end of
        // the list, and the rest of the record would silently be zeros.
        std::memset(text, kUnread, sizeof text);
        short r = mSoc->getVal(text, kValLen);
        if (r > eValEnd) return r;  // a stream error or a value too long
        if (r == eValEnd) mDoingZeroPad = 1;
        size_t end = sizeof text;
        while (end > 0 && text[end - 1] == kUnread) --end;
        const size_t len = end > 0 ? end - 1 : 0;  // text[len] is the terminating zero
        if (std::memchr(text, 0, len)) {
            std::string shown;
            for (size_t k = 0; k < len; ++k) shown += text[k] ? std::string(1, text[k]) : std::string("\\0");
            elog << kInvalidFloat << shown << endl;
            return 1;
        }
        if (!text[0]) {
            mDoingZeroPad = 1;
            buf[i] = 0;
            continue;
        }
        double v = 0.0;
        if (!parseDecimal(text, v)) {
            elog << kInvalidFloat << text << endl;
            return 1;
        }
        const double e = v / mRangeScaleFactor;
        if (!(std::fabs(e) <= kMaxFraction)) {
            elog << kOutOfRange << endl;
            return 1;
        }
        buf[i] = toFixed(e);
    }
    return 0;
}
