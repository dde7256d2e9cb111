// The parameter table: every instrument setting as a global parameter
// object, the string tables of the enumerations, the range tables of the
// range enumerations and the labels of the settings dumps.
//
// Per-display settings are two-element arrays: element 0 is display A and
// the one registered in its list, element 1 is display B (reached by
// next(1)). Settings that belong to no display are single objects;
// winBncFrcExp is a pair whose two elements are registered separately.
//
// All objects are defined in settings/actlist.cpp, after the start-up
// objects. The constructor of binDelayAct converts its time to bins through
// spanAct, fftBaseStat, fftLineStat and startAct of its display, so those
// are defined before the binDelayAct objects (histoLen, forceLength,
// ch1Delay, ch2Delay).
#pragma once

#include "model/disp_m.h"
#include "model/units.h"
#include "model/util.h"
#include "settings/action.h"
#include "settings/actionl.h"
#include "settings/startup.h"

// Enumeration string tables, index 0 first.
extern const char* const ynEn[2];
// In C++ a const object at namespace scope is private to its source file by default, so these
// extern declarations are what make the tables visible elsewhere. The length is part of the type,
// so a table that gains a string needs the new length both here and in its definition.
extern const char* const dispAvgList[4];
extern const char* const avgTypeList[2];
extern const char* const octAvgTypeList[4];
extern const char* const octCLList[5];
extern const char* const avgPrViewList[3];
extern const char* const octImpulseList[4];
extern const char* const octLinAvgModList[2];
extern const char* const linAvgModList[2];
extern const char* const capChanList[3];
extern const char* const capModeList[2];
extern const char* const capAutoPanList[2];
extern const char* const measGroupList[6];
extern const char* const fftLiveList[2];
extern const char* const formatDList[3];
extern const char* const fftXList[2];
extern const char* const gridDivList[4];
extern const char* const noYesList[2];
extern const char* const statDispList[2];
extern const char* const freqFmtLst[2];
extern const char* const dbUnitList[4];
extern const char* const phaseUnitList[2];
extern const char* const pkUnitList[4];
extern const char* const polGridList[2];
extern const char* const windowList[10];
extern const char* const modeOctList[3];
extern const char* const octChanModeList[2];
extern const char* const sweepSkipList[8];
extern const char* const histoBinsList[9];
extern const char* const fftLineList[4];
extern const char* const fftBaseList[2];
extern const char* const sweepTypeList[2];
extern const char* const sweepRepList[2];
extern const char* const winSymList[2];
extern const char* const winBncFrcExpList[2];
extern const char* const trackBncList[2];
extern const char* const inpSrcStrs[2];
extern const char* const linkModeList[2];
extern const char* const in1SrcStrs[2];
extern const char* const in1GndStrs[2];
extern const char* const in1CplStrs[3];
extern const char* const armList[2];
extern const char* const playbackModeList[2];
extern const char* const playbackSpeedList[2];
extern const char* const inChChcList[3];
extern const char* const euLblLst[15];
extern const char* const tachTrigRngList[3];
extern const char* const markerModeList[5];
extern const char* const markerSeekList[3];
extern const char* const markerWidthList[3];
extern const char* const markerRelList[4];
extern const char* const rdModeList[2];
extern const char* const markerOnList[4];
extern const char* const bandModList[2];
extern const char* const bandRatMList[2];
extern const char* const bandExcludeList[3];
extern const char* const NodeDir[13];
extern const char* const printerNames[6];
extern const char* const plotterNames[2];
extern const char* const socketList[4];
extern const char* const summaryList[4];
extern const char* const prtScrList[3];
extern const char* const takeControlLst[2];
extern const char* const DenseList[6];
extern const char* const BlackList[2];
extern const char* const GraphInvList[2];
extern const char* const s10[2];
extern const char* const s11[2];
extern const char* const s12[6];
extern const char* const s13[2];
extern const char* const s14[3];
extern const char* const s24[2];
extern const char* const s38[2];
extern const char* const limitShown[2];
extern const char* const noiseTypeList[3];
extern const char* const offOnList[2];
extern const char* const chirpSourceList[2];
extern const char* const sweepAutoLevelList[3];
extern const char* const arbSrcList[3];
extern const char* const tmodList[4];
extern const char* const tsrcList[7];
extern const char* const tslpList[2];
extern const char* const tscList[2];
extern const char* const rpmArmDeltaEnableList[3];
extern const char* const wfDisplayOnList[2];
extern const char* const wfSaveBasisList[2];
extern const char* const wfStorageList[4];
extern const char* const wfVisLinesList[2];
extern const char* const wfReverseList[2];

