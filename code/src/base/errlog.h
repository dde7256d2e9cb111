// The one logger of the program: every message, warning, help line and
// prompt goes through `elog`, line by line, to the screen, to the log file,
// or to both. The log file is opened for appending on its first line and
// stays open until another log file is named or the program ends; each line
// goes to it in one write as soon as it is complete, nothing is held back in
// the program, so an abnormal end loses no finished line.
#pragma once

#include <sstream>
#include <string>

class CErrLogger {
public:
    CErrLogger();
    ~CErrLogger();
    CErrLogger(const CErrLogger&) = delete;
    CErrLogger& operator=(const CErrLogger&) = delete;

    // Names the log file and opens it for appending: 0 when that works, 1
    // otherwise (the name stays set either way; each later line tries again).
    short setFileName(const char* name);
    const char* getFileName() const { return mFileName.c_str(); }
    // Empties the log file (creating it if needed). The name is opened
    // afresh, so a file put in its place since the last line is the one
    // emptied and written.
    void clear();
    // Destination bits of the current line: 1 screen, 2 log file.
    void setLog(short bits) { mOutTo = bits; }

    CErrLogger& operator<<(char c);
    CErrLogger& operator<<(long v);
    CErrLogger& operator<<(unsigned long v);
    CErrLogger& operator<<(double v);
    CErrLogger& operator<<(const char* s);
    CErrLogger& operator<<(const signed char* s);
    CErrLogger& operator<<(const unsigned char* s);
    CErrLogger& operator<<(void* p);
    // Narrower integers go through the long forms, float through double.
    CErrLogger& operator<<(int v) { return *this << static_cast<long>(v); }
    CErrLogger& operator<<(short v) { return *this << static_cast<long>(v); }
    CErrLogger& operator<<(unsigned int v) { return *this << static_cast<unsigned long>(v); }
    CErrLogger& operator<<(unsigned short v) { return *this << static_cast<unsigned long>(v); }
    CErrLogger& operator<<(float v) { return *this << static_cast<double>(v); }
    CErrLogger& operator<<(const std::string& s) { return *this << s.c_str(); }
    CErrLogger& operator<<(CErrLogger& (*manip)(CErrLogger&)) { return manip(*this); }

    // Ends the current line on every selected destination; the destination
    // goes back to both.
    void endline();

private:
    template <class T> CErrLogger& put(const T& item);
    // Opens the log file unless it is open; false when it cannot be.
    bool openFile(bool truncate);
    void closeFile();

    std::string mFileName;
    // The log file's part of the current line, formatted as the screen's.
    std::ostringstream mLine;
    int mFd = -1;
    short mOutTo;
};

// Defined with the other start-up objects, in the order they must be built.
extern CErrLogger elog;
// Destination bits used by `dbgOnly`; 3 and never changed.
extern short gDebugLog;

CErrLogger& endl(CErrLogger& log);
CErrLogger& scrnOnly(CErrLogger& log);
CErrLogger& dbgOnly(CErrLogger& log);
