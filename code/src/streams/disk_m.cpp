#include "streams/disk_m.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "base/errlog.h"
#include "base/platform.h"
#include "base/qv410.h"

// ------------------------------------------------------ common file header

const char* const FileHeadingStrs[4] = {
    "QV415 Display File\x1Av1",
    "QV415 Cap/Arb File\x1Av1",
    "QV415 WaterFl File\x1Av1",
    "QV415 Setting File\x1Av1",
};

const char qv410DispHdr[] = "QV410 Display File\x1Av1";

namespace {
constexpr std::size_t kHeadingLen = 21;
constexpr std::size_t kMaxStrID = 60;
// Ascending upper ends of runs of five codes; isUserMathFunc stops at the first entry not below
// its argument, so the order matters.
const int8_t usrFnLst[6] = {18, 32, 41, 52, 71, 86};
}  // namespace

unsigned long getFileHeaderSize() { return std::strlen(FileHeadingStrs[0]) + 2; }

short SerializeStrID(socket& so, const char* id, short dir) {
    std::size_t n = std::strlen(id);
    if (dir) {
        so.sendBytes(id, n);
        return 0;
    }
    if (n > kMaxStrID) n = kMaxStrID;
    char buf[kMaxStrID];
    if (so.getBytes(buf, n)) return 1;
    return std::memcmp(buf, id, n) == 0 ? 0 : 1;
}

// The common header: the identification text of the type (kHeadingLen
// bytes), then the type as int16.
short SerializeFileHeader(socket& so, QV415filetype& type, short dir) {
    char text[kHeadingLen];
    int16_t t = -1;
    if (dir) {
        if (type < TraceFile || type > SettingsFile) return 1;
        std::memcpy(text, FileHeadingStrs[type], kHeadingLen);
        t = type;
    }
    short r = le::bytes(so, dir, text, kHeadingLen);
    r |= le::i16(so, dir, t);
    if (dir) return 0;
    if (r == 0) {
        if (t >= 0 && t <= 3 && std::memcmp(text, FileHeadingStrs[t], kHeadingLen) == 0) {
            type = static_cast<QV415filetype>(t);
            return 0;
        }
        if (t == 0 && std::memcmp(text, qv410DispHdr, kHeadingLen) == 0) {
            type = TraceFile;
            return 0;
        }
    }
    type = unknownFileType;
    return 1;
}

QV415filetype commonHeaderType(const unsigned char* head, unsigned long n) {
    QV415filetype type = unknownFileType;
    if (!head) return type;
    unsigned char copy[kHeadingLen + 2];
    const unsigned long k = n < sizeof copy ? n : sizeof copy;
    std::memcpy(copy, head, k);
    memPrt m(reinterpret_cast<char*>(copy), static_cast<long>(k));
    m.setCurP(static_cast<long>(k));
    m.rewind();
    SerializeFileHeader(m, type, 0);
    return type;
}

short isUserMathFunc(short meas) {
    for (int8_t e : usrFnLst) {
        // For 30 the first entry reached is 32 and 32 - 30 = 2, giving 1; for 20 it is also 32,
        // but 12 is too far, giving 0.
        if (e >= meas) return (e - meas < 5) ? 1 : 0;
    }
    return 0;
}

// -------------------------------------------------------- multi-disk header

const char gRootHeadIDStr[6] = {'Q', 'V', 'I', 0x1A, 0, 0};
const MultiDiskHeader gRootHeader = {{'Q', 'V', 'I', 0x1A, 0, 0}, 1, 512, 0, 0x7FFFFFFF};

short MultiDiskHeader::Serialize(socket& s, short dir) {
    short r = le::bytes(s, dir, idstr, 6);
    r |= le::i16(s, dir, diskCnt);
    r |= le::u32(s, dir, totBytes);
    r |= le::i32(s, dir, curOffset);
    r |= le::u32(s, dir, diskRoom);
    return r;
}

void MultiDiskHeader::encode(unsigned char out[kSize]) const {
    memPrt m(reinterpret_cast<char*>(out), kSize);
    MultiDiskHeader h = *this;
    h.Serialize(m, 1);
}

void MultiDiskHeader::decode(const unsigned char in[kSize]) {
    unsigned char copy[kSize];
    std::memcpy(copy, in, kSize);
    memPrt m(reinterpret_cast<char*>(copy), kSize);
    m.setCurP(kSize);
    m.rewind();
    Serialize(m, 0);
}

