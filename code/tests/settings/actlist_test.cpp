// The parameter table: list contents and order, saved lengths and bytes of
// the lists with their defaults, the texts of the tables, display B and the
// objects of no display. Expected values are worked out from the list
// tables, not from the code.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "byte_port.h"
#include "model/disp_m.h"
#include "model/units.h"
#include "settings/actlist.h"
#include "settings/startup.h"
#include "table_setup.h"

namespace {

// Pins the parameter table down from two sides. tableRows restates it as expected kinds, sizes and
// registrations, and the tests compare these rows, or byte strings written out by hand, with
// MainPAOlist and with what SerializeActList writes and reads. saveList saves the live slot of a
// list, for one display or both and with or without the group filter. Loads feed patched or
// hand-built bytes back in, often to kStopped. The fixture resets the lists around each test, but
// a load leaves the stored version in paoVer's kStopped slot, so tests that load lists copy the
// live version back.
Bytes saveList(short listID, short whcCh, short grpdep) {
    BytePort port;
    // The third argument selects saving; the loading tests pass 0 there. A result other than 0 is
    // recorded as a failure but the bytes are still returned, because a fatal assertion cannot be
    // used in a function that returns a value.
    EXPECT_EQ(SerializeActList(listID, &port, 1, whcCh, kLive, grpdep), 0);
    return port.data;
}

// A string slot: the text, then zeros up to maxLen + 1 bytes.
Bytes strSlot(const char* s, size_t maxLen) {
    // "NONE" with a maxLen of 10 becomes 4 characters and 7 zeros, 11 bytes, which is the size the
    // rows give for RefNodeName. The resize would cut a longer text without a warning, so an
    // expected text has to fit its slot.
    Bytes b = text(s);
    b.resize(maxLen + 1, 0);
    return b;
}

// Lets a float be spelled out as its stored bytes inside cat, so that an expected list can state
// the byte layout directly instead of going through leF32.
Bytes raw(std::initializer_list<unsigned char> b) { return Bytes(b); }

// The list tables, row by row: list, position, object, kind, bytes per
// slot, whether display B's element is saved with it (A/B), and the
// registration (groups, version, priority, battery, mortal, commit action).
struct Row {
    // With pos this is the key of a row: MainPAOlist[list][pos] must hold the object named here.
    // The tests sort rows by this key, so their order in the initializer does not matter.
    short list;
    short pos;
    // Used in failure messages; no check depends on it.
    const char* name;
    // type_index wraps a type_info so that it can be stored in a row, copied and compared with ==,
    // which type_info itself does not allow in full because it cannot be copied.
    std::type_index kind;
    // For a per-display pair this is display A's element, the one the list points to. Display B's
    // element is reached from it through next(1).
    paramActionObj* obj;
    // Size of one slot as saved for one display. A string counts its closing zero, so 40
    // characters take 41 bytes, and a range enumeration takes 4 because its range word follows the
    // value.
    int32_t bytes;
    // True where display B has an element of its own. In a list that is saved in two passes, an
    // object without a pair, such as linkMode, is written in both passes.
    bool pair;
    // grp is a bit mask of measurement groups, bit 0 for FFT up to bit 5 for Histogram, and 0
    // means no restriction. 0x023 therefore covers groups 0, 1 and 5. ver is the first stored
    // version that carries the object, and prio decides its place in the list.
    short grp, ver, prio, batt, mort, act;
};

const std::vector<Row>& tableRows() {
    // Built on the first call and kept for the whole run. The vector does not change afterwards,
    // so tests may hold pointers to its rows. A new parameter needs a row here with its exact
    // position; the rows behind it in the same list move up by one, and the stated totals further
    // down change with its size.
    static const std::vector<Row> rows = {
    {filterLst, 0, "measGroup", typeid(enumParAction), &measGroup[0], 2, true, 0x03F, 1, 250, 1, 1, 3},
    {filterLst, 1, "euOnBnc0", typeid(enumParAction), &euOnBnc0[0], 2, true, 0x03F, 5, 240, 1, 0, 1},
    {filterLst, 2, "euOnBnc1", typeid(enumParAction), &euOnBnc1[0], 2, true, 0x03F, 5, 235, 1, 0, 1},
    {filterLst, 3, "euPVltBnc0", typeid(euSensAct), &euPVltBnc0[0], 4, true, 0x03F, 5, 210, 1, 0, 1},
    {filterLst, 4, "euPVltBnc1", typeid(euSensAct), &euPVltBnc1[0], 4, true, 0x03F, 5, 205, 1, 0, 1},
    {filterLst, 5, "histoLen", typeid(binDelayAct), &histoLen[0], 8, true, 0x020, 5, 202, 1, 1, 1},
    {filterLst, 6, "linkMode", typeid(rngEnumAction), &linkMode, 4, false, 0x027, 5, 201, 1, 1, 1},
    {filterLst, 7, "fftBaseStat", typeid(enumParAction), &fftBaseStat[0], 2, true, 0x03F, 1, 200, 1, 1, 1},
    {filterLst, 8, "startAct", typeid(startFreqAction), &startAct[0], 36, true, 0x023, 1, 195, 1, 1, 1},
    {filterLst, 9, "spanAct", typeid(spanActType), &spanAct[0], 18, true, 0x023, 1, 190, 1, 1, 3},
    {filterLst, 10, "fftLineStat", typeid(enumParAction), &fftLineStat[0], 2, true, 0x023, 1, 185, 1, 1, 1},
    {filterLst, 11, "histoBins", typeid(enumParAction), &histoBins[0], 2, true, 0x020, 1, 184, 1, 1, 1},
    {filterLst, 12, "windowStat", typeid(rngEnumAction), &windowStat[0], 4, true, 0x013, 1, 180, 1, 1, 1},
    {filterLst, 13, "winBncFrcExp [0]", typeid(enumParAction), &winBncFrcExp[0], 2, false, 0x011, 5, 179, 1, 1, 1},
    {filterLst, 14, "winBncFrcExp [1]", typeid(enumParAction), &winBncFrcExp[1], 2, false, 0x011, 5, 178, 1, 1, 1},
    {filterLst, 15, "linAvgMod", typeid(enumParAction), &linAvgMod[0], 2, true, 0x023, 1, 175, 1, 1, 1},
    {filterLst, 16, "octLinAvgMod", typeid(enumParAction), &octLinAvgMod[0], 2, true, 0x004, 1, 171, 1, 1, 1},
    {filterLst, 17, "forceLength", typeid(binDelayAct), &forceLength[0], 8, true, 0x011, 5, 170, 0, 1, 3},
    {filterLst, 18, "expoTC", typeid(floatParAction), &expoTC[0], 4, true, 0x011, 5, 165, 0, 1, 3},
    {filterLst, 19, "avgType", typeid(enumParAction), &avgType[0], 2, true, 0x013, 5, 150, 1, 1, 3},
    {filterLst, 20, "octImpulse", typeid(enumParAction), &octImpulse[0], 2, true, 0x004, 1, 149, 1, 1, 1},
    {filterLst, 21, "nAvg", typeid(intParAction), &nAvg[0], 2, true, 0x013, 1, 145, 1, 1, 3},
    {filterLst, 22, "overlapPct", typeid(floatParAction), &overlapPct[0], 4, true, 0x001, 1, 140, 1, 1, 1},
    {filterLst, 23, "ovldReject", typeid(enumParAction), &ovldReject[0], 2, true, 0x003, 1, 135, 1, 1, 1},
    {filterLst, 24, "avgPrView", typeid(enumParAction), &avgPrView, 2, false, 0x001, 1, 134, 1, 0, 3},
    {filterLst, 25, "avgPrVwTime", typeid(floatUnitAction), &avgPrVwTime, 4, false, 0x001, 1, 131, 1, 0, 3},
    {filterLst, 26, "modeOctStat", typeid(enumParAction), &modeOctStat[0], 2, true, 0x004, 1, 110, 1, 1, 3},
    {filterLst, 27, "octChanMode", typeid(enumParAction), &octChanMode[0], 2, true, 0x004, 1, 105, 1, 1, 1},
    {filterLst, 28, "octConfLvl", typeid(enumParAction), &octConfLvl[0], 2, true, 0x004, 1, 100, 1, 1, 3},
    {filterLst, 29, "octSpan", typeid(octActType), &octSpan[0], 4, true, 0x004, 1, 95, 1, 1, 1},
    {filterLst, 30, "octIntegT", typeid(floatUnitAction), &octIntegT[0], 4, true, 0x004, 1, 90, 1, 1, 3},
    {filterLst, 31, "octAvgType", typeid(enumParAction), &octAvgType[0], 2, true, 0x004, 1, 85, 1, 1, 1},
    {filterLst, 32, "sweepPointsStat", typeid(intParAction), &sweepPointsStat[0], 2, true, 0x008, 1, 80, 1, 1, 3},
    {filterLst, 33, "sweepRepStat", typeid(enumParAction), &sweepRepStat[0], 2, true, 0x008, 1, 75, 1, 1, 3},
    {filterLst, 34, "sweepSettleC", typeid(longParAction), &sweepSettleC[0], 4, true, 0x008, 1, 70, 1, 1, 3},
    {filterLst, 35, "sweepIntegC", typeid(longParAction), &sweepIntegC[0], 4, true, 0x008, 1, 65, 1, 1, 3},
    {filterLst, 36, "sweepStartStat", typeid(floatUnitAction), &sweepStartStat[0], 4, true, 0x008, 1, 60, 1, 1, 3},
    {filterLst, 37, "sweepStopStat", typeid(floatUnitAction), &sweepStopStat[0], 4, true, 0x008, 1, 55, 1, 1, 3},
    {filterLst, 38, "sweepSettleT", typeid(blockParAction), &sweepSettleT[0], 4, true, 0x008, 1, 50, 1, 1, 3},
    {filterLst, 39, "sweepIntegT", typeid(blockParAction), &sweepIntegT[0], 4, true, 0x008, 1, 45, 1, 1, 3},
    {filterLst, 40, "sweepAutoResStat", typeid(enumParAction), &sweepAutoResStat[0], 2, true, 0x008, 1, 40, 1, 1, 3},
    {filterLst, 41, "sweepSkipsMax", typeid(enumParAction), &sweepSkipsMax[0], 2, true, 0x008, 1, 35, 1, 1, 3},
    {filterLst, 42, "sweepStepUp", typeid(floatParAction), &sweepStepUp[0], 4, true, 0x008, 1, 30, 1, 1, 3},
    {filterLst, 43, "sweepStepDn", typeid(floatParAction), &sweepStepDn[0], 4, true, 0x008, 1, 25, 1, 1, 3},
    {filterLst, 44, "minRPM", typeid(floatParAction), &minRPM[0], 4, true, 0x010, 5, 21, 1, 1, 3},
    {filterLst, 45, "sweepTypeStat", typeid(enumParAction), &sweepTypeStat[0], 2, true, 0x008, 1, 20, 1, 1, 1},
    {filterLst, 46, "maxRPM", typeid(floatParAction), &maxRPM[0], 4, true, 0x010, 5, 19, 1, 1, 3},
    {filterLst, 47, "maxOrder", typeid(floatParAction), &maxOrder[0], 4, true, 0x010, 5, 18, 1, 1, 1},
    {filterLst, 48, "deltaOrder", typeid(DOFloatParAction), &deltaOrder[0], 4, true, 0x010, 5, 17, 1, 1, 3},
    {filterLst, 49, "track1Val", typeid(OTFloatParAction), &track1Val[0], 4, true, 0x010, 5, 14, 1, 1, 3},
    {filterLst, 50, "track1BncCh", typeid(enumParAction), &track1BncCh[0], 2, true, 0x010, 5, 13, 1, 1, 3},
    {filterLst, 51, "track2Val", typeid(OTFloatParAction), &track2Val[0], 4, true, 0x010, 5, 12, 1, 1, 3},
    {filterLst, 52, "track2BncCh", typeid(enumParAction), &track2BncCh[0], 2, true, 0x010, 5, 11, 1, 1, 3},
    {filterLst, 53, "nTrackPts", typeid(intParAction), &nTrackPts[0], 2, true, 0x010, 5, 9, 1, 1, 3},
    {delayLst, 0, "wfStorage", typeid(rngEnumAction), &wfStorage[0], 4, true, 0x037, 1, 130, 1, 1, 1},
    {delayLst, 1, "wfSaveBasisOrMeas", typeid(enumParAction), &wfSaveBasisOrMeas[0], 2, true, 0x037, 5, 129, 1, 1, 1},
    {delayLst, 2, "wfAlloc", typeid(intParAction), &wfAlloc[0], 2, true, 0x037, 1, 125, 0, 1, 1},
    {delayLst, 3, "wfSkip", typeid(wfSkipParAction), &wfSkip[0], 2, true, 0x033, 1, 120, 1, 1, 1},
    {delayLst, 4, "wfOctSkip", typeid(wfOctSkipParAction), &wfOctSkip[0], 4, true, 0x004, 1, 115, 1, 1, 1},
    {delayLst, 5, "trackStorage", typeid(enumParAction), &trackStorage[0], 2, true, 0x010, 5, 16, 1, 1, 3},
    {delayLst, 6, "trackEnable", typeid(enumParAction), &trackEnable[0], 2, true, 0x010, 5, 8, 1, 1, 1},
    {measLst, 0, "fftMeas", typeid(measParAction), &fftMeas[0], 4, true, 0x03F, 1, 245, 1, 1, 3},
    {measLst, 1, "computeAvg", typeid(enumParAction), &computeAvg[0], 2, true, 0x013, 5, 160, 1, 1, 1},
    {measLst, 2, "dispAvg", typeid(rngEnumAction), &dispAvg[0], 4, true, 0x013, 5, 155, 1, 1, 3},
    {measLst, 3, "wfSliceStr", typeid(strActionObj), &wfSliceStr[0], 41, true, 0x037, 1, 5, 0, 0, 1},
    {measLst, 4, "wfExceedStr", typeid(strActionObj), &wfExceedStr[0], 41, true, 0x037, 1, 4, 0, 0, 1},
    {viewLst, 0, "fftView", typeid(viewParAction), &fftView[0], 108, true, 0, 1, 100, 1, 0, 3},
    {viewLst, 1, "fftUnits", typeid(unitParAction), &fftUnits[0], 4, true, 0, 1, 90, 1, 0, 3},
    {viewLst, 2, "wfReverse", typeid(enumParAction), &wfReverse[0], 2, true, 0, 1, 82, 1, 0, 3},
    {viewLst, 3, "wfHeight", typeid(intParAction), &wfHeight[0], 2, true, 0, 1, 80, 1, 0, 3},
    {viewLst, 4, "wfAngle", typeid(wfAngParAction), &wfAngle[0], 2, true, 0, 1, 78, 1, 0, 3},
    {viewLst, 5, "wfFastOn", typeid(enumParAction), &wfFastOn[0], 2, true, 0, 1, 76, 1, 0, 3},
    {viewLst, 6, "wfThresh", typeid(intParAction), &wfThresh[0], 2, true, 0, 1, 74, 1, 0, 3},
    {viewLst, 7, "wfVisLines", typeid(enumParAction), &wfVisLines[0], 2, true, 0, 1, 72, 1, 0, 3},
    {viewLst, 8, "markerOn", typeid(enumParAction), &markerOn[0], 2, true, 0, 1, 70, 1, 0, 3},
    {viewLst, 9, "markerMode", typeid(enumParAction), &markerMode[0], 2, true, 0, 1, 68, 1, 0, 3},
    {viewLst, 10, "markerSeek", typeid(enumParAction), &markerSeek[0], 2, true, 0, 1, 66, 1, 0, 3},
    {viewLst, 11, "markerWidth", typeid(enumParAction), &markerWidth[0], 2, true, 0, 1, 64, 1, 0, 3},
    {viewLst, 12, "markerRel", typeid(enumParAction), &markerRel[0], 2, true, 0, 1, 62, 1, 0, 3},
    {viewLst, 13, "markerXRon", typeid(enumParAction), &markerXRon[0], 2, true, 0, 1, 60, 1, 0, 3},
    {viewLst, 14, "relX", typeid(relXAction), &relX[0], 4, true, 0, 1, 58, 0, 0, 3},
    {viewLst, 15, "relY", typeid(relYAction), &relY[0], 4, true, 0, 1, 56, 0, 0, 3},
    {viewLst, 16, "nHarms", typeid(intParAction), &nHarms[0], 2, true, 0, 1, 54, 1, 0, 3},
    {viewLst, 17, "bandRatM", typeid(enumParAction), &bandRatM[0], 2, true, 0, 1, 53, 1, 0, 3},
    {viewLst, 18, "nRdOut", typeid(rdOutParAction), &nRdOut[0], 2, true, 0, 1, 52, 1, 0, 3},
    {viewLst, 19, "rdMode", typeid(enumParAction), &rdMode[0], 2, true, 0, 1, 50, 1, 0, 3},
    {viewLst, 20, "bandExclude", typeid(enumParAction), &bandExclude[0], 2, true, 0, 1, 49, 1, 0, 3},
    {viewLst, 21, "bandMod", typeid(enumParAction), &bandMod[0], 2, true, 0, 1, 48, 1, 0, 3},
    {viewLst, 22, "sideSepr", typeid(floatParAction), &sideSepr[0], 4, true, 0, 5, 46, 1, 0, 3},
    {viewLst, 23, "wfDisplayOn", typeid(enumParAction), &wfDisplayOn[0], 2, true, 0, 1, 44, 0, 0, 3},
    {viewLst, 24, "nSides", typeid(intParAction), &nSides[0], 2, true, 0, 1, 42, 1, 0, 3},
    {viewLst, 25, "wfPerView", typeid(intParAction), &wfPerView[0], 2, true, 0, 1, 40, 1, 0, 3},
    {viewLst, 26, "scaleAct", typeid(scaleAction), &scaleAct[0], 8, true, 0, 1, 38, 1, 0, 3},
    {viewLst, 27, "scaleNyActX", typeid(scaleAction), &scaleNyActX[0], 8, true, 0, 1, 36, 1, 0, 3},
    {viewLst, 28, "scaleNyActY", typeid(scaleAction), &scaleNyActY[0], 8, true, 0, 1, 34, 1, 0, 3},
    {viewLst, 29, "pan", typeid(longParAction), &pan[0], 4, true, 0, 1, 32, 0, 0, 3},
    {viewLst, 30, "zoom", typeid(intParAction), &zoom[0], 2, true, 0, 1, 30, 0, 0, 3},
    {viewLst, 31, "nyqGridPol", typeid(enumParAction), &nyqGridPol[0], 2, true, 0, 5, 29, 1, 0, 3},
    {viewLst, 32, "fftX", typeid(enumParAction), &fftX[0], 2, true, 0, 1, 28, 1, 0, 3},
    {viewLst, 33, "fftGrid", typeid(enumParAction), &fftGrid[0], 2, true, 0, 1, 26, 1, 0, 3},
    {viewLst, 34, "fftGridDiv", typeid(enumParAction), &fftGridDiv[0], 2, true, 0, 1, 24, 1, 0, 3},
    {viewLst, 35, "psdUnits", typeid(enumParAction), &psdUnits[0], 2, true, 0, 1, 22, 0, 0, 3},
    {viewLst, 36, "tdcrCnvrtBnc0", typeid(enumParAction), &tdcrCnvrtBnc0[0], 2, true, 0x019, 5, 20, 0, 0, 3},
    {viewLst, 37, "tdcrCnvrtBnc1", typeid(enumParAction), &tdcrCnvrtBnc1[0], 2, true, 0x019, 5, 19, 0, 0, 3},
    {viewLst, 38, "phaseMinAct", typeid(floatParAction), &phaseMinAct[0], 4, true, 0, 1, 18, 1, 0, 1},
    {viewLst, 39, "ddxWindow", typeid(floatParAction), &ddxWindow[0], 4, true, 0x009, 1, 15, 1, 0, 3},
    {viewLst, 40, "dbUnits", typeid(enumParAction), &dbUnits[0], 2, true, 0, 5, 13, 0, 0, 3},
    {viewLst, 41, "phaseUnits", typeid(enumParAction), &phaseUnits[0], 2, true, 0, 5, 11, 0, 0, 3},
    {viewLst, 42, "pkUnits", typeid(enumParAction), &pkUnits[0], 2, true, 0, 5, 9, 0, 0, 3},
    {viewLst, 43, "euLblBnc0", typeid(enumParAction), &euLblBnc0[0], 2, true, 0x03F, 5, 8, 1, 0, 3},
    {viewLst, 44, "euLblBnc1", typeid(enumParAction), &euLblBnc1[0], 2, true, 0x03F, 5, 7, 1, 0, 3},
    {viewLst, 45, "userLblBnc0", typeid(strActionObj), &userLblBnc0[0], 7, true, 0x03F, 5, 6, 1, 0, 3},
    {viewLst, 46, "userLblBnc1", typeid(strActionObj), &userLblBnc1[0], 7, true, 0x03F, 5, 5, 1, 0, 3},
    {sourceLst, 0, "srcOnAct", typeid(intActionObj), &srcOnAct, 2, false, 0x037, 1, 100, 0, 0, 1},
    {sourceLst, 1, "octCycle", typeid(floatUnitAction), &octCycle, 4, false, 0x014, 1, 91, 1, 0, 1},
    {sourceLst, 2, "srcTypeAct", typeid(intActionObj), &srcTypeAct, 2, false, 0x037, 1, 90, 1, 0, 1},
    {sourceLst, 3, "sineFreq1", typeid(freqAct), &sineFreq1, 12, false, 0x037, 1, 60, 1, 0, 3},
    {sourceLst, 4, "sineFreq2", typeid(freqAct), &sineFreq2, 12, false, 0x037, 1, 58, 1, 0, 3},
    {sourceLst, 5, "srcAmpAct1", typeid(srcSineAmp), &srcAmpAct1, 4, false, 0x037, 1, 56, 1, 0, 3},
    {sourceLst, 6, "srcOffAct", typeid(srcSineAmp), &srcOffAct, 4, false, 0x03F, 3, 55, 1, 0, 3},
    {sourceLst, 7, "srcAmpAct2", typeid(srcSineAmp), &srcAmpAct2, 4, false, 0x037, 1, 54, 1, 0, 3},
    {sourceLst, 8, "noiseAmp", typeid(srcNoiseAmp), &noiseAmp, 4, false, 0x037, 1, 52, 1, 0, 3},
    {sourceLst, 9, "noiseBurst", typeid(floatParAction), &noiseBurst, 4, false, 0x037, 1, 50, 1, 0, 3},
    {sourceLst, 10, "noiseTypeStat", typeid(enumParAction), &noiseTypeStat, 2, false, 0x037, 1, 48, 1, 0, 3},
    {sourceLst, 11, "chirpAmp", typeid(srcAmpAct), &chirpAmp, 4, false, 0x023, 1, 46, 1, 0, 3},
    {sourceLst, 12, "chirpBurst", typeid(floatParAction), &chirpBurst, 4, false, 0x023, 1, 44, 1, 0, 3},
    {sourceLst, 13, "chirpSource", typeid(enumParAction), &chirpSource, 2, false, 0x023, 1, 42, 1, 0, 3},
    {sourceLst, 14, "arbAmp", typeid(arbAmpAct), &arbAmp, 4, false, 0x037, 1, 40, 1, 0, 3},
    {sourceLst, 15, "arbSrc", typeid(enumParAction), &arbSrc, 2, false, 0x037, 1, 38, 1, 0, 3},
    {sourceLst, 16, "arbSam", typeid(sampleActType), &arbSam, 18, false, 0x037, 1, 36, 1, 0, 3},
    {sourceLst, 17, "arbsrcStart", typeid(longParAction), &arbsrcStart, 4, false, 0x037, 1, 34, 1, 0, 3},
    {sourceLst, 18, "arbsrcLen", typeid(intParAction), &arbsrcLen, 2, false, 0x037, 1, 32, 1, 0, 3},
    {sourceLst, 19, "sweepAmp", typeid(srcSweptAmp), &sweepAmp, 4, false, 0x008, 1, 30, 0, 0, 3},
    {sourceLst, 20, "sweepIdeal", typeid(srcSweptAmp), &sweepIdeal, 4, false, 0x008, 1, 28, 0, 0, 3},
    {sourceLst, 21, "sweepUpperTol", typeid(floatParAction), &sweepUpperTol, 4, false, 0x008, 1, 26, 0, 0, 3},
    {sourceLst, 22, "sweepLowerTol", typeid(floatParAction), &sweepLowerTol, 4, false, 0x008, 1, 24, 0, 0, 3},
    {sourceLst, 23, "sweepMaxSource", typeid(srcSweptAmp), &sweepMaxSource, 4, false, 0x008, 1, 22, 0, 0, 3},
    {sourceLst, 24, "sweepRampOn", typeid(enumParAction), &sweepRampOn, 2, false, 0x008, 1, 20, 0, 0, 3},
    {sourceLst, 25, "sweepRampRate", typeid(floatParAction), &sweepRampRate, 4, false, 0x008, 1, 18, 0, 0, 3},
    {sourceLst, 26, "inpSrcStat", typeid(enumParAction), &inpSrcStat, 2, false, 0x03F, 1, 2, 0, 0, 1},
    {sourceLst, 27, "sweepAutoLevel", typeid(enumParAction), &sweepAutoLevel, 2, false, 0x008, 1, 1, 0, 0, 1},
    {limitLst, 0, "limSegsOn", typeid(enumParAction), &limSegsOn[0], 2, true, 0, 1, 10, 0, 0, 2},
    {limitLst, 1, "limBeepOn", typeid(enumParAction), &limBeepOn[0], 2, true, 0, 1, 5, 0, 0, 1},
    {limitLst, 2, "limTestOn", typeid(enumParAction), &limTestOn[0], 2, true, 0, 1, 2, 0, 0, 1},
    {inputLst, 0, "inChChc", typeid(enumParAction), &inChChc, 2, false, 0, 5, 65, 1, 0, 0},
    {inputLst, 1, "tachHoldOff", typeid(floatUnitAction), &tachHoldOff, 4, false, 0, 5, 62, 1, 0, 0},
    {inputLst, 2, "tachHoldOffEnable", typeid(enumParAction), &tachHoldOffEnable, 2, false, 0, 5, 61, 1, 0, 1},
    {inputLst, 3, "tachPulsesPerRev", typeid(floatParAction), &tachPulsesPerRev, 4, false, 0, 5, 60, 1, 0, 1},
    {inputLst, 4, "tachTrigRng", typeid(enumParAction), &tachTrigRng, 2, false, 0, 5, 59, 1, 0, 1},
    {inputLst, 5, "tachLvl", typeid(floatParAction), &tachLvl, 4, false, 0, 5, 58, 1, 0, 0},
    {inputLst, 6, "tachSlope", typeid(enumParAction), &tachSlope, 2, false, 0, 5, 57, 1, 0, 1},
    {inputLst, 7, "tachShow", typeid(enumParAction), &tachShow, 2, false, 0, 5, 56, 1, 0, 0},
    {inputLst, 8, "dbmRef", typeid(impedParAction), &dbmRef, 4, false, 0, 1, 40, 0, 0, 1},
    {inputLst, 9, "autoOffMd", typeid(enumParAction), &autoOffMd, 2, false, 0, 1, 38, 0, 0, 0},
    {inputLst, 10, "in1SrcStat", typeid(enumParAction), &in1SrcStat, 2, false, 0, 1, 36, 1, 0, 0},
    {inputLst, 11, "in1GndStat", typeid(enumParAction), &in1GndStat, 2, false, 0, 1, 34, 1, 0, 0},
    {inputLst, 12, "in1CplStat", typeid(rngEnumAction), &in1CplStat, 4, false, 0, 1, 32, 1, 0, 0},
    {inputLst, 13, "in2SrcStat", typeid(enumParAction), &in2SrcStat, 2, false, 0, 1, 30, 1, 0, 0},
    {inputLst, 14, "in2GndStat", typeid(enumParAction), &in2GndStat, 2, false, 0, 1, 28, 1, 0, 0},
    {inputLst, 15, "in2CplStat", typeid(rngEnumAction), &in2CplStat, 4, false, 0, 1, 26, 1, 0, 0},
    {inputLst, 16, "aa1Stat", typeid(enumParAction), &aa1Stat, 2, false, 0, 1, 24, 1, 0, 0},
    {inputLst, 17, "aa2Stat", typeid(enumParAction), &aa2Stat, 2, false, 0, 1, 22, 1, 0, 0},
    {inputLst, 18, "aw1Stat", typeid(enumParAction), &aw1Stat, 2, false, 0, 1, 20, 1, 0, 0},
    {inputLst, 19, "aw2Stat", typeid(enumParAction), &aw2Stat, 2, false, 0, 1, 18, 1, 0, 0},
    {inputLst, 20, "arm1Stat", typeid(enumParAction), &arm1Stat, 2, false, 0, 1, 16, 0, 0, 0},
    {inputLst, 21, "arm2Stat", typeid(enumParAction), &arm2Stat, 2, false, 0, 1, 14, 0, 0, 0},
    {inputLst, 22, "playbackStart", typeid(longParAction), &playbackStart, 4, false, 0, 1, 12, 0, 0, 0},
    {inputLst, 23, "playbackLen", typeid(intParAction), &playbackLen, 2, false, 0, 1, 10, 0, 0, 0},
    {inputLst, 24, "playbackMode", typeid(enumParAction), &playbackMode, 2, false, 0, 1, 8, 1, 0, 1},
    {inputLst, 25, "playbackSpeed", typeid(enumParAction), &playbackSpeed, 2, false, 0, 1, 6, 0, 0, 0},
    {inputLst, 26, "in1RngStat", typeid(inpRngAct), &in1RngStat, 6, false, 0, 1, 2, 1, 0, 0},
    {inputLst, 27, "in2RngStat", typeid(inpRngAct), &in2RngStat, 6, false, 0, 1, 1, 1, 0, 0},
    {triggerLst, 0, "useStartRpm", typeid(enumParAction), &useStartRpm, 2, false, 0, 5, 41, 1, 0, 0},
    {triggerLst, 1, "timeArmStep", typeid(floatUnitAction), &timeArmStep, 4, false, 0, 5, 40, 1, 0, 1},
    {triggerLst, 2, "rpmArmDeltaEnable", typeid(enumParAction), &rpmArmDeltaEnable, 2, false, 0, 5, 30, 1, 0, 1},
    {triggerLst, 3, "rpmArmStartRPM", typeid(floatParAction), &rpmArmStartRPM, 4, false, 0, 5, 29, 1, 0, 1},
    {triggerLst, 4, "rpmArmDeltaRPM", typeid(floatParAction), &rpmArmDeltaRPM, 4, false, 0, 5, 28, 1, 0, 1},
    {triggerLst, 5, "trgdSrcMod", typeid(enumParAction), &trgdSrcMod, 2, false, 0, 1, 11, 1, 0, 0},
    {triggerLst, 6, "trigMode", typeid(enumParAction), &trigMode, 2, false, 0, 1, 6, 1, 0, 0},
    {triggerLst, 7, "trigSrc", typeid(enumParAction), &trigSrc, 2, false, 0, 1, 5, 1, 0, 0},
    {triggerLst, 8, "trigLevel", typeid(trigLevAct), &trigLevel, 6, false, 0, 1, 4, 1, 0, 0},
    {triggerLst, 9, "trigSlope", typeid(enumParAction), &trigSlope, 2, false, 0, 1, 3, 1, 0, 0},
    {triggerLst, 10, "ch1Delay", typeid(binDelayAct), &ch1Delay, 8, false, 0x023, 5, 2, 1, 0, 1},
    {triggerLst, 11, "ch2Delay", typeid(binDelayAct), &ch2Delay, 8, false, 0x023, 5, 1, 1, 0, 1},
    {systemLst, 0, "snSelect", typeid(longParAction), &snSelect, 4, false, 0, 1, 33, 0, 0, 0},
    {systemLst, 1, "dnNoiseStat", typeid(enumParAction), &dnNoiseStat, 2, false, 0, 1, 32, 1, 0, 0},
    {systemLst, 2, "takeControlAct", typeid(enumParAction), &takeControlAct, 2, false, 0, 1, 31, 1, 0, 0},
    {systemLst, 3, "printerTypeAct", typeid(enumParAction), &printerTypeAct, 2, false, 0, 1, 30, 1, 0, 0},
    {systemLst, 4, "plotterTypeAct", typeid(enumParAction), &plotterTypeAct, 2, false, 0, 1, 29, 1, 0, 0},
    {systemLst, 5, "socketTypeAct", typeid(enumParAction), &socketTypeAct, 2, false, 0, 1, 28, 1, 0, 0},
    {systemLst, 6, "plotAdStat", typeid(intParAction), &plotAdStat, 2, false, 0, 1, 27, 1, 0, 0},
    {systemLst, 7, "summaryTypeAct", typeid(enumParAction), &summaryTypeAct, 2, false, 0, 1, 26, 1, 0, 0},
    {systemLst, 8, "prtScrTypeAct", typeid(enumParAction), &prtScrTypeAct, 2, false, 0, 1, 25, 1, 0, 0},
    {systemLst, 9, "BrightDenseAct", typeid(enumParAction), &BrightDenseAct, 2, false, 0, 1, 24, 1, 0, 0},
    {systemLst, 10, "DimDenseAct", typeid(enumParAction), &DimDenseAct, 2, false, 0, 1, 23, 1, 0, 0},
    {systemLst, 11, "BlackDenseAct", typeid(enumParAction), &BlackDenseAct, 2, false, 0, 1, 22, 1, 0, 0},
    {systemLst, 12, "GraphInvAct", typeid(enumParAction), &GraphInvAct, 2, false, 0, 1, 21, 1, 0, 0},
    {systemLst, 13, "penAlphaStat", typeid(intParAction), &penAlphaStat, 2, false, 0, 1, 20, 1, 0, 0},
    {systemLst, 14, "penGridStat", typeid(intParAction), &penGridStat, 2, false, 0, 1, 19, 1, 0, 0},
    {systemLst, 15, "penTraceStat", typeid(intParAction), &penTraceStat, 2, false, 0, 1, 18, 1, 0, 0},
    {systemLst, 16, "penCursorStat", typeid(intParAction), &penCursorStat, 2, false, 0, 1, 17, 1, 0, 0},
    {systemLst, 17, "noteDispStat", typeid(intParAction), &noteDispStat, 2, false, 0, 1, 16, 0, 0, 0},
    {systemLst, 18, "noteXStat", typeid(intParAction), &noteXStat, 2, false, 0, 1, 15, 0, 0, 0},
    {systemLst, 19, "noteYStat", typeid(intParAction), &noteYStat, 2, false, 0, 1, 14, 0, 0, 0},
    {systemLst, 20, "noteShowStat", typeid(enumParAction), &noteShowStat, 2, false, 0, 1, 13, 0, 0, 0},
    {systemLst, 21, "noteTextStat", typeid(strActionObj), &noteTextStat, 41, false, 0, 1, 12, 0, 0, 0},
    {systemLst, 22, "formatD", typeid(enumParAction), &formatD, 2, false, 0, 1, 11, 1, 0, 0},
    {systemLst, 23, "keyClkStat", typeid(enumParAction), &keyClkStat, 2, false, 0, 1, 10, 1, 0, 0},
    {systemLst, 24, "alarmStat", typeid(enumParAction), &alarmStat, 2, false, 0, 1, 9, 1, 0, 0},
    {systemLst, 25, "alNoiseStat", typeid(enumParAction), &alNoiseStat, 2, false, 0, 1, 8, 1, 0, 0},
    {systemLst, 26, "SSDelay", typeid(intParAction), &SSDelay, 2, false, 0, 1, 7, 1, 0, 0},
    {systemLst, 27, "ScrSvrStat", typeid(enumParAction), &ScrSvrStat, 2, false, 0, 1, 6, 1, 0, 0},
    {systemLst, 28, "brightness", typeid(intParAction), &brightness, 2, false, 0, 1, 5, 1, 0, 0},
    {systemLst, 29, "contrast", typeid(intParAction), &contrast, 2, false, 0, 1, 4, 1, 0, 0},
    {systemLst, 30, "ovNoiseStat", typeid(enumParAction), &ovNoiseStat, 2, false, 0, 1, 3, 1, 0, 0},
    {systemLst, 31, "freqFmt", typeid(enumParAction), &freqFmt, 2, false, 0, 1, 2, 1, 0, 0},
    {captureLst, 0, "capAutoPan", typeid(enumParAction), &capAutoPan, 2, false, 0, 1, 5, 1, 0, 3},
    {captureLst, 1, "capLen", typeid(intParAction), &capLen, 2, false, 0, 1, 4, 1, 0, 3},
    {captureLst, 2, "capSample", typeid(sampleActType), &capSample, 18, false, 0, 1, 3, 1, 0, 1},
    {captureLst, 3, "capMode", typeid(enumParAction), &capMode, 2, false, 0, 1, 2, 1, 0, 1},
    {captureLst, 4, "capChan", typeid(enumParAction), &capChan, 2, false, 0, 1, 1, 1, 0, 1},
    {commLst, 0, "outIntStat", typeid(enumParAction), &outIntStat, 2, false, 0, 1, 6, 1, 0, 0},
    {commLst, 1, "gpibAdStat", typeid(intParAction), &gpibAdStat, 2, false, 0, 1, 5, 1, 0, 0},
    {commLst, 2, "overRemStat", typeid(enumParAction), &overRemStat, 2, false, 0, 1, 4, 0, 0, 0},
    {commLst, 3, "baudRtStat", typeid(enumParAction), &baudRtStat, 2, false, 0, 1, 3, 1, 0, 0},
    {commLst, 4, "wrdLenStat", typeid(enumParAction), &wrdLenStat, 2, false, 0, 1, 2, 0, 0, 0},
    {commLst, 5, "prtyStat", typeid(enumParAction), &prtyStat, 2, false, 0, 1, 1, 0, 0, 0},
    {dramLst, 0, "allocCapLen", typeid(intParAction), &allocCapLen, 2, false, 0, 1, 8, 1, 0, 1},
    {dramLst, 1, "allocWfaLen", typeid(intParAction), &allocWfaLen, 2, false, 0, 1, 7, 1, 0, 1},
    {dramLst, 2, "allocArbLen", typeid(intParAction), &allocArbLen, 2, false, 0, 1, 6, 1, 0, 1},
    {fileLst, 0, "PromptForModal", typeid(enumParAction), &PromptForModal, 2, false, 0, 4, 20, 1, 0, 0},
    {fileLst, 1, "RefNodeName", typeid(strActionObj), &RefNodeName[0], 11, true, 0, 4, 10, 0, 0, 0},
    {fileLst, 2, "RefNodeNumber", typeid(intParAction), &RefNodeNumber[0], 2, true, 0, 4, 9, 0, 0, 0},
    {fileLst, 3, "RefNodeDirection", typeid(enumParAction), &RefNodeDirection[0], 2, true, 0, 4, 8, 0, 0, 0},
    {fileLst, 4, "RespNodeName", typeid(strActionObj), &RespNodeName[0], 11, true, 0, 4, 5, 0, 0, 0},
    {fileLst, 5, "RespNodeNumber", typeid(intParAction), &RespNodeNumber[0], 2, true, 0, 4, 4, 0, 0, 0},
    {fileLst, 6, "RespNodeDirection", typeid(enumParAction), &RespNodeDirection[0], 2, true, 0, 4, 3, 0, 0, 0},
    };
    return rows;
}

// Sum of the bytes of the rows of a list that one pass saves: all rows, or
// those of a group (mask), or those of a stored version or before.
size_t passBytes(short list, int group = -1, short maxVer = 31) {
    // An object counts if its version is not above maxVer and its mask allows the group. A
    // negative group turns the mask test off, and the default maxVer of 31 lies above the versions
    // in the rows. For the delay list in group 2, wfSkip (0x033) has bit 2 clear and drops out
    // while wfOctSkip (0x004) comes in: 4 + 2 + 2 + 4 = 12 bytes.
    size_t n = 0;
    for (const Row& r : tableRows())
        if (r.list == list && r.ver <= maxVer && (group < 0 || r.grp == 0 || (r.grp >> group) & 1))
            n += static_cast<size_t>(r.bytes);
    return n;
}

// Fixture for tests on the real table objects. Since these are shared by the whole program, a
// value set by one test would show up in the next without the resets.
class ParamTable : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the reset, which works through the lists that the initialization fills.
        initializeTableOnce();
        resetAllLists();
    }
    // Resets again after the test, so changed live values do not reach tests of other fixtures
    // that read the same objects.
    void TearDown() override { resetAllLists(); }
};

}  // namespace

