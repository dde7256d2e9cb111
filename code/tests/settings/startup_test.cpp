// Registration words, list registry and list serialization, on small lists
// of objects built here. A fixture lends one list slot of the registry to a
// test list and gives the real one back afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/errlog.h"
#include "byte_port.h"
#include "settings/action.h"
#include "settings/startup.h"
#include "support/scratch_dir.h"

namespace {

// Objects built with this word name the list that registers nothing. They live on the stack or in
// a fixture, so a registry entry for them would point to dead memory after the test.
const uint32_t kNoList = flagsWord(0, ALWAYS_ACT, false, nlLst);

// Lends list `id` of the registry to `records` for one scope.
class LentList {
public:
    // Swaps the array and the count of one registry slot. The new array is a copy with room for
    // one record more than needed, so it exists even for an empty list. The objects behind the
    // records are not copied and must outlive this one.
    LentList(short id, std::vector<paoElem> records) : mId(id), mRecords(std::move(records)) {
        mSavedArr = MainPAOlist[id];
        mSavedCnt = listCnt[id];
        MainPAOlist[id] = new paoElem[mRecords.size() + 1];
        for (std::size_t i = 0; i < mRecords.size(); ++i) MainPAOlist[id][i] = mRecords[i];
        listCnt[id] = static_cast<short>(mRecords.size());
    }
    // Frees whatever array the slot holds now, not the one made in the constructor: signing up
    // records can replace it by a larger one. Then the real list and its count go back together,
    // as one without the other would not match.
    ~LentList() {
        delete[] MainPAOlist[mId];
        MainPAOlist[mId] = mSavedArr;
        listCnt[mId] = mSavedCnt;
    }
    // A copy would free the lent array and restore the slot a second time.
    LentList(const LentList&) = delete;
    LentList& operator=(const LentList&) = delete;

private:
    short mId;
    std::vector<paoElem> mRecords;
    paoElem* mSavedArr;
    short mSavedCnt;
};

// Builds a record with the settings the tests do not vary: battery flag on, active, not mortal. A
// group mask of 0 means the object belongs to all groups.
paoElem rec(paramActionObj* p, bool chs, int priority, int version, uint32_t grp, int list) {
    return makePaoElem(p, prioWord(true, chs, priority, version),
                       flagsWord(grp, ALWAYS_ACT, false, list));
}

// Keeps the measurement groups of both displays and logs into a scratch
// file, and gives both back.
class ListTest : public ::testing::Test {
protected:
    // The log is pointed to a scratch file because some tests cause errors on purpose. Its old
    // name is read first, since setting the new one replaces it.
    void SetUp() override {
        savedLog = elog.getFileName();
        ASSERT_EQ(0, elog.setFileName(dir.file("log.txt").c_str()));
        for (int c = 0; c < 2; ++c) savedGroup[c] = measGroup[c].getData(kLive);
    }
    // Runs before the scratch directory is destroyed, so the log has left that directory by the
    // time it goes away.
    void TearDown() override {
        for (int c = 0; c < 2; ++c) measGroup[c].setData(savedGroup[c]);
        elog.setFileName(savedLog.c_str());
    }
    ScratchDir dir;
    std::string savedLog;
    short savedGroup[2] = {};
};

// A per-display test list in slot 6 ("Limit Setings:"), in on-file order:
//   a  intParAction   A/B  prio 30  ver 1  all groups
//   b  enumParAction  A/B  prio 20  ver 5  Octave
//   c  floatParAction  -   prio 10  ver 2  FFT
class PerDisplayList : public ListTest {
protected:
    // Display A and B start with different values (7 and 8, 1 and 2), so the saved bytes show
    // which one was written. The group masks have one bit per group: 0x004 is group 2, 0x001 is
    // group 0.
    PerDisplayList()
        : a{{7, "%d", 0, 1, kNoList}, {8, "%d", 1, 1, kNoList}},
          b{{1, 5, nullptr, 0, 1, kNoList}, {2, 5, nullptr, 1, 1, kNoList}},
          c(2.5f, "%g", -1, 1, kNoList),
          list(limitLst, {rec(&a[0], true, 30, 1, 0, limitLst), rec(&b[0], true, 20, 5, 0x004, limitLst),
                          rec(&c, false, 10, 2, 0x001, limitLst)}) {}

    // Saves the list and returns its bytes. whcCh is 0 for display A, 1 for B and 2 for both; with
    // grpdep set, each display starts with its group word and objects of other groups are left
    // out.
    Bytes save(short whcCh, short grpdep) {
        BytePort port;
        EXPECT_EQ(0, SerializeActList(limitLst, &port, 1, whcCh, kLive, grpdep));
        return port.data;
    }