// Unit tables of the source amplitudes (first entry in force).
extern const UNIT_SPEC srcUnits3[2];
extern const UNIT_SPEC srcUnits[2];

// Range tables of the range enumerations: writable, one per display where
// the setting is per display.
extern rngEnumRange dispAvgRngListA[3];
// A table of its own for each display, so that an entry rewritten for one display leaves the
// choices of the other alone.
extern rngEnumRange dispAvgRngListB[3];
extern rngEnumRange winRngListA[2];
extern rngEnumRange winRngListB[2];
extern rngEnumRange linkModeRngList[6];
// Two ranges: the reader of older settings selects range 1 for swept-sine measurements and range 0
// for the other groups.
extern rngEnumRange input1CouplingRgnList[2];
extern rngEnumRange input2CouplingRgnList[2];
extern rngEnumRange wfOShtRngLstA[2];
extern rngEnumRange wfOShtRngLstB[2];

// Labels of the settings dumps, by list position; an empty label is not
// printed.
extern const char* const filtListIDs[54];
// dummydump pairs label ix with list position ix, so a setting inserted into or moved within the
// list needs the same change here. One inserted at position 2 without its own label would be
// printed with the label of the setting it pushed to position 3.
extern const char* const delayListIDs[7];
extern const char* const measListIDs[5];
// One label for each of the 28 settings declared under list 5. Which of them a dump prints also
// depends on the group bits handed to dummydump.
extern const char* const sourceListIDs[28];
extern const char* const inputListIDs[28];
extern const char* const triggerListIDs[12];
// The declared length lets the template form of dummydump deduce nHeader. List positions past the
// end of a table are then left out of the dump instead of being read from beyond the array.
extern const char* const fileListIDs[7];

// List 0, never saved: the list version and the switch that shows
// frequencies as RPM.
extern intParAction paoVer;
extern enumParAction rpmFreq;

