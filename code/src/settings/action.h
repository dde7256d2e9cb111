// Parameter action objects: every instrument setting is one global object
// of a class derived from paramActionObj. An object holds one entry value
// per slot (EPaoIndex) and one committed value in a cell of the parameter
// pool; it moves values between slots, commits the working value, moves a
// slot through a byte-stream port and prints a slot as text.
//
// Saving slot kLive writes the committed value; loading a slot sets only
// that slot's entry value. setParam commits the kLive entry value.
//
// Constructors take the kind's own values, then the display channel, the
// priority word and the flags word (see prioWord/flagsWord in
// settings/startup.h); bit 0 of the priority word puts the committed cell
// in battery memory (BattMalloc) instead of the plain pool (getBlk). Every
// constructor ends by signing the object up with InitialLord.
//
// Per-display objects are two-element arrays (element 0 display A, element 1
// display B). next(n) returns element n of the array; every class that
// derives from a kind must override next (paoNext below) because the
// element size differs from kind to kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "streams/outp.h"

struct UNIT_SPEC;

enum EPaoIndex { kDead = 0, kLive = 1, kStopped = 2 };

enum actType {
    DEFAULT_ACT = 0,
    ALWAYS_ACT = 1,
    CONDITIONAL_ACT = 2,
    NEVER_ACT = 3,
    VRECALL_ACT = 4,
    VBOXCHNG_ACT = 5,
    VLIVEONLY_ACT = 6
};

// Size of the text buffer of the kinds that format numbers. Wide enough for
// any float formatted by the table's formats, so texts are never cut.
constexpr std::size_t kPaoStrLen = 64;

class paramActionObj {
public:
    explicit paramActionObj(short aCh);
    paramActionObj(const paramActionObj&) = delete;
    paramActionObj& operator=(const paramActionObj&) = delete;

    // Text of the slot's entry value; valid until the next getStr on the
    // same object.
    virtual const char* getStr(char slot) = 0;
    // Commits the kLive entry value. Every kind commits the same way
    // whatever the action.
    virtual void setParam(actType act) = 0;
    // Element n of the two-element array this object belongs to.
    virtual paramActionObj* next(short n) = 0;
    // sav != 0 writes the slot (the committed value for kLive), sav == 0
    // reads getSerSize() bytes into the slot's entry value. Returns the
    // port's status.
    virtual short Serialize(socket* port, short sav, char slot) = 0;
    virtual int32_t getSerSize() = 0;
    virtual void slotToSlot(EPaoIndex from, EPaoIndex to) = 0;
    virtual ~paramActionObj();

    // Pool allocator for committed cells; never freed. Cells share blocks
    // of 100 bytes (a request that would reach the end opens a new block, a
    // larger one gets a block of its own); each starts at the alignment its
    // size calls for (8 from 8 bytes up), and every block keeps a link to
    // the previous one after its data.
    static void* getBlk(uint16_t size);
    // The cell for a committed value: battery memory when bit 0 of the
    // priority word is set, else the plain pool.
    static void* cellFor(short prio, uint16_t size);
    // A committed cell from cellFor holding `init`.
    template <class T> static T* newCell(short prio, const T& init) {
        void* c = cellFor(prio, static_cast<uint16_t>(sizeof(T)));
        return new (c) T(init);
    }

    // The display whose settings this object reads (-1 counts as 0).
    short dispCh() const { return ch < 0 ? 0 : ch; }

    int8_t ch;
    int8_t mortal = 0;
    int8_t group = 0;

    static char* sPaoMemPtr;
    static uint16_t sCurMemOffset;
};

// Number of pool blocks opened.
extern short gBlkCnt;

// Element n of the array whose element 0 is the first element of self's
// display pair (an object of display B steps back to display A first).
template <class T> inline T* paoNext(T* self, short n) {
    return self - (self->ch > 0 ? self->ch : 0) + n;
}

// Moves one value of a slot through the port with `codec` (an le:: field
// codec): a save of kLive writes the committed cell, any other save the
// slot's entry value; a load fills the slot's entry value. Returns the
// codec's status.
template <class T>
short slotField(socket* port, short sav, char slot, const T* real, T (&data)[3],
                short (*codec)(socket&, short, T&)) {
    T v = (sav && slot == kLive) ? *real : data[static_cast<int>(slot)];
    const short r = codec(*port, sav, v);
    if (!sav) data[static_cast<int>(slot)] = v;
    return r;
}

// Highest valid index of a string table, for the enumeration constructors.
template <std::size_t N> constexpr short lastIdx(const char* const (&)[N]) {
    return static_cast<short>(N - 1);
}

