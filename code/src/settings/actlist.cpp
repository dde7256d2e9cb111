// The start-up objects and the parameter table.
//
// Objects defined in one translation unit are constructed in the order of
// their definitions, so everything whose construction order matters lives
// here: the logger first, then the pool allocator and the registry that the
// parameter objects sign up with, then the trace manager, then every
// parameter object.
#include "base/errlog.h"
#include "model/trace.h"
#include "settings/action.h"
#include "settings/actlist.h"
#include "settings/startup.h"

// Defines the process-wide objects that hold the analyser's settings, together with the texts,
// ranges and defaults they are built from. A table row goes through the macros, which pack its
// registration columns with prioWord and flagsWord and hand both words to the constructor along
// with the values. An enumerated setting holds an index into one of the string tables, so table
// order and row defaults depend on each other. The ranged kinds also take a writable range table.
// The label tables at the end run parallel to the lists in order of falling priority, so a changed
// priority has to be matched by a moved label.
CErrLogger elog;
// Destruction at exit runs in the reverse order of construction, so the logger above outlives the
// allocator, and both outlive every parameter object further down.
BatteryMgr BatteryLord;
// Has to be constructed before the first parameter row, because the rows register with it. A
// parameter object defined in another translation unit would have no guaranteed order relative to
// this one.
Initializer InitialLord;
TraceMgr TraceLord;

// The string, unit, range and label tables below are constant-initialized,
// so they are in place before any constructor reads them.

// ---- Enumeration string tables (index 0 first; texts exactly as shown) ----

const char* const ynEn[2]              = {"No", "Yes"};
// The order matters beyond the default: the dispAvg range tables cut this list from the end. A
// highest index of 2 drops "Peak Hold", and a highest index of 1 leaves "None" and "Vector".
const char* const dispAvgList[4]       = {"None", "Vector", "RMS", "Peak Hold"};
const char* const avgTypeList[2]       = {"Linear / Fix Len", "Exp. / Cont."};
const char* const octAvgTypeList[4]    = {"Linear Time", "Exp. Time", "Peak Hold", "Equal Conf."};
const char* const octCLList[5]         = {"0.125 dB", "0.25 dB", "0.5 dB", "1.0 dB", "2.0 dB"};
const char* const avgPrViewList[3]     = {"Off", "Manual", "Timed"};
const char* const octImpulseList[4]    = {"Total", "Impulse", "L", "Peak"};
const char* const octLinAvgModList[2]  = {"One Lin. Avg.", "Start"};
const char* const linAvgModList[2]     = {"Time Record", "Start Avg."};
const char* const capChanList[3]       = {"Ch1", "Ch2", "Ch1+Ch2"};
const char* const capModeList[2]       = {"1 Shot", "Continuous"};
const char* const capAutoPanList[2]    = {"Off", "On"};
// The position here is also the bit number in the groups column of the rows. Bit 2 (0x004) is
// "Octave", bit 3 (0x008) "Swept Sine" and bit 4 (0x010) "Order", so 0x013 reads as FFT,
// Correlation and Order, and 0x03F names all six. Reordering the texts would silently detach them
// from the masks.
const char* const measGroupList[6]     = {"FFT", "Correlation", "Octave", "Swept Sine", "Order", "Time Histogram"};
const char* const fftLiveList[2]       = {"Off-Line", "Live"};
const char* const formatDList[3]       = {"Single", "Dual", "Overlay"};
const char* const fftXList[2]          = {"Linear", "Log"};
const char* const gridDivList[4]       = {"8", "10", "12", "15"};
const char* const noYesList[2]         = {"No", "Yes"};
const char* const statDispList[2]      = {"Inst. Status", "Meas. Results"};
const char* const freqFmtLst[2]        = {"Exact Bin", "Rounded"};
// Mixes a switch with units: index 1 is plain "On", while 2 and 3 name a particular reference. A
// test for non-zero therefore covers three different choices.
const char* const dbUnitList[4]        = {"Off", "On", "dBm", "dBspl"};
const char* const phaseUnitList[2]     = {"deg", "rads"};
const char* const pkUnitList[4]        = {"off", "pk", "rms", "pp"};
const char* const polGridList[2]       = {"Rectangular", "Polar"};
// Index 6, "User Def.", is where the two window ranges overlap: range 0 runs from 0 to 6 and range
// 1 from 6 to 9. An entry inserted before it shifts both ranges and the default index 3, "BMH".
const char* const windowList[10]       = {"Uniform", "Flattop", "Hanning", "BMH", "Kaiser", "Force/Exp", "User Def.", "-T/2..T/2", "0..T/2", "-T/4..T/4"};
const char* const modeOctList[3]       = {"Full", "Third", "Twelfth"};
const char* const octChanModeList[2]   = {"2 Channel", "1 Channel"};
// Entry i reads 2 to the power i+1, so the default index 2 of sweepSkipsMax shows 8. The blanks
// around the digits are part of the text.
const char* const sweepSkipList[8]     = {" 2 ", " 4 ", " 8 ", " 16 ", " 32 ", " 64 ", " 128 ", " 256 "};
// Entry i reads 2 to the power i+2: index 0 is 4, and the default index 6 of histoBins is 256.
const char* const histoBinsList[9]     = {" 4 ", " 8 ", " 16 ", " 32 ", " 64 ", " 128 ", " 256 ", " 512 ", " 1024 "};
// Entry i reads 100 times 2 to the power i, so the default index 2 of fftLineStat is 400 lines.
const char* const fftLineList[4]       = {" 100 ", " 200 ", " 400 ", " 800 "};
const char* const fftBaseList[2]       = {" 100 kHz ", " 102.4 kHz "};
const char* const sweepTypeList[2]     = {"Linear", "Log"};
const char* const sweepRepList[2]      = {"Single Shot", "Continuous"};
const char* const winSymList[2]        = {"Non-Symmetric", "Symmetric"};
const char* const winBncFrcExpList[2]  = {"Force", "Exp"};
const char* const trackBncList[2]      = {"Ch 1", "Ch 2"};
const char* const inpSrcStrs[2]        = {"Analog", "Playback"};
const char* const linkModeList[2]      = {"Independent Chan.", "Dual Chan."};
const char* const in1SrcStrs[2]        = {"A", "A-B"};
const char* const in1GndStrs[2]        = {"Float", "Ground"};
const char* const in1CplStrs[3]        = {"DC", "AC", "ICP"};
const char* const armList[2]           = {"Up Only", "Tracking"};
const char* const playbackModeList[2]  = {"1-Shot", "Circular"};
const char* const playbackSpeedList[2] = {"Normal", "Every Time Rec."};
const char* const inChChcList[3]       = {"Ch1", "Ch2", "Both"};
// The first eight entries, "m/s^2" up to "g", double as the conversion targets of the tdcrCnvrt
// rows, which pass 7 as their last index. A new unit placed among them would push "g" out of that
// choice and shift the stored indexes.
const char* const euLblLst[15]         = {"m/s^2", "m/s", "m", "in/s^2", "in/s", "in", "mil", "g", "kg", "lbs", "N", "dyne", "Pas", "bar", "USER"};
const char* const tachTrigRngList[3]   = {"+- 5 V", "+- 25 V", "TTL"};
const char* const markerModeList[5]    = {"Normal", "Harmonic", "Sideband", "Band", "Freq/Damping"};
const char* const markerSeekList[3]    = {"Max", "Min", "Mean"};
const char* const markerWidthList[3]   = {"Spot", "Normal", "Wide"};
const char* const markerRelList[4]     = {"Off", "Rel.", "Ref. Disp.", "Other Disp."};
const char* const rdModeList[2]        = {"Absolute", "Relative"};
const char* const markerOnList[4]      = {"Off", "On", "Track", "Link"};
const char* const bandModList[2]       = {"Lower1", "Upper2"};
const char* const bandRatMList[2]      = {"2/1", "2/(1+2)"};
const char* const bandExcludeList[3]   = {"none", "1 from 2", "2 from 1"};
// Symmetric around index 6, "Scalar". Index minus 6 gives a signed direction code: 1, 2, 3 for X,
// Y, Z and 4, 5, 6 for the rotations about them, negative for the minus directions. For example
// "-Y" is 4 - 6 = -2 and "+X Rot" is 10 - 6 = 4. The opposite direction of index i is 12 - i.
const char* const NodeDir[13]          = {"-Z Rot", "-Y Rot", "-X Rot", "-Z", "-Y", "-X", "Scalar", "+X", "+Y", "+Z", "+X Rot", "+Y Rot", "+Z Rot"};
const char* const printerNames[6]      = {"Epson FX", "HP PCL", "HP small PCL", "PCX 2 bit", "GIF", "PCX 8 bit"};
const char* const plotterNames[2]      = {"HPGL", "PostScript"};
const char* const socketList[4]        = {"Disk File", "Centronics", "Serial", "GPIB"};
const char* const summaryList[4]       = {"Graphs", "Menu", "Indicators", "All"};
const char* const prtScrList[3]        = {"Bitmap / Print", "Vector / Plot", "ASCII Dump"};
const char* const takeControlLst[2]    = {"Host", "QV415"};
const char* const DenseList[6]         = {"White", "6%", "12%", "25%", "50%", "Black"};
const char* const BlackList[2]         = {"Black", "White"};
const char* const GraphInvList[2]      = {"Black on White", "White on Black"};
const char* const s10[2]               = {"GPIB", "RS232"};
const char* const s11[2]               = {"No", "Yes"};
const char* const s12[6]               = {"300 bd", "1200 bd", "2400 bd", "4800 bd", "9600 bd", "19.2 kBd"};
const char* const s13[2]               = {"7 bits", "8 bits"};
const char* const s14[3]               = {"None", "Even", "Odd"};
const char* const s24[2]               = {"Quiet", "Noisy"};
const char* const s38[2]               = {"Off", "On"};
const char* const limitShown[2]        = {"Hide", "Show"};
const char* const noiseTypeList[3]     = {"BL White", "White", "Pink"};
const char* const offOnList[2]         = {"Off", "On"};
const char* const chirpSourceList[2]   = {"Display A", "Display B"};
const char* const sweepAutoLevelList[3] = {"Off", "Channel 1", "Channel 2"};
const char* const arbSrcList[3]        = {"Arb. Buffer", "Ch.1 Capture", "Ch.2 Capture"};
const char* const tmodList[4]          = {"Auto Arm", "Manual Arm", "RPM Arm", "Time Arm"};
const char* const tsrcList[7]          = {"Cont", "Ch 1", "Ch 2", "External", "Ext TTL", "Source", "Manual"};
const char* const tslpList[2]          = {"Rising", "Falling"};
const char* const tscList[2]           = {"One Shot", "Continuous"};
const char* const rpmArmDeltaEnableList[3] = {"Abs. Change", "Incr. RPM", "Decr. RPM"};
const char* const wfDisplayOnList[2]   = {"Normal", "Waterfall"};
const char* const wfSaveBasisList[2]   = {"All", "Active Meas Only"};
// Used in two ways: wfStorage takes the full list from "Off", while trackStorage points at the
// second entry. The same stored number therefore means different things in the two settings: 0 is
// "Off" for wfStorage and "Continuous" for trackStorage.
const char* const wfStorageList[4]     = {"Off", "Continuous", "One Shot", "Recalled"};
const char* const wfVisLinesList[2]    = {"Invisible", "Visible"};
const char* const wfReverseList[2]     = {"Normal", "Oldest at Top"};