// List 1, filterLst, "Filter List:".
extern enumParAction measGroup[2];
// Older files hold one value for both displays. Their reader loads element 0 and copies it to
// element 1, here and for euOnBnc1, euPVltBnc0, euPVltBnc1, euLblBnc0, euLblBnc1, userLblBnc0 and
// userLblBnc1.
extern enumParAction euOnBnc0[2];
extern enumParAction euOnBnc1[2];
extern euSensAct euPVltBnc0[2];
extern euSensAct euPVltBnc1[2];
// A single object among pairs: both displays share it and there is no element 1 to index. The same
// holds for avgPrView and avgPrVwTime below.
extern rngEnumAction linkMode;
// The base enters the conversion of a stored frequency count to the value given to startAct, so
// when settings are loaded it has to be in place before the start frequency is set.
extern enumParAction fftBaseStat[2];
// Holds three separate values, in slots 0, 1 and 2. The reader of older settings fills slot 2
// first and slot 0 last, after spanAct is loaded, because the last placement decides the band.
extern startFreqAction startAct[2];
extern spanActType spanAct[2];
extern enumParAction fftLineStat[2];
// What counts for the constructor is the order of the definitions in the source file, since C++
// constructs the objects of one file in that order. Reordering the declarations here changes
// nothing.
extern binDelayAct histoLen[2];
extern enumParAction histoBins[2];
// Older files store a window for each display, so both elements are loaded from the file rather
// than one being copied. Stored numbers above 5 are lowered by one, so 7 becomes 6.
extern rngEnumAction windowStat[2];
// Takes two list positions, which is why filtListIDs has 54 labels for 53 declarations. Code that
// walks the list must use the registered object as it is: next(0) on the second element would step
// back to the first.
extern enumParAction winBncFrcExp[2];
extern enumParAction linAvgMod[2];
extern enumParAction octLinAvgMod[2];
extern binDelayAct forceLength[2];
extern floatParAction expoTC[2];
// The reader of older settings keeps only bit 0 of the stored word, so the value it sets is 0 or
// 1.
extern enumParAction avgType[2];
extern enumParAction octImpulse[2];
extern intParAction nAvg[2];
extern floatParAction overlapPct[2];
extern enumParAction ovldReject[2];
extern enumParAction avgPrView;
extern floatUnitAction avgPrVwTime;
extern enumParAction modeOctStat[2];
extern enumParAction octChanMode[2];
extern enumParAction octConfLvl[2];
extern octActType octSpan[2];
extern floatUnitAction octIntegT[2];
extern enumParAction octAvgType[2];
extern intParAction sweepPointsStat[2];
extern enumParAction sweepRepStat[2];
extern longParAction sweepSettleC[2];
extern longParAction sweepIntegC[2];
extern floatUnitAction sweepStartStat[2];
extern floatUnitAction sweepStopStat[2];
extern blockParAction sweepSettleT[2];
extern blockParAction sweepIntegT[2];
extern enumParAction sweepAutoResStat[2];
extern enumParAction sweepSkipsMax[2];
extern floatParAction sweepStepUp[2];
extern floatParAction sweepStepDn[2];
extern floatParAction minRPM[2];
extern enumParAction sweepTypeStat[2];
extern floatParAction maxRPM[2];
extern floatParAction maxOrder[2];
extern DOFloatParAction deltaOrder[2];
extern OTFloatParAction track1Val[2];
extern enumParAction track1BncCh[2];
extern OTFloatParAction track2Val[2];
extern enumParAction track2BncCh[2];
extern intParAction nTrackPts[2];

// List 2, delayLst, "Delay List:".
extern rngEnumAction wfStorage[2];
extern enumParAction wfSaveBasisOrMeas[2];
extern intParAction wfAlloc[2];
extern wfSkipParAction wfSkip[2];
extern wfOctSkipParAction wfOctSkip[2];
extern enumParAction trackStorage[2];
extern enumParAction trackEnable[2];

// List 3, measLst, "Meas Settings:".
extern measParAction fftMeas[2];
extern enumParAction computeAvg[2];
// The range has to be chosen before the value is set. For older files the range is the measurement
// group when that is 0 or 1; groups 2 and 3 leave the range as it was.
extern rngEnumAction dispAvg[2];
// In older files this string and wfExceedStr stand at the end of the FFT and octave layouts. The
// swept-sine layout lacks them, so both keep their earlier text after such a file.
extern strActionObj wfSliceStr[2];
extern strActionObj wfExceedStr[2];

