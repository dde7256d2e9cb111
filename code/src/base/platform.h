// The small POSIX layer that stands in for the DOS services: directory
// search with wildcards, file facts, free space, folders, the local clock and
// the console.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace platform {

// Attribute bit of a file that exists but that we may not write.
constexpr uint8_t kAttrReadOnly = 0x01;

// What a directory search reports about one regular file.
struct FileEntry {
    std::string name;  // last path component, as found
    int64_t size = 0;
    uint8_t attrib = 0;
    uint16_t date = 0;  // DOS date word of the modification time (local)
    uint16_t time = 0;  // DOS time word of the modification time (local)
};

// Case-insensitive match of name against a pattern with "*" (any run of
// characters) and "?" (any one character).
bool wildMatch(const char* pattern, const char* name);

// Regular files of dir (empty: the current directory) whose names match
// pattern, sorted by name so that a search repeats in the same order. A name
// that starts with a point matches only a pattern that does.
std::vector<FileEntry> findFiles(const std::string& dir, const std::string& pattern);

// Facts about the regular file at path; false when it is missing or is not
// a regular file.
bool fileInfo(const std::string& path, FileEntry& out);

// Bytes available to us on the file system that holds path (or, for a path
// that does not exist yet, its folder); -1 when it cannot be queried.
int64_t freeSpace(const std::string& path);
// The same for a path the caller has just looked up (exists: its stat
// succeeded), without looking again.
int64_t freeSpace(const std::string& path, bool exists);
// Whether the regular file at path, whose stat is st, counts as read-only
// (kAttrReadOnly): no write permission bit is set, or we may not write it.
bool isReadOnlyFile(const std::string& path, const struct stat& st);

// Creates dir and any missing parents; true when it exists afterwards.
bool makeDirs(const std::string& dir);

// The text before the last "/" (with the "/"), and the text after it.
std::string dirPart(const std::string& path);
std::string lastComponent(const std::string& path);

// DOS date and time words of a broken-down local time (years before 1980
// give date 0).
uint16_t dosDate(const std::tm& t);
uint16_t dosTime(const std::tm& t);

// The current local date and time.
std::tm localNow();

// Opens a closed standard stream (0, 1, 2) on /dev/null, so that no file we
// open takes its number: screen lines would land in that file otherwise.
void openClosedStandardStreams();
// fd itself when it is not a standard stream's number (or is -1). A file just
// opened on 0, 1 or 2 found that stream closed: it is moved to a number above
// them and the closed streams are opened on /dev/null. -1 (errno set) when
// it cannot be moved; the file is closed then.
int keepOffStandardStreams(int fd);

// Settings of simulated output disks, from the environment.
// QVT415_DISK_ROOM: decimal byte count reported as the room of every output
// disk. False when unset or not a plain decimal number.
bool diskRoomOverride(int64_t& room);
// QVT415_DISK_ROOM when it is set to something other than a decimal byte
// count (the value is then ignored); false when it is unset, empty or valid.
bool diskRoomInvalid(std::string& value);
// QVT415_DISK_DIR: folder pattern holding "%d" for the disk number. False
// when unset or empty.
bool diskDirPattern(std::string& pattern);
// The folder of disk n: every "%d" of pattern replaced by n; all other text
// is taken literally.
std::string expandDiskDir(const std::string& pattern, int n);
// Where disk n's piece of the multi-disk file name lies: the file name in
// disk n's folder; empty when QVT415_DISK_DIR is not set.
std::string diskPiecePath(const std::string& name, int n);

}  // namespace platform
