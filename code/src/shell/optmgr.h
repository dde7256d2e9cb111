// The option manager: reads the options, fills the option records that the
// readers and writers consult, decides the output type, identifies the input
// and runs one reader and one writer over every matching input file.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>


#include "base/dosfile.h"
#include "model/filekind.h"
#include "model/options.h"

class CFileReader;
class CFileWriter;

class COptionMgr : public CFileKinds {
public:
    // The kinds of file (see model/filekind.h); COptionMgr::EFileType is
    // the name the code uses.
    using EFileType = CFileKinds::EFileType;
    using EBFFileType = CFileKinds::EBFFileType;
    using EFileKind = CFileKinds::EFileKind;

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
    // The input's kind into mInFileType: an EIdResult (0 identified).
    short identifyInFile();
    short fetchFile();
    short doWork();

    // 0 and val set when str starts with one decimal integer (after blanks,
    // with an optional sign); values beyond int16 saturate. 1 otherwise.
    static short asciiToInt(const char* str, short& val);

    // What identification finds in an existing file, for the checks that
    // keep inputs from being overwritten. Silent.
    static EFileKind probeFileKind(const char* name);
    // The kind of file an output type writes (eKindNone for text and other
    // formats).
    static EFileKind outputKind(EFileType type);

    static const char* const sErrStrings[eLastErr];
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
    // The inputs that later wildcard steps read, kept as (device, inode)
    // with a count (hard links share one). Taken once, at the first step
    // whose output exists, and then each step drops the inputs it has
    // reached, so a re-run into a folder of existing outputs costs one stat
    // per input instead of one per pending input and step.
    using FileKey = std::pair<dev_t, ino_t>;
    struct PendingInputs {
        bool taken = false;
        std::size_t total = 0;    // pending matches when taken
        std::vector<std::pair<std::size_t, FileKey>> keys;  // (position, key) in match order
        std::size_t next = 0;  // keys before it belong to inputs already reached
        std::map<FileKey, int> count;
    };
    PendingInputs mPending;
    // True when st is one of the inputs still to be read by a later step.
    bool isPendingInput(const struct stat& st);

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

// Once at start, before the first option pass: the settings registry puts
// its lists in order and keeps every initial value as the default.
void initializeSettings();