// ---- Units of the source amplitudes (0.1 mV per count): the sine
// amplitudes in mV peak, the offset in mV ----

const UNIT_SPEC srcUnits3[2] = {{"mVpk", 10.0, 0}, {"mVpk", 0.0, 0}};
// Differs from the table above in the unit text alone: an offset is a plain voltage, so it is not
// labelled as a peak value.
const UNIT_SPEC srcUnits[2]  = {{"mV", 10.0, 0}, {"mV", 0.0, 0}};

// ---- Range tables: {lowest value, highest value, remembered value} ----

rngEnumRange dispAvgRngListA[3]       = {{0, 3, 0}, {0, 2, 0}, {0, 1, 0}};
// A separate copy for display B, because the third member of a range is a remembered value and the
// table is not const. With one shared table, a value remembered for one display would also turn up
// on the other.
rngEnumRange dispAvgRngListB[3]       = {{0, 3, 0}, {0, 2, 0}, {0, 1, 0}};
// Range 0 covers "Uniform" to "User Def." and remembers 3, "BMH"; range 1 covers "User Def." to
// "0..T/2" and "-T/4..T/4" and remembers 7, "-T/2..T/2". Each remembered value has to lie between
// the two limits of its own range.
rngEnumRange winRngListA[2]           = {{0, 6, 3}, {6, 9, 7}};
rngEnumRange winRngListB[2]           = {{0, 6, 3}, {6, 9, 7}};
// Six ranges, as many as there are measurement groups. Entries 3 and 4 run from 1 to 1 and so
// leave "Dual Chan." as the sole choice. This agrees with linkMode's mask 0x027, which leaves out
// bits 3 and 4, Swept Sine and Order.
rngEnumRange linkModeRngList[6]       = {{0, 1, 1}, {0, 1, 1}, {0, 1, 1}, {1, 1, 1}, {1, 1, 1}, {0, 1, 1}};
// Both ranges admit all three couplings. They differ in the remembered value: 0, "DC", in the
// first and 1, "AC", in the second.
rngEnumRange input1CouplingRgnList[2] = {{0, 2, 0}, {0, 2, 1}};
rngEnumRange input2CouplingRgnList[2] = {{0, 2, 0}, {0, 2, 1}};
// Range 0 stops at "One Shot". Range 1 adds "Recalled" and remembers it, so index 3 is reachable
// in the second range alone.
rngEnumRange wfOShtRngLstA[2]         = {{0, 2, 0}, {0, 3, 3}};
rngEnumRange wfOShtRngLstB[2]         = {{0, 2, 0}, {0, 3, 3}};

// ---------------------------------------------------------------------------
// The parameter table.
//
// One definition per object, in the row order of the settings lists. Each
// row gives its registration first, in the column order of the lists:
//     (list, groups, version, priority, b, m, a)
// groups is the measurement-group mask (kAll = every group), b the battery
// bit, m the mortal bit, a the commit action. The constructor values of the
// kind follow.
//   ONE(reg, ch, values...)  an object of no display pair, of display ch
//                            (-1: of no display).
//   BOTH(reg, values...)     a per-display pair with equal values: element 0
//                            is registered in the list, element 1 (display B)
//                            in no list and is reached by next(1).
//   DISP_A / DISP_B          the two elements of a pair whose values differ.
// A list's on-file order follows from the priorities alone; the definition
// order matters only where a constructor reads other settings (noted below).

namespace {
// The value for every group is 0 and not 0x03F, so a plain bit test on this mask finds nothing
// set. Code that filters by group has to treat zero as a case of its own.
constexpr uint32_t kAll = 0;
}  // namespace

// Turns the row's columns into the two packed words. The columns are in reading order and the
// functions take another, so the macro rearranges them: b, pair flag, priority and version go into
// the first word, and groups, a, m and list into the second. The false is the pair flag, since an
// object made with ONE is not half of a display pair.
#define REG_ONE(lst, grp, ver, prio, b, m, a) prioWord(b, false, prio, ver), flagsWord(grp, a, m, lst)
// As REG_ONE, but with the pair flag set and the display number 0 placed in front, where ONE would
// have its ch.
#define REG_A(lst, grp, ver, prio, b, m, a) 0, prioWord(b, true, prio, ver), flagsWord(grp, a, m, lst)
// Keeps the priority, version and mask of element 0 and changes two things: the display number is
// 1 and the list is nlLst. Were lst passed here as well, both elements would enter the list with
// equal priorities and the label positions would no longer match.
#define REG_B(lst, grp, ver, prio, b, m, a) 1, prioWord(b, true, prio, ver), flagsWord(grp, a, m, nlLst)
// The registration is written as one parenthesized argument, so that "REG_ONE reg" becomes a macro
// call when the result is scanned again. In a row ch stands before the values, but the constructor
// receives it after them. In "ONE((...), 0, 1, ...)" the 0 is therefore the display and the 1 the
// first value.
#define ONE(reg, ch, ...) {__VA_ARGS__, ch, REG_ONE reg}
// Needs at least one value: with an empty list the braces would open with a comma. A kind without
// values has to spell out REG_A and REG_B itself, as startAct does.
#define DISP_A(reg, ...) {__VA_ARGS__, REG_A reg}
#define DISP_B(reg, ...) {__VA_ARGS__, REG_B reg}
// The values are pasted twice, once for each element. That suits constants and const text tables.
// A pair that needs a writable table for each display has to use DISP_A and DISP_B instead.
#define BOTH(reg, ...) {DISP_A(reg, __VA_ARGS__), DISP_B(reg, __VA_ARGS__)}
// The display kinds take the flags word before the priority word.
#define FP_A(lst, grp, ver, prio, b, m, a) flagsWord(grp, a, m, lst), prioWord(b, true, prio, ver)
// Carries no display number, unlike REG_B. The row has to write the 1 itself among the leading
// values, and nothing checks that it agrees with the macro used.
#define FP_B(lst, grp, ver, prio, b, m, a) flagsWord(grp, a, m, nlLst), prioWord(b, true, prio, ver)
// Fills in the display number between height and axi, and puts twoD behind the two registration
// words, because scaleAction takes its arguments in that order.
#define SCALES(reg, bottom, height, axi, twoD) \
    {{bottom, height, 0, axi, FP_A reg, twoD}, {bottom, height, 1, axi, FP_B reg, twoD}}

// List 0, never saved: the list version written before every list, and the
// switch that shows frequencies as RPM.
intParAction paoVer = ONE((dbgLst, kAll, 0, 0, 0, 0, 0), 0, 5, "%d");
enumParAction rpmFreq = ONE((dbgLst, kAll, 0, 0, 0, 0, 0), 0, 0, lastIdx(offOnList), offOnList);

