/*
 * Checks how the command line and the initialization file are broken into a stream of switches,
 * values and file names, without running the program. Most tests hand arguments to run(), which
 * builds an argv, creates a CCommandLine with the letter table and drains it into "code:value"
 * strings for comparison. An IniFile supplies a real file on disk, whose words have to come out
 * before those of the command line. The last tests call the class directly, for its error texts
 * and its word splitter.
 */
#include "shell/cmdline.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace {

// A "+" marks the letter before it as one that needs a value, so "P+" takes one and "D" does not.
// Case counts, hence both forms of each letter. The letters x, y and z are absent, which the tests
// use for unknown switches.
const char kLetters[] = "aAb+B+c+C+dDe+E+f+F+g+G+h+H+i+I+jJl+L+k+K+m+M+n+N+o+O+p+P+q+Q+r+R+s+S+t+T+u+U+v+V+w+W+?";

// Every item of the stream as "code:value" (value "-" when null), the end
// included as "end".
std::vector<std::string> drain(CCommandLine& cl) {
    std::vector<std::string> out;
    // The bound turns a stream that never ends into a failed comparison, as "end" is then missing,
    // and not into a hanging test.
    for (int guard = 0; guard < 1000; ++guard) {
        // Reset for each item, so that no value of the item before can show up again.
        char* v = nullptr;
        int c = cl.fetchArg(v);
        if (c == CCommandLine::kEnd) {
            out.push_back("end");
            break;
        }
        // Code 0 stands for a switch character with no letter; it is spelled out to keep a zero
        // byte out of the compared text.
        std::string item = c == 0 ? std::string("\\0") : std::string(1, static_cast<char>(c));
        out.push_back(item + ":" + (v ? v : "-"));
    }
    return out;
}

std::vector<std::string> run(std::vector<std::string> args, const char* ini = nullptr) {
    // Has to come before the pointers are taken: the insertion may move the strings, and argv
    // would point to their old places.
    args.insert(args.begin(), "qvt415");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(&a[0]);
    CCommandLine cl(static_cast<short>(argv.size()), argv.data(), kLetters, ini);
    return drain(cl);
}

class IniFile {
public:
    explicit IniFile(const std::string& text) : mName(mDir.file("qvt415.ini")) { mDir.write("qvt415.ini", text); }
    const char* name() const { return mName.c_str(); }

private:
    // Must stay declared before mName, whose initializer already calls mDir.file().
    ScratchDir mDir;
    std::string mName;
};

}  // namespace

TEST(CmdLineTest, ArgumentStream) {
    // Switches without a value may share an argument, so "/AJ" gives two items, while a letter
    // with a value takes the rest: "/I-5" gives "I:-5". A separate "-5" is a switch of its own and
    // leaves /I with an error. The path cases rely on /tmp being a directory; "/nosuchdir_qvt/x"
    // has no such folder and is read as switch n with a value.
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> items;
    } cases[] = {
        {{"data.41d"}, {" :data.41d", "end"}},
        {{"/Oasc", "in.41d", "out.asc"}, {"O:asc", " :in.41d", " :out.asc", "end"}},
        {{"/P", "5"}, {"P:5", "end"}},
        {{"/P", "/D"}, {"?:P", "D:-", "end"}},
        {{"-x"}, {"?:x", "end"}},
        {{"/A"}, {"A:-", "end"}},
        {{"/AJ"}, {"A:-", "J:-", "end"}},
        {{"-oasc"}, {"o:asc", "end"}},
        {{"/"}, {"\\0:-", "end"}},
        {{"-", "x.41d"}, {"\\0:-", " :x.41d", "end"}},
        {{"/I", "-5"}, {"?:I", "?:5", "end"}},
        {{"/I-5"}, {"I:-5", "end"}},
        {{"/W"}, {"?:W", "end"}},
        // An unknown letter skips the rest of its argument.
        {{"/xA", "/D"}, {"?:xA", "D:-", "end"}},
        {{"/?x"}, {"?:-", "?:x", "end"}},
        // Rooted paths are plain arguments and values; switches stay switches.
        {{"/Oasc", "/tmp/run1.41d", "/tmp/out.asc"}, {"O:asc", " :/tmp/run1.41d", " :/tmp/out.asc", "end"}},
        {{"/E", "/tmp/x.log"}, {"E:/tmp/x.log", "end"}},
        {{"/E/tmp/x.log"}, {"E:/tmp/x.log", "end"}},
        {{"-E/tmp/x.log"}, {"E:/tmp/x.log", "end"}},
        // The first component must be an existing directory.
        {{"/nosuchdir_qvt/x"}, {"n:osuchdir_qvt/x", "end"}},
        {{"/tmp"}, {"t:mp", "end"}},
        // "--" ends the switches on the command line.
        {{"/D", "--", "/Oasc", "-x"}, {"D:-", " :/Oasc", " :-x", "end"}},
        {{"/P", "--", "7"}, {"?:P", " :7", "end"}},
    };
    for (const Case& c : cases) {
        std::string label;
        for (const std::string& a : c.args) label += a + " ";
        EXPECT_EQ(run(c.args), c.items) << label;
    }
}

