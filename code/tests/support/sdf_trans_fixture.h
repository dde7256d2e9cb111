// Test-side helpers of the SDF group translation tests: a display loaded
// from a Display-file image built by dispfile::Builder, the record set the
// translation writes from it, and a record set read back into the settings.
//
// Typical use:
//   dispfile::Builder b;
//   b.measurement(2);
//   ASSERT_EQ(sdftest::loadDisplay(b), 0);
//   sdftest::Written w = sdftest::writeSet();
//   EXPECT_EQ(w.h.mMeasHdr.stopFreqIndex, 400);
//
//   CSdfHdrs h = sdftest::defaultSet();
//   h.mMeasHdr.measType = 3; ...
//   sdftest::ReadRun r = sdftest::readSet(h);
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include <vector>

#include "model/trace.h"
#include "sdf/sdftrans.h"
#include "sdf/sdfwrt.h"
#include "settings/actlist.h"
#include "settings/startup.h"
#include "streams/outp.h"
#include "support/bytes.h"
#include "support/dispfile_builder.h"
#include "support/scratch_dir.h"

namespace sdftest {

// Every list back to its defaults, as the run loop does before each file.
inline void resetSettings() {
    InitialLord.initialize();
    resetAllLists();
}

// Loads the built Display file into TraceLord and the parameters; the
// reader's status.
inline short loadDisplay(const dispfile::Builder& b) {
    resetSettings();
    const dispfile::ByteVec bytes = b.build().bytes;
    memPrt port(static_cast<long>(bytes.size()) + 1);
    port.sendBytes(bytes.data(), bytes.size());
    port.rewind();
    testing::internal::CaptureStdout();
    const short r = TraceLord.readTraceDataFile(port);
    testing::internal::GetCapturedStdout();
    return r;
}

struct Written {
    short status;
    CSdfHdrs h;
    std::string screen;
};

// The record set the translation fills from the display in memory.
inline Written writeSet() {
    Written w;
    testing::internal::CaptureStdout();
    w.status = CSdfTrans::translate(&w.h, CSdfTrans::ePaoToSdf);
    w.screen = testing::internal::GetCapturedStdout();
    return w;
}

// A record set as the reader leaves it for a file holding the default
// records; cases change the fields they are about.
inline CSdfHdrs defaultSet() {
    CSdfHdrs h;
    h.mFileHdr = CSdfTrans::sDefFileHdr;
    h.mMeasHdr = CSdfTrans::sDefMeasHdr;
    h.mDataHdr = CSdfTrans::sDefDataHdr;
    h.mVecHdr = CSdfTrans::sDefVecHdr;
    h.mChHdr[0] = CSdfTrans::sDefChHdr[0];
    h.mChHdr[1] = CSdfTrans::sDefChHdr[1];
    h.mScanHdr = CSdfTrans::sDefScanHdr;
    h.mScanBuf = 1.0;
    h.mXDataHdr = CSdfTrans::sDefXDataHdr;
    h.mYDataHdr = CSdfTrans::sDefYDataHdr;
    h.mChIndex = 0;
    return h;
}

struct WrittenFile {
    short status;
    std::vector<unsigned char> bytes;
};

// The SDF file the writer makes of the display in memory.
inline WrittenFile writeFile() {
    ScratchDir dir;
    CSdfWriter w;
    WrittenFile f;
    testing::internal::CaptureStdout();
    f.status = w.spit(dir.file("out.dat").c_str());
    w.finish();
    testing::internal::GetCapturedStdout();
    f.bytes = readAll(dir.file("out.dat"));
    return f;
}

// Big-endian values at a file offset.
inline int16_t be16At(const bytes::Bytes& b, size_t at) { return static_cast<int16_t>(bytes::rdBe16(b, at)); }
inline int32_t be32At(const bytes::Bytes& b, size_t at) { return static_cast<int32_t>(bytes::rdBe32(b, at)); }
inline float beF32At(const bytes::Bytes& b, size_t at) { return bytes::rdBeF32(b, at); }

struct ReadRun {
    short status;
    std::string screen;
};

// Translates the set into the settings (from defaults) and the display
// vector header.
inline ReadRun readSet(CSdfHdrs& h) {
    resetSettings();
    ReadRun r;
    testing::internal::CaptureStdout();
    r.status = CSdfTrans::translate(&h, CSdfTrans::eSdfToPao);
    r.screen = testing::internal::GetCapturedStdout();
    return r;
}

inline bool shows(const std::string& screen, const std::string& line) {
    return screen.find(line + "\n") != std::string::npos;
}

// Word i of the display's trace vector header.
inline int32_t vecWord(short i) { return TraceLord.getVecHdrField(i, 0); }
inline int32_t bitsOf(float f) {
    int32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// A frequency in counts of 1/4096 Hz on the 102.4 kHz base.
constexpr uint32_t counts(double hz) { return static_cast<uint32_t>(hz * 4096.0); }

}  // namespace sdftest
