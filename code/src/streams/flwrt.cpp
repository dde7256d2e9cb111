#include "streams/flwrt.h"

#include <cstdio>
#include <cstring>

#include "base/errlog.h"

const char gEndFileLine[] = "\r\n";

CFileWriter::~CFileWriter() { CFileWriter::finish(); }

void CFileWriter::finish() { releaseFilePort(mSoc); }

short CFileWriter::openfile(const char* name) {
    CFileWriter::finish();
    mSoc = openFilePort(name, mAppend ? 2 : 1);
    return mSoc->good() ? 0 : 1;
}

short CFileWriter::commitfile() {
    // A port that failed (a write, or a disk change that was refused) holds
    // no complete output, whether or not its writer looked at every result.
    if (!mSoc || !mSoc->good()) return 1;
    return mSoc->close() ? 1 : 0;
}

short CFileWriter::dumpHeadStr(const char* label, const char* value) {
    char line[kHeadLineMax + 3];
    int n = std::snprintf(line, kHeadLineMax + 1, "%s%s", label ? label : "", value ? value : "");
    if (n < 0) n = 0;
    // snprintf returns the length the full text would have had, so 300 characters give 300 and are
    // cut to 277.
    if (n > kHeadLineMax) n = kHeadLineMax;
    line[n] = 0;
    elog << scrnOnly << line << endl;
    std::memcpy(line + n, gEndFileLine, 2);
    if (!mSoc) return 1;
    return mSoc->sendBytes(line, static_cast<unsigned long>(n) + 2);
}
