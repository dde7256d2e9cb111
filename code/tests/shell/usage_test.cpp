/*
 * Checks the usage screens, the banner line and how much of them reaches the log file. The main
 * test runs the program once per row of arguments, checks the three banner lines and compares the
 * rest of the screen with a literal kept here. splitLines cuts that literal up, so both sides are
 * vectors of lines and a missing or additional line fails just as a changed one does. The other
 * two tests call bannerLine and writeUsage within the test process; the writeUsage test first
 * moves into a scratch directory, because the log goes to the working directory.
 */
#include "shell/usage.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "base/errlog.h"
#include "support/cli_runner.h"

namespace {

// The screens as shown after the banner. Lines are exact, trailing blanks
// included.
const char kGeneralScreen[] = R"(This program converts to and from QV415 binary data files.
It accepts all Display files (QV415 and HP SDF(tm)),
Capture files, Arb. Waveform files, and Waterfall files. It also
accepts Ascii files to be loaded into an QV415 Capture or
Arb. Waveform data file.  If the output file name is not included
it will be generated from the input file name, but be given
a default extension. File names may contain wildcards (* and ?)

Usage: qvt415 [options] inFile [outFile] 
Universal options
 /Oxxx output file format desired:
       asc - Ascii (default)
       41d - QV415 Display file
       sdf - HP SDF (ver 3.0) file
       mat - Matlab binary file
       uff - Unified File Format
       cap - Capture data file
       arb - Arbitrary Waveform data file
       wat - Waterfall file
 /A    - append to output file (only uff and asc outputs)
 /E<filename> - specify error log file (default /Eqvilog.txt)
 /J    - append error and warning output to log file (default
         clears the log file before processing files)
 /?    help

To see specific output file options just specify output file format
with no input file, e.g., qvt415 /Oasc
)";

// Expected for /Oasc without an input file. %14.6e is plain text here, never used as a format.
// Seven lines of this screen are empty and two more surround the banner, yet the log count in its
// row is 5, so an empty line added here does not tell by itself whether that count changes.
const char kAsciiScreen[] = R"(Accepts as input all QV415 Display files, Capture and Arb. Waveform
files, and Waterfall files and generates an ASCII output file.
Usage: qvt415 [/Oasc] [more options] inFile [outFile]

Allowed ASCII specific options

   /D     - Data Only
   /H<id> - File information only (e.g., /H1)
           1 - standard (default):  2 - exhaustive
   /P<number> - number of points per line, (default is /P1)
   /F<string> - data format string (default is /F%14.6e)
   /K<id> - data field separator
          0 - space (default): 1 - comma: 2 - tab

For Display and Waterfall file inputs:

   /C<view1,view2,...> - output columns (default /Cx,v).
      Views are as follows:
      x  - X-axis data                   r - Real
      v  - View shown when file saved    i - Imaginary
      mag- Magnitude                     p - Phase
      m2 - Magnitude squared             up- Unwrapped phase

   /U<pkUnits,dBs,deg> - Specifies default units (e.g., /Urms,dB,rad)
           pkUnits: rms,pk,pp
           dBs    : lin,dB,dBm,dBSpl (applies to mag or m2 cols only)
           deg    : deg,rad (p or up cols only)
   /T<bnc,number> - Perform transducer conversion of Engineering Units
           where bnc = 1 or 2, and number is as follows:  (e.g., /T2,8)
           1 - m/s^2     2 - m/s     3 - m
           4 - in/s^2    5 - in/s    6 - in
           7 - mil       8 - g       9 - from file

For Waterfall file inputs only:

   /W<id>  - which channel, A or B  (e.g., /WA)
   /S<number> - first waterfall index to extract (default is /S0)
   /R<number> - number of traces to extract:
               -1 - to end of buffer (default)
)";

// Reached with /V215 ahead of /O41d: a further option without a file name leaves the format's own
// screen selected. Its two empty lines and one from the banner make up the 3 expected in the log.
const char kTraceScreen[] = R"(Accepts as inputs any QV415 Display file or HP SDF(tm) format file
and generates a QV415 Display file

