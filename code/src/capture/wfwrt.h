// Writers of waterfall files: the traces of one channel as ASCII text, and
// the byte copy that merges a file spread over several disks into one file
// or spreads one file over disks.
#pragma once

#include <cstdint>

#include "capture/wfrd.h"
#include "display/asctrwrt.h"
#include "streams/flrd.h"
#include "streams/flwrt.h"

// The traces the waterfall reader hands out, one after the other, each as
// the ASCII trace writer writes a display.
class CWfAsciiWriter : public CAsciiTraceWriter {
public:
    explicit CWfAsciiWriter(CWaterFallReader* reader) : mReader(reader) {}
    ~CWfAsciiWriter() override = default;

    short spit(const char* outName) override;
    // The display's header, then the channel and the first and last trace
    // index extracted.
    void writeHeader() override;
    // Every trace to read, each after its "Trace # " line when the header is
    // on: 0, or 1 when a trace could not be read or written.
    short writeData() override;
    void writeTraceHeader(short index);

private:
    CWaterFallReader* mReader;
};

// Reads a waterfall file as the bytes of its logical stream.
class CWfCopyReader : public CFileReader {
public:
    CWfCopyReader() = default;
    ~CWfCopyReader() override = default;

    // Opens the file and reads its multi-disk root header: 0 success; 1 for
    // a total that holds no data, or more than a one-disk file holds.
    short fetch(const char* fileName) override;
    // Total length of the file (root header included).
    uint32_t getNumBytes() const { return mTotLenBytes; }
    // The next n bytes of the stream: 0 success.
    virtual short fetchBytes(void* buffer, unsigned short n);

protected:
    uint32_t mTotLenBytes = 0;
};

// Writes the stream of a CWfCopyReader as a multi-disk file of the same
// total length, in chunks of at most kChunk bytes.
class CWfCopyWriter : public CFileWriter {
public:
    explicit CWfCopyWriter(CWfCopyReader* reader) : mReader(reader) {}
    ~CWfCopyWriter() override = default;

    short spit(const char* outName) override;

    static constexpr unsigned short kChunk = 30000;

private:
    CWfCopyReader* mReader;
};