// List 1, filterLst, "Filter List:".
//                                      list       groups ver prio  b  m  a      values
enumParAction measGroup[2]       = BOTH((filterLst, 0x03F, 1, 250, 1, 1, 3), 0, lastIdx(measGroupList), measGroupList);
// Two indexes are in play: the suffix Bnc0 or Bnc1 is the input channel (the dump labels say Ch1
// and Ch2), while the array index is the display. euOnBnc1[0] is thus channel 2 as set for display
// A.
enumParAction euOnBnc0[2]        = BOTH((filterLst, 0x03F, 5, 240, 1, 0, 1), 0, lastIdx(offOnList), offOnList);
enumParAction euOnBnc1[2]        = BOTH((filterLst, 0x03F, 5, 235, 1, 0, 1), 0, lastIdx(offOnList), offOnList);
euSensAct     euPVltBnc0[2]      = BOTH((filterLst, 0x03F, 5, 210, 1, 0, 1), 1.0f);
euSensAct     euPVltBnc1[2]      = BOTH((filterLst, 0x03F, 5, 205, 1, 0, 1), 1.0f);
// histoLen (row 5) follows fftLineStat: its constructor converts its time
// with the base, span and start frequency of its display.
rngEnumAction linkMode           = ONE ((filterLst, 0x027, 5, 201, 1, 1, 1), 0, linkModeRngList, 0, 1, lastIdx(linkModeList), linkModeList);
// Default index 1 is the 102.4 kHz base. This row has to be defined before histoLen, which
// converts with it.
enumParAction fftBaseStat[2]     = BOTH((filterLst, 0x03F, 1, 200, 1, 1, 1), 1, lastIdx(fftBaseList), fftBaseList);
// This kind has no values of its own, so the rows use REG_A and REG_B directly; BOTH with an empty
// value list would not compile.
startFreqAction startAct[2]      = {{REG_A(filterLst, 0x023, 1, 195, 1, 1, 1)},
                                    {REG_B(filterLst, 0x023, 1, 195, 1, 1, 1)}};
spanActType   spanAct[2]         = BOTH((filterLst, 0x023, 1, 190, 1, 1, 3), 19);
enumParAction fftLineStat[2]     = BOTH((filterLst, 0x023, 1, 185, 1, 1, 1), 2, lastIdx(fftLineList), fftLineList);
// Its priority of 202 still puts it at position 5 of the list, ahead of linkMode at 201, although
// it is defined after rows with lower priorities. Moving the definition up to match would make the
// constructor read settings that have not been constructed yet.
binDelayAct   histoLen[2]        = BOTH((filterLst, 0x020, 5, 202, 1, 1, 1), 0.0039f, 2, 1, 2096128);
enumParAction histoBins[2]       = BOTH((filterLst, 0x020, 1, 184, 1, 1, 1), 6, lastIdx(histoBinsList), histoBinsList);
// Written out by element because each display needs its own range table. The 0 selects range 0 and
// the 3 is the value in it, "BMH", which matches the value remembered in that range.
rngEnumAction windowStat[2]      = {DISP_A((filterLst, 0x013, 1, 180, 1, 1, 1), winRngListA, 0, 3, lastIdx(windowList), windowList),
                                    DISP_B((filterLst, 0x013, 1, 180, 1, 1, 1), winRngListB, 0, 3, lastIdx(windowList), windowList)};
// Not a display pair in the sense of BOTH, although it has two elements. Both are registered in
// filterLst, with priorities 179 and 178, so both take a position in the list and a label slot (13
// and 14). The defaults differ: element 0 starts as "Force" and element 1 as "Exp".
enumParAction winBncFrcExp[2]    = {ONE((filterLst, 0x011, 5, 179, 1, 1, 1), 0, 0, lastIdx(winBncFrcExpList), winBncFrcExpList),
                                    ONE((filterLst, 0x011, 5, 178, 1, 1, 1), 1, 1, lastIdx(winBncFrcExpList), winBncFrcExpList)};
// Has a counterpart for the octave group in the next row. The masks 0x023 and 0x004 do not
// overlap, so no group carries both, and the two can share one label text.
enumParAction linAvgMod[2]       = BOTH((filterLst, 0x023, 1, 175, 1, 1, 1), 0, lastIdx(linAvgModList), linAvgModList);
enumParAction octLinAvgMod[2]    = BOTH((filterLst, 0x004, 1, 171, 1, 1, 1), 0, lastIdx(octLinAvgModList), octLinAvgModList);
binDelayAct   forceLength[2]     = BOTH((filterLst, 0x011, 5, 170, 0, 1, 3), 0.003f, 1, 1, 2048);
// The doubled percent sign is needed to print one: 50.0 comes out as "50.00%". The value is held
// as a percentage and not as a fraction.
floatParAction expoTC[2]         = BOTH((filterLst, 0x011, 5, 165, 0, 1, 3), 50.0f, "%.2f%%");
enumParAction avgType[2]         = BOTH((filterLst, 0x013, 5, 150, 1, 1, 3), 1, lastIdx(avgTypeList), avgTypeList);
enumParAction octImpulse[2]      = BOTH((filterLst, 0x004, 1, 149, 1, 1, 1), 0, lastIdx(octImpulseList), octImpulseList);
intParAction  nAvg[2]            = BOTH((filterLst, 0x013, 1, 145, 1, 1, 3), 2, "%4d");
floatParAction overlapPct[2]     = BOTH((filterLst, 0x001, 1, 140, 1, 1, 1), 100.0f, "%.2f%%");
enumParAction ovldReject[2]      = BOTH((filterLst, 0x003, 1, 135, 1, 1, 1), 0, lastIdx(offOnList), offOnList);
// One object for both displays, so there is no element for display B. Of the two zeros the first
// is the display argument and the second the default, "Off".
enumParAction avgPrView          = ONE ((filterLst, 0x001, 1, 134, 1, 0, 3), 0, 0, lastIdx(avgPrViewList), avgPrViewList);
floatUnitAction avgPrVwTime      = ONE ((filterLst, 0x001, 1, 131, 1, 0, 3), 0, 2.0f, timeUnits);
// From here to octAvgType the rows carry mask 0x004, the octave group alone. The default index 1
// is "Third".
enumParAction modeOctStat[2]     = BOTH((filterLst, 0x004, 1, 110, 1, 1, 3), 1, lastIdx(modeOctList), modeOctList);
enumParAction octChanMode[2]     = BOTH((filterLst, 0x004, 1, 105, 1, 1, 1), 0, lastIdx(octChanModeList), octChanModeList);
enumParAction octConfLvl[2]      = BOTH((filterLst, 0x004, 1, 100, 1, 1, 3), 0, lastIdx(octCLList), octCLList);
octActType    octSpan[2]         = BOTH((filterLst, 0x004, 1,  95, 1, 1, 1), 1, 18);
floatUnitAction octIntegT[2]     = BOTH((filterLst, 0x004, 1,  90, 1, 1, 3), 0.1f, timeUnits);
enumParAction octAvgType[2]      = BOTH((filterLst, 0x004, 1,  85, 1, 1, 1), 1, lastIdx(octAvgTypeList), octAvgTypeList);
intParAction  sweepPointsStat[2] = BOTH((filterLst, 0x008, 1,  80, 1, 1, 3), 200, "%4d");
enumParAction sweepRepStat[2]    = BOTH((filterLst, 0x008, 1,  75, 1, 1, 3), 1, lastIdx(sweepRepList), sweepRepList);
// The format has to match the type the kind holds: "%4ld" goes with the long kind and "%4d" with
// the int kind. Changing one without the other gives printf an argument of the wrong size.
longParAction sweepSettleC[2]    = BOTH((filterLst, 0x008, 1,  70, 1, 1, 3), 1, "%4ld");
longParAction sweepIntegC[2]     = BOTH((filterLst, 0x008, 1,  65, 1, 1, 3), 10, "%4ld");
floatUnitAction sweepStartStat[2] = BOTH((filterLst, 0x008, 1, 60, 1, 1, 3), 1000.0f, freqUnits);
floatUnitAction sweepStopStat[2] = BOTH((filterLst, 0x008, 1,  55, 1, 1, 3), 20000.0f, freqUnits);
blockParAction sweepSettleT[2]   = BOTH((filterLst, 0x008, 1,  50, 1, 1, 3), 2);
blockParAction sweepIntegT[2]    = BOTH((filterLst, 0x008, 1,  45, 1, 1, 3), 4);
enumParAction sweepAutoResStat[2] = BOTH((filterLst, 0x008, 1, 40, 1, 1, 3), 0, lastIdx(offOnList), offOnList);
enumParAction sweepSkipsMax[2]   = BOTH((filterLst, 0x008, 1,  35, 1, 1, 3), 2, lastIdx(sweepSkipList), sweepSkipList);
floatParAction sweepStepUp[2]    = BOTH((filterLst, 0x008, 1,  30, 1, 1, 3), 0.1f, "< %10.4g dB");
floatParAction sweepStepDn[2]    = BOTH((filterLst, 0x008, 1,  25, 1, 1, 3), 0.5f, "> %10.4g dB");
floatParAction minRPM[2]         = BOTH((filterLst, 0x010, 5,  21, 1, 1, 3), 30.0f, "%10.4g");
// Its priority of 20 lies between minRPM at 21 and maxRPM at 19, although the groups differ. That
// is why "Type: " stands between the two RPM labels in filtListIDs.
enumParAction sweepTypeStat[2]   = BOTH((filterLst, 0x008, 1,  20, 1, 1, 1), 0, lastIdx(sweepTypeList), sweepTypeList);
floatParAction maxRPM[2]         = BOTH((filterLst, 0x010, 5,  19, 1, 1, 3), 60000.0f, "%10.4g");
floatParAction maxOrder[2]       = BOTH((filterLst, 0x010, 5,  18, 1, 1, 1), 10.0f, "%10.4g");
DOFloatParAction deltaOrder[2]   = BOTH((filterLst, 0x010, 5,  17, 1, 1, 3), 0.1f, "%10.4g");
OTFloatParAction track1Val[2]    = BOTH((filterLst, 0x010, 5,  14, 1, 1, 3), 1.0f, "%10.4g");
enumParAction track1BncCh[2]     = BOTH((filterLst, 0x010, 5,  13, 1, 1, 3), 0, lastIdx(trackBncList), trackBncList);
OTFloatParAction track2Val[2]    = BOTH((filterLst, 0x010, 5,  12, 1, 1, 3), 1.0f, "%10.4g");
// The displays start on different inputs: A on index 1, "Ch 2", and B on index 0, "Ch 1". The
// values are unequal, so BOTH cannot be used. track1BncCh starts on "Ch 1" for both displays.
enumParAction track2BncCh[2]     = {DISP_A((filterLst, 0x010, 5, 11, 1, 1, 3), 1, lastIdx(trackBncList), trackBncList),
                                    DISP_B((filterLst, 0x010, 5, 11, 1, 1, 3), 0, lastIdx(trackBncList), trackBncList)};
