// Base of every writer: owns the port of its output file between openfile
// and finish.
//
// The output of a writer exists only once it is committed:
//   spit(name):  openfile(name); write through mSoc; ...; return commitfile();
//   run loop:    spit, then always finish().
// openfile starts a safe output (streams/safeout.h): a regular file is
// written to a hidden temporary beside its name, an appended file is
// appended to, a device or pipe is written directly. commitfile() completes
// it (renamed into place; each piece of a multi-disk output is already
// renamed when its disk is complete) and gives 0, or 1 after logging
// "Cannot write output file: NAME (reason)". finish() (and the destructor)
// discards whatever was not committed: the temporary is removed and an
// appended file is cut back to its length before this spit. So a spit that
// fails for any reason just returns non-zero without committing, and no
// partial output is left. Never open an output file in another way.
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

    // Writes the whole output file from the model and commits it: 0 success.
    virtual short spit(const char* fileName) = 0;
    // Discards an output that was not committed and frees the port; harmless
    // without one.
    virtual void finish();

    void setAppend(char a) { mAppend = static_cast<int8_t>(a); }
    // Opens name for writing (appending when set): 0 success, 1 failure
    // (already reported).
    short openfile(const char* name);
    // Completes the output opened by openfile: 0, or 1 when it cannot be
    // completed (reported; the output is then discarded), when a write or a
    // disk change failed before, and without a port.
    short commitfile();
    // Shows label + value on the screen and writes it with CR LF to the
    // file; text beyond kHeadLineMax characters is cut.
    short dumpHeadStr(const char* label, const char* value);

    static constexpr int kHeadLineMax = 277;

protected:
    userdiskPrt* mSoc = nullptr;
    int8_t mAppend = 0;
};
