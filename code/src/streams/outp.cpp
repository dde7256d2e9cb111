/*
 * Implements two ports behind the `socket` interface: one over a disk file and one over a block of
 * memory. The disk port picks its path by saveMode when it opens: reading goes through the stream
 * fp, writing through the safe output mOut, whose result counts only after close() commits it. The
 * memory port keeps a position, a held length and a running checksum together, so that its
 * contents can be stored through another port by Serialize and checked when loaded back. Callers
 * choose the mode before opening, and rewind a memory block before reading back what they wrote.
 */
#include "streams/outp.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "base/errlog.h"
#include "base/qv410.h"

// ---------------------------------------------------------------- diskPrt

namespace {
char gTimeStampStr[kTimeStampLen];
}

// Nothing is opened here. The port starts in write mode, so a reader has to set mode 0 before
// open().
diskPrt::diskPrt(const char* name, short autoNumber) : autoNum(autoNumber) {
    saveMode = 1;
    errorCode = 0;
    mFileName.setFileName(name);
}

short diskPrt::open(const char*) { return openPort(nullptr); }

short diskPrt::openPort(const COutputFacts* known) {
    if (fp.is_open()) fp.close();
    // Stream flags outlive a close, so an earlier end of file would otherwise make good() fail on
    // the newly opened file.
    fp.clear();
    mOut.discard();
    // Each opening may log one failure of its own; without this reset a reused port would fail
    // silently the second time.
    mFaultShown = false;
    if (saveMode != 0) {
        int e = mOut.open(mFileName.getFullName(), saveMode == 2, known);
        return e ? reportWriteFault(e) : 0;
    }
    fp.open(mFileName.getFullName(), std::ios::binary | std::ios::in);
    return fp.is_open() ? 0 : 1;
}

short diskPrt::reportWriteFault(int err) {
    if (!mFaultShown) {
        mFaultShown = true;
        elog << "Cannot write output file: " << mFileName.getFullName() << " (" << std::strerror(err) << ")"
             << endl;
    }
    return 1;
}

short diskPrt::sendBytes(const void* buf, unsigned long n) {
    if (n == 0) return 0;
    if (saveMode != 0) {
        if (!mOut.isOpen()) return 1;
        int e = mOut.write(buf, n);
        return e ? reportWriteFault(e) : 0;
    }
    if (!fp.is_open()) return 1;
    fp.write(static_cast<const char*>(buf), static_cast<std::streamsize>(n));
    return fp.fail() ? 1 : 0;
}

short diskPrt::sendString(const char* str) {
    return sendBytes(str, std::strlen(str));
}

// The terminator is not written: the file receives exactly strlen(str) bytes, as with sendString.
short diskPrt::sendZString(const char* str) {
    return sendBytes(str, std::strlen(str));
}

short diskPrt::close() {
    if (mOut.isOpen()) {
        int e = mOut.commit();
        return e ? reportWriteFault(e) : 0;
    }
    if (!fp.is_open()) return 0;
    fp.flush();
    // The flush result is kept before closing, because the final clear() wipes the flags. Closing
    // a port that has nothing open counts as success.
    bool bad = fp.fail();
    fp.close();
    bad = bad || fp.fail();
    fp.clear();
    return bad ? 1 : 0;
}

void diskPrt::discard() {
    mOut.discard();
    if (fp.is_open()) fp.close();
    fp.clear();
}

short diskPrt::setName(const char* name) {
    mFileName.setFileName(name);
    return 0;
}

short diskPrt::getBytes(void* buf, unsigned long n) {
    if (n == 0) return 0;
    if (!fp.is_open()) return 1;
    fp.read(static_cast<char*>(buf), static_cast<std::streamsize>(n));
    // A read cut short by the end of the file sets failbit, so a partial record is a failure even
    // though its first bytes are already in buf.
    return (fp.fail() || static_cast<unsigned long>(fp.gcount()) != n) ? 1 : 0;
}

