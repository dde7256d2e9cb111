/*
 * Turns hertz into 32-bit counts and back, and prints numbers with the engineering prefix that
 * suits their size. freq::getStr gets hertz from the count through makeDouble, then hands them
 * with a prefix table to unitFormat, which picks the prefix, scales the value and appends the unit
 * text. The tables and unit lists are constants, and the order of their entries is part of how
 * they work.
 */
#include "model/util.h"

#include <cmath>
#include <cstdio>

#include "settings/actlist.h"



// Multipliers must fall from entry to entry, because unitFormat stops at the first one that is not
// above the value.
const UNIT_SPEC freqUnits[6] = {
    {"MHz", 1e6, 0}, {"kHz", 1e3, 0}, {"Hz", 1.0, 0}, {"mHz", 1e-3, 0}, {"microHz", 1e-6, 0},
    {"Hz", 0.0, 0},
};
const UNIT_SPEC rpmUnits[7] = {
    {"MRPM", 1e6, 0},     {"kRPM", 1e3, 0}, {"RPM", 1.0, 0}, {"mRPM", 1e-3, 0},
    {"microRPM", 1e-6, 0}, {"nRPM", 1e-9, 0}, {"RPM", 0.0, 0},
};
const UNIT_SPEC timeUnits[6] = {
    {"Ms", 1e6, 0}, {"ks", 1e3, 0}, {"s", 1.0, 0}, {"ms", 1e-3, 0}, {"micro s", 1e-6, 0},
    {"s", 0.0, 0},
};
const UNIT_SPEC OrderFreqUnits[6] = {
    {"MOrder", 1e6, 0}, {"kOrder", 1e3, 0},     {"Order", 1.0, 0},
    {"mOrder", 1e-3, 0}, {"microOrder", 1e-6, 0}, {"Order", 0.0, 0},
};
const UNIT_SPEC OrderTimeUnits[6] = {
    {"MRev", 1e6, 0}, {"kRev", 1e3, 0}, {"Rev", 1.0, 0}, {"mRev", 1e-3, 0}, {"microRev", 1e-6, 0},
    {"Rev", 0.0, 0},
};
const UNIT_SPEC histoVoltUnits[6] = {
    {"MV", 1e6, 0}, {"kV", 1e3, 0}, {"V", 1.0, 0}, {"mV", 1e-3, 0}, {"microV", 1e-6, 0},
    {"V", 0.0, 0},
};
const UNIT_SPEC uUnits[9] = {
    {"G", 1e9, 0},      {"M", 1e6, 0}, {"k", 1e3, 0},  {"", 1.0, 0}, {"m", 1e-3, 0},
    {"micro", 1e-6, 0}, {"n", 1e-9, 0}, {"p", 1e-12, 0}, {"", 0.0, 0},
};
const UNIT_SPEC xUnits[9] = {
    {"Gx", 1e9, 0},       {"Mx", 1e6, 0}, {"kx", 1e3, 0},  {"x", 1.0, 0}, {"mx", 1e-3, 0},
    {"micro x", 1e-6, 0}, {"nx", 1e-9, 0}, {"px", 1e-12, 0}, {"", 0.0, 0},
};

const double SigModList[13] = {
    0.5,        0.95,        0.995,        0.9995,        0.99995,        0.999995,      0.9999995,
    0.99999995, 0.999999995, 0.9999999995, 0.99999999995, 0.999999999995, 0.9999999999995,
};

const UNIT_CHOICE inpRngUnits[1] = {{"dBVpk", 1.0, 0.0, kUcDb}};
const UNIT_CHOICE trigLevUnits[1] = {{"%", 1.0, 0.0, 0}};
const UNIT_CHOICE histLenUnits[4] = {
    {"samples", 1.0, 0.0, 0},
    {"records", 1024.0, 0.0, 0},
    {"micro s", 1e-6, 0.0, 0},
    {"mS", 0.001, 0.0, 0},
};

