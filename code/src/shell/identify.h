// Identification of a file from its first bytes: the tests of every kind,
// registered in one list and tried in its order. The run loop identifies its
// input through the input's port, the output checks identify existing files
// silently from their bytes; both read the same tests.
#pragma once

#include <cstdint>

#include "model/filekind.h"

class userdiskPrt;

// What identification finds (the result codes of identifyInFile).
enum EIdResult : int16_t {
    eIdOk = 0,
    eIdNoFile = 1,
    eIdOutOfSequence = 2,  // a multi-disk piece that is not the first
    eIdUnknown = 3,
    eIdBadMultiDiskHeader = 4  // disk 1 of a multi-disk file, no instrument header behind it
};

struct CIdentity {
    EIdResult result = eIdUnknown;
    CFileKinds::EFileType type = CFileKinds::eUnknownType;  // set with eIdOk
    bool multiDisk = false;  // the file starts with the header of disk 1
};

// The bytes identification looks at.
constexpr unsigned long kIdHeadSize = 128;

// Identifies a file from its first n bytes (n at most kIdHeadSize counts).
CIdentity identifyHead(const unsigned char* head, unsigned long n);
// Identifies the file that port (open for reading) holds, from its start.
// The instrument header behind the header of disk 1 is read through the
// port, across disks when it spans them. Silent.
CIdentity identifyPort(userdiskPrt& port);
