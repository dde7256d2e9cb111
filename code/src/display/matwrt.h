// The MATLAB writer: the display held in TraceLord as one matrix of a Level 4
// MAT-file, one column per requested data column (a real column followed by
// an imaginary one makes one complex column), one row per point.
#pragma once

#include <cstdint>
#include <string>

#include "display/trcwrt.h"

class socket;

// The fixed part of a Level 4 matrix header; the name (namlen bytes, NUL
// included) follows it.
struct MatHeader {
    // IEEE little-endian, single precision, full numeric matrix.
    static constexpr int32_t kSingleLE = 10;

    int32_t type = kSingleLE;
    int32_t mrows = 0;
    int32_t ncols = 0;
    int32_t imagf = 0;
    int32_t namlen = 0;

    // Stores (dir != 0) or loads the five fields, little-endian.
    short Serialize(socket& s, short dir);
};

class CMatLabWriter : public CTraceWriter {
public:
    CMatLabWriter();
    ~CMatLabWriter() override = default;

    // 0 success; 1 when the output cannot be opened or there is no data.
    short spit(const char* outName) override;
    // Expands the columns, groups them and writes the matrix header.
    void writeHeader();
    // The matrix values: 0, or 1 "No data to extract".
    short writeData();

    // The matrix name for an array-name option and an input file name:
    // the option when it is not empty, else the input's base name; at most
    // kMaxNameLen characters of either, lower case, with "qvi" in front when
    // it does not start with a letter (prefixed tells which).
    static std::string matrixName(const char* arrayName, const char* inFileName, bool* prefixed);

    static constexpr int kMaxNameLen = 39;

protected:
    EColOptions mCol[kMaxOutCols];
    short mUnit[kMaxOutCols];

private:
    // One matrix column: entry first of mCol, and whether the next entry is
    // its imaginary part.
    struct Group {
        short first;
        bool complex;
    };
    Group mGroups[kMaxOutCols];
    short mNGroups = 0;
    bool mImag = false;
};
