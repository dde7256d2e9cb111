#include "streams/safeout.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "base/platform.h"

namespace {

// Puts the finished temporary in place of target. A file that is replaced
// has its name exchanged with the temporary's and is then removed: a rename
// onto an existing file makes ext4 start writing the new file back at once,
// in the caller (a guard against power loss, which the program leaves out
// of scope), and that doubled the cost of a run into a folder of existing
// outputs. Where the exchange is not supported, a rename.
int putInPlace(const std::string& temp, const std::string& target, bool replaces) {
#ifdef RENAME_EXCHANGE
    if (replaces && ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        if (::unlink(temp.c_str()) == 0) return 0;
        // Not a file that can be removed (something raced a folder into
        // the place): both names go back as they were.
        const int e = errno;
        if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0) { /* as it is */ }
        return e;
    }
#else
    (void)replaces;
#endif
    return ::rename(temp.c_str(), target.c_str()) == 0 ? 0 : errno;
}

constexpr std::size_t kBufSize = 65536;
// Links followed before the name is taken as it stands (open then reports
// the loop).
constexpr int kMaxLinks = 40;
// Longest base name kept in a temporary's name: ".", the name, "." and six
// characters stay within a file name's 255 bytes.
constexpr std::size_t kMaxTempBase = 240;

// The outputs in progress, for abandonPendingOutputs: a temporary to remove
// or an appended file to cut back. A signal handler reads them, so each
// entry is published by its state, written last.
enum : int { kFree = 0, kTempFile = 1, kAppended = 2 };
struct PendingEntry {
    volatile std::sig_atomic_t state;
    long long length;
    char path[PATH_MAX];
};
constexpr int kEntries = 4;
PendingEntry gPending[kEntries];

int publish(int kind, const std::string& path, long long length) {
    if (path.size() >= sizeof gPending[0].path) return -1;
    for (int i = 0; i < kEntries; ++i) {
        PendingEntry& e = gPending[i];
        if (e.state != kFree) continue;
        std::memcpy(e.path, path.c_str(), path.size() + 1);
        e.length = length;
        e.state = kind;
        return i;
    }
    return -1;
}

void withdraw(int& slot) {
    if (slot >= 0) gPending[slot].state = kFree;
    slot = -1;
}

std::string folderOf(const std::string& path) {
    std::size_t p = path.rfind('/');
    return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}

// The file a name stands for: symbolic links followed (also a link whose
// target does not exist yet).
std::string resolveLinks(const std::string& name) {
    std::string p = name;
    for (int i = 0; i < kMaxLinks; ++i) {
        struct stat st;
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        char buf[PATH_MAX];
        ssize_t n = ::readlink(p.c_str(), buf, sizeof buf - 1);
        if (n <= 0) return p;
        std::string t(buf, static_cast<std::size_t>(n));
        p = t[0] == '/' ? t : folderOf(p) + t;
    }
    return p;
}

// Holds back the signals of this thread while it lives: a temporary is
// created and published for abandonPendingOutputs in one step, so that a
// signal arriving as the file is made finds it and removes it.
class SignalsHeld {
public:
    SignalsHeld() {
        // Every signal that may come from outside; the faults of the thread
        // itself stay deliverable.
        sigset_t all;
        sigfillset(&all);
        for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT, SIGSYS}) sigdelset(&all, sig);
        mHeld = pthread_sigmask(SIG_BLOCK, &all, &mOld) == 0;
    }
    ~SignalsHeld() {
        if (mHeld) pthread_sigmask(SIG_SETMASK, &mOld, nullptr);
    }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t mOld;
    bool mHeld = false;
};

// An output must never take the number of a closed screen: screen lines
// would land in it.
int offScreen(int fd) { return platform::keepOffStandardStreams(fd); }

// Six characters for a temporary's name, different on every call.
std::string uniqueSuffix() {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static unsigned long long sCount = 0;
    struct timespec ts;
    ::clock_gettime(CLOCK_REALTIME, &ts);
    unsigned long long v = static_cast<unsigned long long>(ts.tv_nsec) ^
                           (static_cast<unsigned long long>(ts.tv_sec) << 20) ^
                           (static_cast<unsigned long long>(::getpid()) << 40) ^ (++sCount * 0x9E3779B97F4A7C15ULL);
    std::string s;
    for (int i = 0; i < 6; ++i) {
        s += kChars[v % 62];
        v /= 62;
    }
    return s;
}

}  // namespace

CSafeOutput::~CSafeOutput() { discard(); }

void COutputFacts::look(const std::string& path) {
    name = path;
    link = false;
    exists = !path.empty() && ::lstat(path.c_str(), &st) == 0;
    if (exists && S_ISLNK(st.st_mode)) {
        link = true;
        exists = ::stat(path.c_str(), &st) == 0;
    }
}

