// The one logger of the program: every message, warning, help line and
// prompt goes through `elog`, line by line, to the screen, to the log file,
// or to both. The log file is opened in append mode for each line and closed
// again at its end, so it survives an abnormal end of the program.
#pragma once

#include <fstream>
#include <string>

class CErrLogger {
public:
    CErrLogger();
    ~CErrLogger();

    // Names the log file; 0 when it can be opened for appending, 1 otherwise
    // (the name stays set either way).
    short setFileName(const char* name);
    const char* getFileName() const { return mFileName.c_str(); }
    // Empties the log file (creating it if needed).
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
    bool openFile();

    std::string mFileName;
    std::ofstream mOut;
    short mOutTo;
};

// Defined with the other start-up objects, in the order they must be built.
extern CErrLogger elog;
// Destination bits used by `dbgOnly`; 3 and never changed.
extern short gDebugLog;

CErrLogger& endl(CErrLogger& log);
CErrLogger& scrnOnly(CErrLogger& log);
CErrLogger& dbgOnly(CErrLogger& log);