intParAction  nTrackPts[2]       = BOTH((filterLst, 0x010, 5,   9, 1, 1, 3), 400, "%4d");

// List 2, delayLst, "Delay List:".
//                                      list      groups ver prio  b  m  a      values
rngEnumAction wfStorage[2]       = {DISP_A((delayLst, 0x037, 1, 130, 1, 1, 1), wfOShtRngLstA, 0, 0, lastIdx(wfStorageList), wfStorageList),
                                    DISP_B((delayLst, 0x037, 1, 130, 1, 1, 1), wfOShtRngLstB, 0, 0, lastIdx(wfStorageList), wfStorageList)};
// The priorities of lists 1, 2 and 3 form one sequence without repeats: 130 and 129 here fill the
// gap between avgPrVwTime at 131 and modeOctStat at 110. A new row in any of the three should take
// a number that is free in all of them to keep it so.
enumParAction wfSaveBasisOrMeas[2] = BOTH((delayLst, 0x037, 5, 129, 1, 1, 1), 0, lastIdx(wfSaveBasisList), wfSaveBasisList);
// The one row of this list with b at 0; the others set the battery bit.
intParAction  wfAlloc[2]         = BOTH((delayLst, 0x037, 1, 125, 0, 1, 1), 500, "%4d");
// The skip is split over two objects by group. This one counts in whole numbers for mask 0x033,
// and wfOctSkip holds a time for 0x004. The masks do not overlap and together make 0x037, the mask
// of wfStorage, so each group with waterfall storage has exactly one of them.
wfSkipParAction wfSkip[2]        = BOTH((delayLst, 0x033, 1, 120, 1, 1, 1), 30, "%4d");
wfOctSkipParAction wfOctSkip[2]  = BOTH((delayLst, 0x004, 1, 115, 1, 1, 1), 0.1f, timeUnits);
// Shows wfStorageList from its second entry ("Continuous").
enumParAction trackStorage[2]    = BOTH((delayLst, 0x010, 5,  16, 1, 1, 3), 0, lastIdx(wfStorageList) - 1, wfStorageList + 1);
enumParAction trackEnable[2]     = BOTH((delayLst, 0x010, 5,   8, 1, 1, 1), 0, lastIdx(offOnList), offOnList);

// List 3, measLst, "Meas Settings:".
//                                      list     groups ver prio  b  m  a      values
measParAction fftMeas[2]         = {{0, 0, 0, FP_A(measLst, 0x03F, 1, 245, 1, 1, 3)},
                                    {0, 1, 1, FP_B(measLst, 0x03F, 1, 245, 1, 1, 3)}};
// Default index 1 is "Yes".
enumParAction computeAvg[2]      = BOTH((measLst, 0x013, 5, 160, 1, 1, 1), 1, lastIdx(noYesList), noYesList);
// Starts in range 0, which admits all four entries, with "None". As with windowStat, each display
// has its own table because of the remembered value.
rngEnumAction dispAvg[2]         = {DISP_A((measLst, 0x013, 5, 155, 1, 1, 3), dispAvgRngListA, 0, 0, lastIdx(dispAvgList), dispAvgList),
                                    DISP_B((measLst, 0x013, 5, 155, 1, 1, 3), dispAvgRngListB, 0, 0, lastIdx(dispAvgList), dispAvgList)};
// The two text rows differ from the rest of the list in carrying neither the battery nor the
// mortal bit, and they have the lowest priorities, 5 and 4.
strActionObj  wfSliceStr[2]      = BOTH((measLst, 0x037, 1,   5, 0, 0, 1), "", 40);
strActionObj  wfExceedStr[2]     = BOTH((measLst, 0x037, 1,   4, 0, 0, 1), "", 40);

// List 4, viewLst, "View Settings:".
//                                      list    groups ver prio  b  m  a      values
viewParAction fftView[2]         = {{0, FP_A(viewLst, kAll,  1, 100, 1, 0, 3)},
                                    {1, FP_B(viewLst, kAll,  1, 100, 1, 0, 3)}};
// The leading 0 and 1 are the display numbers, written by hand because FP_A and FP_B do not supply
// them. They have to match the macro used in the same braces.
unitParAction fftUnits[2]        = {{0, FP_A(viewLst, kAll,  1,  90, 1, 0, 3)},
                                    {1, FP_B(viewLst, kAll,  1,  90, 1, 0, 3)}};
enumParAction wfReverse[2]       = BOTH((viewLst, kAll,  1,  82, 1, 0, 3), 0, lastIdx(wfReverseList), wfReverseList);
// A default of 70 prints as " 70%", padded to three digits.
intParAction  wfHeight[2]        = BOTH((viewLst, kAll,  1,  80, 1, 0, 3), 70, "%3d%%");
wfAngParAction wfAngle[2]        = BOTH((viewLst, kAll,  1,  78, 1, 0, 3), -30, "%3d (deg)");
enumParAction wfFastOn[2]        = BOTH((viewLst, kAll,  1,  76, 1, 0, 3), 0, lastIdx(offOnList), offOnList);
intParAction  wfThresh[2]        = BOTH((viewLst, kAll,  1,  74, 1, 0, 3), 0, "%3d%%");
enumParAction wfVisLines[2]      = BOTH((viewLst, kAll,  1,  72, 1, 0, 3), 0, lastIdx(wfVisLinesList), wfVisLinesList);
// Default index 1, "On", is the one marker row of this block that does not start at entry 0.
enumParAction markerOn[2]        = BOTH((viewLst, kAll,  1,  70, 1, 0, 3), 1, lastIdx(markerOnList), markerOnList);
enumParAction markerMode[2]      = BOTH((viewLst, kAll,  1,  68, 1, 0, 3), 0, lastIdx(markerModeList), markerModeList);
enumParAction markerSeek[2]      = BOTH((viewLst, kAll,  1,  66, 1, 0, 3), 0, lastIdx(markerSeekList), markerSeekList);
enumParAction markerWidth[2]     = BOTH((viewLst, kAll,  1,  64, 1, 0, 3), 0, lastIdx(markerWidthList), markerWidthList);
enumParAction markerRel[2]       = BOTH((viewLst, kAll,  1,  62, 1, 0, 3), 0, lastIdx(markerRelList), markerRelList);
enumParAction markerXRon[2]      = BOTH((viewLst, kAll,  1,  60, 1, 0, 3), 0, lastIdx(offOnList), offOnList);
// relX and relY carry b at 0, while the marker rows around them, such as markerXRon and nHarms,
// set it.
relXAction    relX[2]            = BOTH((viewLst, kAll,  1,  58, 0, 0, 3), 0.0f, "%10.5g");
relYAction    relY[2]            = BOTH((viewLst, kAll,  1,  56, 0, 0, 3), 0.0f, "%10.5g");
intParAction  nHarms[2]          = BOTH((viewLst, kAll,  1,  54, 1, 0, 3), 1, "%10d");
enumParAction bandRatM[2]        = BOTH((viewLst, kAll,  1,  53, 1, 0, 3), 0, lastIdx(bandRatMList), bandRatMList);
// Prints its index behind a hash sign, so the default shows as "#0".
rdOutParAction nRdOut[2]         = BOTH((viewLst, kAll,  1,  52, 1, 0, 3), 0, "#%d");
enumParAction rdMode[2]          = BOTH((viewLst, kAll,  1,  50, 1, 0, 3), 0, lastIdx(rdModeList), rdModeList);
enumParAction bandExclude[2]     = BOTH((viewLst, kAll,  1,  49, 1, 0, 3), 0, lastIdx(bandExcludeList), bandExcludeList);
enumParAction bandMod[2]         = BOTH((viewLst, kAll,  1,  48, 1, 0, 3), 0, lastIdx(bandModList), bandModList);
floatParAction sideSepr[2]       = BOTH((viewLst, kAll,  5,  46, 1, 0, 3), 0.0f, "%10.4g");
enumParAction wfDisplayOn[2]     = BOTH((viewLst, kAll,  1,  44, 0, 0, 3), 0, lastIdx(wfDisplayOnList), wfDisplayOnList);
intParAction  nSides[2]          = BOTH((viewLst, kAll,  1,  42, 1, 0, 3), 1, "%d");
intParAction  wfPerView[2]       = BOTH((viewLst, kAll,  1,  40, 1, 0, 3), 10, "%4d");
//                                        list    groups ver prio  b  m  a    bottom  height axi twoD
scaleAction   scaleAct[2]        = SCALES((viewLst, kAll,  1,  38, 1, 0, 3), -100.0f, 100.0f, 0, 0);
// The three scale pairs are told apart by axi and twoD. scaleAct has twoD 0, while the two Nyquist
// pairs have twoD 1 and use axi 1 for X and 0 for Y. The limits are given as bottom and height: 0
// and 100 reach from 0 to 100, whereas scaleAct's -100 and 100 reach from -100 to 0.
scaleAction   scaleNyActX[2]     = SCALES((viewLst, kAll,  1,  36, 1, 0, 3),    0.0f, 100.0f, 1, 1);
scaleAction   scaleNyActY[2]     = SCALES((viewLst, kAll,  1,  34, 1, 0, 3),    0.0f, 100.0f, 0, 1);
longParAction pan[2]             = BOTH((viewLst, kAll,  1,  32, 0, 0, 3), 0, "%4ld");
// The "x" is part of the format, so the default prints as "x1".
intParAction  zoom[2]            = BOTH((viewLst, kAll,  1,  30, 0, 0, 3), 1, "x%d");
enumParAction nyqGridPol[2]      = BOTH((viewLst, kAll,  5,  29, 1, 0, 3), 0, lastIdx(polGridList), polGridList);
enumParAction fftX[2]            = BOTH((viewLst, kAll,  1,  28, 1, 0, 3), 0, lastIdx(fftXList), fftXList);
enumParAction fftGrid[2]         = BOTH((viewLst, kAll,  1,  26, 1, 0, 3), 1, lastIdx(offOnList), offOnList);
// Default index 1 stands for 10 divisions; the number of divisions is the text and not the stored
// value.
enumParAction fftGridDiv[2]      = BOTH((viewLst, kAll,  1,  24, 1, 0, 3), 1, lastIdx(gridDivList), gridDivList);
enumParAction psdUnits[2]        = BOTH((viewLst, kAll,  1,  22, 0, 0, 3), 0, lastIdx(offOnList), offOnList);
// Conversion targets are the labels 0..7 of euLblLst only.
enumParAction tdcrCnvrtBnc0[2]   = BOTH((viewLst, 0x019, 5,  20, 0, 0, 3), 0, 7, euLblLst);
// Stops at index 7 like the row above. Writing lastIdx(euLblLst) here would extend the choice to
// index 14, "USER".
enumParAction tdcrCnvrtBnc1[2]   = BOTH((viewLst, 0x019, 5,  19, 0, 0, 3), 0, 7, euLblLst);
floatParAction phaseMinAct[2]    = BOTH((viewLst, kAll,  1,  18, 1, 0, 1), 0.0f, "%10.4e");
floatParAction ddxWindow[2]      = BOTH((viewLst, 0x009, 1,  15, 1, 0, 3), 0.5f, "%10.4g");
// Default index 1 is "On", without one of the named references.
enumParAction dbUnits[2]         = BOTH((viewLst, kAll,  5,  13, 0, 0, 3), 1, lastIdx(dbUnitList), dbUnitList);
enumParAction phaseUnits[2]      = BOTH((viewLst, kAll,  5,  11, 0, 0, 3), 0, lastIdx(phaseUnitList), phaseUnitList);
enumParAction pkUnits[2]         = BOTH((viewLst, kAll,  5,   9, 0, 0, 3), 1, lastIdx(pkUnitList), pkUnitList);
// Offers all 15 labels, unlike tdcrCnvrtBnc0, which works on the same table. Code that carries an
// index from this setting to the other has to allow for values from 8 to 14, which the other does
// not accept.
enumParAction euLblBnc0[2]       = BOTH((viewLst, 0x03F, 5,   8, 1, 0, 3), 0, lastIdx(euLblLst), euLblLst);
enumParAction euLblBnc1[2]       = BOTH((viewLst, 0x03F, 5,   7, 1, 0, 3), 0, lastIdx(euLblLst), euLblLst);
strActionObj  userLblBnc0[2]     = BOTH((viewLst, 0x03F, 5,   6, 1, 0, 3), "EU", 6);
strActionObj  userLblBnc1[2]     = BOTH((viewLst, 0x03F, 5,   5, 1, 0, 3), "EU", 6);