// On-file order of every list: the rows of a list, by position, are its
// entries, in descending priority, and their A/B column says which records
// are per-display pairs (element 1 is saved for display B).
TEST_F(ParamTable, ListsHoldTheirObjectsInOnFileOrder) {
    // One bucket per list, filled by position. This turns the flat rows into the expected content
    // of each list before anything is compared.
    std::vector<std::vector<const Row*>> byList(kListCount);
    for (const Row& r : tableRows()) {
        std::vector<const Row*>& rows = byList[r.list];
        // Grows the bucket up to the row's position and fills the gap with null pointers. Two rows
        // with the same position are caught by the check below, and a position without a row stays
        // null and fails the later ASSERT_NE.
        if (rows.size() <= static_cast<size_t>(r.pos)) rows.resize(static_cast<size_t>(r.pos) + 1, nullptr);
        EXPECT_EQ(rows[r.pos], nullptr) << "two rows at " << r.name;
        rows[r.pos] = &r;
    }
    // Starts behind list 0, whose two objects have a test of their own, and stops at fileLst,
    // which leaves out nlLst. An empty list such as mathLst still takes part: it has no rows, so
    // its count must be 0.
    for (short list = filterLst; list <= fileLst; ++list) {
        SCOPED_TRACE(listHeadings[list]);
        const std::vector<const Row*>& rows = byList[list];
        // Fatal on purpose: the loop below indexes MainPAOlist by the number of rows, so a shorter
        // list must end the test here.
        ASSERT_EQ(listCnt[list], static_cast<short>(rows.size()));
        for (size_t ix = 0; ix < rows.size(); ++ix) {
            SCOPED_TRACE(ix);
            ASSERT_NE(rows[ix], nullptr);
            EXPECT_EQ(MainPAOlist[list][ix].pao, rows[ix]->obj);
            EXPECT_EQ(MainPAOlist[list][ix].chs, rows[ix]->pair);
            if (ix > 0) {
                // Strictly greater, so two objects of a list may not share a priority. A tie would
                // leave their order, and with it the meaning of the saved bytes, undecided.
                EXPECT_GT(rows[ix - 1]->prio, rows[ix]->prio);
            }
        }
    }
}

