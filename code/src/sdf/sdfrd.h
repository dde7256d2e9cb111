// Reader of SDF files (revision 2 or 3) into a display, and the test that
// tells an SDF file.
#pragma once

#include "model/filekind.h"
#include "sdf/sdfhdrs.h"
#include "streams/flrd.h"

class userdiskPrt;

class CSdfReader : public CFileReader {
public:
    // eFindFirst positions the file at the record's offset first; eFindNext
    // reads the record that follows the one read last.
    enum ESearchMode { eFindFirst = 0, eFindNext = 1 };

    CSdfReader();
    ~CSdfReader() override = default;

    // Reads the file into TraceLord and the parameter objects: 0 the
    // display is in memory; non-zero failed (logged).
    short fetch(const char* inName) override;

    // 1 when the open file, from its current position, is an SDF file of
    // revision 3 or lower: type becomes eSDF_v3Fl for revision 3 and
    // eSDF_v2Fl for lower ones. 0 otherwise (type unchanged).
    static short isSdfFile(userdiskPrt* port, CFileKinds::EFileType& type);
    // The test of identification: the same over the n bytes at head (the
    // format identifier and the file header).
    static short isSdfHead(const unsigned char* head, unsigned long n, CFileKinds::EFileType& type);
    // Reads the file header that follows the format identifier (from file
    // offset 2): record type 10, size 64 or 80; a revision-2 header gets its
    // revision-3 fields set. 0 success.
    static short readFileHdr(userdiskPrt* port, SDF_FILE_HDR& hdr);

    // The records of the open file into mSdf: file, measurement, data and
    // vector headers, the channel records the vector names, the scan
    // structure and its value. 0 success.
    short readSdfHdrs();
    // Where the record of a code starts (offset) and how much of it the
    // program knows (size); 0, or 1 for a code that is not 11 to 17 or a
    // record the file header counts none of.
    short setUpFieldInfo(short recordType, ESearchMode mode, long& offset, long& size);
    // Reads the known part of one record into mSdf and checks its code; the
    // rest of a longer record is skipped. 0 success.
    short findHeader(short recordType, ESearchMode mode);
    // The first scan value behind the scan structure into mScanBuf.
    short readVarLenScanVar();
    short doFFTTrace();
    short doHistTrace();
    // Reads count points of y data (rotated by `rotate` points), converts
    // them and hands them to TraceLord. 0 success.
    short handDataToTrcMgr(short count, short rotate);

    const CSdfHdrs& sdf() const { return mSdf; }

protected:
    CSdfHdrs mSdf;
    long mFileSize = 0;
    long mDataPos = 0;   // first byte behind the known part of the record read last
    long mNextPos = 0;   // first byte behind the whole record read last
};
