/*
 * Stores the instrument's settings: each object keeps three entry values, one per slot, and a
 * committed value in a separate cell. Constructors obtain the cell, put the initial value in both
 * the kLive slot and the cell, and sign the object up with InitialLord. Edits, loads and slot
 * copies change entry values, and setParam then carries the kLive one into the cell; setData does
 * both at once. Ranged enumerations differ in that their range index takes effect immediately on a
 * load or copy into kLive, while the value still waits for setParam. Pool cells come from chained
 * blocks shared by all objects.
 */
#include "settings/action.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "base/mathl.h"
#include "model/util.h"
#include "settings/startup.h"

// Newest block of the pool. Older blocks are reached through the link stored after each block's
// data.
char* paramActionObj::sPaoMemPtr = nullptr;
// Starts full so that the first request opens a block.
uint16_t paramActionObj::sCurMemOffset = 100;
short gBlkCnt = 0;

namespace {

constexpr uint32_t kPoolBlockSize = 100;
constexpr std::size_t kLinkSize = sizeof(char*);

// Cells start at the natural alignment of what they hold: 8 for anything of
// 8 bytes or more (frequencies hold a double), else the largest power of two
// dividing the size.
uint32_t cellAlign(uint32_t size) {
    // Size 12 gives 8, size 6 gives 2 and size 3 gives 1.
    if (size >= 8) return 8;
    if (size % 4 == 0) return 4;
    if (size % 2 == 0) return 2;
    return 1;
}

}  // namespace

void* paramActionObj::getBlk(uint16_t size) {
    const uint32_t a = cellAlign(size);
    // Rounds the next free offset up to the cell's alignment: offset 13 with a 4-byte request
    // gives 16. Offsets suffice because new char[] memory is itself suitably aligned.
    uint32_t off = (static_cast<uint32_t>(sCurMemOffset) + a - 1) / a * a;
    // The comparison includes equality, so a cell that would end exactly at byte 100 also opens a
    // new block.
    if (sPaoMemPtr == nullptr || off + size >= kPoolBlockSize) {
        // A new block, its link to the previous one after the data, so that
        // all blocks stay reachable from sPaoMemPtr.
        std::size_t data = size > kPoolBlockSize ? size : kPoolBlockSize;
        // Rounds the data size up so that the link starts on a pointer boundary: with 8-byte
        // pointers, 100 becomes 104.
        data = (data + kLinkSize - 1) / kLinkSize * kLinkSize;
        char* blk = new char[data + kLinkSize]();
        std::memcpy(blk + data, &sPaoMemPtr, kLinkSize);
        sPaoMemPtr = blk;
        off = 0;
        ++gBlkCnt;
    }
    void* cell = sPaoMemPtr + off;
    // The cast loses nothing: either off is 0 and the sum is the 16-bit size, or the sum is below
    // 100. After an oversized cell the offset exceeds 100, which makes the next request open a new
    // block.
    sCurMemOffset = static_cast<uint16_t>(off + size);
    return cell;
}

void* paramActionObj::cellFor(short prio, uint16_t size) {
    if (prio & 1) return BatteryLord.BattMalloc(static_cast<short>(size));
    return getBlk(size);
}

void* BatteryMgr::BattMalloc(short size) {
    return paramActionObj::getBlk(static_cast<uint16_t>(size));
}

paramActionObj::paramActionObj(short aCh) : ch(static_cast<int8_t>(aCh)) {}

paramActionObj::~paramActionObj() = default;

// ---------------------------------------------------------------------------

enumParAction::enumParAction(short initial, short highest, const char* const* lst, short aCh,
                             short prio, uint32_t flags)
    : paramActionObj(aCh),
      mRealDataPtr(newCell<short>(prio, initial)),
      mData{0, initial, 0},
      list(lst),
      mHighest(highest),
      mNumStr{} {
    // Runs before a derived constructor's body. For a rngEnumAction curRngP is still null here, so
    // signing up must not touch the range.
    InitialLord.signUp(this, prio, flags);
}