short diskPrt::getString(char* buf) {
    buf[0] = 0;
    if (!fp.is_open()) return 1;
    int c = fp.get();
    while (c != EOF && std::isspace(c)) c = fp.get();
    if (c == EOF) return 1;
    int k = 0;
    while (c != EOF && !std::isspace(c)) {
        // Characters past kMaxWord are still consumed but dropped, so the next call starts at the
        // next word and not in the middle of this one.
        if (k < kMaxWord) buf[k++] = static_cast<char>(c);
        c = fp.get();
    }
    buf[k] = 0;
    // The separator goes back for the next read. A word ended by the end of file is still a
    // success, so failbit is cleared while eofbit stays, and the following call returns 1.
    if (c != EOF) fp.unget();
    else fp.clear(fp.rdstate() & ~std::ios::failbit);
    return fp.bad() ? 1 : 0;
}

short diskPrt::good() {
    // A write port with no open output falls through to fp, which openPort leaves closed, and so
    // reports 0.
    if (saveMode != 0 && mOut.isOpen()) return mOut.error() == 0 ? 1 : 0;
    return (fp.is_open() && fp.good()) ? 1 : 0;
}

char* diskPrt::getTimeStamp() {
    mFileName.getTimeStamp(gTimeStampStr);
    return gTimeStampStr;
}

// ----------------------------------------------------------------- memPrt

namespace {
// The assertion of a write past the block's capacity, as the instrument
// reports it.
void reportOverflow() { MyAssert("len <= bufSz", "..\\CODE\\SRC\\OUTP", 137); }
}  // namespace

memPrt::memPrt(long size) {
    if (size < 0) size = 0;
    if (size > INT32_MAX) size = INT32_MAX;
    bufSz = static_cast<int32_t>(size);
    base = new char[bufSz > 0 ? bufSz : 1]();
    curP = base;
    deAlloc = 1;
    saveMode = 1;
}

// The caller keeps ownership of buf, which must outlive the port. len starts at 0, so bytes
// already in buf cannot be read until setCurP declares them held.
memPrt::memPrt(char* buf, long size) {
    if (size < 0) size = 0;
    if (size > INT32_MAX) size = INT32_MAX;
    bufSz = static_cast<int32_t>(size);
    base = buf;
    curP = base;
    deAlloc = 0;
    saveMode = 1;
}

memPrt::memPrt(const memPrt& other) : socket(other) {
    bufSz = other.bufSz;
    base = new char[bufSz > 0 ? bufSz : 1]();
    deAlloc = 1;
    if (bufSz > 0) std::memcpy(base, other.base, static_cast<std::size_t>(bufSz));
    // The position is carried over as an offset, since the copy has its own block and always frees
    // it.
    curP = base + (other.curP - other.base);
    len = other.len;
    chkSm = other.chkSm;
    mFailed = other.mFailed;
}

memPrt::~memPrt() {
    if (deAlloc) delete[] base;
}

memPrt& memPrt::operator=(const memPrt& other) {
    if (this == &other) return *this;
    // With equal capacities the existing block is kept and overwritten, including one borrowed
    // from a caller; otherwise the port switches to a block it owns.
    if (bufSz != other.bufSz) {
        if (deAlloc) delete[] base;
        bufSz = other.bufSz;
        base = new char[bufSz > 0 ? bufSz : 1]();
        deAlloc = 1;
    }
    if (bufSz > 0) std::memcpy(base, other.base, static_cast<std::size_t>(bufSz));
    curP = base + (other.curP - other.base);
    len = other.len;
    chkSm = other.chkSm;
    mFailed = other.mFailed;
    errorCode = other.errorCode;
    saveMode = other.saveMode;
    return *this;
}

short memPrt::reset() {
    curP = base;
    len = 0;
    chkSm = 0xB1;
    mFailed = false;
    return 0;
}

// Moves the position and the held length together, so reads find nothing until rewind(). For
// example, setCurP(20) followed by rewind() makes the first 20 bytes readable.
void memPrt::setCurP(long off) {
    if (off < 0) off = 0;
    if (off > bufSz) off = bufSz;
    curP = base + off;
    len = static_cast<int32_t>(off);
}

void memPrt::validate(unsigned long n) {
    // n bytes were just stored at curP; count and checksum them.
    for (unsigned long i = 0; i < n; ++i) chkSm ^= static_cast<uint8_t>(curP[i]);
    curP += n;
}

