// Test-side builder of Capture and Arb-waveform files.
//
// Lays a file out byte by byte from the file layout alone, sharing no code
// with the production reader and writer:
//
//   offset  size           field                            Built::at()
//   0       20             disk header: "QVI" 1A 00 00,     "mdh", "totBytes",
//                          int16 diskCnt, uint32 totBytes,  "curOffset",
//                          int32 curOffset, uint32 room     "diskRoom"
//   20      23             "QV415 Cap/Arb File" 1A "v1",    "fileHeader",
//                          int16 type 1                     "fileType"
//   43      4              int32 L                          "descLen"
//   47      26             lenKpts base sampleFreq ch1 ch2  "desc", "lenKpts"
//                          (int16 each), time (14 bytes),   "time"
//                          hasTach (int16)
//   73      2              int16 buffer type                "bufType"
//   75      L - 28         further description bytes
//   47 + L  1              0xB1 XOR the L description bytes "checksum"
//   48 + L  lenKpts*4096   int32 samples, little-endian     "samples"
//   end     1              0x0A                             "end"
//
// Damage: the public fields replace single values (storedDescLen,
// checksum, totBytes, fileType, heading, endByte); samples shorter than the
// record are padded with zeros, longer ones are written as they are, so a
// file may hold more or fewer samples than its description says.
//
// split() cuts a built file into the pieces of a multi-disk file: piece k
// holds dataBytes[k] bytes of the logical stream behind its own disk header
// (the last piece takes the rest).
#pragma once

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/bytes.h"
#include "support/disk_header.h"

namespace capbuild {

using Bytes = bytes::Bytes;

using bytes::diskHeader;
using bytes::put16;
using bytes::put32;
using bytes::rd32;
using bytes::str;

// n samples spread over -2^30 ... 2^30, each unlike its neighbours, so
// that a sample out of place shows.
inline std::vector<int32_t> ramp(size_t n) {
    std::vector<int32_t> s(n);
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<int32_t>((i * 2654435761u) & 0x7FFFFFFF) - 0x40000000;
    return s;
}

struct Built {
    Bytes bytes;
    std::map<std::string, size_t> offsets;
    size_t at(const std::string& name) const { return offsets.at(name); }
    std::string str() const { return std::string(bytes.begin(), bytes.end()); }
};

// A 14-byte save time: sec, sec, min, min, hrs, hrs, weekday, day, month,
// year since 1900, then two zero words.
inline Bytes saveTime(int hrs, int min, int sec, int day, int month, int year) {
    return {static_cast<uint8_t>(sec), static_cast<uint8_t>(sec), static_cast<uint8_t>(min),
            static_cast<uint8_t>(min), static_cast<uint8_t>(hrs), static_cast<uint8_t>(hrs),
            3, static_cast<uint8_t>(day), static_cast<uint8_t>(month), static_cast<uint8_t>(year),
            0, 0, 0, 0};
}

struct Builder {
    int16_t lenKpts = 2;
    int16_t base = 1;
    int16_t sampleFreq = 19;
    int16_t chRng[2] = {0, 0};
    Bytes time = saveTime(14, 5, 9, 7, 3, 98);
    int16_t hasTach = 0;
    int16_t bufType = 0;
    Bytes extraDesc;               // description bytes beyond the 28 used
    std::vector<int32_t> samples;  // padded with zeros to the record

    // Damage.
    std::optional<int32_t> storedDescLen;
    std::optional<uint8_t> checksum;
    std::optional<uint32_t> totBytes;
    uint32_t diskRoom = 0x7FFFFFFF;  // of the first disk header
    int16_t fileType = 1;
    std::string heading = std::string("QV415 Cap/Arb File\x1Av1", 21);
    bool endByte = true;
    // Number of description bytes kept (fewer than 28 makes a short block).
    std::optional<size_t> descKeep;

    // The record: what the description states.
    size_t recordSamples() const { return lenKpts > 0 ? static_cast<size_t>(lenKpts) * 1024 : 0; }

