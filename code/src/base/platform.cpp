/*
 * Wraps the POSIX calls for finding files, querying free space, creating directories and guarding
 * the standard streams, and reads the environment settings for disk room and disk directories.
 * Directory searches and single lookups fill their entries through the same helper, so size,
 * read-only mark and DOS time words agree between them. Path splitting is purely textual and does
 * not touch the file system.
 */
#include "base/platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace platform {

namespace {

// Letters match regardless of case. A point is an ordinary character, so "*.*" does not match a
// name without one.
bool matchFrom(const char* p, const char* n) {
    // Iterative match with one backtrack point for the last "*".
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*n) {
        if (*p == '*') {
            star = p++;
            resume = n;
        } else if (*p == '?' ||
                   (*p && std::tolower(static_cast<unsigned char>(*p)) ==
                              std::tolower(static_cast<unsigned char>(*n)))) {
            ++p;
            ++n;
        } else if (star) {
            p = star + 1;
            // The last "*" takes one more character and matching restarts behind it. For "*ab" on
            // "aab", the first try fails at the second "a"; the retry from there matches.
            n = ++resume;
        } else {
            return false;
        }
    }
    while (*p == '*') ++p;
    return *p == 0;
}

}  // namespace

bool isReadOnlyFile(const std::string& path, const struct stat& st) {
    // No write permission bit is set (the file was marked so, which also
    // holds for root), or this process may not write it.
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

namespace {

// Leaves e.name to the caller. Date and time are in local time.
void fillEntry(const std::string& path, const struct stat& st, FileEntry& e) {
    e.size = static_cast<int64_t>(st.st_size);
    e.attrib = isReadOnlyFile(path, st) ? kAttrReadOnly : 0;
    std::time_t mt = st.st_mtime;
    std::tm t{};
    if (localtime_r(&mt, &t)) {
        e.date = dosDate(t);
        e.time = dosTime(t);
    } else {
        e.date = e.time = 0;
    }
}

}  // namespace

bool wildMatch(const char* pattern, const char* name) {
    return matchFrom(pattern ? pattern : "", name ? name : "");
}

std::vector<FileEntry> findFiles(const std::string& dir, const std::string& pattern) {
    std::vector<FileEntry> out;
    std::string base = dir.empty() ? std::string("./") : dir;
    if (base.back() != '/') base += '/';
    DIR* d = ::opendir(base.c_str());
    // A directory that cannot be opened looks the same to the caller as one without matches.
    if (!d) return out;
    while (struct dirent* de = ::readdir(d)) {
        const char* nm = de->d_name;
        if (std::string(nm) == "." || std::string(nm) == "..") continue;
        // Hidden names (the temporaries of outputs among them) are matched
        // only by a pattern that starts with a point itself.
        if (nm[0] == '.' && pattern[0] != '.') continue;
        if (!wildMatch(pattern.c_str(), nm)) continue;
        std::string path = base + nm;
        struct stat st;
        // stat follows symbolic links, so a link to a regular file is listed, while dangling links
        // and directories are skipped.
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        FileEntry e;
        e.name = nm;
        fillEntry(path, st, e);
        out.push_back(e);
    }
    ::closedir(d);
    // readdir promises no order; sorting by name makes the stepping order repeatable.
    std::sort(out.begin(), out.end(),
              [](const FileEntry& a, const FileEntry& b) { return a.name < b.name; });
    return out;
}

bool fileInfo(const std::string& path, FileEntry& out) {
    struct stat st;
    // On failure out is left untouched.
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    out.name = lastComponent(path);
    fillEntry(path, st, out);
    return true;
}

int64_t freeSpace(const std::string& path) {
    struct stat st;
    return freeSpace(path, !path.empty() && ::stat(path.c_str(), &st) == 0);
}

int64_t freeSpace(const std::string& path, bool exists) {
    struct statvfs sv;
    std::string probe = path;
    // statvfs needs an existing path, so for a new file its directory is asked: "out/run.dat"
    // probes "out/", and "run.dat" probes ".".
    if (probe.empty() || !exists) {
        probe = dirPart(path);
        if (probe.empty()) probe = ".";
    }
    if (::statvfs(probe.c_str(), &sv) != 0) return -1;
    // Both factors are widened first: 2000000 blocks of 4096 bytes would overflow 32 bits.
    return static_cast<int64_t>(sv.f_bavail) * static_cast<int64_t>(sv.f_frsize);
}

bool makeDirs(const std::string& dir) {
    if (dir.empty()) return true;
    std::string cur;
    std::size_t pos = 0;
    while (pos <= dir.size()) {
        std::size_t next = dir.find('/', pos);
        if (next == std::string::npos) next = dir.size();
        // "a/b/c" is tried as "a", "a/b" and "a/b/c", so each parent exists before its child. A
        // leading "/" yields an empty prefix, which is skipped.
        cur = dir.substr(0, next);
        if (!cur.empty()) {
            struct stat st;
            if (::stat(cur.c_str(), &st) != 0) {
                // EEXIST means that something else created the name after the stat; the check at
                // the end decides whether it is a directory.
                if (::mkdir(cur.c_str(), 0777) != 0 && errno != EEXIST) return false;
            } else if (!S_ISDIR(st.st_mode)) {
                return false;
            }
        }
        pos = next + 1;
    }
    struct stat st;
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string dirPart(const std::string& path) {
    std::size_t p = path.rfind('/');
    // The slash stays with the directory, so dirPart plus lastComponent gives the path again.
    return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}

std::string lastComponent(const std::string& path) {
    std::size_t p = path.rfind('/');
    return p == std::string::npos ? path : path.substr(p + 1);
}

uint16_t dosDate(const std::tm& t) {
    int year = t.tm_year + 1900 - 1980;
    // The year field has seven bits counted from 1980. Earlier dates become 0 as a whole; years
    // after 2107 are capped while month and day stay. 15 March 2025 packs to 0x5A6F.
    if (year < 0) return 0;
    if (year > 127) year = 127;
    return static_cast<uint16_t>((year << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday);
}

uint16_t dosTime(const std::tm& t) {
    // Seconds are stored in steps of two, so 21 reads back as 20.
    return static_cast<uint16_t>((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2));
}

void openClosedStandardStreams() {
    // Going upwards matters: open returns the lowest free number, and the lower ones are already
    // taken.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number is fd itself.
        const int got = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (got >= 0 && got != fd) ::close(got);
    }
}

// Takes over fd and returns the descriptor to use instead. If 1 was free and open returned it, the
// file moves to 3 or above and 1 is filled with /dev/null. When the move fails, the original is
// closed all the same and -1 is returned.
int keepOffStandardStreams(int fd) {
    if (fd < 0 || fd > 2) return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    // Saved because the calls below may change errno, and the caller needs the reason for a failed
    // move.
    const int err = errno;
    ::close(fd);
    openClosedStandardStreams();
    errno = err;
    return moved;
}

std::tm localNow() {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return t;
}

bool diskRoomOverride(int64_t& room) {
    const char* v = std::getenv("QVT415_DISK_ROOM");
    if (!v || !*v) return false;
    int64_t r = 0;
    for (const char* c = v; *c; ++c) {
        if (*c < '0' || *c > '9') return false;
        // Once another digit could overflow, further digits are checked but no longer added, so
        // the value stays huge instead of wrapping.
        if (r < (INT64_MAX - 9) / 10) r = r * 10 + (*c - '0');
    }
    room = r;
    return true;
}

bool diskRoomInvalid(std::string& value) {
    const char* v = std::getenv("QVT415_DISK_ROOM");
    int64_t room = 0;
    // An unset or empty variable counts as no setting, not as an invalid one.
    if (!v || !*v || diskRoomOverride(room)) return false;
    value = v;
    return true;
}

bool diskDirPattern(std::string& pattern) {
    const char* v = std::getenv("QVT415_DISK_DIR");
    if (!v || !*v) return false;
    pattern = v;
    return true;
}

std::string expandDiskDir(const std::string& pattern, int n) {
    std::string out;
    std::string num = std::to_string(n);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Each "%d" is replaced as plain text, not through printf, so other percent signs pass
        // unchanged: "d%d/p%d" with 3 gives "d3/p3".
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 'd') {
            out += num;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// With the pattern "disk%d", "out/run.dat" as piece 2 becomes "disk2/run.dat". An empty result
// means that no pattern is set.
std::string diskPiecePath(const std::string& name, int n) {
    std::string pattern;
    if (!diskDirPattern(pattern)) return std::string();
    std::string dir = expandDiskDir(pattern, n);
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir + lastComponent(name);
}

}  // namespace platform
