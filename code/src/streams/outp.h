// Byte-stream ports. Every binary format is read and written through
// `socket`; serializers take a port and a direction (non-zero write, zero
// read) so that one description of a record serves both ways.
//
// Note: the class is named `socket` after the instrument's own sources; no
// module of this program includes the POSIX networking headers.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>

#include "base/dosfile.h"
#include "streams/safeout.h"

class socket {
public:
    socket() = default;
    virtual ~socket() = default;

    virtual short open(const char* name) = 0;
    virtual short sendBytes(const void* buf, unsigned long n) = 0;
    virtual short sendString(const char* str) = 0;
    virtual short sendZString(const char* str) = 0;
    virtual short close() = 0;
    virtual short reset() = 0;
    virtual void cleanup() {}
    virtual short setName(const char*) { return 0; }
    virtual short setMode(short mode) { saveMode = mode; return mode; }
    virtual short getBytes(void*, unsigned long) { return 0; }
    virtual short getString(char* buf) { buf[0] = 0; return 0; }
    virtual short getVal(char* buf, short) { buf[0] = 0; return 0; }
    virtual short good() { return 1; }
    // Abandons what a write port wrote since it was opened (see diskPrt).
    virtual void discard() {}

    int32_t errorCode = 0;
    short saveMode = 1;  // file ports: 0 read, 1 write, 2 append
};

// A port over one file on disk, opened in binary mode according to
// saveMode (0 read, the file must exist; 1 write, created or replaced;
// 2 append, created if missing). Read operations report stream failures
// through their result only.
//
// A write port writes through the safe output (streams/safeout.h): its file
// is complete only when close() succeeds, which puts it in place; discard()
// or the destructor of a port that was not closed leaves the file as it was
// before the port was opened. A write port logs the first failure once as
// "Cannot write output file: NAME (reason)".
class diskPrt : public socket {
public:
    diskPrt(const char* name, short autoNum);
    ~diskPrt() override = default;
    diskPrt(const diskPrt&) = delete;
    diskPrt& operator=(const diskPrt&) = delete;

    // The argument is ignored: the port opens its own file name.
    short open(const char* name) override;
    short sendBytes(const void* buf, unsigned long n) override;
    short sendString(const char* str) override;
    short sendZString(const char* str) override;
    // Read port: closes the file. Write port: completes the output (0), or
    // discards it and gives 1 when any write, the close or the renaming
    // failed.
    short close() override;
    void discard() override;
    short reset() override { return 0; }
    short setName(const char* name) override;
    // Non-zero when fewer than n bytes could be read.
    short getBytes(void* buf, unsigned long n) override;
    // Skips white space and reads one word (at most kMaxWord characters;
    // buf holds kMaxWord + 1 bytes).
    short getString(char* buf) override;
    short good() override;

    // The file's DOS date and time as text, in one shared buffer that the
    // next call overwrites.
    char* getTimeStamp();
    CDosFile& getDosFile() { return mFileName; }
    const char* getFullName() const { return mFileName.getFullName(); }
    bool isOpen() const { return fp.is_open() || mOut.isOpen(); }

    static constexpr int kMaxWord = 255;

protected:
    // open(), a write port's output given what was just found about its name
    // (see CSafeOutput::open).
    short openPort(const COutputFacts* known);
    // Logs the failure of the output once per opening; returns 1.
    short reportWriteFault(int err);

    std::fstream fp;
    CSafeOutput mOut;
    bool mFaultShown = false;
    CDosFile mFileName;
    short autoNum = 0;
};

// A block of memory with a running checksum (0xB1 XOR every byte written).
// Reads and writes never leave the block: a write past the capacity is
// reported and dropped, a read past what the block holds delivers zero bytes
// and sets a sticky error that good() reports.
//
// What the block holds is its first len bytes: the bytes written since the
// last reset, the block loaded by Serialize, or the first off bytes after
// setCurP(off). Both failures give a non-zero result; reset clears the error.
class memPrt : public socket {
public:
    explicit memPrt(long size);
    memPrt(char* buf, long size);
    memPrt(const memPrt& other);
    ~memPrt() override;
    memPrt& operator=(const memPrt& other);

