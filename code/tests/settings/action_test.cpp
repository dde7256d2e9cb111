// Parameter pool and the scalar parameter kinds, on objects built here and
// registered in no list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/util.h"
#include "settings/action.h"
#include "settings/startup.h"
#include "byte_port.h"

namespace {

// Registration words of a test object: in no list.
short prio(bool batt) { return prioWord(batt, false, 1, 1); }
const uint32_t kNoList = flagsWord(0, ALWAYS_ACT, false, nlLst);

const char* const kColours[] = {"Red", "Green", "Blue"};

// Direction 1 writes. The bytes come back as the port collected them, so tests can compare the
// saved layout exactly.
Bytes save(paramActionObj& p, char slot) {
    BytePort port;
    p.Serialize(&port, 1, slot);
    return port.data;
}

// Direction 0 reads. The object must consume exactly the bytes given: a leftover or a short read
// would shift every parameter after it in a stream.
void load(paramActionObj& p, char slot, const Bytes& b) {
    BytePort port(b);
    p.Serialize(&port, 0, slot);
    EXPECT_TRUE(port.good());
    EXPECT_EQ(port.remaining(), 0u);
}

}  // namespace

TEST(ParamPool, BlocksOpenWhenARequestReachesTheEndOfTheBlock) {
    // As at start: the block counts as full, so the next request opens one.
    paramActionObj::sCurMemOffset = 100;
    // gBlkCnt is a global that other objects and tests also raise, so the checks below compare
    // against this starting value.
    const short blocks = gBlkCnt;

    char* a = static_cast<char*>(paramActionObj::getBlk(48));
    EXPECT_EQ(gBlkCnt, blocks + 1);
    EXPECT_EQ(a, paramActionObj::sPaoMemPtr);
    char* b = static_cast<char*>(paramActionObj::getBlk(48));
    // 48 bytes still fit, bringing the offset to 96 in the same block.
    EXPECT_EQ(b, a + 48);
    EXPECT_EQ(gBlkCnt, blocks + 1);

    // 96 + 4 would end exactly at byte 100: a new block.
    char* c = static_cast<char*>(paramActionObj::getBlk(4));
    EXPECT_EQ(gBlkCnt, blocks + 2);
    EXPECT_EQ(c, paramActionObj::sPaoMemPtr);

    // More than a block: a block of its own, linked to the previous one.
    char* d = static_cast<char*>(paramActionObj::getBlk(200));
    EXPECT_EQ(gBlkCnt, blocks + 3);
    char* link = nullptr;
    // The link sits directly behind the 200 usable bytes. memcpy reads the pointer without relying
    // on the alignment of that address.
    std::memcpy(&link, d + 200, sizeof link);
    EXPECT_EQ(link, c);
    // The offset is set to the size of the big block. Being past 100, it makes the block count as
    // full for whatever is requested next.
    EXPECT_EQ(paramActionObj::sCurMemOffset, 200);

    // The big block is full: the next request opens another.
    paramActionObj::getBlk(2);
    EXPECT_EQ(gBlkCnt, blocks + 4);

    // Battery cells come from the same pool.
    char* e = static_cast<char*>(BatteryLord.BattMalloc(2));
    EXPECT_EQ(gBlkCnt, blocks + 4);
    // The two-byte request above opened the current block, so the battery cell starts at offset 2
    // and no further block is needed.
    EXPECT_EQ(e, paramActionObj::sPaoMemPtr + 2);
}

TEST(ParamPool, CellsAreAlignedForTheirValues) {
    // Starting from a full block makes the first cell begin at offset 0, which the distances below
    // depend on.
    paramActionObj::sCurMemOffset = 100;
    char* first = static_cast<char*>(paramActionObj::getBlk(2));
    char* f = static_cast<char*>(paramActionObj::getBlk(4));
    char* fr = static_cast<char*>(paramActionObj::getBlk(12));
    char* s = static_cast<char*>(paramActionObj::getBlk(7));
    // The first cell ends at 2, so the 4-byte cell moves up to offset 4. It ends at 8, where the
    // 12-byte cell can start at once, and the 7-byte cell follows at 8 + 12 = 20.
    EXPECT_EQ(f - first, 4);
    EXPECT_EQ(fr - first, 8);
    EXPECT_EQ(s - first, 20);
}

