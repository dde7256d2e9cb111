// The program as a user runs it: arguments in, screen lines, log lines and
// the exit code out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/disk_header.h"

using clitest::Result;
using clitest::ScratchDir;
using Lines = std::vector<std::string>;

namespace {

// This line is expected on the screen only. The log lists leave it out, so a case that ends with
// it has one line fewer in its log than on its screen.
const char kUseHelp[] = "  Use /? for help";

// The complete output for an input that cannot be found, the same on the screen and in the log.
// The tests compare whole lists, so an added, dropped or reordered message fails them too.
Lines missingInput(const std::string& name) {
    return {"Input file not found: " + name, "Error Reading File: " + name, "Error opening input file: Process aborted",
            "Unknown input file format: Process aborted"};
}

Lines emptyInput(const std::string& name) {
    Lines l = missingInput(name);
    // Only the first of the four lines tells an empty file from a missing one; the other three are
    // expected unchanged.
    l[0] = "Input file is empty: " + name;
    return l;
}

// The length 23 is passed because the literal holds zero bytes, at which a plain C string would
// end: 18 characters of text, the \x1A, "v1" and two zero bytes. With the 40 zero bytes behind
// them the file has 63 bytes. That is enough to be recognized: with /Ocap it is refused as not
// convertible, not as an unknown format.
std::string displayFile() { return std::string("QV415 Display File\x1Av1\0\0", 23) + std::string(40, '\0'); }

}  // namespace

// The cases end in the option pass, so none needs an input file: "a.41d", "b.asc" and "c" do not
// exist, yet only their number is reported. The texts also pin how an option is echoed. "/Cx,V,q"
// comes back as "/Cx,v,q" and "/PAbc" as "/Pabc", while the file name in "/Qx.TXT" keeps its case.
TEST(CliTest, OptionErrors) {
    // Takes the switch letter with its value but without the slash: "L0" gives "Error: Parameter
    // out of range: /L0".
    auto outOfRange = [](const std::string& v) { return std::string("Error: Parameter out of range: /") + v; };
    // The order of options decides the message: "/D" before "/Omat" faults the file type, "/Omat"
    // before "/D" faults the /D. A separate "-5" after "/I" reads as a switch, so /I is left
    // without a value. With "/I31" the odd value is first raised to 32, with two warnings, and
    // then fails the range check, which names the 31 as typed.
    struct Case {
        Lines args;
        Lines screen;
        Lines log;
    } cases[] = {
        {{"/x"}, {"Error: Invalid option: /x", kUseHelp}, {"Error: Invalid option: /x"}},
        {{"/X"}, {"Error: Invalid option: /x", kUseHelp}, {"Error: Invalid option: /x"}},
        {{"/W"}, {"Error: Invalid option: /w", kUseHelp}, {"Error: Invalid option: /w"}},
        {{"/I", "-5"}, {"Error: Invalid option: /i", kUseHelp}, {"Error: Invalid option: /i"}},
        {{"a.41d", "b.asc", "c"}, {"Error: Too many files "}, {"Error: Too many files "}},
        {{"/D", "/Omat"}, {"Error: Invalid output file type: / mat"}, {"Error: Invalid output file type: / mat"}},
        {{"/Oxyz"}, {"Error: Invalid output file type: / xyz"}, {"Error: Invalid output file type: / xyz"}},
        {{"/Omat", "/D"}, {"Error: Option not allowed: /D"}, {"Error: Option not allowed: /D"}},
        {{"-omat", "-d"}, {"Error: Option not allowed: /D"}, {"Error: Option not allowed: /D"}},
        {{"/Oasc", "/Qx.TXT"}, {"Error: Option not allowed: /Qx.TXT"}, {"Error: Option not allowed: /Qx.TXT"}},
        {{"/Bx"}, {"Error: Invalid option: /Bx"}, {"Error: Invalid option: /Bx"}},
        {{"/H3"}, {"Error: Invalid option: /H3"}, {"Error: Invalid option: /H3"}},
        {{"/Wc"}, {"Error: Invalid option: /Wc"}, {"Error: Invalid option: /Wc"}},
        {{"/Mx5"}, {"Error: Invalid option: /Mx5"}, {"Error: Invalid option: /Mx5"}},
        {{"/T3,1"}, {"Error: Invalid option: /T3,1"}, {"Error: Invalid option: /T3,1"}},
        {{"/Vabc"}, {"Error: Invalid option: /Vabc"}, {"Error: Invalid option: /Vabc"}},
        {{"/Cx,V,q"}, {"Error: Invalid column options: /Cx,v,q"}, {"Error: Invalid column options: /Cx,v,q"}},
        {{"/UDBS"}, {"Error: Invalid unit options: /Udbs"}, {"Error: Invalid unit options: /Udbs"}},
        {{"/I31"},
         {"Warning, only even Input ranges allowed", "Range set to: 32 dBVpk", outOfRange("I31"), kUseHelp},
         {"Warning, only even Input ranges allowed", "Range set to: 32 dBVpk", outOfRange("I31")}},
        {{"/L0"}, {outOfRange("L0"), kUseHelp}, {outOfRange("L0")}},
        {{"/L4096"}, {outOfRange("L4096"), kUseHelp}, {outOfRange("L4096")}},
        {{"/K3"}, {outOfRange("K3"), kUseHelp}, {outOfRange("K3")}},
        {{"/P0"}, {outOfRange("P0"), kUseHelp}, {outOfRange("P0")}},
        {{"/PAbc"}, {outOfRange("Pabc"), kUseHelp}, {outOfRange("Pabc")}},
        {{"/V208"}, {outOfRange("V208"), kUseHelp}, {outOfRange("V208")}},
        {{"/V219"}, {outOfRange("V219"), kUseHelp}, {outOfRange("V219")}},
        {{"/V215", "/V217"}, {outOfRange("V217"), kUseHelp}, {outOfRange("V217")}},
        {{"/Mrd13"}, {outOfRange("Mrd13"), kUseHelp}, {outOfRange("Mrd13")}},
        {{"/N20"}, {outOfRange("N20"), kUseHelp}, {outOfRange("N20")}},
        {{"/R0"}, {outOfRange("R0"), kUseHelp}, {outOfRange("R0")}},
        // The first error ends the option pass.
        {{"/x", "/y"}, {"Error: Invalid option: /x", kUseHelp}, {"Error: Invalid option: /x"}},
        {{"/B5", "/x"}, {outOfRange("B5"), kUseHelp}, {outOfRange("B5")}},
    };
    for (const Case& c : cases) {
        // A new directory for each case, so that no log file or initialization file of an earlier
        // case can reach this one.
        ScratchDir dir;
        Result r = clitest::run(dir, c.args);
        // The label names the arguments in a failure message, since the checks share their lines
        // among all cases.
        const std::string label = clitest::argsLabel(c.args);
        EXPECT_EQ(r.rc, 1) << label;
        EXPECT_EQ(r.screen, c.screen) << label;
        EXPECT_EQ(r.log, c.log) << label;
    }
}

