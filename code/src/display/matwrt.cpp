/*
 * Writes the loaded trace as one single-precision matrix, stored column after column. spit opens
 * the output, writeHeader expands and groups the column options, and writeData computes the
 * values. That order is required, since writeData relies on the columns, units, groups and
 * imaginary flag that writeHeader leaves in the members. The real parts of all columns go out
 * first; if any column is imaginary, an equally large block of imaginary parts follows.
 */
#include "display/matwrt.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/dosfile.h"
#include "base/errlog.h"
#include "model/axis.h"
#include "model/options.h"
#include "model/trace.h"
#include "streams/outp.h"

namespace {

const char* const kNamePrefixMsg = "Array Name incomaptible with Matlab(tm), prepending 'qvi'";
const char kNamePrefix[] = "qvi";

// A float's bytes, little-endian, at p.
void putF32(unsigned char* p, float v) {
    uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    // Shifting the bit pattern puts the low byte first whatever the host's byte order: 1.0f
    // (0x3F800000) becomes 00 00 80 3F.
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(u >> (8 * i));
}

}  // namespace

short MatHeader::Serialize(socket& s, short dir) {
    short r = 0;
    // The statuses are OR-ed, so a failing field does not stop the later ones but still shows in
    // the result.
    r |= le::i32(s, dir, type);
    r |= le::i32(s, dir, mrows);
    r |= le::i32(s, dir, ncols);
    r |= le::i32(s, dir, imagf);
    r |= le::i32(s, dir, namlen);
    return r;
}

CMatLabWriter::CMatLabWriter() {
    mCol[0] = eEndCol;
    std::fill(mUnit, mUnit + kMaxOutCols, static_cast<short>(0));
}

std::string CMatLabWriter::matrixName(const char* arrayName, const char* inFileName, bool* prefixed) {
    std::string name;
    if (arrayName && arrayName[0]) {
        // strnlen stops at the limit, so a longer option is cut to 39 characters.
        name.assign(arrayName, strnlen(arrayName, kMaxNameLen));
    } else {
        std::string drive, dir, base, ext;
        CDosFile::splitName(inFileName ? inFileName : "", drive, dir, base, ext);
        name = base.substr(0, kMaxNameLen);
    }
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Tested after lower-casing, so one range covers both cases. "2Run" becomes "qvi2run" and an
    // empty name becomes "qvi"; the prefix may take the name past kMaxNameLen, to 42.
    const bool bad = name.empty() || name[0] < 'a' || name[0] > 'z';
    if (bad) name.insert(0, kNamePrefix);
    if (prefixed) *prefixed = bad;
    return name;
}

short CMatLabWriter::spit(const char* outName) {
    if (openOutput(outName)) return 1;
    writeHeader();
    // endOutput also runs when writeData fails: it frees the x axis and leaves the output
    // uncommitted.
    return endOutput(writeData());
}

void CMatLabWriter::writeHeader() {
    setColAndUnitOptions(mCol, mUnit, gAsciiInfo.mCol, gAsciiInfo.mUnits);

    mNGroups = 0;
    mImag = false;
    for (short k = 0; k < kMaxOutCols && mCol[k] != eEndCol; ++k) {
        // Only a real entry directly followed by an imaginary one pairs up: real, imaginary,
        // magnitude gives groups {0, true} and {2, false}, hence two matrix columns.
        const bool complex = mCol[k] == eRealCol && k + 1 < kMaxOutCols && mCol[k + 1] == eImagCol;
        if (complex || mCol[k] == eImagCol) mImag = true;
        mGroups[mNGroups++] = {k, complex};
        if (complex) ++k;
    }

    bool prefixed = false;
    const std::string name = matrixName(gAsciiInfo.mArrayName, gAsciiInfo.mInFileName, &prefixed);
    if (prefixed) elog << kNamePrefixMsg << endl;

    MatHeader h;
    h.mrows = pointsToWrite();
    h.ncols = mNGroups;
    h.imagf = mImag ? 1 : 0;
    h.namlen = static_cast<int32_t>(name.size() + 1);
    h.Serialize(*mSoc, 1);
    le::bytes(*mSoc, 1, const_cast<char*>(name.c_str()), name.size() + 1);
}

short CMatLabWriter::writeData() {
    const float* data = TraceLord.getData();
    const int32_t n = pointsToWrite();
    if (n == 0) return noDataToExtract();

    // Each column is computed from its first point on, so that an unwrapped
    // phase starts afresh in every column. A column's bytes go out at once.
    std::vector<unsigned char> bytes(static_cast<size_t>(n) * 4);
    std::vector<float> values(static_cast<size_t>(n));
    bool xCol = false;
    for (short g = 0; g < mNGroups; ++g) xCol = xCol || mCol[mGroups[g].first] == eXCol;
    // Taken once here, however many x columns were requested.
    if (xCol) takeXValues(n);
    auto send = [&]() { mSoc->sendBytes(bytes.data(), bytes.size()); };
    auto column = [&](EColOptions kind, short unit) {
        mUPhaseRef = mWrap = 0.0f;
        if (kind == eXCol) {
            for (int32_t i = 0; i < n; ++i) values[static_cast<size_t>(i)] = static_cast<float>(xAt(i));
        } else {
            columnVals(prepareColumn(kind, unit), data, n, values.data());
        }
        unsigned char* o = bytes.data();
        for (int32_t i = 0; i < n; ++i, o += 4) putF32(o, values[static_cast<size_t>(i)]);
        send();
    };
    auto zeros = [&]() {
        std::fill(bytes.begin(), bytes.end(), static_cast<unsigned char>(0));
        send();
    };

    for (short g = 0; g < mNGroups; ++g) {
        const Group& gr = mGroups[g];
        const EColOptions kind = mCol[gr.first];
        // An imaginary column without a real partner still needs its place in the real block.
        if (kind == eImagCol)
            zeros();
        else
            column(kind, mUnit[gr.first]);
    }
    // Same group order as above; columns without an imaginary part send zeros, so both blocks hold
    // mrows * ncols values.
    if (mImag) {
        for (short g = 0; g < mNGroups; ++g) {
            const Group& gr = mGroups[g];
            if (gr.complex)
                column(eImagCol, mUnit[gr.first + 1]);
            else if (mCol[gr.first] == eImagCol)
                column(eImagCol, mUnit[gr.first]);
            else
                zeros();
        }
    }
    return 0;
}