// Allocator of battery-backed committed cells; here the same pool as getBlk.
class BatteryMgr {
public:
    BatteryMgr() = default;
    void* BattMalloc(short size);
};

extern BatteryMgr BatteryLord;

// ---------------------------------------------------------------------------
// Enumerations

class enumParAction : public paramActionObj {
public:
    // `highest` is the last valid index of `list`; a value outside
    // 0..highest (from a damaged file) prints as its number.
    enumParAction(short initial, short highest, const char* const* list, short aCh, short prio,
                  uint32_t flags);

    const char* getStr(char slot) override;
    void setParam(actType act) override;
    enumParAction* next(short n) override { return paoNext(this, n); }
    short Serialize(socket* port, short sav, char slot) override;
    int32_t getSerSize() override { return 2; }
    void slotToSlot(EPaoIndex from, EPaoIndex to) override;

    // Sets the kLive entry value and the committed value.
    virtual void setData(short value, actType act = ALWAYS_ACT);
    // As getStr, but kLive shows the committed value.
    virtual const char* getRealStr(char slot);
    virtual short getRange(char slot);

    short getData(char slot) const { return mData[static_cast<int>(slot)]; }
    short getRealData(char slot) const {
        return slot == kLive ? *mRealDataPtr : mData[static_cast<int>(slot)];
    }
    short getHighest() const { return mHighest; }
    const char* const* getList() const { return list; }

    short* mRealDataPtr;
    short mData[3];
    const char* const* list;
    short mHighest;

protected:
    // The table entry of v, or v as a number when it lies outside the table.
    const char* textOf(short v);
    char mNumStr[8];
};

// One range of a rngEnumAction: lowest value, highest value and the value
// last chosen in the range.
struct rngEnumRange {
    short low;
    short high;
    short last;
};

template <std::size_t N> constexpr short rangeCount(const rngEnumRange (&)[N]) {
    return static_cast<short>(N);
}

// An enumeration whose value is chosen within one of several ranges; each
// range remembers the value last chosen in it. The range table is writable,
// one per display.
class rngEnumAction : public enumParAction {
public:
    rngEnumAction(rngEnumRange* rngs, short nRanges, short initRange, short initial, short highest,
                  const char* const* lst, short aCh, short prio, uint32_t flags);
    template <std::size_t N>
    rngEnumAction(rngEnumRange (&rngs)[N], short initRange, short initial, short highest,
                  const char* const* lst, short aCh, short prio, uint32_t flags)
        : rngEnumAction(rngs, static_cast<short>(N), initRange, initial, highest, lst, aCh, prio,
                        flags) {}

    void setParam(actType act) override;
    rngEnumAction* next(short n) override { return paoNext(this, n); }
    short Serialize(socket* port, short sav, char slot) override;
    int32_t getSerSize() override { return 4; }
    void slotToSlot(EPaoIndex from, EPaoIndex to) override;
    short getRange(char slot) override;
    // Remembers the working value in the current range, makes `range`
    // current and takes its remembered value as working and committed value.
    // A range outside the table is ignored.
    virtual void setRange(short range);

    short getRangeCount() const { return mRngCount; }

    rngEnumRange* rngList;
    short* curRngP;
    short mRngData[3];

protected:
    // A range index from a file clamped into the table.
    short validRange(short r) const;
    short mRngCount;
};

// ---------------------------------------------------------------------------
// Integers, longs, floats

// A number kind: one entry value per slot and a committed cell, printed
// with the table's format (or the kind's default when it has none) and moved
// through a port as one field of sizeof(T) bytes.
template <class T> class numParAction : public paramActionObj {
public:
    numParAction(T initial, const char* fmt, short aCh, short prio, uint32_t flags);

    const char* getStr(char slot) override;
    void setParam(actType act) override;
    short Serialize(socket* port, short sav, char slot) override;
    int32_t getSerSize() override { return static_cast<int32_t>(sizeof(T)); }
    void slotToSlot(EPaoIndex from, EPaoIndex to) override;

    T getData(char slot) const { return mData[static_cast<int>(slot)]; }
    T getRealData(char slot) const {
        return slot == kLive ? *mRealDataPtr : mData[static_cast<int>(slot)];
    }
    // Sets the kLive entry value and the committed value.
    void setData(T value);

    const char* fmtStr;
    char myStr[kPaoStrLen];
    T* mRealDataPtr;
    T mData[3];
};

extern template class numParAction<short>;
extern template class numParAction<int32_t>;
extern template class numParAction<float>;

class intParAction : public numParAction<short> {
public:
    intParAction(short initial, const char* fmt, short aCh, short prio, uint32_t flags)
        : numParAction(initial, fmt, aCh, prio, flags) {}
    intParAction* next(short n) override { return paoNext(this, n); }
};