// A switch character with nothing behind it is an error with exit code 1, yet it brings up the
// help screen, unlike the invalid letters above, which only point to it.
TEST(CliTest, UnknownSwitchShowsHelp) {
    for (const char* arg : {"/", "-"}) {
        ScratchDir dir;
        Result r = clitest::run(dir, {arg});
        EXPECT_EQ(r.rc, 1);
        ASSERT_GT(r.screen.size(), 5u);
        EXPECT_EQ(r.screen[0], "Error: Process aborted ");
        EXPECT_EQ(r.screen[1], "");
        EXPECT_EQ(r.screen[4], "This program converts to and from QV415 binary data files.");
        EXPECT_EQ(r.log, (Lines{"Error: Process aborted ", "", ""}));
    }
}

TEST(CliTest, WarningsAndTheLogFile) {
    ScratchDir dir;
    // Without /J the log is emptied after the option pass: the warnings are
    // on the screen only, the help screen's blank lines are in the log.
    Result r = clitest::run(dir, {"/I3"});
    // The odd value 3 is raised to 4 with a warning, not refused. As no file is named, the run
    // then shows the help screen and ends with 0.
    EXPECT_EQ(r.rc, 0);
    // Only the two warnings are compared; the help screen follows them.
    EXPECT_EQ(Lines(r.screen.begin(), r.screen.begin() + 2),
              (Lines{"Warning, only even Input ranges allowed", "Range set to: 4 dBVpk"}));
    EXPECT_EQ(r.log, (Lines{"", ""}));

    // This run uses the same directory, so with /J its lines follow the two blank ones left by the
    // run before. The warnings stay in the log this time, ahead of the two blank lines of the new
    // help screen.
    r = clitest::run(dir, {"/L3", "/J"});
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.log, (Lines{"", "", "Warning, only even number of kpts allowed", "File increased to 4 kpts", "", ""}));
}

