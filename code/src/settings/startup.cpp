/*
 * Collects parameter objects into per-list arrays of records, then saves, loads, copies or commits
 * a list by walking its array. signUp unpacks two packed words into a record and appends it;
 * initialize later sorts the lists and stores the starting values as defaults. The list functions
 * work directly on the shared tables MainPAOlist and listCnt, so sign-ups must come first, then
 * initialize, then SerializeActList, SlotMoveAnActList or CommitActList. A load depends on the
 * sorted order, because objects are read in array order.
 */
#include "settings/startup.h"

#include <new>

#include "base/errlog.h"
#include "base/qv410.h"
#include "streams/disk_m.h"

// Indexed by EListID. SerializeActList passes these texts on as the list heading for saving and
// loading alike, so an edit here changes the file format.
const char* const listHeadings[kListCount] = {
    "Debug List",               // dbgLst
    "Filter List:",             // filterLst
    "Delay List:",              // delayLst
    "Meas Settings:",           // measLst
    "View Settings:",           // viewLst
    "Source Settings:",         // sourceLst
    "Limit Setings:",           // limitLst
    "Input Settings:",          // inputLst
    "Trigger Settings:",        // triggerLst
    "General System Settings:", // systemLst
    "User Math Settings:",      // mathLst
    "Capture Settings:",        // captureLst
    "Communications Settings:", // commLst
    "DRAM settings:",           // dramLst
    "File List:",               // fileLst
    "Null List",                // nlLst
};

// Lists that hold per-display objects.
const short twoChLst[kListCount] = {0, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0};

// The arrays belong to these tables and are freed by the Initializer; the parameter objects they
// point to are not.
paoElem* MainPAOlist[kListCount] = {};
short listCnt[kListCount] = {};

namespace {

// Entries each list's array has room for.
short sListCap[kListCount] = {};

const char kSrcName[] = "..\\CODE\\SRC\\STARTUP";
const char kHeaderFaultMsg[] = "Error reading header parameters: ";
const char kHeaderFaultTail[] = "  (header fault)";

bool validList(short listID) {
    if (listID > dbgLst && listID < nlLst) return true;
    MyAssert("(listID>dbgLst) && (listID<nlLst)", kSrcName, __LINE__);
    return false;
}

// The object of a record for display ch.
paramActionObj* recordObj(const paoElem& e, short ch) {
    // A record without a pair yields its single object for display B as well, so a two-display
    // pass of SerializeActList visits that object twice.
    return (ch == 1 && e.chs) ? e.pao->next(1) : e.pao;
}

// Group mask of a measurement-group value; a value no group has (a damaged
// file) selects only the objects of all groups.
uint32_t groupMask(short g) { return (g >= 0 && g < 10) ? (1u << g) : 0u; }

bool inGroup(const paoElem& e, uint32_t mask) {
    return e.grp == 0 || (static_cast<uint32_t>(e.grp) & mask) != 0;
}

}  // namespace

// Example: priority -3, paired, version 2 packs to 0x17F6. Bit 1 gives chs, bits 2-10 hold 0x1FD
// and bits 11-15 hold 2.
paoElem makePaoElem(paramActionObj* pao, short prty, uint32_t flgs) {
    const uint16_t p = static_cast<uint16_t>(prty);
    paoElem e;
    e.pao = pao;
    e.batt = (p & 1u) != 0;
    e.chs = (p & 2u) != 0;
    // Nine bits, signed.
    int pr = (p >> 2) & 0x1FF;
    // Bit 8 of the field is its sign: 0x1FD is 509, and 509 - 512 gives -3.
    if (pr & 0x100) pr -= 0x200;
    e.priority = static_cast<short>(pr);
    e.version = static_cast<short>((p >> 11) & 0x1F);
    e.grp = static_cast<short>(flgs & 0x3FF);
    e.actTp = static_cast<short>((flgs >> 10) & 0xF);
    e.mort = static_cast<short>((flgs >> 14) & 1);
    e.listID = static_cast<short>((flgs >> 16) & 0x1F);
    return e;
}

// The list tables start empty by constant initialization, so an object that
// signs up before this constructor runs (a global of another file) is kept.
Initializer::Initializer() : blockSize(20) {}

