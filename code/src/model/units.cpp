#include "model/units.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/mathl.h"
#include "model/input.h"
#include "settings/actlist.h"

char atomList[kAtomCount][kAtomNameLen + 1] = {"", "V", "V", "V", "V", "s", "count", "V", "V", "V"};

const short unitFactor[9] = {1, 1, 2, 1, 1, 1, 1, 1, 1};

char unitList0[2][kUnitTextLen + 1] = {"Vpk", "Vrms"};
char unitList1[2][kUnitTextLen + 1] = {"Vpk", "Vrms"};

//                                      m/s^2  m/s   m     in/s^2      in/s        in          mil         g
const short uMap[kTdcrLabels] = {0, 0, 0, 1, 1, 1, 2, 3};
const float uScale[kTdcrLabels] = {1.0f, 1.0f, 1.0f, 39.370079f, 39.370079f, 39.370079f, 39370.078f, 0.1020408f};
const short euLblPwr[kTdcrLabels] = {2, 1, 0, 2, 1, 0, 0, 2};

namespace {

// The unit texts as an enumeration table, and one range per display.
const char* const unitTexts0[2] = {unitList0[0], unitList0[1]};
const char* const unitTexts1[2] = {unitList1[0], unitList1[1]};
rngEnumRange unitRngList0[1] = {{0, 1, 0}};
rngEnumRange unitRngList1[1] = {{0, 1, 0}};

constexpr short kMaxAtomsPerUnit = 20;
constexpr float kDbSplOffset = 93.9794f;

short disp(short dch) { return dch == 1 ? 1 : 0; }

bool isPhaseView(short v) { return v == ePHASEView || v == eUPHASEView; }

// unitFactor of a view; a view outside the table counts as 1.
short viewFactor(short view) { return view >= 0 && view < 9 ? unitFactor[view] : 1; }

// Appends s to dst, keeping dst within cap characters.
void append(char* dst, const char* s, std::size_t cap = kUnitTextLen) {
    std::size_t n = std::strlen(dst);
    while (*s && n < cap) dst[n++] = *s++;
    dst[n] = '\0';
}

void copyName(char* dst, const char* s) {
    dst[0] = '\0';
    append(dst, s, kAtomNameLen);
}

// Text of an EU label: the user label for "USER", "EU" for a label outside
// the list.
const char* euLabelText(short dch, short bnc, short lbl) {
    if (lbl == kUserEuLabel) return getUserLbl(dch, bnc)->getData(kLive);
    if (lbl >= 0 && lbl < kUserEuLabel) return euLblLst[lbl];
    return "EU";
}

// Transducer target of an input, or -1 when no conversion applies.
short tdcrTarget(short dch, short bnc) {
    if (!tdcrCvrtCC(dch, bnc)) return -1;
    const short t = getTdcrCnvrt(dch, bnc)->getData(kLive);
    return t >= 0 && t < kTdcrLabels ? t : -1;
}

// The current measurement's unit of display dch.
const ATOMIC_UNIT* measUnits(short dch) { return fftMeas[disp(dch)].getMeasDef(-1, 1)->units; }

// Calls fn(input, target, label) for each input of display dch whose
// transducer conversion applies.
template <class Fn> void forConvertedInputs(short dch, Fn fn) {
    for (short i = 0; i < 2; ++i) {
        const short t = tdcrTarget(dch, i);
        if (t < 0) continue;
        fn(i, t, getEuLbl(dch, i)->getData(kLive));
    }
}

// Calls fn(input, power) for each atom of display dch's measurement unit
// that is an input's converted unit (atom 2 input 0, atom 4 input 1).
template <class Fn> void forInputAtoms(short dch, Fn fn) {
    const ATOMIC_UNIT* u = measUnits(dch);
    for (short k = 0; k < kMaxAtomsPerUnit && u[k].pwr != 0; ++k) {
        if (u[k].atom == 2) fn(0, u[k].pwr);
        if (u[k].atom == 4) fn(1, u[k].pwr);
    }
}

void setAtomNames(short dch) {
    for (short i = 0; i < 2; ++i) {
        char* eu = atomList[1 + 2 * i];
        char* cv = atomList[2 + 2 * i];
        if (getEuOn(dch, i)->getData(kLive) == 0) {
            copyName(eu, "V");
            copyName(cv, "V");
            continue;
        }
        const short lbl = getEuLbl(dch, i)->getData(kLive);
        copyName(eu, euLabelText(dch, i, lbl));
        const short t = tdcrTarget(dch, i);
        copyName(cv, t >= 0 ? euLblLst[t] : eu);
    }
}

// Appends "^2" or "^n" for |p| of 2 or more.
void appendPower(char* dst, int p) {
    if (p < 0) p = -p;
    if (p == 2) {
        append(dst, "^2");
    } else if (p > 2) {
        char b[16];  // room for any int
        std::snprintf(b, sizeof b, "^%d", p);
        append(dst, b);
    }
}

// Text of a merged unit list: each atom with non-zero power, a "/" before
// negative ones, `suffix` after the last one.
void appendAtoms(char* dst, const ATOMIC_UNIT* m, short n, const char* suffix) {
    short last = -1;
    for (short i = 0; i < n; ++i)
        if (m[i].pwr != 0) last = i;
    for (short i = 0; i <= last; ++i) {
        if (m[i].pwr == 0) continue;
        if (m[i].pwr < 0) append(dst, "/");
        append(dst, atomList[m[i].atom]);
        if (i == last) append(dst, suffix);
        appendPower(dst, m[i].pwr);
    }
}

}  // namespace