bool MultiDiskHeader::hasId() const { return std::memcmp(idstr, gRootHeadIDStr, 5) == 0; }

EDiskStart diskHeaderStart(const unsigned char* head, unsigned long n, MultiDiskHeader* out) {
    if (!head || n < MultiDiskHeader::kSize) return eNoDiskHeader;
    MultiDiskHeader h;
    h.decode(head);
    if (!h.hasId()) return eNoDiskHeader;
    if (out) *out = h;
    return h.curOffset == 0 && h.diskCnt == 1 ? eFirstDisk : eLaterDisk;
}

// -------------------------------------------------------------- userdiskPrt

namespace {

std::istream* gConsoleIn = nullptr;

// Bytes a later disk keeps free, besides its header.
constexpr int64_t kDiskReserve = 1024;
// Room below which a new output disk counts as full.
constexpr int32_t kMinNewDiskRoom = 2048;

const char kNotFound[] = "Incorrect disk: File not found";
const char kOutOfSeq[] = "Incorrect disk: Out of sequence";

// Moves a stream offset on by n bytes (wrapping as the 32-bit field does).
void advance(int32_t& off, unsigned long n) {
    off = static_cast<int32_t>(static_cast<uint32_t>(off) + static_cast<uint32_t>(n));
}

// Clamps at 0 instead of wrapping to a huge unsigned room: 5000 less 1044 gives 3956, 1000 less
// 1044 gives 0.
uint32_t roomLess(int64_t room, int64_t less) {
    int64_t r = room - less;
    return r > 0 ? static_cast<uint32_t>(r) : 0;
}

// Moves n bytes at p through the pieces of a multi-disk file: each disk
// takes the room it has left, then endDisk closes it and nextDisk brings
// the next one, until the rest fits on the current disk.
template <class P, class Move, class EndDisk, class NextDisk>
short acrossDisks(MultiDiskHeader& h, P p, unsigned long n, Move move, EndDisk endDisk,
                  NextDisk nextDisk) {
    // With 100 bytes of room and n = 250, 100 go to this disk, 150 remain, and a next disk with
    // room 1000 takes them and keeps 850. A transfer that exactly fills the disk does not change
    // it; the next non-empty one does.
    while (n > h.diskRoom) {
        unsigned long take = h.diskRoom;
        short r = move(p, take);
        if (r) return r;
        r = endDisk();
        if (r) return r;
        // Offset and disk number move on before nextDisk, because getNewDisk writes them into the
        // new header and getNextDisk compares the inserted disk with them.
        advance(h.curOffset, take);
        n -= take;
        p += take;
        h.diskRoom = 0;
        h.diskCnt += 1;
        r = nextDisk();
        if (r) return r;
        // A disk with no room would never let the transfer end.
        if (h.diskRoom == 0) return 1;
    }
    advance(h.curOffset, n);
    h.diskRoom -= static_cast<uint32_t>(n);
    return move(p, n);
}

}  // namespace

// mGivenName keeps the original path, since setName replaces the current one with a disk's piece
// and each later piece is derived from the original.
userdiskPrt::userdiskPrt(const char* name, const char* e)
    : diskPrt(name, 0), mMdh(gRootHeader), ext(e ? e : ""), mGivenName(name ? name : "") {}

void userdiskPrt::setConsoleInput(std::istream* in) { gConsoleIn = in; }

short userdiskPrt::Confirmation(const char* msg1, const char* msg2) {
    elog << scrnOnly << msg1 << endl;
    if (msg2 && *msg2) elog << scrnOnly << msg2 << endl;
    elog << scrnOnly << "Continue? (y/n) " << endl;
    std::istream& in = gConsoleIn ? *gConsoleIn : std::cin;
    std::string line;
    if (!std::getline(in, line)) return 0;
    return (!line.empty() && (line[0] == 'y' || line[0] == 'Y')) ? 1 : 0;
}

void userdiskPrt::pointAtDisk(int n) {
    std::string path = platform::diskPiecePath(mGivenName, n);
    if (path.empty()) return;
    if (saveMode != 0) platform::makeDirs(platform::dirPart(path));
    setName(path.c_str());
}

short userdiskPrt::openPending() {
    if (!mPendingOpen) return 0;
    mPendingOpen = false;
    return diskPrt::open(nullptr);
}

short userdiskPrt::open(const char*) { return 1; }

