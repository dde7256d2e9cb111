/*
 * Carries out the library calls that describe a file, load a display or copy a capture's samples,
 * all on one frame, loadInput, which takes a reader factory and a step to run after the fetch.
 * Loaded data lands in shared globals (TraceLord, gAsciiInfo, the settings lists), so it outlives
 * the manager. A successful display load ends with a snapshot in gLoaded; a data request starts
 * from that snapshot, applies its own conversions, lets CDllOutputer fill the buffer and puts the
 * snapshot back. A request therefore needs a load before it, which the entry points check through
 * gHasDisplayLoaded.
 */
#include "lib/dllmgr.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "base/errlog.h"
#include "base/mathl.h"
#include "capture/caprd.h"
#include "capture/wfrd.h"
#include "display/trcrd.h"
#include "lib/dllout.h"
#include "model/axis.h"
#include "model/input.h"
#include "model/trace.h"
#include "model/units.h"
#include "model/util.h"
#include "sdf/sdfrd.h"
#include "settings/actlist.h"
#include "settings/startup.h"

// Written by the entry points, not here: cleared before a load and set to 1 only when the load
// returned 0.
int16_t gHasDisplayLoaded = 0;

namespace {

const char kInvalidInputType[] = "Invalid input file type";
const char kIncorrectId[] = "Invalid data option request: incorrect id ";
const char kInsteadOf[] = "instead of";
const char kFormOutOfRange[] = "Invalid data option request: out of range: ";
const char kPeakOutOfRange[] = "Invalid Peak unit request: out of range";
const char kMagOutOfRange[] = "Invalid Mag unit request: out of range";
const char kPhaseOutOfRange[] = "Invalid Phase unit request: out of range";
const char kConvertOutOfRange[] = "Invalid transducer conversion: out of range";

// What a request may change of the loaded display, as it was loaded.
struct LoadedDisplay {
    short view = 0;
    short units = 0;
    short convert[2] = {0, 0};
};
// Meaningful only after keepLoadedDisplay has run; until then it holds zeros, not the state of a
// display.
LoadedDisplay gLoaded;

// The unit list is refreshed last, once view, units and both conversions are back, so that it is
// built from the restored values.
void restoreLoadedDisplay() {
    fftView[0].setData(gLoaded.view, NEVER_ACT);
    fftUnits[0].setRegistrationData(gLoaded.units);
    for (short in = 0; in < 2; ++in) getTdcrCnvrt(0, in)->setData(gLoaded.convert[in], NEVER_ACT);
    updateUnitList(0, 1);
}

// Puts the loaded display back when a request ends, however it ends.
struct RestoreLoadedDisplay {
    ~RestoreLoadedDisplay() { restoreLoadedDisplay(); }
};

// The readers of a display: instrument Display files and SDF files.
CFileReader* displayReader(COptionMgr::EFileType t) {
    // The caller owns the reader. Waterfall and capture types give null here, which loadInput
    // turns into an input type error; callers that accept them test for them first.
    switch (t) {
    case COptionMgr::eTraceFl: return new CTraceReader;
    case COptionMgr::eSDF_v2Fl:
    case COptionMgr::eSDF_v3Fl: return new CSdfReader;
    default: return nullptr;
    }
}

}  // namespace

// Has to run straight after a load, before a request changes the live settings, or the snapshot
// would hold a request's values.
void keepLoadedDisplay() {
    gLoaded.view = fftView[0].getData(kLive);
    gLoaded.units = fftUnits[0].getRegistrationData();
    for (short in = 0; in < 2; ++in) gLoaded.convert[in] = getTdcrCnvrt(0, in)->getData(kLive);
}

short bufferTooSmall(std::size_t needed) {
    elog << "Buffer too small: " << static_cast<unsigned long>(needed) << " bytes needed" << endl;
    return 1;
}

// The factory runs before the file is fetched, so a wrong file type is refused while the settings
// are still untouched. An error of any step ends the load with a non-zero result.
short CDllOptionMgr::loadInput(const std::function<CFileReader*(EFileType)>& makeReader,
                               const std::function<short(CFileReader&)>& afterFetch) {
    if (short r = determineProcess()) return r;
    std::unique_ptr<CFileReader> reader(makeReader(mInFileType));
    if (!reader) {
        elog << kInvalidInputType << endl;
        return 1;
    }
    // fetchFile signals success with 1, unlike the neighbouring steps, where 0 is success.
    if (fetchFile() != 1) return 1;
    // The reset has to come before reader->fetch: afterwards it would wipe the settings just read
    // from the file.
    resetAllLists();
    const char* in = mFileName[0].getFullName();
    std::memset(gAsciiInfo.mInFileName, 0, sizeof gAsciiInfo.mInFileName);
    // The copy stops one byte short of the field, so the zero fill leaves a terminator even when a
    // long path is cut.
    std::strncpy(gAsciiInfo.mInFileName, in, sizeof gAsciiInfo.mInFileName - 1);

    short r = reader->fetch(in);
    // afterFetch may be empty, as in loadDisplay. It runs before finish, while the reader can
    // still deliver traces or blocks; finish then runs whether or not these steps failed.
    if (r == 0 && afterFetch) r = afterFetch(*reader);
    reader->finish();
    return r;
}