unitParAction::unitParAction(short aCh, uint32_t flgs, short bprior)
    : rngEnumAction(aCh == 1 ? unitRngList1 : unitRngList0, 1, 0, 0, 1,
                    aCh == 1 ? unitTexts1 : unitTexts0, aCh, bprior, flgs) {}

short unitParAction::getRegistrationData() {
    const short d = dispCh();
    return packUnitReg(dbUnits[d].getData(kLive), pkUnits[d].getData(kLive),
                       phaseUnits[d].getData(kLive));
}

void unitParAction::setRegistrationData(short r) {
    const short d = dispCh();
    const unsigned u = static_cast<uint16_t>(r);
    const short db = static_cast<short>(u & 3u);
    const short pk = static_cast<short>((u >> 2) & 3u);
    const short ph = static_cast<short>(u >> 4);
    dbUnits[d].setData(db, NEVER_ACT);
    pkUnits[d].setData(pk, NEVER_ACT);
    phaseUnits[d].setData(ph <= 1 ? ph : 0, NEVER_ACT);
}

float unitParAction::getTdcrFctr() {
    const short d = dispCh();
    float f[2] = {1.0f, 1.0f};
    forConvertedInputs(d, [&f](short i, short t, short lbl) {
        if (uMap[lbl] != uMap[t]) f[i] = uScale[t] / uScale[lbl];
    });
    if (f[0] == 1.0f && f[1] == 1.0f) return 1.0f;
    double r = 1.0;
    forInputAtoms(d, [&](short i, int p) { r *= std::pow(static_cast<double>(f[i]), p); });
    return DblToFlt(r);
}

short unitParAction::getTdcrCnvrtPwr() {
    const short d = dispCh();
    short e[2] = {0, 0};
    forConvertedInputs(d, [&e](short i, short t, short lbl) {
        e[i] = static_cast<short>(euLblPwr[lbl] - euLblPwr[t]);
    });
    int sum = 0;
    forInputAtoms(d, [&](short i, int p) { sum += p * e[i]; });
    return static_cast<short>(-sum);
}

float unitParAction::getZ() { return getZ(dbUnits[dispCh()].getData(kLive)); }

float unitParAction::getZ(short dbType) {
    if (dbType == 2) {
        // A reference impedance that is not positive has no logarithm: no
        // offset then.
        const float z = dbmRef.getData(kLive);
        if (!(z > 0.0f) || !std::isfinite(z)) return 0.0f;
        return static_cast<float>(30.0 - 10.0 * std::log10(static_cast<double>(z)));
    }
    if (dbType == 3) return kDbSplOffset;
    return 0.0f;
}

void scanMeasDefUnits(const ATOMIC_UNIT* units, short* viewV2, short* snapV2, short view) {
    int pos = 0;
    int neg = 0;
    for (short k = 0; k < kMaxAtomsPerUnit && units[k].pwr != 0; ++k) {
        if (units[k].pwr > 0)
            pos += units[k].pwr;
        else
            neg -= units[k].pwr;
    }
    const int f = viewFactor(view);
    if (viewV2) *viewV2 = (pos * f > 1 || neg * f > 1) ? 1 : 0;
    if (snapV2) *snapV2 = (pos > 1 || neg > 1) ? 1 : 0;
}

void reduceDbPower(ATOMIC_UNIT* units, short count) {
    if (count != 1) return;
    if (units[0].pwr > 1) units[0].pwr = 1;
    if (units[0].pwr < -1) units[0].pwr = -1;
}

namespace {

// Starts a unit text made of atoms: copies the n merged atoms into m and,
// for the dB choice (db 1), writes "dB" and reduces the single atom's power.
void startAtomText(char* dst, ATOMIC_UNIT* m, const ATOMIC_UNIT* merged, short n, short db) {
    std::memcpy(m, merged, sizeof(ATOMIC_UNIT) * n);
    if (db == 1) {
        append(dst, "dB");
        reduceDbPower(m, n);
    }
}

}  // namespace

