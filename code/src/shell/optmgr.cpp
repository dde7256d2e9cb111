#include "shell/optmgr.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/errlog.h"
#include "base/mathl.h"
#include "base/platform.h"
#include "capture/ascrd.h"
#include "capture/asccpwrt.h"
#include "capture/caprd.h"
#include "capture/capwrt.h"
#include "capture/wfrd.h"
#include "capture/wfwrt.h"
#include "display/asctrwrt.h"
#include "display/matwrt.h"
#include "display/trcrd.h"
#include "display/trcwrt.h"
#include "display/uffwrt.h"
#include "sdf/sdfhdrs.h"
#include "sdf/sdfrd.h"
#include "sdf/sdfwrt.h"
#include "settings/actlist.h"
#include "settings/startup.h"
#include "shell/cmdline.h"
#include "shell/identify.h"
#include "shell/usage.h"
#include "streams/disk_m.h"
#include "streams/flrd.h"
#include "streams/flwrt.h"

// ---------------------------------------------------------------------------
// Constants

const char* const COptionMgr::sErrStrings[COptionMgr::eLastErr] = {
    "",
    "Error: Option not allowed: /",
    "Error: Invalid option: /",
    "Error: Process aborted",
    "Error: Too many files",
    "Error: Invalid output file type: /",
    "Error: Parameter out of range: /",
    "Error: Invalid column options: /",
    "Error: Invalid unit options: /",
    "Error: Invalid input file",
    "Error: Can not convert to output file type",
    "Error: Problem with output file",
    "Error: Can' open log file: "};

const char COptionMgr::sCmdLnArgs[] = "aAb+B+c+C+dDe+E+f+F+g+G+h+H+i+I+jJl+L+k+K+m+M+n+N+o+O+p+P+q+Q+r+R+s+S+t+T+u+U+v+V+w+W+?";

namespace {

const char kUseHelp[] = "  Use /? for help";
const char kNoInputName[] = "No input file name";
const char kOpenInputFailed[] = "Error opening input file: Process aborted";
const char kOutOfSequence[] = "Out of sequence Multi-disk file: Process aborted";
const char kUnknownFormat[] = "Unknown input file format: Process aborted";
const char kOverwritesInput[] = "Output file would overwrite the input file: ";
const char kOtherKind[] = "Output file is an instrument file of another kind: ";
const char kLogIsInput[] = "Log file would overwrite the input file: ";
const char kBadDiskRoom[] = "Warning: QVT415_DISK_ROOM is not a byte count: ";
const char kReplacesOther[] = "Output file would replace another instrument file: ";
const char kQNeedsOutput[] = "/Q needs an output file name: ";

bool isSep(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == ',';
}

void lowerInPlace(char* s) {
    if (!s) return;
    for (; *s; ++s) *s = static_cast<char>(std::tolower(static_cast<unsigned char>(*s)));
}

// Copies at most n characters of src into a field of n + 1 bytes, the rest
// zero-filled.
void copyField(char* dst, std::size_t n, const char* src) {
    // Clearing all n + 1 bytes first leaves a terminator even when src has n or more characters.
    // Callers therefore pass the size of the field less one.
    std::memset(dst, 0, n + 1);
    if (src) std::memcpy(dst, src, strnlen(src, n));
}

// Decimal value of the leading digits (0 if none), saturated.
long leadingDigits(const char* s) {
    long v = 0;
    for (; s && *s >= '0' && *s <= '9'; ++s) {
        v = v * 10 + (*s - '0');
        // Capping after every digit keeps v small enough that the next multiplication cannot
        // overflow, however many digits follow.
        if (v > 1000000L) v = 1000000L;
    }
    return v;
}

// Decimal value with an optional sign and leading blanks, no syntax check
// (0 when there are no digits), saturated to int16.
short decimalValue(const char* s) {
    short v = 0;
    return COptionMgr::asciiToInt(s, v) ? 0 : v;
}

// The status of an existing file; false when name is empty or names none.
bool fileStat(const char* name, struct stat& st) {
    return name && *name && stat(name, &st) == 0;
}

// True when name is the existing file st describes.
bool isFile(const char* name, const struct stat& st) {
    struct stat sn;
    // Device and inode are compared instead of the text, so a link or another spelling of the path
    // counts as the same file. A name that does not exist matches nothing.
    return fileStat(name, sn) && sn.st_dev == st.st_dev && sn.st_ino == st.st_ino;
}

bool sameFile(const char* a, const char* b) {
    struct stat sa;
    return fileStat(a, sa) && isFile(b, sa);
}

// The name of path with its folder made absolute, so that two spellings of a
// file that may not exist yet compare equal.
std::string absoluteName(const char* path) {
    const std::string p = path ? path : "";
    const std::string dir = platform::dirPart(p);
    char* real = ::realpath(dir.empty() ? "." : dir.c_str(), nullptr);
    if (!real) return p;
    std::string out = std::string(real) + "/" + platform::lastComponent(p);
    std::free(real);
    return out;
}

// True when name is (or would be) the initialization file.
bool isIniFile(const char* name, const char* iniFile) {
    return name && iniFile && *name && (sameFile(name, iniFile) || absoluteName(name) == absoluteName(iniFile));
}

// True when name is the file that f designates, or one of its matches when
// f holds wildcards.
bool namesFileOf(const char* name, const CDosFile& f) {
    if (!f.hasWildcards()) return sameFile(name, f.getFullName());
    struct stat sn;
    if (!fileStat(name, sn)) return false;
    const std::string wild = f.getWildName();
    const std::string dir = platform::dirPart(wild);
    for (const platform::FileEntry& e : platform::findFiles(dir, platform::lastComponent(wild)))
        if (isFile((dir + e.name).c_str(), sn)) return true;
    return false;
}

}  // namespace

