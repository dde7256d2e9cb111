// The trace manager (see model/trace.h).
#include "model/trace.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <typeinfo>
#include <vector>

#include "base/errlog.h"
#include "base/qv410.h"
#include "model/axis.h"
#include "model/fft_m.h"
#include "model/input.h"
#include "model/options.h"
#include "model/trclayout.h"
#include "model/units.h"
#include "settings/actlist.h"
#include "settings/oldlists.h"
#include "settings/startup.h"
#include "streams/disk_m.h"

namespace {

// Messages of the trace manager.
const char kMsgFormat[] = "Invalid file format: process aborted";
const char kMsgVersion[] = "Invalid file version: process aborted";
const char kMsgChecksum[] = "Invalid checksum: process aborted";
const char kMsgDataId[] = "Data Field Id invalid";
const char kMsgWrite[] = "Error writing to file";
const char kMsgWriteId[] = "Problem writing data field id";
const char kMsgWriteHdr[] = "Problem writing data header";
const char kMsgAscii[] = "Invalid Ascii Data Format";
const char kMsgType410[] = "Input File Type: QV410 Display file";
const char kMsgType415[] = "Input File Type: QV415 Display file";
const char kMsgIgnoring[] = "ignoring data: input len ";
const char kMsgPadding[] = "zero padding data: input len ";
const char kMsgSavedLen[] = "  saved Len ";

const char kSrcName[] = "..\\CODE\\SRC\\TRACE";

using trcLayout::kAvgWord;
using trcLayout::kSettingsId;
using trcLayout::kVecDataId;
using trcLayout::kVecHeaderId;
constexpr int kHdrWords = trcLayout::kVecHeaderWords;

// Result code for a broken format or a failed transfer; some checks return 1 instead, so callers
// should test for non-zero.
constexpr short kErr = 26;
// The older model's x-axis kind of a waterfall time slice.
constexpr short kOld410TimeSliceXType = 7;

// Array and display lengths by FFT line setting.
const short aLens[4] = {128, 256, 512, 1024};
// Each display length leaves room in the array of the same setting for one more point, as 400
// lines in 512, which the frequency axes need.
const short dLens[4] = {100, 200, 400, 800};

// The lists of the settings buffer, in stored order, and whether each
// depends on the measurement group.
struct StoredList {
    short id;
    short grpdep;
};
// The order is part of the file format: stuffBuf writes and unStuff reads the lists by walking
// this table, so a moved or added row would shift all that follows it in the buffer.
const StoredList kStoredLists[] = {
    {filterLst, 1}, {delayLst, 1}, {measLst, 1}, {viewLst, 0},
    {fileLst, 0},   {sourceLst, 1}, {inputLst, 0}, {triggerLst, 0},
};

void logLine(const char* msg) { elog << msg << endl; }

// The settings trailer; its values are written, and skipped when read.
short serializeTrailer(socket& s, short dir) {
    short r = 0;
    // The loop variable is a copy, so reading replaces the copy and leaves the constants alone.
    for (float v : trcLayout::kTrailerValues) r |= le::f32(s, dir, v);
    for (int i = 0; i < trcLayout::kTrailerZeroBytes; ++i) {
        uint8_t z = 0;
        r |= le::u8(s, dir, z);
    }
    return r;
}

// Checksum of a vector header: two 16-bit XOR accumulators, both seeded
// alike, the low halves of the words into the low one, the high halves into
// the high one.
uint32_t vecHeaderSum(const int32_t* hd) {
    // A word of 0x00010002 flips bit 1 of the low half and bit 0 of the high half. The word order
    // does not affect the sum, and a header of zeros gives the seed in both halves.
    uint16_t lo = trcLayout::kVecHeaderSumSeed, hi = trcLayout::kVecHeaderSumSeed;
    for (int i = 0; i < kHdrWords; ++i) {
        uint32_t u = static_cast<uint32_t>(hd[i]);
        lo ^= static_cast<uint16_t>(u & 0xFFFFu);
        hi ^= static_cast<uint16_t>(u >> 16);
    }
    return (static_cast<uint32_t>(hi) << 16) | lo;
}

short serializeHeaderWords(socket& s, short dir, int32_t* hd) {
    short r = 0;
    for (int i = 0; i < kHdrWords; ++i) r |= le::i32(s, dir, hd[i]);
    return r;
}

// n complex points through a port, as little-endian float32 pairs. Read
// points land in data as bytes and are decoded in place; written ones are
// encoded into a block of at most 1024 points.
short serializePoints(socket& s, short dir, float* data, int32_t n) {
    // A point is two floats, or 8 bytes. With n = 2500 the blocks hold 1024, 1024 and 452 points.
    constexpr int32_t kPerChunk = 1024;
    if (n <= 0) return 0;
    if (!dir) {
        for (int32_t done = 0; done < n; done += kPerChunk) {
            const int32_t cnt = std::min(kPerChunk, n - done);
            float* p = data + 2 * static_cast<size_t>(done);
            unsigned char* b = reinterpret_cast<unsigned char*>(p);
            if (s.getBytes(b, static_cast<unsigned long>(cnt) * 8)) return 1;
            for (int32_t i = 0; i < 2 * cnt; ++i) {
                const unsigned char* q = b + 4 * static_cast<size_t>(i);
                // The value is put together by shifts, so the result does not depend on the byte
                // order of the host, and memcpy then moves the bits without a float conversion.
                const uint32_t u = static_cast<uint32_t>(q[0]) | static_cast<uint32_t>(q[1]) << 8 |
                                   static_cast<uint32_t>(q[2]) << 16 | static_cast<uint32_t>(q[3]) << 24;
                std::memcpy(&p[i], &u, 4);
            }
        }
        return 0;
    }
    // One block serves the whole loop; it is sized for the smaller of n and 1024 points.
    std::unique_ptr<unsigned char[]> buf(new unsigned char[static_cast<size_t>(std::min(kPerChunk, n)) * 8]);
    for (int32_t done = 0; done < n; done += kPerChunk) {
        const int32_t cnt = std::min(kPerChunk, n - done);
        const float* p = data + 2 * static_cast<size_t>(done);
        for (int32_t i = 0; i < 2 * cnt; ++i) {
            uint32_t u;
            std::memcpy(&u, &p[i], 4);
            unsigned char* q = buf.get() + 4 * static_cast<size_t>(i);
            q[0] = static_cast<unsigned char>(u);
            q[1] = static_cast<unsigned char>(u >> 8);
            q[2] = static_cast<unsigned char>(u >> 16);
            q[3] = static_cast<unsigned char>(u >> 24);
        }
        if (s.sendBytes(buf.get(), static_cast<unsigned long>(cnt) * 8)) return 1;
    }
    return 0;
}

// A zeroed array of n complex points (at least one, so that an empty trace
// still counts as present). With filled, the first filled points are left
// for the caller to write at once and only the rest are zeroed.
float* newPoints(int32_t n, int32_t filled = 0) {
    const size_t total = 2 * static_cast<size_t>(std::max<int32_t>(n, 1));
    // Clamping to total keeps the start of the fill inside the array even if the caller claims
    // more filled points than were allocated.
    const size_t from = std::min(total, 2 * static_cast<size_t>(std::max<int32_t>(filled, 0)));
    float* p = new float[total];
    std::fill(p + from, p + total, 0.0f);
    return p;
}

// The "pao" number of a version header; false when it cannot be parsed.
bool paoOf(const char* hd20, int& pao) {
    // The stored heading is 20 bytes and need not end in a zero, so it gets a terminator before
    // sscanf reads it.
    char t[21];
    std::memcpy(t, hd20, 20);
    t[20] = 0;
    int plat = 0;
    pao = 0;
    return std::sscanf(t, TraceMgr::headStrFmt, &plat, &pao) == 2;
}

// Axes whose number of points comes from vector header word 0 (a sweep or
// an order track may stop before the array is full).
bool countInHeader(int x) {
    return x == eSweepAxis || x == eRpmAxis || x == eTrkOrdAxis || x == eWFTimeSliceAxis;
}

// The range test relies on eOrdTrkTimeAxis and eRealNyqAxis being the ends of a contiguous run in
// the axis enumeration.
bool knownAxis(int x) { return (x >= eOrdTrkTimeAxis && x <= eRealNyqAxis) || x == eTraceAxis; }

short clampIdx(short v, short lo, short hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

const short TraceMgr::HeaderFlagVersion = -1;
const char TraceMgr::headStrFmt[] = "plat%d pao%d";
char TraceMgr::head[20] = {0};

TraceMgr::TraceMgr()
    : tbuf(new memPrt(kSettingsBufSize)), valRf(eEmpty), mTrcDatP(nullptr), mRefDatP(nullptr),
      tMeasGp(0), tDispLen(0), tArryLen(0), tMd{}, tIsOld410File(0), tOld410XType(0), mTrcVecHd{},
      mRefVecHd{} {
    get_time_date(mTimeOfSave);
}

TraceMgr::~TraceMgr() {
    delete tbuf;
    delete[] mTrcDatP;
    delete[] mRefDatP;
}

// Pointer and length are cleared together, because writeVecData and getPtsToExtract take mTrcLen
// as the true size of the array. Loading calls this at the start and again when a vector fails, so
// no half-read trace remains.
void TraceMgr::dropData() {
    delete[] mTrcDatP;
    mTrcDatP = nullptr;
    mTrcLen = 0;
    delete[] mRefDatP;
    mRefDatP = nullptr;
    mRefLen = 0;
}

int32_t TraceMgr::getVecHdrField(short idx, short which) const {
    if (idx < 0 || idx >= kHdrWords) return 0;
    return which ? mRefVecHd[idx] : mTrcVecHd[idx];
}

// ---------------------------------------------------------------------------
// Reading

short TraceMgr::readSettingsBlock(socket& so) {
    // Fills only the settings buffer; nothing in it is interpreted until setInfo and unStuffBuf
    // run.
    QV415filetype type = unknownFileType;
    if (SerializeFileHeader(so, type, 0) || type != TraceFile) return 1;
    if (SerializeStrID(so, kSettingsId, 0)) return 1;
    return tbuf->Serialize(so, 0) ? 1 : 0;
}

// Loads a whole Display file in a fixed order: settings block, version check, unpacking, then one
// or two vectors. The settings must come first, because readVecData judges the point count by
// tArryLen and the axis in tMd.
short TraceMgr::readTraceDataFile(socket& so) {
    tbuf->reset();
    dropData();
    valRf = eEmpty;

    if (readSettingsBlock(so)) {
        logLine(kMsgFormat);
        return kErr;
    }
    // The leading fields are parsed ahead of the full unpacking to learn the model and fill head,
    // which validateBufferVersion needs. unStuff rewinds and reads them again.
    short infoBad = setInfo();
    logLine(tIsOld410File ? kMsgType410 : kMsgType415);
    // A buffer that ends before its leading fields is a settings read error.
    if (infoBad) {
        logLine(kMsgFormat);
        return 1;
    }
    if (!validateBufferVersion()) {
        logLine(kMsgVersion);
        return kErr;
    }
    if (unStuffBuf()) return 1;

    int16_t v = 0;
    if (le::i16(so, 0, v)) {
        logLine(kMsgFormat);
        return kErr;
    }
    // The older model stores this value one higher, so it is lowered before it is compared with
    // eEmpty.
    if (tIsOld410File) --v;
    // Any value but 0 announces a second vector.
    valRf = v;

    if (readVecData(so, &mTrcDatP, mTrcVecHd)) {
        dropData();
        valRf = eEmpty;
        logLine(kMsgFormat);
        return kErr;
    }
    if (valRf != eEmpty && readVecData(so, &mRefDatP, mRefVecHd)) {
        // A bad second vector discards the good first one too; the trace is kept whole or not at
        // all.
        dropData();
        valRf = eEmpty;
        logLine(kMsgFormat);
        return kErr;
    }
    // Runs last because it compares the settings with words of the vector header just read.
    adjustAvgCnt();
    return 0;
}

// Reads one vector: header id, header words, checksum, data id, points. The old array is freed
// first, and the address passed in data tells which of the two lengths belongs to it.
short TraceMgr::readVecData(socket& so, float** data, int32_t* vecHd) {
    delete[] *data;
    *data = nullptr;
    if (data == &mTrcDatP) mTrcLen = 0;
    if (data == &mRefDatP) mRefLen = 0;
    if (SerializeStrID(so, kVecHeaderId, 0)) {
        logLine(kMsgDataId);
        return 1;
    }
    // The header goes into a local copy, so the caller's words are replaced only once the checksum
    // matches.
    int32_t hd[kHdrWords] = {0};
    uint32_t stored = 0;
    if (serializeHeaderWords(so, 0, hd) || le::u32(so, 0, stored)) return kErr;
    if (stored != vecHeaderSum(hd)) {
        logLine(kMsgChecksum);
        return kErr;
    }
    std::memcpy(vecHd, hd, sizeof hd);
    if (SerializeStrID(so, kVecDataId, 0)) {
        logLine(kMsgFormat);
        return kErr;
    }
    // The point count must fit the array the settings describe, and fill
    // it where the writers output a count the settings fix.
    const int32_t n = hd[0];
    if (n < 0 || n > tArryLen || tArryLen > kMaxPoints) return kErr;
    if (!countInHeader(tMd.x_axis) && n != tArryLen) return kErr;
    // The array gets the full tArryLen points even when the file holds fewer. A sweep stopped
    // after 37 of 100 points fills the first 37, and the other 63 are zero.
    float* p = newPoints(tArryLen, n);
    if (serializePoints(so, 0, p, n)) {
        delete[] p;
        return kErr;
    }
    *data = p;
    if (data == &mTrcDatP) mTrcLen = tArryLen;
    if (data == &mRefDatP) mRefLen = tArryLen;
    return 0;
}

short TraceMgr::setInfo() {
    // Rewinding makes this repeatable, which matters because a load parses the leading fields
    // twice.
    tbuf->rewind();
    serializeLeadingFields(0);
    return tbuf->good() ? 0 : 1;
}

// The leading fields of the settings buffer, in stored order: the version
// flag, the heading and the measurement group, then the display and array
// lengths and the measurement definition. The older model stores its group
// first, with neither flag nor heading, and its x-axis kind and a byte in
// place of the measurement definition, before the lengths; only reading
// meets it.
void TraceMgr::serializeLeadingFields(short dir) {
    // When reading, the first word decides the layout: -1 means a heading follows, and any other
    // value is already the group of an older file.
    int16_t flag = dir ? HeaderFlagVersion : 0;
    int16_t group = tMeasGp, dl = tDispLen, xt = 0;
    int32_t al = tArryLen;
    uint8_t skip = 0;
    le::i16(*tbuf, dir, flag);
    if (dir || flag == HeaderFlagVersion) {
        le::bytes(*tbuf, dir, head, sizeof head);
        le::i16(*tbuf, dir, group);
        int pao = 0;
        // A heading alone does not make a file current: a pao number of 4 or less still selects
        // the older layout.
        if (!dir) tIsOld410File = (paoOf(head, pao) && pao <= 4) ? 1 : 0;
    } else {
        std::memset(head, 0, sizeof head);
        group = flag;
        tIsOld410File = 1;
    }
    if (!dir && tIsOld410File) {
        le::i16(*tbuf, dir, xt);
        le::u8(*tbuf, dir, skip);
        tOld410XType = xt;
    }
    le::i16(*tbuf, dir, dl);
    le::i32(*tbuf, dir, al);
    if (dir || !tIsOld410File) SerializeMeasDef(*tbuf, dir, tMd);
    // The transfers use local copies, which go back to the members only after reading; writing
    // leaves the members as they were.
    if (!dir) {
        tMeasGp = group;
        tDispLen = dl;
        tArryLen = al;
    }
}

// Returns 1 for an acceptable buffer, the reverse of the error codes around it. A buffer without
// the flag passes, since it carries no version to compare.
short TraceMgr::validateBufferVersion() {
    if (tbuf->getLen() < 2) return 1;
    const unsigned char* b = reinterpret_cast<const unsigned char*>(tbuf->getBase());
    int16_t first = static_cast<int16_t>(b[0] | (b[1] << 8));
    if (first != HeaderFlagVersion) return 1;
    // A header that names no version is not one this program wrote.
    int pao = 0;
    if (!paoOf(head, pao)) return 0;
    // A file is accepted up to the program's own pao number; a higher one means settings this
    // program does not know.
    return paoVer.getRealData(kLive) >= pao ? 1 : 0;
}

short TraceMgr::checkLoadedSettings() {
    // The casts of the settings, by their place in the stored lists: they
    // are the same objects for every file loaded, and each cast compares
    // type names. A place is cast again when its object or its type changes.
    struct Cast {
        paramActionObj* p = nullptr;
        const std::type_info* type = nullptr;
        enumParAction* e = nullptr;
        octActType* o = nullptr;
    };
    // The cache outlives the call, and the counter at gives a setting the same place each time, as
    // long as the lists are walked in the same order.
    static std::vector<Cast> casts;
    size_t at = 0;
    // Every enumeration of the stored lists within its table.
    for (const StoredList& l : kStoredLists) {
        for (short i = 0; i < listCnt[l.id]; ++i, ++at) {
            paramActionObj* p = MainPAOlist[l.id][i].pao;
            if (at == casts.size()) casts.emplace_back();
            Cast& c = casts[at];
            const std::type_info* type = p ? &typeid(*p) : nullptr;
            if (c.p != p || c.type != type) c = {p, type, dynamic_cast<enumParAction*>(p), dynamic_cast<octActType*>(p)};
            if (enumParAction* e = c.e) {
                short v = e->getData(kLive);
                // A negative getHighest marks an enumeration without an upper limit, whose value
                // is left unchecked.
                if (e->getHighest() >= 0 && (v < 0 || v > e->getHighest())) return 1;
            }
            if (octActType* o = c.o) {
                short lo = o->getLowBand(kLive);
                // Octave numbers rise as frequency falls, so the low band must not have a smaller
                // number than the high band. octPt2F computes its band count from that difference.
                if (lo < o->getData(kLive) || lo > o->getHighest()) return 1;
            }
        }
    }
    if (tMeasGp < eFFTGroup || tMeasGp > eHistGroup) return 1;
    if (!knownAxis(tMd.x_axis)) return 1;
    // The lengths the writers rely on.
    if (tArryLen < 1 || tArryLen > kMaxPoints) return 1;
    if (tDispLen < 0 || tDispLen > tArryLen) return 1;
    // On these axes getPtsToExtract hands out tDispLen + 1 points, so 400 lines need an array of
    // at least 401.
    if ((tMd.x_axis == eFreqAxis || tMd.x_axis == eOrdTrkFreqAxis) && tDispLen + 1 > tArryLen) return 1;
    return 0;
}

short TraceMgr::unStuffBuf() { return unStuff(true); }

// Unpacks the settings buffer into the setting objects, then completes tMd and the values derived
// from them. With check false only the range test is skipped, which is how prepForData reads back
// a buffer that stuffBuf has just made.
short TraceMgr::unStuff(bool check) {
    short r = setInfo();
    int16_t word = 0;
    // stuffBuf writes 0 here; in an older file the value 1 makes display A take over display B's
    // window below.
    r |= le::i16(*tbuf, 0, word);
    if (!tIsOld410File) {
        r |= mTimeOfSave.Serialize(*tbuf, 0);
        for (const StoredList& l : kStoredLists)
            r |= SerializeActList(l.id, tbuf, 0, 0, kLive, l.grpdep);
        r |= serializeTrailer(*tbuf, 0);
        if (!tbuf->good()) r = 1;
    } else {
        r |= readOldSettings(*tbuf);
        r |= serializeTrailer(*tbuf, 0);
        if (!tbuf->good()) r = 1;
        if (!r) {
            short m = fftMeas[0].getData(kLive);
            // The number is tested before it is used to look up a measurement definition.
            if (!isMeasNumber(m)) r = 1;
            else {
                // An older buffer holds no measurement definition, so it is taken from the
                // measurement number, with the group read from the settings. The time-slice axis
                // is then restored from the axis kind saved by serializeLeadingFields.
                tMd = *fftMeas[0].getMeasDef(m, 1);
                tMeasGp = measGroup[0].getData(kLive);
                if (tOld410XType == kOld410TimeSliceXType) tMd.x_axis = eWFTimeSliceAxis;
                if (word == 1) windowStat[0].setData(windowStat[1].getData(kLive));
            }
        }
    }
    if (r) {
        // The lists report a wrong heading themselves; a buffer that ends
        // before its fields would otherwise fail without a word.
        if (!tbuf->good()) logLine(kMsgFormat);
        return 1;
    }
    if (check && checkLoadedSettings()) {
        logLine(kMsgFormat);
        return 1;
    }

    const short meas = fftMeas[0].getData(kLive);
    if (tMd.x_axis == eTrkOrdAxis) {
        short tach = meas == kTrack1Meas ? track1BncCh[0].getData(kLive) : track2BncCh[0].getData(kLive);
        tach = clampIdx(tach, 0, 1);
        // BNC is a bit mask with one bit per input: tach 0 gives 1 and tach 1 gives 2. The clamp
        // before it keeps the shift within those two bits.
        uint8_t bit = static_cast<uint8_t>(1u << tach);
        tMd.BNC = bit;
        if (isMeasNumber(meas)) ProgList[meas].BNC = bit;
    }
    // Committing waits until reading and checking have succeeded. The conversion targets come next
    // because they depend on the labels and on an axis built from tMd.
    for (const StoredList& l : kStoredLists) CommitActList(l.id, 0);
    setTransducerConvertPaos();
    // For a user math function the definition that came with the file replaces the program's own
    // entry, so later lookups by number find the loaded one.
    if (isMeasNumber(meas) && isUserMathFunc(meas)) ProgList[meas] = tMd;
    updateUnitList(0, 1);
    return 0;
}

// Lowers settings that ask for more than the vector header says was measured. Values are only ever
// reduced, so repeated calls, as loadWfTrace makes for successive records, keep the smallest.
void TraceMgr::adjustAvgCnt() {
    const int32_t w12 = mTrcVecHd[kAvgWord];
    const int32_t w0 = mTrcVecHd[0];
    auto asShort = [](int32_t v) {
        // Header words have 32 bits and these settings 16, so a large word is held at the limit
        // instead of wrapping round.
        return static_cast<short>(std::max<int32_t>(-32768, std::min<int32_t>(32767, v)));
    };
    switch (tMeasGp) {
    case eOctGroup: {
        // A word of 250 stands for 1.0, so a longer integration time is cut to that.
        float t = static_cast<float>(w12 * 0.004);
        if (octIntegT[0].getData(kLive) > t) octIntegT[0].setData(t);
        break;
    }
    case eOrderGroup: {
        short m = fftMeas[0].getData(kLive);
        if (m == kTrack1Meas || m == kTrack2Meas) {
            // A track set for 100 points whose header counts 40 becomes a track of 40.
            if (nTrackPts[0].getData(kLive) > w0) nTrackPts[0].setData(asShort(w0));
            dispAvg[0].setData(0);
        }
    }
        // fall through
    case eFFTGroup:
    case eCorrGroup:
        // The average count matters only while averaging is on; otherwise it stays as set.
        if (computeAvg[0].getData(kLive) && nAvg[0].getData(kLive) > w12) nAvg[0].setData(asShort(w12));
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Writing

void TraceMgr::generateDisplayInfo() {
    tMeasGp = measGroup[0].getData(kLive);
    tMd = *fftMeas[0].getMeasDef(fftMeas[0].getData(kLive), 1);
    const int xt = tMd.x_axis;
    // Clamped because it indexes aLens and dLens.
    const short li = clampIdx(fftLineStat[0].getData(kLive), 0, 3);
    // Starting from the present lengths leaves them unchanged in the cases that set none, such as
    // waterfall time slices, whose size cannot be worked out from the settings.
    int32_t a = tArryLen, d = tDispLen;

    if (xt == eCaptureAxis) {
        MyAssert("x_axis != eCaptureAxis", kSrcName, __LINE__);
        a = d = 512;
    } else
        switch (tMeasGp) {
        case eFFTGroup:
        case eCorrGroup:
        case eHistGroup:
            a = aLens[li];
            d = dLens[li];
            switch (xt) {
            case eFreqAxis:
                break;
            case eTimeAxis:
                // With line setting 2 a baseband time record has 2 * 512 = 1024 points and a
                // display length of 1023; otherwise it has 512 and 511.
                if (startAct[0].BaseBand(kLive)) a *= 2;
                d = a - 1;
                break;
            case eCorrAxis:
                if (windowStat[0].getData(kLive) == 7) a *= 2;
                d = a - 1;
                break;
            case eHistAxis:
                // Bin settings 0 to 8 give arrays of 4 to 1024 points.
                a = 4 << clampIdx(histoBins[0].getData(kLive), 0, 8);
                d = a - 1;
                break;
            case eWFTimeSliceAxis:
                a = tArryLen;
                d = tDispLen;
                break;
            default:
                MyAssert("eFreqAxis, eTimeAxis, eCorrAxis or eHistAxis", kSrcName, __LINE__);
                break;
            }
            break;
        case eOctGroup:
            if (xt == eWFTimeSliceAxis) break;
            if (xt != eOctAxis) MyAssert("x_axis == eOctAxis", kSrcName, __LINE__);
            a = d = octSpan[0].getLen(kLive) + 1;
            break;
        case eSweptGroup:
            if (xt != eSweepAxis) MyAssert("x_axis == eSweepAxis", kSrcName, __LINE__);
            a = d = getSweepNpts(0, kLive);
            break;
        case eOrderGroup: {
            if (xt == eWFTimeSliceAxis) break;
            short shift = 0;
            short lines = getOTLines(0, kLive, shift);
            // With 100 lines the shift is 2, so the array has 256 points. On the order-track time
            // axis that doubles to 512, with a display length of 511.
            a = 1024 >> clampIdx(shift, 0, 10);
            d = lines;
            switch (xt) {
            case eOrdTrkFreqAxis:
                break;
            case eOrdTrkTimeAxis:
                a *= 2;
                d = a - 1;
                break;
            case eRpmAxis:
            case eTrkOrdAxis:
                d = a - 1;
                break;
            default:
                MyAssert("x_axis == eOrdTrkFreqAxis", kSrcName, __LINE__);
                break;
            }
            break;
        }
        default:
            MyAssert("measGroup <= 5", kSrcName, __LINE__);
            break;
        }
    tArryLen = a;
    tDispLen = static_cast<short>(d);
}

// Builds the settings buffer from the live settings, in the order unStuff reads it.
// generateDisplayInfo has to run before the leading fields are written, since those contain the
// lengths and the definition it sets.
void TraceMgr::stuffBuf() {
    tbuf->reset();
    std::memset(head, 0, sizeof head);
    char t[32];
    std::snprintf(t, sizeof t, headStrFmt, std::atoi(verNo), static_cast<int>(paoVer.getData(kLive)));
    // Copies the text without its terminator into a zeroed field: verNo "218" with a paoVer of 5
    // gives "plat218 pao5" and zeros up to 20 bytes.
    std::memcpy(head, t, std::min(sizeof head, std::strlen(t)));
    tIsOld410File = 0;
    generateDisplayInfo();

    serializeLeadingFields(1);
    int16_t zero = 0;
    le::i16(*tbuf, 1, zero);
    mTimeOfSave.Serialize(*tbuf, 1);
    for (const StoredList& l : kStoredLists) SerializeActList(l.id, tbuf, 1, 0, kLive, l.grpdep);
    serializeTrailer(*tbuf, 1);
    // The axis alone decides whether a second vector belongs to the trace, which may change valRf.
    // That is why writeTraceDataFile checks for the reference data again after this call.
    valRf = (tMd.x_axis == eRpmAxis || tMd.x_axis == eTrkOrdAxis) ? eRpmData : eEmpty;
}

short TraceMgr::writeTraceDataFile(socket& so) {
    if (!mTrcDatP || (valRf != eEmpty && !mRefDatP)) return kErr;
    stuffBuf();
    // An RPM axis needs the RPM vector.
    if (valRf != eEmpty && !mRefDatP) return kErr;

    QV415filetype type = TraceFile;
    short r = SerializeFileHeader(so, type, 1);
    r |= SerializeStrID(so, kSettingsId, 1);
    r |= tbuf->Serialize(so, 1);
    if (r || !so.good()) {
        logLine(kMsgWrite);
        return kErr;
    }
    int16_t v = valRf;
    le::i16(so, 1, v);
    // Both headers announce the array length just derived, even if fewer points are held;
    // writeVecData makes up the difference with zeros. This must precede writeVecData, whose
    // checksum covers word 0.
    mTrcVecHd[0] = tArryLen;
    mRefVecHd[0] = tArryLen;
    if (writeVecData(so, mTrcDatP, mTrcVecHd)) return kErr;
    if (valRf != eEmpty && writeVecData(so, mRefDatP, mRefVecHd)) return kErr;
    return 0;
}

short TraceMgr::sendImage(memPrt& image, socket& out) {
    if (out.sendBytes(image.getBase(), static_cast<unsigned long>(image.getLen())) || !out.good()) {
        logLine(kMsgWrite);
        return kErr;
    }
    return 0;
}

// Mirrors readVecData: header id, header words, checksum, data id, points. The checksum is
// computed from the words as they stand, so the header must be final by now.
short TraceMgr::writeVecData(socket& so, float* data, int32_t* vecHd) {
    if (SerializeStrID(so, kVecHeaderId, 1) || !so.good()) {
        logLine(kMsgWriteId);
        return 1;
    }
    uint32_t sum = vecHeaderSum(vecHd);
    short r = serializeHeaderWords(so, 1, vecHd);
    r |= le::u32(so, 1, sum);
    if (r || SerializeStrID(so, kVecDataId, 1) || !so.good()) {
        logLine(kMsgWriteHdr);
        return 1;
    }
    // As many points as word 0 says: those the array holds, then zeros.
    const int32_t n = std::max<int32_t>(0, std::min<int32_t>(vecHd[0], kMaxPoints));
    int32_t have = tArryLen;
    if (data == mTrcDatP) have = mTrcLen;
    else if (data == mRefDatP) have = mRefLen;
    // Limits the copy to what the array really holds. With word 0 at 512 and 400 points held, 400
    // are written and then 112 zeros; with no array, all 512 are zeros.
    have = data ? std::min(have, n) : 0;
    r = serializePoints(so, 1, data, have);
    if (n > have) {
        std::vector<float> zeros(2 * static_cast<size_t>(n - have), 0.0f);
        r |= serializePoints(so, 1, zeros.data(), n - have);
    }
    if (r || !so.good()) {
        logLine(kMsgWrite);
        return 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Traces assembled from other formats

void TraceMgr::prepForData(const time1& t) {
    // Set before stuffBuf, which stores the time in the buffer that unStuff then reads back.
    mTimeOfSave = t;
    stuffBuf();
    // Reading back the fresh buffer runs the same commit and derivation steps as a file load, so
    // the state is the same for traces from other formats. Afterwards the main array is dropped,
    // and setData, loadWfTrace or doLoad supplies a new one sized by the new tArryLen.
    unStuff(false);
    delete[] mTrcDatP;
    mTrcDatP = nullptr;
    mTrcLen = 0;
}

void TraceMgr::setVecHeader(const int32_t* hdr, short which) {
    // Copies a complete header, so hdr must point to as many words as mTrcVecHd has.
    std::memcpy(which ? mRefVecHd : mTrcVecHd, hdr, sizeof mTrcVecHd);
}

void TraceMgr::setData(const float* data, short n, short which) {
    // References let one body serve both vectors while keeping each array and its length in step.
    float*& arr = which ? mRefDatP : mTrcDatP;
    int32_t& len = which ? mRefLen : mTrcLen;
    delete[] arr;
    arr = nullptr;
    len = 0;
    const int32_t L = tArryLen;
    // An unusable length leaves the vector absent with length 0.
    if (L <= 0 || L > kMaxPoints) return;
    if (n < 0 || !data) n = 0;
    arr = newPoints(L);
    len = L;
    if (n >= L) {
        std::memcpy(arr, data, static_cast<size_t>(L) * 8);
        // A surplus of a single point is dropped without a message.
        if (n - L > 1) elog << dbgOnly << kMsgIgnoring << n << kMsgSavedLen << L << endl;
        return;
    }
    if (L - n > 1) elog << dbgOnly << kMsgPadding << n << kMsgSavedLen << L << endl;
    // For L = 512 and n = 511 the copy below repeats point 510 as point 511. For n = 400 the last
    // two points are both zero already, so it changes nothing.
    if (n > 0) std::memcpy(arr, data, static_cast<size_t>(n) * 8);
    // A single missing point repeats the one before it.
    if (L >= 2) std::memcpy(arr + 2 * (L - 1), arr + 2 * (L - 2), 8);
}

// Reads one waterfall record, which has header words and points but neither field ids nor a
// checksum. The header goes straight into mTrcVecHd, so a rejected record still replaces the
// earlier one.
short TraceMgr::loadWfTrace(socket& so) {
    short r = serializeHeaderWords(so, 0, mTrcVecHd);
    if (r) return r;
    const int32_t n = mTrcVecHd[0];
    if (n != tArryLen) MyAssert("mTrcVecHd[0] == tArryLen", kSrcName, __LINE__);
    // As for a Display file's vector: the count must fit the array, and fill
    // it where the writers output a count the settings fix.
    if (n < 0 || n > tArryLen || tArryLen > kMaxPoints) return 1;
    if (!countInHeader(tMd.x_axis) && n != tArryLen) return 1;
    // A large enough array is reused from record to record, so points past n may be left from the
    // one before. That happens only on axes counted by word 0, and getPtsToExtract stops at that
    // count.
    if (!mTrcDatP || mTrcLen < tArryLen) {
        delete[] mTrcDatP;
        mTrcDatP = newPoints(tArryLen);
        mTrcLen = tArryLen;
    }
    r = serializePoints(so, 0, mTrcDatP, n);
    adjustAvgCnt();
    return r;
}

// Reads a text trace: first the number of points, then two values per point. prepForData or a load
// must have set tArryLen, which fixes the array size whatever the text announces.
short TraceMgr::doLoad(const char* name) {
    userdiskPrt* in = new userdiskPrt(name, "");
    in->setMode(0);
    short bad = in->open(0UL) ? 1 : 0;
    char tok[30];
    auto next = [&](void) -> bool {
        // Cleared before each read, so an old token cannot be taken for a new one.
        tok[0] = 0;
        short s = in->getVal(tok, sizeof tok);
        return (s == eValRead || s == eValEnd) && tok[0] != 0;
    };
    long count = 0;
    if (!bad && (!next() || std::sscanf(tok, "%ld", &count) != 1 || count < 0)) bad = 1;
    const int32_t L = tArryLen;
    if (!bad && (L <= 0 || L > kMaxPoints)) bad = 1;
    if (!bad) {
        if (!mTrcDatP || mTrcLen != L) {
            delete[] mTrcDatP;
            mTrcDatP = newPoints(L);
            mTrcLen = L;
        }
        // Points beyond the array are left unread, and a shorter list is filled up with zeros. An
        // announced value that is missing or not a number fails the load.
        const long use = std::min<long>(count, L);
        for (long i = 0; i < 2 * use && !bad; ++i) {
            float f = 0.0f;
            if (!next() || std::sscanf(tok, "%f", &f) != 1)
                bad = 1;
            else
                mTrcDatP[i] = f;
        }
        if (!bad)
            for (long i = 2 * use; i < 2L * L; ++i) mTrcDatP[i] = 0.0f;
    }
    // Reached on success and failure alike, so the file is closed and freed either way.
    in->close();
    delete in;
    if (bad) {
        logLine(kMsgAscii);
        return 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Axes and output length

xAxisT* TraceMgr::makeXAxis() {
    // Returns a new axis object that the caller must delete. It is built for display A from tMd
    // and tDispLen, so it describes the settings loaded last.
    switch (tMd.x_axis) {
    case eOrdTrkTimeAxis: return new xOTTime(0, tDispLen);
    case eTimeAxis: return new xTime(0, tDispLen);
    case eFreqAxis: return new xFreq(0, tDispLen);
    case eOrdTrkFreqAxis: return new xOTFreq(0, tDispLen);
    case eCorrAxis: return new xCorr(0, tDispLen);
    case eSweepAxis: return new xSS(0, tDispLen);
    case eHistAxis: return new CHistAxis(0, tDispLen, fftMeas[0].getData(kLive));
    case eRpmAxis:
    case eTrkOrdAxis: return new CRpmAxis(0, tDispLen);
    case eOctAxis: return new xOct(0, tDispLen);
    case eWFTimeSliceAxis: return new CWFTimeSliceAxis(0, tDispLen);
    default:
        // Axis kinds without a class of their own, eTraceAxis among them, end here with null, so
        // callers have to test the result.
        MyAssert("\"Bad X axis\" == 0", kSrcName, __LINE__);
        return nullptr;
    }
}

short TraceMgr::getPtsToExtract() {
    int32_t n;
    switch (tMd.x_axis) {
    case eFreqAxis:
    case eOrdTrkFreqAxis: n = tDispLen + 1; break;
    // A sweep stopped after 37 points yields 37 from the header, not the full array.
    default: n = countInHeader(tMd.x_axis) ? mTrcVecHd[0] : tArryLen; break;
    }
    // Neither the settings nor the header is allowed to ask for more than the array holds, and a
    // negative count becomes 0.
    int32_t most = std::min<int32_t>(tArryLen, kMaxPoints);
    if (mTrcDatP) most = std::min(most, mTrcLen);
    n = std::max<int32_t>(0, std::min(n, most));
    return static_cast<short>(n);
}