short CDllOptionMgr::fillFileInfoHeader(CDllFileInfoHeader* info) {
    char rec[sizeof(CDllFileInfoHeader)] = {};
    putRecField<uint32_t>(rec, offsetof(CDllFileInfoHeader, mRecordLength), sizeof(CDllFileInfoHeader));
    putRecField<int16_t>(rec, offsetof(CDllFileInfoHeader, mRecordId), QV415_FILE_INFO_ID);
    // Only the first 6 bytes (4 of length, 2 of identifier) go out now. The rest is collected in
    // rec and copied after success, so a failed call leaves the other fields of *info as they
    // were.
    std::memcpy(info, rec, offsetof(CDllFileInfoHeader, mNPts));

    // Noted by makeReader for describe, which loadInput calls later and which needs the type to
    // pick its branch and its cast.
    EFileType inType = eNoFile;
    const auto makeReader = [&inType](EFileType t) -> CFileReader* {
        inType = t;
        if (t == eWaterFallFl) {
            gAsciiInfo.mWaterfallRange = 1;  // one trace
            return new CWaterFallReader;
        }
        if (t == eCapture_ArbFl) return new CCapArbReader;
        return displayReader(t);
    };
    const auto describe = [&](CFileReader& reader) -> short {
        putRecText(rec, offsetof(CDllFileInfoHeader, mMeasName), sizeof info->mMeasName, fftMeas[0].getStr(kLive));
        short group = measGroup[0].getData(kLive);
        putRecField<int16_t>(rec, offsetof(CDllFileInfoHeader, mMeasGroupId), group);
        putRecField<int16_t>(rec, offsetof(CDllFileInfoHeader, mMeasId), fftMeas[0].getData(kLive));
        putRecField<int16_t>(rec, offsetof(CDllFileInfoHeader, mIsWaterfall), inType == eWaterFallFl ? 1 : 0);
        putRecField<int16_t>(rec, offsetof(CDllFileInfoHeader, mWaterfallRange), 0);
        const CDllUnitOptions units = {pkUnits[0].getData(kLive), dbUnits[0].getData(kLive),
                                       phaseUnits[0].getData(kLive)};
        putRecField(rec, offsetof(CDllFileInfoHeader, mUnits), units);

        if (inType == eCapture_ArbFl) {
            // A capture is described as the capture measurement of its group,
            // by number and by name.
            short meas = 12;
            if (group == 4) {
                meas = 65;
            } else {
                group = 0;
                putRecField<int16_t>(rec, offsetof(CDllFileInfoHeader, mMeasGroupId), group);
            }
            putRecField<int16_t>(rec, offsetof(CDllFileInfoHeader, mMeasId), meas);
            const char* const* names = fftMeas[0].getList();
            // The index is checked against the list's highest entry and for a null name; if either
            // test fails, the name taken from the file stays.
            if (names && meas <= fftMeas[0].getHighest() && names[meas])
                putRecText(rec, offsetof(CDllFileInfoHeader, mMeasName), sizeof info->mMeasName, names[meas]);
            // Widened before the product is stored: 2048 kilo-points make 2,097,152 samples, far
            // beyond 16 bits.
            putRecField<int32_t>(rec, offsetof(CDllFileInfoHeader, mNPts), 1024 * static_cast<int32_t>(gCapArbInfo.mLenKpts));
            putRecField<int16_t>(rec, offsetof(CDllFileInfoHeader, mXAxisId), eCaptureAxis);
            putRecField<int16_t>(rec, offsetof(CDllFileInfoHeader, mView), 3);
        } else {
            putRecField<int32_t>(rec, offsetof(CDllFileInfoHeader, mNPts), TraceLord.getPtsToExtract());
            xAxisT* ax = TraceLord.makeXAxis();
            // makeXAxis may give null, reported as eNULLAxis; a real axis object belongs to this
            // code and is deleted after use.
            putRecField<int16_t>(rec, offsetof(CDllFileInfoHeader, mXAxisId), ax ? ax->getXType() : eNULLAxis);
            delete ax;
            putRecField<int16_t>(rec, offsetof(CDllFileInfoHeader, mView), fftView[0].getData(kLive));
            if (inType == eWaterFallFl)
                putRecField<int16_t>(rec, offsetof(CDllFileInfoHeader, mWaterfallRange),
                                     static_cast<CWaterFallReader&>(reader).getNAvail());
        }
        // Tests the local group, which the capture branch may have set to 0, so a capture reports
        // 0 here even if its file names group 3.
        putRecField<int16_t>(rec, offsetof(CDllFileInfoHeader, mLogXData),
                          group == 3 ? sweepTypeStat[0].getData(kLive) : 0);
        return 0;
    };
    const short r = loadInput(makeReader, describe);
    if (r == 0) std::memcpy(info, rec, sizeof rec);
    return r;
}