void initializeSettings() {
    // Orders the settings lists and keeps every object's initial value as
    // its default.
    InitialLord.initialize();
}

// ---------------------------------------------------------------------------
// Construction and the option pass

COptionMgr::COptionMgr() { clearState(); }

COptionMgr::COptionMgr(short argc, char** argv, const char* iniFile) {
    // Needed before the option pass, which resets the file names and the error state but not mFlgs
    // or the two file types.
    clearState();
    processCmdLine(argc, argv, iniFile);
}

COptionMgr::~COptionMgr() = default;

void COptionMgr::clearState() {
    mInFileType = eNoFile;
    mOutFileType = eNoFile;
    mProcessState = eNoErr;
    mNFiles = 0;
    mPending = PendingInputs();
    for (CDosFile& f : mFileName) f.setFileName("");
    mFlgs = 0;
    mDebugFlgs = 0;
}

void COptionMgr::applyVersionInformation() {
    InitialLord.setVersionInformation();
}

void COptionMgr::resetSettingsForFile() {
    // Every file starts from the default settings.
    resetAllLists();
    applyModalOverrides();
}

// Called twice for each file: at the end of the reset and again after the reader has loaded it.
// The valid bits say which parts the user gave: /Mrn5 sets only 0x2, so only the reference node
// number is replaced. With no /M at all, even PromptForModal stays as it is.
void COptionMgr::applyModalOverrides() {
    const CModalInfo& m = gModalInfo;
    if (m.valid == 0) return;
    PromptForModal.setData(1, DEFAULT_ACT);
    if (m.valid & 0x1) RefNodeName[0].setData(m.refName);
    if (m.valid & 0x2) RefNodeNumber[0].setData(m.refNum);
    if (m.valid & 0x4) RefNodeDirection[0].setData(m.refDir, DEFAULT_ACT);
    if (m.valid & 0x8) RespNodeName[0].setData(m.respName);
    if (m.valid & 0x10) RespNodeNumber[0].setData(m.respNum);
    if (m.valid & 0x20) RespNodeDirection[0].setData(m.respDir, DEFAULT_ACT);
}

void COptionMgr::refuseLogFile(const char* name, bool logIsInput) {
    // A log file that is the input would be emptied or appended to: these
    // two lines then stay off it.
    if (logIsInput) elog << scrnOnly;
    elog << kLogIsInput << name << endl;
    // This state stops the option loop and also prevents the log from being emptied at its end.
    mProcessState = eBadOutFile;
    // The endl above went back to both destinations, so the screen has to be selected again for
    // the second line.
    if (logIsInput) elog << scrnOnly;
    elog << sErrStrings[eBadOutFile] << ' ' << endl;
}

