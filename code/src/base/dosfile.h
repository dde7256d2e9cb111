// A file name with its parts (drive, directory, base name, extension) and
// wildcard stepping over the files that match it. Names keep their case and
// may be of any length; paths use "/". A leading "x:" is recognised as a
// DOS drive for getDriveID only: on this system it is part of the name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/platform.h"

// Month names for time stamps, indexed by the DOS month field.
extern const char* const gMonth[13];

// Room a time stamp needs, terminator included.
constexpr std::size_t kTimeStampLen = 32;

class CDosFile {
public:
    enum EWhichName { eWildName = 0, eNoWildName = 1 };
    // Part flags of a split name.
    enum { kWildcards = 0x1, kExtension = 0x2, kFileName = 0x4, kDirectory = 0x8, kDrive = 0x10 };

    CDosFile();

    void setFileName(const char* name);
    // ext is given without the point, e.g. "asc".
    void modifyExt(const char* ext);
    // Steps to the next file that matches the wild name: 0 found, non-zero no
    // more. The first failing lookup logs "Error opening file: " + name.
    short fetchNextFile();
    // Looks up the selected name unless a lookup is in progress: 0 found.
    short fetchInfo(EWhichName which);
    // Forgets the lookup in progress and looks up the full name: 0 if found.
    short resetLookup();
    // Makes the full name concrete: from fromName (output name made from an
    // input name) or, when fromName is null, from the first match; that
    // search is kept for the first fetchNextFile, which then does not search
    // again.
    void processWildCards(const char* fromName);
    // Fills a wildcard pattern from a source name ("*" takes the rest of the
    // source, "?" one character of it, anything else stands for itself).
    static std::string fillInWildcard(const std::string& pattern, const std::string& source);
    // Splits name into drive, directory, base name and extension; returns the
    // part flags.
    static short splitName(const std::string& name, std::string& drive, std::string& dir,
                           std::string& base, std::string& ext);

    bool hasWildcards() const { return (mFlgs & kWildcards) != 0; }
    // Full names of the matches that fetchNextFile has still to step to
    // (none for a name without wildcards).
    std::vector<std::string> pendingMatches() const;
    // How many matches fetchNextFile has still to step to.
    std::size_t pendingCount() const;
    int32_t getFileSize();
    short isReadOnly();
    // 0 = A, 1 = B, ... from a drive prefix; 2 (the usual fixed disk) when
    // the name has none.
    short getDriveID() const;
    // Bytes available for writing this file: free space of its file system
    // plus its own current size, at most 0x7FFFFFFF; 0 when the file system
    // cannot be queried. QVT415_DISK_ROOM replaces the whole result.
    int32_t getRoomForFile();
    // getFileSize, getRoomForFile and isReadOnly of the full name from the
    // stat the caller has just made of it (exists false: the stat failed),
    // without looking again.
    int32_t getFileSize(bool exists, const struct stat& st);
    int32_t getRoomForFile(bool exists, const struct stat& st);
    short isReadOnly(bool exists, const struct stat& st);
    // "Mon d h:m:s yyyy\n" of the file's DOS date and time; empty when the
    // file does not exist. out holds kTimeStampLen bytes.
    void getTimeStamp(char* out);
    // The same formatting from DOS date and time words.
    static void formatTimeStamp(uint16_t date, uint16_t time, char* out);

    const char* getFullName() const { return mFullName.c_str(); }
    const char* getWildName() const { return mWildName.c_str(); }
    const char* getDrive() const { return mDrive.c_str(); }
    const char* getDir() const { return mDir.c_str(); }
    const char* getBaseName() const { return mBaseName.c_str(); }
    const char* getExt() const { return mExt.c_str(); }
    short getFlags() const { return mFlgs; }
    const platform::FileEntry& getFileInfo() const { return mFileInfo; }

private:
    std::string mFullName;
    std::string mWildName;
    std::string mDrive;
    std::string mDir;
    std::string mBaseName;
    std::string mExt;
    platform::FileEntry mFileInfo;
    short mFlgs = 0;
    int8_t mDoneFirstLookup = 0;
    // mMatches holds the search processWildCards made, not yet stepped.
    bool mSearchKept = false;
    // Matches of the current search, in name order, and the one reported.
    std::vector<platform::FileEntry> mMatches;
    std::size_t mMatchIdx = 0;
};