// Entries are indexed by EUnitListId, so both orders must match. The last field indexes the
// choices: Histogram Length starts with entry 2, "micro s".
const UNIT_LIST allUnits[eUnitListCount] = {
    {"Input Range", inpRngUnits, 1, 0},
    {"Trigger Level", trigLevUnits, 1, 0},
    {"Histogram Length", histLenUnits, 4, 2},
};

namespace {

// The largest float32 stands for an infinite value.
constexpr double kFloatMax = 3.4028234663852886e38;

bool rpmShown() { return rpmFreq.getData(kLive) != 0; }

}  // namespace

void freq::setF(double fd, short base) {
    fdbl = fd;
    double c = fd / hzPerCount(base);
    // Not-a-number fails the range comparisons below and would reach the integer cast, which is
    // undefined for it.
    if (std::isnan(c)) {
        fbin = 0;
        return;
    }
    c = c < 0 ? std::ceil(c - 0.5) : std::floor(c + 0.5);
    // Negative counts keep their two's-complement pattern; anything beyond
    // 32 bits saturates.
    if (c >= 4294967295.0) {
        fbin = 0xFFFFFFFFu;
    } else if (c <= -2147483648.0) {
        fbin = 0x80000000u;
    } else {
        // The step through int64_t makes negatives well defined: -1 Hz on base 1 is -4096 counts
        // and becomes 0xFFFFF000.
        fbin = static_cast<uint32_t>(static_cast<int64_t>(c));
    }
}

double freq::makeDouble(short bs) {
    fdbl = fbin * hzPerCount(bs);
    return fdbl;
}

char* freq::getStr(char* tstr, short bs, short maxlen, short units) {
    double v = makeDouble(bs);
    const UNIT_SPEC* table = freqUnits;
    if (rpmShown()) {
        v *= 60.0;
        if (maxlen > 5) maxlen = 5;
        table = rpmUnits;
    }
    if (maxlen < 0) maxlen = 0;
    if (maxlen > 12) maxlen = 12;
    if (units) {
        unitFormat(tstr, v, table, maxlen, 0);
    } else {
        std::snprintf(tstr, kUnitFmtLen, "%.*g", maxlen, v);
    }
    return tstr;
}

const char* unitFormat(char* str, double y, const UNIT_SPEC* us, short sigFig, short flags) {
    if (sigFig < 0) sigFig = 0;
    if (sigFig > 12) sigFig = 12;
    bool neg = y < 0;
    double a = std::fabs(y);
    if (a >= kFloatMax) {
        std::snprintf(str, kUnitFmtLen, "%cinf", neg ? '-' : '+');
        return "";
    }
    const char* text = "";
    if (us) {
        // Dividing by the guard picks the prefix by the rounded value. With 3 digits 999.6 Hz
        // gives g = 1000.1, so kHz is chosen and the text is "1 kHz"; 999.4 Hz gives 999.9 and
        // stays "999 Hz".
        double g = a / SigModList[sigFig];
        int i = 0;
        while (us[i].uVal != 0 && us[i].uVal > g) ++i;
        // With timeUnits 2e-8 s prints as "0.02 micro s", but 0 as "0 s".
        if (us[i].uVal == 0) {
            // Below the smallest prefix: use the smallest one, except for a
            // zero, which takes the terminator's text.
            if (a != 0 && i > 0) --i;
        }
        if (us[i].uVal != 0) a /= us[i].uVal;
        text = us[i].unitStr;
    }
    double v = neg ? -a : a;
    const char* fmt = (flags & 2) ? "%.*f" : "%.*g";
    int n = std::snprintf(str, kUnitFmtLen, fmt, static_cast<int>(sigFig), v);
    // n is the length the full number needs, so this test keeps str + n inside the buffer. An
    // empty unit text still adds the space.
    if (!(flags & 1) && n >= 0 && n < kUnitFmtLen) {
        std::snprintf(str + n, kUnitFmtLen - n, " %s", text);
    }
    return text;
}