    Built build() const {
        Built f;
        Bytes desc;
        put16(desc, lenKpts);
        put16(desc, base);
        put16(desc, sampleFreq);
        put16(desc, chRng[0]);
        put16(desc, chRng[1]);
        desc.insert(desc.end(), time.begin(), time.end());
        put16(desc, hasTach);
        put16(desc, bufType);
        desc.insert(desc.end(), extraDesc.begin(), extraDesc.end());
        if (descKeep && *descKeep < desc.size()) desc.resize(*descKeep);

        std::vector<int32_t> s = samples;
        if (s.size() < recordSamples()) s.resize(recordSamples(), 0);

        const uint32_t length = static_cast<uint32_t>(20 + 23 + 4 + desc.size() + 1 + 4 * s.size() + (endByte ? 1 : 0));
        f.offsets["mdh"] = 0;
        f.offsets["totBytes"] = 8;
        f.offsets["curOffset"] = 12;
        f.offsets["diskRoom"] = 16;
        f.bytes = diskHeader(1, totBytes ? *totBytes : length, 0, diskRoom);
        f.offsets["fileHeader"] = f.bytes.size();
        f.bytes.insert(f.bytes.end(), heading.begin(), heading.end());
        f.offsets["fileType"] = f.bytes.size();
        put16(f.bytes, fileType);
        f.offsets["descLen"] = f.bytes.size();
        put32(f.bytes, static_cast<uint32_t>(storedDescLen ? *storedDescLen : static_cast<int32_t>(desc.size())));
        f.offsets["desc"] = f.offsets["lenKpts"] = f.bytes.size();
        f.offsets["time"] = f.bytes.size() + 10;
        f.offsets["bufType"] = f.bytes.size() + 26;
        f.bytes.insert(f.bytes.end(), desc.begin(), desc.end());
        uint8_t sum = 0xB1;
        for (uint8_t b : desc) sum ^= b;
        f.offsets["checksum"] = f.bytes.size();
        f.bytes.push_back(checksum ? *checksum : sum);
        f.offsets["samples"] = f.bytes.size();
        for (int32_t v : s) put32(f.bytes, static_cast<uint32_t>(v));
        f.offsets["end"] = f.bytes.size();
        if (endByte) f.bytes.push_back(0x0A);
        return f;
    }
};

// Where two files first differ ("same" when they do not), to name the
// field in a failure.
inline std::string firstDifference(const std::string& a, const std::string& b) {
    size_t n = std::min(a.size(), b.size()), i = 0;
    while (i < n && a[i] == b[i]) ++i;
    if (i == n && a.size() == b.size()) return "same";
    return "differ at offset " + std::to_string(i) + " (sizes " + std::to_string(a.size()) + ", " +
           std::to_string(b.size()) + ")";
}

// The pieces of a multi-disk file: the logical stream of the one-disk file
// f (everything after its disk header) cut after dataBytes[0],
// dataBytes[1], ... bytes; every piece starts with a disk header that
// carries its number, f's totBytes, its stream offset and its room
// (rooms[k], or the bytes it holds when rooms is shorter).
inline std::vector<Bytes> split(const Built& f, const std::vector<size_t>& dataBytes,
                                const std::vector<uint32_t>& rooms = {}) {
    const uint32_t tot = rd32(f.bytes, 8);
    std::vector<Bytes> pieces;
    size_t at = 20;
    for (size_t k = 0; at < f.bytes.size() || k == 0; ++k) {
        size_t n = k < dataBytes.size() ? dataBytes[k] : f.bytes.size() - at;
        if (n > f.bytes.size() - at) n = f.bytes.size() - at;
        uint32_t room = k < rooms.size() ? rooms[k] : static_cast<uint32_t>(n);
        Bytes p = diskHeader(static_cast<int16_t>(k + 1), tot, static_cast<int32_t>(at - 20), room);
        p.insert(p.end(), f.bytes.begin() + static_cast<long>(at), f.bytes.begin() + static_cast<long>(at + n));
        pieces.push_back(p);
        at += n;
    }
    return pieces;
}

}  // namespace capbuild