// Three runs share one directory. The first /J run finds no log and starts one, the second doubles
// it, and the third, without /J, leaves only its own lines.
TEST(CliTest, AppendingToTheLogAcrossRuns) {
    ScratchDir dir;
    const Lines once = missingInput("nosuch.41d");
    Lines twice = once;
    twice.insert(twice.end(), once.begin(), once.end());

    Result r = clitest::run(dir, {"/J", "nosuch.41d"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.screen, once);
    EXPECT_EQ(r.log, once);
    // The lower-case letter and the dash have to work just as "/J" does.
    r = clitest::run(dir, {"-j", "nosuch.41d"});
    EXPECT_EQ(r.log, twice);
    r = clitest::run(dir, {"nosuch.41d"});
    EXPECT_EQ(r.log, once);
}

TEST(CliTest, InitializationFileComesFirst) {
    ScratchDir dir;
    // The help page tells which options were in force: only the option from the file can have
    // selected the waterfall page, as the command line is empty.
    dir.write("qvt415.ini", "/Owat\n");
    Result r = clitest::run(dir, {});
    EXPECT_EQ(r.rc, 0);
    ASSERT_GT(r.screen.size(), 3u);
    EXPECT_EQ(r.screen[3], "ONLY accepts as input a waterfall file.  This  will");

    dir.write("qvt415.ini", "/D\n\n   /J\n");
    // The message proves the order. With /D from the file read first, /Omat is the option at
    // fault; the other way round the error would be "Option not allowed: /D", as in OptionErrors.
    // The blank line and the indented /J in the file must do no harm.
    r = clitest::run(dir, {"/Omat"});
    EXPECT_EQ(r.screen, (Lines{"Error: Invalid output file type: / mat"}));
}

TEST(CliTest, FileNamesKeepCaseLengthAndPaths) {
    ScratchDir dir;
    // Names keep their case: the log file and the input name.
    Result r = clitest::run(dir, {"/E", "Run.LOG", "NoSuch.41D"}, "Run.LOG");
    EXPECT_EQ(r.log, missingInput("NoSuch.41D"));
    // Meaningful only where the file system tells upper from lower case; elsewhere "run.log" would
    // find "Run.LOG".
    EXPECT_FALSE(dir.exists("run.log"));
    EXPECT_FALSE(dir.exists("qvilog.txt"));

    // Names of any length.
    std::string longName = std::string(120, 'L') + ".Extension41";
    r = clitest::run(dir, {longName});
    EXPECT_EQ(r.screen, missingInput(longName));

    // Absolute paths are names, also as switch values; switches stay switches.
    const std::string in = dir.file("sub/run1.41d");
    r = clitest::run(dir, {"/Oasc", in, dir.file("out.asc")});
    EXPECT_EQ(r.screen, missingInput(in));
    // Each switch character is tried with the log name as a separate argument and then attached to
    // the letter, as in "/E/...".
    for (const std::string& opt : {std::string("/E"), std::string("-E")}) {
        // Keeps the four log files apart; the switch character itself cannot be used, since a
        // slash in the name would start a folder.
        const std::string tag = opt[0] == '/' ? "slash" : "dash";
        std::string logName = dir.file("abs_" + tag + ".log");
        r = clitest::run(dir, {opt, logName, "nosuch.41d"});
        // The log name is absolute but lines() takes one relative to the directory, so the
        // directory path and the slash behind it are cut off.
        EXPECT_EQ(dir.lines(logName.substr(dir.path().size() + 1)), missingInput("nosuch.41d")) << opt;
        logName = dir.file("att_" + tag + ".log");
        r = clitest::run(dir, {opt + logName, "nosuch.41d"});
        EXPECT_EQ(dir.lines(logName.substr(dir.path().size() + 1)), missingInput("nosuch.41d")) << opt;
    }
    // "--" ends the switches.
    r = clitest::run(dir, {"/J", "--", "-odd.41d"});
    EXPECT_EQ(r.screen, missingInput("-odd.41d"));
    // A log file in a folder that does not exist.
    const std::string bad = dir.file("nofolder/x.log");
    r = clitest::run(dir, {"/E", bad});
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.screen, (Lines{"Error: Can' open log file:  " + bad}));
}