short userdiskPrt::open(unsigned long size) {
    mPendingOpen = false;
    if (saveMode != 0) {
        std::string pattern;
        const bool inDiskDirs = platform::diskDirPattern(pattern);
        // The name and its folder are looked at once; every check below and
        // the opening of the output use what was found.
        COutputFacts facts;
        // The room is asked only of a folder that exists: a missing one is
        // reported as such.
        facts.folderName = platform::dirPart(mFileName.getFullName());
        const char* where = facts.folderName.empty() ? "." : facts.folderName.c_str();
        if (!inDiskDirs) {
            if (::stat(where, &facts.folder) != 0) return reportWriteFault(errno);
            if (::access(where, W_OK) != 0 && errno == EROFS) return reportWriteFault(EROFS);
            facts.folderKnown = true;
        }
        facts.look(mFileName.getFullName());
        if (static_cast<unsigned long>(mFileName.getRoomForFile(facts.exists, facts.st)) < size) {
            elog << scrnOnly << "Insufficient Disk Space:" << endl;
            return eNoDiskRoom;
        }
        if (mFileName.isReadOnly(facts.exists, facts.st)) {
            elog << scrnOnly << "File access denied: Process aborted" << endl;
            return eOutputReadOnly;
        }
        mMdh.totBytes = static_cast<uint32_t>(size);
        // A simulated disk holds the whole file: what an appended file holds
        // already counts.
        int64_t room = 0;
        mRoomLeft = -1;
        mRoomFull = false;
        if (platform::diskRoomOverride(room)) {
            const int64_t own = saveMode == 2 && facts.exists && S_ISREG(facts.st.st_mode) ? facts.st.st_size : 0;
            mRoomLeft = room > own ? room - own : 0;
        }
        if (inDiskDirs) {
            // The file may yet go into the disk folders: create it on first use.
            mPendingOpen = true;
            return 0;
        }
        return openPort(&facts);
    }
    const char* name = mFileName.getFullName();
    // What is wrong with an input that cannot be read, in one line.
    struct stat st;
    const bool exists = ::stat(name, &st) == 0;
    bool logged = true;
    if (!exists) {
        if (errno == ENOENT)
            elog << "Input file not found: " << name << endl;
        else
            elog << "Cannot read input file: " << name << " (" << std::strerror(errno) << ")" << endl;
    } else if (S_ISDIR(st.st_mode)) {
        elog << "Input file is a directory: " << name << endl;
    } else if (S_ISREG(st.st_mode) && st.st_size == 0) {
        elog << "Input file is empty: " << name << endl;
    } else {
        logged = false;
    }
    // A line just logged may have gone to this very file (the log file
    // named as the input): it is looked at again then.
    int32_t fsize = logged ? mFileName.getFileSize() : mFileName.getFileSize(exists, st);
    if (fsize == 0) {
        elog << "Error Reading File: " << name << endl;
        return eNoInputData;
    }
    mMdh.totBytes = static_cast<uint32_t>(fsize);
    short r = diskPrt::open(nullptr);
    if (r) {
        const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
        else
            elog << "Cannot read input file: " << name << " (" << std::strerror(errno) << ")" << endl;
    }
    return r;
}

short userdiskPrt::good() {
    if (mRoomFull) return 0;
    if (mPendingOpen) return 1;
    return diskPrt::good();
}

short userdiskPrt::writeRootHeader(unsigned long totBytes) {
    if (mMultiDisk) return eAlreadyMultiDisk;
    if (mPendingOpen) {
        mPendingOpen = false;
        pointAtDisk(1);
        if (diskPrt::open(nullptr)) return 1;
    }
    // From here on the room of each disk is counted by the disk changes.
    mRoomLeft = -1;
    mMdh.diskCnt = 1;
    mMdh.totBytes = static_cast<uint32_t>(totBytes);
    mMdh.curOffset = 0;
    mMdh.diskRoom = roomLess(mFileName.getRoomForFile(), MultiDiskHeader::kSize);
    unsigned char h[MultiDiskHeader::kSize];
    mMdh.encode(h);
    short r = diskPrt::sendBytes(h, MultiDiskHeader::kSize);
    if (r) return r;
    mMultiDisk = 1;
    return 0;
}

