// SDF records: their layout, their one big-endian description for both
// directions, and the set of records that describes one trace.
//
// In memory a record is a plain struct in the machine's byte order. In the
// file every number is big-endian and the fields follow each other without
// padding at the offsets given beside each field. One Serialize function per
// record moves it field by field through a port in either direction:
//
// - writing (dir != 0) first derives the revision-2 copies (the fields
//   ending in Old) from the revision-3 fields, then writes every field;
// - reading (dir == 0) from a revision-2 file leaves the revision-3 fields
//   unread and sets them from the revision-2 copies (the upgrade); from any
//   other revision every field is read.
//
// Readers decode a record from a byte image of the record's full size that
// holds the file's bytes and zeros after them (see CSdfHdrs::decode), so a
// record shorter than the layout leaves its missing fields 0 and a longer
// one has its tail ignored.
#pragma once

#include <cstdint>
#include <cstring>

#include "streams/outp.h"

// The codec of the one big-endian format, with decoders of big-endian
// values already held in a byte array.
struct be : FieldCodec<true> {
    static int16_t getI16(const unsigned char* p) { return static_cast<int16_t>((p[0] << 8) | p[1]); }
    static int32_t getI32(const unsigned char* p) {
        return static_cast<int32_t>((static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
                                    (static_cast<uint32_t>(p[2]) << 8) | p[3]);
    }
    static float getF32(const unsigned char* p) {
        uint32_t u = static_cast<uint32_t>(getI32(p));
        float f;
        std::memcpy(&f, &u, sizeof f);
        return f;
    }
    static void putF32(unsigned char* p, float f) {
        uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        p[0] = static_cast<unsigned char>(u >> 24);
        p[1] = static_cast<unsigned char>(u >> 16);
        p[2] = static_cast<unsigned char>(u >> 8);
        p[3] = static_cast<unsigned char>(u);
    }
};

// Record codes.
enum : int16_t {
    kSdfFileHdrCode = 10,
    kSdfMeasHdrCode = 11,
    kSdfDataHdrCode = 12,
    kSdfVectorHdrCode = 13,
    kSdfChannelHdrCode = 14,
    kSdfScanStructCode = 15,
    kSdfXDataCode = 16,
    kSdfYDataCode = 17
};

// Sizes of the records in the file (revision 3), and of the revision-2
// layouts of the records that grew with revision 3.
constexpr int32_t kSdfFileHdrSize = 80;
constexpr int32_t kSdfFileHdrSizeRev2 = 64;
constexpr int32_t kSdfMeasHdrSize = 156;
constexpr int32_t kSdfMeasHdrSizeRev2 = 140;
constexpr int32_t kSdfDataHdrSize = 148;
constexpr int32_t kSdfDataHdrSizeRev2 = 134;
constexpr int32_t kSdfVectorHdrSize = 18;
constexpr int32_t kSdfChannelHdrSize = 212;
constexpr int32_t kSdfChannelHdrSizeRev2 = 192;
constexpr int32_t kSdfScanStructSize = 36;
// What the scan structure's recordSize holds as written (it counts room for
// scan values that are not there).
constexpr int32_t kSdfScanStructSizeField = 96;
constexpr int32_t kSdfHdrSize = 6;
constexpr int32_t kSdfUnitSize = 22;
constexpr int32_t kSdfWindowSize = 24;
// The format identifier "B" 0x00 that precedes the file header.
constexpr long kSdfFormatIdSize = 2;

// SDF_UNIT, 22 bytes. The exponents are twice the SI exponents.
struct SDF_UNIT {
    char label[10];             //  0 NUL-padded
    float factor;               // 10 value of one unit in SI units
    int8_t mass;                // 14 kg
    int8_t length;              // 15 m
    int8_t time;                // 16 s
    int8_t current;             // 17 A
    int8_t temperature;         // 18 K
    int8_t luminal_intensity;   // 19 cd
    int8_t mole;                // 20 mol
    int8_t plane_angle;         // 21 rad
};

// SDF_WINDOW, 24 bytes, inside the channel header.
struct SDF_WINDOW {
    int16_t windowType;       //  0
    int16_t windowCorrMode;   //  2
    float windowBandWidth;    //  4
    float windowTimeConst;    //  8
    float windowTrunc;        // 12
    float wideBandCorr;       // 16
    float narrowBandCorr;     // 20
};

// SDF_HDR, 6 bytes: the head of every record, and the whole of the XDATA
// and YDATA heads (their values follow in the file).
struct SDF_HDR {
    int16_t recordType;  // 0
    int32_t recordSize;  // 2 length including these 6 bytes
};

// SDF_FILE_HDR, code 10, 80 bytes (64 in a revision-2 file).
struct SDF_FILE_HDR {
    int16_t recordType;                  //  0
    int32_t recordSize;                  //  2
    int16_t revisionNum;                 //  6
    int16_t applic;                      //  8
    int16_t yearStamp;                   // 10
    int16_t monthDayStamp;               // 12 month * 100 + day
    int16_t hourMinStamp;                // 14 hour * 100 + minute
    char applicVer[8];                   // 16
    int16_t num_of_DATA_HDR_record;      // 24
    int16_t num_of_VECTOR_record;        // 26
    int16_t num_of_CHANNEL_record;       // 28
    int16_t num_of_UNIQUE_record;        // 30
    int16_t num_of_SCAN_STRUCT_record;   // 32
    int16_t num_of_XDATA_record;         // 34
    int32_t offset_of_DATA_HDR_record;   // 36 absolute offsets, from the "B"
    int32_t offset_of_VECTOR_record;     // 40
    int32_t offset_of_CHANNEL_record;    // 44
    int32_t offset_of_UNIQUE_record;     // 48
    int32_t offset_of_SCAN_STRUCT_record;// 52
    int32_t offset_of_XDATA_record;      // 56
    int32_t offset_of_YDATA_record;      // 60
    // Revision 3.
    int16_t num_of_SCAN_BIG_record;      // 64
    int16_t num_of_COMMENT_record;       // 66
    int32_t offset_of_SCAN_BIG_record;   // 68
    int32_t offset_of_COMMENT_record;    // 72
    int32_t offset_of_next_SDF_FILE;     // 76
};

// SDF_MEAS_HDR, code 11, 156 bytes.
struct SDF_MEAS_HDR {
    int16_t recordType;          //   0
    int32_t recordSize;          //   2
    int32_t unique_record;       //   6
    float centerFreqOld;         //  10 written from centerFreq
    float spanFreqOld;           //  14 written from spanFreq
    int32_t blockSize;           //  18
    int16_t zoomModeOn;          //  22
    int16_t startFreqIndexOld;   //  24 written from startFreqIndex
    int16_t stopFreqIndexOld;    //  26 written from stopFreqIndex
    int16_t averageType;         //  28
    int32_t averageNum;          //  30
    float pctOverlap;            //  34
    char measTitle[60];          //  38
    float videoBandWidth;        //  98
    double centerFreq;           // 102
    double spanFreq;             // 110
    double sweepFreq;            // 118
    int16_t measType;            // 126
    int16_t realTime;            // 128
    int16_t detection;           // 130
    double sweepTime;            // 132
    // Revision 3.
    int32_t startFreqIndex;      // 140
    int32_t stopFreqIndex;       // 144
    double expAverageNum;        // 148
};

// SDF_DATA_HDR, code 12, 148 bytes.
struct SDF_DATA_HDR {
    int16_t recordType;              //   0
    int32_t recordSize;              //   2
    int32_t unique_record;           //   6
    char dataTitle[16];              //  10 NUL-terminated, at most 15 characters
    int16_t domain;                  //  26 0 frequency, 1 time, 2 amplitude, 4 order, 6 octave
    int16_t dataType;                //  28
    int16_t num_of_pointsOld;        //  30 written from num_of_points
    int16_t last_valid_indexOld;     //  32 written from last_valid_index
    float abscissa_firstXOld;        //  34 written from abscissa_firstX
    float abscissa_deltaXOld;        //  38 written from abscissa_deltaX
    int16_t xResolution_type;        //  42
    int16_t xdata_type;              //  44
    int16_t xPerPoint;               //  46
    int16_t ydata_type;              //  48
    int16_t yPerPoint;               //  50
    int16_t yIsComplex;              //  52
    int16_t yIsNormalized;           //  54
    int16_t yIsPowerData;            //  56
    int16_t yIsValid;                //  58
    int32_t first_VECTOR_recordNum;  //  60
    int16_t total_rows;              //  64
    int16_t total_cols;              //  66
    SDF_UNIT xUnit;                  //  68
    int16_t yUnitValid;              //  90
    SDF_UNIT yUnit;                  //  92
    double abscissa_firstX;          // 114
    double abscissa_deltaX;          // 122
    int16_t scanData;                // 130
    int16_t windowApplied;           // 132
    // Revision 3.
    int32_t num_of_points;           // 134
    int32_t last_valid_index;        // 138
    int16_t overSampleFactor;        // 142
    int16_t multiPassMode;           // 144
    int16_t multiPassDecimations;    // 146
};

// SDF_VECTOR_HDR, code 13, 18 bytes. In memory the_CHANNEL_record holds 0,
// 1 or -1 and indexes CSdfHdrs::mChHdr directly.
struct SDF_VECTOR_HDR {
    int16_t recordType;             //  0
    int32_t recordSize;             //  2
    int32_t unique_record;          //  6
    int16_t the_CHANNEL_record[2];  // 10 channel record of the first and second channel, -1 none
    int16_t pwrOfChan[2];           // 14 power of each channel times 48
};

// SDF_CHANNEL_HDR, code 14, 212 bytes.
struct SDF_CHANNEL_HDR {
    int16_t recordType;        //   0
    int32_t recordSize;        //   2
    int32_t unique_record;     //   6
    char channelLabel[30];     //  10
    char moduleId[12];         //  40
    char serialNum[12];        //  52
    SDF_WINDOW window;         //  64
    int16_t weight;            //  88
    float delayOld;            //  90 written from delay
    float range;               //  94 dBVpk
    int16_t direction;         //  98
    int16_t pointNum;          // 100
    int16_t coupling;          // 102
    int16_t overloaded;        // 104
    char intLabel[10];         // 106
    SDF_UNIT engUnit;          // 116
    float int2engrUnit;        // 138
    float inputImpedance;      // 142
    int16_t channelAttribute;  // 146
    int16_t aliasProtected;    // 148
    int16_t digital;           // 150
    double channelScale;       // 152
    double channelOffset;      // 160
    double gateBegin;          // 168
    double gateEnd;            // 176
    double userDelay;          // 184
    // Revision 3.
    double delay;              // 192
    double carrierFreq;        // 200
    int16_t channelNumber;     // 208
    int16_t channelModule;     // 210
};

// SDF_SCAN_STRUCT, code 15, 36 bytes; the scan values follow it in the file.
struct SDF_SCAN_STRUCT {
    int16_t recordType;       //  0
    int32_t recordSize;       //  2 96 as written
    int16_t num_of_scan;      //  6
    int16_t last_scan_index;  //  8
    int16_t scan_type;        // 10
    int16_t scanVar_type;     // 12 1 int16, 2 int32, 3 float32, 4 float64
    SDF_UNIT scanUnit;        // 14
};

// Bytes of one scan value of the given scanVar_type: 2, 4, 4, 8; 0 for any
// other type.
int32_t sdfScanVarSize(int16_t scanVarType);

// The record descriptions. dir != 0 writes, 0 reads; `revision` is the
// revisionNum of the file the record belongs to (2 selects the upgrade on
// reading). The file header takes its revision from its own revisionNum.
// Each returns 0, or non-zero when the port failed.
short SerializeSdfUnit(socket& s, short dir, SDF_UNIT& u);
short SerializeSdfWindow(socket& s, short dir, SDF_WINDOW& w);
short SerializeSdfHdr(socket& s, short dir, SDF_HDR& h);
short SerializeSdfFileHdr(socket& s, short dir, SDF_FILE_HDR& h);
short SerializeSdfMeasHdr(socket& s, short dir, SDF_MEAS_HDR& h, short revision);
short SerializeSdfDataHdr(socket& s, short dir, SDF_DATA_HDR& h, short revision);
short SerializeSdfVectorHdr(socket& s, short dir, SDF_VECTOR_HDR& h);
short SerializeSdfChannelHdr(socket& s, short dir, SDF_CHANNEL_HDR& h, short revision);
short SerializeSdfScanStruct(socket& s, short dir, SDF_SCAN_STRUCT& h);

// Decodes a file header from the bytes that follow the format identifier:
// checks the record head (type 10, size 64 or 80), reads the record and
// upgrades a revision-2 header. 0 success; 1 bad head or too few bytes.
short decodeSdfFileHdr(const unsigned char* bytes, unsigned long n, SDF_FILE_HDR& hdr);

// Titles of the data types, ended by the value -512.
struct SdfEnumStr {
    int16_t enumVal;
    const char* enumStr;
};
constexpr int16_t kSdfEnumEnd = -512;
extern const SdfEnumStr enum_dataType[];
// The title of a data type; null for -99 ("Unknown") and for a type the
// table does not hold.
const char* sdfDataTypeTitle(int16_t dataType);

// One complete set of SDF records for one trace, in machine byte order.
class CSdfHdrs {
public:
    CSdfHdrs() { clear(); }