// Narrows fltp to the output types that every option so far allows. Zero means "no restriction" in
// either argument. For example /A gives 0x210 and a following /D (0x010) leaves 0x010; /G (0x400)
// after that has no bit in common, so the call returns 1 and fltp keeps 0x010.
short COptionMgr::setOutFileType(uint16_t& fltp, unsigned long tp) {
    if (tp == 0) return 0;
    if (fltp == 0) {
        fltp = static_cast<uint16_t>(tp);
        return 0;
    }
    uint16_t m = static_cast<uint16_t>(fltp & tp);
    if (m == 0) {
        mProcessState = eBadOutFileType;
        return 1;
    }
    fltp = m;
    return 0;
}

void COptionMgr::showErr(EErrID id, char option, const char* str) {
    // Only the latest error is kept: for an option that clashes with earlier ones,
    // eOptionNotAllowed replaces the eBadOutFileType that setOutFileType has just set.
    mProcessState = id;
    elog << sErrStrings[id] << option;
    if (str) elog << str;
    elog << endl;
}

void COptionMgr::showHelp() { writeUsage(mOutFileType, mNFiles, verNo); }

// Returns 1 and leaves val untouched when str is null or has no digit after the blanks and the
// optional sign. Text behind the digits is ignored, so "12abc" gives 12.
short COptionMgr::asciiToInt(const char* str, short& val) {
    if (!str) return 1;
    const char* p = str;
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    bool neg = false;
    if (*p == '+' || *p == '-') neg = (*p++ == '-');
    if (*p < '0' || *p > '9') return 1;
    long v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        v = v * 10 + (*p - '0');
        // The cap prevents overflow but lies beyond both limits of a short, so the final clamp
        // still works: "-70000" becomes -32768 and "99999" becomes 32767.
        if (v > 100000L) v = 100000L;
    }
    if (neg) v = -v;
    if (v > SHRT_MAX) v = SHRT_MAX;
    if (v < SHRT_MIN) v = SHRT_MIN;
    val = static_cast<short>(v);
    return 0;
}

// Fills gAsciiInfo.mCol in the order of the words. Separators are optional, since each word is
// matched as a prefix: "xri" and "x,r,i" give the same list. An unknown word returns 1 but keeps
// the columns found before it, while a null or empty string gives an empty list and 0. Once the
// list is full, the rest of the text is not looked at.
short COptionMgr::parseColOptions(const char* str) {
    static const struct {
        const char* word;
        EColOptions col;
    } kCols[] = {{"mag", eMagCol}, {"m2", eMag2Col}, {"up", eUnwrpPhaseCol}, {"x", eXCol},
                 {"v", eViewCol},  {"r", eRealCol},  {"i", eImagCol},        {"p", ePhaseCol}};
    // One element less than the array holds, because the list must end with eEndCol.
    const std::size_t kMaxCols = sizeof gAsciiInfo.mCol / sizeof gAsciiInfo.mCol[0] - 1;
    std::size_t n = 0;
    short err = 0;
    const char* p = str ? str : "";
    while (n < kMaxCols) {
        while (*p && isSep(*p)) ++p;
        if (!*p) break;
        bool found = false;
        for (const auto& c : kCols) {
            std::size_t len = std::strlen(c.word);
            if (std::strncmp(p, c.word, len) == 0) {
                gAsciiInfo.mCol[n++] = c.col;
                p += len;
                found = true;
                break;
            }
        }
        if (!found) {
            err = 1;
            break;
        }
    }
    gAsciiInfo.mCol[n] = eEndCol;
    return err;
}

short COptionMgr::parseUnitOptions(const char* str) {
    // Longer words first, so that "dbspl" and "dbm" win over "db".
    static const struct {
        const char* word;
        int16_t EUnitOptions::*field;
        int16_t value;
    } kUnits[] = {{"pk", &EUnitOptions::mPk, 1},    {"rms", &EUnitOptions::mPk, 2},
                  {"pp", &EUnitOptions::mPk, 3},    {"lin", &EUnitOptions::mMag, 0},
                  {"dbspl", &EUnitOptions::mMag, 3}, {"dbm", &EUnitOptions::mMag, 2},
                  {"db", &EUnitOptions::mMag, 1},   {"deg", &EUnitOptions::mDeg, 0},
                  {"rad", &EUnitOptions::mDeg, 1}};
    const char* p = str ? str : "";
    for (;;) {
        while (*p && isSep(*p)) ++p;
        if (!*p) return 0;
        bool found = false;
        for (const auto& u : kUnits) {
            std::size_t len = std::strlen(u.word);
            if (std::strncmp(p, u.word, len) == 0) {
                // Each word sets just one of the three fields, so "rms,db" sets mPk to 2 and mMag
                // to 1. A later word for the same field replaces an earlier one, and fields that
                // no word names keep their value.
                gAsciiInfo.mUnits.*u.field = u.value;
                p += len;
                found = true;
                break;
            }
        }
        if (!found) return 1;
    }
}

