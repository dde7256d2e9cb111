// Unit texts, unit conversion, transducer factors and the EU accessors.
#include "model/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "model/input.h"
#include "settings/actlist.h"
#include "settings/startup.h"

namespace {

// Measurement numbers and their units.
enum : short {
    // The note on a row spells its unit as atom code and power. Code 1 is the label of input 1,
    // code 2 its conversion target and code 4 the target of input 2, so 4^1 2^-1 reads as input 2
    // over input 1.
    kFft1 = 0,       // 2^1
    kFft2 = 1,       // 4^1
    kPwrSpec1 = 2,   // 2^2
    kTime1 = 4,      // 1^1
    kCoherence = 9,  // 1^2 1^-2
    kCrossSpec = 10, // 2^1 4^1
    kFreqResp = 11,  // 4^1 2^-1
};
constexpr short OFF = -1;  // EU off for an input

void resetSettings() {
    InitialLord.initialize();
    resetAllLists();
}

// The unit settings of one display.
struct UnitSetup {
    short meas, view, db, pk, psd, phase;
    short lbl0, tdcr0;  // input 1: EU label (OFF: EU off) and conversion target
    short lbl1, tdcr1;  // input 2
};

// Writes the settings and nothing else; a test that reads unit texts calls updateUnitList() for
// the display afterwards.
void apply(short d, const UnitSetup& s) {
    fftMeas[d].setData(s.meas);
    fftView[d].setData(s.view);
    dbUnits[d].setData(s.db);
    pkUnits[d].setData(s.pk);
    psdUnits[d].setData(s.psd);
    phaseUnits[d].setData(s.phase);
    // OFF itself must not reach the label setting, so an input without EU gets switch 0 and label
    // 0.
    euOnBnc0[d].setData(s.lbl0 != OFF ? 1 : 0);
    euLblBnc0[d].setData(s.lbl0 != OFF ? s.lbl0 : 0);
    tdcrCnvrtBnc0[d].setData(s.tdcr0);
    euOnBnc1[d].setData(s.lbl1 != OFF ? 1 : 0);
    euLblBnc1[d].setData(s.lbl1 != OFF ? s.lbl1 : 0);
    tdcrCnvrtBnc1[d].setData(s.tdcr1);
}

class UnitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetSettings();
        // setUnit() overwrites the shared definition of FFT 1 in ProgList, so its bytes are kept
        // here before a test can touch them.
        std::memcpy(&saved, &ProgList[kFft1], sizeof saved);
    }
    // The definition and the settings go back first and the texts are rebuilt last, because
    // updateUnitList() derives them from both. Both displays are refreshed since the text lists
    // are globals that outlive the test.
    void TearDown() override {
        std::memcpy(&ProgList[kFft1], &saved, sizeof saved);
        resetSettings();
        updateUnitList(0, 1);
        updateUnitList(1, 1);
    }
    // Gives measurement FFT 1 a unit of its own.
    void setUnit(std::initializer_list<ATOMIC_UNIT> atoms) {
        ATOMIC_UNIT* u = ProgList[kFft1].units;
        // Clearing the whole array first leaves a zero atom behind a short list, which ends the
        // walk over the factors. The list may hold at most kUnitAtoms entries, as the copy loop
        // does not check.
        std::memset(u, 0, sizeof(ATOMIC_UNIT) * kUnitAtoms);
        short i = 0;
        for (const ATOMIC_UNIT& a : atoms) u[i++] = a;
    }
    MEASDEF saved;
};

enum : short { LOGM = 0, LIN = 1, MAG2 = 2, PHASE = 5, UPHASE = 6, NICHOLS = 8 };
// Codes from 0 up to 7 are the convertible units; KG and USER lie above that range and keep their
// own label whatever the target is.
enum : short { M_S2 = 0, M_S = 1, M = 2, IN_S2 = 3, IN_S = 4, MIL = 6, G = 7, KG = 8, USER = 14 };