// The number text lives in mNumStr, so the next out-of-table value overwrites it. Eight bytes hold
// the longest short, -32768, with its terminator.
const char* enumParAction::textOf(short v) {
    if (list != nullptr && v >= 0 && v <= mHighest && list[v] != nullptr) return list[v];
    std::snprintf(mNumStr, sizeof mNumStr, "%d", static_cast<int>(v));
    return mNumStr;
}

const char* enumParAction::getStr(char slot) { return textOf(mData[static_cast<int>(slot)]); }

const char* enumParAction::getRealStr(char slot) { return textOf(getRealData(slot)); }

void enumParAction::setParam(actType) { *mRealDataPtr = mData[kLive]; }

short enumParAction::Serialize(socket* port, short sav, char slot) {
    return slotField(port, sav, slot, mRealDataPtr, mData, le::i16);
}

void enumParAction::slotToSlot(EPaoIndex from, EPaoIndex to) { mData[to] = mData[from]; }

void enumParAction::setData(short value, actType) {
    mData[kLive] = value;
    *mRealDataPtr = value;
}

short enumParAction::getRange(char) { return 0; }

// ---------------------------------------------------------------------------

rngEnumAction::rngEnumAction(rngEnumRange* rngs, short nRanges, short initRange, short initial,
                             short highest, const char* const* lst, short aCh, short prio,
                             uint32_t flags)
    : enumParAction(initial, highest, lst, aCh, prio, flags),
      rngList(rngs),
      curRngP(nullptr),
      mRngData{0, 0, 0},
      mRngCount(nRanges > 0 ? nRanges : 0) {
    // Clamped before use as an index: with three ranges, 5 becomes 2 and -1 becomes 0. The initial
    // value is also recorded as that range's last choice, so a later return to the range finds it.
    const short r = validRange(initRange);
    curRngP = newCell<short>(prio, r);
    mRngData[kLive] = r;
    if (mRngCount > 0) rngList[r].last = initial;
}

// An empty table also gives 0, which is no valid index then, so callers test mRngCount before they
// touch rngList.
short rngEnumAction::validRange(short r) const {
    if (r < 0 || mRngCount == 0) return 0;
    if (r >= mRngCount) return static_cast<short>(mRngCount - 1);
    return r;
}

void rngEnumAction::setParam(actType) {
    *mRealDataPtr = mData[kLive];
    // Keeps the range's remembered value in step with the committed one.
    if (mRngCount > 0) rngList[*curRngP].last = mData[kLive];
}

short rngEnumAction::Serialize(socket* port, short sav, char slot) {
    const int s = slot;
    // The stream holds the value first and the range index second, two bytes each, matching
    // getSerSize. Both orders must agree or saved settings no longer load.
    int16_t v = (sav && slot == kLive) ? *mRealDataPtr : mData[s];
    int16_t r = (sav && slot == kLive) ? *curRngP : mRngData[s];
    le::i16(*port, sav, v);
    short res = le::i16(*port, sav, r);
    if (!sav) {
        // A range index from a damaged file must not reach past the table.
        mData[s] = v;
        mRngData[s] = validRange(r);
        if (slot == kLive) {
            *curRngP = mRngData[s];
            if (mRngCount > 0) rngList[*curRngP].last = v;
        }
    }
    return res;
}

void rngEnumAction::slotToSlot(EPaoIndex from, EPaoIndex to) {
    if (from == to) return;
    mData[to] = mData[from];
    mRngData[to] = mRngData[from];
    // Copying into kLive switches the current range at once and updates its remembered value, but
    // the committed value changes only with setParam.
    if (to == kLive) {
        *curRngP = mRngData[from];
        if (mRngCount > 0) rngList[*curRngP].last = mData[from];
    } else if (from == kLive) {
        // Takes the range in force from its cell, the same source getRange uses for kLive.
        mRngData[to] = *curRngP;
    }
}

short rngEnumAction::getRange(char slot) {
    return slot == kLive ? *curRngP : mRngData[static_cast<int>(slot)];
}