// The first letter chooses reference (r) or response (s), the second the name (i), number (n) or
// direction (d), and the rest is the value. "rd3" stores 3 in refDir and sets bit 0x4; "sn12"
// stores 12 in respNum and sets 0x10. The caller has already changed v to lower case, node names
// included.
void COptionMgr::parseModal(const char* v, short& outOfRange) {
    if (!v || std::strlen(v) < 2 || (v[0] != 'r' && v[0] != 's') ||
        (v[1] != 'i' && v[1] != 'n' && v[1] != 'd')) {
        showErr(eInvalidOption, 'M', v);
        return;
    }
    bool ref = v[0] == 'r';
    const char* rest = v + 2;
    switch (v[1]) {
    case 'i':
        // The size of refName serves for both names, so respName must not be smaller.
        copyField(ref ? gModalInfo.refName : gModalInfo.respName, sizeof gModalInfo.refName - 1, rest);
        gModalInfo.valid |= ref ? 0x1 : 0x8;
        break;
    case 'n':
        (ref ? gModalInfo.refNum : gModalInfo.respNum) = decimalValue(rest);
        gModalInfo.valid |= ref ? 0x2 : 0x10;
        break;
    case 'd':
        (ref ? gModalInfo.refDir : gModalInfo.respDir) = rngChk(decimalValue(rest), 0, 12, &outOfRange);
        gModalInfo.valid |= ref ? 0x4 : 0x20;
        break;
    }
}

