// Settings lists: the registry that every parameter object signs up with at
// start-up (InitialLord), the list tables, and the operations that save,
// load, copy and commit a whole list.
//
// A list is saved as its heading (no terminator), the int16 list version
// and, per display pass, the optional int16 measurement group followed by
// every object of the list in descending priority.
#pragma once

#include <cstdint>

#include "settings/action.h"
#include "streams/outp.h"

enum EListID {
    dbgLst = 0,
    filterLst = 1,
    delayLst = 2,
    measLst = 3,
    viewLst = 4,
    sourceLst = 5,
    limitLst = 6,
    inputLst = 7,
    triggerLst = 8,
    systemLst = 9,
    mathLst = 10,
    captureLst = 11,
    commLst = 12,
    dramLst = 13,
    fileLst = 14,
    nlLst = 15
};
constexpr short kListCount = 16;

// Priority word: bit 0 battery memory, bit 1 one of a per-display pair,
// bits 2-10 priority (signed), bits 11-15 first list version carrying the
// object.
constexpr short prioWord(bool batt, bool chs, int priority, int version) {
    return static_cast<short>(static_cast<uint16_t>((batt ? 1u : 0u) | (chs ? 2u : 0u) |
                                                    ((static_cast<unsigned>(priority) & 0x1FFu) << 2) |
                                                    ((static_cast<unsigned>(version) & 0x1Fu) << 11)));
}

// Flags word: bits 0-9 measurement groups (0 = all), bits 10-13 the commit
// action, bit 14 mortal, bits 16-20 the list.
constexpr uint32_t flagsWord(uint32_t grp, int actTp, bool mort, int listID) {
    return (grp & 0x3FFu) | ((static_cast<uint32_t>(actTp) & 0xFu) << 10) | (mort ? 1u << 14 : 0u) |
           ((static_cast<uint32_t>(listID) & 0x1Fu) << 16);
}

// One registered object.
struct paoElem {
    paramActionObj* pao;
    bool batt;
    bool chs;        // element 1 is reached by next(1)
    short priority;  // orders the list, unique within it
    short version;   // first list version that carries the object
    short grp;       // measurement groups, bit g = group g; 0 = all
    short actTp;     // actType passed to setParam on commit
    short mort;
    short listID;
};

// Unpacks the two registration words.
paoElem makePaoElem(paramActionObj* pao, short prty, uint32_t flgs);

class Initializer {
public:
    Initializer();
    ~Initializer();
    Initializer(const Initializer&) = delete;
    Initializer& operator=(const Initializer&) = delete;

    // Appends the object to the list its flags word names (list 15: none).
    void signUp(paramActionObj* pao, short prty, uint32_t flgs);
    // Gives list idx an array of newcnt entries keeping its records.
    void reSize(short idx, short newcnt);
    // Orders lists 1-14 by descending priority, sets mortal and group, and
    // copies kLive into kDead on both displays. Runs once, after all
    // parameter objects are built; later calls do nothing, so the defaults
    // in kDead are never overwritten.
    void initialize();
    // The two steps of initialize for one list: fit its array and order it
    // by descending priority (two equal priorities are reported) ...
    void orderList(short listID);
    // ... then set mortal and group of its objects and keep their kLive
    // values as defaults in kDead.
    void initList(short listID);
    // Converts the version text verNo to a number; changes nothing.
    void setVersionInformation();

    short blockSize;

private:
    bool mInitialized = false;
};

extern Initializer InitialLord;

extern const char* const listHeadings[kListCount];
extern const short twoChLst[kListCount];
extern paoElem* MainPAOlist[kListCount];
extern short listCnt[kListCount];

// The list version written before every list (committed value 5); a load
// leaves the stored version in slot kStopped. Defined with the table.
extern intParAction paoVer;
// Measurement group of each display; defined with the table.
extern enumParAction measGroup[2];

// Saves (sav != 0) or loads slot l of every object of a list. whcCh: 0
// display A, 1 display B, 2 both (per-display lists only). grpdep != 0 puts
// the display's measurement group first and skips objects of other groups.
// 0 on success, 1 on a wrong heading, a newer stored version or a failing
// port.
short SerializeActList(short listID, socket* so, short sav, short whcCh, char l, short grpdep);
// slotToSlot(from, to) on every object of the list; returns its entry count.
short SlotMoveAnActList(EPaoIndex from, EPaoIndex to, short listID, short whcCh);
// setParam on every object of the list.
void CommitActList(short listID, short whcCh);
// Every list back to its defaults (kDead into kLive), then every list
// committed: the settings each input file starts from. Commits read the
// measurement group, so all lists are moved before any is committed.
void resetAllLists();

