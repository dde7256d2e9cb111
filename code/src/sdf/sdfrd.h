// Reader of SDF files, and the test that tells an SDF file.
#pragma once

#include "model/filekind.h"
#include "sdf/sdfhdrs.h"
#include "streams/flrd.h"

class userdiskPrt;

class CSdfReader : public CFileReader {
public:
    CSdfReader() = default;
    ~CSdfReader() override = default;

    short fetch(const char* inName) override;

    // 1 when the open file, from its current position, is an SDF file of
    // revision 3 or lower: type becomes eSDF_v3Fl for revision 3 and
    // eSDF_v2Fl for lower ones. 0 otherwise (type unchanged).
    static short isSdfFile(userdiskPrt* port, CFileKinds::EFileType& type);
    // Reads the file header that follows the format identifier (from file
    // offset 2): record type 10, size 64 or 80; a revision-2 header gets its
    // revision-3 fields set. 0 success.
    static short readFileHdr(userdiskPrt* port, SDF_FILE_HDR& hdr);

protected:
    CSdfHdrs mSdf;
};