Usage: qvt415 /O41d [more options] inFile [outFile]
Allowed QV415 Trace file specific options

   /Vxxx - where xxx is the version number of the platform code
         For example, /V215
         To determine platform code version, on a QV415 press
         [System button] <Show Version menu box>
         and see, mCode Version: xxx
   /QFilename - an ascii data file: First line has num of pts. (N)
         then N real and imag. data points which will replace
         the values in the original file. Mismatched lengths are
         zeroed.  (No wildcards allowed in file name.)
)";

// The lines ending in "This can" and "floppies" close with a blank that the comparison needs; an
// editor that strips trailing blanks breaks the /Oarb case.
const char kArbScreen[] = R"(Accepts as input a file of ASCII representations of floats with
a range of -1.0 to +1.0.  The values represent Volts when played
through Arb. Source at 100% amplitude.  If the number of points
found in the data file is less than the number of kilo points
specified, the end of the file will be padded with zeros.
If, instead of an ASCII file, the input file is a binary Arb.
Waveform file this will just copy the file. This can 
be useful in merging a multi-disk file on several floppies 
into a single file on a hard disk or vise versa.
Usage: qvt415 /Oarb [more options] inFile [outFile]
Allowed Arbitrary Waveform file specific options

   /B<id> - Base Frequency (default is /B1)
          0 - 100 kHz,  1 - 102.4 kHz
   /L<number> - Buffer length in kpoints (default is /L2)
   /N<number> - Sample Frequency (n) defined via
              262 kHz / 2^n  (default is fullspan, /N0)
)";

// Close to the Arb. screen, but wrapped differently and with /I added, so the two literals cannot
// share their text. Four lines end in a blank: those closing with "specified with", "is a binary",
// "This can" and "floppies".
const char kCaptureScreen[] = R"(Accepts as input a file of ASCII representations of floats. These
values correspond to Volts and must not exceed +(input range)
to -(input range) where the input range is specified with 
the /I option.  If the number of points found in the data file is
less than the number of kilo points specified, the end of the file
will be padded with zeros.
If, instead of an ASCII file, the input file is a binary 
Capture file this will just copy the file. This can 
be useful in merging a multi-disk file on several floppies 
into a single file on a hard disk or vise versa.
Usage: qvt415 /Ocap [more options] inFile [outFile]
Allowed Capture file specific options

   /B<id> - Base Frequency (default is /B1)
          0 - 100 kHz,  1 - 102.4 kHz
   /L<number> - Buffer length in kpoints (default is /L2)
   /N<number> - Sample Frequency (n) defined via
              262 kHz / 2^n  (default is fullspan, /N0)
   /I<number> - Input range in dBV (default is /I0)
)";

// The direction table and the /T block stand word for word in kSdfScreen too, so a new wording of
// either in both screens has to be entered in both literals.
const char kUffScreen[] = R"(Accepts as input any QV415 Display file