Initializer::~Initializer() {
    for (short i = 0; i < kListCount; ++i) {
        delete[] MainPAOlist[i];
        MainPAOlist[i] = nullptr;
        listCnt[i] = 0;
        sListCap[i] = 0;
    }
}

void Initializer::signUp(paramActionObj* pao, short prty, uint32_t flgs) {
    const paoElem e = makePaoElem(pao, prty, flgs);
    const short listID = e.listID;
    if (!((listID >= dbgLst) && (listID <= nlLst))) {
        MyAssert("(listID >= dbgLst) && (listID <= nlLst)", kSrcName, __LINE__);
        return;
    }
    if (listID == nlLst) return;
    // blockSize is still 0 for a sign-up before the constructor has run.
    const short step = blockSize > 0 ? blockSize : 20;
    // With a step of 20, the first sign-up allocates 20 entries and the 21st grows the array to
    // 40.
    if (MainPAOlist[listID] == nullptr || listCnt[listID] >= sListCap[listID]) {
        // Grow by a block; a list fitted by initialize grows again the same way.
        reSize(listID, static_cast<short>(listCnt[listID] + step));
        // The array did not grow (reported by reSize): the record cannot be
        // stored.
        if (listCnt[listID] >= sListCap[listID]) return;
    }
    MainPAOlist[listID][listCnt[listID]] = e;
    ++listCnt[listID];
}

// On a failed allocation the old array, count and capacity stay as they were; signUp relies on
// this when it compares count and capacity again. A newcnt below the current count drops the
// records at the end.
void Initializer::reSize(short idx, short newcnt) {
    if (idx < 0 || idx >= kListCount || newcnt < 0) return;
    paoElem* tmp = new (std::nothrow) paoElem[newcnt > 0 ? newcnt : 1];
    if (tmp == nullptr) {
        MyAssert("tmp", kSrcName, __LINE__);
        return;
    }
    const short keep = listCnt[idx] < newcnt ? listCnt[idx] : newcnt;
    for (short i = 0; i < keep; ++i) tmp[i] = MainPAOlist[idx][i];
    delete[] MainPAOlist[idx];
    MainPAOlist[idx] = tmp;
    listCnt[idx] = keep;
    sListCap[idx] = newcnt;
}

void Initializer::initialize() {
    if (mInitialized) return;
    mInitialized = true;
    // Every list is sorted before any object is touched by initList.
    for (short listID = filterLst; listID < nlLst; ++listID) orderList(listID);
    for (short listID = filterLst; listID < nlLst; ++listID) initList(listID);
}

void Initializer::orderList(short listID) {
    if (listID < 0 || listID >= kListCount || listCnt[listID] == 0) return;
    // Trims the array to its exact count. The pointer below must be fetched afterwards, since
    // reSize replaces the array.
    reSize(listID, listCnt[listID]);
    paoElem* l = MainPAOlist[listID];
    for (short ix = 0; ix < listCnt[listID]; ++ix) {
        for (short j = static_cast<short>(ix + 1); j < listCnt[listID]; ++j) {
            if (l[ix].priority == l[j].priority)
                MyAssert("MainPAOlist[listID][ix].priority != MainPAOlist[listID][j].priority",
                         kSrcName, __LINE__);
            // Exchange sort, largest first: 3, 7, 5 becomes 7, 3, 5 after the first pass and 7, 5,
            // 3 after the second. Equal priorities are reported but not swapped.
            if (l[ix].priority < l[j].priority) {
                const paoElem t = l[ix];
                l[ix] = l[j];
                l[j] = t;
            }
        }
    }
}

void Initializer::initList(short listID) {
    if (listID <= dbgLst || listID >= nlLst || listCnt[listID] == 0) return;
    for (short i = 0; i < listCnt[listID]; ++i) {
        const paoElem& e = MainPAOlist[listID][i];
        e.pao->mortal = static_cast<int8_t>(e.mort);
        // ORed in, so an object registered more than once keeps the group bits of its earlier
        // records.
        e.pao->group = static_cast<int8_t>(e.pao->group | (e.grp & 0xFF));
        if (twoChLst[listID] && e.chs) {
            paramActionObj* b = e.pao->next(1);
            b->mortal = static_cast<int8_t>(e.mort);
            b->group = static_cast<int8_t>(b->group | (e.grp & 0xFF));
        }
    }
    SlotMoveAnActList(kLive, kDead, listID, 2);
}

