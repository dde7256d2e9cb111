/*
 * Prints the program's banner and its help screens, and builds the one-line version text. The
 * wording sits in constant tables of items; writeUsage writes the banner, picks the tables for the
 * requested output type and hands them in display order to writeItems, which walks a table up to
 * its end mark. Option blocks that several output types share are tables of their own, so a screen
 * is often put together from two to four pieces. bannerLine joins the compile time with VerNoStr,
 * and versionLine cuts its shorter text out of that result, so the banner's spacing matters to
 * both.
 */
#include "shell/usage.h"

#include <string>

#include "base/errlog.h"
#include "model/filekind.h"

// The last word must be the number, because versionLine takes what follows the last blank. The
// definition stands before bannerLine, whose sizeof needs the array's length; the declaration in
// the header leaves that open.
const char VerNoStr[] = "Version 2.10";

namespace {

// One item of a screen: a text line (screen only), an empty line that also
// reaches the log file (it directly follows a text line), or an empty line
// for the screen only.
enum EItem : char { kText, kLogBlank, kScrBlank };
// The text is null for both kinds of empty line as well as in the end mark, so a null pointer
// alone does not end a table; only kText together with null does.
struct HelpItem {
    EItem kind;
    const char* text;
};

// These shorthands expand to the braces of one HelpItem and are undefined again after the last
// table. T with an empty string would not end a table, since its pointer is not null.
#define T(s) {kText, s}
#define LOGBLANK {kLogBlank, nullptr}
#define SCRBLANK {kScrBlank, nullptr}
// Each table has to close with this mark: writeItems gets a bare pointer without a length and
// would otherwise run past the array.
#define END {kText, nullptr}

// Shared by the ASCII, SDF, UFF and Matlab screens, so a change here shows on all four.
const HelpItem kTransducerLines[] = {
    T("   /T<bnc,number> - Perform transducer conversion of Engineering Units"),
    T("           where bnc = 1 or 2, and number is as follows:  (e.g., /T2,8)"),
    T("           1 - m/s^2     2 - m/s     3 - m"),
    T("           4 - in/s^2    5 - in/s    6 - in"),
    T("           7 - mil       8 - g       9 - from file"),
    END};

// Explains the view names of the /C option. It is written right after kAscii1 and kMat, which both
// end with the /C line, so a line added at the end of either would part the option from its list.
const HelpItem kColumnLines[] = {
    T("      Views are as follows:"),
    T("      x  - X-axis data                   r - Real"),
    T("      v  - View shown when file saved    i - Imaginary"),
    T("      mag- Magnitude                     p - Phase"),
    T("      m2 - Magnitude squared             up- Unwrapped phase"),
    SCRBLANK,
    T("   /U<pkUnits,dBs,deg> - Specifies default units (e.g., /Urms,dB,rad)"),
    T("           pkUnits: rms,pk,pp"),
    T("           dBs    : lin,dB,dBm,dBSpl (applies to mag or m2 cols only)"),
    T("           deg    : deg,rad (p or up cols only)"),
    END};

// Gives the meaning of the id in /Mrd and /Msd for the SDF and UFF screens; the /Mrd9 of their
// examples is +Z in this list.
const HelpItem kDirectionLines[] = {
    T("  Direction id's are as follows:"),
    T("     0 = -theta Z     1 = -theta Y     2 = -theta X"),
    T("     3 = -Z           4 = -Y           5 = -X"),
    T("     6 = Scalar       7 = +X           8 = +Y"),
    T("     9 = +Z           10= +theta X     11= +theta Y"),
    T("     12= +theta Z"),
    END};

// Shared by the Capture and Arb. Waveform screens. By the formula shown, /N3 stands for 262 kHz /
// 8, or 32.75 kHz.
const HelpItem kBaseLenLines[] = {
    T("   /B<id> - Base Frequency (default is /B1)"),
    T("          0 - 100 kHz,  1 - 102.4 kHz"),
    T("   /L<number> - Buffer length in kpoints (default is /L2)"),
    T("   /N<number> - Sample Frequency (n) defined via"),
    T("              262 kHz / 2^n  (default is fullspan, /N0)"),
    END};

// Holds a single LOGBLANK, so with the empty line after the banner this screen sends two empty
// lines towards the log file and none of its text.
const HelpItem kGeneral[] = {
    T("This program converts to and from QV415 binary data files."),
    T("It accepts all Display files (QV415 and HP SDF(tm)),"),
    T("Capture files, Arb. Waveform files, and Waterfall files. It also"),
    T("accepts Ascii files to be loaded into an QV415 Capture or"),
    T("Arb. Waveform data file.  If the output file name is not included"),
    T("it will be generated from the input file name, but be given"),
    T("a default extension. File names may contain wildcards (* and ?)"),
    LOGBLANK,
    T("Usage: qvt415 [options] inFile [outFile] "),
    T("Universal options"),
    T(" /Oxxx output file format desired:"),
    T("       asc - Ascii (default)"),
    T("       41d - QV415 Display file"),
    T("       sdf - HP SDF (ver 3.0) file"),
    T("       mat - Matlab binary file"),
    T("       uff - Unified File Format"),
    T("       cap - Capture data file"),
    T("       arb - Arbitrary Waveform data file"),
    T("       wat - Waterfall file"),
    T(" /A    - append to output file (only uff and asc outputs)"),
    T(" /E<filename> - specify error log file (default /Eqvilog.txt)"),
    T(" /J    - append error and warning output to log file (default"),
    T("         clears the log file before processing files)"),
    T(" /?    help"),
    SCRBLANK,
    T("To see specific output file options just specify output file format"),
    T("with no input file, e.g., qvt415 /Oasc"),
    END};

// The ASCII screen is split in two because the shared column and transducer tables go between this
// part and kAscii2.
const HelpItem kAscii1[] = {
    T("Accepts as input all QV415 Display files, Capture and Arb. Waveform"),
    T("files, and Waterfall files and generates an ASCII output file."),
    T("Usage: qvt415 [/Oasc] [more options] inFile [outFile]"),
    LOGBLANK,
    T("Allowed ASCII specific options"),
    LOGBLANK,
    T("   /D     - Data Only"),
    T("   /H<id> - File information only (e.g., /H1)"),
    T("           1 - standard (default):  2 - exhaustive"),
    T("   /P<number> - number of points per line, (default is /P1)"),
    T("   /F<string> - data format string (default is /F%14.6e)"),
    T("   /K<id> - data field separator"),
    T("          0 - space (default): 1 - comma: 2 - tab"),
    SCRBLANK,
    T("For Display and Waterfall file inputs:"),
    LOGBLANK,
    T("   /C<view1,view2,...> - output columns (default /Cx,v)."),
    END};
// Starts with its own empty line because the transducer table written before it ends without one.
const HelpItem kAscii2[] = {
    SCRBLANK,
    T("For Waterfall file inputs only:"),
    LOGBLANK,
    T("   /W<id>  - which channel, A or B  (e.g., /WA)"),
    T("   /S<number> - first waterfall index to extract (default is /S0)"),
    T("   /R<number> - number of traces to extract:"),
    T("               -1 - to end of buffer (default)"),
    END};

// Ends at the /V option so that writeUsage can add an example line holding the caller's version
// number, which a constant table cannot carry; kTrace2 then continues the explanation of /V.
const HelpItem kTrace1[] = {
    T("Accepts as inputs any QV415 Display file or HP SDF(tm) format file"),
    T("and generates a QV415 Display file"),
    LOGBLANK,
    T("Usage: qvt415 /O41d [more options] inFile [outFile]"),
    T("Allowed QV415 Trace file specific options"),
    LOGBLANK,
    T("   /Vxxx - where xxx is the version number of the platform code"),
    END};
const HelpItem kTrace2[] = {
    T("         To determine platform code version, on a QV415 press"),
    T("         [System button] <Show Version menu box>"),
    T("         and see, mCode Version: xxx"),
    T("   /QFilename - an ascii data file: First line has num of pts. (N)"),
    T("         then N real and imag. data points which will replace"),
    T("         the values in the original file. Mismatched lengths are"),
    T("         zeroed.  (No wildcards allowed in file name.)"),
    END};

const HelpItem kArb[] = {
    T("Accepts as input a file of ASCII representations of floats with"),
    T("a range of -1.0 to +1.0.  The values represent Volts when played"),
    T("through Arb. Source at 100% amplitude.  If the number of points"),
    T("found in the data file is less than the number of kilo points"),
    T("specified, the end of the file will be padded with zeros."),
    T("If, instead of an ASCII file, the input file is a binary Arb."),
    T("Waveform file this will just copy the file. This can "),
    T("be useful in merging a multi-disk file on several floppies "),
    T("into a single file on a hard disk or vise versa."),
    T("Usage: qvt415 /Oarb [more options] inFile [outFile]"),
    T("Allowed Arbitrary Waveform file specific options"),
    LOGBLANK,
    END};

// Stops after the heading of the options: kBaseLenLines follows, then kCaptureEnd with the one
// option that the Arb. Waveform screen lacks.
const HelpItem kCapture[] = {
    T("Accepts as input a file of ASCII representations of floats. These"),
    T("values correspond to Volts and must not exceed +(input range)"),
    T("to -(input range) where the input range is specified with "),
    T("the /I option.  If the number of points found in the data file is"),
    T("less than the number of kilo points specified, the end of the file"),
    T("will be padded with zeros."),
    T("If, instead of an ASCII file, the input file is a binary "),
    T("Capture file this will just copy the file. This can "),
    T("be useful in merging a multi-disk file on several floppies "),
    T("into a single file on a hard disk or vise versa."),
    T("Usage: qvt415 /Ocap [more options] inFile [outFile]"),
    T("Allowed Capture file specific options"),
    LOGBLANK,
    END};
const HelpItem kCaptureEnd[] = {
    T("   /I<number> - Input range in dBV (default is /I0)"),
    END};

const HelpItem kUff[] = {
    T("Accepts as input any QV415 Display file"),
    LOGBLANK,
    T("Usage: qvt415 /Ouff [more options] inFile [outFile]"),
    T("Allowed UFF file specific options"),
    LOGBLANK,
    T("   /Mri<string>  - Reference Name (e.g., /MriRef_1)"),
    T("   /Mrn<number>  - Ref. Number (e.g., /Mrn5"),
    T("   /Mrd<id>      - Ref. Direction (e.g., /Mrd9"),
    T("   /Msi<string>  - Response Name"),
    T("   /Msn<number>  - Resp. Number"),
    T("   /Msd<id>      - Resp. Direction"),
    END};

// Lists four of the six modal options of kUff; the two name options, /Mri and /Msi, are missing
// here.
const HelpItem kSdf[] = {
    T("Accepts as input any QV415 Display files"),
    T("Usage: qvt415 /Osdf [more options] inFile [outFile]"),
    T(" Allowed SDF file specific options"),
    LOGBLANK,
    T("   For files containing Modal analysis data the modal"),
    T("   parameters can be modified using these options:"),
    T("   /Mrn<number>  - Ref. Number (e.g., /Mrn5"),
    T("   /Mrd<id>      - Ref. Direction (e.g., /Mrd9"),
    T("   /Msn<number>  - Resp. Number"),
    T("   /Msd<id>      - Resp. Direction"),
    END};

const HelpItem kMat[] = {
    T("Accepts as input any QV415 Display files.  If output columns"),
    T("have real (r) followed by imag (i) then the data will be saved"),
    T("as a complex vector, otherwise data are considered purely real."),
    T("Usage: qvt415 /Omat [more options] inFile [outFile]"),
    T("Allowed MAT file specific options"),
    LOGBLANK,
    T("   /G<string>   - Array name (defaults to file name w/o ext)"),
    T("   /C<view1,view2,...> - output columns (default /Cx,r,i)."),
    END};

const HelpItem kWaterfall[] = {
    T("ONLY accepts as input a waterfall file.  This  will"),
    T("just copy the file. This can be useful in merging a multi-"),
    T("disk file on several floppies into a single file on a hard"),
    T("disk or vise versa."),
    END};

#undef T
#undef LOGBLANK
#undef SCRBLANK
#undef END

// A text line ends on the screen; an empty line for the log file follows
// the end of line directly, when the logger is back to both destinations.
void writeItems(const HelpItem* items) {
    // Tests the kind before the pointer, so that empty lines, whose text is null too, do not stop
    // the walk.
    for (const HelpItem* it = items; it->kind != kText || it->text; ++it) {
        switch (it->kind) {
        case kText:
            elog << scrnOnly << it->text << endl;
            break;
        case kLogBlank:
            // Without scrnOnly this end of line goes to the log file as well; that is the whole
            // difference from kScrBlank.
            elog << endl;
            break;
        case kScrBlank:
            elog << scrnOnly << endl;
            break;
        }
    }
}

using K = CFileKinds;

}  // namespace

