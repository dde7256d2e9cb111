#include "streams/flrd.h"

CFileReader::~CFileReader() { CFileReader::finish(); }

void CFileReader::finish() {
    if (!mSoc) return;
    if (mSoc->good()) mSoc->close();
    delete mSoc;
    mSoc = nullptr;
}

short CFileReader::openfile(const char* name) {
    CFileReader::finish();
    mSoc = new userdiskPrt(name, "");
    mSoc->setMode(0);
    mSoc->open(100UL);
    return mSoc->good() ? 0 : 1;
}