// Room from the write position to the end of the block.
static unsigned long roomAt(const char* base, const char* curP, int32_t bufSz) {
    long used = static_cast<long>(curP - base);
    return used >= bufSz ? 0UL : static_cast<unsigned long>(bufSz - used);
}

short memPrt::sendBytes(const void* buf, unsigned long n) {
    unsigned long room = roomAt(base, curP, bufSz);
    int64_t newLen = static_cast<int64_t>(len) + static_cast<int64_t>(n);
    unsigned long take = n;
    if (newLen > bufSz || n > room) {
        reportOverflow();
        mFailed = true;
        // The part that fits is still stored. With capacity 16 and 12 bytes written, sending 6
        // finds room for 4: those are copied, len becomes 16 and the result is 1.
        take = std::min(n, room);
    }
    if (take) std::memcpy(curP, buf, take);
    len = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(len) + take, bufSz));
    // Must follow the copy, because validate checksums the bytes in place at curP before advancing
    // past them.
    validate(take);
    return take == n ? 0 : 1;
}

short memPrt::sendString(const char* str) {
    return sendBytes(str, std::strlen(str));
}

short memPrt::sendZString(const char* str) {
    unsigned long n = std::strlen(str);
    short r = sendBytes(str, n);
    // The terminator goes into the block when it fits, uncounted, so that
    // the next write overwrites it.
    if (r == 0 && roomAt(base, curP, bufSz) > 0) *curP = 0;
    return r;
}

short memPrt::getBytes(void* buf, unsigned long n) {
    long pos = static_cast<long>(curP - base);
    long avail = len > pos ? len - pos : 0;
    if (n > static_cast<unsigned long>(avail)) {
        std::memset(buf, 0, n);
        // Moves to the end of the held data, never backwards. With len 10 and position 8, asking
        // for 4 bytes gives four zeros, not the 2 available, and leaves the position at 10.
        curP = base + std::max<long>(pos, std::min<long>(len, bufSz));
        mFailed = true;
        return 1;
    }
    if (n) std::memcpy(buf, curP, n);
    curP += n;
    return 0;
}

short memPrt::getString(char* buf) {
    long pos = static_cast<long>(curP - base);
    long avail = len > pos ? len - pos : 0;
    // The search stops at the end of the held bytes, so an unterminated string is an error. buf
    // has no size argument and must have room for the string and its terminator.
    const void* z = avail > 0 ? std::memchr(curP, 0, static_cast<std::size_t>(avail)) : nullptr;
    if (!z) {
        buf[0] = 0;
        mFailed = true;
        return 1;
    }
    std::size_t n = static_cast<const char*>(z) - curP + 1;
    std::memcpy(buf, curP, n);
    curP += n;
    return 0;
}

short memPrt::Serialize(socket& s, short dir) {
    if (dir) {
        int32_t l = len;
        short r = le::i32(s, 1, l);
        if (l > 0) r |= s.sendBytes(base, static_cast<unsigned long>(l));
        uint8_t c = chkSm;
        r |= le::u8(s, 1, c);
        return r ? 1 : 0;
    }
    int32_t l = 0;
    if (le::i32(s, 0, l)) {
        len = 0;
        return 1;
    }
    // The length comes from the input, so it is checked against the capacity before any byte is
    // loaded into the block.
    if (l < 0 || l > bufSz) {
        len = 0;
        curP = base;
        return 1;
    }
    uint8_t stored = 0;
    if ((l > 0 && s.getBytes(base, static_cast<unsigned long>(l))) || le::u8(s, 0, stored)) {
        len = 0;
        curP = base;
        return 1;
    }
    len = l;
    // Starts from the same seed as reset(), so an empty block has checksum 0xB1, and the bytes
    // 0x01, 0x02 give 0xB1 ^ 0x01 ^ 0x02 = 0xB2.
    uint8_t c = 0xB1;
    for (int32_t i = 0; i < l; ++i) c ^= static_cast<uint8_t>(base[i]);
    chkSm = c;
    mFailed = false;
    // On a mismatch the loaded bytes and their length stay in the block; only the result tells the
    // caller.
    if (c != stored) {
        curP = base;
        return 1;
    }
    // The position ends after the data, so further writes append; a reader calls rewind() first.
    curP = base + len;
    return 0;
}