// List 4, viewLst, "View Settings:".
extern viewParAction fftView[2];
extern unitParAction fftUnits[2];
extern enumParAction wfReverse[2];
extern intParAction wfHeight[2];
extern wfAngParAction wfAngle[2];
extern enumParAction wfFastOn[2];
extern intParAction wfThresh[2];
extern enumParAction wfVisLines[2];
extern enumParAction markerOn[2];
extern enumParAction markerMode[2];
extern enumParAction markerSeek[2];
extern enumParAction markerWidth[2];
extern enumParAction markerRel[2];
extern enumParAction markerXRon[2];
extern relXAction relX[2];
extern relYAction relY[2];
extern intParAction nHarms[2];
extern enumParAction bandRatM[2];
extern rdOutParAction nRdOut[2];
extern enumParAction rdMode[2];
extern enumParAction bandExclude[2];
extern enumParAction bandMod[2];
extern floatParAction sideSepr[2];
extern enumParAction wfDisplayOn[2];
extern intParAction nSides[2];
extern intParAction wfPerView[2];
extern scaleAction scaleAct[2];
extern scaleAction scaleNyActX[2];
extern scaleAction scaleNyActY[2];
extern longParAction pan[2];
extern intParAction zoom[2];
extern enumParAction nyqGridPol[2];
extern enumParAction fftX[2];
extern enumParAction fftGrid[2];
extern enumParAction fftGridDiv[2];
extern enumParAction psdUnits[2];
extern enumParAction tdcrCnvrtBnc0[2];
extern enumParAction tdcrCnvrtBnc1[2];
extern floatParAction phaseMinAct[2];
// Registered with the view settings, but older files keep it in the measurement list, in the FFT
// and swept-sine layouts. Reading an octave file leaves it unchanged.
extern floatParAction ddxWindow[2];
// Older files hold a single display-unit code, which is split over dbUnits and one of phaseUnits
// or pkUnits. Code 9 gives dbUnits 0 and phaseUnits 1 and leaves pkUnits alone; code 7 gives
// dbUnits 3 and pkUnits 2.
extern enumParAction dbUnits[2];
extern enumParAction phaseUnits[2];
extern enumParAction pkUnits[2];
// Older files keep the unit labels in the measurement list, not in the view list, so reading only
// an older view list does not change them.
extern enumParAction euLblBnc0[2];
extern enumParAction euLblBnc1[2];
extern strActionObj userLblBnc0[2];
extern strActionObj userLblBnc1[2];

// List 5, sourceLst, "Source Settings:".
extern intActionObj srcOnAct;
// Present in older source lists only when the measurement group is octave. Reading it for another
// group would shift all the fields after it.
extern floatUnitAction octCycle;
extern intActionObj srcTypeAct;
extern freqAct sineFreq1;
extern freqAct sineFreq2;
// Source amplitudes are set as integers in steps of 0.1 mV when older files are read; a stored
// 5000 stands for 500 mV.
extern srcSineAmp srcAmpAct1;
extern srcSineAmp srcOffAct;
extern srcSineAmp srcAmpAct2;
extern srcNoiseAmp noiseAmp;
extern floatParAction noiseBurst;
extern enumParAction noiseTypeStat;
extern srcAmpAct chirpAmp;
extern floatParAction chirpBurst;
extern enumParAction chirpSource;
extern arbAmpAct arbAmp;
extern enumParAction arbSrc;
extern sampleActType arbSam;
extern longParAction arbsrcStart;
extern intParAction arbsrcLen;
// Older swept-sine files carry the sweep settings in place of the sine, noise, chirp and
// arbitrary-source settings, so reading one leaves those other sources unchanged.
extern srcSweptAmp sweepAmp;
extern srcSweptAmp sweepIdeal;
extern floatParAction sweepUpperTol;
extern floatParAction sweepLowerTol;
extern srcSweptAmp sweepMaxSource;
extern enumParAction sweepRampOn;
extern floatParAction sweepRampRate;
// The one source setting that occurs in both older layouts, the swept-sine one and that of the
// other groups.
extern enumParAction inpSrcStat;
extern enumParAction sweepAutoLevel;

// List 6, limitLst, "Limit Setings:".
extern enumParAction limSegsOn[2];
extern enumParAction limBeepOn[2];
extern enumParAction limTestOn[2];

// List 7, inputLst, "Input Settings:".
extern enumParAction inChChc;
// The older input list begins at dbmRef. The channel choice and the tachometer settings up to
// tachShow therefore keep their values when such a list is read.
extern floatUnitAction tachHoldOff;
extern enumParAction tachHoldOffEnable;
extern floatParAction tachPulsesPerRev;
extern enumParAction tachTrigRng;
extern floatParAction tachLvl;
extern enumParAction tachSlope;
extern enumParAction tachShow;
extern impedParAction dbmRef;
extern enumParAction autoOffMd;
extern enumParAction in1SrcStat;
extern enumParAction in1GndStat;
// The coupling range must be set before the value, as the valid choices depend on it. The range
// follows the measurement group, so the group has to be known before the input settings are read.
extern rngEnumAction in1CplStat;
extern enumParAction in2SrcStat;
extern enumParAction in2GndStat;
extern rngEnumAction in2CplStat;
extern enumParAction aa1Stat;
extern enumParAction aa2Stat;
extern enumParAction aw1Stat;
extern enumParAction aw2Stat;
extern enumParAction arm1Stat;
extern enumParAction arm2Stat;
extern longParAction playbackStart;
extern intParAction playbackLen;
extern enumParAction playbackMode;
extern enumParAction playbackSpeed;
extern inpRngAct in1RngStat;
extern inpRngAct in2RngStat;

