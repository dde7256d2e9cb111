/*
 * Splits a file name into its parts and looks up the files it names. Setting a name fills both the
 * full name and the wild name and drops earlier search results. A lookup then fills the match list
 * and copies its first entry into the current file info, which the size, read-only and time stamp
 * queries without a caller's stat read. Once fetchNextFile has succeeded, a latch keeps those
 * queries on the match being stepped through; until then each of them looks up the full name
 * afresh. Setting or resetting the name releases the latch.
 */
#include "base/dosfile.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "base/errlog.h"

const char* const gMonth[13] = {"???", "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

namespace {

constexpr int64_t kMaxRoom = 0x7FFFFFFF;

bool hasWild(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

}  // namespace

CDosFile::CDosFile() = default;

// "c:/data/run.asc" gives "c:", "/data/", "run" and ".asc" with flags 0x1E. The extension keeps
// its point, so joining the four parts restores the name.
short CDosFile::splitName(const std::string& name, std::string& drive, std::string& dir,
                          std::string& base, std::string& ext) {
    short flags = 0;
    std::size_t pos = 0;
    drive.clear();
    if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') {
        drive = name.substr(0, 2);
        pos = 2;
        flags |= kDrive;
    }
    std::string rest = name.substr(pos);
    dir = platform::dirPart(rest);
    std::string last = platform::lastComponent(rest);
    if (!dir.empty()) flags |= kDirectory;
    // Only the last component is searched, so a point in a directory name starts no extension. A
    // name like ".abc" has an empty base and no kFileName flag.
    std::size_t dot = last.rfind('.');
    if (dot == std::string::npos) {
        base = last;
        ext.clear();
    } else {
        base = last.substr(0, dot);
        ext = last.substr(dot);
        flags |= kExtension;
    }
    if (!base.empty()) flags |= kFileName;
    if (hasWild(last)) flags |= kWildcards;
    return flags;
}

void CDosFile::setFileName(const char* name) {
    mDoneFirstLookup = 0;
    mSearchKept = false;
    mMatches.clear();
    mMatchIdx = 0;
    // Copied before any member changes, because name may point into this object's own strings, as
    // getFullName returns them.
    std::string n = name ? name : "";
    mFlgs = splitName(n, mDrive, mDir, mBaseName, mExt);
    mFullName = n;
    mWildName = n;
}

void CDosFile::modifyExt(const char* ext) {
    mDoneFirstLookup = 0;
    std::string e = ext ? ext : "";
    // A null or empty ext becomes a lone point, so "run.dat" turns into "run.".
    if (e.empty() || e[0] != '.') e.insert(e.begin(), '.');
    mExt = e;
    std::string n = mDrive + mDir + mBaseName + mExt;
    setFileName(n.c_str());
}

short CDosFile::fetchInfo(EWhichName which) {
    // While stepping is under way the current match stays in place, whichever name is asked for.
    if (mDoneFirstLookup) return 0;
    mSearchKept = false;
    mMatches.clear();
    mMatchIdx = 0;
    const std::string& name = which == eWildName ? mWildName : mFullName;
    // A wild lookup of a name without wildcards becomes a one-entry list, so stepping works the
    // same way for both.
    if (which == eWildName && hasWildcards()) {
        mMatches = platform::findFiles(platform::dirPart(name), platform::lastComponent(name));
    } else {
        platform::FileEntry e;
        if (platform::fileInfo(name, e)) mMatches.push_back(e);
    }
    if (mMatches.empty()) return 1;
    mFileInfo = mMatches[0];
    return 0;
}

short CDosFile::fetchNextFile() {
    if (mDoneFirstLookup) {
        // With three matches, indexes 1 and 2 are stepped to; the next call finds 3 >= 3 and
        // leaves the last match current.
        if (mMatchIdx + 1 >= mMatches.size()) return 1;
        mFileInfo = mMatches[++mMatchIdx];
    } else {
        // A search kept by processWildCards is used as it is. After a failure the latch stays off,
        // so the next call searches again.
        if (!mSearchKept && fetchInfo(eWildName)) {
            elog << "Error opening file: " << mFullName << endl;
            return 1;
        }
        mSearchKept = false;
        mDoneFirstLookup = 1;
    }
    if (hasWildcards()) mFullName = platform::dirPart(mWildName) + mFileInfo.name;
    return 0;
}

std::vector<std::string> CDosFile::pendingMatches() const {
    std::vector<std::string> out;
    if (!hasWildcards() || !mDoneFirstLookup) return out;
    const std::string dir = platform::dirPart(mWildName);
    for (std::size_t i = mMatchIdx + 1; i < mMatches.size(); ++i) out.push_back(dir + mMatches[i].name);
    return out;
}

std::size_t CDosFile::pendingCount() const {
    // The bounds test comes first because the subtraction below is unsigned. Five matches at index
    // 1 leave three.
    if (!hasWildcards() || !mDoneFirstLookup || mMatchIdx + 1 >= mMatches.size()) return 0;
    return mMatches.size() - mMatchIdx - 1;
}

short CDosFile::resetLookup() {
    // The lookup that follows replaces the match list, so a later fetchNextFile begins again from
    // the wild name.
    mDoneFirstLookup = 0;
    return fetchInfo(eNoWildName);
}

// Each pattern character, literal ones included, uses up one source character: "new*" with
// "sample" gives "newple". Pattern text after "*" is ignored.
std::string CDosFile::fillInWildcard(const std::string& pattern, const std::string& source) {
    std::string dest;
    std::size_t s = 0;
    for (char c : pattern) {
        if (c == '*') {
            dest += source.substr(s);
            return dest;
        }
        if (c == '?') {
            // The source's terminator ends the name here.
            if (s >= source.size()) return dest;
            dest += source[s];
        } else {
            dest += c;
        }
        // Stopping at the end keeps s within the source, so substr above cannot throw.
        if (s < source.size()) ++s;
    }
    return dest;
}

void CDosFile::processWildCards(const char* fromName) {
    if (!hasWildcards()) return;
    if (fromName) {
        std::string d, dir, n, e;
        splitName(fromName, d, dir, n, e);
        // Base and extension are filled separately: "*.out" from "run7.dat" gives "run7.out". The
        // directory of fromName is not used.
        mFullName = mDrive + mDir + fillInWildcard(mBaseName, n) + fillInWildcard(mExt, e);
        return;
    }
    if (fetchInfo(eWildName) == 0) {
        mFullName = platform::dirPart(mWildName) + mFileInfo.name;
        mSearchKept = true;
    }
}

int32_t CDosFile::getFileSize() {
    if (fetchInfo(eNoWildName)) return 0;
    // Capped before the cast, so a 3 GB file reports 2147483647 and not a negative size.
    return static_cast<int32_t>(mFileInfo.size > kMaxRoom ? kMaxRoom : mFileInfo.size);
}

short CDosFile::isReadOnly() {
    if (fetchInfo(eNoWildName)) return 0;
    return (mFileInfo.attrib & platform::kAttrReadOnly) ? 1 : 0;
}

short CDosFile::getDriveID() const {
    if (mDrive.empty()) return 2;
    return static_cast<short>(std::tolower(static_cast<unsigned char>(mDrive[0])) - 'a');
}

int32_t CDosFile::getRoomForFile() {
    int64_t room = 0;
    if (platform::diskRoomOverride(room)) return static_cast<int32_t>(room > kMaxRoom ? kMaxRoom : room);
    struct stat st;
    const bool exists = !mFullName.empty() && ::stat(mFullName.c_str(), &st) == 0;
    // st is unset when stat failed; the overload reads it only if exists is true.
    return getRoomForFile(exists, st);
}

int32_t CDosFile::getRoomForFile(bool exists, const struct stat& st) {
    int64_t room = 0;
    if (platform::diskRoomOverride(room)) return static_cast<int32_t>(room > kMaxRoom ? kMaxRoom : room);
    int64_t freeBytes = platform::freeSpace(mFullName, exists);
    if (freeBytes < 0) return 0;
    // Overwriting a regular file gives its present bytes back: 1000 free plus an own size of 200
    // makes 1200.
    int64_t own = exists && S_ISREG(st.st_mode) ? static_cast<int64_t>(st.st_size) : 0;
    room = freeBytes + own;
    return static_cast<int32_t>(room > kMaxRoom ? kMaxRoom : room);
}

int32_t CDosFile::getFileSize(bool exists, const struct stat& st) {
    if (!exists || !S_ISREG(st.st_mode)) return 0;
    return static_cast<int32_t>(st.st_size > kMaxRoom ? kMaxRoom : st.st_size);
}

short CDosFile::isReadOnly(bool exists, const struct stat& st) {
    if (!exists || !S_ISREG(st.st_mode)) return 0;
    return platform::isReadOnlyFile(mFullName, st) ? 1 : 0;
}

void CDosFile::formatTimeStamp(uint16_t date, uint16_t time, char* out) {
    int day = date & 0x1F;
    int month = (date >> 5) & 0x0F;
    if (month > 12) month = 1;
    int year = 1980 + (date >> 9);
    int sec = 2 * (time & 0x1F);
    int min = (time >> 5) & 0x3F;
    int hrs = time >> 11;
    std::snprintf(out, kTimeStampLen, "%s %d %d:%d:%d %d\n", gMonth[month], day, hrs, min, sec, year);
}

void CDosFile::getTimeStamp(char* out) {
    if (fetchInfo(eNoWildName)) {
        out[0] = 0;
        return;
    }
    formatTimeStamp(mFileInfo.date, mFileInfo.time, out);
}