short userdiskPrt::getNewDisk(short prompt) {
    if (prompt) {
        char msg1[80];
        char msg2[80];
        std::snprintf(msg1, sizeof msg1, "%s", "Please insert another disk");
        std::snprintf(msg2, sizeof msg2, "(number %d )", static_cast<int>(mMdh.diskCnt));
        pointAtDisk(mMdh.diskCnt);
        int64_t fixedRoom = 0;
        const bool roomFixed = platform::diskRoomOverride(fixedRoom);
        for (bool toldFull = false;; toldFull = true) {
            if (!Confirmation(msg1, msg2)) return 1;
            if (mFileName.getRoomForFile() >= kMinNewDiskRoom) break;
            // A room set by QVT415_DISK_ROOM is that of every disk: once a
            // disk was found full, asking again cannot bring one that is not.
            if (roomFixed && toldFull) {
                elog << scrnOnly << "Insufficient Disk Space:" << endl;
                return 1;
            }
            std::snprintf(msg1, sizeof msg1, "%s", "This disk is full!");
            std::snprintf(msg2, sizeof msg2, "Please insert another disk (# %d)",
                          static_cast<int>(mMdh.diskCnt));
        }
        if (diskPrt::open(nullptr)) {
            MyAssert("False", "..\\CODE\\SRC\\DISK_M", 366);
            return 1;
        }
    }
    mMdh.diskRoom = roomLess(mFileName.getRoomForFile(), MultiDiskHeader::kSize + kDiskReserve);
    unsigned char h[MultiDiskHeader::kSize];
    mMdh.encode(h);
    return diskPrt::sendBytes(h, MultiDiskHeader::kSize);
}

short userdiskPrt::sendBytes(const void* buf, unsigned long n) {
    if (mPendingOpen && openPending()) return 1;
    if (!mMultiDisk) {
        if (mRoomLeft >= 0) {
            if (mRoomFull || static_cast<int64_t>(n) > mRoomLeft) {
                if (!mRoomFull) elog << scrnOnly << "Insufficient Disk Space:" << endl;
                mRoomFull = true;
                return 1;
            }
            mRoomLeft -= static_cast<int64_t>(n);
        }
        return diskPrt::sendBytes(buf, n);
    }
    // A disk change that was refused left the file closed: later writes
    // fail without asking again.
    if (!isOpen()) return 1;
    return acrossDisks(
        mMdh, static_cast<const char*>(buf), n,
        [this](const char* p, unsigned long k) { return diskPrt::sendBytes(p, k); },
        [this] { return diskPrt::close(); }, [this] { return getNewDisk(1); });
}

short userdiskPrt::readRootHeader() {
    if (mMultiDisk) return eAlreadyMultiDisk;
    mMdh = gRootHeader;
    mMultiDisk = 1;
    std::string pattern;
    if (platform::diskDirPattern(pattern) && !diskPrt::good()) {
        // The file named is disk 1 where it is (identification read it
        // there); without one, disk 1's piece is in the first folder, and a
        // missing one is asked for. Later disks come from their folders.
        diskPrt::close();
        pointAtDisk(1);
        diskPrt::open(nullptr);
    }
    short r = getNextDisk(0);
    if (r) mMultiDisk = 0;
    return r;
}

short userdiskPrt::getNextDisk(short prompt) {
    char msg1[80];
    char msg2[80];
    std::snprintf(msg1, sizeof msg1, "Please insert disk number %d", static_cast<int>(mMdh.diskCnt));
    msg2[0] = 0;
    for (;;) {
        if (prompt) {
            diskPrt::close();
            pointAtDisk(mMdh.diskCnt);
            for (;;) {
                if (!Confirmation(msg1, msg2)) return 1;
                if (mFileName.resetLookup() == 0) break;
                std::snprintf(msg1, sizeof msg1, "%s", kNotFound);
                std::snprintf(msg2, sizeof msg2, "Please insert disk number %d",
                              static_cast<int>(mMdh.diskCnt));
            }
            short r = diskPrt::open(nullptr);
            if (r) return r;
        }
        unsigned char raw[MultiDiskHeader::kSize];
        short r = diskPrt::getBytes(raw, MultiDiskHeader::kSize);
        MultiDiskHeader h;
        h.decode(raw);
        bool idOk = r == 0 && h.hasId();
        // If disk 1 carried 5000 data bytes, disk 2 must say number 2 and offset 5000; disk 3 in
        // its place has a valid id and is reported as out of sequence.
        if (idOk && h.curOffset == mMdh.curOffset && h.diskCnt == mMdh.diskCnt) {
            // Taking over the header also takes over the room the writer worked with, so the
            // reader changes disks at the same byte. On the last disk this is capacity, not the
            // amount of data, so reading past the data fails in diskPrt::getBytes.
            mMdh = h;
            return 0;
        }
        prompt = 1;
        diskPrt::close();
        std::snprintf(msg1, sizeof msg1, "%s", idOk ? kOutOfSeq : kNotFound);
        std::snprintf(msg2, sizeof msg2, "Please insert disk number %d", static_cast<int>(mMdh.diskCnt));
    }
}

