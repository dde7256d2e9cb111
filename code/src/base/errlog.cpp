#include "base/errlog.h"

#include <iostream>

#include "base/platform.h"

short gDebugLog = 3;

CErrLogger::CErrLogger() : mFileName("qvilog.txt"), mOutTo(3) {}

CErrLogger::~CErrLogger() {
    if (mOut.is_open()) mOut.close();
}

short CErrLogger::setFileName(const char* name) {
    if (mOut.is_open()) mOut.close();
    mFileName = name ? name : "";
    mOut.clear();
    mOut.open(mFileName, std::ios::out | std::ios::app);
    if (!mOut.is_open()) {
        mOut.clear();
        return 1;
    }
    mOut.close();
    return 0;
}

void CErrLogger::clear() {
    if (mOut.is_open()) mOut.close();
    mOut.clear();
    mOut.open(mFileName, std::ios::out | std::ios::trunc);
    if (mOut.is_open()) mOut.close();
    mOut.clear();
}

bool CErrLogger::openFile() {
    if (!mOut.is_open()) {
        // With the screen closed the log file would take its number and get
        // every screen line as well.
        platform::openClosedStandardStreams();
        mOut.clear();
        mOut.open(mFileName, std::ios::out | std::ios::app);
    }
    return mOut.is_open() && mOut.good();
}

template <class T> CErrLogger& CErrLogger::put(const T& item) {
    if (mOutTo & 1) std::cout << item;
    if ((mOutTo & 2) && openFile()) mOut << item;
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
    if ((mOutTo & 2) && openFile()) {
        mOut << '\n';
        mOut.flush();
    }
    if (mOut.is_open()) mOut.close();
    mOut.clear();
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