    // The registry record names just the first element, and the second is reached as display B, so
    // a pair has to stay together in one array.
    intParAction a[2];
    enumParAction b[2];
    floatParAction c;
    // Declared after the objects, so it is built last and destroyed first: the slot has its real
    // list back before the objects are gone.
    LentList list;
};

const Bytes kHead = text("Limit Setings:");
const Bytes kA0 = {0x07, 0x00}, kA1 = {0x08, 0x00};
const Bytes kB0 = {0x01, 0x00}, kB1 = {0x02, 0x00};
const Bytes kC = {0x00, 0x00, 0x20, 0x40};  // 2.5f
const Bytes kVer5 = {0x05, 0x00};

}  // namespace

TEST(RegistrationWords, PackAndUnpack) {
    struct Case {
        bool batt, chs;
        int priority, version;
        uint32_t grp;
        int act;
        bool mort;
        int list;
    } cases[] = {
        {true, true, 250, 1, 0x03F, 3, true, filterLst},
        {false, false, 0, 0, 0, 0, false, dbgLst},
        {true, false, 255, 31, 0x3FF, 15, true, nlLst},
        {false, true, -256, 5, 0x200, 6, false, fileLst},
        {true, true, -1, 16, 0x020, 1, true, triggerLst},
    };
    // The cases sit at the ends of the ranges, such as priorities -256 and 255 and version 31. A
    // field that spilled over would change its neighbours, so all of them are checked each time.
    for (const Case& k : cases) {
        const short p = prioWord(k.batt, k.chs, k.priority, k.version);
        const uint32_t f = flagsWord(k.grp, k.act, k.mort, k.list);
        const paoElem e = makePaoElem(nullptr, p, f);
        SCOPED_TRACE(k.priority);
        EXPECT_EQ(e.batt, k.batt);
        EXPECT_EQ(e.chs, k.chs);
        EXPECT_EQ(e.priority, k.priority);
        EXPECT_EQ(e.version, k.version);
        EXPECT_EQ(e.grp, static_cast<short>(k.grp));
        EXPECT_EQ(e.actTp, k.act);
        EXPECT_EQ(e.mort, k.mort ? 1 : 0);
        EXPECT_EQ(e.listID, k.list);
    }
    // The layout of both words, bit by bit.
    EXPECT_EQ(static_cast<uint16_t>(prioWord(true, true, 250, 1)), 0x0800 | (250 << 2) | 3);
    // In the word checked before, the two flags take bits 0 and 1, the priority starts at bit 2
    // and the version at bit 11, where version 1 gives 0x0800. Here the group mask is at the
    // bottom and the action type starts at bit 10.
    EXPECT_EQ(flagsWord(0x03F, 3, true, filterLst), 0x0001403Fu | (3u << 10));
}

TEST_F(ListTest, RegistryGrowsByBlocksAndOrdersByPriority) {
    LentList lent(mathLst, {});
    // Drops the lent array so that signing up starts from no array at all. The slot must be null
    // afterwards, or the growth would work on freed memory; the array it allocates is freed by the
    // destructor of the lent list.
    delete[] MainPAOlist[mathLst];
    MainPAOlist[mathLst] = nullptr;

    intParAction obj(0, "%d", 0, 1, kNoList);
    // 45 records in scrambled priority order: the array grows twice.
    for (int i = 0; i < 45; ++i)
        InitialLord.signUp(&obj, prioWord(false, false, (i * 17) % 45, 1),
                           flagsWord(0, 1, false, mathLst));
    // 17 and 45 have no common factor, so (i * 17) % 45 gives each priority from 0 to 44 exactly
    // once, and the sorted order has no ties.
    ASSERT_EQ(listCnt[mathLst], 45);
    InitialLord.orderList(mathLst);
    for (int i = 0; i < 45; ++i) EXPECT_EQ(MainPAOlist[mathLst][i].priority, 44 - i);

    // Room after fitting: signing up once more still works.
    InitialLord.signUp(&obj, prioWord(false, false, 100, 1), flagsWord(0, 1, false, mathLst));
    EXPECT_EQ(listCnt[mathLst], 46);
    // A new record goes to the end whatever its priority. It moves to its place, here the front,
    // when the list is ordered again.
    EXPECT_EQ(MainPAOlist[mathLst][45].priority, 100);

    // List 15 registers nothing.
    const short none = listCnt[nlLst];
    InitialLord.signUp(&obj, 0, flagsWord(0, 1, false, nlLst));
    EXPECT_EQ(listCnt[nlLst], none);
}