// kLive has two values: the entry, which loading changes, and the committed one behind the getReal
// calls, which follows when setParam is called. Here the entry becomes 2 while the committed value
// stays 1 until then.
TEST(EnumParAction, TextOfEntryAndCommittedValues) {
    enumParAction e(1, lastIdx(kColours), kColours, 0, prio(true), kNoList);
    EXPECT_STREQ(e.getStr(kLive), "Green");
    EXPECT_EQ(e.getHighest(), 2);

    load(e, kLive, le16(2));
    EXPECT_STREQ(e.getStr(kLive), "Blue");
    EXPECT_STREQ(e.getRealStr(kLive), "Green");
    EXPECT_EQ(e.getRealData(kLive), 1);
    EXPECT_EQ(e.getRange(kLive), 0);
    e.setParam(ALWAYS_ACT);
    EXPECT_STREQ(e.getRealStr(kLive), "Blue");

    e.slotToSlot(kLive, kStopped);
    EXPECT_EQ(e.getData(kStopped), 2);
}

TEST(EnumParAction, ValuesOutsideTheTablePrintTheirNumber) {
    // Valid indexes are 0 to 2. Index 3 is the first one past the table and must give its number
    // instead of reading a string pointer from behind the array.
    enumParAction e(0, lastIdx(kColours), kColours, 0, prio(false), kNoList);
    struct Case {
        short v;
        const char* text;
    } cases[] = {{2, "Blue"}, {3, "3"}, {-1, "-1"}, {-32768, "-32768"}, {32767, "32767"}};
    for (const Case& c : cases) {
        load(e, kStopped, le16(c.v));
        EXPECT_STREQ(e.getStr(kStopped), c.text) << c.v;
    }
    // Without a string table every value is printed as a number, even one within the allowed
    // range.
    enumParAction noList(5, 19, nullptr, 0, prio(false), kNoList);
    EXPECT_STREQ(noList.getStr(kLive), "5");
}

