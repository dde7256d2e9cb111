// Base of every reader: owns the port of its input file between openfile
// and finish.
#pragma once

#include "streams/disk_m.h"

class CFileReader {
public:
    CFileReader() = default;
    virtual ~CFileReader();
    CFileReader(const CFileReader&) = delete;
    CFileReader& operator=(const CFileReader&) = delete;

    // Reads the whole input file into the model: 0 success.
    virtual short fetch(const char* fileName) = 0;
    // Closes a good port and frees it; harmless without one.
    virtual void finish();

    // Opens name for reading: 0 success, 1 failure (already reported).
    short openfile(const char* name);

protected:
    userdiskPrt* mSoc = nullptr;
};

// A reader that hands out several traces, one at a time, into the display
// in memory (a waterfall). A writer that writes one dataset per trace pulls
// them through this, without knowing the file they come from.
class CTraceSeriesReader : public CFileReader {
public:
    // Traces still to hand out.
    virtual short getTrcToRead() const = 0;
    // Loads the next trace into the display: 1 when none is left, else the
    // status of loading it.
    virtual short fetchNextTrc() = 0;
};