    // Zero-fills the whole set.
    void clear();

    // Reverses the order of n bytes in place.
    static void endianToEndian(void* p, unsigned short n);

    // Size of the record of a code as this program writes it (10 to 15),
    // 6 for the data heads (16, 17); 0 for any other code.
    static int32_t layoutSize(short recordType);

    // Writes the record of a code (14: mChHdr[mChIndex]) big-endian into out,
    // layoutSize(code) bytes, from a copy of the record (the outgoing rule
    // fills the copy's revision-2 fields). 0 success, 1 unknown code.
    short encode(short recordType, unsigned char* out) const;
    // Reads the record of a code (14: into mChHdr[mChIndex]) from the first
    // n bytes of a file record; bytes beyond layoutSize(code) are ignored
    // and missing ones count as 0. Uses mFileHdr.revisionNum for the
    // upgrade. 0 success, 1 unknown code.
    short decode(short recordType, const unsigned char* in, long n);

    // The recordType field of the record of a code in this set (14:
    // mChHdr[mChIndex]); 0 for any other code.
    int16_t recordTypeOf(short recordType) const;

    // The factor between the y values stored in the file (the channels'
    // internal unit) and the values the program holds: the writer divides
    // by it, the reader multiplies by it. Reads mVecHdr, mChHdr and
    // mDataHdr.
    float getCorrectionFac() const;

    SDF_FILE_HDR mFileHdr;
    SDF_MEAS_HDR mMeasHdr;
    SDF_DATA_HDR mDataHdr;
    SDF_VECTOR_HDR mVecHdr;
    int16_t mChIndex;           // channel record that encode/decode of code 14 act on
    SDF_CHANNEL_HDR mChHdr[2];
    SDF_SCAN_STRUCT mScanHdr;
    double mScanBuf;            // the value of the first scan variable
    SDF_HDR mXDataHdr;
    SDF_HDR mYDataHdr;
};