// Saving kLive writes the committed value until setParam commits the entry.
TEST(ScalarKinds, SavedLiveSlotIsTheCommittedValue) {
    enumParAction en(0, lastIdx(kColours), kColours, 0, prio(true), kNoList);
    // setData changes entry and committed value together, so the load that follows is what
    // separates them: entry 2, committed 1.
    en.setData(1);
    load(en, kLive, {0x02, 0x00});
    EXPECT_EQ(save(en, kLive), Bytes({0x01, 0x00}));
    // kStopped still holds the initial 0: neither setData nor a load of kLive touches it.
    EXPECT_EQ(save(en, kStopped), Bytes({0x00, 0x00}));
    // The commit takes place with NEVER_ACT as well; the argument does not decide whether the
    // entry becomes the committed value.
    en.setParam(NEVER_ACT);
    EXPECT_EQ(save(en, kLive), Bytes({0x02, 0x00}));

    intParAction in(0, "%d", 0, prio(false), kNoList);
    in.setData(-2);
    load(in, kLive, {0x34, 0x12});
    // -2 is 0xFFFE in 16 bits, stored low byte first.
    EXPECT_EQ(save(in, kLive), Bytes({0xFE, 0xFF}));
    in.setParam(ALWAYS_ACT);
    EXPECT_EQ(save(in, kLive), Bytes({0x34, 0x12}));

    longParAction lo(0, "%ld", 0, prio(true), kNoList);
    lo.setData(0x01020304);
    load(lo, kLive, {0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(save(lo, kLive), Bytes({0x04, 0x03, 0x02, 0x01}));
    lo.setParam(ALWAYS_ACT);
    EXPECT_EQ(lo.getRealData(kLive), -1);

    floatParAction fl(0.0f, "%g", 0, prio(false), kNoList);
    fl.setData(50.0f);  // 0x42480000
    load(fl, kLive, {0x00, 0x00, 0x80, 0x3F});  // 1.0f
    EXPECT_EQ(save(fl, kLive), Bytes({0x00, 0x00, 0x48, 0x42}));
    // getData returns the entry, here 1.0, while the save above still wrote the committed 50.0.
    EXPECT_EQ(fl.getData(kLive), 1.0f);
    fl.setParam(ALWAYS_ACT);
    EXPECT_EQ(save(fl, kLive), Bytes({0x00, 0x00, 0x80, 0x3F}));
}

TEST(ScalarKinds, FormattedTexts) {
    // The object's own printf format sets the width, and the leading blanks are part of the text.
    intParAction nAvg(2, "%4d", 0, prio(true), kNoList);
    EXPECT_STREQ(nAvg.getStr(kLive), "   2");
    longParAction settle(10, "%4ld", 0, prio(true), kNoList);
    EXPECT_STREQ(settle.getStr(kLive), "  10");
    floatParAction pct(50.0f, "%.2f%%", 0, prio(true), kNoList);
    EXPECT_STREQ(pct.getStr(kLive), "50.00%");
    euSensAct eu(1.0f, 0, prio(true), kNoList);
    EXPECT_STREQ(eu.getStr(kLive), " 1 EU/V");
    EXPECT_EQ(eu.getSerSize(), 4);

    // A huge value is printed whole, not cut at 19 characters.
    pct.setData(3.0e38f);
    const std::string big = pct.getStr(kLive);
    // 3.0e38 has 39 digits before the point, and ".00%" brings the text to 43 characters.
    EXPECT_GT(big.size(), 39u);
    EXPECT_EQ(big.substr(big.size() - 4), ".00%");
}

TEST(ScalarKinds, TextsThroughUnitTables) {
    // 1/256 s counts, shown in seconds.
    blockParAction settle(2, 0, prio(true), kNoList);
    // 2 / 256 s = 0.0078125 s.
    EXPECT_STREQ(settle.getStr(kLive), "7.8125 ms");
    blockParAction integ(512, 0, prio(true), kNoList);
    // 512 / 256 s = 2 s.
    EXPECT_STREQ(integ.getStr(kLive), "2 s");
    EXPECT_EQ(integ.getSerSize(), 4);

    floatUnitAction start(1000.0f, freqUnits, 0, prio(true), kNoList);
    EXPECT_STREQ(start.getStr(kLive), "1 kHz");
    wfOctSkipParAction skip(0.1f, timeUnits, 0, prio(true), kNoList);
    EXPECT_STREQ(skip.getStr(kLive), "100 ms");
    skip.setData(0.0f);
    EXPECT_STREQ(skip.getStr(kLive), "0 s");
}

TEST(RdOutParAction, FundamentalWhileTheWorkingValueIsZero) {
    rdOutParAction rd(0, "#%d", 0, prio(true), kNoList);
    EXPECT_STREQ(rd.getStr(kLive), "Fundamental");
    // The working value decides, whatever slot is shown.
    load(rd, kStopped, le16(4));
    // kStopped holds 4, yet the working value is still 0, so the name is shown instead of "#4".
    // Once setData makes the working value 3, the same slot prints its number.
    EXPECT_STREQ(rd.getStr(kStopped), "Fundamental");
    rd.setData(3);
    EXPECT_STREQ(rd.getStr(kLive), "#3");
    EXPECT_STREQ(rd.getStr(kStopped), "#4");
}

TEST(ImpedParAction, Log10OfTheWorkingValue) {
    impedParAction z(50.0f, "%10.4g ", -1, prio(false), kNoList);
    // Despite its name the result is ten times the logarithm: 10 x log10(50) = 16.9897. The call
    // leaves the same figure in log10z.
    EXPECT_NEAR(z.getlog10(), 16.9897f, 1e-4f);
    EXPECT_NEAR(z.log10z, 16.9897f, 1e-4f);
    z.setData(0.0f);
    // The logarithm of zero would be minus infinity; the largest negative float is returned so
    // that later arithmetic starts from a finite number.
    EXPECT_EQ(z.getlog10(), -3.4028235e38f);
}

TEST(RngEnumAction, EachRangeRemembersItsLastValue) {
    // The action works on this array directly and writes the last field of its entries, so the
    // array must live as long as the action.
    rngEnumRange ranges[] = {{0, 6, 3}, {6, 9, 7}};
    rngEnumAction w(ranges, 0, 3, 9, nullptr, 0, prio(true), kNoList);
    EXPECT_EQ(w.getRangeCount(), 2);
    EXPECT_EQ(w.getRange(kLive), 0);

    w.setData(4);
    // Leaving range 0 keeps its value 4, and entering range 1 takes up that range's remembered 7.
    // Entry and committed value both change, without a call to setParam.
    w.setRange(1);
    EXPECT_EQ(w.getData(kLive), 7);
    EXPECT_EQ(w.getRealData(kLive), 7);
    EXPECT_EQ(w.getRange(kLive), 1);
    w.setRange(0);
    EXPECT_EQ(w.getData(kLive), 4);
    EXPECT_EQ(w.getRealData(kLive), 4);
    EXPECT_EQ(ranges[1].last, 7);

    // A range outside the table is ignored.
    w.setRange(2);
    w.setRange(-1);
    EXPECT_EQ(w.getRange(kLive), 0);
    EXPECT_EQ(w.getData(kLive), 4);

    // Committing stores the working value as the range's remembered one.
    load(w, kStopped, cat({le16(5), le16(0)}));
    w.slotToSlot(kStopped, kLive);
    // Checked before setParam on purpose: the copy into kLive is enough to update the remembered
    // value.
    EXPECT_EQ(ranges[0].last, 5);
    w.setParam(ALWAYS_ACT);
    EXPECT_EQ(w.getRealData(kLive), 5);
}

TEST(RngEnumAction, SerializeAndSlotCopiesCarryTheRange) {
    rngEnumRange ranges[] = {{0, 6, 3}, {6, 9, 7}};
    rngEnumAction w(ranges, 0, 3, 9, nullptr, 1, prio(false), kNoList);

    w.setRange(1);  // value 7, range 1
    // The saved layout is the value followed by the range index, two bytes each.
    EXPECT_EQ(save(w, kLive), cat({le16(7), le16(1)}));
    EXPECT_EQ(w.getSerSize(), 4);

    // Copying out of kLive takes the committed range.
    w.slotToSlot(kLive, kDead);
    // kDead receives the value together with its range; without the range, the later copy back
    // could not tell which entry of the table to update.
    EXPECT_EQ(w.getRange(kDead), 1);
    EXPECT_EQ(w.getData(kDead), 7);

    // Loading kLive makes the loaded range current and remembers the value.
    load(w, kLive, cat({le16(2), le16(0)}));
    EXPECT_EQ(w.getRange(kLive), 0);
    EXPECT_EQ(ranges[0].last, 2);

    // Copying into kLive restores range and value.
    w.slotToSlot(kDead, kLive);
    EXPECT_EQ(w.getRange(kLive), 1);
    EXPECT_EQ(w.getData(kLive), 7);
    EXPECT_EQ(ranges[1].last, 7);

    // A range index from a damaged file stays inside the table.
    load(w, kLive, cat({le16(8), le16(300)}));
    // Index 300 is limited to the last range, 1, and the loaded 8 becomes that range's remembered
    // value. Below, -4 is limited to 0 in the same way.
    EXPECT_EQ(w.getRange(kLive), 1);
    EXPECT_EQ(ranges[1].last, 8);
    load(w, kStopped, cat({le16(1), le16(-4)}));
    EXPECT_EQ(w.getRange(kStopped), 0);
}

TEST(StrActionObj, TextsAreBoundedAndSavedAtFullLength) {
    // Battery and plain objects are registered differently but must behave alike, so the whole
    // sequence runs for both.
    for (bool batt : {false, true}) {
        SCOPED_TRACE(batt ? "battery" : "plain");
        strActionObj s("EU", 6, 0, prio(batt), kNoList);
        EXPECT_STREQ(s.getStr(kLive), "EU");
        // Six characters plus the terminator. The size stays the same for shorter texts, which are
        // filled up with zeros.
        EXPECT_EQ(s.getSerSize(), 7);
        EXPECT_EQ(save(s, kLive), Bytes({'E', 'U', 0, 0, 0, 0, 0}));

        s.setData("ABCDEFGHIJ");
        EXPECT_STREQ(s.getStr(kLive), "ABCDEF");
        EXPECT_STREQ(s.getRealData(kLive), "ABCDEF");
        EXPECT_EQ(save(s, kLive), Bytes({'A', 'B', 'C', 'D', 'E', 'F', 0}));

        // A loaded buffer without terminator is cut to maxLen characters;
        // the committed text stays until setParam.
        load(s, kLive, text("XYZXYZX"));
        // All seven bytes are letters, so the last one must give way to the terminator or reading
        // the text would run past the buffer.
        EXPECT_STREQ(s.getStr(kLive), "XYZXYZ");
        EXPECT_EQ(save(s, kLive), Bytes({'A', 'B', 'C', 'D', 'E', 'F', 0}));
        s.setParam(ALWAYS_ACT);
        EXPECT_EQ(save(s, kLive), Bytes({'X', 'Y', 'Z', 'X', 'Y', 'Z', 0}));

        // A shorter text replaces the whole buffer.
        load(s, kLive, Bytes({'Q', 0, 0, 0, 0, 0, 0}));
        s.setParam(ALWAYS_ACT);
        // The zeros after 'Q' show that nothing of the earlier "XYZXYZ" is left behind the
        // terminator, where getStr would not reveal it but a saved file would.
        EXPECT_EQ(save(s, kLive), Bytes({'Q', 0, 0, 0, 0, 0, 0}));

        s.slotToSlot(kLive, kDead);
        EXPECT_STREQ(s.getStr(kDead), "Q");
    }
    strActionObj longInit("NONE-AND-MORE", 10, 0, prio(false), kNoList);
    EXPECT_STREQ(longInit.getStr(kLive), "NONE-AND-M");
    // A null initial text counts as empty; all 40 characters and the terminator are saved as
    // zeros.
    strActionObj empty(nullptr, 40, 0, prio(false), kNoList);
    EXPECT_EQ(save(empty, kLive), Bytes(41, 0));
}

// next steps from an object to its neighbour in the array, using its own display number to find
// the direction: pair[1].next(0) goes back by one. The two objects must therefore lie next to each
// other in display order.
TEST(ParamActionObj, NextStepsThroughTheDisplayPair) {
    intParAction pair[2] = {{1, "%d", 0, prio(true), kNoList}, {2, "%d", 1, prio(true), kNoList}};
    EXPECT_EQ(pair[0].next(0), &pair[0]);
    EXPECT_EQ(pair[0].next(1), &pair[1]);
    EXPECT_EQ(pair[1].next(0), &pair[0]);
    EXPECT_EQ(pair[1].next(1), &pair[1]);
    // Through a base pointer the step must still be the size of the derived object, or the result
    // could point into the middle of an element.
    paramActionObj* base = &pair[0];
    EXPECT_EQ(base->next(1)->getStr(kLive), std::string("2"));
    EXPECT_EQ(pair[1].dispCh(), 1);
    intParAction solo(0, "%d", -1, prio(true), kNoList);
    // Display number -1 marks an object without a partner. It reports display 0, and next(0)
    // returns the object itself.
    EXPECT_EQ(solo.dispCh(), 0);
    EXPECT_EQ(solo.next(0), &solo);
}