// Every row of the list tables as initialize left it, on the objects of
// both displays.
TEST_F(ParamTable, EveryRowHasItsKindBytesAndRegistration) {
    // Counts the rows per list. Going through the rows finds wrong entries but not an entry that
    // has no row; comparing these counts with listCnt after the loop closes that gap.
    size_t perList[kListCount] = {};
    for (const Row& r : tableRows()) {
        SCOPED_TRACE(std::string(listHeadings[r.list]) + " " + std::to_string(r.pos) + " " + r.name);
        ++perList[r.list];
        // Ends the test before MainPAOlist is indexed past the entries in use.
        ASSERT_LT(r.pos, listCnt[r.list]);
        const paoElem& e = MainPAOlist[r.list][r.pos];
        EXPECT_EQ(e.pao, r.obj);
        // typeid on the dereferenced object gives its dynamic type, so the check tells a derived
        // kind from its base: an srcNoiseAmp row fails if the object were a plain srcAmpAct.
        EXPECT_EQ(std::type_index(typeid(*r.obj)), r.kind);
        EXPECT_EQ(r.obj->getSerSize(), r.bytes);
        EXPECT_EQ(e.chs, r.pair);
        EXPECT_EQ(e.grp, r.grp);
        EXPECT_EQ(e.version, r.ver);
        EXPECT_EQ(e.priority, r.prio);
        EXPECT_EQ(e.batt, r.batt != 0);
        EXPECT_EQ(e.mort, r.mort);
        EXPECT_EQ(e.actTp, r.act);
        // mortal and group are stored on the object as well as in the list entry, and both copies
        // must agree with the row. The object keeps the group mask in 8 bits; the masks in the
        // rows reach 0x03F and fit.
        EXPECT_EQ(r.obj->mortal, r.mort);
        EXPECT_EQ(r.obj->group, static_cast<int8_t>(r.grp & 0xFF));
        if (r.pair) {
            // Display B's element has no list entry, so it is checked through the link. next(1)
            // must lead to a different object of display 1 and next(0) must lead back from there.
            // Kind, size, mortal and group have to match, because the B pass of a save relies on
            // the same record layout.
            paramActionObj* b = r.obj->next(1);
            EXPECT_NE(b, r.obj);
            EXPECT_EQ(r.obj->ch, 0);
            EXPECT_EQ(b->ch, 1);
            EXPECT_EQ(b->next(0), r.obj);
            EXPECT_EQ(std::type_index(typeid(*b)), r.kind);
            EXPECT_EQ(b->getSerSize(), r.bytes);
            EXPECT_EQ(b->mortal, r.mort);
            EXPECT_EQ(b->group, static_cast<int8_t>(r.grp & 0xFF));
        }
    }
    for (short l = filterLst; l <= fileLst; ++l)
        EXPECT_EQ(perList[l], static_cast<size_t>(listCnt[l])) << listHeadings[l];

    // The bytes per pass the list tables state.
    const size_t stated[kListCount] = {0, 216, 18, 92, 242, 124, 6, 78, 46, 105, 0, 26, 12, 6, 32, 0};
    for (short l = filterLst; l <= fileLst; ++l) EXPECT_EQ(passBytes(l), stated[l]) << listHeadings[l];
}

