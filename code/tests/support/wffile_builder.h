// Test-side builder of Waterfall files, byte by byte from the file layout
// alone (it shares no code with the production reader):
//
//   root header (20): "QVI" 1A 00 00, int16 disk 1, uint32 total length of
//                     the file, int32 offset 0, uint32 room of the disk
//   common header (23): "QV415 WaterFl File" 1A "v1", int16 2
//   settings block: int32 length, the bytes, checksum (0xB1 XOR the bytes):
//       uint32 D[2]; two channel headers of 262 bytes (uint32 nAvail,
//       int16 x-axis kind, 256 bytes of vector-header words); int16 G; the
//       14-byte save time; display 0's lists 1, 2, 3, 4 and its 47-byte
//       measurement definition; the same for display 1; lists 5, 7, 8
//   "WaterFall Headers:"
//   per channel with traces: ceil(nAvail / 204) blocks; one block; one
//   block per set bit of the basis map of G and the link mode
//   per channel with traces: "WaterFall Data:" and D[ch] x 8192 raw bytes
//   for channel A then B: "Measurement Vectors", int16 N, N traces of 32
//   int32 words (word 0 the point count) and the complex float32 points.
//
// The lists come from a dispfile::Builder per display (display[0] and
// display[1]), so every object has its default bytes unless a test sets it.
// Offsets of the sections are named in Built::offsets: root, fileHeader,
// block, block.D, block.hdr0, block.hdr1, block.G, block.time,
// block.d0:<heading>, block.md0, block.d1:<heading>, block.md1,
// block.s:<heading>, headersId, skipped, dataId0, raw0, dataId1, raw1,
// vectors0, count0, trace0.<k>, vectors1, count1, trace1.<k>, end.
//
//   wffile::Builder w;
//   w.display[0].measurement(0);
//   w.display[1].measurement(54);
//   w.traces[0] = wffile::rampTraces(50, 512);
//   dispfile::Built f = w.build();
//   auto pieces = wffile::splitPieces(f.bytes, {1000, 5000});  // three disks
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/disk_header.h"
#include "support/dispfile_builder.h"

namespace wffile {

using dispfile::ByteVec;

constexpr size_t kRootSize = bytes::kDiskHeaderSize;

// The memory-block frame: int32 length, bytes, checksum.
inline ByteVec block(const ByteVec& body) {
    ByteVec b;
    dispfile::put32(b, static_cast<uint32_t>(body.size()));
    dispfile::putBytes(b, body);
    dispfile::put8(b, dispfile::xorSum(body));
    return b;
}

inline ByteVec rootHeader(int16_t disk, uint32_t total, int32_t offset, uint32_t room) {
    return bytes::diskHeader(disk, total, offset, room);
}

// Trace k of n: point i = (1000 k + i + 1, -(k + 1)) times scale.
inline std::vector<std::vector<float>> rampTraces(int n, int points, float scale = 1.0f) {
    std::vector<std::vector<float>> t;
    for (int k = 0; k < n; ++k) {
        std::vector<float> v;
        for (int i = 0; i < points; ++i) {
            v.push_back(scale * static_cast<float>(1000 * k + i + 1));
            v.push_back(-scale * static_cast<float>(k + 1));
        }
        t.push_back(v);
    }
    return t;
}

// Basis blocks by measurement group, link mode off and on.
inline uint32_t basisBits(int g, bool linked) {
    static const uint32_t map[6][2] = {{0x3F, 0x7F}, {0x3F, 0xFF}, {0x3, 0x3}, {0xF, 0xF}, {0xF, 0xF}, {0xF, 0xF}};
    return map[g][linked ? 1 : 0];
}

class Builder {
public:
    dispfile::Builder display[2];
    std::vector<std::vector<float>> traces[2];  // 2 floats a point
    uint32_t rawBlocks[2] = {1, 2};              // D: raw blocks written
    std::optional<uint32_t> rawCountField[2];    // D as stored (default rawBlocks)
    std::optional<uint32_t> nAvailField[2];      // default: the traces stored
    std::optional<int16_t> countField[2];        // N of "Measurement Vectors"
    std::optional<int16_t> groupField;           // G (default display 0's group)
    std::optional<ByteVec> measDefField[2];      // 47 bytes (default: the measurement's row)
    std::optional<int32_t> word0[2];             // word 0 of every trace
    std::optional<int32_t> blockLenField;        // stored length of the settings block
    std::optional<uint32_t> totalField;          // totBytes of the root header
    // Edits the settings block before its length and checksum are taken;
    // offsets as in Built::offsets, counted from the start of the block.
    std::function<void(ByteVec&, const std::map<std::string, size_t>&)> patchBlock;
    ByteVec saveTime = {9, 9, 5, 5, 14, 14, 2, 3, 2, 97, 0, 0, 0, 0};  // 3 Feb 1997 14:05:09
    // Link mode (which basis blocks follow): default as display 0's filter
    // list stores it; a value here also goes into both filter lists.
    std::optional<bool> linked;

