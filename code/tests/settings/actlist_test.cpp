// The parameter table: list contents and order, saved lengths and bytes of
// the lists with their defaults, the texts of the tables, display B and the
// objects of no display. Expected values are worked out from the list
// tables, not from the code.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "byte_port.h"
#include "model/disp_m.h"
#include "model/units.h"
#include "settings/actlist.h"
#include "settings/startup.h"
#include "table_setup.h"

namespace {

Bytes saveList(short listID, short whcCh, short grpdep) {
    BytePort port;
    EXPECT_EQ(SerializeActList(listID, &port, 1, whcCh, kLive, grpdep), 0);
    return port.data;
}

Bytes saveObj(paramActionObj& p) {
    BytePort port;
    p.Serialize(&port, 1, kLive);
    return port.data;
}

// A string slot: the text, then zeros up to maxLen + 1 bytes.
Bytes strSlot(const char* s, size_t maxLen) {
    Bytes b = text(s);
    b.resize(maxLen + 1, 0);
    return b;
}

Bytes raw(std::initializer_list<unsigned char> b) { return Bytes(b); }

class ParamTable : public ::testing::Test {
protected:
    void SetUp() override {
        initializeTableOnce();
        resetAllLists();
    }
    void TearDown() override { resetAllLists(); }
};

}  // namespace