// Saved lengths of every list, for both displays and each measurement
// group, and loaded lengths for every older stored version, from the rows.
TEST_F(ParamTable, SavedAndLoadedLengthsFollowTheRows) {
    for (short l = filterLst; l <= fileLst; ++l) {
        // Heading without a closing zero, then the 2-byte version. Both are written once per list,
        // however many passes follow.
        const size_t head = std::strlen(listHeadings[l]) + 2;
        // Lists marked in twoChLst are written once per display when both are asked for. The
        // others are written once even then, so their length does not change between display
        // choice 0 and 2.
        const size_t passes = twoChLst[l] ? 2 : 1;
        SCOPED_TRACE(listHeadings[l]);
        EXPECT_EQ(saveList(l, 0, 0).size(), head + passBytes(l));
        EXPECT_EQ(saveList(l, 2, 0).size(), head + passes * passBytes(l));
        if (twoChLst[l]) {
            EXPECT_EQ(saveList(l, 1, 0).size(), head + passBytes(l));
        }
        for (short g = 0; g < 6; ++g) {
            SCOPED_TRACE(g);
            // Both displays get the same group, so that the A pass and the B pass are expected to
            // hold the same set of objects.
            measGroup[0].setData(g);
            measGroup[1].setData(g);
            EXPECT_EQ(saveList(l, 0, 1).size(), head + 2 + passBytes(l, g));
            // The 2-byte group word belongs to the pass, not to the list, so it is counted inside
            // the multiplication: a two-display list saved for both displays carries it twice.
            EXPECT_EQ(saveList(l, 2, 1).size(), head + passes * (2 + passBytes(l, g)));
        }
        measGroup[0].setData(0);
        measGroup[1].setData(0);
        // Runs from version 0, before which no row existed, so nothing but heading and version is
        // consumed, up to 5, the current version, where the complete passes are consumed.
        for (short v = 0; v <= 5; ++v) {
            SCOPED_TRACE(v);
            Bytes b = saveList(l, 2, 0);
            // The version is stored low byte first right behind the heading, so head - 2 is its
            // low byte. Patching this byte is enough because the high byte is 0 for these
            // versions. The object bytes stay those of version 5.
            b[head - 2] = static_cast<unsigned char>(v);
            BytePort port(b);
            EXPECT_EQ(SerializeActList(l, &port, 0, 2, kStopped, 0), 0);
            // The port still holds the full version-5 bytes, so for an older version a rest is
            // expected. That is why the position is compared and not the number of bytes
            // remaining.
            EXPECT_EQ(port.pos, head + passes * passBytes(l, -1, v));
            // Loading version-5 bytes as an older version puts parts of one record into another.
            // The loads went to kStopped, and this copy from kDead overwrites them before the next
            // round.
            SlotMoveAnActList(kDead, kStopped, l, 2);
        }
        // The loop left its last stored version in the stopped slot of paoVer; the live slot still
        // holds the program's own version.
        paoVer.slotToSlot(kLive, kStopped);
    }
}

