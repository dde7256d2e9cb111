// The safe output: one output file being written, so that a conversion that
// fails (or is interrupted) leaves no partial output behind.
//
// - A regular file (new, or replaced, the rewrite of an input in place
//   included) is written to a hidden temporary beside its final name
//   (".NAME.XXXXXX", which no wildcard of a run matches) and renamed onto the
//   name only by commit(). Through a symbolic link, the temporary lies
//   beside the link's target and replaces the target. The finished file gets
//   the mode of a plain create (0666 less the umask) or the mode and owner
//   of the file it replaces.
// - An existing regular file opened for appending is appended to directly;
//   discard() cuts it back to the length it had when it was opened.
// - A file that is not regular (a device, a pipe) is written directly;
//   nothing can be undone there.
//
// Every result that is not 0 is an errno value (the reason of the first
// failure, kept until the output is closed). Nothing is synced to the disk:
// a power loss is out of scope.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <vector>

// One look at an output's name (and, when the caller checked it, its
// folder), shared by the checks of the step that opens the output so that
// the name is not looked up again. Never kept from one output to the next.
struct COutputFacts {
    // Looks at name: lstat, and stat as well when it is a symbolic link.
    void look(const std::string& name);

    std::string name;
    bool exists = false;  // stat(name) succeeded; st holds its result
    bool link = false;    // name itself is a symbolic link
    struct stat st {};
    // The folder part of name ("" for none) and its stat, when checked.
    bool folderKnown = false;
    std::string folderName;
    struct stat folder {};
};

class CSafeOutput {
public:
    CSafeOutput() = default;
    ~CSafeOutput();
    CSafeOutput(const CSafeOutput&) = delete;
    CSafeOutput& operator=(const CSafeOutput&) = delete;

    // Starts the output of name, replacing it (append false) or appending to
    // it (append true; a missing file is created as a new one). 0, or the
    // reason it cannot be written (a folder without write bits is refused
    // with EACCES, also for root). known, when given for the same name, is
    // what was found about it just before, in the same step.
    int open(const char* name, bool append, const COutputFacts* known = nullptr);
    // Buffers n bytes: 0, or the reason of the first failure.
    int write(const void* buf, std::size_t n);
    // Completes the output: writes out the buffer, closes the file and puts
    // it in place. 0, or the reason it failed (the output is then discarded).
    int commit();
    // Abandons the output: removes the temporary, cuts an appended file back
    // to its old length. Harmless when nothing is open.
    void discard();

    bool isOpen() const { return mFd >= 0; }
    int error() const { return mErr; }

private:
    int flush();
    void release();

    int mFd = -1;
    int mErr = 0;
    bool mDirect = false;      // a non-regular file, written in place
    bool mAppended = false;    // an existing regular file appended to
    long long mOldLength = 0;  // its length when opened
    bool mReplaces = false;    // the temporary replaces an existing file
    unsigned mMode = 0;        // mode (and owner) of the replaced file
    unsigned mUid = 0, mGid = 0;
    std::string mTarget;  // the file put in place or appended to
    std::string mTemp;    // the temporary, while there is one
    int mSlot = -1;       // the entry of abandonPendingOutputs
    std::vector<char> mBuf;
};

// Undoes every output in progress (removes the temporaries, cuts appended
// files back). Only async-signal-safe calls: for a program's signal handler.
void abandonPendingOutputs();