TEST_F(UnitsTest, UnitTextsOfAView) {
    struct Case {
        UnitSetup s;
        const char* view;
        // The unscaled text leaves out the peak and PSD choices: a row shown as Vpp or
        // dBVpk/Hz^(1/2) is still Vrms or dBVrms here. dBm and dBspl take no suffix in either
        // text.
        const char* unscaled;
        // In these rows rank is the sum of the atom powers, doubled by the Mag^2 view and
        // untouched by the dB reduction: 2^2 gives 2, under MAG2 4, and 4^1 2^-1 gives 0.
        short rank, dimLess, notInput, v2View, v2Snap;
    };
    // PSD divides a power unit by Hz but a linear one by Hz^(1/2). With dB the squared V of a
    // power spectrum is first reduced to V, so it reads dBVpk just as FFT 1 does.
    const Case cases[] = {
        {{kFft1, LIN, 0, 1, 0, 0, OFF, 0, OFF, 0}, "Vpk", "Vrms", 1, 0, 0, 0, 0},
        {{kFft1, MAG2, 0, 1, 0, 0, OFF, 0, OFF, 0}, "Vpk^2", "Vrms", 2, 0, 0, 1, 0},
        {{kFft1, LOGM, 1, 1, 1, 0, OFF, 0, OFF, 0}, "dBVpk/Hz^(1/2)", "dBVrms", 1, 0, 0, 0, 0},
        // dB reduces the single atom to power 1 first; dividing the Mag^2
        // factor back out then leaves no atom in the unscaled unit.
        {{kFft1, MAG2, 1, 1, 0, 0, OFF, 0, OFF, 0}, "dBVpk", "dB", 2, 0, 0, 1, 0},
        {{kPwrSpec1, MAG2, 1, 1, 0, 0, OFF, 0, OFF, 0}, "dBVpk", "dB", 4, 0, 0, 1, 1},
        {{kCrossSpec, LOGM, 1, 1, 0, 0, OFF, 0, OFF, 0}, "dBVpk", "dBVrms", 2, 0, 0, 1, 1},
        {{kPwrSpec1, LOGM, 1, 1, 1, 0, OFF, 0, OFF, 0}, "dBVpk/Hz", "dBVrms", 2, 0, 0, 1, 1},
        {{kPwrSpec1, LIN, 0, 0, 0, 0, OFF, 0, OFF, 0}, "V^2", "Vrms^2", 2, 0, 0, 1, 1},
        // Both inputs in volts: V x V merges into V^2.
        {{kCrossSpec, LIN, 0, 1, 0, 0, OFF, 0, OFF, 0}, "Vpk^2", "Vrms^2", 2, 0, 0, 1, 1},
        {{kCrossSpec, LIN, 0, 0, 0, 0, OFF, 0, OFF, 0}, "V^2", "Vrms^2", 2, 0, 0, 1, 1},
        // V / V leaves no unit.
        {{kFreqResp, LOGM, 1, 1, 0, 0, OFF, 0, OFF, 0}, "dB", "dB", 0, 0, 0, 0, 0},
        {{kCoherence, LIN, 0, 1, 0, 0, OFF, 0, OFF, 0}, "", "", 0, 1, 0, 1, 1},
        {{kCoherence, PHASE, 0, 1, 0, 0, OFF, 0, OFF, 0}, "deg", "", 0, 0, 0, 1, 1},
        {{kFft1, UPHASE, 0, 1, 0, 1, OFF, 0, OFF, 0}, "rads", "Vrms", 1, 0, 0, 0, 0},
        {{kFft1, LIN, 2, 1, 1, 0, OFF, 0, OFF, 0}, "dBm", "dBm", 1, 0, 0, 0, 0},
        {{kFft1, LOGM, 3, 2, 0, 0, OFF, 0, OFF, 0}, "dBspl", "dBspl", 1, 0, 0, 0, 0},
        {{kFft1, LIN, 0, 3, 0, 0, OFF, 0, OFF, 0}, "Vpp", "Vrms", 1, 0, 0, 0, 0},
        // Engineering units: atom 1 the label, atom 2 the conversion target.
        {{kFft1, LIN, 0, 1, 0, 0, M_S2, M_S, OFF, 0}, "m/spk", "m/srms", 1, 0, 0, 0, 0},
        {{kFft1, LIN, 0, 1, 0, 0, G, M_S2, OFF, 0}, "m/s^2pk", "m/s^2rms", 1, 0, 0, 0, 0},
        {{kTime1, LIN, 0, 1, 0, 0, G, M_S2, OFF, 0}, "gpk", "grms", 1, 0, 0, 0, 0},
        {{kFft1, LIN, 0, 1, 0, 0, KG, M_S2, OFF, 0}, "kgpk", "kgrms", 1, 0, 0, 0, 0},
        {{kFft2, LIN, 0, 1, 0, 0, OFF, 0, IN_S2, IN_S}, "in/spk", "in/srms", 1, 0, 0, 0, 0},
        {{kCrossSpec, LIN, 0, 1, 0, 0, M_S2, M_S2, OFF, 0}, "m/s^2Vpk", "m/s^2Vrms", 2, 0, 0, 1, 1},
        {{kFreqResp, LIN, 0, 1, 0, 0, M_S2, M_S2, OFF, 0}, "V/m/s^2pk", "V/m/s^2rms", 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        apply(0, c.s);
        updateUnitList(0, 1);
        const std::string where = "meas " + std::to_string(c.s.meas) + " view " + std::to_string(c.s.view);
        EXPECT_STREQ(unitList0[0], c.view) << where;
        EXPECT_STREQ(unitList0[1], c.unscaled) << where;
        EXPECT_STREQ(fftUnits[0].getStr(kLive), c.view) << where;
        const unitParAction& u = fftUnits[0];
        EXPECT_EQ(u.rank, c.rank) << where;
        EXPECT_EQ(u.dimLess, c.dimLess) << where;
        EXPECT_EQ(u.notInput, c.notInput) << where;
        // The view flag counts the squaring done by the Mag^2 view, the snapshot flag does not:
        // FFT 1 under MAG2 gives 1 and 0, while a power spectrum gives 1 for both because its unit
        // is already squared.
        EXPECT_EQ(u.isV2Norm(eViewT), c.v2View) << where;
        EXPECT_EQ(u.isV2Norm(eSnapShotT), c.v2Snap) << where;
    }
}

TEST_F(UnitsTest, AtomNamesAreConcatenatedAsTheyAre) {
    // Atom 2 prints its target m/s and atom 5 to the power -1 appends /s. The result stays m/s/s,
    // since the names are not merged into m/s^2.
    setUnit({{2, 1}, {5, -1}});
    apply(0, {kFft1, LIN, 0, 0, 0, 0, M_S2, M_S, OFF, 0});
    updateUnitList(0, 1);
    EXPECT_STREQ(unitList0[0], "m/s/s");
    EXPECT_STREQ(unitList0[1], "m/s/srms");
    EXPECT_EQ(fftUnits[0].notInput, 1);
    EXPECT_EQ(fftUnits[0].rank, 0);

    setUnit({{5, 1}, {6, 3}});
    updateUnitList(0, 1);
    EXPECT_STREQ(unitList0[0], "scount^3");
}

TEST_F(UnitsTest, UserLabelAndDisplayB) {
    userLblBnc0[1].setData("lbf");
    apply(1, {kTime1, LIN, 0, 1, 0, 0, USER, M_S2, OFF, 0});
    updateUnitList(1, 1);
    EXPECT_STREQ(unitList1[0], "lbfpk");
    EXPECT_STREQ(fftUnits[1].getStr(kLive), "lbfpk");
    // FFT 1 goes through atom 2, the conversion target, which falls back to the label here; the
    // Time 1 case above printed the label directly through atom 1.
    apply(1, {kFft1, LIN, 0, 1, 0, 0, USER, M_S2, OFF, 0});  // no conversion of a user label
    updateUnitList(1, 1);
    EXPECT_STREQ(unitList1[0], "lbfpk");
    // Display A keeps its own texts.
    updateUnitList(0, 1);
    EXPECT_STREQ(unitList0[0], "dBVpk");
}

TEST_F(UnitsTest, DamagedUnitsStayWithinTheirBuffers) {
    // Atom codes outside the table are skipped.
    setUnit({{42, 1}, {-3, 2}, {1, 1}});
    apply(0, {kFft1, LIN, 0, 1, 0, 0, OFF, 0, OFF, 0});
    updateUnitList(0, 1);
    EXPECT_STREQ(unitList0[0], "Vpk");

    // Twenty factors and no terminator: the walk stops after twenty.
    ATOMIC_UNIT* u = ProgList[kFft1].units;
    // Filling the last slot too removes the zero atom that would end the walk. The twenty equal
    // factors merge, so their powers add up to V^20.
    for (short i = 0; i < kUnitAtoms; ++i) u[i] = {1, 1};
    updateUnitList(0, 1);
    EXPECT_STREQ(unitList0[0], "Vpk^20");

    // A view, label or unit choice outside its table.
    setUnit({{1, 1}});
    // Label 99 prints as EU, and the bad view, dB and peak choices add nothing to the view text;
    // the unscaled text still gets its fixed rms.
    apply(0, {kFft1, 77, 9, 9, 0, 9, 99, 99, OFF, 0});
    updateUnitList(0, 1);
    EXPECT_STREQ(unitList0[0], "EU");
    EXPECT_STREQ(unitList0[1], "EUrms");

    // Texts longer than the buffers are cut.
    userLblBnc1[0].setData("abcdef");
    // Squared by the view, in/s^2^2 takes 8 characters and abcdef 6, which leaves room for just
    // the p of pk in a text of 15. The unscaled text needs 6 + 6 + 3 = 15 and fits exactly.
    apply(0, {kCrossSpec, MAG2, 0, 1, 0, 0, IN_S2, IN_S2, USER, 0});
    updateUnitList(0, 1);
    EXPECT_STREQ(unitList0[0], "in/s^2^2abcdefp");
    EXPECT_STREQ(unitList0[1], "in/s^2abcdefrms");
}

TEST_F(UnitsTest, PowerQuantityFlags) {
    struct Case {
        std::initializer_list<ATOMIC_UNIT> atoms;
        short view, v2View, v2Snap;
    };
    // In these rows a single squared factor counts as power whatever its sign, and so do two first
    // powers of the same sign, while a quotient does not. The Mag^2 view raises the view flag if
    // there is a factor to square.
    const Case cases[] = {
        {{{1, 1}}, LIN, 0, 0},          {{{1, 1}}, MAG2, 1, 0},        {{{1, 2}}, LOGM, 1, 1},
        {{{1, 1}, {3, 1}}, LIN, 1, 1},  {{{3, 1}, {1, -1}}, LIN, 0, 0}, {{{3, 1}, {1, -1}}, MAG2, 1, 0},
        {{{5, -2}}, LIN, 1, 1},         {{}, MAG2, 0, 0},              {{{1, 1}}, 99, 0, 0},
    };
    for (const Case& c : cases) {
        ATOMIC_UNIT u[kUnitAtoms] = {};
        short i = 0;
        for (const ATOMIC_UNIT& a : c.atoms) u[i++] = a;
        // Starting at -1 makes a flag that scanMeasDefUnits() leaves unwritten fail the row, even
        // where 0 is expected.
        short v = -1, s = -1;
        scanMeasDefUnits(u, &v, &s, c.view);
        EXPECT_EQ(v, c.v2View) << "view " << c.view << " first power " << int(u[0].pwr);
        EXPECT_EQ(s, c.v2Snap) << "view " << c.view << " first power " << int(u[0].pwr);
    }

    // A lone atom is cut to power 1 with its sign kept, 4 to 1 and -2 to -1. With two atoms the
    // powers stay as they are.
    ATOMIC_UNIT one[2] = {{1, 4}, {0, 0}};
    reduceDbPower(one, 1);
    EXPECT_EQ(one[0].pwr, 1);
    ATOMIC_UNIT inv[1] = {{5, -2}};
    reduceDbPower(inv, 1);
    EXPECT_EQ(inv[0].pwr, -1);
    ATOMIC_UNIT two[2] = {{1, 2}, {5, -2}};
    reduceDbPower(two, 2);
    EXPECT_EQ(two[0].pwr, 2);
    EXPECT_EQ(two[1].pwr, -2);
}

TEST_F(UnitsTest, RegistrationDataPacksTheUnitChoices) {
    dbUnits[0].setData(2);
    pkUnits[0].setData(3);
    phaseUnits[0].setData(1);
    // dB sits in bits 0 and 1, the peak choice in bits 2 and 3, the phase choice from bit 4 up: 2
    // + 12 + 16 = 30.
    EXPECT_EQ(fftUnits[0].getRegistrationData(), 2 + 4 * 3 + 16);
    EXPECT_EQ(fftUnits[1].getRegistrationData(), 1 + 4 * 1);  // display B untouched

    struct Case {
        short reg, db, pk, phase;
    };
    // 23 is 3 + 4 * 1 + 16. In 0x7FFF and -1 the bits above bit 4 are set as well, so the phase
    // part is no valid choice and becomes 0, while the two lower fields read 3.
    const Case cases[] = {{5, 1, 1, 0}, {4, 0, 1, 0}, {0, 0, 0, 0}, {23, 3, 1, 1},
                          {0x7FFF, 3, 3, 0}, {-1, 3, 3, 0}};
    for (const Case& c : cases) {
        fftUnits[1].setRegistrationData(c.reg);
        EXPECT_EQ(dbUnits[1].getData(kLive), c.db) << c.reg;
        EXPECT_EQ(pkUnits[1].getData(kLive), c.pk) << c.reg;
        EXPECT_EQ(phaseUnits[1].getData(kLive), c.phase) << c.reg;
        EXPECT_EQ(dbUnits[1].getRealData(kLive), c.db) << c.reg;
    }
    fftUnits[1].setRegistrationData(23);
    EXPECT_EQ(fftUnits[1].getRegistrationData(), 23);
}

TEST_F(UnitsTest, TransducerFactorAndJOmegaPower) {
    struct Case {
        short meas;
        short lbl0, tdcr0, lbl1, tdcr1;
        double factor;
        short power;
    };
    const double g = 1.0 / 0.1020408;
    // Acceleration to velocity costs one power of j omega, to displacement two, and the other way
    // adds them. The atom's own power then applies to both results: a power spectrum gives g * g
    // and -2, and a frequency response has input 1 in the denominator, so it gives 1 / g and +1.
    const Case cases[] = {
        {kFft1, G, M_S2, OFF, 0, g, 0},
        {kFft1, M_S2, M_S, OFF, 0, 1.0, -1},
        {kFft1, M_S2, M, OFF, 0, 1.0, -2},
        {kFft1, M, M_S2, OFF, 0, 1.0, 2},
        {kFft1, M_S2, IN_S, OFF, 0, 39.370079, -1},
        {kFft1, M_S2, MIL, OFF, 0, 39370.078, -2},
        {kFft1, IN_S2, IN_S2, OFF, 0, 1.0, 0},
        {kFft1, OFF, M_S2, OFF, 0, 1.0, 0},
        {kFft1, KG, M_S2, OFF, 0, 1.0, 0},    // not convertible
        {kFft1, USER, M_S2, OFF, 0, 1.0, 0},
        {kFft1, M_S2, 9, OFF, 0, 1.0, 0},     // damaged target
        {kFft1, -4, M_S, OFF, 0, 1.0, 0},     // damaged label
        {kFft1, OFF, 0, G, M_S2, 1.0, 0},     // input 2 is not used
        {kFft2, OFF, 0, G, M_S2, g, 0},
        {kPwrSpec1, G, M_S2, OFF, 0, g * g, 0},
        {kPwrSpec1, M_S2, M_S, OFF, 0, 1.0, -2},
        {kFreqResp, M_S2, M_S, OFF, 0, 1.0, 1},
        {kFreqResp, G, M_S2, OFF, 0, 1.0 / g, 0},
        {kCrossSpec, G, M_S2, G, M_S, g * g, -1},
        {kTime1, G, M_S2, OFF, 0, 1.0, 0},    // atom 1 is never converted
    };
    for (const Case& c : cases) {
        apply(0, {c.meas, LIN, 0, 1, 0, 0, c.lbl0, c.tdcr0, c.lbl1, c.tdcr1});
        EXPECT_NEAR(fftUnits[0].getTdcrFctr(), c.factor, c.factor * 1e-6)
            << "meas " << c.meas << " labels " << c.lbl0 << "->" << c.tdcr0 << ", " << c.lbl1 << "->" << c.tdcr1;
        EXPECT_EQ(fftUnits[0].getTdcrCnvrtPwr(), c.power)
            << "meas " << c.meas << " labels " << c.lbl0 << "->" << c.tdcr0 << ", " << c.lbl1 << "->" << c.tdcr1;
    }
}

TEST_F(UnitsTest, DbOffsets) {
    struct Case {
        short dbType;
        float ref, z;
    };
    // Type 2 gives 10 log10(1000 / ref): 13.0103 at 50 and 0 at 1000. Type 3 gives 20 log10(50000)
    // = 93.9794. A reference of zero or below, where the logarithm has no value, and an unknown
    // type give 0.
    const Case cases[] = {{2, 50.0f, 13.0103f}, {2, 600.0f, 2.2184875f}, {2, 1000.0f, 0.0f},
                          {3, 50.0f, 93.9794f}, {1, 50.0f, 0.0f},        {0, 50.0f, 0.0f},
                          {7, 50.0f, 0.0f},     {2, 0.0f, 0.0f},         {2, -5.0f, 0.0f}};
    for (const Case& c : cases) {
        dbmRef.setData(c.ref);
        EXPECT_NEAR(fftUnits[0].getZ(c.dbType), c.z, 1e-4) << c.dbType << " " << c.ref;
        dbUnits[0].setData(c.dbType);
        EXPECT_NEAR(fftUnits[0].getZ(), c.z, 1e-4) << c.dbType << " " << c.ref;
    }
}

TEST_F(UnitsTest, ConversionBetweenForms) {
    struct Case {
        short meas, view, db, phase;
        float ref;
        float y;
        eUnitTp from, to;
        short axis, range;
        float expect;
    };
    const float z50 = 13.0103f;
    // On the log display user 10 is graph 20 and delta 1, the delta counting decades; a power unit
    // uses 10 log, so 100 is also graph 20. A dB unit on a linear display runs the other way, user
    // 20 to graph 10. dBspl on a log display just shifts: -20 + 93.9794 = 73.9794.
    const Case cases[] = {
        {kFft1, LOGM, 1, 0, 50, 7.0f, eUserD, eUserD, 0, 0, 7.0f},
        // Phase: degrees unless radians are chosen.
        {kFft1, PHASE, 0, 0, 50, 1.0f, eGraphD, eUserD, 0, 0, 57.2957764f},
        {kFft1, UPHASE, 0, 0, 50, 90.0f, eUserD, eGraphD, 0, 0, 1.5707963f},
        {kFft1, PHASE, 0, 1, 50, 1.0f, eGraphD, eUserD, 0, 0, 1.0f},
        {kFft1, NICHOLS, 0, 0, 50, 1.0f, eGraphD, eUserD, 1, 0, 57.2957764f},
        {kFft1, NICHOLS, 0, 0, 50, 10.0f, eUserD, eGraphD, 0, 0, 20.0f},
        // Logarithmic display of a linear unit.
        {kFft1, LOGM, 0, 0, 50, 10.0f, eUserD, eGraphD, 0, 0, 20.0f},
        {kFft1, LOGM, 0, 0, 50, 20.0f, eGraphD, eUserD, 0, 0, 10.0f},
        {kFft1, LOGM, 0, 0, 50, 10.0f, eUserD, eDeltaD, 0, 0, 1.0f},
        {kFft1, LOGM, 0, 0, 50, 1.0f, eDeltaD, eUserD, 0, 0, 10.0f},
        {kFft1, LOGM, 0, 0, 50, 1.0f, eDeltaD, eGraphD, 0, 0, 20.0f},
        {kFft1, LOGM, 0, 0, 50, 20.0f, eGraphD, eDeltaD, 0, 0, 1.0f},
        {kFft1, LOGM, 0, 0, 50, 5.0f, eLinearD, eUserD, 0, 0, 5.0f},
        {kPwrSpec1, LOGM, 0, 0, 50, 100.0f, eUserD, eGraphD, 0, 0, 20.0f},  // power: 10 log
        // dB unit on a linear display.
        {kFft1, LIN, 1, 0, 50, 20.0f, eUserD, eGraphD, 0, 0, 10.0f},
        {kFft1, LIN, 1, 0, 50, 10.0f, eGraphD, eUserD, 0, 0, 20.0f},
        {kFft1, LIN, 1, 0, 50, 10.0f, eGraphD, eLinearD, 0, 0, 10.0f},
        {kFft1, LIN, 1, 0, 50, 10.0f, eDeltaD, eUserD, 0, 0, 20.0f},
        {kFft1, LIN, 1, 0, 50, 3.0f, eDeltaD, eGraphD, 0, 0, 3.0f},
        {kFft1, LIN, 2, 0, 50, 1.0f, eGraphD, eUserD, 0, 0, z50},
        {kFft1, LIN, 2, 0, 50, z50, eUserD, eGraphD, 0, 0, 1.0f},
        // dB unit on a logarithmic display: only the reference offset.
        {kFft1, LOGM, 1, 0, 50, -20.0f, eGraphD, eUserD, 0, 0, -20.0f},
        {kFft1, LOGM, 3, 0, 50, -20.0f, eGraphD, eUserD, 0, 0, 73.9794f},
        {kFft1, LOGM, 3, 0, 50, 73.9794f, eUserD, eGraphD, 0, 0, -20.0f},
        {kFft1, LOGM, 1, 0, 50, -20.0f, eGraphD, eLinearD, 0, 0, 0.1f},
        {kFft1, LOGM, 3, 0, 50, 5.0f, eGraphD, eUserD, 0, 1, 5.0f},
        // Horizontal axis: no dB.
        {kFft1, LOGM, 1, 0, 50, 5.0f, eGraphD, eUserD, 1, 0, 5.0f},
    };
    for (const Case& c : cases) {
        apply(0, {c.meas, c.view, c.db, 1, 0, c.phase, OFF, 0, OFF, 0});
        dbmRef.setData(c.ref);
        // mUnitConvert() is given no view, unit or reference, so these must be in place for
        // display A before the call.
        updateUnitList(0, 1);
        EXPECT_NEAR(mUnitConvert(c.y, c.from, c.to, c.axis, c.range, 0), c.expect,
                    1e-4 * (1 + std::fabs(c.expect)))
            << "view " << c.view << " db " << c.db << " " << c.from << "->" << c.to << " y " << c.y;
    }
}

TEST_F(UnitsTest, EngineeringUnitAccessors) {
    // Addresses are compared because the accessors hand out the setting itself, so a caller that
    // writes through the pointer changes the display.
    EXPECT_EQ(getEuOn(0, 0), &euOnBnc0[0]);
    EXPECT_EQ(getEuOn(1, 1), &euOnBnc1[1]);
    EXPECT_EQ(getEuOn(1, 3), &euOnBnc1[1]);  // any input but 0 is input 2
    EXPECT_EQ(getEuOn(7, 0), &euOnBnc0[0]);  // no such display: A
    EXPECT_EQ(getEuPVlt(1, 0), &euPVltBnc0[1]);
    EXPECT_EQ(getEuLbl(0, 1), &euLblBnc1[0]);
    EXPECT_EQ(getUserLbl(1, 1), &userLblBnc1[1]);
    EXPECT_EQ(getTdcrCnvrt(0, 0), &tdcrCnvrtBnc0[0]);

    struct Case {
        short on, lbl;
        bool cc;
    };
    // Conversion needs EU on and a label from 0 to 7; labels 7 and 8 test the upper edge, -2 a
    // damaged label below the range.
    const Case cases[] = {{0, 0, false}, {1, 0, true}, {1, 7, true}, {1, 8, false},
                          {1, 14, false}, {1, -2, false}};
    for (const Case& c : cases) {
        euOnBnc1[1].setData(c.on);
        euLblBnc1[1].setData(c.lbl);
        EXPECT_EQ(tdcrCvrtCC(1, 1), c.cc) << c.on << " " << c.lbl;
        EXPECT_EQ(tdcrCvrt1CC(1), c.cc) << c.on << " " << c.lbl;
        // Input 1 of display B and input 2 of display A keep their start values, so a mix-up of
        // display or input would show here.
        EXPECT_FALSE(tdcrCvrt0CC(1));
        EXPECT_FALSE(tdcrCvrtCC(0, 1));
    }
}

}  // namespace
