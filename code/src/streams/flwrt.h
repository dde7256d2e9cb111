// Base of every writer: owns the port of its output file between openfile
// and finish.
#pragma once

#include "streams/disk_m.h"

// The line end of every text output line: CR LF.
extern const char gEndFileLine[];

class CFileWriter {
public:
    CFileWriter() = default;
    virtual ~CFileWriter();
    CFileWriter(const CFileWriter&) = delete;
    CFileWriter& operator=(const CFileWriter&) = delete;

    // Writes the whole output file from the model: 0 success.
    virtual short spit(const char* fileName) = 0;
    // Closes a good port and frees it; harmless without one.
    virtual void finish();

    void setAppend(char a) { mAppend = static_cast<int8_t>(a); }
    // Opens name for writing (appending when set): 0 success, 1 failure
    // (already reported).
    short openfile(const char* name);
    // Shows label + value on the screen and writes it with CR LF to the
    // file; text beyond kHeadLineMax characters is cut.
    short dumpHeadStr(const char* label, const char* value);

    static constexpr int kHeadLineMax = 277;

protected:
    userdiskPrt* mSoc = nullptr;
    int8_t mAppend = 0;
};