Usage: qvt415 /Ouff [more options] inFile [outFile]
Allowed UFF file specific options

   /Mri<string>  - Reference Name (e.g., /MriRef_1)
   /Mrn<number>  - Ref. Number (e.g., /Mrn5
   /Mrd<id>      - Ref. Direction (e.g., /Mrd9
   /Msi<string>  - Response Name
   /Msn<number>  - Resp. Number
   /Msd<id>      - Resp. Direction
  Direction id's are as follows:
     0 = -theta Z     1 = -theta Y     2 = -theta X
     3 = -Z           4 = -Y           5 = -X
     6 = Scalar       7 = +X           8 = +Y
     9 = +Z           10= +theta X     11= +theta Y
     12= +theta Z
   /T<bnc,number> - Perform transducer conversion of Engineering Units
           where bnc = 1 or 2, and number is as follows:  (e.g., /T2,8)
           1 - m/s^2     2 - m/s     3 - m
           4 - in/s^2    5 - in/s    6 - in
           7 - mil       8 - g       9 - from file
)";

// The heading " Allowed SDF file specific options" starts with a blank, unlike the headings of the
// other formats, and that blank is compared as well.
const char kSdfScreen[] = R"(Accepts as input any QV415 Display files
Usage: qvt415 /Osdf [more options] inFile [outFile]
 Allowed SDF file specific options

   For files containing Modal analysis data the modal
   parameters can be modified using these options:
   /Mrn<number>  - Ref. Number (e.g., /Mrn5
   /Mrd<id>      - Ref. Direction (e.g., /Mrd9
   /Msn<number>  - Resp. Number
   /Msd<id>      - Resp. Direction
  Direction id's are as follows:
     0 = -theta Z     1 = -theta Y     2 = -theta X
     3 = -Z           4 = -Y           5 = -X
     6 = Scalar       7 = +X           8 = +Y
     9 = +Z           10= +theta X     11= +theta Y
     12= +theta Z
   /T<bnc,number> - Perform transducer conversion of Engineering Units
           where bnc = 1 or 2, and number is as follows:  (e.g., /T2,8)
           1 - m/s^2     2 - m/s     3 - m
           4 - in/s^2    5 - in/s    6 - in
           7 - mil       8 - g       9 - from file
)";

// Serves two rows: /Omat alone ends with 0, /Omat with /? shows the same text and ends with 1. The
// default columns are x,r,i here but x,v on the ASCII screen, so the /C block is not
// interchangeable.
const char kMatScreen[] = R"(Accepts as input any QV415 Display files.  If output columns
have real (r) followed by imag (i) then the data will be saved
as a complex vector, otherwise data are considered purely real.
Usage: qvt415 /Omat [more options] inFile [outFile]
Allowed MAT file specific options

   /G<string>   - Array name (defaults to file name w/o ext)
   /C<view1,view2,...> - output columns (default /Cx,r,i).
      Views are as follows:
      x  - X-axis data                   r - Real
      v  - View shown when file saved    i - Imaginary
      mag- Magnitude                     p - Phase
      m2 - Magnitude squared             up- Unwrapped phase

   /U<pkUnits,dBs,deg> - Specifies default units (e.g., /Urms,dB,rad)
           pkUnits: rms,pk,pp
           dBs    : lin,dB,dBm,dBSpl (applies to mag or m2 cols only)
           deg    : deg,rad (p or up cols only)
   /T<bnc,number> - Perform transducer conversion of Engineering Units
           where bnc = 1 or 2, and number is as follows:  (e.g., /T2,8)
           1 - m/s^2     2 - m/s     3 - m
           4 - in/s^2    5 - in/s    6 - in
           7 - mil       8 - g       9 - from file
)";

// Has no empty line of its own, so the log count of 1 in its row is the banner's share: one of the
// two empty lines around the banner is logged.
const char kWaterfallScreen[] = R"(ONLY accepts as input a waterfall file.  This  will
just copy the file. This can be useful in merging a multi-
disk file on several floppies into a single file on a hard
disk or vise versa.
)";

// Splits at '\n' and drops it, keeping trailing blanks and inner empty lines. The newline that
// ends each literal adds no empty element: "a\n\nb\n" gives "a", "", "b".
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l)) out.push_back(l);
    return out;
}

}  // namespace

