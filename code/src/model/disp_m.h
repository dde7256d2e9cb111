// What a display shows: the measurement (`fftMeas`), the view of the complex
// data (`fftView`) and the plot scales (`scaleAct`, `scaleNyActX`,
// `scaleNyActY`), and the table of measurement definitions `ProgList`.
#pragma once

#include <cstdint>

#include "model/view.h"
#include "settings/action.h"

// One factor of a unit: atom^pwr. A unit list ends at the first factor whose
// power is 0.
struct ATOMIC_UNIT {
    int8_t atom;
    int8_t pwr;
};

constexpr short kUnitAtoms = 20;

// Definition of one measurement; 47 bytes, stored byte for byte in the
// settings buffer of a display file (see SerializeMeasDef).
struct MEASDEF {
    uint8_t BNC;        // inputs used: bit 0 input 1, bit 1 input 2
    uint8_t v2norm;     // may be normalised per volt squared
    uint8_t dimsnless;  // dimensionless
    int8_t x_axis;      // an EXAxisTp value
    uint8_t traces;
    uint8_t winUsed;    // a window is applied
    uint8_t avg;        // 0 when not averaged, else 8, 32 or 64
    ATOMIC_UNIT units[kUnitAtoms];
};
static_assert(sizeof(MEASDEF) == 47, "MEASDEF is byte-packed");
constexpr short kMeasDefSize = 47;

// Moves one definition through a port, field by field (dir != 0 writes).
short SerializeMeasDef(socket& port, short dir, MEASDEF& md);

// Measurements are numbered 0 to 86; ProgList has one record per
// measurement, one spare record per display (87 A, 88 B) and an empty
// record (89).
constexpr short kMeasCount = 87;
constexpr short kProgListLen = 90;
constexpr short kSpareMeasDefA = 87;
// getMeasDef returns this all-zero record for a measurement number outside
// 0..86 (a damaged settings buffer): no inputs, no x axis, no unit.
constexpr short kNoMeasDef = 89;

inline bool isMeasNumber(short m) { return m >= 0 && m < kMeasCount; }

// Measurement groups, the values of measGroup.
enum EMeasGroup : short {
    eFFTGroup = 0,
    eCorrGroup = 1,
    eOctGroup = 2,
    eSweptGroup = 3,
    eOrderGroup = 4,
    eHistGroup = 5
};

// The measurements the code tells apart, by their place in gMeasNList.
constexpr short kFftOrbitMeas = 8;     // "Orbit" of the FFT group
constexpr short kOrderOrbitMeas = 62;  // "Orbit" of the order group
constexpr short kTrack1Meas = 63;      // "Track 1"
constexpr short kTrack2Meas = 64;      // "Track 2"
constexpr short kHisto1Meas = 72;      // "Histo 1"
constexpr short kHisto2Meas = 73;      // "Histo 2"

extern MEASDEF ProgList[kProgListLen];
// Measurement names, by measurement number.
extern const char* const gMeasNList[kMeasCount];
// Start view (an EView) and start unit registration (dbUnits + 4 pkUnits +
// 16 phaseUnits) of every measurement.
extern const int8_t ImeasViews[kMeasCount];
extern const int8_t ImeasUnits[kMeasCount];

// Measurement ranges of the two displays, one per measurement group.
constexpr short kMeasRanges = 6;
extern rngEnumRange mRngListA[kMeasRanges];
extern rngEnumRange mRngListB[kMeasRanges];

// View names, by EView value.
extern const char* const gViewList[kViewCount];
// Unit registration of each view, and the scale (bottom, height) of each view
// followed by two extra pairs.
constexpr short kViewScales = 11;
extern const int16_t IviewUnits[kViewCount];
extern const float IviewScale[kViewScales][2];

// The measurement of a display. Changing it with setData also resets the
// display's view and unit choices to the measurement's start values.
class measParAction : public rngEnumAction {
public:
    // Initial range and measurement; display A uses mRngListA, B mRngListB.
    measParAction(short rng, short dat, short ch, uint32_t flgs, short bprior);

    measParAction* next(short n) override { return paoNext(this, n); }
    // Sets the measurement (a number outside 0..86 is ignored), then the
    // display's view and unit registration to the measurement's start values.
    void setData(short m, actType act = ALWAYS_ACT) override;

    // The definition of a measurement: lv 0 gives the display's spare record;
    // otherwise m >= 0 gives measurement m, m = -1 the kLive entry value and
    // any other negative m the committed value. A number outside 0..86 gives
    // ProgList[kNoMeasDef].
    MEASDEF* getMeasDef(short m, short lv);

    int8_t* measViews;
    float* phaseMins;
    int8_t* measUnits;
    float (*measScale)[2];
    int8_t* markerMds;
    int8_t* uFn_dB_Conv;
    int8_t withRg;
};

// The view of a display, with one unit registration and one scale per view.
class viewParAction : public enumParAction {
public:
    viewParAction(short aCh, uint32_t flgs, short bprior);

    viewParAction* next(short n) override { return paoNext(this, n); }
    // The view index, then the 9 unit registrations and the 11 scale pairs.
    short Serialize(socket* port, short sav, char slot) override;
    int32_t getSerSize() override { return 108; }
    void slotToSlot(EPaoIndex from, EPaoIndex to) override;

    int16_t* viewUnits;
    float (*viewScale)[2];
    int16_t deadUnits[kViewCount];
    float deadScale[kViewScales][2];
};

// One plot scale of a display: bottom and height in the internal graph form.
class scaleAction : public paramActionObj {
public:
    scaleAction(float ym, float d, short c, short ax, uint32_t flgs, short bp, short twoD);

    // The height per grid division in user units (slot not used).
    const char* getStr(char slot) override;
    void setParam(actType act) override;
    scaleAction* next(short n) override { return paoNext(this, n); }
    // float32 bottom, float32 height.
    short Serialize(socket* port, short sav, char slot) override;
    int32_t getSerSize() override { return 8; }
    void slotToSlot(EPaoIndex from, EPaoIndex to) override;

    float getMinData(char slot) const { return mMinData[static_cast<int>(slot)]; }
    float getDeltaYData(char slot) const { return mDeltaYData[static_cast<int>(slot)]; }
    float getRealMin() const;
    float getRealDeltaY() const;
    // Sets the kLive entries and the committed pair.
    void setData(float bottom, float height);

    int16_t interface;
    char myStr[kPaoStrLen];
    float* mRealMinPtr;
    float* mRealDeltaYPtr;
    float mMinData[3];
    float mDeltaYData[3];
    float y;
    int16_t axi;
    int16_t isTwoD;
};
