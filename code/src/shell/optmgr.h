// The option manager: reads the options, fills the option records that the
// readers and writers consult, decides the output type, identifies the input
// and runs one reader and one writer over every matching input file.
#pragma once

#include <cstdint>

#include "base/dosfile.h"
#include "model/rtc.h"
#include "model/trcopts.h"

class CFileReader;
class CFileWriter;

class COptionMgr {
public:
    enum EFileType : int16_t {
        eNoFile = -2,
        eUnknownType = -1,
        eTraceFl = 0,
        eCapture_ArbFl = 1,
        eWaterFallFl = 2,
        eSettingFl = 3,
        eAsciiFl = 4,
        eSDF_v2Fl = 5,
        eSDF_v3Fl = 6,
        eCaptureFl = 7,
        eArbSrcFl = 8,
        eUffFl = 9,
        eMatFl = 10
    };

    // One bit per EFileType value.
    enum EBFFileType : uint16_t {
        bfNone = 0,
        bfTraceFl = 0x1,
        bfCapture_ArbFl = 0x2,
        bfWaterFallFl = 0x4,
        bfSettingFl = 0x8,
        bfAsciiFl = 0x10,
        bfSDF_v2Fl = 0x20,
        bfSDF_v3Fl = 0x40,
        bfCaptureFl = 0x80,
        bfArbSrcFl = 0x100,
        bfUffFl = 0x200,
        bfMatFl = 0x400
    };

    enum EErrID : int16_t {
        eNoErr = 0,
        eOptionNotAllowed,
        eInvalidOption,
        eAbort,
        eTooManyFiles,
        eBadOutFileType,
        eInvalidValue,
        eInvalidCols,
        eInvalidUnits,
        eBadInFile,
        eInconsistantOut,
        eBadOutFile,
        eBadErrLogFile,
        eLastErr
    };

    // Identification results of identifyInFile.
    enum EIdResult : int16_t {
        eIdOk = 0,
        eIdNoFile = 1,
        eIdOutOfSequence = 2,
        eIdUnknown = 3,
        eIdBadMultiDiskHeader = 4
    };

    COptionMgr();
    COptionMgr(short argc, char** argv, const char* iniFile);
    virtual ~COptionMgr();
    COptionMgr(const COptionMgr&) = delete;
    COptionMgr& operator=(const COptionMgr&) = delete;

    void processCmdLine(short argc, char** argv, const char* iniFile);
    // Narrows the accumulated output mask by tp (0 changes nothing); 1 and
    // the state eBadOutFileType when nothing of the mask would remain.
    short setOutFileType(uint16_t& fltp, unsigned long tp);
    short parseColOptions(const char* str);
    short parseUnitOptions(const char* str);
    // Sets the state to id and logs its message, the option character and
    // str (when not null) as one line.
    void showErr(EErrID id, char option, const char* str);
    void showHelp();

    short determineProcess();
    short identifyInFile();
    short fetchFile();
    short doWork();

    // 0 and val set when str starts with one decimal integer (after blanks,
    // with an optional sign); values beyond int16 saturate. 1 otherwise.
    static short asciiToInt(const char* str, short& val);

    // What identification finds in an existing file, for the checks that
    // keep inputs from being overwritten. Silent.
    enum EFileKind : int16_t {
        eKindNone = -1,  // missing, empty, or not an instrument or SDF file
        eKindDisplay = 0,
        eKindCapArb = 1,
        eKindWaterfall = 2,
        eKindSetting = 3,
        eKindDiskPiece = 4,  // a multi-disk piece that is not disk 1, or a bad one
        eKindSdf = 5
    };
    static EFileKind probeFileKind(const char* name);
    // The kind of file an output type writes (eKindNone for text and other
    // formats).
    static EFileKind outputKind(EFileType type);

    static const char* const sErrStrings[eLastErr];
    static const char* const sExtensions[11];
    static const char sCmdLnArgs[];

    EFileType mInFileType;
    EFileType mOutFileType;
    EErrID mProcessState;
    int8_t mNFiles;
    CDosFile mFileName[3];  // input, output, /Q data file
    uint32_t mFlgs;         // bit 0 append, bit 1 a /C option was given
    uint32_t mDebugFlgs;

protected:
    // The one place that pairs a reader with a writer for the decided types;
    // either is null when the pair has none.
    virtual void makeReaderWriter(CFileReader*& reader, CFileWriter*& writer);
    // Refuses (with one line naming the file) an output that would destroy
    // the input, an input still to come from the wildcard, the /Q data file,
    // or an existing instrument or SDF file of another kind; 0 when the
    // current pair may be converted.
    short checkOutputFile();

private:
    void clearState();
    void parseModal(const char* v, short& outOfRange);
    // Refuses a log file that is an input file (or the /Q data file) with
    // one line naming it and the output-file error; logIsInput keeps both
    // lines off the log file, which is that input.
    void refuseLogFile(const char* name, bool logIsInput);

    // Settings calls that join the run later: the platform-code version
    // (after /V and at every option pass), and the reset of every settings
    // list plus the modal overrides before each file.
    void applyVersionInformation();
    void resetSettingsForFile();
    // The node settings given with /M, over whatever is in force.
    void applyModalOverrides();
};

// Option records read by the readers and writers.
struct CCapArbInfo {
    int16_t mLenKpts;     // buffer length in kilo-points
    int16_t mBase;        // 0 = 100 kHz, 1 = 102.4 kHz
    int16_t mSampleFreq;  // 19 - n for /Nn
    int16_t mChRng[2];    // input ranges in dBV
    time1 mTime;          // save time, the current time at every option pass
    int16_t mHasTach;
};

struct CAsciiInfo {
    int8_t mShowHeader;  // 0 none, 1 standard, 2 exhaustive
    int8_t mShowData;
    int16_t mPointsPerLine;
    char mFormat[15];
    char mSeparator[2];
    EColOptions mCol[20];  // ended by eEndCol
    EUnitOptions mUnits;
    int8_t mV2Norm;
    int8_t mWaterfallCh;  // 0 channel A, 1 channel B
    int16_t mWaterfallStart;
    int16_t mWaterfallRange;  // -1 to the end of the buffer
    char mInFileName[4096];   // the input being converted
    char mArrayName[40];
};

struct CModalInfo {
    char refName[32];
    int16_t refNum;
    int16_t refDir;
    char respName[32];
    int16_t respNum;
    int16_t respDir;
    int16_t valid;  // 0x1 refName, 0x2 refNum, 0x4 refDir, 0x8 respName, 0x10 respNum, 0x20 respDir
};

extern CCapArbInfo gCapArbInfo;
extern const CCapArbInfo gDefaultCapArb;
extern CAsciiInfo gAsciiInfo;
extern const CAsciiInfo gDefaultAscii;
extern CModalInfo gModalInfo;

// Platform-code version of the instrument in effect (three digits).
extern char verNo[5];
extern const char defaultVerNo[];
constexpr int16_t kFirstReleaseVersion = 209;
extern const char seps[3];

// Once at start, before the first option pass: the settings registry puts
// its lists in order and keeps every initial value as the default.
void initializeSettings();