short CDllOptionMgr::loadDisplay() {
    // The load keeps the conversions stored in the file, so that a request
    // for the file's conversion (9) finds them; every request sets its own.
    CTraceReader::clearTransducerConvert();
    CTraceReader::sTransducerConvertVals[0] = CTraceReader::sTransducerConvertVals[1] = 8;
    const short r = loadInput(displayReader, nullptr);
    // Cleared on failure too, since these values are static and would otherwise carry over into a
    // later load.
    CTraceReader::clearTransducerConvert();
    if (r == 0) keepLoadedDisplay();
    return r;
}

short CDllOptionMgr::loadWaterfallDisplay(char channel, short index) {
    // As for a Display file, the load keeps the file's conversions.
    CTraceReader::clearTransducerConvert();
    CTraceReader::sTransducerConvertVals[0] = CTraceReader::sTransducerConvertVals[1] = 8;
    gAsciiInfo.mWaterfallStart = rngChk(index, 0, 2048);
    // Any channel letter other than B or b selects channel A.
    gAsciiInfo.mWaterfallCh = (channel == 'B' || channel == 'b') ? 1 : 0;
    gAsciiInfo.mWaterfallRange = 1;
    const auto makeReader = [](EFileType t) -> CFileReader* {
        return t == eWaterFallFl ? new CWaterFallReader : nullptr;
    };
    const auto loadTrace = [](CFileReader& reader) -> short {
        return static_cast<CWaterFallReader&>(reader).fetchNextTrc();
    };
    const short r = loadInput(makeReader, loadTrace);
    CTraceReader::clearTransducerConvert();
    if (r == 0) keepLoadedDisplay();
    return r;
}

// Checks the whole request before touching the live display or buf. Working on a copy also means
// that writing to buf cannot alter the request, even if the caller passes the same memory for
// both.
short CDllOptionMgr::readDisplayData(const CDllDataRequest* reqP, char* buf, std::size_t bufSize) {
    CDllDataRequest req;
    std::memcpy(&req, reqP, sizeof req);

    if (req.mRecordId != QV415_DATA_REQUEST_ID) {
        elog << kIncorrectId << req.mRecordId << kInsteadOf << static_cast<short>(QV415_DATA_REQUEST_ID) << endl;
        return 1;
    }
    short flag = 0;
    gAsciiInfo.mCol[0] = static_cast<EColOptions>(rngChk(req.mDataForm, 1, 7, &flag));
    // The end mark limits the column list to the single requested column.
    gAsciiInfo.mCol[1] = eEndCol;
    if (flag) {
        elog << kFormOutOfRange << req.mDataForm << endl;
        return 1;
    }
    gAsciiInfo.mUnits.mPk = rngChk(req.mUnits.mPk, -1, 3, &flag);
    if (flag) {
        elog << kPeakOutOfRange << endl;
        return 1;
    }
    gAsciiInfo.mUnits.mMag = rngChk(req.mUnits.mMag, -1, 3, &flag);
    if (flag) {
        elog << kMagOutOfRange << endl;
        return 1;
    }
    gAsciiInfo.mUnits.mDeg = rngChk(req.mUnits.mDeg, -1, 1, &flag);
    if (flag) {
        elog << kPhaseOutOfRange << endl;
        return 1;
    }
    char t1[16], t2[16];
    // The conversions are passed as text, input number first: a request of 9 for input 1 becomes
    // "1,9". The longest case, "2,-32768", fits the 16 bytes with room to spare.
    std::snprintf(t1, sizeof t1, "1,%d", req.mBnc1Convert);
    std::snprintf(t2, sizeof t2, "2,%d", req.mBnc2Convert);
    if (CTraceReader::storeTransducerConvert(t1) || CTraceReader::storeTransducerConvert(t2)) {
        elog << kConvertOutOfRange << endl;
        return 1;
    }

    // The conversions apply to the display as loaded; whatever the request
    // changes is put back when it ends.
    RestoreLoadedDisplay restore;
    restoreLoadedDisplay();
    CTraceReader::setTransducerConvertPaos();

    // The size is settled before the first write to buf, so a refusal leaves it untouched; the
    // guard above still restores the display.
    const std::size_t needed = CDllOutputer::bytesNeeded(CDllOutputer::valueCount());
    if (bufSize != kUnsized && bufSize < needed) return bufferTooSmall(needed);

    // The 46 private bytes go in first and are then overwritten: the 42-byte header covers all but
    // the last four, and the first value covers those.
    std::memcpy(buf, req.mPrivateStr, sizeof req.mPrivateStr);
    std::unique_ptr<CDllOutputer> out(new CDllOutputer);
    const short r = out->exportDisplay(buf);
    out->finish();
    return r;
}