TEST_F(ParamTable, ListZeroHoldsTheVersionAndNoListHoldsTheOthers) {
    // Fatal because the next line reads both entries. They are compared as a set, so this test
    // does not depend on their order.
    ASSERT_EQ(listCnt[dbgLst], 2);
    std::set<paramActionObj*> dbg = {MainPAOlist[dbgLst][0].pao, MainPAOlist[dbgLst][1].pao};
    EXPECT_EQ(dbg, (std::set<paramActionObj*>{&paoVer, &rpmFreq}));
    EXPECT_EQ(paoVer.getRealData(kLive), 5);
    EXPECT_STREQ(paoVer.getStr(kLive), "5");
    EXPECT_STREQ(rpmFreq.getStr(kLive), "Off");
    EXPECT_EQ(listCnt[nlLst], 0);

    // Neither these nor display B's elements are reached by any list.
    std::set<paramActionObj*> unlisted = {&fftLive, &statDisp, &winSym, &fileNumStat,
                                          &measGroup[1], &fftMeas[1], &fftView[1], &fftUnits[1],
                                          &spanAct[1], &RefNodeName[1], &limSegsOn[1]};
    for (short l = 0; l < kListCount; ++l)
        for (short ix = 0; ix < listCnt[l]; ++ix)
            EXPECT_EQ(unlisted.count(MainPAOlist[l][ix].pao), 0u) << listHeadings[l] << " " << ix;
    EXPECT_STREQ(fftLive.getStr(kLive), "Off-Line");
    EXPECT_STREQ(statDisp.getStr(kLive), "Inst. Status");
    EXPECT_STREQ(winSym.getStr(kLive), "Symmetric");
    EXPECT_STREQ(fileNumStat.getStr(kLive), "   0");
}

