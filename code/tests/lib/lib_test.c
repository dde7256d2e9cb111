/*
 * The library from a C caller: every entry point against the shared library,
 * the display data compared with the ASCII output of the program for the
 * same display and options, and the refusals of bad requests.
 *
 * lib_test FIXTURES QVT415 SCRATCH: FIXTURES holds the files written by
 * lib_fixtures, QVT415 is the program, SCRATCH an empty folder to work in.
 */
#define _POSIX_C_SOURCE 200809L

#include <float.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "lib/qvt415.h"

/* The folder and the program path are kept exactly as given, and main changes into the scratch
   folder before the first case runs. A relative path for either is therefore resolved from the
   scratch folder, not from where the test was started. */
static const char* gFixtures;
static const char* gProgram;
/* CHECK adds to this count from whatever function it stands in, and main turns a count other than
   zero into exit status 1. */
static int gFailures;
/* A borrowed pointer, not a copy. Some loops point it at a name buffer local to one pass, so a new
   value has to be set before the next CHECK once that buffer is gone. */
static const char* gCase = "";

/* A failed check is counted and printed, and the run goes on, so the steps after a failed load
   still execute and may add failures of their own. The condition is evaluated once and may
   therefore be a call with effects; the message arguments are evaluated only when it fails. The
   do/while form keeps the macro a single statement under an if. */