TEST(CmdLineTest, IniFileComesFirst) {
    IniFile ini("/Omat\n/Gdata /P5\n");
    EXPECT_EQ(run({"/D", "x.41d"}, ini.name()),
              (std::vector<std::string>{"O:mat", "G:data", "P:5", "D:-", " :x.41d", "end"}));
}

TEST(CmdLineTest, IniFileEdgeCases) {
    // An empty file behaves as a missing one.
    IniFile empty("");
    EXPECT_EQ(run({"/D"}, empty.name()), (std::vector<std::string>{"D:-", "end"}));
    EXPECT_EQ(run({"/D"}, "/nonexistent/qvt415.ini"), (std::vector<std::string>{"D:-", "end"}));

    // A value is taken from the same list only: a switch at the end of the
    // file has no value even when the command line follows.
    IniFile tail("/P\n");
    // The "5" is therefore a plain file name and the /P reports its missing value.
    EXPECT_EQ(run({"5"}, tail.name()), (std::vector<std::string>{"?:P", " :5", "end"}));

    // "--" is not special in the file; blank runs of any kind separate words.
    IniFile dash("-- \t/D\r\n\n  \f\v\n");
    EXPECT_EQ(run({}, dash.name()), (std::vector<std::string>{"?:-", "D:-", "end"}));
}

TEST(CmdLineTest, LongWordsAndManyWordsAreKept) {
    std::string longName(300, 'n');
    std::string text = "/G" + longName + "\n";
    for (int i = 0; i < 120; ++i) text += "/D ";
    text += "\n" + std::string(2000, 'w') + "\n";
    IniFile ini(text);
    std::vector<std::string> items = run({}, ini.name());
    // One /G, 120 times /D, the long word and the end: 123 items, with the long word at index 121.
    ASSERT_EQ(items.size(), 1u + 120u + 1u + 1u);
    EXPECT_EQ(items.front(), "G:" + longName);
    EXPECT_EQ(items[121], " :" + std::string(2000, 'w'));
}

TEST(CmdLineTest, ErrorText) {
    // Separate strings, because argv needs writable characters.
    std::string a0 = "qvt415", a1 = "/P", a2 = "/D", a3 = "-y";
    char* argv[] = {&a0[0], &a1[0], &a2[0], &a3[0]};
    CCommandLine cl(4, argv, kLetters, nullptr);
    char* v = nullptr;
    EXPECT_EQ(cl.fetchArg(v), '?');
    EXPECT_EQ(cl.getErrorId(), 2);
    EXPECT_STREQ(cl.getErrStr(), "Missing Parameter for option: P");
    EXPECT_EQ(cl.fetchArg(v), 'D');
    // A good item clears the error left by the one before.
    EXPECT_EQ(cl.getErrorId(), 0);
    EXPECT_EQ(cl.fetchArg(v), '?');
    EXPECT_STREQ(cl.getErrStr(), "Invalid option: y");
    std::string big(300, 'z');
    cl.fillOutError(1, big.c_str());
    // The text is cut to 99 characters, however long the option is.
    EXPECT_EQ(std::string(cl.getErrStr()).size(), 99u);
}

TEST(CmdLineTest, SplitsCommandStrings) {
    std::vector<std::string> args{"rododa"};
    CCommandLine::buildArgcArgv("  /Oasc\tin.41d \r\n out.asc ", args);
    // Words are appended: what the list already holds stays in front.
    EXPECT_EQ(args, (std::vector<std::string>{"rododa", "/Oasc", "in.41d", "out.asc"}));
    CCommandLine::buildArgcArgv(nullptr, args);
    // A null string adds nothing and leaves the four words alone.
    EXPECT_EQ(args.size(), 4u);
}