int CSafeOutput::open(const char* name, bool append, const COutputFacts* known) {
    discard();
    mErr = 0;
    mDirect = mAppended = mReplaces = false;
    const std::string given = name ? name : "";
    if (given.empty()) return mErr = ENOENT;

    COutputFacts looked;
    if (!known || known->name != given) {
        looked.look(given);
        known = &looked;
    }
    const bool exists = known->exists;
    const struct stat& st = known->st;
    if (exists && S_ISDIR(st.st_mode)) return mErr = EISDIR;
    if (exists && !S_ISREG(st.st_mode)) {
        mFd = offScreen(::open(given.c_str(), O_WRONLY | O_CLOEXEC | (append ? O_APPEND : O_TRUNC)));
        if (mFd < 0) return mErr = errno;
        mDirect = true;
        return 0;
    }
    // The file the name stands for, links followed: the one replaced or
    // appended to, and the folder of the temporary. A name that is not a
    // link stands for itself (a linked folder on the way leads the
    // temporary's name to the same folder).
    mTarget.clear();
    if (known->link && exists) {
        if (char* real = ::realpath(given.c_str(), nullptr)) {
            mTarget = real;
            std::free(real);
        }
    }
    if (mTarget.empty()) mTarget = known->link ? resolveLinks(given) : given;
    if (exists && append) {
        mFd = offScreen(::open(mTarget.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
        if (mFd < 0) return mErr = errno;
        struct stat now;
        mOldLength = ::fstat(mFd, &now) == 0 ? static_cast<long long>(now.st_size) : static_cast<long long>(st.st_size);
        mAppended = true;
        mSlot = publish(kAppended, mTarget, mOldLength);
        return 0;
    }

    // A new file, or one replaced whole: written beside it, put in place by
    // commit. The folder must take a new file; one without write bits is
    // refused whoever runs the program.
    const std::string folder = folderOf(mTarget);
    struct stat ds;
    if (known->folderKnown && known->folderName == folder)
        ds = known->folder;
    else if (::stat(folder.empty() ? "." : folder.c_str(), &ds) != 0)
        return mErr = errno;
    if (!S_ISDIR(ds.st_mode)) return mErr = ENOTDIR;
    if ((ds.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return mErr = EACCES;
    if (exists) {
        mReplaces = true;
        mMode = static_cast<unsigned>(st.st_mode & 07777);
        mUid = st.st_uid;
        mGid = st.st_gid;
    }
    std::string base = mTarget.substr(folder.size());
    if (base.size() > kMaxTempBase) base.resize(kMaxTempBase);
    for (int tries = 0; tries < 100; ++tries) {
        std::string temp = folder + "." + base + "." + uniqueSuffix();
        const SignalsHeld held;
        // A plain create: the umask gives the mode of a new file.
        mFd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (mFd >= 0 && (mFd = offScreen(mFd)) < 0) {
            const int e = errno;
            ::unlink(temp.c_str());
            return mErr = e;
        }
        if (mFd >= 0) {
            mTemp = temp;
            mSlot = publish(kTempFile, mTemp, 0);
            return 0;
        }
        if (errno != EEXIST) return mErr = errno;
    }
    return mErr = EEXIST;
}

int CSafeOutput::flush() {
    std::size_t done = 0;
    while (done < mBuf.size() && mErr == 0) {
        ssize_t n = ::write(mFd, mBuf.data() + done, mBuf.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            mErr = errno;
        } else if (n == 0) {
            mErr = EIO;
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
    mBuf.clear();
    return mErr;
}

int CSafeOutput::write(const void* buf, std::size_t n) {
    if (mErr) return mErr;
    if (mFd < 0) return mErr = EBADF;
    const char* p = static_cast<const char*>(buf);
    while (n > 0) {
        if (mBuf.capacity() < kBufSize) mBuf.reserve(kBufSize);
        std::size_t take = std::min(n, kBufSize - mBuf.size());
        mBuf.insert(mBuf.end(), p, p + take);
        p += take;
        n -= take;
        if (mBuf.size() == kBufSize && flush()) return mErr;
    }
    return 0;
}

int CSafeOutput::commit() {
    if (mFd < 0) return mErr;
    int e = mErr ? mErr : flush();
    if (e == 0 && mReplaces) {
        // The owner first: changing it may clear the set-id bits.
        if (::fchown(mFd, mUid, mGid) != 0) { /* kept as created */ }
        if (::fchmod(mFd, mMode) != 0) { /* kept as created */ }
    }
    if (e) {
        discard();
        return mErr = e;
    }
    int fd = mFd;
    mFd = -1;
    if (::close(fd) != 0 && errno != EINTR) e = errno;
    if (e == 0 && !mTemp.empty()) e = putInPlace(mTemp, mTarget, mReplaces);
    if (e) {
        if (!mTemp.empty()) ::unlink(mTemp.c_str());
        if (mAppended) {
            if (::truncate(mTarget.c_str(), mOldLength) != 0) { /* nothing more can be done */ }
        }
    }
    mTemp.clear();
    mAppended = false;
    withdraw(mSlot);
    return mErr = e;
}

void CSafeOutput::discard() {
    if (mFd >= 0) {
        if (mAppended && ::ftruncate(mFd, mOldLength) != 0) { /* nothing more can be done */ }
        ::close(mFd);
        mFd = -1;
    }
    if (!mTemp.empty()) ::unlink(mTemp.c_str());
    mTemp.clear();
    mAppended = false;
    mBuf.clear();
    withdraw(mSlot);
}

void abandonPendingOutputs() {
    for (PendingEntry& e : gPending) {
        const int kind = e.state;
        if (kind == kTempFile) {
            ::unlink(e.path);
        } else if (kind == kAppended) {
            int fd = ::open(e.path, O_WRONLY | O_CLOEXEC);
            if (fd >= 0) {
                if (::ftruncate(fd, static_cast<off_t>(e.length)) != 0) { /* nothing more can be done */ }
                ::close(fd);
            }
        }
        e.state = kFree;
    }
}