// On-file order of every list (descending priority), and which records are
// per-display pairs ('A': element 1 is saved for display B).
TEST_F(ParamTable, ListsHoldTheirObjectsInOnFileOrder) {
    struct Case {
        short list;
        std::vector<paramActionObj*> objs;
        const char* pairs;
    };
    const Case cases[] = {
        {filterLst,
         {&measGroup[0], &euOnBnc0[0], &euOnBnc1[0], &euPVltBnc0[0], &euPVltBnc1[0], &histoLen[0],
          &linkMode, &fftBaseStat[0], &startAct[0], &spanAct[0], &fftLineStat[0], &histoBins[0],
          &windowStat[0], &winBncFrcExp[0], &winBncFrcExp[1], &linAvgMod[0], &octLinAvgMod[0],
          &forceLength[0], &expoTC[0], &avgType[0], &octImpulse[0], &nAvg[0], &overlapPct[0],
          &ovldReject[0], &avgPrView, &avgPrVwTime, &modeOctStat[0], &octChanMode[0], &octConfLvl[0],
          &octSpan[0], &octIntegT[0], &octAvgType[0], &sweepPointsStat[0], &sweepRepStat[0],
          &sweepSettleC[0], &sweepIntegC[0], &sweepStartStat[0], &sweepStopStat[0], &sweepSettleT[0],
          &sweepIntegT[0], &sweepAutoResStat[0], &sweepSkipsMax[0], &sweepStepUp[0], &sweepStepDn[0],
          &minRPM[0], &sweepTypeStat[0], &maxRPM[0], &maxOrder[0], &deltaOrder[0], &track1Val[0],
          &track1BncCh[0], &track2Val[0], &track2BncCh[0], &nTrackPts[0]},
         "AAAAAA-AAAAAA--AAAAAAAAA--AAAAAAAAAAAAAAAAAAAAAAAAAAAA"},
        {delayLst,
         {&wfStorage[0], &wfSaveBasisOrMeas[0], &wfAlloc[0], &wfSkip[0], &wfOctSkip[0],
          &trackStorage[0], &trackEnable[0]},
         "AAAAAAA"},
        {measLst, {&fftMeas[0], &computeAvg[0], &dispAvg[0], &wfSliceStr[0], &wfExceedStr[0]}, "AAAAA"},
        {viewLst,
         {&fftView[0], &fftUnits[0], &wfReverse[0], &wfHeight[0], &wfAngle[0], &wfFastOn[0],
          &wfThresh[0], &wfVisLines[0], &markerOn[0], &markerMode[0], &markerSeek[0], &markerWidth[0],
          &markerRel[0], &markerXRon[0], &relX[0], &relY[0], &nHarms[0], &bandRatM[0], &nRdOut[0],
          &rdMode[0], &bandExclude[0], &bandMod[0], &sideSepr[0], &wfDisplayOn[0], &nSides[0],
          &wfPerView[0], &scaleAct[0], &scaleNyActX[0], &scaleNyActY[0], &pan[0], &zoom[0],
          &nyqGridPol[0], &fftX[0], &fftGrid[0], &fftGridDiv[0], &psdUnits[0], &tdcrCnvrtBnc0[0],
          &tdcrCnvrtBnc1[0], &phaseMinAct[0], &ddxWindow[0], &dbUnits[0], &phaseUnits[0],
          &pkUnits[0], &euLblBnc0[0], &euLblBnc1[0], &userLblBnc0[0], &userLblBnc1[0]},
         "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"},
        {sourceLst,
         {&srcOnAct, &octCycle, &srcTypeAct, &sineFreq1, &sineFreq2, &srcAmpAct1, &srcOffAct,
          &srcAmpAct2, &noiseAmp, &noiseBurst, &noiseTypeStat, &chirpAmp, &chirpBurst, &chirpSource,
          &arbAmp, &arbSrc, &arbSam, &arbsrcStart, &arbsrcLen, &sweepAmp, &sweepIdeal,
          &sweepUpperTol, &sweepLowerTol, &sweepMaxSource, &sweepRampOn, &sweepRampRate,
          &inpSrcStat, &sweepAutoLevel},
         "----------------------------"},
        {limitLst, {&limSegsOn[0], &limBeepOn[0], &limTestOn[0]}, "AAA"},
        {inputLst,
         {&inChChc, &tachHoldOff, &tachHoldOffEnable, &tachPulsesPerRev, &tachTrigRng, &tachLvl,
          &tachSlope, &tachShow, &dbmRef, &autoOffMd, &in1SrcStat, &in1GndStat, &in1CplStat,
          &in2SrcStat, &in2GndStat, &in2CplStat, &aa1Stat, &aa2Stat, &aw1Stat, &aw2Stat, &arm1Stat,
          &arm2Stat, &playbackStart, &playbackLen, &playbackMode, &playbackSpeed, &in1RngStat,
          &in2RngStat},
         "----------------------------"},
        {triggerLst,
         {&useStartRpm, &timeArmStep, &rpmArmDeltaEnable, &rpmArmStartRPM, &rpmArmDeltaRPM,
          &trgdSrcMod, &trigMode, &trigSrc, &trigLevel, &trigSlope, &ch1Delay, &ch2Delay},
         "------------"},
        {systemLst,
         {&snSelect, &dnNoiseStat, &takeControlAct, &printerTypeAct, &plotterTypeAct,
          &socketTypeAct, &plotAdStat, &summaryTypeAct, &prtScrTypeAct, &BrightDenseAct,
          &DimDenseAct, &BlackDenseAct, &GraphInvAct, &penAlphaStat, &penGridStat, &penTraceStat,
          &penCursorStat, &noteDispStat, &noteXStat, &noteYStat, &noteShowStat, &noteTextStat,
          &formatD, &keyClkStat, &alarmStat, &alNoiseStat, &SSDelay, &ScrSvrStat, &brightness,
          &contrast, &ovNoiseStat, &freqFmt},
         "--------------------------------"},
        {mathLst, {}, ""},
        {captureLst, {&capAutoPan, &capLen, &capSample, &capMode, &capChan}, "-----"},
        {commLst, {&outIntStat, &gpibAdStat, &overRemStat, &baudRtStat, &wrdLenStat, &prtyStat}, "------"},
        {dramLst, {&allocCapLen, &allocWfaLen, &allocArbLen}, "---"},
        {fileLst,
         {&PromptForModal, &RefNodeName[0], &RefNodeNumber[0], &RefNodeDirection[0],
          &RespNodeName[0], &RespNodeNumber[0], &RespNodeDirection[0]},
         "-AAAAAA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(listHeadings[c.list]);
        ASSERT_EQ(listCnt[c.list], static_cast<short>(c.objs.size()));
        for (size_t ix = 0; ix < c.objs.size(); ++ix) {
            SCOPED_TRACE(ix);
            EXPECT_EQ(MainPAOlist[c.list][ix].pao, c.objs[ix]);
            EXPECT_EQ(MainPAOlist[c.list][ix].chs, c.pairs[ix] == 'A');
        }
    }
}

TEST_F(ParamTable, ListZeroHoldsTheVersionAndNoListHoldsTheOthers) {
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
    const Case cases[] = {
        {filterLst, {114, 88, 40, 58, 70, 88}}, {delayLst, {10, 10, 12, 0, 14, 10}},
        {measLst, {92, 92, 86, 4, 92, 86}},     {viewLst, {242, 234, 234, 242, 238, 234}},
        {sourceLst, {92, 92, 86, 34, 86, 92}},  {triggerLst, {46, 46, 30, 30, 30, 46}},
        {fileLst, {32, 32, 32, 32, 32, 32}},
    };
    for (const Case& c : cases) {
        const size_t head = std::strlen(listHeadings[c.list]) + 2 + 2;
        for (short g = 0; g < 6; ++g) {
            SCOPED_TRACE(std::string(listHeadings[c.list]) + " group " + std::to_string(g));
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
    const Case cases[] = {
        {filterLst, 1, 144}, {delayLst, 1, 12},  {measLst, 1, 86},   {viewLst, 1, 208},
        {sourceLst, 1, 120}, {sourceLst, 3, 124}, {inputLst, 1, 56}, {triggerLst, 1, 14},
        {fileLst, 3, 0},     {fileLst, 4, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(listHeadings[c.list]) + " v" + std::to_string(c.version));
        Bytes b = saveList(c.list, 0, 0);
        const size_t head = std::strlen(listHeadings[c.list]);
        b[head] = static_cast<unsigned char>(c.version);
        BytePort port(b);
        EXPECT_EQ(SerializeActList(c.list, &port, 0, 0, kStopped, 0), 0);
        EXPECT_EQ(port.pos, head + 2 + c.objectBytes);
        // The scratch slots got misaligned bytes: give them the defaults.
        SlotMoveAnActList(kDead, kStopped, c.list, 2);
        paoVer.slotToSlot(kLive, kStopped);
    }
}

// List 1 for display A in the FFT group: heading, version, group word, then
// exactly these objects in this order (114 bytes).
TEST_F(ParamTable, FilterListForFftHoldsItsObjectsInOrder) {
    Bytes b = saveList(filterLst, 0, 1);
    ASSERT_EQ(b.size(), 130u);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 16), cat({text("Filter List:"), le16(5), le16(0)}));

    paramActionObj* const order[] = {
        &measGroup[0],   &euOnBnc0[0],     &euOnBnc1[0],    &euPVltBnc0[0], &euPVltBnc1[0],
        &linkMode,       &fftBaseStat[0],  &startAct[0],    &spanAct[0],    &fftLineStat[0],
        &windowStat[0],  &winBncFrcExp[0], &winBncFrcExp[1], &linAvgMod[0], &forceLength[0],
        &expoTC[0],      &avgType[0],      &nAvg[0],        &overlapPct[0], &ovldReject[0],
        &avgPrView,      &avgPrVwTime};
    Bytes expected;
    for (paramActionObj* p : order) {
        Bytes o = saveObj(*p);
        expected.insert(expected.end(), o.begin(), o.end());
    }
    EXPECT_EQ(expected.size(), 114u);
    EXPECT_EQ(Bytes(b.begin() + 16, b.end()), expected);
}

TEST_F(ParamTable, TriggerListBytes) {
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
    const Bytes passB = cat({le16(0), strSlot("SHAFT", 10), le16(1), le16(6), strSlot("NONE", 10),
                             le16(7), le16(6)});
    EXPECT_EQ(saveList(fileLst, 2, 0), cat({text("File List:"), le16(5), pass, passB}));
}

TEST_F(ParamTable, CommunicationsAndDramListBytes) {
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
    const Case cases[] = {
        {&tdcrCnvrtBnc0[0], 7, "g"},        {&tdcrCnvrtBnc0[0], 8, "8"},
        {&euLblBnc0[0], 14, "USER"},        {&euLblBnc0[0], 15, "15"},
        {&trackStorage[0], 2, "Recalled"},  {&trackStorage[0], 3, "3"},
        {&windowStat[0], 9, "-T/4..T/4"},   {&windowStat[0], 10, "10"},
        {&RefNodeDirection[0], 12, "+Z Rot"}, {&RefNodeDirection[0], -1, "-1"},
        {&printerTypeAct, 6, "6"},          {&baudRtStat, 5, "19.2 kBd"},
    };
    for (const Case& c : cases) {
        BytePort port(c.obj->getSerSize() == 4 ? cat({le16(c.value), le16(0)}) : le16(c.value));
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
    EXPECT_STREQ(track2BncCh[1].getStr(kLive), "Ch 1");
    EXPECT_EQ(fftMeas[0].getData(kLive), 0);
    EXPECT_EQ(fftMeas[1].getData(kLive), 1);
    EXPECT_STREQ(windowStat[1].getStr(kLive), "BMH");

    // Display B's pass of list 1 differs from A's only in track2BncCh.
    Bytes both = saveList(filterLst, 2, 0);
    ASSERT_EQ(both.size(), 14u + 2 * 216);
    Bytes a(both.begin() + 14, both.begin() + 14 + 216);
    Bytes b(both.begin() + 14 + 216, both.end());
    size_t diffs = 0, at = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) ++diffs, at = i;
    EXPECT_EQ(diffs, 1u);
    // track2BncCh is the last-but-one record, just before nTrackPts (2 bytes).
    EXPECT_EQ(at, 216u - 2 - 2);
}

TEST_F(ParamTable, ObjectsOfNoDisplay) {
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
    for (paramActionObj* p : displayA) EXPECT_EQ(p->ch, 0);
}

// Range tables: the ranges and their remembered values.
TEST_F(ParamTable, RangeTables) {
    struct Case {
        rngEnumAction* obj;
        short range;
        const char* text;
    };
    const Case cases[] = {
        {&windowStat[0], 1, "-T/2..T/2"}, {&windowStat[0], 0, "BMH"},
        {&dispAvg[0], 2, "None"},         {&wfStorage[1], 1, "Recalled"},
        {&in1CplStat, 1, "AC"},           {&in2CplStat, 1, "AC"},
        {&linkMode, 3, "Dual Chan."},
    };
    for (const Case& c : cases) {
        c.obj->setRange(c.range);
        EXPECT_EQ(c.obj->getRange(kLive), c.range);
        EXPECT_STREQ(c.obj->getStr(kLive), c.text);
    }
    EXPECT_EQ(linkMode.rngList, linkModeRngList);
    EXPECT_EQ(linkMode.getRangeCount(), 6);
    EXPECT_EQ(in1CplStat.rngList, input1CouplingRgnList);
    EXPECT_EQ(in2CplStat.rngList, input2CouplingRgnList);
    const rngEnumRange& r = linkModeRngList[3];
    EXPECT_EQ(r.low, 1);
    EXPECT_EQ(r.high, 1);
}