// List 5, sourceLst, "Source Settings:".
//                                      list      groups ver prio  b  m  a   ch   values
intActionObj  srcOnAct           = ONE ((sourceLst, 0x037, 1, 100, 0, 0, 1),  0, 0, "%d");
// Mask 0x014 covers Octave and Order, so the source period applies to just these two groups.
floatUnitAction octCycle         = ONE ((sourceLst, 0x014, 1,  91, 1, 0, 1),  0, 0.1f, timeUnits);
intActionObj  srcTypeAct         = ONE ((sourceLst, 0x037, 1,  90, 1, 0, 1),  0, 0, "%d");
freqAct       sineFreq1          = ONE ((sourceLst, 0x037, 1,  60, 1, 0, 3), -1, 41943040u);
// The default is exactly five times that of sineFreq1: 5 times 41943040 is 209715200. Both are
// passed as unsigned raw values, and a ch of -1 ties neither to a display.
freqAct       sineFreq2          = ONE ((sourceLst, 0x037, 1,  58, 1, 0, 3), -1, 209715200u);
// The default of 5000 counts at 0.1 mV each makes 500 mV peak. The third value tells the three
// objects of this class apart: 0 here, 2 for the offset and 1 for the second amplitude. It has to
// stay distinct when a row is copied.
srcSineAmp    srcAmpAct1         = ONE ((sourceLst, 0x037, 1,  56, 1, 0, 3),  0, 5000, 0, 0, srcUnits3);
// Takes srcUnits, so it reads in mV and not in mV peak. Its mask 0x03F also includes Swept Sine,
// which the sine amplitudes with 0x037 leave out. An offset can therefore be listed for a group
// that has no sine rows.
srcSineAmp    srcOffAct          = ONE ((sourceLst, 0x03F, 3,  55, 1, 0, 3),  0, 0, 0, 2, srcUnits);
srcSineAmp    srcAmpAct2         = ONE ((sourceLst, 0x037, 1,  54, 1, 0, 3),  0, 0, 0, 1, srcUnits3);
srcNoiseAmp   noiseAmp           = ONE ((sourceLst, 0x037, 1,  52, 1, 0, 3),  0, 10000, 0);
floatParAction noiseBurst        = ONE ((sourceLst, 0x037, 1,  50, 1, 0, 3),  0, 100.0f, "%.3f %%");
enumParAction noiseTypeStat      = ONE ((sourceLst, 0x037, 1,  48, 1, 0, 3), -1, 0, lastIdx(noiseTypeList), noiseTypeList);
srcAmpAct     chirpAmp           = ONE ((sourceLst, 0x023, 1,  46, 1, 0, 3),  0, 10000, 0);
// A precision written as 02 is simply 2, so the default prints as "100.00 %". noiseBurst shows the
// same quantity with three decimals.
floatParAction chirpBurst        = ONE ((sourceLst, 0x023, 1,  44, 1, 0, 3),  0, 100.0f, "%5.02f %%");
enumParAction chirpSource        = ONE ((sourceLst, 0x023, 1,  42, 1, 0, 3),  0, 0, lastIdx(chirpSourceList), chirpSourceList);
arbAmpAct     arbAmp             = ONE ((sourceLst, 0x037, 1,  40, 1, 0, 3),  0, 10000, 1);
// The -1 is the display argument and the 1 the default, "Ch.1 Capture".
enumParAction arbSrc             = ONE ((sourceLst, 0x037, 1,  38, 1, 0, 3), -1, 1, lastIdx(arbSrcList), arbSrcList);
sampleActType arbSam             = ONE ((sourceLst, 0x037, 1,  36, 1, 0, 3),  0, 19);
// Held as long, whereas the length in the next row is an int whose text counts in kPts. The two do
// not print in the same unit, so they cannot be added as they stand.
longParAction arbsrcStart        = ONE ((sourceLst, 0x037, 1,  34, 1, 0, 3), -1, 0, "%ld");
intParAction  arbsrcLen          = ONE ((sourceLst, 0x037, 1,  32, 1, 0, 3), -1, 500, "%4d kPts");
srcSweptAmp   sweepAmp           = ONE ((sourceLst, 0x008, 1,  30, 0, 0, 3),  0, 10000, 0);
srcSweptAmp   sweepIdeal         = ONE ((sourceLst, 0x008, 1,  28, 0, 0, 3),  0, 1000, 0);
floatParAction sweepUpperTol     = ONE ((sourceLst, 0x008, 1,  26, 0, 0, 3),  0, 3.0f, "%5.01f dB");
// The lower tolerance is stored with its sign: -3.0 dB against +3.0 dB above. Both are offsets
// relative to the reference, so code that subtracts this one would end up above it.
floatParAction sweepLowerTol     = ONE ((sourceLst, 0x008, 1,  24, 0, 0, 3),  0, -3.0f, "%5.01f dB");
srcSweptAmp   sweepMaxSource     = ONE ((sourceLst, 0x008, 1,  22, 0, 0, 3),  0, 10000, 0);
enumParAction sweepRampOn        = ONE ((sourceLst, 0x008, 1,  20, 0, 0, 3),  0, 0, lastIdx(offOnList), offOnList);
floatParAction sweepRampRate     = ONE ((sourceLst, 0x008, 1,  18, 0, 0, 3),  0, 1.0f, "%10.3g V/S");
enumParAction inpSrcStat         = ONE ((sourceLst, 0x03F, 1,   2, 0, 0, 1), -1, 0, lastIdx(inpSrcStrs), inpSrcStrs);
// The lowest priority of the list, so this row takes the last label slot, 27.
enumParAction sweepAutoLevel     = ONE ((sourceLst, 0x008, 1,   1, 0, 0, 1),  0, 0, lastIdx(sweepAutoLevelList), sweepAutoLevelList);

