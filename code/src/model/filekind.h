// The kinds of file the program reads and writes, and the one table that
// says for each kind its /O keyword, its default extension, what it is on
// disk, what an input of the kind converts to and which options apply to an
// output of the kind. The option pass, the run loop and the help screens
// read everything they know about kinds from this table.
#pragma once

#include <cstdint>

struct CFileKinds {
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
    static constexpr int kTypeCount = 11;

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

    // What an existing file is on disk, for the checks that keep inputs
    // from being overwritten.
    enum EFileKind : int16_t {
        eKindNone = -1,  // missing, empty, or not an instrument or SDF file
        eKindDisplay = 0,
        eKindCapArb = 1,
        eKindWaterfall = 2,
        eKindSetting = 3,
        eKindDiskPiece = 4,  // a multi-disk piece that is not disk 1, or a bad one
        eKindSdf = 5
    };

    // What the run does with an input of a kind.
    enum EAsInput : int8_t {
        eNotAnInput,  // only ever written
        eConverted,   // converted to one of the kind's outputs
        eRefused      // recognised and refused ("Invalid input file")
    };
};

// The bit of a type (bfNone for eNoFile and eUnknownType).
constexpr uint16_t fileTypeBit(CFileKinds::EFileType t) {
    return t >= 0 && t < CFileKinds::kTypeCount ? static_cast<uint16_t>(1u << t) : 0;
}

struct FileKindRow {
    CFileKinds::EFileType type;
    const char* keyword;    // the /O value that names it as output; null when none does
    const char* extension;  // default extension of an output file of the kind
    CFileKinds::EFileKind onDisk;
    CFileKinds::EAsInput asInput;
    CFileKinds::EFileType byDefault;  // the output of an input when /O is not given
    uint16_t outputs;                 // the outputs of an input (EBFFileType bits)
    const char* options;              // letters of the options that apply to an output of the kind
};

// The rows, one per EFileType value from eTraceFl on, in that order.
extern const FileKindRow kFileKinds[CFileKinds::kTypeCount];
// Options that apply to every output.
extern const char kUniversalOptions[];

// The row of type; null for eNoFile and eUnknownType.
const FileKindRow* fileKindRow(CFileKinds::EFileType type);
// The row that /O word names; null when none does.
const FileKindRow* fileKindByKeyword(const char* word);
// The outputs an option letter (upper case) applies to, as EBFFileType
// bits; bfNone for an option that applies to every output.
uint16_t optionOutputs(char letter);

// How an input of type in is converted: eConvert with out set to the
// kind's default output when it was eNoFile; eRefusedInput for a kind that
// is refused as input; eNoConversion when out is not an output of in.
enum EConversion : int8_t { eConvert, eRefusedInput, eNoConversion };
EConversion decideConversion(CFileKinds::EFileType in, CFileKinds::EFileType& out);
