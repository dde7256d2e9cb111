/*
 * qvt415.h: the C interface of libqvt415.
 *
 * Another program converts instrument files or reads their data into its own
 * buffers through the entry points below. Every entry point returns 0 on
 * success and a non-zero value on failure; the messages of a failure are
 * written, line by line, to standard output and to the log file
 * ("qvilog.txt" in the current folder unless QV415_SETERRORLOGFILE names
 * another one). Every call except QV415_SETERRORLOGFILE empties the log file
 * first, so after a call the log file holds the messages of that call.
 *
 * The library holds one shared model: the display loaded by
 * QV415_LOADDISPLAY or QV415_LOADWATERFALL stays loaded for the following
 * QV415_READDISPLAYDATA calls until QV415_GETINFO, QV415_READCAPTUREDATA or
 * QV415_CMDLINE is called. Calls must not overlap: serialise them when
 * several threads use the library.
 *
 * The records are packed, without padding, and their multi-byte fields are
 * in the byte order of the host: this header describes a little-endian host
 * (the only kind the library is built for).
 *
 * Compiles as C99 and as C++.
 */
#ifndef QVT415_H
#define QVT415_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Record identifiers (mRecordId). */
#define QV415_FILE_INFO_ID 10
#define QV415_DATA_HEADER_ID 11
#define QV415_CAP_INFO_ID 12
#define QV415_DATA_REQUEST_ID 13

/* The largest data the library hands out, to size fixed buffers: a display
 * has at most QV415_MAX_DISPLAY_POINTS values, a capture at most
 * QV415_MAX_CAPTURE_KPTS kilo-points (1024 samples each). */
#define QV415_MAX_DISPLAY_POINTS 32767
#define QV415_MAX_CAPTURE_KPTS 2048
/* Bytes of a data buffer for n display values, and for k kilo-points of
 * capture samples; the _MAX forms hold any display or any capture. */
#define QV415_DISPLAY_BUFFER_SIZE(n) (42 + 4 * (size_t)(n) < 46 ? (size_t)46 : 42 + 4 * (size_t)(n))
#define QV415_CAPTURE_BUFFER_SIZE(k) (14 + 4096 * (size_t)(k))
#define QV415_DISPLAY_BUFFER_MAX QV415_DISPLAY_BUFFER_SIZE(QV415_MAX_DISPLAY_POINTS)
#define QV415_CAPTURE_BUFFER_MAX QV415_CAPTURE_BUFFER_SIZE(QV415_MAX_CAPTURE_KPTS)

/* Data columns (mDataForm). */
#define QV415_FORM_MAG 1        /* magnitude */
#define QV415_FORM_MAG2 2       /* magnitude squared */
#define QV415_FORM_REAL 3       /* real part */
#define QV415_FORM_IMAG 4       /* imaginary part */
#define QV415_FORM_PHASE 5      /* phase */
#define QV415_FORM_UNWRAPPED 6  /* unwrapped phase */
#define QV415_FORM_X 7          /* x-axis values */

/* A transducer conversion that keeps the one stored in the file. */
#define QV415_CONVERT_AS_FILE 9

#pragma pack(push, 1)

/* Peak, magnitude and phase units; -1 in a request means as saved. */
typedef struct CDllUnitOptions {
    int16_t mPk;  /* 1 pk, 2 rms, 3 pp (0 off in a file) */
    int16_t mMag; /* 0 linear, 1 dB, 2 dBm, 3 dB SPL */
    int16_t mDeg; /* 0 degrees, 1 radians */
} CDllUnitOptions;

/* The same record under the name of the program's unit options. The
 * library's own sources, which hold that C++ type, leave this name out. */
#ifndef QVT415_BUILDING_LIBRARY
typedef CDllUnitOptions EUnitOptions;
#endif

/* What QV415_GETINFO tells of a file (62 bytes). */
typedef struct CDllFileInfoHeader {
    uint32_t mRecordLength;      /* 62 */
    int16_t mRecordId;           /* QV415_FILE_INFO_ID */
    int32_t mNPts;               /* points of the trace, samples of a capture */
    char mMeasName[32];          /* measurement of display A, zero-terminated */
    int16_t mMeasGroupId;        /* 0 FFT, 1 correlation, 2 octave, 3 swept sine, 4 order, 5 histogram */
    int16_t mMeasId;             /* measurement code */
    int16_t mView;               /* view of display A */
    CDllUnitOptions mUnits;      /* the unit settings of the file */
    int16_t mXAxisId;            /* x-axis kind */
    int16_t mLogXData;           /* swept sine: the sweep type, else 0 */
    int16_t mIsWaterfall;        /* 1 for a Waterfall file */
    int16_t mWaterfallRange;     /* Waterfall file: traces stored for channel A, else 0 */
} CDllFileInfoHeader;

