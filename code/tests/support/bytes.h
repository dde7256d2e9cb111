// Byte builders and readers for test fixtures, little-endian (instrument
// files) and big-endian (SDF): the one set that every builder in this
// folder and every test uses, worked out from the byte order alone and
// sharing nothing with the production codecs.
//
// The put* appenders work on any byte container (std::vector<uint8_t> or
// std::string); the value forms return Bytes unless another container is
// named (le16<std::string>(7)).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace bytes {

using Bytes = std::vector<uint8_t>;

// ---- appenders ------------------------------------------------------------
template <class C> void put8(C& b, uint32_t v) { b.push_back(static_cast<typename C::value_type>(v & 0xFF)); }
// Taking int32_t lets callers pass signed values as well as unsigned ones up to 65535; bits above
// the low 16 are dropped. The cast comes before the shift so that a negative value shifts as
// unsigned: -2 is 0xFFFFFFFE and appends FE FF.
template <class C> void put16(C& b, int32_t v) {
    put8(b, static_cast<uint32_t>(v));
    put8(b, static_cast<uint32_t>(v) >> 8);
}
// put8 masks each shifted value to its low byte, so 0x01020304 appends 04 03 02 01.
template <class C> void put32(C& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) put8(b, v >> (8 * i));
}
template <class C> void put64(C& b, uint64_t v) {
    for (int i = 0; i < 8; ++i) put8(b, static_cast<uint32_t>(v >> (8 * i)));
}
// Copies the bit pattern instead of converting the number, so NaN payloads and the sign of zero
// survive: 1.0f is 0x3F800000 and appends 00 00 80 3F.
template <class C> void putF32(C& b, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    put32(b, u);
}
template <class C> void putF64(C& b, double d) {
    uint64_t u;
    std::memcpy(&u, &d, 8);
    put64(b, u);
}
template <class C> void putBe16(C& b, int32_t v) {
    put8(b, static_cast<uint32_t>(v) >> 8);
    put8(b, static_cast<uint32_t>(v));
}
// Counts down so that the top byte goes first: 0x01020304 appends 01 02 03 04.
template <class C> void putBe32(C& b, uint32_t v) {
    for (int i = 3; i >= 0; --i) put8(b, v >> (8 * i));
}
template <class C> void putBe64(C& b, uint64_t v) {
    for (int i = 7; i >= 0; --i) put8(b, static_cast<uint32_t>(v >> (8 * i)));
}
template <class C> void putBeF32(C& b, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    putBe32(b, u);
}
template <class C> void putBeF64(C& b, double d) {
    uint64_t u;
    std::memcpy(&u, &d, 8);
    putBe64(b, u);
}
// Text without terminator.
template <class C> void putText(C& b, const char* s) { b.insert(b.end(), s, s + std::strlen(s)); }
// The two containers may differ in type, but v must not be b itself, because insert may not take a
// range from its own container.
template <class C, class D> void putBytes(C& b, const D& v) { b.insert(b.end(), v.begin(), v.end()); }

// ---- values -----------------------------------------------------------------
template <class C = Bytes> C le16(int32_t v) { C b; put16(b, v); return b; }
// int64_t holds every int32_t and every uint32_t, so both -1 and 0xFFFFFFFF can be passed, and
// both give FF FF FF FF.
template <class C = Bytes> C le32(int64_t v) { C b; put32(b, static_cast<uint32_t>(v)); return b; }
template <class C = Bytes> C leF32(float v) { C b; putF32(b, v); return b; }
template <class C = Bytes> C leF64(double v) { C b; putF64(b, v); return b; }
template <class C = Bytes> C be16(int32_t v) { C b; putBe16(b, v); return b; }
template <class C = Bytes> C be32(int64_t v) { C b; putBe32(b, static_cast<uint32_t>(v)); return b; }
template <class C = Bytes> C beF32(float v) { C b; putBeF32(b, v); return b; }
template <class C = Bytes> C beF64(double v) { C b; putBeF64(b, v); return b; }

// Joins the parts in the order given; an empty part adds nothing.
inline Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes b;
    for (const Bytes& p : parts) putBytes(b, p);
    return b;
}
// Stops at the first zero byte, so text with embedded zeros has to be built another way.
inline Bytes text(const char* s) { return Bytes(s, s + std::strlen(s)); }
// Takes the length from the container, so zero bytes are kept.
inline std::string str(const Bytes& b) { return std::string(b.begin(), b.end()); }

// ---- readers (bounds-checked) ---------------------------------------------
template <class C> uint32_t byteAt(const C& b, size_t at) { return static_cast<uint8_t>(b.at(at)); }
// byteAt reads through at(), so an offset past the end throws std::out_of_range instead of reading
// stray memory.
template <class C> uint16_t rd16(const C& b, size_t at) {
    return static_cast<uint16_t>(byteAt(b, at) | byteAt(b, at + 1) << 8);
}
// byteAt returns uint32_t, which keeps the shift by 24 unsigned when the top byte is 0x80 or more.
template <class C> uint32_t rd32(const C& b, size_t at) {
    return byteAt(b, at) | byteAt(b, at + 1) << 8 | byteAt(b, at + 2) << 16 | byteAt(b, at + 3) << 24;
}
// Bytes FE FF read as 0xFFFE and come back as -2.
template <class C> int16_t rdI16(const C& b, size_t at) { return static_cast<int16_t>(rd16(b, at)); }
template <class C> uint16_t rdBe16(const C& b, size_t at) {
    return static_cast<uint16_t>(byteAt(b, at) << 8 | byteAt(b, at + 1));
}
template <class C> uint32_t rdBe32(const C& b, size_t at) {
    return byteAt(b, at) << 24 | byteAt(b, at + 1) << 16 | byteAt(b, at + 2) << 8 | byteAt(b, at + 3);
}
// Inverse of putBeF32: the integer is put together first, then its bits are copied into the float
// unchanged.
template <class C> float rdBeF32(const C& b, size_t at) {
    const uint32_t u = rdBe32(b, at);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

}  // namespace bytes