void Initializer::setVersionInformation() {}

// Heading, version and objects follow one another in a fixed sequence, so a load must use the same
// whcCh and grpdep as the save. A load that fails midway leaves the objects already read with
// their new values.
short SerializeActList(short listID, socket* so, short sav, short whcCh, char l, short grpdep) {
    if (!validList(listID)) return 1;
    const short ch = whcCh == 1 ? 1 : 0;
    if (!(twoChLst[listID] || (ch == 0)))
        MyAssert("twoChLst[listID] || (ch==0)", kSrcName, __LINE__);
    const bool both = whcCh == 2 && twoChLst[listID];

    // Heading, without terminator.
    const char* heading = listHeadings[listID];
    if (SerializeStrID(*so, heading, sav) != 0) {
        elog << kHeaderFaultMsg << heading << kHeaderFaultTail << endl;
        return 1;
    }

    // Version: written from kLive, read into kStopped.
    paoVer.Serialize(so, sav, sav ? static_cast<char>(kLive) : static_cast<char>(kStopped));
    short storedVer = paoVer.getData(kLive);
    if (!sav) {
        if (!so->good()) return 1;
        storedVer = paoVer.getData(kStopped);
        // A list newer than this program may carry objects it has no records for, so reading on
        // would lose the position.
        if (storedVer > paoVer.getData(kLive)) return 1;
    }

    const short first = both ? 0 : ch;
    const short last = both ? 1 : ch;
    for (short c = first; c <= last; ++c) {
        uint32_t mask = 0;
        if (grpdep) {
            measGroup[c].Serialize(so, sav, l);
            if (!sav && !so->good()) return 1;
            // The group has to be read before the objects because it decides which of them are
            // present: group 3 gives mask 8, which selects records with bit 3 set or with grp 0.
            mask = groupMask(measGroup[c].getData(l));
        }
        for (short i = 0; i < listCnt[listID]; ++i) {
            const paoElem& e = MainPAOlist[listID][i];
            // An object introduced in version 4 is absent from a version 3 list; it is skipped
            // without consuming input and keeps its value in slot l.
            if (!sav && e.version > storedVer) continue;
            if (grpdep && !inGroup(e, mask)) continue;
            recordObj(e, c)->Serialize(so, sav, l);
            if (!sav && !so->good()) return 1;
        }
    }
    return 0;
}

// The returned count is that of records, so a pair moved on both displays counts once. An invalid
// list gives 0.
short SlotMoveAnActList(EPaoIndex from, EPaoIndex to, short listID, short whcCh) {
    if (!validList(listID)) return 0;
    const bool both = whcCh == 2 && twoChLst[listID];
    for (short i = 0; i < listCnt[listID]; ++i) {
        const paoElem& e = MainPAOlist[listID][i];
        recordObj(e, whcCh == 1 ? 1 : 0)->slotToSlot(from, to);
        if (both && e.chs) e.pao->next(1)->slotToSlot(from, to);
    }
    return listCnt[listID];
}

void CommitActList(short listID, short whcCh) {
    if (!validList(listID)) return;
    const bool both = whcCh == 2 && twoChLst[listID];
    // Display A's live group decides for both displays.
    const uint32_t mask = groupMask(measGroup[0].getData(kLive));
    for (short i = 0; i < listCnt[listID]; ++i) {
        const paoElem& e = MainPAOlist[listID][i];
        const actType recorded = e.actTp <= VLIVEONLY_ACT ? static_cast<actType>(e.actTp) : DEFAULT_ACT;
        // Objects outside the current group are not skipped: their setParam is called with
        // NEVER_ACT. A recorded action beyond VLIVEONLY_ACT, possible in the four-bit field, falls
        // back to DEFAULT_ACT.
        const actType act = inGroup(e, mask) ? recorded : NEVER_ACT;
        recordObj(e, whcCh == 1 ? 1 : 0)->setParam(act);
        if (both && e.chs) e.pao->next(1)->setParam(act);
    }
}

void resetAllLists() {
    // Requires an earlier InitialLord.initialize, which is what fills kDead with the defaults.
    for (short l = filterLst; l <= fileLst; ++l) SlotMoveAnActList(kDead, kLive, l, 2);
    for (short l = filterLst; l <= fileLst; ++l) CommitActList(l, 2);
}