void COptionMgr::processCmdLine(short argc, char** argv, const char* iniFile) {
    short outOfRange = 0;
    bool clearLog = true;
    mProcessState = eNoErr;

    gCapArbInfo = gDefaultCapArb;
    get_time_date(gCapArbInfo.mTime);
    gAsciiInfo = gDefaultAscii;
    gModalInfo.valid = 0;
    mNFiles = 0;
    mPending = PendingInputs();
    for (CDosFile& f : mFileName) f.setFileName("");

    std::strcpy(verNo, defaultVerNo);
    applyVersionInformation();
    CTraceReader::clearTransducerConvert();

    CCommandLine cmdLine(argc, argv, sCmdLnArgs, iniFile);
    uint16_t mask = 0;
    int code = 0;
    char* v = nullptr;

    while (mProcessState == eNoErr) {
        code = cmdLine.fetchArg(v);
        if (code == CCommandLine::kEnd) break;
        char letter = static_cast<char>(code);
        if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
        if (letter >= 'A' && letter <= 'Z') {
            if (setOutFileType(mask, optionOutputs(letter))) {
                showErr(eOptionNotAllowed, letter, v);
                break;
            }
        }
        // Values are used in lower case, except those that name files.
        if (letter != CCommandLine::kPlainArg && letter != 'E' && letter != 'Q') lowerInPlace(v);

        short iv = 0;
        switch (letter) {
        case CCommandLine::kPlainArg:
            if (mNFiles >= 2) {
                showErr(eTooManyFiles, ' ', nullptr);
            } else {
                mFileName[mNFiles].setFileName(v);
                ++mNFiles;
                if (mNFiles == 1 && namesFileOf(elog.getFileName(), mFileName[0]))
                    refuseLogFile(elog.getFileName(), true);
            }
            break;
        case '?':
            if (v)
                showErr(eInvalidOption, v[0], v + 1);
            else
                mProcessState = eAbort;
            break;
        case 'A':
            mFlgs |= 1;
            break;
        case 'B':
            if (asciiToInt(v, iv)) showErr(eInvalidOption, letter, v);
            else gCapArbInfo.mBase = rngChk(iv, 0, 1, &outOfRange);
            break;
        case 'C':
            if (parseColOptions(v)) showErr(eInvalidCols, 'C', v);
            mFlgs |= 2;
            break;
        case 'D':
            gAsciiInfo.mShowData = 1;
            gAsciiInfo.mShowHeader = 0;
            break;
        case 'E':
            // An instrument or SDF file is never taken as the log file:
            // emptying it would destroy it. Nor is the initialization file,
            // which every later run would read.
            if (probeFileKind(v) != eKindNone || isIniFile(v, iniFile)) {
                showErr(eBadErrLogFile, ' ', v);
            } else if ((mNFiles >= 1 && namesFileOf(v, mFileName[0])) || namesFileOf(v, mFileName[2])) {
                refuseLogFile(v, false);
            } else if (elog.setFileName(v ? v : "")) {
                showErr(eBadErrLogFile, ' ', v);
            }
            break;
        case 'F':
            copyField(gAsciiInfo.mFormat, sizeof gAsciiInfo.mFormat - 1, v);
            break;
        case 'G':
            copyField(gAsciiInfo.mArrayName, sizeof gAsciiInfo.mArrayName - 1, v);
            break;
        case 'H':
            if (v && (std::strcmp(v, "1") == 0 || std::strcmp(v, "2") == 0)) {
                gAsciiInfo.mShowData = 0;
                gAsciiInfo.mShowHeader = static_cast<int8_t>(v[0] - '0');
            } else {
                showErr(eInvalidOption, letter, v);
            }
            break;
        case 'I':
            if (asciiToInt(v, iv)) {
                showErr(eInvalidOption, letter, v);
            } else {
                int r = iv;
                if (r % 2 != 0) {
                    ++r;
                    elog << "Warning, only even Input ranges allowed" << endl;
                    elog << "Range set to: " << r << " dBVpk" << endl;
                }
                gCapArbInfo.mChRng[0] = static_cast<int16_t>(rngChk(r, -50, 30, &outOfRange));
                gCapArbInfo.mChRng[1] = gCapArbInfo.mChRng[0];
            }
            break;
        case 'J':
            clearLog = false;
            break;
        case 'K':
            if (asciiToInt(v, iv)) {
                showErr(eInvalidOption, letter, v);
            } else {
                gAsciiInfo.mSeparator[0] = seps[rngChk(iv, 0, 2, &outOfRange)];
                gAsciiInfo.mSeparator[1] = 0;
            }
            break;
        case 'L':
            if (asciiToInt(v, iv)) {
                showErr(eInvalidOption, letter, v);
            } else {
                int r = iv;
                if (r > 0 && r % 2 != 0) {
                    ++r;
                    elog << "Warning, only even number of kpts allowed" << endl;
                    elog << "File increased to " << r << " kpts" << endl;
                }
                gCapArbInfo.mLenKpts = static_cast<int16_t>(rngChk(r, 2, 2048, &outOfRange));
            }
            break;
        case 'M':
            parseModal(v, outOfRange);
            break;
        case 'N':
            if (asciiToInt(v, iv)) showErr(eInvalidOption, letter, v);
            else gCapArbInfo.mSampleFreq = static_cast<int16_t>(19 - rngChk(iv, 0, 19, &outOfRange));
            break;
        case 'O': {
            const FileKindRow* k = fileKindByKeyword(v);
            if (k && k->type == eMatFl && !(mFlgs & 2)) parseColOptions("x,r,i");
            if (!k || setOutFileType(mask, fileTypeBit(k->type))) showErr(eBadOutFileType, ' ', v);
            break;
        }
        case 'P':
            gAsciiInfo.mPointsPerLine = static_cast<int16_t>(rngChk(leadingDigits(v), 1, 32767, &outOfRange));
            break;
        case 'Q':
            mFileName[2].setFileName(v ? v : "");
            if (namesFileOf(elog.getFileName(), mFileName[2])) refuseLogFile(elog.getFileName(), true);
            break;
        case 'R':
            if (asciiToInt(v, iv)) showErr(eInvalidOption, letter, v);
            else if (iv == -1) gAsciiInfo.mWaterfallRange = -1;  // to the end of the buffer
            else gAsciiInfo.mWaterfallRange = rngChk(iv, 1, 2048, &outOfRange);
            break;
        case 'S':
            if (asciiToInt(v, iv)) showErr(eInvalidOption, letter, v);
            else gAsciiInfo.mWaterfallStart = rngChk(iv, 0, 2048, &outOfRange);
            break;
        case 'T':
            if (CTraceReader::storeTransducerConvert(v)) showErr(eInvalidOption, letter, v);
            break;
        case 'U':
            if (parseUnitOptions(v)) showErr(eInvalidUnits, 'U', v);
            break;
        case 'V':
            if (asciiToInt(v, iv)) {
                showErr(eInvalidOption, letter, v);
            } else {
                short cur = 0;
                asciiToInt(verNo, cur);
                short flag = 0;
                short r = rngChk(iv, kFirstReleaseVersion, cur, &flag);
                if (flag) {
                    outOfRange |= flag;
                } else {
                    char text[16];
                    std::snprintf(text, sizeof text, "%03d", static_cast<int>(r));
                    copyField(verNo, 3, text);
                    applyVersionInformation();
                }
            }
            break;
        case 'W':
            if (v && std::strcmp(v, "a") == 0) gAsciiInfo.mWaterfallCh = 0;
            else if (v && std::strcmp(v, "b") == 0) gAsciiInfo.mWaterfallCh = 1;
            else showErr(eInvalidOption, letter, v);
            break;
        default:
            showErr(eAbort, ' ', nullptr);
            showHelp();
            break;
        }

        if (outOfRange) {
            showErr(eInvalidValue, letter, v);
            elog << scrnOnly << kUseHelp << endl;
        }
    }

    if (mask != 0) {
        if (mask & bfAsciiFl) {
            mOutFileType = eAsciiFl;
        } else {
            short bit = 0;
            while (!(mask & (1u << bit))) ++bit;
            mOutFileType = static_cast<EFileType>(bit);
        }
    }

    if (code == '?') {
        if (v)
            elog << scrnOnly << kUseHelp << endl;
        else
            showHelp();
    } else if (clearLog && mProcessState == eNoErr) {
        elog.clear();
    }
}

