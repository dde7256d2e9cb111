#include "display/trcwrt.h"

CTraceWriter* CTraceWriter::create(COptionMgr::EFileType, CFileReader*) { return nullptr; }

short CTraceWriter::spit(const char*) { return 1; }

short CTraceWriter::setAsciiDataFileName(const char* asciiFN) {
    mAsciiInFile = asciiFN ? asciiFN : "";
    return 0;
}