// List 6, limitLst, "Limit Setings:".
//                                      list     groups ver prio  b  m  a      values
enumParAction limSegsOn[2]       = BOTH((limitLst, kAll,  1,  10, 0, 0, 2), 1, lastIdx(limitShown), limitShown);
// Off by default, as is the limit test below, while limSegsOn starts at "Show". Limit lines are
// therefore set visible although nothing is tested against them.
enumParAction limBeepOn[2]       = BOTH((limitLst, kAll,  1,   5, 0, 0, 1), 0, lastIdx(offOnList), offOnList);
enumParAction limTestOn[2]       = BOTH((limitLst, kAll,  1,   2, 0, 0, 1), 0, lastIdx(offOnList), offOnList);

// List 7, inputLst, "Input Settings:".
//                                      list     groups ver prio  b  m  a   ch   values
enumParAction inChChc            = ONE ((inputLst, kAll,  5,  65, 1, 0, 0),  0, 0, lastIdx(inChChcList), inChChcList);
// The default of 2e-06 is 2 microseconds if taken in seconds, the base unit of a time.
// tachHoldOffEnable, which starts at "Off", is a separate object, so this value stays stored while
// the holdoff is disabled.
floatUnitAction tachHoldOff      = ONE ((inputLst, kAll,  5,  62, 1, 0, 0),  0, 2e-06f, timeUnits);
enumParAction tachHoldOffEnable  = ONE ((inputLst, kAll,  5,  61, 1, 0, 1),  0, 0, lastIdx(offOnList), offOnList);
floatParAction tachPulsesPerRev  = ONE ((inputLst, kAll,  5,  60, 1, 0, 1),  0, 1.0f, "%10.4g");
// Default index 2 is "TTL", the entry without a voltage range.
enumParAction tachTrigRng        = ONE ((inputLst, kAll,  5,  59, 1, 0, 1),  0, 2, lastIdx(tachTrigRngList), tachTrigRngList);
floatParAction tachLvl           = ONE ((inputLst, kAll,  5,  58, 1, 0, 0),  0, 0.0f, "%4.02f V");
enumParAction tachSlope          = ONE ((inputLst, kAll,  5,  57, 1, 0, 1),  0, 0, lastIdx(tslpList), tslpList);
enumParAction tachShow           = ONE ((inputLst, kAll,  5,  56, 1, 0, 0),  0, 0, lastIdx(offOnList), offOnList);
impedParAction dbmRef            = ONE ((inputLst, kAll,  1,  40, 0, 0, 1), -1, 50.0f, "%10.4g ");
enumParAction autoOffMd          = ONE ((inputLst, kAll,  1,  38, 0, 0, 0),  0, 0, lastIdx(offOnList), offOnList);
enumParAction in1SrcStat         = ONE ((inputLst, kAll,  1,  36, 1, 0, 0),  0, 0, lastIdx(in1SrcStrs), in1SrcStrs);
enumParAction in1GndStat         = ONE ((inputLst, kAll,  1,  34, 1, 0, 0),  0, 0, lastIdx(in1GndStrs), in1GndStrs);
// The range table belongs to this channel alone, since it holds a remembered value. The default is
// value 0, "DC", in range 0.
rngEnumAction in1CplStat         = ONE ((inputLst, kAll,  1,  32, 1, 0, 0),  0, input1CouplingRgnList, 0, 0, lastIdx(in1CplStrs), in1CplStrs);
enumParAction in2SrcStat         = ONE ((inputLst, kAll,  1,  30, 1, 0, 0),  0, 0, lastIdx(in1SrcStrs), in1SrcStrs);
enumParAction in2GndStat         = ONE ((inputLst, kAll,  1,  28, 1, 0, 0),  0, 0, lastIdx(in1GndStrs), in1GndStrs);
// Channel 2 borrows channel 1's string tables, which is harmless because they are const, but has
// its own range table. The ch argument is 0 for both channels: it is the display number and not
// the input.
rngEnumAction in2CplStat         = ONE ((inputLst, kAll,  1,  26, 1, 0, 0),  0, input2CouplingRgnList, 0, 0, lastIdx(in1CplStrs), in1CplStrs);
// The anti-alias filters of both channels start at index 1, "On", and the A-weighting filters in
// the two rows after them at "Off".
enumParAction aa1Stat            = ONE ((inputLst, kAll,  1,  24, 1, 0, 0),  0, 1, lastIdx(offOnList), offOnList);
enumParAction aa2Stat            = ONE ((inputLst, kAll,  1,  22, 1, 0, 0),  0, 1, lastIdx(offOnList), offOnList);
enumParAction aw1Stat            = ONE ((inputLst, kAll,  1,  20, 1, 0, 0),  0, 0, lastIdx(offOnList), offOnList);
enumParAction aw2Stat            = ONE ((inputLst, kAll,  1,  18, 1, 0, 0),  0, 0, lastIdx(offOnList), offOnList);
enumParAction arm1Stat           = ONE ((inputLst, kAll,  1,  16, 0, 0, 0),  0, 0, lastIdx(armList), armList);
enumParAction arm2Stat           = ONE ((inputLst, kAll,  1,  14, 0, 0, 0),  0, 0, lastIdx(armList), armList);
longParAction playbackStart      = ONE ((inputLst, kAll,  1,  12, 0, 0, 0), -1, 0, "%ld");
intParAction  playbackLen        = ONE ((inputLst, kAll,  1,  10, 0, 0, 0), -1, 500, "%4d kPts/ch");
enumParAction playbackMode       = ONE ((inputLst, kAll,  1,   8, 1, 0, 1),  0, 0, lastIdx(playbackModeList), playbackModeList);
enumParAction playbackSpeed      = ONE ((inputLst, kAll,  1,   6, 0, 0, 0),  0, 0, lastIdx(playbackSpeedList), playbackSpeedList);
// The input ranges have the lowest priorities, 2 and 1, which puts them last in the list, after
// coupling, grounding and filters.
inpRngAct     in1RngStat         = ONE ((inputLst, kAll,  1,   2, 1, 0, 0),  0, 0);
inpRngAct     in2RngStat         = ONE ((inputLst, kAll,  1,   1, 1, 0, 0),  0, 0);

// List 8, triggerLst, "Trigger Settings:".
//                                      list       groups ver prio  b  m  a   ch   values
enumParAction useStartRpm        = ONE ((triggerLst, kAll,  5,  41, 1, 0, 0),  0, 1, lastIdx(offOnList), offOnList);
floatUnitAction timeArmStep      = ONE ((triggerLst, kAll,  5,  40, 1, 0, 1),  0, 0.1f, timeUnits);
enumParAction rpmArmDeltaEnable  = ONE ((triggerLst, kAll,  5,  30, 1, 0, 1),  0, 0, lastIdx(rpmArmDeltaEnableList), rpmArmDeltaEnableList);
floatParAction rpmArmStartRPM    = ONE ((triggerLst, kAll,  5,  29, 1, 0, 1),  0, 50.0f, "%10.4g");
floatParAction rpmArmDeltaRPM    = ONE ((triggerLst, kAll,  5,  28, 1, 0, 1),  0, 10.0f, "%10.4g");
// Default index 1 is "Continuous". trigMode and trigSrc below start at index 0, "Auto Arm" and
// "Cont", so the analyser runs without waiting for a trigger by default.
enumParAction trgdSrcMod         = ONE ((triggerLst, kAll,  1,  11, 1, 0, 0),  0, 1, lastIdx(tscList), tscList);
enumParAction trigMode           = ONE ((triggerLst, kAll,  1,   6, 1, 0, 0),  0, 0, lastIdx(tmodList), tmodList);
enumParAction trigSrc            = ONE ((triggerLst, kAll,  1,   5, 1, 0, 0),  0, 0, lastIdx(tsrcList), tsrcList);
trigLevAct    trigLevel          = ONE ((triggerLst, kAll,  1,   4, 1, 0, 0),  0, 0);
enumParAction trigSlope          = ONE ((triggerLst, kAll,  1,   3, 1, 0, 0),  0, 0, lastIdx(tslpList), tslpList);
// Of the same kind as histoLen, and like it defined after the rows of list 1. The negative third
// value, -8000, allows for a delay that begins before the trigger.
binDelayAct   ch1Delay           = ONE ((triggerLst, 0x023, 5,   2, 1, 0, 1),  0, 0.0f, 0, -8000, 100000);
binDelayAct   ch2Delay           = ONE ((triggerLst, 0x023, 5,   1, 1, 0, 1),  0, 0.0f, 0, -8000, 100000);

