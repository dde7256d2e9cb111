// The library's display outputer: writes one column of the loaded display,
// as floats behind a CDllDataHeader, into a caller's buffer in place of a
// file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "display/asctrwrt.h"
#include "lib/qvt415.h"

// The caller's records are only byte-aligned: every field goes in by
// memcpy at its offset. Text fields take at most n - 1 characters and are
// zero-filled.
template <class T> void putRecField(char* rec, std::size_t offset, T v) { std::memcpy(rec + offset, &v, sizeof v); }
void putRecText(char* rec, std::size_t offset, std::size_t n, const char* text);

class CDllOutputer : public CAsciiTraceWriter {
public:
    CDllOutputer() = default;
    ~CDllOutputer() override = default;

    // Writes no file: 1.
    short spit(const char* fn) override;
    // The column of gAsciiInfo.mCol[0] in the units of gAsciiInfo.mUnits,
    // behind the header at mHdr: 0, or 1 with "No data to extract".
    short writeData() override;

    // Fills the header at buf and writes the values behind it.
    short exportDisplay(char* buf);

    // Values the loaded display gives, and the bytes a buffer needs for
    // them (never less than the private bytes of a request).
    static int32_t valueCount();
    static std::size_t bytesNeeded(int32_t values);

protected:
    char* mHdr = nullptr;  // the caller's buffer, a CDllDataHeader first
};
