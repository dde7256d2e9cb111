#include "base/errlog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "base/platform.h"

short gDebugLog = 3;

CErrLogger::CErrLogger() : mFileName("qvilog.txt"), mOutTo(3) {}

CErrLogger::~CErrLogger() { closeFile(); }

void CErrLogger::closeFile() {
    if (mFd >= 0) ::close(mFd);
    mFd = -1;
}

bool CErrLogger::openFile(bool truncate) {
    if (mFd >= 0) return true;
    if (mFileName.empty()) return false;
    const int flags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (truncate ? O_TRUNC : 0);
    // With the screen closed the log file would take its number and get
    // every screen line as well.
    mFd = platform::keepOffStandardStreams(::open(mFileName.c_str(), flags, 0666));
    return mFd >= 0;
}

short CErrLogger::setFileName(const char* name) {
    closeFile();
    mFileName = name ? name : "";
    return openFile(false) ? 0 : 1;
}

void CErrLogger::clear() {
    closeFile();
    openFile(true);
}

template <class T> CErrLogger& CErrLogger::put(const T& item) {
    if (mOutTo & 1) std::cout << item;
    if (mOutTo & 2) mLine << item;
    return *this;
}

CErrLogger& CErrLogger::operator<<(char c) { return put(c); }
CErrLogger& CErrLogger::operator<<(long v) { return put(v); }
CErrLogger& CErrLogger::operator<<(unsigned long v) { return put(v); }
CErrLogger& CErrLogger::operator<<(double v) { return put(v); }
CErrLogger& CErrLogger::operator<<(const char* s) { return put(s ? s : "(null)"); }
CErrLogger& CErrLogger::operator<<(const signed char* s) {
    return *this << reinterpret_cast<const char*>(s);
}
CErrLogger& CErrLogger::operator<<(const unsigned char* s) {
    return *this << reinterpret_cast<const char*>(s);
}
CErrLogger& CErrLogger::operator<<(void* p) { return put(p); }

void CErrLogger::endline() {
    if (mOutTo & 1) {
        std::cout << '\n';
        std::cout.flush();
    }
    if (mOutTo & 2) mLine << '\n';
    // Text put to the log file before the line was turned to the screen
    // alone still goes out, without a line end.
    const std::string text = mLine.str();
    if (!text.empty() && openFile(false)) {
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(mFd, text.data() + done, text.size() - done);
            if (n > 0) done += static_cast<std::size_t>(n);
            else if (n < 0 && errno == EINTR) continue;
            else break;  // the line is lost to the log file, the screen has it
        }
    }
    mLine.str(std::string());
    mLine.clear();
    mOutTo = 3;
}

CErrLogger& endl(CErrLogger& log) {
    log.endline();
    return log;
}

CErrLogger& scrnOnly(CErrLogger& log) {
    log.setLog(1);
    return log;
}

CErrLogger& dbgOnly(CErrLogger& log) {
    log.setLog(gDebugLog);
    return log;
}