// Lengths of every list saved with its defaults: heading + version, then per
// pass the optional group word and the objects of the pass. Worked out from
// the bytes, groups and A/B columns of the list tables; the measurement
// group of both displays is FFT by default.
TEST_F(ParamTable, SavedListsHaveTheirTableLengths) {
    // These lengths are spelled out as numbers rather than taken from the rows, so a mistake in
    // passBytes cannot hide a wrong length. In the first list 12 is the heading, 2 the version and
    // 216 a full pass; by group a pass is the group word and 114 bytes. The lists with one pass
    // have equal lengths for one display and for both.
    struct Case {
        short list;
        size_t displayA, both, displayAByGroup, bothByGroup;
    };
    const Case cases[] = {
        {filterLst, 12 + 2 + 216, 14 + 2 * 216, 14 + 2 + 114, 14 + 2 * (2 + 114)},
        {delayLst, 11 + 2 + 18, 13 + 2 * 18, 13 + 2 + 10, 13 + 2 * (2 + 10)},
        {measLst, 14 + 2 + 92, 16 + 2 * 92, 16 + 2 + 92, 16 + 2 * (2 + 92)},
        {viewLst, 14 + 2 + 242, 16 + 2 * 242, 16 + 2 + 242, 16 + 2 * (2 + 242)},
        {sourceLst, 16 + 2 + 124, 18 + 124, 18 + 2 + 92, 18 + 2 + 92},
        {limitLst, 14 + 2 + 6, 16 + 2 * 6, 16 + 2 + 6, 16 + 2 * (2 + 6)},
        {inputLst, 15 + 2 + 78, 17 + 78, 17 + 2 + 78, 17 + 2 + 78},
        {triggerLst, 17 + 2 + 46, 19 + 46, 19 + 2 + 46, 19 + 2 + 46},
        {systemLst, 24 + 2 + 105, 26 + 105, 26 + 2 + 105, 26 + 2 + 105},
        {mathLst, 19 + 2, 19 + 2, 21 + 2, 21 + 2},
        {captureLst, 17 + 2 + 26, 19 + 26, 19 + 2 + 26, 19 + 2 + 26},
        {commLst, 24 + 2 + 12, 26 + 12, 26 + 2 + 12, 26 + 2 + 12},
        {dramLst, 14 + 2 + 6, 16 + 6, 16 + 2 + 6, 16 + 2 + 6},
        {fileLst, 10 + 2 + 32, 12 + 2 * 32, 12 + 2 + 32, 12 + 2 * (2 + 32)},
    };
    // The same four saves for each list: display A, both displays, then the two again with the
    // group filter. The math list shows the smallest case, heading and version, plus a group word
    // when filtered, with no objects behind them.
    for (const Case& c : cases) {
        SCOPED_TRACE(listHeadings[c.list]);
        EXPECT_EQ(saveList(c.list, 0, 0).size(), c.displayA);
        EXPECT_EQ(saveList(c.list, 2, 0).size(), c.both);
        EXPECT_EQ(saveList(c.list, 0, 1).size(), c.displayAByGroup);
        EXPECT_EQ(saveList(c.list, 2, 1).size(), c.bothByGroup);
    }
}

// One display-A pass by group, for every measurement group: the objects
// whose groups column is all or has the group's bit.
TEST_F(ParamTable, GroupFilterKeepsTheObjectsOfTheGroup) {
    struct Case {
        short list;
        size_t bytes[6];  // FFT, Correlation, Octave, Swept Sine, Order, Histogram
    };
    // Some values can be followed from the masks. The delay list has 0 bytes for Swept Sine,
    // because none of its masks has bit 3. The measurement list keeps 4 bytes there, for fftMeas
    // alone. The file list has masks of 0, so its 32 bytes do not depend on the group.
    const Case cases[] = {
        {filterLst, {114, 88, 40, 58, 70, 88}}, {delayLst, {10, 10, 12, 0, 14, 10}},
        {measLst, {92, 92, 86, 4, 92, 86}},     {viewLst, {242, 234, 234, 242, 238, 234}},
        {sourceLst, {92, 92, 86, 34, 86, 92}},  {triggerLst, {46, 46, 30, 30, 30, 46}},
        {fileLst, {32, 32, 32, 32, 32, 32}},
    };
    for (const Case& c : cases) {
        // Here head includes the group word as well as the version, so the objects start at head
        // and the group word sits at head - 2.
        const size_t head = std::strlen(listHeadings[c.list]) + 2 + 2;
        for (short g = 0; g < 6; ++g) {
            SCOPED_TRACE(std::string(listHeadings[c.list]) + " group " + std::to_string(g));
            // Setting display A's group is enough, since the save below writes display A's pass.
            measGroup[0].setData(g);
            Bytes b = saveList(c.list, 0, 1);
            EXPECT_EQ(b.size(), head + c.bytes[g]);
            // The group word follows heading and version.
            EXPECT_EQ(Bytes(b.begin() + head - 2, b.begin() + head), le16(g));
        }
    }
}

// A stored list of an older version carries only the objects of that
// version or before: loading consumes heading, version and those bytes.
TEST_F(ParamTable, OlderStoredVersionsCarryFewerObjects) {
    struct Case {
        short list;
        short version;
        size_t objectBytes;
    };
    // Examples: the source list loses the 4 bytes of srcOffAct, a version-3 object, when read as
    // version 1, so 124 becomes 120. The objects of the file list start with version 4, so version
    // 3 consumes none of them and version 4 consumes the full 32 bytes.
    const Case cases[] = {
        {filterLst, 1, 144}, {delayLst, 1, 12},  {measLst, 1, 86},   {viewLst, 1, 208},
        {sourceLst, 1, 120}, {sourceLst, 3, 124}, {inputLst, 1, 56}, {triggerLst, 1, 14},
        {fileLst, 3, 0},     {fileLst, 4, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(listHeadings[c.list]) + " v" + std::to_string(c.version));
        Bytes b = saveList(c.list, 0, 0);
        // Heading length alone, unlike in the tests above, so b[head] is the low byte of the
        // version and the objects begin at head + 2.
        const size_t head = std::strlen(listHeadings[c.list]);
        b[head] = static_cast<unsigned char>(c.version);
        BytePort port(b);
        EXPECT_EQ(SerializeActList(c.list, &port, 0, 0, kStopped, 0), 0);
        EXPECT_EQ(port.pos, head + 2 + c.objectBytes);
        // The scratch slots got misaligned bytes: give them the defaults.
        SlotMoveAnActList(kDead, kStopped, c.list, 2);
        // The list move does not cover paoVer, which belongs to list 0, so its stopped slot is put
        // back separately.
        paoVer.slotToSlot(kLive, kStopped);
    }
}