// Returns a pointer to a static buffer that stays valid for the whole run and must not be freed.
// Date and time are those of compiling this source file, so rebuilding other files alone leaves
// them unchanged.
const char* bannerLine() {
    // The build date as "Mar 5 1999": the compiler pads a one-digit day with
    // a blank, which is dropped here.
    static const char line[] = __DATE__ " " __TIME__ "   Revision ";
    // Both sizes count a terminating null, so the joined text fits with a byte to spare even when
    // no blank is dropped.
    static char buf[sizeof line + sizeof VerNoStr];
    // An empty first character means the text is not built yet; later calls skip the work and
    // return the same text.
    if (!buf[0]) {
        std::size_t i = 0;
        for (const char* p = line; *p; ++p) {
            // Index 4 is the tens place of the day. In "Mar  5 1999" it holds the padding blank
            // and is skipped; in "Mar 19 1999" it holds the 1 and is kept.
            if (p - line == 4 && *p == ' ') continue;
            buf[i++] = *p;
        }
        for (const char* p = VerNoStr; *p; ++p) buf[i++] = *p;
        buf[i] = 0;
    }
    return buf;
}

// Relies on bannerLine having dropped the padding blank: with two blanks before a one-digit day,
// the third blank found would come before the year and the year would be lost.
std::string versionLine() {
    // "Mar 19 1999 16:19:08   Revision Version 2.10": the date is the first
    // three words of the banner, the number the last word of the version.
    const std::string banner = bannerLine();
    std::size_t end = 0;
    // Each pass moves to the next blank. For "Mar 19 1999 16:19:08" end becomes 3, 6 and then 11,
    // and the first 11 characters are the date. The npos test keeps end + 1 from wrapping to 0 and
    // starting the search over.
    for (int words = 0; words < 3 && end != std::string::npos; ++words) end = banner.find(' ', end + 1);
    const std::string version = VerNoStr;
    // In "Version 2.10" the last blank is at 7, so the number starts at 8. A text without a blank
    // would be taken whole, as npos + 1 is 0.
    const std::string number = version.substr(version.rfind(' ') + 1);
    return "qvt415 " + number + " (built " + banner.substr(0, end) + ")";
}

