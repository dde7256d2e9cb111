// The Capture/Arb writer: files made from ASCII samples and copies of
// Capture/Arb files, compared whole with files laid out from the format,
// and a capture split over small simulated floppies and merged back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/capfile_builder.h"
#include "support/cli_runner.h"

namespace {

using capbuild::Builder;
using capbuild::Built;
using capbuild::ramp;
using capbuild::str;

// One-disk outputs go to a 1.44 MB floppy, whose room the first disk
// header records.
constexpr uint32_t kFloppyRoom = 1457664;
const clitest::RunEnv kFloppy{"", {{"QVT415_DISK_ROOM", std::to_string(kFloppyRoom)}}};

// The names in a folder, sorted.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The save time an ASCII source gets is the clock's: the expected file
// takes the 14 time bytes of the one written.
capbuild::Bytes timeOf(const std::string& file) {
    if (file.size() < 47 + 24) return capbuild::Bytes(14, 0);
    return capbuild::Bytes(file.begin() + 47 + 10, file.begin() + 47 + 24);
}

TEST(CapArbWriter, WritesAsciiSamplesAsTheInstrumentLoadsThem) {
    // 2048 samples k / 1024 of full scale, k = -1024 ... 1023.
    std::string list;
    std::vector<int32_t> fixed;
    for (int k = -1024; k < 1024; ++k) {
        char t[32];
        std::snprintf(t, sizeof t, "%.10g\r\n", k / 1024.0);
        list += t;
        double e = k / 1024.0;
        fixed.push_back(static_cast<int32_t>(e * 858993458.4 + (e > 0 ? 0.5 : -0.5)));
    }
    // 4096 samples k / 4096 of full scale, k = 0 ... 4095: two blocks.
    std::string longList;
    std::vector<int32_t> longFixed;
    for (int k = 0; k < 4096; ++k) {
        longList += std::to_string(k) + "e-4 ";
        double e = k * 1e-4;
        longFixed.push_back(static_cast<int32_t>(e * 858993458.4 + (e > 0 ? 0.5 : -0.5)));
    }
    struct Case {
        const char* what;
        std::vector<std::string> options;
        std::string input;
        std::function<void(Builder&)> expect;
    } cases[] = {
        {"2048 samples, /L2", {"/Ocap", "/L2"}, list, [&](Builder& b) { b.samples = fixed; }},
        {"0.5 and -0.5", {"/Ocap", "/L2"}, "0.5\r\n-0.5\r\n", [](Builder& b) { b.samples = {429496729, -429496729}; }},
        {"/I6 scales by the range", {"/Ocap", "/L2", "/I6"}, "0.5\r\n-0.5\r\n2.4\r\n",
         [](Builder& b) {
             b.chRng[0] = b.chRng[1] = 6;
             b.samples = {215258278, -215258278, 1033239732};
         }},
        {"/Oarb with base, rate and length", {"/Oarb", "/L3", "/B0", "/N5"}, "0.25,-1.25",
         [](Builder& b) {
             b.bufType = 2;
             b.lenKpts = 4;
             b.base = 0;
             b.sampleFreq = 14;
             b.samples = {214748365, -1073741823};
         }},
        {"separators, no line end at the end", {"/Ocap"}, " 1\t-1, 0.125\r\r\n\n1e-1", [](Builder& b) {
             b.samples = {858993458, -858993458, 107374182, 85899346};
         }},
        {"values beyond the record ignored", {"/Ocap", "/L2"}, list + list, [&](Builder& b) { b.samples = fixed; }},
        {"/L4, values in both blocks", {"/Ocap", "/L4"}, longList, [&](Builder& b) {
             b.lenKpts = 4;
             b.samples = longFixed;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clitest::ScratchDir dir;
        dir.write("in.txt", c.input);
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"in.txt", "out.41c"});
        clitest::Result r = clitest::run(dir, args, kFloppy);
        ASSERT_EQ(0, r.rc) << clitest::argsLabel(r.log);
        const std::string out = dir.read("out.41c");
        Builder b;
        b.diskRoom = kFloppyRoom - 20;
        c.expect(b);
        b.time = timeOf(out);
        const Built f = b.build();
        EXPECT_EQ("same", capbuild::firstDifference(f.str(), out));
        if (b.lenKpts == 2) {
            EXPECT_EQ(8269u, out.size());
            EXPECT_EQ(8269u, capbuild::rd32(f.bytes, 8));
        }
        EXPECT_EQ((std::vector<std::string>{"Processing in.txt ==> out.41c", "Input File Type: Ascii float data", "",
                                            ""}),
                  r.log);
    }
}

TEST(CapArbWriter, RefusesSamplesThatAreNotNumbersInRange) {
    struct Case {
        std::vector<std::string> options;
        std::string input;
        std::vector<std::string> lines;  // the source's own message, if any
    } cases[] = {
        {{}, "0.5\r\n1.3\r\n", {"Value out of range"}},
        {{}, "-1.2500001", {"Value out of range"}},
        {{"/I6"}, "2.6", {"Value out of range"}},
        {{}, "1e999", {"Value out of range"}},
        {{}, "0.1\r\n1.2x\r\n", {"invalid float encountered: 1.2x"}},
        {{}, "nan", {"invalid float encountered: nan"}},
        {{}, "-inf", {"invalid float encountered: -inf"}},
        {{}, "Infinity", {"invalid float encountered: Infinity"}},
        {{}, "0x1p-1", {"invalid float encountered: 0x1p-1"}},
        {{}, "1e", {"invalid float encountered: 1e"}},
        {{}, ".", {"invalid float encountered: ."}},
        {{}, "+-1", {"invalid float encountered: +-1"}},
        {{}, "0.5;0.5", {"invalid float encountered: 0.5;0.5"}},
        // Zero bytes, shown as \0: a UTF-16 list, a zero byte alone.
        {{}, std::string("0\0.\0" "5\0\r\0\n\0", 10), {"invalid float encountered: 0\\0.\\05\\0"}},
        {{}, std::string("0.5\n\0\n0.25", 10), {"invalid float encountered: \\0"}},
        // A value of 49 characters stops the source without a message.
        {{}, "0." + std::string(47, '1'), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.empty() ? c.input : c.lines[0]);
        clitest::ScratchDir dir;
        dir.write("in.txt", c.input);
        std::vector<std::string> args = {"/Ocap"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {"in.txt", "out.41c"});
        clitest::Result r = clitest::run(dir, args);
        EXPECT_EQ(1, r.rc);
        std::vector<std::string> expect = {"Processing in.txt ==> out.41c", "Input File Type: Ascii float data", ""};
        expect.insert(expect.end(), c.lines.begin(), c.lines.end());
        expect.insert(expect.end(), {"Error writing file", "Error: Problem with output file ", ""});
        EXPECT_EQ(expect, r.log);
        EXPECT_EQ((std::vector<std::string>{"in.txt", "qvilog.txt"}), dir.names());
    }
    // 48 characters are a value.
    clitest::ScratchDir dir;
    dir.write("in.txt", "0." + std::string(46, '1'));
    EXPECT_EQ(0, clitest::run(dir, {"/Ocap", "in.txt", "out.41c"}).rc);
}

// A copy keeps the samples bit for bit and the description; the buffer
// type is that of the output, and a capture stays a capture of its channel.
TEST(CapArbWriter, CopiesCaptureAndArbFiles) {
    struct Case {
        const char* what;
        const char* output;
        std::function<void(Builder&)> in;
        std::function<void(Builder&)> out;  // what changes from the input
    } cases[] = {
        {"channel 1 as capture", "/Ocap", [](Builder&) {}, [](Builder&) {}},
        {"channel 2 as capture", "/Ocap", [](Builder& b) { b.bufType = 1; b.chRng[1] = -20; }, [](Builder&) {}},
        {"channel 2 as arb", "/Oarb", [](Builder& b) { b.bufType = 1; }, [](Builder& b) { b.bufType = 2; }},
        {"arb as capture", "/Ocap", [](Builder& b) { b.bufType = 2; }, [](Builder& b) { b.bufType = 0; }},
        {"odd length, 3 kpts", "/Ocap", [](Builder& b) { b.lenKpts = 3; }, [](Builder&) {}},
        {"description of 200 bytes", "/Ocap", [](Builder& b) { b.extraDesc.assign(172, 0x33); },
         [](Builder& b) { b.extraDesc.clear(); }},
        {"first disk header of a split file", "/Ocap", [](Builder& b) { b.totBytes = 16441; }, [](Builder& b) {
             b.totBytes.reset();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clitest::ScratchDir dir;
        Builder b;
        b.lenKpts = 4;
        b.base = 0;
        b.sampleFreq = 11;
        b.chRng[0] = 10;
        b.chRng[1] = -30;
        b.hasTach = 1;
        c.in(b);
        b.samples = ramp(b.recordSamples());
        dir.write("in.41c", b.build().str());
        c.out(b);
        b.diskRoom = kFloppyRoom - 20;
        clitest::Result r = clitest::run(dir, {c.output, "in.41c", "out.41c"}, kFloppy);
        ASSERT_EQ(0, r.rc) << clitest::argsLabel(r.log);
        const Built f = b.build();
        const std::string out = dir.read("out.41c");
        EXPECT_EQ("same", capbuild::firstDifference(f.str(), out));
    }
}

std::string prompts(const std::vector<std::string>& screen) {
    std::string s;
    for (const std::string& l : screen)
        if (l.rfind("Please", 0) == 0 || l.rfind("(number", 0) == 0 || l.rfind("Incorrect", 0) == 0 ||
            l.rfind("This disk", 0) == 0)
            s += l + "\n";
    return s;
}

// Split over floppies of 6000 bytes: the first disk takes 5980 bytes of the
// file, every later one 6000 - 20 - 1024; merged back, the file is the one
// split, byte for byte.
TEST(CapArbWriter, SplitsOverFloppiesAndMergesBack) {
    clitest::ScratchDir dir;
    Builder b;
    b.lenKpts = 4;
    b.bufType = 1;
    b.samples = ramp(4096);
    const Built f = b.build();
    dir.write("cap.41c", f.str());

    // Disk n's piece of the output goes to folder disk<n>; the file named
    // as input is disk 1 where it is.
    const std::vector<capbuild::Bytes> pieces = capbuild::split(f, {5980, 4956, 4956}, {5980, 4956, 4956, 4956});
    ASSERT_EQ(4u, pieces.size());
    const std::string folders = dir.path() + "/disk%d";
    clitest::RunEnv split{"y\ny\ny\n", {{"QVT415_DISK_DIR", folders}, {"QVT415_DISK_ROOM", "6000"}}};
    clitest::Result r = clitest::run(dir, {"/Ocap", "cap.41c", "part.41c"}, split);
    ASSERT_EQ(0, r.rc) << clitest::argsLabel(r.log);
    std::string asked;
    for (int n = 2; n <= 4; ++n) asked += "Please insert another disk\n(number " + std::to_string(n) + " )\n";
    EXPECT_EQ(asked, prompts(r.screen));
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ("same", capbuild::firstDifference(str(pieces[static_cast<size_t>(n - 1)]),
                                                    dir.read("disk" + std::to_string(n) + "/part.41c")))
            << "disk " << n;
    EXPECT_FALSE(dir.exists("disk5"));

    clitest::RunEnv merge{"y\ny\ny\n", {{"QVT415_DISK_DIR", folders}}};
    r = clitest::run(dir, {"/Ocap", "disk1/part.41c", "merged.41c"}, merge);
    ASSERT_EQ(0, r.rc) << clitest::argsLabel(r.log);
    asked.clear();
    for (int n = 2; n <= 4; ++n) asked += "Please insert disk number " + std::to_string(n) + "\n";
    EXPECT_EQ(asked, prompts(r.screen));
    // The merged file's first header records the room of the real disk.
    std::string merged = dir.read("disk1/merged.41c");
    ASSERT_EQ(f.bytes.size(), merged.size());
    EXPECT_EQ(f.str().substr(0, 16), merged.substr(0, 16));
    EXPECT_EQ("same", capbuild::firstDifference(f.str().substr(20), merged.substr(20)));
}

// A disk that is refused, or that is not the one asked for and then
// refused, fails the conversion with the messages of its side.
TEST(CapArbWriter, RefusedAndWrongDisks) {
    Builder b;
    b.lenKpts = 4;
    b.samples = ramp(4096);
    const Built f = b.build();
    const std::vector<capbuild::Bytes> pieces = capbuild::split(f, {5980, 4956, 4956});
    struct Case {
        const char* what;
        std::vector<int> disks;  // the piece in each folder, 0 for none
        std::string answers;
        std::string asked;
    } cases[] = {
        {"disk 2 refused", {1, 2, 3, 4}, "n\n", "Please insert disk number 2\n"},
        {"disk 3 for disk 2", {1, 3, 3, 4}, "y\nn\n",
         "Please insert disk number 2\nIncorrect disk: Out of sequence\nPlease insert disk number 2\n"},
        {"no file on disk 2", {1, 0, 3, 4}, "y\nn\n",
         "Please insert disk number 2\nIncorrect disk: File not found\nPlease insert disk number 2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clitest::ScratchDir dir;
        for (size_t k = 0; k < c.disks.size(); ++k) {
            std::filesystem::create_directories(dir.file("disk" + std::to_string(k + 1)));
            if (c.disks[k])
                dir.write("disk" + std::to_string(k + 1) + "/cap.41c", str(pieces[static_cast<size_t>(c.disks[k] - 1)]));
        }
        clitest::Result r = clitest::run(dir, {"/Ocap", "disk1/cap.41c", "copy.41c"},
                                         {c.answers, {{"QVT415_DISK_DIR", dir.path() + "/disk%d"}}});
        EXPECT_EQ(1, r.rc);
        EXPECT_EQ(c.asked, prompts(r.screen));
        EXPECT_EQ((std::vector<std::string>{"Processing disk1/cap.41c ==> copy.41c",
                                            "Input File Type: QV415 Capture buffer", "",
                                            "File Read Error: process aborted", "Error writing file",
                                            "Error: Problem with output file ", ""}),
                  r.log);
        EXPECT_FALSE(dir.exists("copy.41c"));
        EXPECT_FALSE(dir.exists("disk1/copy.41c"));
    }

    // A new output disk refused while splitting.
    clitest::ScratchDir dir;
    std::filesystem::create_directories(dir.file("disk1"));
    dir.write("disk1/cap.41c", f.str());
    clitest::Result r = clitest::run(dir, {"/Ocap", "disk1/cap.41c", "part.41c"},
                                     {"n\n", {{"QVT415_DISK_DIR", dir.path() + "/disk%d"}, {"QVT415_DISK_ROOM", "6000"}}});
    EXPECT_EQ(1, r.rc);
    EXPECT_EQ("Please insert another disk\n(number 2 )\n", prompts(r.screen));
    EXPECT_EQ((std::vector<std::string>{"Processing disk1/cap.41c ==> part.41c", "Input File Type: QV415 Capture buffer", "",
                                        "Error writing file", "Error: Problem with output file ", ""}),
              r.log);
    // The first piece was complete, and in place, before disk 2 was asked
    // for; nothing else is left.
    EXPECT_EQ(5980u + 20, dir.read("disk1/part.41c").size());
    EXPECT_EQ((std::vector<std::string>{"cap.41c", "part.41c"}), namesIn(dir.file("disk1")));
    EXPECT_FALSE(dir.exists("disk2/part.41c"));

    // Simulated disks of less than 2048 bytes are all full: the split fails
    // once disk 2 was found full, however often it is answered yes.
    r = clitest::run(dir, {"/Ocap", "disk1/cap.41c", "small.41c"},
                     {"y\ny\ny\n", {{"QVT415_DISK_DIR", dir.path() + "/disk%d"}, {"QVT415_DISK_ROOM", "2047"}}});
    EXPECT_EQ(1, r.rc);
    EXPECT_EQ("Please insert another disk\n(number 2 )\nThis disk is full!\nPlease insert another disk (# 2)\n",
              prompts(r.screen));
    EXPECT_NE(std::find(r.screen.begin(), r.screen.end(), "Insufficient Disk Space:"), r.screen.end());
    EXPECT_FALSE(dir.exists("disk2/small.41c"));
}

}  // namespace

namespace {

// The sample captures and waveform convert to text with the description
// they were made with, and copy unchanged.
TEST(CapArbWriter, SampleCapturesConvert) {
    clitest::ScratchDir dir;
    const std::string cmd = clitest::quote(std::string(QVT415_TOOLS_DIR) + "/mksamples") + " " +
                            clitest::quote(dir.path()) + " > /dev/null";
    ASSERT_EQ(0, std::system(cmd.c_str()));
    struct Case {
        const char* name;
        size_t bytes;
        std::vector<std::string> head;  // header lines after "Input File: "
    } cases[] = {
        {"cap1", 16461, {"Length = 4 kPts", "Base Freq. = 102.4 kHz", "Sampling Freq = 262.1 kHz", "Input Range = 0 dBVpk", "",
                         "     [V]      "}},
        {"cap2", 16461, {"Length = 4 kPts", "Base Freq. = 102.4 kHz", "Sampling Freq = 65.54 kHz",
                         "Input Range = 10 dBVpk", "", "     [V]      "}},
        {"arb", 32845, {"Length = 8 kPts", "Base Freq. = 102.4 kHz", "Sampling Freq = 262.1 kHz", "", " [% full scl] "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string in = std::string(c.name) + ".41c";
        const std::string file = dir.read(in);
        EXPECT_EQ(c.bytes, file.size());
        ASSERT_EQ(0, clitest::run(dir, {in}).rc);
        const std::vector<std::string> lines = clitest::crlfLines(dir.read(std::string(c.name) + ".asc"));
        ASSERT_GT(lines.size(), 3 + c.head.size());
        EXPECT_EQ("Time: 12 : 45 : 00", lines[1]);
        EXPECT_EQ("Date: 12 / 22 / 126", lines[2]);
        EXPECT_EQ(c.head, std::vector<std::string>(lines.begin() + 3, lines.begin() + 3 + static_cast<long>(c.head.size())));
        EXPECT_EQ(3 + c.head.size() + (c.bytes - 77) / 4, lines.size());

        const std::string copyName = std::string(c.name) + "-copy.41c";
        ASSERT_EQ(0, clitest::run(dir, {"/Ocap", in, copyName}, kFloppy).rc);
        const std::string copy = dir.read(copyName);
        ASSERT_EQ(file.size(), copy.size());
        // The copy's first header records its own disk's room; a waveform
        // copied as a capture becomes a capture of channel 1.
        EXPECT_EQ(file.substr(0, 16), copy.substr(0, 16));
        if (std::string(c.name) != "arb") {
            EXPECT_TRUE(file.substr(20) == copy.substr(20));
        }
    }
}

}  // namespace