// A stored list of an older version: the objects of later versions are
// skipped and keep the values they had, so the bytes after an object are
// read as the next object the older version carries.
TEST_F(ParamTable, OlderStoredVersionSkipsNewerObjectsAndKeepsTheirValues) {
    // Delay list, version 1: wfStorage, wfAlloc, wfSkip, wfOctSkip; the
    // version-5 objects wfSaveBasisOrMeas (between wfStorage and wfAlloc),
    // trackStorage and trackEnable are not stored.
    wfSaveBasisOrMeas[0].setData(1);
    // These version-5 objects get values other than their defaults first. If the load reset them
    // instead of leaving them alone, the texts checked below would differ.
    trackStorage[0].setData(2);
    trackEnable[0].setData(1);
    // The values differ from one record to the next, so reading at a wrong offset would show. If
    // wfSaveBasisOrMeas were read from the stream, it would take the 300 meant for wfAlloc. The
    // last two bytes stand for whatever follows the list in a file.
    const Bytes delayV1 = cat({
        text("Delay List:"), le16(1),
        le16(1), le16(0),  // wfStorage: Continuous, range 0
        le16(300),         // wfAlloc
        le16(7),           // wfSkip
        leF32(0.5f),       // wfOctSkip
        le16(0x7777),      // the next list's bytes
    });
    BytePort delay(delayV1);
    // This load goes straight to the live slot, because the checks are on the live texts and
    // values. The fixture's reset removes them after the test.
    ASSERT_EQ(SerializeActList(delayLst, &delay, 0, 0, kLive, 0), 0);
    EXPECT_EQ(paoVer.getData(kStopped), 1);
    // Just the two bytes of the following list remain, so the load stopped at the end of the
    // version-1 objects and did not go on to trackStorage or trackEnable.
    EXPECT_EQ(delay.remaining(), 2u);
    EXPECT_STREQ(wfStorage[0].getStr(kLive), "Continuous");
    EXPECT_EQ(wfAlloc[0].getData(kLive), 300);
    EXPECT_EQ(wfSkip[0].getData(kLive), 7);
    EXPECT_EQ(wfOctSkip[0].getData(kLive), 0.5f);
    EXPECT_STREQ(wfSaveBasisOrMeas[0].getStr(kLive), "Active Meas Only");
    EXPECT_STREQ(trackStorage[0].getStr(kLive), "Recalled");
    EXPECT_STREQ(trackEnable[0].getStr(kLive), "On");

    // Trigger list, version 1: the first five objects and the delays are
    // version 5, so the stored bytes start with trgdSrcMod.
    rpmArmStartRPM.setData(77.0f);
    // As with the delay list, values that are not the defaults: 40 bins instead of 0, and 77
    // instead of 50 above. The stored version-1 bytes hold neither object.
    ch1Delay.setData(40);
    const Bytes triggerV1 = cat({
        text("Trigger Settings:"), le16(1),
        le16(0),                  // trgdSrcMod: One Shot
        le16(2),                  // trigMode: RPM Arm
        le16(3),                  // trigSrc: External
        le16(10), leF32(10.0f),   // trigLevel
        le16(1),                  // trigSlope: Falling
    });
    BytePort trigger(triggerV1);
    ASSERT_EQ(SerializeActList(triggerLst, &trigger, 0, 0, kLive, 0), 0);
    // No rest here: the two delays at the end of the list are version 5, so the last record read
    // is trigSlope, after 2 + 2 + 2 + 6 + 2 = 14 object bytes.
    EXPECT_EQ(trigger.remaining(), 0u);
    EXPECT_STREQ(trgdSrcMod.getStr(kLive), "One Shot");
    EXPECT_STREQ(trigMode.getStr(kLive), "RPM Arm");
    EXPECT_STREQ(trigSrc.getStr(kLive), "External");
    EXPECT_EQ(trigLevel.getData(kLive), 10);
    EXPECT_STREQ(trigSlope.getStr(kLive), "Falling");
    EXPECT_STREQ(useStartRpm.getStr(kLive), "On");
    EXPECT_EQ(rpmArmStartRPM.getData(kLive), 77.0f);
    EXPECT_EQ(ch1Delay.getBins(kLive), 40);
    // The load left version 1 in paoVer's stopped slot; the live version goes back over it.
    paoVer.slotToSlot(kLive, kStopped);
}

// List 1 for display A in the FFT group: heading, version, group word, then
// the records whose groups column is all or has bit 0, in table order, with
// their defaults (114 bytes).
TEST_F(ParamTable, FilterListForFftHoldsItsObjectsInOrder) {
    // histoLen, the octave and sweep objects and the order-tracking objects are absent because
    // their masks have bit 0 clear. winBncFrcExp appears twice, since its two elements are
    // separate records rather than a display pair. forceLength is stored as committed: 0.003 s is
    // 1572.86 bins, rounded to 1573, and the time written is 1573 / 524288 s rather than 0.003.
    const Bytes objects = cat({
        le16(0),                                   // measGroup: FFT
        le16(0),                                   // euOnBnc0: Off
        le16(0),                                   // euOnBnc1: Off
        leF32(1.0f),                               // euPVltBnc0
        leF32(1.0f),                               // euPVltBnc1
        le16(1), le16(0),                          // linkMode: Dual Chan., range 0
        le16(1),                                   // fftBaseStat: 102.4 kHz
        le32(0), leF64(0.0),                       // startAct: start 0 Hz,
        le32(0x0C800000), leF64(51200.0),          //   center 51200 Hz,
        le32(0x19000000), leF64(102400.0),         //   end 102400 Hz
        le16(19), leF64(512 * 256.0), leF64(256.0),  // spanAct: 19; (128 << 2) x 256 Hz, 256 Hz
        le16(2),                                   // fftLineStat: 400
        le16(3), le16(0),                          // windowStat: BMH, range 0
        le16(0),                                   // winBncFrcExp [0]: Force
        le16(1),                                   // winBncFrcExp [1]: Exp
        le16(0),                                   // linAvgMod: Time Record
        leF32(1573.0f / 524288.0f), le32(1573),    // forceLength: 0.003 s at 256 x 2048 bins/s
        leF32(50.0f),                              // expoTC
        le16(1),                                   // avgType: Exp. / Cont.
        le16(2),                                   // nAvg
        leF32(100.0f),                             // overlapPct
        le16(0),                                   // ovldReject: Off
        le16(0),                                   // avgPrView: Off
        leF32(2.0f),                               // avgPrVwTime
    });
    // Checks the expected bytes themselves before they are used, so that a record missing from the
    // list above is reported as such and not as a difference in the saved bytes.
    ASSERT_EQ(objects.size(), 114u);
    const Bytes b = saveList(filterLst, 0, 1);
    ASSERT_EQ(b.size(), 130u);
    // The 16 bytes in front of the objects are 12 of heading, 2 of version and 2 of group word; 16
    // + 114 gives the 130 checked above.
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 16), cat({text("Filter List:"), le16(5), le16(0)}));
    EXPECT_EQ(Bytes(b.begin() + 16, b.end()), objects);
}

TEST_F(ParamTable, TriggerListBytes) {
    // Saved without the group filter, so there is no group word and both delays are included. The
    // floats are spelled as bytes, lowest first: 50 is 0x42480000 and is stored as 00 00 48 42.
    // The trigger level is a 2-byte value followed by its float, and each delay is a float time
    // followed by 4 bytes of bins.
    const Bytes expected = cat({
        text("Trigger Settings:"), le16(5),
        le16(1),                         // useStartRpm: On
        raw({0xCD, 0xCC, 0xCC, 0x3D}),   // timeArmStep: 0.1 s
        le16(0),                         // rpmArmDeltaEnable: Abs. Change
        raw({0x00, 0x00, 0x48, 0x42}),   // rpmArmStartRPM: 50
        raw({0x00, 0x00, 0x20, 0x41}),   // rpmArmDeltaRPM: 10
        le16(1),                         // trgdSrcMod: Continuous
        le16(0),                         // trigMode: Auto Arm
        le16(0),                         // trigSrc: Cont
        le16(0), raw({0, 0, 0, 0}),      // trigLevel: 0, range value 0.0
        le16(0),                         // trigSlope: Rising
        raw({0, 0, 0, 0}), le32(0),      // ch1Delay: 0 s, 0 bins
        raw({0, 0, 0, 0}), le32(0),      // ch2Delay: 0 s, 0 bins
    });
    EXPECT_EQ(saveList(triggerLst, 0, 0), expected);
    // No displays: both displays save the same single pass.
    EXPECT_EQ(saveList(triggerLst, 2, 0), expected);
}

TEST_F(ParamTable, FileListBytes) {
    // One pass of 2 + 11 + 2 + 2 + 11 + 2 + 2 = 32 bytes. The list is saved without the filter in
    // this test, so the first object follows the version directly.
    const Bytes pass = cat({
        le16(0),               // PromptForModal: No
        strSlot("NONE", 10),   // RefNodeName
        le16(1),               // RefNodeNumber
        le16(6),               // RefNodeDirection: Scalar
        strSlot("NONE", 10),   // RespNodeName
        le16(1),               // RespNodeNumber
        le16(6),               // RespNodeDirection: Scalar
    });
    ASSERT_EQ(pass.size(), 32u);
    EXPECT_EQ(saveList(fileLst, 0, 0), cat({text("File List:"), le16(5), pass}));
    // Display B's pass holds its own node settings and PromptForModal again.
    RefNodeName[1].setData("SHAFT");
    RespNodeNumber[1].setData(7);
    // Changing a name and a number in display B's elements makes the two passes differ, so a save
    // that wrote display A's elements twice would fail. "SHAFT" is followed by 6 zeros to fill its
    // 11 bytes.
    const Bytes passB = cat({le16(0), strSlot("SHAFT", 10), le16(1), le16(6), strSlot("NONE", 10),
                             le16(7), le16(6)});
    EXPECT_EQ(saveList(fileLst, 2, 0), cat({text("File List:"), le16(5), pass, passB}));
}

TEST_F(ParamTable, CommunicationsAndDramListBytes) {
    // Enumerations are stored as their index, not as the quantity they name: the baud rate is
    // saved as 4, which prints as "9600 bd", while the integer gpibAdStat is saved as its value,
    // 10.
    EXPECT_EQ(saveList(commLst, 0, 0),
              cat({text("Communications Settings:"), le16(5), le16(1), le16(10), le16(1), le16(4),
                   le16(1), le16(0)}));
    EXPECT_EQ(saveList(dramLst, 0, 0),
              cat({text("DRAM settings:"), le16(5), le16(500), le16(490), le16(2)}));
}