short CDllOptionMgr::readCaptureData(char* buf, std::size_t bufSize) {
    const bool sized = bufSize != kUnsized;
    char head[sizeof(CDllCapInfo)] = {};
    putRecField<uint32_t>(head, offsetof(CDllCapInfo, mRecordLength), sizeof(CDllCapInfo));
    putRecField<int16_t>(head, offsetof(CDllCapInfo, mRecordId), QV415_CAP_INFO_ID);
    // Without a size the length and identifier go in first, whatever
    // follows; a sized call writes nothing before it knows the size.
    if (!sized) std::memcpy(buf, head, offsetof(CDllCapInfo, mLenKpts));

    const auto makeReader = [](EFileType t) -> CFileReader* {
        return t == eCapture_ArbFl ? new CCapArbReader : nullptr;
    };
    const auto readSamples = [&](CFileReader& fr) -> short {
        CCapArbReader& reader = static_cast<CCapArbReader&>(fr);
        const CCapArbInfo& d = gCapArbInfo;
        // The reader takes 1 to QV415_MAX_CAPTURE_KPTS kilo-points only.
        const int16_t kpts = d.mLenKpts;
        const std::size_t samples = 1024u * static_cast<std::size_t>(kpts > 0 ? kpts : 0);
        // One kilo-point needs 14 + 4096 = 4110 bytes; the largest capture, 2048 kilo-points,
        // needs 8,388,622.
        const std::size_t needed = sizeof(CDllCapInfo) + 4u * samples;
        if (sized && bufSize < needed) return bufferTooSmall(needed);

        // The full rate is 0x40000000 counts of the base; every step of the
        // rate setting halves it (a shift outside 0 to 31 gives 0).
        const int shift = 19 - d.mSampleFreq;
        freq f;
        f.setF(shift >= 0 && shift < 32 ? 0x40000000UL >> shift : 0UL);
        const short type = reader.getBufType();
        const int16_t range = d.mChRng[type == 1 ? 1 : 0];
        // The range is in dB, so 20 scales the samples by 10 and -6 by about 0.5. Buffer type 2 is
        // left unscaled.
        const float scale = type == 2 ? 1.0f : static_cast<float>(std::pow(10.0, range / 20.0));
        putRecField<int16_t>(head, offsetof(CDllCapInfo, mLenKpts), kpts);
        putRecField<float>(head, offsetof(CDllCapInfo, mSampleFreq), static_cast<float>(f.makeDouble(d.mBase)));
        putRecField<int16_t>(head, offsetof(CDllCapInfo, mInputRng), range);
        std::memcpy(buf, head, sizeof head);

        // Block by block through an aligned buffer; a file of an odd number
        // of kilo-points ends with a half block.
        std::vector<float> block(2048);
        char* dst = buf + sizeof(CDllCapInfo);
        for (std::size_t done = 0; done < samples;) {
            // A failure here leaves the header and the blocks already copied in buf, so the caller
            // has to go by the result.
            if (short r = reader.fetchNextBlk(block.data())) return r;
            // Three kilo-points are 3072 samples: a block of 2048, then 1024 from the second
            // block.
            const std::size_t n = std::min<std::size_t>(block.size(), samples - done);
            for (std::size_t k = 0; k < n; ++k) {
                const float v = block[k] * scale;
                std::memcpy(dst + 4 * (done + k), &v, sizeof v);
            }
            done += n;
        }
        return 0;
    };
    return loadInput(makeReader, readSamples);
}
