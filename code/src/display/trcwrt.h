// Writer of instrument Display files and base of the writers of trace data.
#pragma once

#include <string>

#include "shell/optmgr.h"
#include "streams/flwrt.h"

class CTraceWriter : public CFileWriter {
public:
    CTraceWriter() = default;
    ~CTraceWriter() override = default;

    // A new writer for an output type, or null when there is none for it.
    static CTraceWriter* create(COptionMgr::EFileType type, CFileReader* reader);

    short spit(const char* fileName) override;

    // Remembers the /Q ASCII data file; 0.
    short setAsciiDataFileName(const char* asciiFN);

protected:
    std::string mAsciiInFile;
};
