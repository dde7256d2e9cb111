/*
 * Holds at most one input port, released before each open and on destruction.
 */
#include "streams/flrd.h"

CFileReader::~CFileReader() { CFileReader::finish(); }

void CFileReader::finish() { releaseFilePort(mSoc); }

short CFileReader::openfile(const char* name) {
    CFileReader::finish();
    mSoc = openFilePort(name, 0);
    return mSoc->good() ? 0 : 1;
}