// The banner comes first whatever screen follows, even when the type turns out to be unknown.
// Nothing is returned, so a caller cannot tell an unknown type from a screen that was shown.
void writeUsage(short outFileType, short nFiles, const char* verNo) {
    elog << scrnOnly << endl;
    elog << scrnOnly << bannerLine() << endl;
    elog << endl;

    // A file name on the command line overrides the output type: with nFiles 3 and the ASCII type,
    // the general screen appears. The ASCII screen needs nFiles 0.
    short screen = (nFiles > 0) ? static_cast<short>(K::eNoFile) : outFileType;
    switch (screen) {
    case K::eNoFile:
        writeItems(kGeneral);
        break;
    case K::eTraceFl:
        writeItems(kTrace1);
        // A null verNo is replaced by an empty text, which leaves the example ending in a bare /V.
        elog << scrnOnly << "         For example, /V" << (verNo ? verNo : "") << endl;
        writeItems(kTrace2);
        break;
    case K::eWaterFallFl:
        writeItems(kWaterfall);
        break;
    case K::eAsciiFl:
        writeItems(kAscii1);
        writeItems(kColumnLines);
        writeItems(kTransducerLines);
        writeItems(kAscii2);
        break;
    // Both SDF versions share one screen.
    case K::eSDF_v2Fl:
    case K::eSDF_v3Fl:
        writeItems(kSdf);
        writeItems(kDirectionLines);
        writeItems(kTransducerLines);
        break;
    case K::eCaptureFl:
        // The order matters: kCapture ends with the heading of the options, and the two tables
        // after it supply the list.
        writeItems(kCapture);
        writeItems(kBaseLenLines);
        writeItems(kCaptureEnd);
        break;
    case K::eArbSrcFl:
        writeItems(kArb);
        writeItems(kBaseLenLines);
        break;
    case K::eUffFl:
        writeItems(kUff);
        writeItems(kDirectionLines);
        writeItems(kTransducerLines);
        break;
    case K::eMatFl:
        writeItems(kMat);
        writeItems(kColumnLines);
        writeItems(kTransducerLines);
        break;
    default:
        // Written without scrnOnly, so unlike the help text this message also reaches the log
        // file. It is reached only with no file names, where screen equals outFileType, so the
        // number printed is the one that matched no case.
        elog << "Error occurred, output file format out of range???:  " << outFileType << endl;
        break;
    }
}