// Default texts: enumeration tables (spaces included), the second-entry
// table of trackStorage, and the formats of the table.
TEST_F(ParamTable, DefaultTexts) {
    struct Case {
        paramActionObj* obj;
        const char* text;
    };
    // The texts are compared character by character. Leading and trailing blanks belong to them,
    // both in the enumeration tables, as in " 400 ", and where a format pads a number to a width,
    // as in "<        0.1 dB". A change to a table or a format therefore fails here even if it is
    // just one blank.
    const Case cases[] = {
        {&measGroup[0], "FFT"},
        {&fftBaseStat[0], " 102.4 kHz "},
        {&fftLineStat[0], " 400 "},
        {&histoBins[0], " 256 "},
        {&sweepSkipsMax[0], " 8 "},
        {&windowStat[0], "BMH"},
        {&winBncFrcExp[0], "Force"},
        {&winBncFrcExp[1], "Exp"},
        {&linkMode, "Dual Chan."},
        {&avgType[0], "Exp. / Cont."},
        {&octAvgType[0], "Exp. Time"},
        {&octConfLvl[0], "0.125 dB"},
        {&track1BncCh[0], "Ch 1"},
        {&track2BncCh[0], "Ch 2"},
        {&trackStorage[0], "Continuous"},
        {&computeAvg[0], "Yes"},
        {&dispAvg[0], "None"},
        {&markerOn[0], "On"},
        {&fftGridDiv[0], "10"},
        {&dbUnits[0], "On"},
        {&pkUnits[0], "pk"},
        {&euLblBnc0[0], "m/s^2"},
        {&userLblBnc0[0], "EU"},
        {&arbSrc, "Ch.1 Capture"},
        {&tachTrigRng, "TTL"},
        {&takeControlAct, "QV415"},
        {&printerTypeAct, "PCX 8 bit"},
        {&prtScrTypeAct, "Vector / Plot"},
        {&BrightDenseAct, "12%"},
        {&baudRtStat, "9600 bd"},
        {&capChan, "Ch1+Ch2"},
        {&RefNodeDirection[0], "Scalar"},
        {&RefNodeName[0], "NONE"},
        {&wfHeight[0], " 70%"},
        {&wfAngle[0], "-30 (deg)"},
        {&zoom[0], "x1"},
        {&capLen, " 500 kPts/ch"},
        {&allocWfaLen, "490 Blks"},
        {&SSDelay, "10 m"},
        {&sweepIntegC[0], "  10"},
        {&expoTC[0], "50.00%"},
        {&noiseBurst, "100.000 %"},
        {&chirpBurst, "100.00 %"},
        {&sweepStepUp[0], "<        0.1 dB"},
        {&sweepLowerTol, " -3.0 dB"},
        {&sweepRampRate, "         1 V/S"},
        {&tachLvl, "0.00 V"},
        {&dbmRef, "        50 "},
        {&phaseMinAct[0], "0.0000e+00"},
        {&euPVltBnc0[0], " 1 EU/V"},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.obj->getStr(kLive), c.text);
}

// An enumeration never reads past its table, whatever value a file loads:
// values beyond the table (or beyond the part of it in use) print as numbers.
TEST_F(ParamTable, LoadedEnumerationsStayWithinTheirTables) {
    struct Case {
        enumParAction* obj;
        short value;
        const char* text;
    };
    // Most entries come in pairs around a table's end: index 7 of tdcrCnvrtBnc0 still has a text,
    // and 8 prints as the number. -1 covers the lower side. The last two rows take one value past
    // the part in use and one that is still inside.
    const Case cases[] = {
        {&tdcrCnvrtBnc0[0], 7, "g"},        {&tdcrCnvrtBnc0[0], 8, "8"},
        {&euLblBnc0[0], 14, "USER"},        {&euLblBnc0[0], 15, "15"},
        {&trackStorage[0], 2, "Recalled"},  {&trackStorage[0], 3, "3"},
        {&windowStat[0], 9, "-T/4..T/4"},   {&windowStat[0], 10, "10"},
        {&RefNodeDirection[0], 12, "+Z Rot"}, {&RefNodeDirection[0], -1, "-1"},
        {&printerTypeAct, 6, "6"},          {&baudRtStat, 5, "19.2 kBd"},
    };
    for (const Case& c : cases) {
        // A range enumeration reads two words, the value and its range, so it gets a second word
        // of 0; a plain one reads one word. The saved size tells the two apart, and too few bytes
        // would leave the range enumeration short.
        BytePort port(c.obj->getSerSize() == 4 ? cat({le16(c.value), le16(0)}) : le16(c.value));
        // Loaded directly into the live slot, with no setData or range check in between, so the
        // text is made from the raw value as a file could hold it.
        c.obj->Serialize(&port, 0, kLive);
        EXPECT_STREQ(c.obj->getStr(kLive), c.text) << c.value;
    }
}

// Display B's elements: display 1, their own range tables, and the few
// values that differ from display A.
TEST_F(ParamTable, DisplayBElements) {
    EXPECT_EQ(measGroup[1].ch, 1);
    EXPECT_EQ(RefNodeName[1].ch, 1);
    EXPECT_EQ(measGroup[0].next(1), &measGroup[1]);
    EXPECT_EQ(spanAct[0].next(1), &spanAct[1]);

    // These compare addresses, not contents: the elements of the two displays must point to
    // separate range tables. The tables carry the remembered values, so with a shared one a range
    // change on one display would alter what the other returns to.
    EXPECT_EQ(windowStat[0].rngList, winRngListA);
    EXPECT_EQ(windowStat[1].rngList, winRngListB);
    EXPECT_EQ(dispAvg[0].rngList, dispAvgRngListA);
    EXPECT_EQ(dispAvg[1].rngList, dispAvgRngListB);
    EXPECT_EQ(wfStorage[0].rngList, wfOShtRngLstA);
    EXPECT_EQ(wfStorage[1].rngList, wfOShtRngLstB);
    EXPECT_EQ(windowStat[1].getRangeCount(), 2);
    EXPECT_EQ(dispAvg[1].getRangeCount(), 3);
    EXPECT_EQ(wfStorage[1].getRangeCount(), 2);

    EXPECT_STREQ(track2BncCh[0].getStr(kLive), "Ch 2");
    // The first of the values that differ by default: display A's second track is on channel 2,
    // display B's on channel 1. fftMeas below differs too, 0 for A and 1 for B, but it is saved in
    // another list.
    EXPECT_STREQ(track2BncCh[1].getStr(kLive), "Ch 1");
    EXPECT_EQ(fftMeas[0].getData(kLive), 0);
    EXPECT_EQ(fftMeas[1].getData(kLive), 1);
    EXPECT_STREQ(windowStat[1].getStr(kLive), "BMH");

    // Display B's pass of list 1 differs from A's only in track2BncCh.
    Bytes both = saveList(filterLst, 2, 0);
    // 12 bytes of heading and 2 of version, then two passes of 216 bytes without group words. The
    // slices below rely on these offsets, so a different length ends the test here.
    ASSERT_EQ(both.size(), 14u + 2 * 216);
    Bytes a(both.begin() + 14, both.begin() + 14 + 216);
    Bytes b(both.begin() + 14 + 216, both.end());
    // Counts the differing bytes and remembers the place of the last one. With a count of 1 that
    // place is also the first, so the two checks after the loop name the byte exactly.
    size_t diffs = 0, at = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) ++diffs, at = i;
    // The channel is a 2-byte index with the low byte first, and the two defaults differ in the
    // low byte alone, so one byte is expected and not two.
    EXPECT_EQ(diffs, 1u);
    // track2BncCh is the last-but-one record, just before nTrackPts (2 bytes).
    EXPECT_EQ(at, 216u - 2 - 2);
}

TEST_F(ParamTable, ObjectsOfNoDisplay) {
    // Objects marked with display -1 have no counterpart on another display, so next(0) returns
    // the object itself. Code that steps through the displays of a parameter relies on this to
    // stay on the same object.
    paramActionObj* const noDisplay[] = {
        &capChan,    &capMode,       &capLen,      &allocCapLen, &allocWfaLen, &allocArbLen,
        &dbmRef,     &inpSrcStat,    &playbackStart, &playbackLen, &sineFreq1, &sineFreq2,
        &noiseTypeStat, &arbSrc,     &arbsrcStart, &arbsrcLen};
    for (paramActionObj* p : noDisplay) {
        EXPECT_EQ(p->ch, -1);
        EXPECT_EQ(p->next(0), p);
    }
    // Everything else of the lists without displays is display A's.
    paramActionObj* const displayA[] = {&srcAmpAct1, &srcOffAct, &trigLevel, &tachLvl,
                                        &in1RngStat, &capSample, &snSelect, &linkMode};
    // Being saved in a single pass does not mean having no display: these objects are in lists
    // without display pairs, or unpaired like linkMode, and still carry display number 0.
    for (paramActionObj* p : displayA) EXPECT_EQ(p->ch, 0);
}

// Range tables: the ranges and their remembered values.
TEST_F(ParamTable, RangeTables) {
    struct Case {
        rngEnumAction* obj;
        short range;
        const char* text;
    };
    // The order of the first two rows matters: windowStat goes to range 1, shows that range's own
    // value, then returns to range 0 and shows BMH again. So the value of a range outlasts a stay
    // in another range.
    const Case cases[] = {
        {&windowStat[0], 1, "-T/2..T/2"}, {&windowStat[0], 0, "BMH"},
        {&dispAvg[0], 2, "None"},         {&wfStorage[1], 1, "Recalled"},
        {&in1CplStat, 1, "AC"},           {&in2CplStat, 1, "AC"},
        {&linkMode, 3, "Dual Chan."},
    };
    for (const Case& c : cases) {
        // setRange alone has to change the text; no value is set afterwards, so the text comes
        // from the value remembered for the new range.
        c.obj->setRange(c.range);
        EXPECT_EQ(c.obj->getRange(kLive), c.range);
        EXPECT_STREQ(c.obj->getStr(kLive), c.text);
    }
    EXPECT_EQ(linkMode.rngList, linkModeRngList);
    EXPECT_EQ(linkMode.getRangeCount(), 6);
    EXPECT_EQ(in1CplStat.rngList, input1CouplingRgnList);
    EXPECT_EQ(in2CplStat.rngList, input2CouplingRgnList);
    // Range 3 runs from 1 to 1, so value 1, "Dual Chan.", is the one choice it offers. This agrees
    // with the text expected for it in the last case above.
    const rngEnumRange& r = linkModeRngList[3];
    EXPECT_EQ(r.low, 1);
    EXPECT_EQ(r.high, 1);
}