void rngEnumAction::setRange(short range) {
    if (range < 0 || range >= mRngCount) return;
    // Must come before the index changes, or the old value would be filed under the new range.
    // Leaving range 0 at value 3 for range 1, last used at 7, stores 3 in range 0 and makes 7
    // current.
    rngList[*curRngP].last = mData[kLive];
    *curRngP = range;
    mRngData[kLive] = range;
    mData[kLive] = rngList[range].last;
    *mRealDataPtr = mData[kLive];
}

// ---------------------------------------------------------------------------

namespace {

// Per value type: the format used when the table gives none, the type the
// value is printed as, and its field codec.
template <class T> struct numKind;
// The printed type must match the conversion in the format, including formats given by a table,
// because snprintf can't check its variadic arguments.
template <> struct numKind<short> {
    static constexpr const char* kFmt = "%d";
    using printed = int;
    static short field(socket& s, short dir, int16_t& v) { return le::i16(s, dir, v); }
};
// Printed as long because %ld requires it, whichever type int32_t is on the platform.
template <> struct numKind<int32_t> {
    static constexpr const char* kFmt = "%ld";
    using printed = long;
    static short field(socket& s, short dir, int32_t& v) { return le::i32(s, dir, v); }
};
template <> struct numKind<float> {
    static constexpr const char* kFmt = "%g";
    using printed = double;
    static short field(socket& s, short dir, float& v) { return le::f32(s, dir, v); }
};

}  // namespace

template <class T>
numParAction<T>::numParAction(T initial, const char* fmt, short aCh, short prio, uint32_t flags)
    : paramActionObj(aCh),
      fmtStr(fmt),
      myStr{},
      mRealDataPtr(newCell<T>(prio, initial)),
      mData{T{}, initial, T{}} {
    InitialLord.signUp(this, prio, flags);
}

template <class T> const char* numParAction<T>::getStr(char slot) {
    using K = numKind<T>;
    std::snprintf(myStr, sizeof myStr, fmtStr ? fmtStr : K::kFmt,
                  static_cast<typename K::printed>(mData[static_cast<int>(slot)]));
    return myStr;
}

template <class T> void numParAction<T>::setParam(actType) { *mRealDataPtr = mData[kLive]; }

template <class T> short numParAction<T>::Serialize(socket* port, short sav, char slot) {
    return slotField(port, sav, slot, mRealDataPtr, mData, numKind<T>::field);
}

template <class T> void numParAction<T>::slotToSlot(EPaoIndex from, EPaoIndex to) {
    mData[to] = mData[from];
}

template <class T> void numParAction<T>::setData(T value) {
    mData[kLive] = value;
    *mRealDataPtr = value;
}

// The header declares these instantiations extern, so the members are generated here. Another
// value type needs a numKind specialization as well as an instantiation.
template class numParAction<short>;
template class numParAction<int32_t>;
template class numParAction<float>;

const char* rdOutParAction::getStr(char slot) {
    // Tests the working value whichever slot is asked for: with kLive at 0, a stopped value of 3
    // still reads as the fundamental.
    if (mData[kLive] != 0) return intParAction::getStr(slot);
    return "Fundamental";
}

// ---------------------------------------------------------------------------

blockParAction::blockParAction(int32_t initial, short aCh, short prio, uint32_t flags)
    : longParAction(initial, nullptr, aCh, prio, flags) {}

// ---------------------------------------------------------------------------

floatUnitAction::floatUnitAction(float initial, const UNIT_SPEC* units, short aCh, short prio,
                                 uint32_t flags)
    : floatParAction(initial, nullptr, aCh, prio, flags), myUnits(units) {}

// Uses the working value, not the committed one, and refreshes log10z only when called. An
// impedance of 50 gives about 16.99.
float impedParAction::getlog10() {
    log10z = todB(mData[kLive], 10.0f);
    return log10z;
}

euSensAct::euSensAct(float initial, short aCh, short prio, uint32_t flags)
    : floatParAction(initial, " %.4g EU/V", aCh, prio, flags) {}

// ---------------------------------------------------------------------------

