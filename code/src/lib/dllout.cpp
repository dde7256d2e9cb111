/*
 * Fills a caller's buffer with a 42-byte header and one column of floats taken from the display in
 * TraceLord. exportDisplay stores the buffer pointer and the point count, then writeData reads the
 * count back from the header, so it cannot run first. For a column other than x, the live view and
 * units are switched to get the label, and the caller has to put them back.
 */
#include "lib/dllout.h"

#include <cstring>
#include <string>

#include "model/axis.h"
#include "model/disp_m.h"
#include "model/trace.h"
#include "model/units.h"
#include "settings/actlist.h"
#include "shell/optmgr.h"

#if !defined(__BYTE_ORDER__) || __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the library's records are little-endian host layouts"
#endif

void putRecText(char* rec, std::size_t offset, std::size_t n, const char* text) {
    std::string field(n, '\0');
    if (text) field.replace(0, strnlen(text, n - 1), text, strnlen(text, n - 1));
    std::memcpy(rec + offset, field.data(), n);
}

namespace {

void putLabel(char* hdr, const char* text) {
    putRecText(hdr, offsetof(CDllDataHeader, mAxisLabel), sizeof(CDllDataHeader::mAxisLabel), text);
}

}  // namespace

short CDllOutputer::spit(const char*) { return 1; }

int32_t CDllOutputer::valueCount() { return pointsToWrite(); }

// The floor exists because readDisplayData copies 46 private bytes into the buffer before the
// header: no values give 42, raised to 46, while two give 50.
std::size_t CDllOutputer::bytesNeeded(int32_t values) {
    const std::size_t n = sizeof(CDllDataHeader) + 4u * static_cast<std::size_t>(values < 0 ? 0 : values);
    return n < sizeof(CDllDataRequest::mPrivateStr) ? sizeof(CDllDataRequest::mPrivateStr) : n;
}

short CDllOutputer::exportDisplay(char* buf) {
    mHdr = buf;
    putRecField<uint32_t>(mHdr, offsetof(CDllDataHeader, mRecordLength), sizeof(CDllDataHeader));
    putRecField<int16_t>(mHdr, offsetof(CDllDataHeader, mRecordId), QV415_DATA_HEADER_ID);
    putRecField<int32_t>(mHdr, offsetof(CDllDataHeader, mNPts), valueCount());
    return writeData();
}

short CDllOutputer::writeData() {
    int32_t n = 0;
    std::memcpy(&n, mHdr + offsetof(CDllDataHeader, mNPts), sizeof n);
    const float* data = TraceLord.getData();
    if (!data || n <= 0) return noDataToExtract();

    EColOptions oCol[kMaxOutCols];
    short oUnit[kMaxOutCols];
    setColAndUnitOptions(oCol, oUnit, gAsciiInfo.mCol, gAsciiInfo.mUnits);
    delete mXAxis;
    mXAxis = TraceLord.makeXAxis();

    char* values = mHdr + sizeof(CDllDataHeader);
    const EColOptions col = oCol[0];
    if (col == eXCol) {
        putLabel(mHdr, mXAxis ? mXAxis->unitStr() : "");
        for (int32_t i = 0; i < n; ++i) {
            const float v = mXAxis ? static_cast<float>(mXAxis->xAxisVal(static_cast<short>(i))) : 0.0f;
            std::memcpy(values + 4 * static_cast<std::size_t>(i), &v, sizeof v);
        }
    } else {
        // The label comes from the live unit list, so view and units must be set and the list
        // updated before getStr.
        fftView[0].setData(static_cast<short>(col), NEVER_ACT);
        fftUnits[0].setRegistrationData(oUnit[0]);
        updateUnitList(0, 1);
        putLabel(mHdr, fftUnits[0].getStr(kLive));
        for (int32_t i = 0; i < n; ++i) {
            // A point takes two floats in the trace, so point 3 starts at data[6].
            const float v = getViewVal(col, data + 2 * static_cast<std::size_t>(i), oUnit[0], static_cast<short>(i));
            std::memcpy(values + 4 * static_cast<std::size_t>(i), &v, sizeof v);
        }
    }
    delete mXAxis;
    // Keeps the delete at the start of a later call harmless.
    mXAxis = nullptr;
    return 0;
}