TEST_F(ListTest, EqualPrioritiesAndBadListIdsAreReported) {
    intParAction x(0, "%d", 0, 1, kNoList), y(0, "%d", 0, 1, kNoList);
    LentList lent(mathLst, {rec(&x, false, 5, 1, 0, mathLst), rec(&y, false, 5, 1, 0, mathLst)});
    testing::internal::CaptureStdout();
    InitialLord.orderList(mathLst);
    // List 20 lies above the highest id, so the call must report it and not index the registry
    // with it.
    InitialLord.signUp(&x, 0, flagsWord(0, 1, false, 20));
    BytePort port;
    // The first and the last id are valid for signing up but cannot be saved or moved. Saving
    // reports failure with 1, while moving returns the number of objects moved, hence 0.
    EXPECT_EQ(1, SerializeActList(nlLst, &port, 1, 0, kLive, 0));
    EXPECT_EQ(0, SlotMoveAnActList(kLive, kDead, dbgLst, 0));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("MainPAOlist[listID][ix].priority != MainPAOlist[listID][j].priority FAILED: \n"),
              std::string::npos);
    EXPECT_NE(out.find("(listID >= dbgLst) && (listID <= nlLst) FAILED: \n"), std::string::npos);
    EXPECT_NE(out.find("(listID>dbgLst) && (listID<nlLst) FAILED: \n"), std::string::npos);
    EXPECT_TRUE(port.data.empty());
}

TEST_F(PerDisplayList, InitializeSetsMortalGroupAndDefaults) {
    // Registered out of order; ordering puts them by descending priority.
    paoElem* l = MainPAOlist[limitLst];
    // Puts c, with priority 10, first and a, with 30, last, so ordering has to turn the list round
    // again.
    std::swap(l[0], l[2]);
    InitialLord.orderList(limitLst);
    EXPECT_EQ(MainPAOlist[limitLst][0].pao, &a[0]);
    EXPECT_EQ(MainPAOlist[limitLst][2].pao, &c);

    // Set in the record before the list is initialized, because that step carries the flag from
    // the record over to the objects of both displays.
    MainPAOlist[limitLst][1].mort = 1;
    InitialLord.initList(limitLst);
    EXPECT_EQ(b[0].mortal, 1);
    EXPECT_EQ(b[1].mortal, 1);
    EXPECT_EQ(b[1].group, 0x004);
    EXPECT_EQ(c.group, 0x001);
    EXPECT_EQ(a[1].getData(kDead), 8);
    EXPECT_EQ(c.getData(kDead), 2.5f);
}

TEST_F(PerDisplayList, SaveOneOrBothDisplays) {
    EXPECT_EQ(save(0, 0), cat({kHead, kVer5, kA0, kB0, kC}));
    EXPECT_EQ(save(1, 0), cat({kHead, kVer5, kA1, kB1, kC}));
    // The object without a display is written once in each pass, so it appears twice, while the
    // heading and the version appear once.
    EXPECT_EQ(save(2, 0), cat({kHead, kVer5, kA0, kB0, kC, kA1, kB1, kC}));
}

TEST_F(PerDisplayList, GroupWordAndGroupFilter) {
    measGroup[0].setData(2);  // Octave: a and b
    measGroup[1].setData(0);  // FFT: a and c
    // Each display gets its own group word and its own choice of objects: display A in group 2
    // writes a and b, display B in group 0 writes a and c.
    EXPECT_EQ(save(2, 1), cat({kHead, kVer5, {0x02, 0x00}, kA0, kB0, {0x00, 0x00}, kA1, kC}));
    // A group value no group has (a damaged file) keeps only the all-group
    // objects.
    measGroup[0].setData(40);
    EXPECT_EQ(save(0, 1), cat({kHead, kVer5, {40, 0x00}, kA0}));
}

TEST_F(PerDisplayList, LoadBothDisplaysWithGroups) {
    measGroup[0].setData(0);
    measGroup[1].setData(0);
    BytePort port(cat({kHead, {0x01, 0x00}, {0x02, 0x00}, {0x11, 0x00}, {0x22, 0x00},
                       {0x00, 0x00}, {0x33, 0x00}, {0x00, 0x00, 0x80, 0x3F}}));
    // Version 1 skips b (version 5) and c (version 2) ...
    ASSERT_EQ(0, SerializeActList(limitLst, &port, 0, 2, kLive, 1));
    // The version read from the list is what decides which objects are expected in the bytes.
    EXPECT_EQ(paoVer.getData(kStopped), 1);
    EXPECT_EQ(measGroup[0].getData(kLive), 2);
    EXPECT_EQ(a[0].getData(kLive), 0x11);
    EXPECT_EQ(b[0].getData(kLive), 1);  // kept
    // After a, the reader takes the next word, 0x22, as display B's group. It is stored as it
    // stands, although no such group exists, and a[1] gets the 0 behind it.
    EXPECT_EQ(measGroup[1].getData(kLive), 0x22);
    EXPECT_EQ(a[1].getData(kLive), 0);
    // ... so the rest of the bytes are left for whatever follows.
    EXPECT_EQ(port.remaining(), 6u);

    // Version 5, FFT on both displays: a, c; the saved bytes read back.
    measGroup[0].setData(0);
    measGroup[1].setData(0);
    a[0].setData(0x0102);
    c.setData(-1.0f);
    BytePort round(save(2, 1));
    // Cleared after saving, so that the values checked below can only come from the saved bytes.
    a[0].setData(0);
    c.setData(0.0f);
    ASSERT_EQ(0, SerializeActList(limitLst, &round, 0, 2, kLive, 1));
    EXPECT_EQ(round.remaining(), 0u);
    EXPECT_TRUE(round.good());
    EXPECT_EQ(a[0].getData(kLive), 0x0102);
    EXPECT_EQ(c.getData(kLive), -1.0f);
    // Loading changed only entries; the committed values wait for a commit.
    EXPECT_EQ(a[0].getRealData(kLive), 0);
    CommitActList(limitLst, 2);
    EXPECT_EQ(a[0].getRealData(kLive), 0x0102);
}