// List 9, systemLst, "General System Settings:".
//                                      list      groups ver prio  b  m  a   ch   values
longParAction snSelect           = ONE ((systemLst, kAll,  1,  33, 0, 0, 0),  0, 0, "%ld");
// Uses the "Quiet" and "Noisy" texts of s24 and starts at index 1, "Noisy". alNoiseStat does the
// same, but ovNoiseStat takes "Off" and "On" from s38.
enumParAction dnNoiseStat        = ONE ((systemLst, kAll,  1,  32, 1, 0, 0),  0, 1, lastIdx(s24), s24);
enumParAction takeControlAct     = ONE ((systemLst, kAll,  1,  31, 1, 0, 0),  0, 1, lastIdx(takeControlLst), takeControlLst);
enumParAction printerTypeAct     = ONE ((systemLst, kAll,  1,  30, 1, 0, 0),  0, 5, lastIdx(printerNames), printerNames);
enumParAction plotterTypeAct     = ONE ((systemLst, kAll,  1,  29, 1, 0, 0),  0, 1, lastIdx(plotterNames), plotterNames);
enumParAction socketTypeAct      = ONE ((systemLst, kAll,  1,  28, 1, 0, 0),  0, 0, lastIdx(socketList), socketList);
intParAction  plotAdStat         = ONE ((systemLst, kAll,  1,  27, 1, 0, 0),  0, 2, "%4d");
enumParAction summaryTypeAct     = ONE ((systemLst, kAll,  1,  26, 1, 0, 0),  0, 0, lastIdx(summaryList), summaryList);
enumParAction prtScrTypeAct      = ONE ((systemLst, kAll,  1,  25, 1, 0, 0),  0, 1, lastIdx(prtScrList), prtScrList);
// The bright areas start at index 2, "12%", and the dim ones below at index 0, "White".
// BlackDenseAct does not share this table: in BlackList index 0 is "Black".
enumParAction BrightDenseAct     = ONE ((systemLst, kAll,  1,  24, 1, 0, 0),  0, 2, lastIdx(DenseList), DenseList);
enumParAction DimDenseAct        = ONE ((systemLst, kAll,  1,  23, 1, 0, 0),  0, 0, lastIdx(DenseList), DenseList);
enumParAction BlackDenseAct      = ONE ((systemLst, kAll,  1,  22, 1, 0, 0),  0, 0, lastIdx(BlackList), BlackList);
enumParAction GraphInvAct        = ONE ((systemLst, kAll,  1,  21, 1, 0, 0),  0, 0, lastIdx(GraphInvList), GraphInvList);
intParAction  penAlphaStat       = ONE ((systemLst, kAll,  1,  20, 1, 0, 0),  0, 1, "%4d");
intParAction  penGridStat        = ONE ((systemLst, kAll,  1,  19, 1, 0, 0),  0, 1, "%4d");
intParAction  penTraceStat       = ONE ((systemLst, kAll,  1,  18, 1, 0, 0),  0, 1, "%4d");
intParAction  penCursorStat      = ONE ((systemLst, kAll,  1,  17, 1, 0, 0),  0, 1, "%4d");
// The five note rows from here to noteTextStat have b at 0, as does snSelect. The other rows of
// this list set it.
intParAction  noteDispStat       = ONE ((systemLst, kAll,  1,  16, 0, 0, 0),  0, 0, "%2d");
intParAction  noteXStat          = ONE ((systemLst, kAll,  1,  15, 0, 0, 0),  0, 50, "%4d");
intParAction  noteYStat          = ONE ((systemLst, kAll,  1,  14, 0, 0, 0),  0, 100, "%4d");
enumParAction noteShowStat       = ONE ((systemLst, kAll,  1,  13, 0, 0, 0),  0, 1, lastIdx(ynEn), ynEn);
strActionObj  noteTextStat       = ONE ((systemLst, kAll,  1,  12, 0, 0, 0),  0, "", 40);
enumParAction formatD            = ONE ((systemLst, kAll,  1,  11, 1, 0, 0),  0, 1, lastIdx(formatDList), formatDList);
enumParAction keyClkStat         = ONE ((systemLst, kAll,  1,  10, 1, 0, 0),  0, 0, lastIdx(s38), s38);
enumParAction alarmStat          = ONE ((systemLst, kAll,  1,   9, 1, 0, 0),  0, 1, lastIdx(s38), s38);
enumParAction alNoiseStat        = ONE ((systemLst, kAll,  1,   8, 1, 0, 0),  0, 1, lastIdx(s24), s24);
// The unit is part of the format, so the default prints as "10 m".
intParAction  SSDelay            = ONE ((systemLst, kAll,  1,   7, 1, 0, 0),  0, 10, "%2d m");
enumParAction ScrSvrStat         = ONE ((systemLst, kAll,  1,   6, 1, 0, 0),  0, 1, lastIdx(s38), s38);
intParAction  brightness         = ONE ((systemLst, kAll,  1,   5, 1, 0, 0),  0, 250, "%3d");
intParAction  contrast           = ONE ((systemLst, kAll,  1,   4, 1, 0, 0),  0, 45, "%3d");
enumParAction ovNoiseStat        = ONE ((systemLst, kAll,  1,   3, 1, 0, 0),  0, 1, lastIdx(s38), s38);
enumParAction freqFmt            = ONE ((systemLst, kAll,  1,   2, 1, 0, 0),  0, 0, lastIdx(freqFmtLst), freqFmtLst);

// List 10, mathLst, "User Math Settings:": no objects.

// List 11, captureLst, "Capture Settings:".
//                                      list       groups ver prio  b  m  a   ch   values
enumParAction capAutoPan         = ONE ((captureLst, kAll,  1,   5, 1, 0, 3),  0, 1, lastIdx(capAutoPanList), capAutoPanList);
intParAction  capLen             = ONE ((captureLst, kAll,  1,   4, 1, 0, 3), -1, 500, "%4d kPts/ch");
// Starts from the same value, 19, as arbSam, the other object of this class.
sampleActType capSample          = ONE ((captureLst, kAll,  1,   3, 1, 0, 1),  0, 19);
enumParAction capMode            = ONE ((captureLst, kAll,  1,   2, 1, 0, 1), -1, 0, lastIdx(capModeList), capModeList);
// Default index 2 is "Ch1+Ch2". The index is not a channel number: channel 1 is index 0.
enumParAction capChan            = ONE ((captureLst, kAll,  1,   1, 1, 0, 1), -1, 2, lastIdx(capChanList), capChanList);

// List 12, commLst, "Communications Settings:".
//                                      list    groups ver prio  b  m  a   ch   values
enumParAction outIntStat         = ONE ((commLst, kAll,  1,   6, 1, 0, 0),  0, 1, lastIdx(s10), s10);
intParAction  gpibAdStat         = ONE ((commLst, kAll,  1,   5, 1, 0, 0),  0, 10, "%3d");
enumParAction overRemStat        = ONE ((commLst, kAll,  1,   4, 0, 0, 0),  0, 1, lastIdx(s11), s11);
// The default index 4 is 9600 baud. With the two rows below, the serial port starts at 9600 baud,
// 8 bits and no parity.
enumParAction baudRtStat         = ONE ((commLst, kAll,  1,   3, 1, 0, 0),  0, 4, lastIdx(s12), s12);
enumParAction wrdLenStat         = ONE ((commLst, kAll,  1,   2, 0, 0, 0),  0, 1, lastIdx(s13), s13);
enumParAction prtyStat           = ONE ((commLst, kAll,  1,   1, 0, 0, 0),  0, 0, lastIdx(s14), s14);

// List 13, dramLst, "DRAM settings:".
//                                      list    groups ver prio  b  m  a   ch   values
intParAction  allocCapLen        = ONE ((dramLst, kAll,  1,   8, 1, 0, 1), -1, 500, "%d Blks");
// The three rows of this list count in blocks. Their defaults of 500, 490 and 2 add up to 992
// blocks.
intParAction  allocWfaLen        = ONE ((dramLst, kAll,  1,   7, 1, 0, 1), -1, 490, "%d Blks");
intParAction  allocArbLen        = ONE ((dramLst, kAll,  1,   6, 1, 0, 1), -1, 2, "%d Blks");

// List 14, fileLst, "File List:".
//                                      list    groups ver prio  b  m  a      values
enumParAction PromptForModal     = ONE ((fileLst, kAll,  4,  20, 1, 0, 0),  0, 0, lastIdx(ynEn), ynEn);
strActionObj  RefNodeName[2]     = BOTH((fileLst, kAll,  4,  10, 0, 0, 0), "NONE", 10);
intParAction  RefNodeNumber[2]   = BOTH((fileLst, kAll,  4,   9, 0, 0, 0), 1, "%4d");
// Default index 6 is "Scalar", the middle of NodeDir, which corresponds to a signed direction code
// of 0. An index of 0 would mean "-Z Rot", so a zeroed value is not neutral here.
enumParAction RefNodeDirection[2] = BOTH((fileLst, kAll, 4,   8, 0, 0, 0), 6, lastIdx(NodeDir), NodeDir);
strActionObj  RespNodeName[2]    = BOTH((fileLst, kAll,  4,   5, 0, 0, 0), "NONE", 10);
intParAction  RespNodeNumber[2]  = BOTH((fileLst, kAll,  4,   4, 0, 0, 0), 1, "%4d");
enumParAction RespNodeDirection[2] = BOTH((fileLst, kAll, 4,  3, 0, 0, 0), 6, lastIdx(NodeDir), NodeDir);

// Registered in no list: they have slots and text, but no list operation
// reaches them.
enumParAction fftLive            = ONE ((nlLst, kAll, 0, 0, 0, 0, 0), 0, 0, lastIdx(fftLiveList), fftLiveList);
enumParAction statDisp           = ONE ((nlLst, kAll, 0, 0, 0, 0, 0), 0, 0, lastIdx(statDispList), statDispList);
// Default index 1 is "Symmetric". As the object is registered in no list, loading or saving a list
// leaves it untouched.
enumParAction winSym             = ONE ((nlLst, kAll, 0, 0, 0, 0, 0), 0, 1, lastIdx(winSymList), winSymList);
intParAction  fileNumStat        = ONE ((nlLst, kAll, 0, 0, 0, 0, 0), 0, 0, "%4d");

#undef SCALES
#undef FP_B
#undef FP_A
#undef BOTH
#undef DISP_B
#undef DISP_A
#undef ONE
#undef REG_B
#undef REG_A
#undef REG_ONE

