#include "display/matwrt.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "base/dosfile.h"
#include "base/errlog.h"
#include "model/axis.h"
#include "model/options.h"
#include "model/trace.h"
#include "streams/outp.h"

namespace {

const char* const kNamePrefixMsg = "Array Name incomaptible with Matlab(tm), prepending 'qvi'";
const char kNamePrefix[] = "qvi";

}  // namespace

short MatHeader::Serialize(socket& s, short dir) {
    short r = 0;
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
        name.assign(arrayName, strnlen(arrayName, kMaxNameLen));
    } else {
        std::string drive, dir, base, ext;
        CDosFile::splitName(inFileName ? inFileName : "", drive, dir, base, ext);
        name = base.substr(0, kMaxNameLen);
    }
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool bad = name.empty() || name[0] < 'a' || name[0] > 'z';
    if (bad) name.insert(0, kNamePrefix);
    if (prefixed) *prefixed = bad;
    return name;
}

short CMatLabWriter::spit(const char* outName) {
    if (openOutput(outName)) return 1;
    writeHeader();
    return endOutput(writeData());
}

void CMatLabWriter::writeHeader() {
    setColAndUnitOptions(mCol, mUnit, gAsciiInfo.mCol, gAsciiInfo.mUnits);

    mNGroups = 0;
    mImag = false;
    for (short k = 0; k < kMaxOutCols && mCol[k] != eEndCol; ++k) {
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
    // phase starts afresh in every column.
    auto column = [&](EColOptions kind, short unit) {
        mUPhaseRef = mWrap = 0.0f;
        for (int32_t i = 0; i < n; ++i) {
            const short idx = static_cast<short>(i);
            float v;
            if (kind == eXCol)
                v = mXAxis ? static_cast<float>(mXAxis->xAxisVal(idx)) : 0.0f;
            else
                v = getViewVal(kind, data + 2 * i, unit, idx);
            le::f32(*mSoc, 1, v);
        }
    };
    auto zeros = [&]() {
        float z = 0.0f;
        for (int32_t i = 0; i < n; ++i) le::f32(*mSoc, 1, z);
    };

    for (short g = 0; g < mNGroups; ++g) {
        const Group& gr = mGroups[g];
        const EColOptions kind = mCol[gr.first];
        if (kind == eImagCol)
            zeros();
        else
            column(kind, mUnit[gr.first]);
    }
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