    short open(const char*) override { return 0; }
    short sendBytes(const void* buf, unsigned long n) override;
    short sendString(const char* str) override;
    short sendZString(const char* str) override;
    short close() override { return 0; }
    short reset() override;
    void cleanup() override {}
    short getBytes(void* buf, unsigned long n) override;
    short getString(char* buf) override;
    short good() override { return mFailed ? 0 : 1; }

    void rewind() { curP = base; }
    void setCurP(long off);
    // Stores (dir != 0) or loads (dir == 0) the block as int32 length, the
    // data bytes and the checksum byte.
    short Serialize(socket& s, short dir);

    char* getBase() const { return base; }
    int32_t getLen() const { return len; }
    int32_t getBufSz() const { return bufSz; }
    long getOffset() const { return static_cast<long>(curP - base); }
    uint8_t getChkSm() const { return chkSm; }

private:
    void validate(unsigned long n);

    char* base = nullptr;
    char* curP = nullptr;
    int32_t bufSz = 0;
    int32_t len = 0;
    uint8_t chkSm = 0xB1;
    short deAlloc = 0;
    bool mFailed = false;
};

// Field codecs: one call per field, both directions (non-zero write, zero
// read), with the byte order named by the codec: `le` for the instrument
// files, `be` (sdf/sdfhdrs.h) for SDF. A value travels as its bytes in that
// order whatever the host's order is.
template <bool BigEndian> struct FieldCodec {
    static short bytes(socket& s, short dir, void* p, unsigned long n) {
        return dir ? s.sendBytes(p, n) : s.getBytes(p, n);
    }

    template <class U> static short uint(socket& s, short dir, U& v) {
        constexpr unsigned n = sizeof(U);
        unsigned char b[n];
        if (dir) {
            for (unsigned i = 0; i < n; ++i)
                b[BigEndian ? n - 1 - i : i] = static_cast<unsigned char>(static_cast<uint64_t>(v) >> (8 * i));
            return s.sendBytes(b, n);
        }
        std::memset(b, 0, sizeof b);
        short r = s.getBytes(b, n);
        uint64_t x = 0;
        for (unsigned i = 0; i < n; ++i) x |= static_cast<uint64_t>(b[BigEndian ? n - 1 - i : i]) << (8 * i);
        v = static_cast<U>(x);
        return r;
    }

    static short u8(socket& s, short dir, uint8_t& v) { return uint(s, dir, v); }
    static short u16(socket& s, short dir, uint16_t& v) { return uint(s, dir, v); }
    static short u32(socket& s, short dir, uint32_t& v) { return uint(s, dir, v); }
    static short u64(socket& s, short dir, uint64_t& v) { return uint(s, dir, v); }
    static short i8(socket& s, short dir, int8_t& v) { return viaBits<uint8_t>(s, dir, v); }
    static short i16(socket& s, short dir, int16_t& v) { return viaBits<uint16_t>(s, dir, v); }
    static short i32(socket& s, short dir, int32_t& v) { return viaBits<uint32_t>(s, dir, v); }
    static short f32(socket& s, short dir, float& v) { return viaBits<uint32_t>(s, dir, v); }
    static short f64(socket& s, short dir, double& v) { return viaBits<uint64_t>(s, dir, v); }

private:
    // Moves a signed or floating value through the unsigned integer of the
    // same size.
    template <class U, class T> static short viaBits(socket& s, short dir, T& v) {
        static_assert(sizeof(U) == sizeof(T), "codec width");
        U u;
        std::memcpy(&u, &v, sizeof u);
        short r = uint(s, dir, u);
        std::memcpy(&v, &u, sizeof u);
        return r;
    }
};

struct le : FieldCodec<false> {};