// A log file is opened for writing, so one that named an input would destroy it. The cases cover
// both orders, the log named before or after the other file, and also the file given with /Q and a
// wildcard that matches the log.
TEST(CliTest, LogFileIsNeverAnInstrumentFileOrAnInput) {
    const std::string samples = "0.5\n-0.5\n";
    // The argument "what" brings its own colon and blank, so the file name is simply appended.
    const auto refusal = [](const std::string& what, const std::string& name) {
        return Lines{"Log file would overwrite " + what + name, "Error: Problem with output file "};
    };
    struct Case {
        Lines args;
        Lines screen;
        // Lines of qvilog.txt; a log file that is the input gets none of
        // them and keeps its bytes.
        Lines log;
    } cases[] = {
        {{"/Erun1.41d", "run1.41d"}, {"Error: Can' open log file:  run1.41d"},
         {"Error: Can' open log file:  run1.41d"}},
        // Known when /E comes: the current log file takes the refusal.
        {{"/Ocap", "samples.txt", "/Esamples.txt"}, refusal("the input file: ", "samples.txt"),
         refusal("the input file: ", "samples.txt")},
        {{"/O41d", "/Qrepl.txt", "/E", "repl.txt", "run1.41d"}, refusal("the input file: ", "repl.txt"),
         refusal("the input file: ", "repl.txt")},
        // Known when the input is named: the log file is that input.
        {{"/Ocap", "/Esamples.txt", "samples.txt", "out.41c"}, refusal("the input file: ", "samples.txt"), {}},
        {{"/Ocap", "/Es1.txt", "s*.txt"}, refusal("the input file: ", "s1.txt"), {}},
        {{"/Ocap", "qvilog.txt"}, refusal("the input file: ", "qvilog.txt"), {"0.5", "-0.5"}},
        {{"/Erepl.txt", "/O41d", "/Qrepl.txt", "run1.41d"}, refusal("the input file: ", "repl.txt"), {}},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        dir.write("run1.41d", displayFile());
        dir.write("samples.txt", samples);
        dir.write("s1.txt", samples);
        dir.write("repl.txt", samples);
        // Written only for the case that has the usual log file as its input. Its expected log is
        // therefore the two sample lines, which shows that the file was neither emptied nor added
        // to.
        if (c.args.back() == "qvilog.txt") dir.write("qvilog.txt", samples);
        const std::string label = clitest::argsLabel(c.args);
        Result r = clitest::run(dir, c.args);
        EXPECT_EQ(r.rc, 1) << label;
        EXPECT_EQ(r.screen, c.screen) << label;
        EXPECT_EQ(r.log, c.log) << label;
        // A refusal must come before anything is written, so each file is compared with the bytes
        // it was made from.
        EXPECT_EQ(dir.read("run1.41d"), displayFile()) << label;
        for (const char* name : {"samples.txt", "s1.txt", "repl.txt"}) EXPECT_EQ(dir.read(name), samples) << label;
    }
}

// Without an input name the exit code is 0, and the fourth screen line shows which help page the
// options selected. /Oasc and /T2,8 lead to the same general page, /Mrn5 to the one for Display
// files and /B1 to the one for ASCII samples.
TEST(CliTest, HelpWhenNoFileIsNamed) {
    ScratchDir dir;
    Result r = clitest::run(dir, {"/Oasc"});
    EXPECT_EQ(r.rc, 0);
    ASSERT_GT(r.screen.size(), 3u);
    EXPECT_EQ(r.screen[3], "Accepts as input all QV415 Display files, Capture and Arb. Waveform");
    r = clitest::run(dir, {"/T2,8"});
    EXPECT_EQ(r.screen[3], "Accepts as input all QV415 Display files, Capture and Arb. Waveform");
    r = clitest::run(dir, {"/Mrn5"});
    EXPECT_EQ(r.screen[3], "Accepts as input any QV415 Display files");
    r = clitest::run(dir, {"/B1"});
    EXPECT_EQ(r.screen[3], "Accepts as input a file of ASCII representations of floats. These");
}