#define CHECK(cond, ...)                                                  \
    do {                                                                  \
        if (!(cond)) {                                                    \
            ++gFailures;                                                  \
            printf("FAIL [%s] %s:%d: %s: ", gCase, __FILE__, __LINE__, #cond); \
            printf(__VA_ARGS__);                                          \
            printf("\n");                                                 \
        }                                                                 \
    } while (0)

/* ---- small helpers ------------------------------------------------------ */

static char* readFile(const char* path, size_t* len) {
    /* Returns a malloc'd buffer that the caller frees, or NULL when the file cannot be opened. One
       byte more than the file is allocated and set to zero, so that text files can go straight to
       strstr and strcmp. A short read gives an empty result with length 0. */
    FILE* f = fopen(path, "rb");
    char* buf;
    long n;
    if (!f) return NULL;
    fseek(f, 0, SEEK_END);
    n = ftell(f);
    fseek(f, 0, SEEK_SET);
    buf = (char*)malloc((size_t)n + 1);
    if (fread(buf, 1, (size_t)n, f) != (size_t)n) n = 0;
    buf[n] = 0;
    fclose(f);
    if (len) *len = (size_t)n;
    return buf;
}

/* Results rotate through four static buffers, so a returned path stays good until the fourth call
   after it. A pointer kept longer than that would silently name another file. */
static const char* fixture(const char* name) {
    static char path[4][1024];
    static int next;
    char* p = path[next++ % 4];
    snprintf(p, sizeof path[0], "%s/%s", gFixtures, name);
    return p;
}

/* The library's log file holds exactly these lines (NULL-terminated list). */
static void expectLog(const char* logName, const char* const* lines) {
    /* The whole log is compared, not searched. The expected lists hold the messages of the last
       library call alone, so the log must be checked before another call is made. */
    char* text = readFile(logName, NULL);
    char expected[2048] = "";
    int i;
    for (i = 0; lines[i]; ++i) {
        strcat(expected, lines[i]);
        strcat(expected, "\n");
    }
    /* A log that does not exist reads as NULL and fails here with "(none)" in the message; the
       free below accepts NULL. */
    CHECK(text && strcmp(text, expected) == 0, "log is\n%s\nexpected\n%s", text ? text : "(none)", expected);
    free(text);
}

/* Works only while lib.log is the library's log file, which main sets up first and redirectsTheLog
   restores after its detours. */
static void expectLogLine(const char* line) {
    const char* lines[] = {line, NULL};
    expectLog("lib.log", lines);
}

/* Starts from an all-zero record, so a field not set here is zero. The private text is filled to
   its last byte with a visible letter and has no terminating zero, unlike the rows of
   refusesBadRequests, which leave it empty. */
static CDllDataRequest request(short form, short pk, short mag, short deg, short t1, short t2) {
    CDllDataRequest r;
    memset(&r, 0, sizeof r);
    r.mRecordLength = sizeof r;
    r.mRecordId = QV415_DATA_REQUEST_ID;
    r.mDataForm = form;
    r.mUnits.mPk = pk;
    r.mUnits.mMag = mag;
    r.mUnits.mDeg = deg;
    r.mBnc1Convert = t1;
    r.mBnc2Convert = t2;
    memset(r.mPrivateStr, 'p', sizeof r.mPrivateStr);
    return r;
}

/* -1 leaves a unit as the file has it and 9 does the same for a transducer conversion. asSaved(1)
   thus becomes the program options "/Cmag /T1,9 /T2,9" with no /U part. */
static CDllDataRequest asSaved(short form) { return request(form, -1, -1, -1, 9, 9); }

/* The buffer is read as unsigned because the fill byte 0xA5 would be negative in a signed char and
   would not equal 165. A length of 0 counts as a match. */
static int allBytesAre(const char* buf, size_t n, unsigned char v) {
    size_t i;
    for (i = 0; i < n; ++i)
        if ((unsigned char)buf[i] != v) return 0;
    return 1;
}

/* ---- the program's ASCII output ----------------------------------------- */

typedef struct AsciiColumn {
    /* How many numbers were parsed from the column, as opposed to points below, which is the count
       the program's header states. Cases compare the library with both. */
    int n;
    double values[QV415_MAX_DISPLAY_POINTS];
    char label[64]; /* the unit text inside the column label */
    int labelCut;   /* the label is cut to its column with ".." */
    char measurement[64];
    /* Stays 0 when the header has no such line. */
    int points; /* "Num of extracted Points: " */
} AsciiColumn;

/* One shared result, too large to be comfortable on the stack. sameLabel and expectProgramValues
   read it, so runProgram has to come directly before them. When the program fails or leaves no
   output file, the previous contents stay, which is why the callers check runProgram's result too. */
static AsciiColumn gAscii;

/* These four tables are indexed by the numbers in the request, so their order is fixed by the
   library's interface. Column forms and peak units count from 1 and have an empty entry 0;
   magnitude and phase units count from 0. */
static const char* const kColWords[] = {"", "mag", "m2", "r", "i", "p", "up", "x"};
static const char* const kPkWords[] = {"", "pk", "rms", "pp"};
static const char* const kMagWords[] = {"lin", "db", "dbm", "dbspl"};
static const char* const kDegWords[] = {"deg", "rad"};

/* The program's options for the same request. */
static void requestOptions(const CDllDataRequest* r, char* out, size_t n) {
    /* Each unit that is asked for adds a word, with a comma before it if another word is already
       there. Form 1 with peak 2, magnitude 1 and phase -1 gives "rms,db", hence "/Cmag /T1,9 /T2,9
       /Urms,db" with conversions of 9. The numbers index the tables unchecked, so only valid
       requests may be passed; the bad ones in refusesBadRequests do not come through here. */
    char units[64] = "";
    if (r->mUnits.mPk > 0) strcat(units, kPkWords[r->mUnits.mPk]);
    if (r->mUnits.mMag >= 0) strcat(strcat(units, *units ? "," : ""), kMagWords[r->mUnits.mMag]);
    if (r->mUnits.mDeg >= 0) strcat(strcat(units, *units ? "," : ""), kDegWords[r->mUnits.mDeg]);
    snprintf(out, n, "/C%s /T1,%d /T2,%d%s%s", kColWords[r->mDataForm], r->mBnc1Convert, r->mBnc2Convert,
             *units ? " /U" : "", units);
}

/* Copies what follows the first occurrence of label up to the end of its line, cut to n - 1
   characters. Without the label it returns NULL and leaves out as it was. */
static const char* lineAfter(const char* text, const char* label, char* out, size_t n) {
    const char* p = strstr(text, label);
    size_t len;
    if (!p) return NULL;
    p += strlen(label);
    len = strcspn(p, "\r\n");
    if (len >= n) len = n - 1;
    memcpy(out, p, len);
    out[len] = 0;
    return out;
}

/* Runs the program on file with options and reads its one output column. */
static int runProgram(const char* file, const char* options) {
    char cmd[4096], tmp[64];
    char* text;
    const char *p, *label, *open, *close;
    size_t len;
    /* Ten significant digits are printed because nine are enough to restore a float exactly; this
       is what lets expectProgramValues compare with == instead of a tolerance. The doubled percent
       sign survives snprintf as the single one of the program's format. The quotes keep paths with
       spaces whole. */
    snprintf(cmd, sizeof cmd, "'%s' /J /F%%.9e %s '%s' prog.asc > prog.out 2>&1", gProgram, options, file);
    /* Without this, a run that wrote nothing would be judged by the output of the run before it. */
    remove("prog.asc");
    if (system(cmd) != 0) return 1;
    text = readFile("prog.asc", NULL);
    if (!text) return 1;
    memset(&gAscii, 0, sizeof gAscii);
    lineAfter(text, "Measurement: ", gAscii.measurement, sizeof gAscii.measurement);
    if (lineAfter(text, "Num of extracted Points: ", tmp, sizeof tmp)) gAscii.points = atoi(tmp);
    /* The header ends with an empty line and the label line follows; in a
     * waterfall's output it follows the line of the trace's number. */
    if ((p = strstr(text, "\r\nTrace # ")) != NULL) p = strstr(p + 2, "\r\n") - 2;
    else p = strstr(text, "\r\n\r\n");
    if (!p) {
        free(text);
        return 1;
    }
    /* Both searches leave p four characters before the label line. An empty line is matched as two
       line ends, four characters in all; for a waterfall, p was moved back two from the line end
       of the trace's line, so that the same step lands just after it. */
    label = p + 4;
    len = strcspn(label, "\r\n");
    open = memchr(label, '[', len);
    close = open ? memchr(open, ']', len - (size_t)(open - label)) : NULL;
    /* The text must be shorter than the field, so that a zero from the memset is left to end it. A
       longer one is not copied and the label stays empty. */
    if (open && close && close - open - 1 < (long)sizeof gAscii.label) {
        /* "[dBVp..]" counts as cut and is stored as "dBVp": six characters stand between the
           brackets and the two dots are dropped. The length test makes sure that two characters
           exist before they are looked at. */
        gAscii.labelCut = close - open > 2 && close[-1] == '.' && close[-2] == '.';
        memcpy(gAscii.label, open + 1, (size_t)(close - open - 1 - (gAscii.labelCut ? 2 : 0)));
    }
    p = label + len;
    /* Takes one number after another until the text ends, something is not a number, or the array
       is full. strtod also accepts "-inf", which expectProgramValues needs for points without a
       finite level. */
    for (;;) {
        char* end;
        double v;
        while (*p == '\r' || *p == '\n' || *p == ' ') ++p;
        if (!*p) break;
        v = strtod(p, &end);
        if (end == p || gAscii.n >= QV415_MAX_DISPLAY_POINTS) break;
        gAscii.values[gAscii.n++] = v;
        p = end;
    }
    free(text);
    return 0;
}

/* The library's unit text is the program's, or begins with it where the
 * program cuts the label to its column. */
static int sameLabel(const char* label) {
    /* For a cut label the library's text must be strictly longer than the visible part, since the
       program would not have cut a label that ended there. With "dBV.." shown, "dBVrms" passes and
       "dBV" fails. */
    return gAscii.labelCut ? strncmp(label, gAscii.label, strlen(gAscii.label)) == 0 && strlen(label) > strlen(gAscii.label)
                           : strcmp(label, gAscii.label) == 0;
}

/* n floats at p equal the program's values, the same in number (a value
 * the program shows as -inf is the library's -FLT_MAX); the first three
 * differences are shown. */
static void expectProgramValues(const char* p, int n) {
    /* Values are copied out with memcpy because they follow a packed record of 42 or 14 bytes, so
       p is in general not aligned for a float. When the counts differ, that is reported and the
       points both sides have are still compared. */
    int i, bad = 0;
    CHECK(n == gAscii.n, "%d values, program %d", n, gAscii.n);
    for (i = 0; i < n && i < gAscii.n && bad < 3; ++i) {
        float v;
        const double a = gAscii.values[i];
        int same;
        memcpy(&v, p + 4 * (size_t)i, sizeof v);
        same = (isinf(a) && a < 0) ? v == -FLT_MAX : v == (float)a;
        if (!same) ++bad;
        CHECK(same, "value %d: %.9e, program %.9e", i, v, a);
    }
}

/* ---- cases --------------------------------------------------------------- */

static char gBuf[QV415_DISPLAY_BUFFER_MAX];

/* Copies the header out, since the buffer may hold it at any address. Meaningful only after a
   successful read. */
static int32_t headerPoints(const char* buf) {
    CDllDataHeader h;
    memcpy(&h, buf, sizeof h);
    return h.mNPts;
}


/* Every column kind and unit option, on displays of every group: the
 * values and the unit text agree with the program's ASCII output. Rows of
 * one file run on one load, so each request also starts from what the
 * previous ones left. */
static void agreesWithAsciiOutput(void) {
    /* The first 91 rows ask for each of the seven column forms on 13 files with the units as
       saved; the rows after them vary units and conversions. */
    static const struct {
        const char* file;
        /* When set, this builds the request from form alone and the numbers behind it are ignored.
           When NULL, all six numbers go to request(). */
        CDllDataRequest (*make)(short form);
        short form, pk, mag, deg, t1, t2;
    } rows[] = {
#define ALLFORMS(f)                                                                              \
    {f, asSaved, 1, 0, 0, 0, 0, 0}, {f, asSaved, 2, 0, 0, 0, 0, 0}, {f, asSaved, 3, 0, 0, 0, 0, 0}, \
        {f, asSaved, 4, 0, 0, 0, 0, 0}, {f, asSaved, 5, 0, 0, 0, 0, 0}, {f, asSaved, 6, 0, 0, 0, 0, 0}, \
        {f, asSaved, 7, 0, 0, 0, 0, 0}
        ALLFORMS("fft.41d"), ALLFORMS("fft_nyq.41d"), ALLFORMS("corr.41d"), ALLFORMS("oct.41d"),
        ALLFORMS("sweep.41d"), ALLFORMS("order.41d"), ALLFORMS("histo.41d"), ALLFORMS("fft.dat"),
        ALLFORMS("fft_v2.dat"), ALLFORMS("old_fft.41d"), ALLFORMS("old_force.41d"), ALLFORMS("old_oct.41d"),
        ALLFORMS("old_sweep.41d"),
#undef ALLFORMS
        /* peak units, magnitude units and phase units */
        {"fft.41d", NULL, 1, 1, -1, -1, 9, 9}, {"fft.41d", NULL, 1, 2, -1, -1, 9, 9},
        {"fft.41d", NULL, 1, 3, -1, -1, 9, 9}, {"fft.41d", NULL, 1, -1, 0, -1, 9, 9},
        {"fft.41d", NULL, 1, 2, 1, -1, 9, 9},  {"fft.41d", NULL, 2, 3, 0, -1, 9, 9},
        {"fft.41d", NULL, 1, -1, 2, -1, 9, 9}, {"fft.41d", NULL, 5, -1, -1, 1, 9, 9},
        {"fft.41d", NULL, 6, -1, -1, 1, 9, 9}, {"fft.41d", NULL, 5, -1, -1, 0, 9, 9},
        {"fft.41d", NULL, 3, 2, -1, -1, 9, 9}, {"fft.41d", NULL, 1, -1, -1, -1, 9, 9},
        {"fft_pas.41d", NULL, 1, -1, 3, -1, 9, 9}, {"fft_pas.41d", NULL, 2, -1, 3, -1, 9, 9},
        {"fft_pas.41d", NULL, 1, -1, 2, -1, 9, 9},
        /* units on the other groups and kinds of file */
        {"corr.41d", NULL, 1, 2, 0, -1, 9, 9},      {"oct.41d", NULL, 1, 2, 2, -1, 9, 9},
        {"oct.41d", NULL, 2, 3, 0, -1, 9, 9},       {"sweep.41d", NULL, 5, -1, 0, 1, 9, 9},
        {"sweep.41d", NULL, 1, -1, 0, -1, 9, 9},    {"order.41d", NULL, 1, 3, 1, -1, 9, 9},
        {"order.41d", NULL, 6, -1, -1, 1, 9, 9},    {"histo.41d", NULL, 3, 2, -1, -1, 9, 9},
        {"fft.dat", NULL, 1, 2, 0, -1, 9, 9},       {"fft.dat", NULL, 5, -1, -1, 1, 9, 9},
        {"old_fft.41d", NULL, 1, 2, 0, -1, 9, 9},   {"old_sweep.41d", NULL, 6, -1, 2, 1, 9, 9},
        /* an older display with input 1 in in/s^2: to m/s^2, to g, and back */
        {"old_fft.41d", NULL, 1, -1, -1, -1, 1, 9}, {"old_fft.41d", NULL, 1, -1, 0, -1, 8, 8},
        {"old_fft.41d", NULL, 1, -1, -1, -1, 9, 9},
        /* transducer conversions: as the file says (velocity), none, to
         * displacement, to g, and back to the file's */
        {"fft_eu.41d", NULL, 1, -1, -1, -1, 9, 9}, {"fft_eu.41d", NULL, 1, -1, -1, -1, 1, 9},
        {"fft_eu.41d", NULL, 3, -1, -1, -1, 3, 9}, {"fft_eu.41d", NULL, 1, -1, 0, -1, 8, 9},
        {"fft_eu.41d", NULL, 1, -1, -1, -1, 9, 9}, {"fft_eu.41d", NULL, 5, -1, -1, -1, 2, 1},
    };
    /* A file is loaded only when its name differs from the row before, so the order of the rows is
       part of the test. The last fft_eu.41d rows, for example, ask for the file's own conversion
       again after others were used, and would show a conversion that stuck. Sorting or splitting
       such a group weakens the check. */
    const char* loaded = "";
    size_t k;
    for (k = 0; k < sizeof rows / sizeof rows[0]; ++k) {
        char name[512], options[256];
        CDllDataRequest r = rows[k].make ? rows[k].make(rows[k].form)
                                         : request(rows[k].form, rows[k].pk, rows[k].mag, rows[k].deg,
                                                   rows[k].t1, rows[k].t2);
        CDllDataHeader h;
        requestOptions(&r, options, sizeof options);
        snprintf(name, sizeof name, "%s %s", rows[k].file, options);
        gCase = name;
        if (strcmp(loaded, rows[k].file) != 0) {
            CHECK(QV415_LOADDISPLAY(fixture(rows[k].file)) == 0, "load");
            loaded = rows[k].file;
        }
        /* The fill makes bytes the library did not write recognisable, for the check behind the
           values at the end of the loop. */
        memset(gBuf, 0xA5, sizeof gBuf);
        CHECK(QV415_READDISPLAYDATA_N(&r, gBuf, sizeof gBuf) == 0, "read");
        CHECK(runProgram(fixture(rows[k].file), options) == 0, "program");
        memcpy(&h, gBuf, sizeof h);
        CHECK(h.mRecordLength == 42 && h.mRecordId == QV415_DATA_HEADER_ID, "header %u %d",
              (unsigned)h.mRecordLength, h.mRecordId);
        /* Requiring more than zero points keeps a case from passing because both sides came out
           empty. */
        CHECK(h.mNPts == gAscii.n && h.mNPts == gAscii.points && h.mNPts > 0, "points %d, program %d (%d)",
              h.mNPts, gAscii.n, gAscii.points);
        if (getenv("LIB_TEST_VERBOSE")) printf("%s: %d points, '%s'\n", name, h.mNPts, h.mAxisLabel);
        CHECK(sameLabel(h.mAxisLabel), "label '%s', program '%s'", h.mAxisLabel, gAscii.label);
        expectProgramValues(gBuf + sizeof(CDllDataHeader), h.mNPts);
        /* The values start at byte 42 and take 4 bytes each. With 401 points the last written byte
           is 1645, and the 64 bytes from 1646 on must still hold the fill. */
        CHECK(allBytesAre(gBuf + 42 + 4 * (size_t)h.mNPts, 64, 0xA5), "nothing written past the values");
    }
}

/* Traces of both channels of a Waterfall file agree with the program's
 * ASCII output of the same trace. */
static void readsWaterfallTraces(void) {
    static const struct {
        short channel, index, form;
        const char* options;
        int points;
    } rows[] = {
        {'A', 0, 1, "/Wa /S0", 101}, {'a', 5, 3, "/Wa /S5", 101}, {'A', 2, 7, "/Wa /S2", 101},
        {'B', 0, 1, "/Wb /S0", 401}, {'b', 3, 5, "/Wb /S3", 401}, {'B', 1, 7, "/Wb /S1", 401},
    };
    size_t k;
    for (k = 0; k < sizeof rows / sizeof rows[0]; ++k) {
        char name[512], options[256];
        CDllDataRequest r = asSaved(rows[k].form);
        CDllDataHeader h;
        /* The row's channel letter and index are repeated in its options, so both sides must be
           changed together. Channel 'a', index 5, form 3 runs the program with "/Wa /S5 /R1 /Cr".
           Conversions and units are left out because the request is as saved. */
        snprintf(options, sizeof options, "%s /R1 /C%s", rows[k].options, kColWords[rows[k].form]);
        snprintf(name, sizeof name, "wf.41w %c %d: %s", rows[k].channel, rows[k].index, options);
        gCase = name;
        CHECK(QV415_LOADWATERFALL(fixture("wf.41w"), rows[k].channel, rows[k].index) == 0, "load");
        memset(gBuf, 0xA5, sizeof gBuf);
        CHECK(QV415_READDISPLAYDATA_N(&r, gBuf, sizeof gBuf) == 0, "read");
        CHECK(runProgram(fixture("wf.41w"), options) == 0, "program");
        memcpy(&h, gBuf, sizeof h);
        CHECK(h.mNPts == rows[k].points && h.mNPts == gAscii.n, "points %d, program %d", h.mNPts, gAscii.n);
        CHECK(sameLabel(h.mAxisLabel), "label '%s', program '%s'", h.mAxisLabel, gAscii.label);
        expectProgramValues(gBuf + sizeof(CDllDataHeader), h.mNPts);
    }

    gCase = "waterfall index 3000 of channel b";
    /* The expected message names 2048, not 3000: the index is limited first and then compared with
       the four traces of channel B. */
    CHECK(QV415_LOADWATERFALL(fixture("wf.41w"), 'b', 3000) == 1, "load");
    {
        const char* lines[] = {"Input File Type: QV415 waterfall file", "No waterfall traces to extract: start 2048, 4 stored",
                               NULL};
        expectLog("lib.log", lines);
    }
    gCase = "waterfall channel of another short value";
    /* The low byte of this value is still 'B', so the check shows that the whole short is looked
       at. Index 5 tells the channels apart: channel A has traces 0 to 5 and channel B only 0 to 3,
       so the load can succeed only on channel A. */
    CHECK(QV415_LOADWATERFALL(fixture("wf.41w"), 'B' + 256, 5) == 0, "channel A: six traces");
    gCase = "waterfall index past the traces of channel A";
    /* Index 6 is the first one past the six stored traces, the exact boundary. */
    CHECK(QV415_LOADWATERFALL(fixture("wf.41w"), 'A', 6) == 1, "load");
    {
        const char* lines[] = {"Input File Type: QV415 waterfall file", "No waterfall traces to extract: start 6, 6 stored",
                               NULL};
        expectLog("lib.log", lines);
    }
    gCase = "a waterfall is no display";
    CHECK(QV415_LOADDISPLAY(fixture("wf.41w")) == 1, "load");
    expectLogLine("Invalid input file type");
}

/* Capture and Arb-waveform samples: volts for a capture, fractions of full
 * scale for a waveform, as the program's ASCII output gives them; the
 * description of a capture. */
static char gCapBuf[QV415_CAPTURE_BUFFER_SIZE(8) + 64];

static void readsCaptures(void) {
    static const struct {
        const char* file;
        short kpts;
        float rate;
        /* The range of the channel that was captured. The two capture fixtures store different
           ranges for their inputs, 4 and -10 in the first and 0 and -10 in the second, so taking
           the wrong input's range would show. */
        short range;
    } rows[] = {
        {"cap8.41c", 8, 32768.0f, 4},
        {"cap2ch2.41c", 2, 262144.0f, -10},
        {"arb.41c", 4, 256000.0f, 6},
    };
    size_t k;
    for (k = 0; k < sizeof rows / sizeof rows[0]; ++k) {
        CDllCapInfo c;
        const size_t n = 1024 * (size_t)rows[k].kpts;
        gCase = rows[k].file;
        memset(gCapBuf, 0xA5, sizeof gCapBuf);
        CHECK(QV415_READCAPTUREDATA_N(fixture(rows[k].file), gCapBuf, sizeof gCapBuf) == 0, "read");
        memcpy(&c, gCapBuf, sizeof c);
        CHECK(c.mRecordLength == 14 && c.mRecordId == QV415_CAP_INFO_ID, "record %u %d", (unsigned)c.mRecordLength,
              c.mRecordId);
        CHECK(c.mLenKpts == rows[k].kpts && c.mSampleFreq == rows[k].rate && c.mInputRng == rows[k].range,
              "kpts %d rate %g range %d", c.mLenKpts, c.mSampleFreq, c.mInputRng);
        CHECK(runProgram(fixture(rows[k].file), "") == 0, "program");
        expectProgramValues(gCapBuf + 14, (int)n);
        /* Covers the rest of the buffer, which is sized for the largest fixture. For the 2
           kilo-point capture this is everything from byte 14 + 4 * 2048 = 8206 on. */
        CHECK(allBytesAre(gCapBuf + 14 + 4 * n, sizeof gCapBuf - 14 - 4 * n, 0xA5), "nothing written past the samples");
    }
    {
        /* A waveform's samples are fractions of full scale: 1.0 and -1.25. */
        float v[2];
        gCase = "arb full scale";
        CHECK(QV415_READCAPTUREDATA(fixture("arb.41c"), gCapBuf) == 0, "read");
        /* Skips the 14-byte description and sample 0. lib_fixtures plants fixed values in samples
           1 and 2: 858993459 is 0.8 of 2^30 and, times 1.25, rounds to 1.0 as a float; -2^30 gives
           -1.25. */
        memcpy(v, gCapBuf + 14 + 4, sizeof v);
        CHECK(v[0] == (float)(858993459 / 1073741824.0 * 1.25) && v[1] == -1.25f, "%.9e %.9e", v[0], v[1]);
    }
    {
        const char* tooSmall[] = {"Input File Type: QV415 Capture buffer", "", "Buffer too small: 32782 bytes needed",
                                  NULL};
        gCase = "capture buffer too small";
        memset(gCapBuf, 0xA5, sizeof gCapBuf);
        /* 14 bytes of description and 8 x 4096 bytes of samples make 32782, so this size is one
           byte short. The refusal has to come before anything is written, as the untouched buffer
           shows. */
        CHECK(QV415_READCAPTUREDATA_N(fixture("cap8.41c"), gCapBuf, 14 + 8 * 4096 - 1) == 1, "result");
        expectLog("lib.log", tooSmall);
        CHECK(allBytesAre(gCapBuf, sizeof gCapBuf, 0xA5), "buffer untouched");
        /* Less than the description itself, yet the same message with the full size is expected,
           so a caller learns the needed size from any small buffer. */
        CHECK(QV415_READCAPTUREDATA_N(fixture("cap8.41c"), gCapBuf, 10) == 1, "no room for the description");
        expectLog("lib.log", tooSmall);
        CHECK(allBytesAre(gCapBuf, sizeof gCapBuf, 0xA5), "buffer untouched");
    }
    {
        CDllDataRequest r = asSaved(1);
        gCase = "capture samples of a display";
        memset(gCapBuf, 0xA5, sizeof gCapBuf);
        CHECK(QV415_LOADDISPLAY(fixture("fft.41d")) == 0, "load");
        /* The two entry points differ on the same failure. The sized one leaves the buffer alone,
           while the unsized one has already written the first six bytes, length and identifier,
           when it returns 1. */
        CHECK(QV415_READCAPTUREDATA_N(fixture("fft.41d"), gCapBuf, sizeof gCapBuf) == 1, "sized");
        expectLogLine("Invalid input file type");
        CHECK(allBytesAre(gCapBuf, sizeof gCapBuf, 0xA5), "sized: buffer untouched");
        CHECK(QV415_READCAPTUREDATA(fixture("fft.41d"), gCapBuf) == 1, "unsized");
        CHECK(gCapBuf[0] == 14 && gCapBuf[4] == 12 && allBytesAre(gCapBuf + 6, sizeof gCapBuf - 6, 0xA5),
              "unsized: length and identifier only");
        /* Reading capture samples drops the display loaded above, even though the capture read
           itself failed. */
        CHECK(QV415_READDISPLAYDATA(&r, gBuf) == 1, "the display is no longer loaded");
        expectLogLine("No Display file is loaded");
    }
    {
        CDllFileInfoHeader info;
        gCase = "info of a capture of 8 kilo-points";
        /* Filled so that fields expected to be 0 must really have been written. */
        memset(&info, 0xA5, sizeof info);
        CHECK(QV415_GETINFO(fixture("cap8.41c"), &info) == 0, "info");
        CHECK(info.mNPts == 8192 && info.mXAxisId == 4 && info.mView == 3, "points %d axis %d view %d", info.mNPts,
              info.mXAxisId, info.mView);
        CHECK(info.mMeasGroupId == 0 && info.mMeasId == 12 && strcmp(info.mMeasName, "Capture 1") == 0,
              "group %d meas %d '%s'", info.mMeasGroupId, info.mMeasId, info.mMeasName);
        CHECK(info.mLogXData == 0 && info.mIsWaterfall == 0 && info.mWaterfallRange == 0, "the rest");
    }
}

/* A request leaves the loaded display as it was: an "as saved" request
 * after requests in other columns and units gives what it gave first. */
static void requestLeavesDisplayAlone(void) {
    static char first[QV415_DISPLAY_BUFFER_MAX], again[QV415_DISPLAY_BUFFER_MAX];
    CDllDataRequest mag = asSaved(1), phaseRad = request(5, -1, -1, 1, 9, 9), linRms = request(1, 2, 0, -1, 2, 2);
    gCase = "request leaves the display alone";
    CHECK(QV415_LOADDISPLAY(fixture("fft_eu.41d")) == 0, "load");
    CHECK(QV415_READDISPLAYDATA_N(&mag, first, sizeof first) == 0, "first");
    CHECK(QV415_READDISPLAYDATA_N(&phaseRad, gBuf, sizeof gBuf) == 0, "phase");
    CHECK(QV415_READDISPLAYDATA_N(&linRms, gBuf, sizeof gBuf) == 0, "linear rms");
    CHECK(QV415_READDISPLAYDATA(&mag, again) == 0, "again");
    /* Compares only the header and its points, the part the library writes. The second read uses
       the entry point without a size, so this also shows that both give the same bytes. */
    CHECK(memcmp(first, again, QV415_DISPLAY_BUFFER_SIZE(headerPoints(first))) == 0, "same bytes");
}

/* Records and buffers at odd addresses (the records are packed, so any
 * address is theirs) give what aligned ones give. */
static void takesRecordsAtAnyAddress(void) {
    static char aligned[QV415_DISPLAY_BUFFER_MAX], odd[QV415_DISPLAY_BUFFER_MAX + 1];
    static char capAligned[QV415_CAPTURE_BUFFER_SIZE(4)], capOdd[QV415_CAPTURE_BUFFER_SIZE(4) + 3];
    /* The request sits one byte in and the info record three bytes in, with 3 guard bytes before
       the record and 8 after it. The sizes and the offsets below belong together. */
    char reqBytes[sizeof(CDllDataRequest) + 1], infoBytes[3 + sizeof(CDllFileInfoHeader) + 8];
    CDllDataRequest r = request(6, 2, 0, 1, 9, 9);
    CDllDataRequest* oddReq = (CDllDataRequest*)(reqBytes + 1);
    CDllFileInfoHeader info, *oddInfo = (CDllFileInfoHeader*)(infoBytes + 3);
    size_t n;
    gCase = "records at odd addresses";
    memcpy(oddReq, &r, sizeof r);
    CHECK(QV415_LOADDISPLAY(fixture("fft_eu.41d")) == 0, "load");
    CHECK(QV415_READDISPLAYDATA_N(&r, aligned, sizeof aligned) == 0, "aligned");
    CHECK(QV415_READDISPLAYDATA_N(oddReq, odd + 1, sizeof odd - 1) == 0, "odd");
    n = QV415_DISPLAY_BUFFER_SIZE(headerPoints(aligned));
    CHECK(memcmp(aligned, odd + 1, n) == 0, "same bytes");
    memset(infoBytes, 0xA5, sizeof infoBytes);
    CHECK(QV415_GETINFO(fixture("sweep.41d"), &info) == 0 && QV415_GETINFO(fixture("sweep.41d"), oddInfo) == 0, "info");
    CHECK(memcmp(&info, oddInfo, sizeof info) == 0, "same info");
    CHECK(allBytesAre(infoBytes, 3, 0xA5) && allBytesAre(infoBytes + 3 + sizeof info, 8, 0xA5),
          "nothing written beside the record");
    CHECK(QV415_READCAPTUREDATA_N(fixture("arb.41c"), capAligned, sizeof capAligned) == 0, "capture");
    CHECK(QV415_READCAPTUREDATA_N(fixture("arb.41c"), capOdd + 3, sizeof capOdd - 3) == 0, "odd capture");
    /* The whole buffer can be compared because the waveform holds 4 kilo-points and fills it
       exactly. The reads above therefore also show that a buffer of just the needed size is
       accepted. */
    CHECK(memcmp(capAligned, capOdd + 3, sizeof capAligned) == 0, "same samples");
}

/* Bad requests: the message, result 1, the buffer untouched. */
static void refusesBadRequests(void) {
    /* Each row spoils one thing, except "peak before phase", which has two units out of range and
       expects the message for the peak unit, fixing the order of the checks. The message texts are
       compared letter by letter. */
    static const struct {
        const char* name;
        CDllDataRequest r;
        /* Replaces the identifier inside r before the call, so this is the one that counts. */
        short id;
        size_t size; /* 0: the whole buffer */
        const char* line;
    } rows[] = {
        {"id 5", {64, 13, 1, {-1, -1, -1}, 9, 9, ""}, 5, 0, "Invalid data option request: incorrect id 5instead of13"},
        {"form 8", {64, 13, 8, {-1, -1, -1}, 9, 9, ""}, 13, 0, "Invalid data option request: out of range: 8"},
        {"form 0", {64, 13, 0, {-1, -1, -1}, 9, 9, ""}, 13, 0, "Invalid data option request: out of range: 0"},
        {"peak 4", {64, 13, 1, {4, -1, -1}, 9, 9, ""}, 13, 0, "Invalid Peak unit request: out of range"},
        {"magnitude -2", {64, 13, 1, {-1, -2, -1}, 9, 9, ""}, 13, 0, "Invalid Mag unit request: out of range"},
        {"phase 2", {64, 13, 1, {-1, -1, 2}, 9, 9, ""}, 13, 0, "Invalid Phase unit request: out of range"},
        {"peak before phase", {64, 13, 1, {-2, -1, 5}, 9, 9, ""}, 13, 0, "Invalid Peak unit request: out of range"},
        {"conversion 0", {64, 13, 1, {-1, -1, -1}, 0, 9, ""}, 13, 0, "Invalid transducer conversion: out of range"},
        {"conversion 10 on input 2", {64, 13, 1, {-1, -1, -1}, 9, 10, ""}, 13, 0,
         "Invalid transducer conversion: out of range"},
        {"buffer one byte short", {64, 13, 1, {-1, -1, -1}, 9, 9, ""}, 13, 42 + 4 * 401 - 1,
         "Buffer too small: 1646 bytes needed"},
        {"buffer of a header", {64, 13, 7, {-1, -1, -1}, 9, 9, ""}, 13, 42, "Buffer too small: 1646 bytes needed"},
    };
    size_t k;
    CHECK(QV415_LOADDISPLAY(fixture("fft.41d")) == 0, "load");
    for (k = 0; k < sizeof rows / sizeof rows[0]; ++k) {
        CDllDataRequest r = rows[k].r;
        gCase = rows[k].name;
        r.mRecordId = rows[k].id;
        memset(gBuf, 0xA5, sizeof gBuf);
        /* fft.41d has 401 points and needs 42 + 4 * 401 = 1646 bytes. One row offers 1645, another
           just the 42 of the header; in both cases not even the header may be written. */
        CHECK(QV415_READDISPLAYDATA_N(&r, gBuf, rows[k].size ? rows[k].size : sizeof gBuf) == 1, "result");
        expectLogLine(rows[k].line);
        CHECK(allBytesAre(gBuf, sizeof gBuf, 0xA5), "buffer untouched");
    }
    /* The display is still loaded and the request as it stands works. */
    {
        CDllDataRequest r = asSaved(1);
        gCase = "after the refusals";
        /* The counterpart of the row that is one byte short: exactly 1646 bytes are enough. */
        CHECK(QV415_READDISPLAYDATA_N(&r, gBuf, 1646) == 0, "exact size");
        CHECK(headerPoints(gBuf) == 401, "points %d", headerPoints(gBuf));
    }
}

/* What invalidates the loaded display, and reading without one. */
static void needsALoadedDisplay(void) {
    CDllDataRequest r = asSaved(1);
    CDllFileInfoHeader info;

    gCase = "info invalidates";
    CHECK(QV415_LOADDISPLAY(fixture("fft.41d")) == 0, "load");
    /* Asking about a file drops the loaded display even when it is the same file and the call
       succeeds. */
    CHECK(QV415_GETINFO(fixture("fft.41d"), &info) == 0, "info");
    memset(gBuf, 0xA5, sizeof gBuf);
    CHECK(QV415_READDISPLAYDATA_N(&r, gBuf, sizeof gBuf) == 1, "read");
    expectLogLine("No Display file is loaded");
    CHECK(allBytesAre(gBuf, sizeof gBuf, 0xA5), "buffer untouched");

    gCase = "command line invalidates";
    CHECK(QV415_LOADDISPLAY(fixture("fft.41d")) == 0, "load");
    /* The command fails for want of an input file, and the display is dropped all the same. */
    CHECK(QV415_CMDLINE("/oasc") == 1, "command");
    CHECK(QV415_READDISPLAYDATA(&r, gBuf) == 1, "read");
    expectLogLine("No Display file is loaded");

    gCase = "failed load";
    CHECK(QV415_LOADDISPLAY(fixture("fft.41d")) == 0, "load");
    /* A failed load does not fall back to the display loaded before it; the read further down is
       refused. */
    CHECK(QV415_LOADDISPLAY("missing.41d") == 1, "missing file");
    {
        const char* lines[] = {"Input file not found: missing.41d", "Error Reading File: missing.41d",
                               "Error opening input file: Process aborted",
                               "Unknown input file format: Process aborted", NULL};
        expectLog("lib.log", lines);
    }
    CHECK(QV415_READDISPLAYDATA(&r, gBuf) == 1, "read");
    expectLogLine("No Display file is loaded");

    gCase = "waterfall load of a display";
    /* The wrong kind of file is refused, and the display in memory is not kept either. */
    CHECK(QV415_LOADWATERFALL(fixture("fft.41d"), 'a', 0) == 1, "load");
    expectLogLine("Invalid input file type");
    CHECK(QV415_READDISPLAYDATA(&r, gBuf) == 1, "read");
}

/* QV415_GETINFO on Display files of several groups. */
static void describesDisplays(void) {
    static const struct {
        const char* file;
        short group, meas, view, xAxis, pk;
    } rows[] = {
        {"fft.41d", 0, 0, 0, 1, 1},       {"fft_nyq.41d", 0, 2, 7, 1, 1},  {"corr.41d", 1, 19, 3, 3, 1},
        {"oct.41d", 2, 33, 0, 9, 1},      {"sweep.41d", 3, 42, 8, 5, 1},   {"order.41d", 4, 53, 1, 2, 1},
        {"histo.41d", 5, 72, 3, 6, 1},    {"fft.dat", 0, 0, 0, 1, 1},      {"old_fft.41d", 0, 0, 2, 1, 2},
        {"old_oct.41d", 2, 33, 2, 9, 2},  {"old_sweep.41d", 3, 42, 2, 5, 2}, {"fft_v2.dat", 0, 0, 0, 1, 1},
    };
    size_t k;
    for (k = 0; k < sizeof rows / sizeof rows[0]; ++k) {
        CDllFileInfoHeader info;
        gCase = rows[k].file;
        memset(&info, 0xA5, sizeof info);
        CHECK(QV415_GETINFO(fixture(rows[k].file), &info) == 0, "info");
        CHECK(runProgram(fixture(rows[k].file), "") == 0, "program");
        CHECK(info.mRecordLength == 62 && info.mRecordId == QV415_FILE_INFO_ID, "record %u %d",
              (unsigned)info.mRecordLength, info.mRecordId);
        /* Here the count comes from the program's header, not from the parsed values, as the info
           record describes the file without reading out a column. */
        CHECK(info.mNPts == gAscii.points, "points %d, program %d", info.mNPts, gAscii.points);
        CHECK(strcmp(info.mMeasName, gAscii.measurement) == 0, "name '%s', program '%s'", info.mMeasName,
              gAscii.measurement);
        /* The name field is 32 bytes and was filled with 0xA5, so the library must clear
           everything behind the text and not just end it with one zero. */
        CHECK(allBytesAre(info.mMeasName + strlen(info.mMeasName), 32 - strlen(info.mMeasName), 0), "name padding");
        CHECK(info.mMeasGroupId == rows[k].group && info.mMeasId == rows[k].meas, "group %d meas %d",
              info.mMeasGroupId, info.mMeasId);
        CHECK(info.mView == rows[k].view, "view %d", info.mView);
        CHECK(info.mXAxisId == rows[k].xAxis, "axis %d", info.mXAxisId);
        CHECK(info.mUnits.mPk == rows[k].pk && info.mUnits.mMag == 1 && info.mUnits.mDeg == 0, "units %d %d %d",
              info.mUnits.mPk, info.mUnits.mMag, info.mUnits.mDeg);
        /* Group 3 is the swept-sine one; both of its fixtures are expected to have a logarithmic
           axis and the other groups a linear one. */
        CHECK(info.mLogXData == (rows[k].group == 3 ? 1 : 0), "log x %d", info.mLogXData);
        CHECK(info.mIsWaterfall == 0 && info.mWaterfallRange == 0, "waterfall %d %d", info.mIsWaterfall,
              info.mWaterfallRange);
    }
    {
        CDllFileInfoHeader info;
        gCase = "info of a waterfall";
        CHECK(QV415_GETINFO(fixture("wf.41w"), &info) == 0, "info");
        CHECK(runProgram(fixture("wf.41w"), "/R1") == 0, "program");
        CHECK(info.mNPts == gAscii.points && info.mNPts == 101, "points %d, program %d", info.mNPts, gAscii.points);
        CHECK(strcmp(info.mMeasName, gAscii.measurement) == 0, "name '%s'", info.mMeasName);
        CHECK(info.mMeasGroupId == 0 && info.mMeasId == 0 && info.mXAxisId == 1, "group %d meas %d axis %d",
              info.mMeasGroupId, info.mMeasId, info.mXAxisId);
        /* The single record describes channel A: its six traces and 101 points, not the four
           traces of 401 points on channel B. */
        CHECK(info.mIsWaterfall == 1 && info.mWaterfallRange == 6, "waterfall %d %d", info.mIsWaterfall,
              info.mWaterfallRange);
    }
    {
        CDllFileInfoHeader info;
        gCase = "info of a missing file";
        memset(&info, 0xA5, sizeof info);
        CHECK(QV415_GETINFO("missing.41d", &info) == 1, "result");
        CHECK(info.mRecordLength == 62 && info.mRecordId == 10, "length and identifier");
        /* Length and identifier take the first 6 bytes and are filled in even on failure; the
           fields behind them must keep the fill. */
        CHECK(allBytesAre((const char*)&info + 6, sizeof info - 6, 0xA5), "nothing else written");
    }
}

static int copyFile(const char* from, const char* to) {
    size_t n;
    char* data = readFile(from, &n);
    FILE* f = fopen(to, "wb");
    /* data is tested first because n has a value only when the read succeeded. */
    int ok = data && f && fwrite(data, 1, n, f) == n;
    if (f) fclose(f);
    free(data);
    return ok;
}

static int sameFiles(const char* a, const char* b) {
    size_t na, nb;
    char *x = readFile(a, &na), *y = readFile(b, &nb);
    /* A missing file on either side counts as different, and the lengths are compared before the
       bytes so that memcmp stays inside both buffers. */
    int same = x && y && na == nb && memcmp(x, y, na) == 0;
    free(x);
    free(y);
    return same;
}

/* QV415_CMDLINE: an option error does not stop the run; no file name. */
static void runsCommandLines(void) {
    char cmd[2048];
    gCase = "data.41d /zq";
    CHECK(copyFile(fixture("fft.41d"), "data.41d"), "copy");
    /* Removes an older result, so that the comparison below can only see what this call wrote. */
    remove("data.asc");
    CHECK(QV415_CMDLINE("data.41d /zq") == 0, "result");
    {
        const char* lines[] = {"Error: Invalid option: /zq", "Processing data.41d ==> data.asc",
                               "Input File Type: QV415 Display file", "", NULL};
        expectLog("lib.log", lines);
    }
    snprintf(cmd, sizeof cmd, "'%s' data.41d prog.asc > prog.out 2>&1", gProgram);
    CHECK(system(cmd) == 0, "program");
    /* Both name the input data.41d in their header. */
    CHECK(sameFiles("data.asc", "prog.asc"), "same text as the program's");
    snprintf(cmd, sizeof cmd, "'%s' data.41d /zq > prog.out 2>&1", gProgram);
    remove("data.asc");
    /* The same arguments give opposite outcomes: the library logs the bad option and converts the
       file, while the program must fail and leave no output. data.asc is removed first because the
       library's run has just made it. */
    CHECK(system(cmd) != 0 && access("data.asc", F_OK) != 0, "the program refuses the same arguments");

    gCase = "/oasc";
    CHECK(QV415_CMDLINE("/oasc") == 1, "result");
    {
        const char* lines[] = {"No input file name", "Unknown input file format: Process aborted", NULL};
        expectLog("lib.log", lines);
    }

    gCase = "empty command";
    CHECK(QV415_CMDLINE("") == 1 && QV415_CMDLINE(NULL) == 1, "result");
}

/* QV415_SETERRORLOGFILE sends the messages to another file; an instrument
 * file is never taken as the log file. */
static void redirectsTheLog(void) {
    CDllDataRequest r = asSaved(1);
    size_t before, after;
    char* keep;
    gCase = "log redirected";
    CHECK(QV415_SETERRORLOGFILE("other.log") == 0, "set");
    /* Two failing calls follow each other and the log must hold the second one's message alone. */
    CHECK(QV415_LOADDISPLAY("missing.41d") == 1, "load");
    CHECK(QV415_READDISPLAYDATA(&r, gBuf) == 1, "read");
    {
        const char* lines[] = {"No Display file is loaded", NULL};
        expectLog("other.log", lines);
    }
    CHECK(QV415_SETERRORLOGFILE("lib.log") == 0, "back");

    gCase = "an instrument file as the log";
    CHECK(copyFile(fixture("fft.41d"), "keep.41d"), "copy");
    /* Only the lengths are compared further down; the contents read here are just freed. */
    keep = readFile("keep.41d", &before);
    CHECK(QV415_SETERRORLOGFILE("keep.41d") == 1, "refused");
    /* Causes messages after the refusal. Had keep.41d been taken as the log, they would have
       changed its length. */
    CHECK(QV415_LOADDISPLAY("missing.41d") == 1, "load");
    free(readFile("keep.41d", &after));
    CHECK(before == after && before > 0, "the file is left alone");
    free(keep);
    CHECK(QV415_SETERRORLOGFILE("no/such/folder/x.log") == 1, "a log file that cannot be opened");
    /* Puts the usual log back for the cases that follow. */
    CHECK(QV415_SETERRORLOGFILE("lib.log") == 0, "back");
}

/* Cut files fail to load through every entry point, and leave no display
 * loaded (a waterfall without its last byte still describes itself: only
 * its last trace is cut). */
static void refusesCutFiles(void) {
    static const char* const files[] = {"fft.41d", "sweep.41d", "wf.41w"};
    /* Lengths to keep, from one byte up to well into the file; -1 stands for all but the last
       byte. */
    static const long cuts[] = {1, 22, 23, 40, 300, 1100, -1};
    size_t f, c;
    for (f = 0; f < sizeof files / sizeof files[0]; ++f) {
        size_t n;
        char* whole = readFile(fixture(files[f]), &n);
        for (c = 0; c < sizeof cuts / sizeof cuts[0]; ++c) {
            char name[128];
            const size_t keep = cuts[c] < 0 ? n - 1 : (size_t)cuts[c];
            CDllFileInfoHeader info;
            CDllDataRequest r = asSaved(1);
            FILE* out = fopen("cut.bin", "wb");
            snprintf(name, sizeof name, "%s cut to %lu bytes", files[f], (unsigned long)keep);
            gCase = name;
            CHECK(whole && out && fwrite(whole, 1, keep, out) == keep, "write");
            if (out) fclose(out);
            /* f == 2 is wf.41w by its place in files, so reordering that list breaks this
               exception. */
            CHECK(QV415_GETINFO("cut.bin", &info) != 0 || (f == 2 && cuts[c] < 0), "info");
            CHECK(QV415_LOADDISPLAY("cut.bin") != 0, "load");
            /* Asks for the last trace of channel B, the one that the missing final byte cuts into.
               For the two display files the call has to fail anyway. */
            CHECK(QV415_LOADWATERFALL("cut.bin", 'B', 3) != 0, "waterfall");
            CHECK(QV415_READDISPLAYDATA_N(&r, gBuf, sizeof gBuf) == 1, "read");
        }
        free(whole);
    }
}

/* A file name is never read as an option. */
static void fileNamesAreNames(void) {
    CDllFileInfoHeader info;
    gCase = "file name like an option";
    /* Copied into the scratch folder so that the name passed on really begins with the dash; a
       fixture path would begin with its folder. */
    CHECK(copyFile(fixture("fft.41d"), "-x.41d"), "copy");
    CHECK(QV415_GETINFO("-x.41d", &info) == 0, "info");
    CHECK(QV415_LOADDISPLAY("-x.41d") == 0, "load");
}

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: lib_test FIXTURES QVT415 SCRATCH\n");
        return 2;
    }
    gFixtures = argv[1];
    gProgram = argv[2];
    /* Everything the cases write, such as logs, prog.asc and copies, has relative names and so
       ends up in the scratch folder. */
    if (chdir(argv[3]) != 0) return 2;

    /* Before anything is loaded. */
    {
        CDllDataRequest r = asSaved(1);
        gCase = "before any load";
        /* The log file has to be set before the first expectLogLine, which reads lib.log. This
           block must stay ahead of the cases, as it is the only place where no load has been tried
           yet. */
        CHECK(QV415_SETERRORLOGFILE("lib.log") == 0, "log");
        memset(gBuf, 0xA5, 64);
        CHECK(QV415_READDISPLAYDATA(&r, gBuf) == 1, "read");
        expectLogLine("No Display file is loaded");
        CHECK(allBytesAre(gBuf, 64, 0xA5), "buffer untouched");
    }
    agreesWithAsciiOutput();
    readsWaterfallTraces();
    readsCaptures();
    requestLeavesDisplayAlone();
    takesRecordsAtAnyAddress();
    refusesBadRequests();
    needsALoadedDisplay();
    describesDisplays();
    runsCommandLines();
    redirectsTheLog();
    fileNamesAreNames();
    refusesCutFiles();

    printf("%s\n", gFailures ? "FAILED" : "all library checks passed");
    return gFailures ? 1 : 0;
}
