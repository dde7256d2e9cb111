// Frequencies as fixed-point counts and engineering-prefix formatting.
//
// A `freq` counts 1/4096 of a nominal hertz; the frequency base decides what
// a count is worth (base 1: 1/4096 Hz, full span 102400 Hz; base 0:
// 1/4194.304 Hz, full span 100000 Hz). The unit tables below are plain
// constant-initialized aggregates, so parameter objects may read them while
// the program starts.
#pragma once

#include <cstdint>

// Counts of the full span and of the sampling rate, and two powers of two
// the grids use.
constexpr uint32_t fullSpan = 102400u * 4096u;    // 419430400
constexpr uint32_t sampleRate = 262144u * 4096u;  // 1073741824
constexpr uint32_t T19 = 524288u;
constexpr uint32_t T22 = 4194304u;

// Hertz per count on the 102.4 kHz base (1) and on the 100 kHz base (0).
constexpr double fc102 = 1.0 / 4096.0;
constexpr double fc100 = 1.0 / 4194.304;

// Hertz per count of a frequency base: 0 is the 100 kHz base, any other
// value the 102.4 kHz base.
constexpr double hzPerCount(short base) { return base == 0 ? fc100 : fc102; }

class freq {
public:
    constexpr freq() : fbin(0), fdbl(0.0) {}
    constexpr explicit freq(uint32_t counts) : fbin(counts), fdbl(0.0) {}

    // The count itself.
    void setF(unsigned long counts) { fbin = static_cast<uint32_t>(counts); }
    // fd hertz on base `base`, rounded half away from zero to a count; a
    // negative frequency keeps its 32-bit two's-complement pattern. Values
    // beyond the 32-bit range saturate, not-a-number gives 0.
    void setF(double fd, short base);
    // Hertz of the count on base bs, also kept in fdbl.
    double makeDouble(short bs);
    // Text of the frequency on base bs (RPM when rpmFreq is on) with maxlen
    // significant digits; with `units` set an engineering prefix and the unit
    // text follow. Writes tstr (kUnitFmtLen bytes) and returns it.
    char* getStr(char* tstr, short bs, short maxlen, short units);

    freq operator+(const freq& o) const { return freq(fbin + o.fbin); }
    freq operator-(const freq& o) const { return freq(fbin - o.fbin); }
    freq operator*(unsigned long m) const { return freq(static_cast<uint32_t>(fbin * m)); }
    // Division by 0 gives 0.
    freq operator/(unsigned long d) const { return freq(d == 0 ? 0u : static_cast<uint32_t>(fbin / d)); }
    freq& operator+=(const freq& o) { fbin += o.fbin; return *this; }
    freq& operator-=(const freq& o) { fbin -= o.fbin; return *this; }
    bool operator<(const freq& o) const { return fbin < o.fbin; }
    bool operator<=(const freq& o) const { return fbin <= o.fbin; }
    bool operator>(const freq& o) const { return fbin > o.fbin; }
    bool operator>=(const freq& o) const { return fbin >= o.fbin; }
    bool operator==(const freq& o) const { return fbin == o.fbin; }
    bool operator!=(const freq& o) const { return fbin != o.fbin; }

    uint32_t fbin;
    union {
        uint16_t fint[2];
        double fdbl;
    };
};

// One engineering prefix: its text, its multiplier and flags. A table ends
// with the entry whose multiplier is 0; its text is the unit of a zero.
struct UNIT_SPEC {
    const char* unitStr;
    double uVal;
    int32_t flags;
};

// ATOMIC_UNIT, one factor of a measurement's unit, is declared with the
// measurement definitions in model/disp_m.h.

extern const UNIT_SPEC freqUnits[6];
extern const UNIT_SPEC rpmUnits[7];
extern const UNIT_SPEC timeUnits[6];
extern const UNIT_SPEC OrderFreqUnits[6];
extern const UNIT_SPEC OrderTimeUnits[6];
extern const UNIT_SPEC histoVoltUnits[6];
extern const UNIT_SPEC uUnits[9];
extern const UNIT_SPEC xUnits[9];

// Rounding guard by significant digits 0..12: 1 - 5 x 10^-(digits + 1).
extern const double SigModList[13];

// A unit a setting can be shown in: text, multiplier and dB offset; flags
// bit 0 marks a dB unit, bit 1 a unit scaled by the engineering units.
struct UNIT_CHOICE {
    const char* text;
    double mult;
    double offset;
    int32_t flags;
};
constexpr int32_t kUcDb = 0x1;
constexpr int32_t kUcEu = 0x2;

// The unit choices of one kind of setting and the choice in force at start.
struct UNIT_LIST {
    const char* name;
    const UNIT_CHOICE* choices;
    short count;
    short defChoice;
};

extern const UNIT_CHOICE inpRngUnits[1];
extern const UNIT_CHOICE trigLevUnits[1];
extern const UNIT_CHOICE histLenUnits[4];

// Entries of allUnits.
enum EUnitListId { eInpRngUnitList = 0, eTrigLevUnitList = 1, eHistLenUnitList = 2, eUnitListCount = 3 };
extern const UNIT_LIST allUnits[eUnitListCount];

// Size of the buffers unitFormat and freq::getStr write (texts are cut to
// fit, never overrun).
constexpr int kUnitFmtLen = 32;

// Formats y with the prefix of table us that leaves the mantissa below
// 1000 after rounding to sigFig digits (0..12; other values are clamped).
// flags bit 0: number only; bit 1: fixed-point "%.*f" instead of "%.*g".
// Writes str (kUnitFmtLen bytes) and returns the prefix text used ("" for
// infinities, which print as "-inf" / "+inf").
const char* unitFormat(char* str, double y, const UNIT_SPEC* us, short sigFig, short flags);