// ---- Labels of the settings dumps, by list position ----

const char* const filtListIDs[54] = {
    "Measure Group: ",         //  0 measGroup
    "Ch1 Eng. Units: ",        //  1 euOnBnc0
    "Ch2 Eng. Units: ",        //  2 euOnBnc1
    "Ch1 EU/Volt: ",           //  3 euPVltBnc0
    "Ch2 EU/Volt: ",           //  4 euPVltBnc1
    "Histogram Len: ",         //  5 histoLen
    "",                        //  6 linkMode
    "Base Freq.: ",            //  7 fftBaseStat
    "Start Freq.: ",           //  8 startAct
    "Span: ",                  //  9 spanAct
    "FFT Lines: ",             // 10 fftLineStat
    "Histogram Bins: ",        // 11 histoBins
    "Window: ",                // 12 windowStat
    "",                        // 13 winBncFrcExp [0]
    "",                        // 14 winBncFrcExp [1]
    "Linear Avg. Mode: ",      // 15 linAvgMod
    "Linear Avg. Mode: ",      // 16 octLinAvgMod
    "Force Length: ",          // 17 forceLength
    "Expo TC: ",               // 18 expoTC
    "Averaging: ",             // 19 avgType
    "Power Bin: ",             // 20 octImpulse
    "# Avgs: ",                // 21 nAvg
    "Time Record Incr.: ",     // 22 overlapPct
    "Overload Reject: ",       // 23 ovldReject
    "",                        // 24 avgPrView
    "",                        // 25 avgPrVwTime
    "Octave Resolution: ",     // 26 modeOctStat
    "Octave Channels: ",       // 27 octChanMode
    "Confidence: ",            // 28 octConfLvl
    "Octave Span: ",           // 29 octSpan
    "Integration Time: ",      // 30 octIntegT
    "Averaging Type: ",        // 31 octAvgType
    "# of Points: ",           // 32 sweepPointsStat
    "",                        // 33 sweepRepStat
    "Settle Cycles: ",         // 34 sweepSettleC
    "Integration Cycles: ",    // 35 sweepIntegC
    "Start: ",                 // 36 sweepStartStat
    "Stop: ",                  // 37 sweepStopStat
    "Settle Time: ",           // 38 sweepSettleT
    "Integration Time: ",      // 39 sweepIntegT
    "Auto Resolution: ",       // 40 sweepAutoResStat
    "Max Skip Size: ",         // 41 sweepSkipsMax
    "Faster Threshold: ",      // 42 sweepStepUp
    "Slower Threshold: ",      // 43 sweepStepDn
    "Min RPM: ",               // 44 minRPM
    "Type: ",                  // 45 sweepTypeStat
    "Max RPM: ",               // 46 maxRPM
    "Max Order: ",             // 47 maxOrder
    "Delta Order: ",           // 48 deltaOrder
    "Track 1 Val: ",           // 49 track1Val
    "Track 1 BNC: ",           // 50 track1BncCh
    "Track 2 Val: ",           // 51 track2Val
    "Track 2 BNC: ",           // 52 track2BncCh
    "# Track Pts: ",           // 53 nTrackPts
};
// One slot for each row of delayLst in falling priority. trackStorage and trackEnable, at 16 and
// 8, come after wfOctSkip at 115. A slot has to stay even where no text is shown, or the later
// positions would shift.
const char* const delayListIDs[7] = {
    "",                        //  0 wfStorage
    "",                        //  1 wfSaveBasisOrMeas
    "",                        //  2 wfAlloc
    "",                        //  3 wfSkip
    "",                        //  4 wfOctSkip
    "",                        //  5 trackStorage
    "",                        //  6 trackEnable
};
// The written size guards one direction alone: a sixth text would not compile, but a missing one
// would leave a null pointer in the last slot.
const char* const measListIDs[5] = {
    "Measurement: ",           //  0 fftMeas
    "",                        //  1 computeAvg
    "Averaging Type: ",        //  2 dispAvg
    "",                        //  3 wfSliceStr
    "",                        //  4 wfExceedStr
};
// Follows the priorities from 100 down to 1. The offset at 55 falls between the two sine
// amplitudes at 56 and 54, hence "Src Offset: " between their labels.
const char* const sourceListIDs[28] = {
    "Source: ",                //  0 srcOnAct
    "Source Period: ",         //  1 octCycle
    "Source Type: ",           //  2 srcTypeAct
    "Sine Freq 1: ",           //  3 sineFreq1
    "Sine Freq 2: ",           //  4 sineFreq2
    "Sine Amp 1: ",            //  5 srcAmpAct1
    "Src Offset: ",            //  6 srcOffAct
    "Sine Amp 2: ",            //  7 srcAmpAct2
    "Noise Amp: ",             //  8 noiseAmp
    "Noise Burst: ",           //  9 noiseBurst
    "Noise Type: ",            // 10 noiseTypeStat
    "Chirp Amp: ",             // 11 chirpAmp
    "Chirp Burst: ",           // 12 chirpBurst
    "Chirp Source: ",          // 13 chirpSource
    "Arb Src Amp: ",           // 14 arbAmp
    "Arb Src Buf: ",           // 15 arbSrc
    "Arb Src Rate: ",          // 16 arbSam
    "Arb Src Start: ",         // 17 arbsrcStart
    "Arb Src Len: ",           // 18 arbsrcLen
    "SS Amp: ",                // 19 sweepAmp
    "SS Ideal Ref: ",          // 20 sweepIdeal
    "SS Ref Upper Limit: ",    // 21 sweepUpperTol
    "SS Ref Lower Limit: ",    // 22 sweepLowerTol
    "SS Max Source: ",         // 23 sweepMaxSource
    "SS Ramping: ",            // 24 sweepRampOn
    "SS Ramp Rate: ",          // 25 sweepRampRate
    "Input Source: ",          // 26 inpSrcStat
    "SS Auto Level: ",         // 27 sweepAutoLevel
};
// Within each kind of input setting, channel 1 precedes channel 2, because its priority is the
// higher one, as with 24 for aa1Stat and 22 for aa2Stat.
const char* const inputListIDs[28] = {
    "",                        //  0 inChChc
    "Tach Holdoff: ",          //  1 tachHoldOff
    "Holdoff Enable: ",        //  2 tachHoldOffEnable
    "Pulses Per Rev: ",        //  3 tachPulsesPerRev
    "Tach Trig: ",             //  4 tachTrigRng
    "Tach Level: ",            //  5 tachLvl
    "Tach Slope: ",            //  6 tachSlope
    "",                        //  7 tachShow
    "dBm Ref. Imped.: ",       //  8 dbmRef
    "Auto Offset: ",           //  9 autoOffMd
    "Ch1 Input Mode: ",        // 10 in1SrcStat
    "Ch1 Grounding: ",         // 11 in1GndStat
    "Ch1 Coupling: ",          // 12 in1CplStat
    "Ch2 Input Mode: ",        // 13 in2SrcStat
    "Ch2 Grounding: ",         // 14 in2GndStat
    "Ch2 Coupling: ",          // 15 in2CplStat
    "Ch1 AA Filter: ",         // 16 aa1Stat
    "Ch2 AA Filter: ",         // 17 aa2Stat
    "Ch1 A-Wt Fitler: ",       // 18 aw1Stat
    "Ch2 A-Wt Filter: ",       // 19 aw2Stat
    "Ch1 AutoRange: ",         // 20 arm1Stat
    "Ch2 AutoRange: ",         // 21 arm2Stat
    "Playback Start: ",        // 22 playbackStart
    "Playback Length: ",       // 23 playbackLen
    "Playback Mode: ",         // 24 playbackMode
    "Playback Speed: ",        // 25 playbackSpeed
    "Ch1 Input Range: ",       // 26 in1RngStat
    "Ch2 Input Range: ",       // 27 in2RngStat
};
// The priorities jump from 28 to 11 between slots 4 and 5. Positions count rows, not priority
// numbers, so such gaps take no slot and leave room for new rows.
const char* const triggerListIDs[12] = {
    "",                        //  0 useStartRpm
    "Time Arm Step: ",         //  1 timeArmStep
    "RPM Delta Enable: ",      //  2 rpmArmDeltaEnable
    "Start RPM arm: ",         //  3 rpmArmStartRPM
    "Stop  RPM arm: ",         //  4 rpmArmDeltaRPM
    "Trig'd Source Mode: ",    //  5 trgdSrcMod
    "Trigger Mode: ",          //  6 trigMode
    "Trigger Source: ",        //  7 trigSrc
    "Trigger Level: ",         //  8 trigLevel
    "Trigger Slope: ",         //  9 trigSlope
    "Delay A: ",               // 10 ch1Delay
    "Delay B: ",               // 11 ch2Delay
};
// The reference node occupies slots 1 to 3 (priorities 10 to 8) and the response node slots 4 to 6
// (priorities 5 to 3). These rows are display pairs, but element 0 alone is in the list, so each
// pair has one label and not two.
const char* const fileListIDs[7] = {
    "",                        //  0 PromptForModal
    "Ref. Name: ",             //  1 RefNodeName
    "Ref. Number: ",           //  2 RefNodeNumber
    "Ref. Direction: ",        //  3 RefNodeDirection
    "Resp. Name: ",            //  4 RespNodeName
    "Resp. Number: ",          //  5 RespNodeNumber
    "Resp. Direction: ",       //  6 RespNodeDirection
};