    dispfile::Built build() const {
        dispfile::Built f;
        ByteVec& b = f.bytes;
        auto mark = [&](const std::string& n) { f.offsets[n] = b.size(); };
        b.resize(kRootSize);  // filled at the end
        f.offsets["root"] = 0;
        mark("fileHeader");
        dispfile::putText(b, "QV415 WaterFl File\x1Av1");
        dispfile::put16(b, 2);

        // The settings block.
        ByteVec s;
        std::map<std::string, size_t> so;
        auto smark = [&](const std::string& n) { so[n] = s.size(); };
        smark("block.D");
        for (int c = 0; c < 2; ++c) dispfile::put32(s, rawCountField[c] ? *rawCountField[c] : rawBlocks[c]);
        for (int c = 0; c < 2; ++c) {
            smark("block.hdr" + std::to_string(c));
            dispfile::put32(s, nAvail(c));
            dispfile::put16(s, display[c].row().xAxis);
            for (int w = 0; w < 64; ++w) dispfile::put32(s, static_cast<uint32_t>(w));
        }
        smark("block.G");
        dispfile::put16(s, groupField ? *groupField : display[0].measGroup());
        smark("block.time");
        dispfile::putBytes(s, saveTime);
        for (int d = 0; d < 2; ++d) {
            const std::string k = std::to_string(d);
            for (const char* h : {"Filter List:", "Delay List:", "Meas Settings:", "View Settings:"}) {
                smark("block.d" + k + ":" + h);
                dispfile::putBytes(s, listOf(d, h));
            }
            smark("block.md" + k);
            dispfile::putBytes(s, measDefField[d] ? *measDefField[d] : dispfile::measDefBytes(display[d].row()));
        }
        for (const char* h : {"Source Settings:", "Input Settings:", "Trigger Settings:"}) {
            smark(std::string("block.s:") + h);
            dispfile::putBytes(s, display[0].listBytes(h));
        }
        if (patchBlock) patchBlock(s, so);
        mark("block");
        dispfile::put32(b, static_cast<uint32_t>(blockLenField ? *blockLenField : static_cast<int32_t>(s.size())));
        for (auto& kv : so) f.offsets[kv.first] = b.size() + kv.second;
        dispfile::putBytes(b, s);
        dispfile::put8(b, dispfile::xorSum(s));

        mark("headersId");
        dispfile::putText(b, "WaterFall Headers:");
        mark("skipped");
        for (int c = 0; c < 2; ++c)
            for (uint32_t k = 0; k < (nAvail(c) + 203) / 204; ++k) dispfile::putBytes(b, block(ByteVec(204 * 4, 0x11)));
        dispfile::putBytes(b, block(ByteVec(64, 0x22)));
        const int g = groupField ? *groupField : display[0].measGroup();
        for (uint32_t bits = basisBits(g >= 0 && g < 6 ? g : 0, isLinked()); bits; bits &= bits - 1)
            dispfile::putBytes(b, block(ByteVec(100, 0x33)));
        for (int c = 0; c < 2; ++c) {
            if (nAvail(c) == 0) continue;
            const std::string k = std::to_string(c);
            mark("dataId" + k);
            dispfile::putText(b, "WaterFall Data:");
            mark("raw" + k);
            b.insert(b.end(), static_cast<size_t>(rawBlocks[c]) * 8192, static_cast<uint8_t>(0x40 + c));
        }
        for (int c = 0; c < 2; ++c) {
            const std::string k = std::to_string(c);
            mark("vectors" + k);
            dispfile::putText(b, "Measurement Vectors");
            mark("count" + k);
            dispfile::put16(b, countField[c] ? *countField[c] : static_cast<int16_t>(traces[c].size()));
            for (size_t t = 0; t < traces[c].size(); ++t) {
                mark("trace" + k + "." + std::to_string(t));
                const std::vector<float>& v = traces[c][t];
                dispfile::put32(b, static_cast<uint32_t>(word0[c] ? *word0[c] : static_cast<int32_t>(v.size() / 2)));
                for (int w = 1; w < 32; ++w) dispfile::put32(b, w == 12 ? 4u : 0u);
                for (float x : v) dispfile::putF32(b, x);
            }
        }
        mark("end");
        const uint32_t total = totalField ? *totalField : static_cast<uint32_t>(b.size());
        ByteVec root = rootHeader(1, total, 0, static_cast<uint32_t>(b.size() - kRootSize));
        std::copy(root.begin(), root.end(), b.begin());
        return f;
    }

private:
    uint32_t nAvail(int c) const {
        return nAvailField[c] ? *nAvailField[c] : static_cast<uint32_t>(traces[c].size());
    }
    bool isLinked() const {
        if (linked) return *linked;
        dispfile::Builder copy = display[0];
        return dispfile::rd16(copy.objBytes("linkMode"), 0) != 0;
    }
    ByteVec listOf(int d, const char* heading) const {
        // The filter list carries the link mode as an index and its range.
        if (std::string(heading) == "Filter List:" && linked) {
            dispfile::Builder copy = display[d];
            copy.setRngEnum("linkMode", *linked ? 1 : 0, 0);
            return copy.listBytes(heading);
        }
        return display[d].listBytes(heading);
    }
};

// Cuts a file with a root header into the pieces of several disks: the
// logical stream (everything after the root header) ends disk k at stream
// offset ends[k]; each piece gets its own root header (disk number, the
// total of the whole, its offset, the bytes it holds).
inline std::vector<ByteVec> splitPieces(const ByteVec& whole, const std::vector<size_t>& ends) {
    const uint32_t total = dispfile::rd32(whole, 8);
    const size_t data = whole.size() - kRootSize;
    std::vector<ByteVec> pieces;
    size_t from = 0;
    for (size_t k = 0; k <= ends.size(); ++k) {
        const size_t to = k < ends.size() ? ends[k] : data;
        ByteVec p = rootHeader(static_cast<int16_t>(k + 1), total, static_cast<int32_t>(from),
                               static_cast<uint32_t>(to - from));
        p.insert(p.end(), whole.begin() + static_cast<long>(kRootSize + from),
                 whole.begin() + static_cast<long>(kRootSize + to));
        pieces.push_back(p);
        from = to;
    }
    return pieces;
}

}  // namespace wffile