namespace {

// Copies at most n characters of src and zero-fills dst up to n bytes.
void boundedCopy(char* dst, const char* src, std::size_t n) {
    // Writes no terminator when src has n or more characters, so callers set the byte after the n
    // themselves. A null src yields all zeros.
    std::size_t i = 0;
    if (src != nullptr)
        for (; i < n && src[i] != '\0'; ++i) dst[i] = src[i];
    for (; i < n; ++i) dst[i] = '\0';
}

}  // namespace

strActionObj::strActionObj(const char* initial, short aMaxLen, short aCh, short prio,
                           uint32_t flags)
    : paramActionObj(aCh), mData{}, mRealDataPtr(nullptr), maxLen(aMaxLen > 0 ? aMaxLen : 0),
      mHeap(nullptr) {
    const std::size_t n = static_cast<std::size_t>(maxLen) + 1;
    const bool batt = (prio & 1) != 0;
    // One allocation holds the three slots, plus the committed buffer unless that lies in battery
    // memory. A maxLen of 15 takes 64 bytes, or 48 with a battery cell.
    mHeap = new char[(batt ? 3 : 4) * n]();
    for (int i = 0; i < 3; ++i) mData[i] = mHeap + i * n;
    mRealDataPtr = batt ? static_cast<char*>(BatteryLord.BattMalloc(static_cast<short>(n)))
                        : mHeap + 3 * n;
    boundedCopy(mRealDataPtr, initial, static_cast<std::size_t>(maxLen));
    for (int i = 0; i < 3; ++i) mData[i][maxLen] = '\0';
    mRealDataPtr[maxLen] = '\0';
    // Makes the working text equal to the committed one from the start; the other two slots stay
    // empty strings.
    std::memcpy(mData[kLive], mRealDataPtr, n);
    InitialLord.signUp(this, prio, flags);
}

// Frees the slots and a plain committed buffer; a battery cell belongs to the pool and stays
// allocated.
strActionObj::~strActionObj() { delete[] mHeap; }

const char* strActionObj::getStr(char slot) { return mData[static_cast<int>(slot)]; }

// Whole buffers are copied, so the bytes after the text follow the source
// and a saved string repeats exactly what was loaded.
void strActionObj::setParam(actType) {
    std::memcpy(mRealDataPtr, mData[kLive], static_cast<std::size_t>(maxLen) + 1);
}

void strActionObj::slotToSlot(EPaoIndex from, EPaoIndex to) {
    // memcpy must not be given overlapping buffers, so a copy of a slot onto itself is skipped.
    if (from == to) return;
    std::memcpy(mData[to], mData[from], static_cast<std::size_t>(maxLen) + 1);
}

short strActionObj::Serialize(socket* port, short sav, char slot) {
    const unsigned long n = static_cast<unsigned long>(maxLen) + 1;
    if (sav) {
        char* buf = slot == kLive ? mRealDataPtr : mData[static_cast<int>(slot)];
        return le::bytes(*port, 1, buf, n);
    }
    // Loading kLive leaves the committed text alone until setParam runs.
    char* buf = mData[static_cast<int>(slot)];
    short r = le::bytes(*port, 0, buf, n);
    // A damaged file may hold no terminator.
    buf[maxLen] = '\0';
    return r;
}

void strActionObj::setData(const char* text) {
    boundedCopy(mData[kLive], text, static_cast<std::size_t>(maxLen));
    mData[kLive][maxLen] = '\0';
    setParam(ALWAYS_ACT);
}

// ---------------------------------------------------------------------------
// Texts through the engineering-prefix unit tables.

const char* blockParAction::getStr(char slot) {
    // The factor is 1/256, so a stored 128 is shown as 0.5 s.
    const float secs = static_cast<float>(mData[static_cast<int>(slot)] * 0.00390625);
    unitFormat(myStr, secs, timeUnits, 5, 0);
    return myStr;
}

const char* floatUnitAction::getStr(char slot) {
    unitFormat(myStr, mData[static_cast<int>(slot)], myUnits, 5, 0);
    return myStr;
}