TEST(CliTest, IdentificationAndDecision) {
    const std::string disp = displayFile();
    // Multi-disk header of a 100-byte file on disks of 99948 bytes.
    const auto disk = [](int16_t cnt, int32_t off) { return bytes::diskHeader<std::string>(cnt, 100, off, 99948); };
    // The explicit 23 keeps the zero byte at the end, as in displayFile().
    const std::string capHead = std::string("QV415 Cap/Arb File\x1Av1\x01\0", 23);
    const std::string setting = std::string("QV415 Setting File\x1Av1\x03\0", 23) + std::string(40, '\0');
    const std::string cannot = "Error: Can not convert to output file type ";
    // The cases follow the order of the decisions: an empty file, an unknown format, a known
    // format that is no valid input, and last a valid input that the chosen output type cannot
    // take. The setting file gives the same error with and without /Oasc, so it is refused for
    // what it is and not for the output type.
    struct Case {
        Lines args;
        std::string input;  // bytes of "in.bin"
        Lines screen;
        Lines log;
    } cases[] = {
        {{"in.bin"}, "", emptyInput("in.bin"), emptyInput("in.bin")},
        {{"in.bin"}, "hello world\n", {"Unknown input file format: Process aborted"},
         {"Unknown input file format: Process aborted"}},
        {{"in.bin"}, setting, {"Error: Invalid input file "}, {"Error: Invalid input file "}},
        {{"/Oasc", "in.bin"}, setting, {"Error: Invalid input file "}, {"Error: Invalid input file "}},
        // A later disk, and a first disk whose instrument header is bad.
        {{"/Ocap", "in.bin"}, disk(2, 50) + std::string(50, '\0'), {"Out of sequence Multi-disk file: Process aborted"},
         {"Out of sequence Multi-disk file: Process aborted"}},
        {{"in.bin"}, disk(1, 0) + std::string(80, 'X'), {"Unknown input file format: Process aborted"},
         {"Unknown input file format: Process aborted"}},
        {{"/O41d", "in.bin"}, disk(1, 0) + capHead + std::string(77, '\0'), {cannot}, {cannot}},
        {{"/Ocap", "in.bin"}, disp, {cannot}, {cannot}},
        {{"/B1", "in.bin"}, disp, {cannot}, {cannot}},
        {{"/Ouff", "in.bin"}, disk(1, 0) + capHead + std::string(77, '\0'), {cannot}, {cannot}},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        dir.write("in.bin", c.input);
        const std::string label = clitest::argsLabel(c.args);
        Result r = clitest::run(dir, c.args);
        EXPECT_EQ(r.rc, 1) << label;
        EXPECT_EQ(r.screen, c.screen) << label;
        EXPECT_EQ(r.log, c.log) << label;
        // The input has to survive a failed run byte for byte.
        EXPECT_EQ(dir.read("in.bin"), c.input) << label;
    }
}

// --help and --version, only as the whole first argument.
TEST(CliTest, HelpAndVersionConventions) {
    ScratchDir dir;
    Result plain = clitest::run(dir, {});
    Result help = clitest::run(dir, {"--help"});
    EXPECT_EQ(help.rc, 0);
    // Both screens include the banner, so the whole lists can be compared.
    EXPECT_EQ(help.screen, plain.screen);

    Result version = clitest::run(dir, {"--version"});
    EXPECT_EQ(version.rc, 0);
    ASSERT_EQ(version.screen.size(), 1u);
    // The build date of the banner ("Mar 19 1999 16:19:08   Revision ...").
    const std::string banner = plain.screen.at(1);
    // The first colon stands behind the hour, so stepping back 3 drops the two digits and the
    // blank: in the sample it is at index 14, and the first 11 characters are "Mar 19 1999".
    const std::string date = banner.substr(0, banner.find(':') - 3);
    EXPECT_EQ(version.screen[0], "qvt415 2.10 (built " + date + ")");

    // As a later argument "--help" is an ordinary switch whose letter is the second dash, hence
    // the odd "/-help" in the message.
    Result later = clitest::run(dir, {"/Oasc", "--help"});
    EXPECT_EQ(later.rc, 1);
    EXPECT_EQ(later.screen, (Lines{"Error: Invalid option: /-help", kUseHelp}));
}