class intActionObj : public intParAction {
public:
    using intParAction::intParAction;
    intActionObj* next(short n) override { return paoNext(this, n); }
};

class wfSkipParAction : public intParAction {
public:
    using intParAction::intParAction;
    wfSkipParAction* next(short n) override { return paoNext(this, n); }
};

class wfAngParAction : public intParAction {
public:
    using intParAction::intParAction;
    wfAngParAction* next(short n) override { return paoNext(this, n); }
};

// Readout number: "Fundamental" while the working value is 0.
class rdOutParAction : public intParAction {
public:
    using intParAction::intParAction;
    rdOutParAction* next(short n) override { return paoNext(this, n); }
    const char* getStr(char slot) override;
};

class longParAction : public numParAction<int32_t> {
public:
    longParAction(int32_t initial, const char* fmt, short aCh, short prio, uint32_t flags)
        : numParAction(initial, fmt, aCh, prio, flags) {}
    longParAction* next(short n) override { return paoNext(this, n); }
};

// A time in 1/256 s, shown in seconds with an engineering prefix.
class blockParAction : public longParAction {
public:
    blockParAction(int32_t initial, short aCh, short prio, uint32_t flags);
    blockParAction* next(short n) override { return paoNext(this, n); }
    const char* getStr(char slot) override;
};

class floatParAction : public numParAction<float> {
public:
    floatParAction(float initial, const char* fmt, short aCh, short prio, uint32_t flags)
        : numParAction(initial, fmt, aCh, prio, flags) {}
    floatParAction* next(short n) override { return paoNext(this, n); }
};

// A float shown through an engineering-prefix unit table.
class floatUnitAction : public floatParAction {
public:
    floatUnitAction(float initial, const UNIT_SPEC* units, short aCh, short prio, uint32_t flags);
    floatUnitAction* next(short n) override { return paoNext(this, n); }
    const char* getStr(char slot) override;

    const UNIT_SPEC* myUnits;
};

class wfOctSkipParAction : public floatUnitAction {
public:
    using floatUnitAction::floatUnitAction;
    wfOctSkipParAction* next(short n) override { return paoNext(this, n); }
};

// The dBm reference impedance.
class impedParAction : public floatParAction {
public:
    using floatParAction::floatParAction;
    impedParAction* next(short n) override { return paoNext(this, n); }
    // 10 log10 of the working value, kept in log10z; a value of 0 or less
    // gives -3.4028235e38.
    float getlog10();

    float log10z = 0.0f;
};

class relYAction : public floatParAction {
public:
    using floatParAction::floatParAction;
    relYAction* next(short n) override { return paoNext(this, n); }
};

class relXAction : public floatParAction {
public:
    using floatParAction::floatParAction;
    relXAction* next(short n) override { return paoNext(this, n); }
};

class OTFloatParAction : public floatParAction {
public:
    using floatParAction::floatParAction;
    OTFloatParAction* next(short n) override { return paoNext(this, n); }
};

class DOFloatParAction : public floatParAction {
public:
    using floatParAction::floatParAction;
    DOFloatParAction* next(short n) override { return paoNext(this, n); }
};

// Engineering units per volt, shown as " %.4g EU/V".
class euSensAct : public floatParAction {
public:
    euSensAct(float initial, short aCh, short prio, uint32_t flags);
    euSensAct* next(short n) override { return paoNext(this, n); }
};

// ---------------------------------------------------------------------------
// Strings

// A text of at most maxLen characters; every buffer is maxLen + 1 bytes and
// ends in NUL, and a slot always moves maxLen + 1 bytes.
class strActionObj : public paramActionObj {
public:
    strActionObj(const char* initial, short maxLen, short aCh, short prio, uint32_t flags);
    ~strActionObj() override;

    const char* getStr(char slot) override;
    void setParam(actType act) override;
    strActionObj* next(short n) override { return paoNext(this, n); }
    short Serialize(socket* port, short sav, char slot) override;
    int32_t getSerSize() override { return maxLen + 1; }
    void slotToSlot(EPaoIndex from, EPaoIndex to) override;

    const char* getData(char slot) const { return mData[static_cast<int>(slot)]; }
    const char* getRealData(char slot) const {
        return slot == kLive ? mRealDataPtr : mData[static_cast<int>(slot)];
    }
    // Keeps the first maxLen characters of text as working and committed
    // value, zero-filling the rest of the buffer.
    void setData(const char* text);
    short getMaxLen() const { return maxLen; }

    char* mData[3];
    char* mRealDataPtr;
    short maxLen;

private:
    char* mHeap;
};