// ---------------------------------------------------------------------------
// Identification and the run

short COptionMgr::identifyInFile() {
    if (mNFiles < 1) {
        elog << kNoInputName << endl;
        return eIdNoFile;
    }
    mFileName[0].processWildCards(nullptr);

    userdiskPrt port(mFileName[0].getFullName(), "");
    port.setMode(0);
    if (port.open(100UL) != 0 || !port.good()) {
        elog << kOpenInputFailed << endl;
        return eIdNoFile;
    }
    const CIdentity id = identifyPort(port);
    port.close();
    mInFileType = id.result == eIdOk ? id.type : eUnknownType;
    return id.result;
}

short COptionMgr::determineProcess() {
    short r = identifyInFile();
    // An input that no test knows is read as ASCII samples by the outputs
    // that take ASCII samples.
    if (r == eIdUnknown && (fileKindRow(eAsciiFl)->outputs & fileTypeBit(mOutFileType))) {
        mInFileType = eAsciiFl;
        r = eIdOk;
    }
    if (r == eIdOutOfSequence) {
        elog << kOutOfSequence << endl;
        return 1;
    }
    if (r != eIdOk) {
        elog << kUnknownFormat << endl;
        return 1;
    }

    switch (decideConversion(mInFileType, mOutFileType)) {
    case eConvert:
        return 0;
    case eRefusedInput:
        showErr(eBadInFile, ' ', nullptr);
        return 1;
    case eNoConversion:
    default:
        showErr(eInconsistantOut, ' ', nullptr);
        return 1;
    }
}

// The one place that maps an output type to its trace writer: one case per
// type. It lives with the pairing below because it names writers of every
// format (the SDF writer builds on the trace writer).
CTraceWriter* CTraceWriter::create(CFileKinds::EFileType type, CFileReader* reader) {
    switch (type) {
    case CFileKinds::eTraceFl: return new CTraceWriter;
    case CFileKinds::eAsciiFl: return new CAsciiTraceWriter;
    case CFileKinds::eSDF_v2Fl:
    case CFileKinds::eSDF_v3Fl: return new CSdfWriter;
    case CFileKinds::eUffFl: return new CUffWriter(dynamic_cast<CTraceSeriesReader*>(reader));
    case CFileKinds::eMatFl: return new CMatLabWriter;
    default: return nullptr;
    }
}