TEST_F(PerDisplayList, NewerVersionHeadingFaultAndShortRead) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::size_t consumed;
        const char* logged;
    } cases[] = {
        {"version 6", cat({kHead, {0x06, 0x00}, kA0, kB0, kC}), 16, ""},
        {"wrong heading", cat({text("Limit Settings"), kVer5, kA0}), 14,
         "Error reading header parameters: Limit Setings:  (header fault)\n"},
        {"short read", cat({kHead, kVer5, {0x09}}), 17, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        a[0].setData(7);
        BytePort port(k.bytes);
        testing::internal::CaptureStdout();
        EXPECT_EQ(1, SerializeActList(limitLst, &port, 0, 0, kLive, 0));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), k.logged);
        // The position shows where reading stopped: after heading and version (14 + 2) for a
        // version that is too new, after the 14 heading characters for a wrong heading, and after
        // the one byte there is of a two-byte value. Just the heading fault prints a message.
        EXPECT_EQ(port.pos, k.consumed);
    }
}

TEST_F(PerDisplayList, SlotMovesAndCommitsVisitTheChosenDisplays) {
    EXPECT_EQ(3, SlotMoveAnActList(kLive, kStopped, limitLst, 0));
    EXPECT_EQ(a[0].getData(kStopped), 7);
    EXPECT_EQ(a[1].getData(kStopped), 0);
    // Still 3 with both displays: the result counts the records of the list, not the copies made.
    EXPECT_EQ(3, SlotMoveAnActList(kLive, kStopped, limitLst, 2));
    EXPECT_EQ(a[1].getData(kStopped), 8);
    EXPECT_EQ(b[1].getData(kStopped), 2);

    // Every object commits, whether its group is in force or not.
    measGroup[0].setData(2);
    BytePort port(cat({kHead, kVer5, {0x41, 0x00}, {0x42, 0x00}, {0, 0, 0x80, 0x3F},
                       {0x43, 0x00}, {0x44, 0x00}, {0, 0, 0x80, 0x3F}}));
    // Read without group words, so all objects are expected for each display, and c comes twice,
    // once in each pass.
    ASSERT_EQ(0, SerializeActList(limitLst, &port, 0, 2, kLive, 0));
    CommitActList(limitLst, 0);
    EXPECT_EQ(a[0].getRealData(kLive), 0x41);
    EXPECT_EQ(c.getRealData(kLive), 1.0f);
    // Committing display A leaves display B with its old value, although its new entry has been
    // loaded already.
    EXPECT_EQ(a[1].getRealData(kLive), 8);
    CommitActList(limitLst, 2);
    EXPECT_EQ(a[1].getRealData(kLive), 0x43);
    EXPECT_EQ(b[1].getRealData(kLive), 0x44);
}

TEST_F(ListTest, ListWithoutDisplaysSavesOnce) {
    intParAction x(3, "%d", 0, 1, kNoList);
    LentList lent(sourceLst, {rec(&x, false, 1, 1, 0, sourceLst)});
    BytePort port;
    ASSERT_EQ(0, SerializeActList(sourceLst, &port, 1, 2, kLive, 0));
    // Both displays are asked for, but a list without any per-display object is written in a
    // single pass. The version is 5 even though the object itself is of version 1.
    EXPECT_EQ(port.data, cat({text("Source Settings:"), kVer5, {0x03, 0x00}}));
}

TEST_F(ListTest, EmptyListSavesHeadingAndVersion) {
    LentList lent(mathLst, {});
    BytePort port;
    ASSERT_EQ(0, SerializeActList(mathLst, &port, 1, 0, kLive, 0));
    EXPECT_EQ(port.data, cat({text("User Math Settings:"), kVer5}));
    // A list without objects must also load again from just its heading and version, without
    // looking for more bytes.
    BytePort back(port.data);
    EXPECT_EQ(0, SerializeActList(mathLst, &back, 0, 0, kLive, 0));
    EXPECT_EQ(back.remaining(), 0u);
}
