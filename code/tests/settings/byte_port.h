// A byte port over a vector for the settings tests: writes append, reads
// consume from the front; a read past the end delivers zeros and fails the
// port for good.
#pragma once

#include <cstring>
#include <vector>

#include "streams/outp.h"

// Stands in for a real connection in the settings tests: the send methods grow data, getBytes
// reads it from pos, and both share one vector, so a test can preload bytes or inspect what was
// written. Reading moves pos without erasing anything.
class BytePort : public socket {
public:
    BytePort() = default;
    explicit BytePort(std::vector<unsigned char> bytes) : data(std::move(bytes)) {}

    short open(const char*) override { return 0; }
    short sendBytes(const void* buf, unsigned long n) override {
        const auto* p = static_cast<const unsigned char*>(buf);
        data.insert(data.end(), p, p + n);
        return 0;
    }
    short sendString(const char* s) override { return sendBytes(s, std::strlen(s)); }
    // The extra byte is the terminating NUL, which sendString leaves out.
    short sendZString(const char* s) override { return sendBytes(s, std::strlen(s) + 1); }
    short close() override { return 0; }
    // Rewinds reading alone: the bytes stay, and a failed port stays failed.
    short reset() override {
        pos = 0;
        return 0;
    }
    // With 3 bytes left and n = 4, the three are delivered, p[3] becomes 0 and the result is 1.
    // Later reads return 1 too, even if more bytes were appended.
    short getBytes(void* buf, unsigned long n) override {
        auto* p = static_cast<unsigned char*>(buf);
        for (unsigned long i = 0; i < n; ++i) {
            if (pos < data.size()) {
                p[i] = data[pos++];
            } else {
                p[i] = 0;
                failed = true;
            }
        }
        return failed ? 1 : 0;
    }
    short good() override { return failed ? 0 : 1; }

    std::size_t remaining() const { return data.size() - pos; }

    std::vector<unsigned char> data;
    std::size_t pos = 0;
    bool failed = false;
};

using Bytes = std::vector<unsigned char>;

// Little-endian images, worked out independently of the codecs.
inline Bytes le16(int v) {
    // Higher bits are dropped, so -1 gives FF FF and 40 gives 28 00.
    return {static_cast<unsigned char>(v & 0xFF), static_cast<unsigned char>((v >> 8) & 0xFF)};
}
// The wide parameter lets unsigned 32-bit values such as 4294967295 through unchanged.
inline Bytes le32(long long v) {
    Bytes b;
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
    return b;
}
inline Bytes leF32(float f) {
    unsigned char raw[4];
    std::memcpy(raw, &f, 4);
    return Bytes(raw, raw + 4);
}
inline Bytes leF64(double d) {
    unsigned char raw[8];
    std::memcpy(raw, &d, 8);
    return Bytes(raw, raw + 8);
}
inline Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
inline Bytes text(const char* s) { return Bytes(s, s + std::strlen(s)); }
