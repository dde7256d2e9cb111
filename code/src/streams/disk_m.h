// The common header of instrument files, fixed identification texts, the
// user-math test, and files split over several disks.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "streams/outp.h"

enum QV415filetype : int16_t {
    unknownFileType = -1,
    TraceFile = 0,
    CapArbFile = 1,
    WaterFallFile = 2,
    SettingsFile = 3
};

// Identification texts by file type: 18 characters, 0x1A, "v1" (21 bytes,
// no terminator in the file).
extern const char* const FileHeadingStrs[4];
// The older model's Display-file identification; accepted for type 0 when
// reading, never written.
extern const char qv410DispHdr[];

// 23: the identification text and the int16 type.
unsigned long getFileHeaderSize();
// Writes id (dir != 0, result 0) or reads strlen(id) bytes and compares them
// (0 equal, 1 different or short).
short SerializeStrID(socket& so, const char* id, short dir);
// Writes the header of type, or reads and checks one and returns its type
// (unknownFileType and result 1 when it is not a valid header).
short SerializeFileHeader(socket& so, QV415filetype& type, short dir);
// The test of identification for instrument files of both models: the type
// of the common header at the start of the n bytes at head, or
// unknownFileType.
QV415filetype commonHeaderType(const unsigned char* head, unsigned long n);
// 1 for the user-math measurement codes, else 0.
short isUserMathFunc(short meas);

// The 20-byte header at the start of every disk of a multi-disk file.
struct MultiDiskHeader {
    char idstr[6];
    int16_t diskCnt;
    uint32_t totBytes;
    int32_t curOffset;
    uint32_t diskRoom;

    static constexpr unsigned long kSize = 20;
    // The fields in file order, both directions (non-zero write).
    short Serialize(socket& s, short dir);
    void encode(unsigned char out[kSize]) const;
    void decode(const unsigned char in[kSize]);
    bool hasId() const;
};

// "QVI", 0x1A, 0, 0.
extern const char gRootHeadIDStr[6];

// What a multi-disk header says about the file it starts.
enum EDiskStart : int8_t {
    eNoDiskHeader,  // no multi-disk header (or fewer bytes than one)
    eFirstDisk,     // disk 1 at offset 0: the start of a multi-disk file
    eLaterDisk      // a multi-disk file, but not its first piece
};
// The test of identification for multi-disk files, over the n bytes at
// head; h (when given) receives the header.
EDiskStart diskHeaderStart(const unsigned char* head, unsigned long n, MultiDiskHeader* h = nullptr);
// Disk 1, 512 bytes, offset 0, room 0x7FFFFFFF.
extern const MultiDiskHeader gRootHeader;

// Results of the port calls beyond 0 (success) and 1 (failure).
enum EPortStatus : short {
    eDiskOutOfSequence = 2,  // makeMultiDisk: a multi-disk file, but not at disk 1
    eNoDiskRoom = 10,        // open: not enough room for the output
    eNoInputData = 11,       // open: the input is empty or missing
    eOutputReadOnly = 12,    // open: the output may not be written
    eAlreadyMultiDisk = 12   // the port is in multi-disk mode already
};
// Results of getVal.
enum EValStatus : short { eValRead = 0, eValEnd = 1, eValStreamError = 2, eValTooLong = 3 };

// A file port that reads and writes files split over several disks. When
// the current disk is full or exhausted it closes the file, asks at the
// console for the next disk, checks the header of the inserted one and goes
// on. The next disk is the same path reopened, or, with QVT415_DISK_DIR set,
// the same file name in that disk's folder.
class userdiskPrt : public diskPrt {
public:
    userdiskPrt(const char* name, const char* ext);
    ~userdiskPrt() override = default;

    // Always 1: this port is opened with open(size).
    short open(const char* name) override;
    // 0 success; eNoDiskRoom for less room than size bytes, eNoInputData,
    // eOutputReadOnly; else the result of the file open.
    short open(unsigned long size);
    short writeRootHeader(unsigned long totBytes);
    short readRootHeader();
    // 0 a multi-disk file at disk 1, offset 0; 1 not one;
    // eDiskOutOfSequence one, but out of sequence; eAlreadyMultiDisk.
    short makeMultiDisk();

    short sendBytes(const void* buf, unsigned long n) override;
    short getBytes(void* buf, unsigned long n) override;
    // A write port completes the piece on the current disk (see diskPrt).
    short close() override;
    void discard() override;
    short reset() override;
    void cleanup() override;
    short good() override;
    // One text value, separators space, comma, newline, tab and carriage
    // return: eValRead, eValEnd at the end of file (buf holds what was read,
    // maybe empty), eValStreamError, eValTooLong for more than n - 1
    // characters.
    short getVal(char* buf, short n) override;

    short getNewDisk(short prompt);
    short getNextDisk(short prompt);
    void setOffset(long off);

    // Shows msg1, msg2 (when not empty) and "Continue? (y/n) " on the screen
    // and reads one line of the console input: 1 for an answer starting with
    // "y" or "Y", 0 otherwise and at the end of input.
    static short Confirmation(const char* msg1, const char* msg2);
    // The console input Confirmation reads (standard input by default).
    static void setConsoleInput(std::istream* in);

    const MultiDiskHeader& getHeader() const { return mMdh; }
    bool isMultiDisk() const { return mMultiDisk != 0; }

protected:
    // Points the port at the file of disk n when disk folders are in use
    // (creating the folder when writing).
    void pointAtDisk(int n);
    // Opens a write-mode file whose opening was put off until its first
    // use, so that a file that goes into disk folders never leaves an empty
    // file at the given path.
    short openPending();

    MultiDiskHeader mMdh;
    int8_t mMultiDisk = 0;
    // Bytes that a single-file output may still take when QVT415_DISK_ROOM
    // sets the room of the disk (-1: no such limit), and whether the output
    // ran out of it.
    int64_t mRoomLeft = -1;
    bool mRoomFull = false;
    std::string ext;
    std::string mGivenName;
    bool mPendingOpen = false;
};

// The port of a reader's or writer's file: a new port over name opened in
// mode (0 read, 1 write, 2 append); good() tells whether it opened.
userdiskPrt* openFilePort(const char* name, short mode);
// Frees a port: a read port is closed, a write port discards what was not
// completed by close(); harmless when there is none.
void releaseFilePort(userdiskPrt*& port);