// List 8, triggerLst, "Trigger Settings:".
extern enumParAction useStartRpm;
extern floatUnitAction timeArmStep;
extern enumParAction rpmArmDeltaEnable;
extern floatParAction rpmArmStartRPM;
extern floatParAction rpmArmDeltaRPM;
// The older trigger list begins here; the five arming settings before it are not touched by its
// reader.
extern enumParAction trgdSrcMod;
extern enumParAction trigMode;
// Together with trigMode this replaces one older mode word. Word 0 gives source 0; other words
// give the stored source number plus one, so stored source 2 becomes 3.
extern enumParAction trigSrc;
extern trigLevAct trigLevel;
extern enumParAction trigSlope;
// Single objects, unlike the other binDelayAct settings. The reader of older settings hands over
// the stored 32-bit integer without converting it.
extern binDelayAct ch1Delay;
extern binDelayAct ch2Delay;

// List 9, systemLst, "General System Settings:".
extern longParAction snSelect;
// No label table for this list is declared above, so a caller that wants to dump it has to supply
// one.
extern enumParAction dnNoiseStat;
extern enumParAction takeControlAct;
extern enumParAction printerTypeAct;
extern enumParAction plotterTypeAct;
extern enumParAction socketTypeAct;
extern intParAction plotAdStat;
extern enumParAction summaryTypeAct;
extern enumParAction prtScrTypeAct;
extern enumParAction BrightDenseAct;
extern enumParAction DimDenseAct;
extern enumParAction BlackDenseAct;
extern enumParAction GraphInvAct;
extern intParAction penAlphaStat;
extern intParAction penGridStat;
extern intParAction penTraceStat;
extern intParAction penCursorStat;
extern intParAction noteDispStat;
extern intParAction noteXStat;
extern intParAction noteYStat;
extern enumParAction noteShowStat;
extern strActionObj noteTextStat;
extern enumParAction formatD;
extern enumParAction keyClkStat;
extern enumParAction alarmStat;
extern enumParAction alNoiseStat;
extern intParAction SSDelay;
extern enumParAction ScrSvrStat;
extern intParAction brightness;
extern intParAction contrast;
extern enumParAction ovNoiseStat;
extern enumParAction freqFmt;

// List 10, mathLst, "User Math Settings:".

// List 11, captureLst, "Capture Settings:".
extern enumParAction capAutoPan;
extern intParAction capLen;
extern sampleActType capSample;
extern enumParAction capMode;
extern enumParAction capChan;

// List 12, commLst, "Communications Settings:".
extern enumParAction outIntStat;
extern intParAction gpibAdStat;
extern enumParAction overRemStat;
extern enumParAction baudRtStat;
extern enumParAction wrdLenStat;
extern enumParAction prtyStat;

// List 13, dramLst, "DRAM settings:".
extern intParAction allocCapLen;
extern intParAction allocWfaLen;
extern intParAction allocArbLen;

// List 14, fileLst, "File List:".
extern enumParAction PromptForModal;
// The file list is read from older files of version 4 only; with version 3 these settings keep
// their values.
extern strActionObj RefNodeName[2];
extern intParAction RefNodeNumber[2];
extern enumParAction RefNodeDirection[2];
extern strActionObj RespNodeName[2];
extern intParAction RespNodeNumber[2];
extern enumParAction RespNodeDirection[2];

// Registered in no list.
extern enumParAction fftLive;
// dummydump walks the registered lists, so the settings of this group never appear in a dump.
extern enumParAction statDisp;
extern enumParAction winSym;
extern intParAction fileNumStat;