// Rows with exit code 0 lack an input file and did not ask for help; rows with /? expect 1. "/?x"
// stands for /? with text attached, which must act like plain /?.
TEST(UsageTest, ScreensLineForLine) {
    struct Case {
        std::vector<std::string> args;
        const char* screen;
        int rc;
        // Empty lines that also reach the log file, the banner's included.
        std::size_t logBlanks;
    } cases[] = {
        {{}, kGeneralScreen, 0, 2},
        {{"/Oasc"}, kAsciiScreen, 0, 5},
        {{"/V215", "/O41d"}, kTraceScreen, 0, 3},
        {{"/Oarb"}, kArbScreen, 0, 2},
        {{"/Ocap"}, kCaptureScreen, 0, 2},
        {{"/Ouff"}, kUffScreen, 0, 3},
        {{"/Osdf"}, kSdfScreen, 0, 2},
        {{"/Omat"}, kMatScreen, 0, 2},
        {{"/Owat"}, kWaterfallScreen, 0, 1},
        // Help asked for: the screen follows the same choice, exit code 1.
        {{"/?"}, kGeneralScreen, 1, 2},
        {{"/?x"}, kGeneralScreen, 1, 2},
        {{"/Omat", "/?"}, kMatScreen, 1, 2},
        // A file name selects the general screen.
        {{"data.41d", "/?"}, kGeneralScreen, 1, 2},
        {{"/Omat", "data.41d", "/?"}, kGeneralScreen, 1, 2},
    };
    // Date and time change with each build, so the banner is matched by shape, for example "Jan 5
    // 2024 09:30:00   Revision Version 2.10". The day has no leading zero or padding, and
    // regex_match must cover the whole line.
    const std::regex banner(R"([A-Z][a-z]{2} [1-9][0-9]? [0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}   Revision Version 2\.10)");
    for (const Case& c : cases) {
        // A new directory per row keeps the log of one run out of the count of the next.
        clitest::ScratchDir dir;
        clitest::Result r = clitest::run(dir, c.args);
        // Names at most the first two arguments, so the row /Omat data.41d /? is reported as
        // "/Omat data.41d".
        std::string label = c.args.empty() ? "(none)" : c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
        EXPECT_EQ(r.rc, c.rc) << label;
        // Guards the indexes 0 to 2 and begin() + 3 below. Being an ASSERT, it leaves the test,
        // and the remaining rows are not run.
        ASSERT_GE(r.screen.size(), 3u) << label;
        EXPECT_EQ(r.screen[0], "") << label;
        EXPECT_TRUE(std::regex_match(r.screen[1], banner)) << r.screen[1];
        EXPECT_EQ(r.screen[2], "") << label;
        EXPECT_EQ(std::vector<std::string>(r.screen.begin() + 3, r.screen.end()), splitLines(c.screen)) << label;
        // Requires the log to hold nothing but empty lines: neither the banner text nor the text
        // of a usage screen may be copied into it.
        EXPECT_EQ(r.log, std::vector<std::string>(c.logBlanks, "")) << label;
    }
}

// Passes when the banner carries the day on which this test file was compiled, since __DATE__ is
// expanded here. The time is not compared, as two source files are seldom compiled in the same
// second.
TEST(UsageTest, BannerShowsTheBuild) {
    std::string line = bannerLine();
    // __DATE__ pads a one-digit day with a blank; the banner does not.
    std::string date = __DATE__;
    // Index 4 is the first character of the day: "Jan  5 2024" becomes "Jan 5 2024", while "Jan 15
    // 2024" has '1' there and stays as it is.
    if (date[4] == ' ') date.erase(4, 1);
    std::string expected = date + " ";
    EXPECT_EQ(line.substr(0, expected.size()), expected);
    // 24 is the length of the expected ending, its three leading blanks included; change both
    // together. A line shorter than that makes substr throw, which also fails the test.
    EXPECT_EQ(line.substr(line.size() - 24), "   Revision Version 2.10");
}

// Passes a format number that has no screen, and expects an error line after the banner in place
// of a usage text.
TEST(UsageTest, OutputTypeWithoutScreen) {
    clitest::ScratchDir dir;
    char old[4096];
    // Stops before the directory is changed if the old one cannot be recorded, as there would be
    // no way back.
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    testing::internal::CaptureStdout();
    writeUsage(1, 0, "218");
    std::string screen = testing::internal::GetCapturedStdout();
    std::vector<std::string> log = dir.lines("qvilog.txt");
    // Goes back before the checks on the output: a failing ASSERT below returns at once and would
    // otherwise leave later tests in the scratch directory.
    ASSERT_EQ(chdir(old), 0);
    std::vector<std::string> lines = splitLines(screen);
    // Three banner lines and the error make four; the check also protects lines[3].
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3], "Error occurred, output file format out of range???:  1");
    // The error goes to both screen and log, while of the banner just one empty line is logged.
    EXPECT_EQ(log, (std::vector<std::string>{"", "Error occurred, output file format out of range???:  1"}));
}