// The one place that pairs readers with writers: one case per kind of
// input, its reader and, by the output type, its writer. Pairs whose
// classes are not part of the program yet come out as null. A new kind of
// file adds its row to the kind table (model/filekind.cpp), its test to the
// identification (shell/identify.cpp) and its pair here.
void COptionMgr::makeReaderWriter(CFileReader*& reader, CFileWriter*& writer) {
    reader = nullptr;
    writer = nullptr;
    switch (mInFileType) {
    case eTraceFl: {
        reader = new CTraceReader;
        CTraceWriter* w = CTraceWriter::create(mOutFileType, nullptr);
        if (w && mFileName[2].getFullName()[0]) w->setAsciiDataFileName(mFileName[2].getFullName());
        writer = w;
        break;
    }
    case eSDF_v2Fl:
    case eSDF_v3Fl:
        reader = new CSdfReader;
        writer = CTraceWriter::create(mOutFileType, nullptr);
        break;
    case eCapture_ArbFl: {
        CCapArbReader* r = new CCapArbReader;
        reader = r;
        if (mOutFileType == eAsciiFl) writer = new CAsciiCapArbWriter(r);
        else if (mOutFileType == eCaptureFl) writer = new CCapArbWriter(r, capfile::kBufCh1);
        else if (mOutFileType == eArbSrcFl) writer = new CCapArbWriter(r, capfile::kBufArb);
        break;
    }
    case eAsciiFl: {
        CAsciiReader* r = new CAsciiReader;
        reader = r;
        if (mOutFileType == eCaptureFl) writer = new CCapArbWriter(r, capfile::kBufCh1);
        else if (mOutFileType == eArbSrcFl) writer = new CCapArbWriter(r, capfile::kBufArb);
        break;
    }
    case eWaterFallFl:
        if (mOutFileType == eWaterFallFl) {
            CWfCopyReader* r = new CWfCopyReader;
            reader = r;
            writer = new CWfCopyWriter(r);
        } else {
            CWaterFallReader* r = new CWaterFallReader;
            reader = r;
            if (mOutFileType == eAsciiFl) writer = new CWfAsciiWriter(r);
            else writer = CTraceWriter::create(mOutFileType, r);
        }
        break;
    default:
        break;
    }
}

COptionMgr::EFileKind COptionMgr::outputKind(EFileType type) {
    const FileKindRow* row = fileKindRow(type);
    return row ? row->onDisk : eKindNone;
}