/* What QV415_READDISPLAYDATA is asked for (64 bytes), filled by the caller. */
typedef struct CDllDataRequest {
    uint32_t mRecordLength;      /* 64 */
    int16_t mRecordId;           /* must be QV415_DATA_REQUEST_ID */
    int16_t mDataForm;           /* the column, QV415_FORM_MAG .. QV415_FORM_X */
    CDllUnitOptions mUnits;      /* mPk -1..3, mMag -1..3, mDeg -1..1 */
    int16_t mBnc1Convert;        /* transducer conversion of input 1: 1..8 to EU label 0..7, 9 as the file says */
    int16_t mBnc2Convert;        /* the same for input 2 */
    char mPrivateStr[46];        /* the caller's own bytes */
} CDllDataRequest;

/* Written at the start of a display data buffer (42 bytes), followed by
 * mNPts float values. */
typedef struct CDllDataHeader {
    uint32_t mRecordLength;      /* 42: the values start at this offset */
    int16_t mRecordId;           /* QV415_DATA_HEADER_ID */
    int32_t mNPts;               /* number of values */
    char mAxisLabel[32];         /* unit text of the values, zero-terminated */
} CDllDataHeader;

/* Written at the start of a capture buffer (14 bytes), followed by
 * mLenKpts * 1024 float samples. */
typedef struct CDllCapInfo {
    uint32_t mRecordLength;      /* 14: the samples start at this offset */
    int16_t mRecordId;           /* QV415_CAP_INFO_ID */
    int16_t mLenKpts;            /* record length in kilo-points */
    float mSampleFreq;           /* sampling frequency in Hz */
    int16_t mInputRng;           /* input range in dBVpk */
} CDllCapInfo;

#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(CDllUnitOptions) == 6, "CDllUnitOptions is 6 bytes");
static_assert(sizeof(CDllFileInfoHeader) == 62, "CDllFileInfoHeader is 62 bytes");
static_assert(sizeof(CDllDataRequest) == 64, "CDllDataRequest is 64 bytes");
static_assert(sizeof(CDllDataHeader) == 42, "CDllDataHeader is 42 bytes");
static_assert(sizeof(CDllCapInfo) == 14, "CDllCapInfo is 14 bytes");
#else
/* C99 has no static assertion: an array of negative size stops the build. */
typedef char QV415_assert_unit_size[sizeof(CDllUnitOptions) == 6 ? 1 : -1];
typedef char QV415_assert_info_size[sizeof(CDllFileInfoHeader) == 62 ? 1 : -1];
typedef char QV415_assert_request_size[sizeof(CDllDataRequest) == 64 ? 1 : -1];
typedef char QV415_assert_header_size[sizeof(CDllDataHeader) == 42 ? 1 : -1];
typedef char QV415_assert_capinfo_size[sizeof(CDllCapInfo) == 14 ? 1 : -1];
#endif

/* Runs a whole conversion, as "qvt415" followed by the words of cmd would
 * (no initialization file is read; an option error does not stop the run). */
int16_t QV415_CMDLINE(const char* cmd);

/* Identifies a file and describes its first trace in *info. */
int16_t QV415_GETINFO(const char* fileName, CDllFileInfoHeader* info);

/* Loads a Display file (instrument or SDF) for QV415_READDISPLAYDATA. */
int16_t QV415_LOADDISPLAY(const char* fileName);

/* Loads trace `index` (0 to 2048) of channel 'A' or 'B' ('a', 'b') of a
 * Waterfall file for QV415_READDISPLAYDATA. */
int16_t QV415_LOADWATERFALL(const char* fileName, short channel, short index);

/* Writes one column of the loaded display into buf: a CDllDataHeader, then
 * mNPts floats. buf must hold QV415_DISPLAY_BUFFER_SIZE(points) bytes. */
int16_t QV415_READDISPLAYDATA(const CDllDataRequest* req, char* buf);

/* As QV415_READDISPLAYDATA for a buffer of bufSize bytes: a buffer too small
 * is refused ("Buffer too small: N bytes needed", result 1) and nothing is
 * written to it. */
int16_t QV415_READDISPLAYDATA_N(const CDllDataRequest* req, char* buf, size_t bufSize);

/* Names the log file; 0 when it can be opened for appending. */
int16_t QV415_SETERRORLOGFILE(const char* name);

/* Writes the samples of a Capture or Arb-waveform file into buf: a
 * CDllCapInfo, then mLenKpts * 1024 floats (volts for a capture, fractions
 * of full scale for an Arb waveform). buf must hold
 * QV415_CAPTURE_BUFFER_SIZE(kilo-points) bytes. */
int16_t QV415_READCAPTUREDATA(const char* fileName, char* buf);

/* As QV415_READCAPTUREDATA for a buffer of bufSize bytes: a buffer too small
 * is refused ("Buffer too small: N bytes needed", result 1) and nothing is
 * written to it. */
int16_t QV415_READCAPTUREDATA_N(const char* fileName, char* buf, size_t bufSize);

#ifdef __cplusplus
}
#endif

#endif /* QVT415_H */