void updateUnitList(short dch, short) {
    const short d = disp(dch);
    unitParAction& up = fftUnits[d];
    char (*texts)[kUnitTextLen + 1] = d == 1 ? unitList1 : unitList0;

    setAtomNames(d);
    const ATOMIC_UNIT* u = measUnits(d);
    const short view = fftView[d].getData(kLive);
    const short uf = viewFactor(view);
    scanMeasDefUnits(u, &up.V2Norm[eViewT], &up.V2Norm[eSnapShotT], view);

    // Merge atoms of equal name; powers scaled by the view's factor.
    ATOMIC_UNIT merged[kAtomCount];
    short n = 0;
    for (short k = 0; k < kMaxAtomsPerUnit && u[k].pwr != 0; ++k) {
        const short a = u[k].atom;
        if (a < 0 || a >= kAtomCount) continue;  // damaged definition
        short j = 0;
        while (j < n && std::strcmp(atomList[merged[j].atom], atomList[a]) != 0) ++j;
        if (j == n) {
            if (n == kAtomCount) continue;
            merged[n].atom = static_cast<int8_t>(a);
            merged[n].pwr = 0;
            ++n;
        }
        merged[j].pwr = static_cast<int8_t>(rngChk(merged[j].pwr + u[k].pwr * uf, -126, 126));
    }

    int sum = 0;
    bool allZero = true;
    up.notInput = 0;
    for (short j = 0; j < n; ++j) {
        sum += merged[j].pwr;
        if (merged[j].pwr != 0) allZero = false;
        if (merged[j].atom > 4) up.notInput = 1;
    }
    const short db = dbUnits[d].getData(kLive);
    const short pk = pkUnits[d].getData(kLive);
    up.rank = static_cast<short>(sum);
    up.dimLess = (allZero && db == 0 && !isPhaseView(view)) ? 1 : 0;

    // Entry 0: the view's unit.
    char* t0 = texts[0];
    t0[0] = '\0';
    if (isPhaseView(view)) {
        const short ph = phaseUnits[d].getData(kLive);
        append(t0, phaseUnitList[ph == 1 ? 1 : 0]);
    } else if (db == 2 || db == 3) {
        append(t0, dbUnitList[db]);
    } else {
        ATOMIC_UNIT m[kAtomCount];
        startAtomText(t0, m, merged, n, db);
        appendAtoms(t0, m, n, pk >= 1 && pk <= 3 ? pkUnitList[pk] : "");
        if (psdUnits[d].getData(kLive) != 0) append(t0, up.V2Norm[eViewT] ? "/Hz" : "/Hz^(1/2)");
    }

    // Entry 1: the unscaled unit, always rms. A dB unit is reduced before
    // the view's factor is divided back out, so in the Mag^2 view a reduced
    // single atom divides to power 0 and only "dB" remains.
    char* t1 = texts[1];
    t1[0] = '\0';
    if (db == 2 || db == 3) {
        append(t1, dbUnitList[db]);
    } else {
        ATOMIC_UNIT m[kAtomCount];
        startAtomText(t1, m, merged, n, db);
        for (short j = 0; j < n; ++j) m[j].pwr = static_cast<int8_t>(m[j].pwr / uf);
        appendAtoms(t1, m, n, "rms");
    }
}

UnitConversion UnitConversion::of(short mCh) {
    const short d = disp(mCh);
    unitParAction& up = fftUnits[d];
    UnitConversion c;
    c.view = fftView[d].getData(kLive);
    c.phase = phaseUnits[d].getData(kLive);
    c.db = dbUnits[d].getData(kLive);
    c.v2 = up.V2Norm[eViewT];
    c.z = up.getZ();
    return c;
}

float UnitConversion::apply(float y, eUnitTp from, eUnitTp to, short axis, short range) const {
    if (from == to) return y;
    short v = view;
    if (v == eNICHOLSView && axis != 0) v = eUPHASEView;

    if (isPhaseView(v)) {
        if (phase == 1) return y;
        return from == eGraphD ? y * 57.2957764f : y * 0.0174532924f;
    }

    const float k = v2 ? 10.0f : 20.0f;
    const bool L = (v == eLOGMView || v == eNICHOLSView) && axis == 0;
    const bool B = db > 0 && axis == 0;

    if (!L && !B) return y;
    if (L && !B) {
        switch (from) {
        case eUserD: return to == eDeltaD ? todB(y, 1.0f) : todB(y, k);
        case eDeltaD: return to == eUserD ? fromdB(y, 1.0f) : y * k;
        case eGraphD: return to == eDeltaD ? y / k : fromdB(y, k);
        default: return y;
        }
    }
    if (B && !L) {
        switch (from) {
        case eUserD: return fromdB(y - z, k);
        case eDeltaD: return to == eUserD ? todB(y, k) + z : y;
        case eGraphD: return (to == eLinearD || to == eDeltaD) ? y : todB(y, k) + z;
        default: return y;
        }
    }
    if (range != 0) return y;
    if (to == eLinearD) return fromdB(y, k);
    if (from == eGraphD) return y + z;
    if (to == eGraphD) return y - z;
    return y;
}

float mUnitConvert(float y, eUnitTp from, eUnitTp to, short axis, short range, short mCh) {
    if (from == to) return y;
    return UnitConversion::of(mCh).apply(y, from, to, axis, range);
}
