// A byte port over a vector for the settings tests: writes append, reads
// consume from the front; a read past the end delivers zeros and fails the
// port for good.
#pragma once

#include <cstring>
#include <vector>

#include "streams/outp.h"
#include "support/bytes.h"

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

using Bytes = bytes::Bytes;

// Little-endian images, worked out independently of the codecs.
using bytes::cat;
using bytes::le16;
using bytes::le32;
using bytes::leF32;
using bytes::leF64;
using bytes::text;