short userdiskPrt::getBytes(void* buf, unsigned long n) {
    if (!mMultiDisk) return diskPrt::getBytes(buf, n);
    // A disk change that was refused left the file closed: later reads
    // fail without asking again.
    if (!fp.is_open()) return 1;
    // A read goes on to the next disk whatever closing this one reports.
    return acrossDisks(
        mMdh, static_cast<char*>(buf), n,
        [this](char* p, unsigned long k) { return diskPrt::getBytes(p, k); },
        [this]() -> short {
            diskPrt::close();
            return 0;
        },
        [this] { return getNextDisk(1); });
}

short userdiskPrt::makeMultiDisk() {
    if (mMultiDisk) return eAlreadyMultiDisk;
    mMdh = gRootHeader;
    mMultiDisk = 1;
    unsigned char raw[MultiDiskHeader::kSize];
    const short r = diskPrt::getBytes(raw, MultiDiskHeader::kSize);
    MultiDiskHeader h;
    switch (r ? eNoDiskHeader : diskHeaderStart(raw, sizeof raw, &h)) {
    case eFirstDisk:
        mMdh = h;
        return 0;
    case eLaterDisk:
        mMultiDisk = 0;
        return eDiskOutOfSequence;
    case eNoDiskHeader:
    default:
        mMultiDisk = 0;
        return 1;
    }
}

short userdiskPrt::getVal(char* buf, short n) {
    auto isSep = [](int c) { return c == ' ' || c == ',' || c == '\n' || c == '\t' || c == '\r'; };
    if (n < 1) return eValTooLong;
    buf[0] = 0;
    if (!fp.is_open()) return eValStreamError;
    // Characters come straight from the stream's buffer (a list holds
    // millions of them); the end and a read fault set the stream's state as
    // get() would.
    std::filebuf* sb = fp.rdbuf();
    if (!fp.good()) return fp.bad() ? eValStreamError : eValEnd;
    using traits = std::char_traits<char>;
    auto next = [&]() -> int {
        try {
            const int c = sb->sbumpc();
            if (c == traits::eof()) fp.setstate(std::ios::eofbit | std::ios::failbit);
            return c;
        } catch (...) {
            fp.setstate(std::ios::badbit | std::ios::failbit);
            return traits::eof();
        }
    };
    int c;
    do {
        c = next();
        if (c == traits::eof()) return fp.bad() ? eValStreamError : eValEnd;
    } while (isSep(c));
    int k = 0;
    for (;;) {
        if (k == n - 1) {
            buf[k] = 0;
            return eValTooLong;
        }
        buf[k++] = static_cast<char>(c);
        c = next();
        if (c == traits::eof()) {
            buf[k] = 0;
            return fp.bad() ? eValStreamError : eValEnd;
        }
        if (isSep(c)) {
            buf[k] = 0;
            return eValRead;
        }
    }
}

void userdiskPrt::setOffset(long off) {
    // seekg does nothing on a stream in a failed state, such as after reading past the end.
    fp.clear();
    fp.seekg(off);
    mMdh.curOffset = static_cast<int32_t>(off);
}

short userdiskPrt::close() {
    if (mPendingOpen && openPending()) return 1;
    // A write port completes its output (or reports why it cannot); an
    // output that ran out of its simulated disk's room is not completed.
    if (saveMode != 0 && mRoomFull) {
        discard();
        return 1;
    }
    if (saveMode != 0 || diskPrt::good()) return diskPrt::close();
    return 0;
}

void userdiskPrt::discard() {
    mPendingOpen = false;
    diskPrt::discard();
}

short userdiskPrt::reset() {
    mMdh = gRootHeader;
    mMultiDisk = 0;
    return 0;
}

void userdiskPrt::cleanup() {
    close();
    reset();
}

userdiskPrt* openFilePort(const char* name, short mode) {
    userdiskPrt* p = new userdiskPrt(name, "");
    p->setMode(mode);
    // The 100 bytes are just the least room asked of an output disk; the result is dropped because
    // good() reports failure.
    p->open(100UL);
    return p;
}

void releaseFilePort(userdiskPrt*& port) {
    if (!port) return;
    if (port->saveMode != 0)
        port->discard();
    else if (port->good())
        port->close();
    delete port;
    port = nullptr;
}
