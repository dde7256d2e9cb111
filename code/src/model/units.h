// Units of the displayed data: the unit texts of a display (built from the
// measurement's unit atoms, the view and the unit choices), the factors the
// writers apply (transducer conversion, j-omega power, dB reference offset),
// the conversion between the internal and the user form of a value, and the
// unit parameter `fftUnits` of each display.
#pragma once

#include <cstdint>

#include "model/disp_m.h"
#include "model/util.h"
#include "settings/action.h"

// Which of a display's two units: the unit of the view, or the unit of the
// unscaled data.
enum eIoVecType { eViewT = 0, eSnapShotT = 1 };

// Forms of a value: what the user sees, a difference of user values, the
// internal graph form, linear.
enum eUnitTp { eUserD = 0, eDeltaD = 1, eGraphD = 2, eLinearD = 3 };

// Unit atoms: 0 none, 1/3 input 1/2 in engineering units, 2/4 input 1/2
// after transducer conversion, 5 seconds, 6 counts, 7..9 other voltages.
constexpr short kAtomCount = 10;
constexpr short kAtomNameLen = 9;
// Names of the atoms, rebuilt by updateUnitList from the EU settings.
extern char atomList[kAtomCount][kAtomNameLen + 1];

// Power multiplier of each view (Mag^2 squares the unit).
extern const short unitFactor[9];

// The two unit texts of each display: 0 the view's unit, 1 the unit of the
// unscaled data.
constexpr short kUnitTextLen = 15;
extern char unitList0[2][kUnitTextLen + 1];
extern char unitList1[2][kUnitTextLen + 1];

// EU labels that take part in transducer conversion (euLblLst 0..7): unit
// system, scale to the unit system's base, derivative order.
constexpr short kTdcrLabels = 8;
extern const short uMap[kTdcrLabels];
extern const float uScale[kTdcrLabels];
extern const short euLblPwr[kTdcrLabels];
// euLblLst index of the label whose text is the user label.
constexpr short kUserEuLabel = 14;

// The unit choices of a display packed in one word.
constexpr short packUnitReg(short db, short pk, short phase) {
    return static_cast<short>(db + 4 * pk + 16 * phase);
}

// The unit of a display: a range enumeration over the display's two unit
// texts, with what updateUnitList learnt about the unit.
class unitParAction : public rngEnumAction {
public:
    // Display A (aCh 0 or -1) lists unitList0, display B unitList1.
    unitParAction(short aCh, uint32_t flgs, short bprior);

    unitParAction* next(short n) override { return paoNext(this, n); }

    // dbUnits + 4 pkUnits + 16 phaseUnits of the display.
    short getRegistrationData();
    // Sets the three choices without side effects; a phase field outside
    // its table falls back to degrees.
    void setRegistrationData(short r);
    short isV2Norm(eIoVecType t) const { return V2Norm[t == eSnapShotT ? 1 : 0]; }
    // Unit-system factor of the transducer conversion.
    float getTdcrFctr();
    // Power of j-omega the transducer conversion needs (-1 acceleration to
    // velocity, -2 to displacement).
    short getTdcrCnvrtPwr();
    // dB offset of the display's dB type, or of dbType: dBm 30 - 10 log10
    // of the reference impedance, dB SPL 93.9794, else 0.
    float getZ();
    float getZ(short dbType);

    // Sum of the merged powers.
    short rank = 0;
    // No dimension left: every merged power 0, dB off, not a phase view.
    short dimLess = 0;
    // Indexed by eIoVecType: the unit is a power quantity.
    short V2Norm[2] = {0, 0};
    // An atom other than the input atoms 1..4 is part of the unit.
    short notInput = 0;
};

// Rebuilds display dch's unit texts and the unit members of its fftUnits
// from the measurement, view, unit and EU settings. doSetP is not used.
void updateUnitList(short dch, short doSetP);
// Power-quantity flags of a unit list for a view and for the unscaled data.
void scanMeasDefUnits(const ATOMIC_UNIT* units, short* viewV2, short* snapV2, short view);
// A unit of a single atom takes power 1 or -1 (dB of a squared unit is dB
// of the plain unit).
void reduceDbPower(ATOMIC_UNIT* units, short count);
// Converts y between two forms for display mCh; axis != 0 is a horizontal
// scale, range != 0 a range (height) rather than a position.
float mUnitConvert(float y, eUnitTp from, eUnitTp to, short axis, short range, short mCh);
// The settings of a display that mUnitConvert reads, taken once: a column of
// values in one view and unit converts without rereading them. apply gives
// what mUnitConvert gives while the settings stay as they were taken.
struct UnitConversion {
    short view = 0;
    short phase = 0;  // phaseUnits
    short db = 0;
    short v2 = 0;  // V2Norm of the view
    float z = 0.0f;

    static UnitConversion of(short mCh);
    float apply(float y, eUnitTp from, eUnitTp to, short axis, short range) const;
};