// Identifies the start of a file as the run does, without a port and
// without messages. One open, one fstat and one short read: it runs for
// every existing output of a re-run. O_NONBLOCK keeps a FIFO from blocking
// the open; anything but a non-empty regular file is no instrument file.
COptionMgr::EFileKind COptionMgr::probeFileKind(const char* name) {
    if (!name || !*name) return eKindNone;
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return eKindNone;
    struct stat st;
    unsigned char buf[kIdHeadSize] = {};
    std::size_t got = 0;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        while (got < sizeof buf) {
            const ssize_t n = ::read(fd, buf + got, sizeof buf - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
    }
    ::close(fd);
    if (got == 0) return eKindNone;
    const CIdentity id = identifyHead(buf, static_cast<unsigned long>(got));
    switch (id.result) {
    case eIdOk:
        return outputKind(id.type);
    case eIdOutOfSequence:
    case eIdBadMultiDiskHeader:
        return eKindDiskPiece;
    default:
        return eKindNone;
    }
}

bool COptionMgr::isPendingInput(const struct stat& st) {
    PendingInputs& p = mPending;
    const std::size_t now = mFileName[0].pendingCount();
    if (!p.taken) {
        p.taken = true;
        p.total = now;
        const bool piecesIn = mInFileType == eCapture_ArbFl || mInFileType == eWaterFallFl;
        std::size_t pos = 0;
        for (const std::string& name : mFileName[0].pendingMatches()) {
            const std::string names[2] = {name, piecesIn ? platform::diskPiecePath(name, 1) : std::string()};
            for (const std::string& n : names) {
                struct stat sn;
                if (!fileStat(n.c_str(), sn)) continue;
                const FileKey key(sn.st_dev, sn.st_ino);
                p.keys.emplace_back(pos, key);
                ++p.count[key];
            }
            ++pos;
        }
    }
    // The steps since the keys were taken have reached the first ones.
    const std::size_t reached = p.total > now ? p.total - now : 0;
    for (; p.next < p.keys.size() && p.keys[p.next].first < reached; ++p.next) {
        auto it = p.count.find(p.keys[p.next].second);
        if (it != p.count.end() && --it->second == 0) p.count.erase(it);
    }
    return p.count.count(FileKey(st.st_dev, st.st_ino)) != 0;
}

short COptionMgr::checkOutputFile() {
    // /Q replaces the data of a Display file: never of its input in place
    // unless the user named the output.
    if (mFileName[2].getFullName()[0] && mNFiles < 2) {
        elog << kQNeedsOutput << mFileName[0].getFullName() << endl;
        return 1;
    }

    // With disk folders (QVT415_DISK_DIR) a multi-disk output starts in the
    // first folder, and a multi-disk input is read from there.
    const bool piecesOut = mOutFileType == eCaptureFl || mOutFileType == eArbSrcFl || mOutFileType == eWaterFallFl;
    const bool piecesIn = mInFileType == eCapture_ArbFl || mInFileType == eWaterFallFl;
    std::string out = mFileName[1].getFullName();
    if (piecesOut) {
        std::string piece = platform::diskPiecePath(out, 1);
        if (!piece.empty()) out = piece;
    }

    // The files still to be read: the input itself (Display and SDF inputs
    // are read completely before the output is opened, every other reader
    // streams from its input), the inputs of later wildcard steps, and the
    // /Q data file, which is read after the output is opened. None of them
    // can be an output that does not exist yet.
    struct stat outStat = {};
    const bool outExists = fileStat(out.c_str(), outStat);
    if (outExists) {
        std::vector<std::string> inputs;
        const auto addInput = [&](const std::string& name) {
            inputs.push_back(name);
            if (piecesIn) inputs.push_back(platform::diskPiecePath(name, 1));
        };
        const bool inputReadFirst = mInFileType == eTraceFl || mInFileType == eSDF_v2Fl || mInFileType == eSDF_v3Fl;
        if (!inputReadFirst) addInput(mFileName[0].getFullName());
        inputs.push_back(mFileName[2].getFullName());
        bool overwrites = isPendingInput(outStat);
        for (const std::string& in : inputs) overwrites = overwrites || isFile(in.c_str(), outStat);
        if (overwrites) {
            elog << kOverwritesInput << out << endl;
            return 1;
        }
    }

    // An existing instrument or SDF file is replaced only by the rewrite of
    // itself; in a wildcard run that holds for an output the first input
    // wrote, too.
    EFileKind existing = outExists ? probeFileKind(out.c_str()) : eKindNone;
    if (existing != eKindNone && existing != outputKind(mOutFileType)) {
        elog << kOtherKind << out << endl;
        return 1;
    }
    if (existing != eKindNone && !isFile(mFileName[0].getFullName(), outStat)) {
        elog << kReplacesOther << out << endl;
        return 1;
    }
    return 0;
}

short COptionMgr::fetchFile() {
    if (mNFiles < 1) return 0;
    if (mFileName[0].fetchNextFile() != 0) return 0;
    const char* in = mFileName[0].getFullName();
    if (mNFiles == 1) {
        mFileName[1].setFileName(in);
        const FileKindRow* out = fileKindRow(mOutFileType);
        mFileName[1].modifyExt(out ? out->extension : "");
    } else if (mFileName[1].hasWildcards()) {
        mFileName[1].processWildCards(in);
    } else if (mFileName[0].hasWildcards()) {
        mFlgs |= 1;
    }
    return 1;
}

short COptionMgr::doWork() {
    std::string badRoom;
    if (platform::diskRoomInvalid(badRoom)) elog << kBadDiskRoom << badRoom << endl;
    mPending = PendingInputs();
    if (determineProcess()) return 1;

    CFileReader* reader = nullptr;
    CFileWriter* writer = nullptr;
    makeReaderWriter(reader, writer);
    short result = 0;
    if (!reader || !writer) {
        // No file is converted; the run still ends as every run does.
        showErr(eAbort, ' ', nullptr);
        result = 1;
    }

    while (result == 0 && fetchFile() == 1) {
        writer->setAppend(static_cast<char>(mFlgs & 1));
        resetSettingsForFile();

        const char* in = mFileName[0].getFullName();
        const char* out = mFileName[1].getFullName();
        elog << "Processing " << in << " ==> " << out << endl;
        copyField(gAsciiInfo.mInFileName, sizeof gAsciiInfo.mInFileName - 1, in);

        if (checkOutputFile()) {
            showErr(eBadOutFile, ' ', nullptr);
            result = 1;
        } else {
            short r = reader->fetch(in);
            if (r) {
                showErr(eBadInFile, ' ', nullptr);
            } else {
                // A Display file carries node settings of its own; what the
                // user asked for with /M wins over them.
                applyModalOverrides();
                r = writer->spit(out);
                if (r) showErr(eBadOutFile, ' ', nullptr);
            }
            result = r;
        }

        elog << endl;
        reader->finish();
        writer->finish();
    }

    elog << scrnOnly << "Finished" << endl;
    delete reader;
    delete writer;
    return result;
}
