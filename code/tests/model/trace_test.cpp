// Checks of the test-side Display-file builder against the layout tables,
// so that the fixtures other tests build from it can be trusted.
#include "support/dispfile_builder.h"

#include <gtest/gtest.h>

using namespace dispfile;

namespace {

// Adds up the encoded object bytes alone; a list's heading and version are not counted. In the
// built file these come on top, so "File List:" with 32 bytes here spans 10 + 2 + 32 = 44 there.
size_t listBytes(const List& l) {
    size_t n = 0;
    for (const Obj& o : l.objs) n += o.bytes.size();
    return n;
}

}  // namespace

TEST(DispFileBuilder, ListSizesMatchTheLayoutTables) {
    Builder b;  // default spans and starts fill the derived objects
    ByteVec s = b.settings();
    (void)s;
    // These are the lists before any build, so startAct and spanAct still hold no bytes. That is
    // why the first row expects 216 - 36 - 18 = 162.
    std::vector<List> L = defaultLists();
    // startAct and spanAct are filled at build time: 36 and 18 bytes.
    struct Row { const char* heading; size_t count; size_t bytes; } rows[] = {
        {"Filter List:", 54, 216 - 36 - 18}, {"Delay List:", 7, 18}, {"Meas Settings:", 5, 92},
        {"View Settings:", 47, 242},          {"File List:", 7, 32},  {"Source Settings:", 28, 124},
        {"Input Settings:", 28, 78},          {"Trigger Settings:", 12, 46},
    };
    // ASSERT rather than EXPECT, because the loop indexes L up to 7 and would run off a shorter
    // vector.
    ASSERT_EQ(L.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(L[i].heading, rows[i].heading);
        EXPECT_EQ(L[i].objs.size(), rows[i].count) << rows[i].heading;
        EXPECT_EQ(listBytes(L[i]), rows[i].bytes) << rows[i].heading;
    }
}

TEST(DispFileBuilder, FftFilterListHoldsOnlyFftRecords) {
    Builder b;
    std::map<std::string, size_t> o;
    // The map receives the offset of each named part within the settings buffer. Differences
    // between neighbouring entries then give the length of a whole list, heading and version
    // included.
    ByteVec s = b.settings(&o);
    // heading (12) + version (2) + group (2) + 114 bytes of FFT records
    EXPECT_EQ(o.at("list:Delay List:") - o.at("list:Filter List:"), 12u + 2 + 2 + 114);
    // DamagedSettingsFail overwrites byte 93 to spoil this heading. If the leading fields change
    // length, both places have to follow.
    EXPECT_EQ(o.at("list:Filter List:"), 93u);
    EXPECT_FALSE(o.count("obj:histoLen"));
    // List 14 is heading + version + 32 bytes.
    EXPECT_EQ(o.at("list:Source Settings:") - o.at("list:File List:"), 10u + 2 + 32);
    EXPECT_EQ(s.size() - o.at("set.trailer"), 14u);
}

TEST(DispFileBuilder, BodyLayoutAndChecksums) {
    Builder b;
    b.measurement(2).lines(3);
    Built f = b.build();
    EXPECT_EQ(f.at("settingsId"), 23u);
    // The identifier starts at 23 and takes 16 bytes, the length word takes 4 more, so the
    // settings themselves begin at byte 43.
    EXPECT_EQ(f.at("settings"), 23u + 16 + 4);
    size_t len = rd32(f.bytes, f.at("settingsLen"));
    ByteVec s(f.bytes.begin() + static_cast<long>(f.at("settings")),
              f.bytes.begin() + static_cast<long>(f.at("settings") + len));
    // The checksum is a single byte, the XOR over the settings bytes only. The identifier and the
    // length word are outside it, so damage to those has to be caught by other checks.
    EXPECT_EQ(f.bytes[f.at("settingsChecksum")], xorSum(s));
    EXPECT_EQ(rd16(f.bytes, f.at("set.arryLen") - 2), 800);  // display length
    EXPECT_EQ(rd32(f.bytes, f.at("set.arryLen")), 1024u);
    EXPECT_EQ(rd32(f.bytes, f.at("vecHdr0")), 1024u);
    // Each point is a pair of 4-byte floats, so 1024 points take 8192 bytes. Equality also proves
    // that nothing follows the data when there is no second vector.
    EXPECT_EQ(f.bytes.size(), f.at("data0") + 8u * 1024);
    EXPECT_EQ(f.bytes[f.at("set.md") + 3], 1);  // x axis of "Pwr Spec 1"
    EXPECT_EQ(f.bytes[f.at("set.md") + 7], 2);  // unit atom 2 ...
    EXPECT_EQ(f.bytes[f.at("set.md") + 8], 2);  // ... squared
    // A default vector header is zero except for word 0, the point count. Later cases rely on this
    // when they rebuild a checksum from a one-element list such as {513}.
    std::array<int32_t, 32> h{};
    h[0] = 1024;
    EXPECT_EQ(rd32(f.bytes, f.at("vecSum0")), vecHeaderSum(h));
    // The sum does not start from zero, so a header and checksum that are both blank do not match
    // each other.
    EXPECT_EQ(vecHeaderSum(std::array<int32_t, 32>{}), 0xB1B1B1B1u);
}

// ---------------------------------------------------------------------------
// The trace manager against files built from the layout.

#include <cstdio>
#include <sstream>

#include "base/errlog.h"
#include "model/axis.h"
#include "model/trace.h"
#include "settings/actlist.h"
#include "settings/startup.h"
#include "streams/outp.h"
#include "support/cli_runner.h"
#include "support/scratch_dir.h"

namespace {

// Every list back to its defaults, as the run loop does before each file.
void resetSettings() {
    InitialLord.initialize();
    resetAllLists();
}

// The status is 0 for a trace that was read. In the cases below, 26 comes from a file whose frame,
// checksums or vectors do not hold, and 1 from settings that are refused or from the older form.
struct ReadResult {
    short status;
    std::string screen;
};

// Reads a file image through a memory port, collecting what is shown.
ReadResult readImage(const ByteVec& bytes) {
    resetSettings();
    // The extra byte keeps the requested size above zero when the image is empty, as it is in the
    // first round of FileCutAnywhereFailsCleanly.
    memPrt port(static_cast<long>(bytes.size()) + 1);
    if (!bytes.empty()) port.sendBytes(bytes.data(), bytes.size());
    port.rewind();
    testing::internal::CaptureStdout();
    // The trace itself is not returned. It stays in the shared TraceLord, where the caller
    // inspects it before the next read replaces it.
    short r = TraceLord.readTraceDataFile(port);
    return {r, testing::internal::GetCapturedStdout()};
}

// The added newline ties the end of the text to the end of a line, but the start is not tied: text
// that is only the tail of a shown line matches as well.
bool shows(const ReadResult& r, const char* line) {
    return r.screen.find(std::string(line) + "\n") != std::string::npos;
}

// Copies the whole content from the base, whatever the port's current position, so the result
// outlives the port.
ByteVec portBytes(memPrt& p) {
    return ByteVec(reinterpret_cast<uint8_t*>(p.getBase()),
                   reinterpret_cast<uint8_t*>(p.getBase()) + p.getLen());
}

const char kFormat[] = "Invalid file format: process aborted";

bool endsWith(const std::string& s, const std::string& tail) {
    // The size test must come first. Without it the subtraction would wrap around for a string
    // shorter than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

TEST(TraceRead, CurrentFormIsReadIntoParametersAndData) {
    Builder b;
    b.measurement(2).lines(3).window(2).avgCount(7);
    b.trace = ramp(b.arrayLen());
    ReadResult r = readImage(b.build().bytes);
    ASSERT_EQ(r.status, 0) << r.screen;
    EXPECT_TRUE(shows(r, "Input File Type: QV415 Display file"));
    EXPECT_EQ(TraceLord.getArrayLen(), 1024);
    EXPECT_EQ(TraceLord.getDispLen(), 800);
    EXPECT_EQ(TraceLord.getMeasGroup(), 0);
    EXPECT_EQ(TraceLord.getValRf(), 0);
    EXPECT_EQ(fftMeas[0].getRealData(kLive), 2);
    EXPECT_EQ(fftLineStat[0].getRealData(kLive), 3);
    EXPECT_EQ(windowStat[0].getRealData(kLive), 2);
    EXPECT_EQ(TraceLord.getMeasDef().x_axis, eFreqAxis);
    ASSERT_NE(TraceLord.getData(), nullptr);
    EXPECT_EQ(TraceLord.getData()[0], 1.0f);
    // Points are stored as interleaved pairs, real part at 2 * i and imaginary part at 2 * i + 1.
    // Index 2047 is thus the last float of the 1024 points, which shows that the vector was read
    // to its end.
    EXPECT_EQ(TraceLord.getData()[2 * 1023 + 1], -512.0f);
    // A frequency axis yields one point more than the display length, here 800 + 1.
    EXPECT_EQ(TraceLord.getPtsToExtract(), 801);
}

TEST(TraceRead, ReadThenWriteGivesTheSameBytes) {
    struct Case { const char* what; int meas; int lines; } cases[] = {
        {"FFT 1, 400 lines", 0, 2}, {"Pwr Spec 2, 100 lines", 3, 0},
        {"Time 1", 4, 1}, {"AutoCorr.1", 19, 2}, {"Histo 1", 72, 2},
    };
    for (const Case& c : cases) {
        Builder b;
        b.measurement(c.meas).lines(c.lines);
        // Reading replaces the averaging count with word 12 when averaging is on. A word that
        // differed from the stored count would change the settings written back, and the
        // comparison would fail for that reason alone.
        b.traceHdr[12] = 2;  // the averages asked for were taken
        // Nothing else in the test uses word 5. A negative value there shows that header words are
        // carried through whole, sign included.
        b.traceHdr[5] = -123456;
        Built built = b.build();
        const ByteVec& in = built.bytes;
        ReadResult r = readImage(in);
        ASSERT_EQ(r.status, 0) << c.what << r.screen;
        // The spare 64 bytes let an output that is slightly too long show up as a size mismatch
        // below.
        memPrt out(static_cast<long>(in.size()) + 64);
        ASSERT_EQ(TraceLord.writeTraceDataFile(out), 0) << c.what;
        ByteVec got = portBytes(out);
        ASSERT_EQ(got.size(), in.size()) << c.what;
        for (size_t i = 0; i < in.size(); ++i) {
            if (got[i] == in[i]) continue;
            // The search keeps the largest offset that is not beyond byte i. With settingsId at 23
            // and the next field at 39, a difference at byte 30 is reported as settingsId + 7.
            std::string field;  // the named field the byte lies in
            for (const auto& kv : built.offsets)
                if (kv.second <= i && (field.empty() || kv.second > built.at(field))) field = kv.first;
            FAIL() << c.what << ": first difference at byte " << i << " (" << field << " + "
                   << i - built.at(field) << ")";
        }
    }
}

TEST(TraceRead, SettingsVersionDecidesForm) {
    // Version 5 is the current form and anything above it is refused with 26. Lower numbers,
    // negative ones included, and a buffer with no version header are announced as the older form
    // and end with status 1 here.
    struct Case { const char* what; bool older, withHeader; int pao; short status; const char* line; } cases[] = {
        {"pao 5", false, false, 5, 0, "Input File Type: QV415 Display file"},
        {"pao 6", false, false, 6, 26, "Invalid file version: process aborted"},
        {"pao 4", true, true, 4, 1, "Input File Type: QV410 Display file"},
        {"pao -3", true, true, -3, 1, "Input File Type: QV410 Display file"},
        {"no version header", true, false, 0, 1, "Input File Type: QV410 Display file"},
    };
    for (const Case& c : cases) {
        Builder b;
        b.older = c.older;
        b.olderWithHeader = c.withHeader;
        b.pao = c.pao;
        ReadResult r = readImage(b.build().bytes);
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.screen;
        EXPECT_TRUE(shows(r, c.line)) << c.what << "\n" << r.screen;
        // The older form counts as a failure too: it has been recognised, but no data may be left
        // behind.
        if (c.status) {
            EXPECT_EQ(TraceLord.getData(), nullptr) << c.what;
        }
    }
}

TEST(TraceRead, DamagedBodyFieldsFail) {
    struct Case {
        const char* what;
        // Runs on the finished file, so the checksums no longer fit unless the function recomputes
        // them. Cases aimed at a value rather than at a checksum therefore patch both.
        std::function<void(Built&)> damage;
        short status;
        std::vector<const char*> lines;
        bool ref = false;  // the file carries a reference trace
    } cases[] = {
        {"vector header byte", [](Built& f) { f.bytes[f.at("vecHdr0") + 21] ^= 0x40; }, 26,
         {"Invalid checksum: process aborted", kFormat}},
        {"vector header checksum", [](Built& f) { f.bytes[f.at("vecSum0") + 3] ^= 1; }, 26,
         {"Invalid checksum: process aborted"}},
        {"common header type", [](Built& f) { f.poke16("fileType", 1); }, 26, {kFormat}},
        {"common header text", [](Built& f) { f.bytes[3] = 'X'; }, 26, {kFormat}},
        {"settings identifier", [](Built& f) { f.bytes[f.at("settingsId") + 2] = 'x'; }, 26, {kFormat}},
        {"vector header identifier", [](Built& f) { f.bytes[f.at("vecId0")] = 'v'; }, 26,
         {"Data Field Id invalid", kFormat}},
        {"vector data identifier", [](Built& f) { f.bytes[f.at("dataId0") + 11] = ';'; }, 26, {kFormat}},
        {"settings checksum", [](Built& f) { f.bytes[f.at("settingsChecksum")] ^= 0x10; }, 26, {kFormat}},
        {"settings longer than 1024", [](Built& f) { f.poke32("settingsLen", 1025); }, 26, {kFormat}},
        {"settings length negative", [](Built& f) { f.poke32("settingsLen", 0xFFFFFFF0u); }, 26, {kFormat}},
        {"valRf 7 without a second vector", [](Built& f) { f.poke16("valRf", 7); }, 26,
         {"Data Field Id invalid", kFormat}},
        {"word 0 negative", [](Built& f) {
             f.poke32("vecHdr0", 0xFFFFFFFFu);
             // With the checksum made valid again, the read gets past it and has to refuse the
             // negative count itself.
             f.poke32("vecSum0", vecHeaderSum({-1}));
         }, 26, {kFormat}},
        {"word 0 above the array length", [](Built& f) {
             f.poke32("vecHdr0", 513);
             f.poke32("vecSum0", vecHeaderSum({513}));
             // Adds the 8 bytes of the 513th point. The data are then long enough for the count,
             // and only the array length of 512 is left as a reason to refuse it.
             f.bytes.resize(f.bytes.size() + 8, 0);
         }, 26, {kFormat}},
        {"word 0 beyond the data", [](Built& f) { f.cut(f.bytes.size() - 8); }, 26, {kFormat}},
        {"word 0 below the array length of a spectrum", [](Built& f) {
             f.poke32("vecHdr0", 511);
             f.poke32("vecSum0", vecHeaderSum({511}));
             // The file is shortened by one point so that it agrees with the count of 511. A
             // spectrum must still be complete, whereas ShortVectorIsZeroFilled shows a sweep
             // accepted with fewer points than its array.
             f.cut(f.bytes.size() - 8);
         }, 26, {kFormat}},
        // The same checks on the second vector.
        {"second vector header byte", [](Built& f) { f.bytes[f.at("vecHdr1") + 48] ^= 0x01; }, 26,
         {"Invalid checksum: process aborted", kFormat}, true},
        {"second vector header identifier", [](Built& f) { f.bytes[f.at("vecId1") + 13] = '.'; }, 26,
         {"Data Field Id invalid", kFormat}, true},
        {"second vector data identifier", [](Built& f) { f.bytes[f.at("dataId1")] = 'v'; }, 26, {kFormat}, true},
        {"second vector word 0 above the array length", [](Built& f) {
             f.poke32("vecHdr1", 600);
             f.poke32("vecSum1", vecHeaderSum({600}));
             // The second vector is last in the file, so appended bytes extend it. 600 - 512 = 88
             // further points of 8 bytes make the data match the count.
             f.bytes.resize(f.bytes.size() + 8 * 88, 0);
         }, 26, {kFormat}, true},
        {"second vector word 0 beyond the data", [](Built& f) { f.cut(f.bytes.size() - 1); }, 26, {kFormat}, true},
    };
    for (const Case& c : cases) {
        Builder b;  // FFT 1, 400 lines: 512 points
        // A non-zero valRf makes the file carry a second vector, which gives the damage functions
        // their vecHdr1, vecSum1, vecId1 and dataId1 offsets.
        if (c.ref) b.valRf = eRefGraph;
        Built f = b.build();
        c.damage(f);
        ReadResult r = readImage(f.bytes);
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.screen;
        for (const char* l : c.lines) EXPECT_TRUE(shows(r, l)) << c.what << ": no \"" << l << "\"\n" << r.screen;
        EXPECT_EQ(TraceLord.getData(), nullptr) << c.what;
        // Even when the first vector was sound and only the second one failed, neither the data
        // nor the announcement of a second vector may remain.
        EXPECT_EQ(TraceLord.getValRf(), 0) << c.what;
    }
}

TEST(TraceRead, AnyChangedVectorHeaderByteFailsItsChecksum) {
    Builder b;
    // The smallest line setting gives 128 points, which keeps the 256 reads of this test short.
    b.lines(0);
    b.valRf = eRefGraph;
    const Built good = b.build();
    // The whole output is compared, so a changed header byte must be reported by the checksum and
    // not by a later check that happens to trip over the altered value.
    const std::string want = std::string("Input File Type: QV415 Display file\n") +
                             "Invalid checksum: process aborted\n" + kFormat + "\n";
    for (const char* hdr : {"vecHdr0", "vecHdr1"}) {
        // The header is 32 words of 4 bytes. Inverting the top bit changes the byte whatever it
        // held, so no position is skipped by chance.
        for (size_t i = 0; i < 128; ++i) {
            Built f = good;
            f.bytes[f.at(hdr) + i] ^= 0x80;
            ReadResult r = readImage(f.bytes);
            ASSERT_EQ(r.status, 26) << hdr << " byte " << i;
            ASSERT_EQ(r.screen, want) << hdr << " byte " << i;
            ASSERT_EQ(TraceLord.getData(), nullptr) << hdr << " byte " << i;
        }
    }
}

TEST(TraceRead, SettingsBufferUpToItsCapacityIsRead) {
    // The buffer padded after its trailer to the capacity, and one byte past.
    struct Case { size_t size; short status; std::string screen; } cases[] = {
        {1024, 0, "Input File Type: QV415 Display file\n"},
        {1025, 26, std::string(kFormat) + "\n"},
    };
    for (const Case& c : cases) {
        Builder b;
        // The patch is applied before the builder writes the length and the checksum, so both
        // agree with the resized buffer and only its size is under test.
        b.patchSettings = [&c](ByteVec& s) { s.resize(c.size, 0); };
        Built f = b.build();
        ASSERT_EQ(rd32(f.bytes, f.at("settingsLen")), c.size);
        ReadResult r = readImage(f.bytes);
        EXPECT_EQ(r.status, c.status) << c.size;
        EXPECT_EQ(r.screen, c.screen) << c.size;
        EXPECT_EQ(TraceLord.getData() != nullptr, c.status == 0) << c.size;
    }
}

TEST(TraceRead, DamagedSettingsFail) {
    struct Case {
        const char* what;
        // Works on the builder, before length and checksum are computed. The frame of the file is
        // therefore valid and the failure comes from interpreting the settings, with status 1
        // instead of 26.
        std::function<void(Builder&)> setup;
        short status;
        // False where the test makes no claim about the format message; status and dropped data
        // are still checked.
        bool formatLine;
    } cases[] = {
        {"FFT lines index 7", [](Builder& b) { b.setEnum("fftLineStat", 7); }, 1, true},
        {"negative window", [](Builder& b) { b.setRngEnum("windowStat", -3, 0); }, 1, true},
        {"measurement 200", [](Builder& b) { b.set("fftMeas", cat({e16(200), e16(0)})); }, 1, true},
        {"histogram bins 40", [](Builder& b) { b.measurement(72); b.setEnum("histoBins", 40); }, 1, true},
        {"group field 9", [](Builder& b) { b.measGroupField = 9; }, 1, true},
        {"x axis 50", [](Builder& b) {
             ByteVec md = measDefBytes(measRow(0));
             // Byte 3 of the measurement definition is the x axis, as BodyLayoutAndChecksums
             // confirms. The remaining bytes stay those of a valid measurement.
             md[3] = 50;
             b.measDefField = md;
         }, 1, true},
        {"array length too small for the display", [](Builder& b) { b.arrayLenField = 300; b.trace = ramp(300); }, 1, true},
        {"array length negative", [](Builder& b) { b.arrayLenField = -4; b.trace = ramp(0); }, 1, true},
        {"buffer ends inside the measurement definition",
         [](Builder& b) { b.patchSettings = [](ByteVec& s) { s.resize(40); }; }, 1, true},
        {"buffer ends inside the lists",
         [](Builder& b) { b.patchSettings = [](ByteVec& s) { s.resize(400); }; }, 1, true},
        {"buffer without trailer", [](Builder& b) { b.trailer = false; }, 1, true},
        {"list version 6", [](Builder& b) { b.listVersion["View Settings:"] = 6; }, 1, false},
        {"wrong list heading", [](Builder& b) {
             b.patchSettings = [](ByteVec& s) { s[93] = 'f'; };  // "Filter List:"
         }, 1, false},
    };
    for (const Case& c : cases) {
        Builder b;
        c.setup(b);
        ReadResult r = readImage(b.build().bytes);
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.screen;
        if (c.formatLine) {
            EXPECT_TRUE(shows(r, kFormat)) << c.what << "\n" << r.screen;
        }
        EXPECT_EQ(TraceLord.getData(), nullptr) << c.what;
    }
}

TEST(TraceRead, FileCutAnywhereFailsCleanly) {
    Builder b;
    b.lines(0);  // 128 points
    b.valRf = eRefGraph;
    Built f = b.build();
    // Every length is tried up to the first vector's data, where the small fields lie. From there
    // the step is 97, which is 12 * 8 + 1, so successive cuts move through the different byte
    // positions within a point.
    for (size_t n = 0; n < f.bytes.size(); n += (n < f.at("data0") ? 1 : 97)) {
        ByteVec cut(f.bytes.begin(), f.bytes.begin() + static_cast<long>(n));
        ReadResult r = readImage(cut);
        ASSERT_EQ(r.status, 26) << "cut at " << n;
        // Only the end is compared, because the lines before it depend on how far the read got.
        ASSERT_TRUE(endsWith(r.screen, std::string(kFormat) + "\n")) << "cut at " << n << "\n" << r.screen;
        ASSERT_EQ(TraceLord.getData(), nullptr) << "cut at " << n;
    }
    // The uncut image must read well straight after the failures. This proves the fixture was
    // sound and that a failed read leaves nothing behind that hinders the next one.
    EXPECT_EQ(readImage(f.bytes).status, 0);
    EXPECT_EQ(TraceLord.getValRf(), eRefGraph);
    ASSERT_NE(TraceLord.getRefData(), nullptr);
}

TEST(TraceRead, ShortVectorIsZeroFilled) {
    Builder b;  // a sweep of 200 points that stopped after 150
    b.measurement(42);
    b.trace = ramp(150);
    ReadResult r = readImage(b.build().bytes);
    ASSERT_EQ(r.status, 0) << r.screen;
    EXPECT_EQ(TraceLord.getArrayLen(), 200);
    // The number of points to show follows the stored count, while the array keeps its full length
    // of 200. Index 149 is the last stored point, and the zeros begin at 150.
    EXPECT_EQ(TraceLord.getPtsToExtract(), 150);
    EXPECT_EQ(TraceLord.getData()[2 * 149], 150.0f);
    EXPECT_EQ(TraceLord.getData()[2 * 150], 0.0f);
    EXPECT_EQ(TraceLord.getData()[2 * 199 + 1], 0.0f);
}

TEST(TraceRead, AnyNonZeroValRfAnnouncesASecondVector) {
    for (int16_t v : {-1, 3}) {
        Builder b;
        b.lines(0);
        b.valRf = v;
        // The second vector has as many points as the array, 128 for lines(0), since a longer one
        // would be refused.
        b.ref = ramp(128);
        // The first vector's ramp starts with 1, so 77 tells the two apart should they be swapped.
        b.ref[0] = 77.0f;
        ReadResult r = readImage(b.build().bytes);
        ASSERT_EQ(r.status, 0) << v << r.screen;
        EXPECT_EQ(TraceLord.getValRf(), v);
        ASSERT_NE(TraceLord.getRefData(), nullptr);
        EXPECT_EQ(TraceLord.getRefData()[0], 77.0f);
    }
}

TEST(TraceRead, AveragesFollowVectorHeaderWord12) {
    {
        // Octave: word 12 counts 4 ms steps; 250 steps cap the time at 1 s.
        struct Case { float stored; float expected; } cases[] = {{2.0f, 1.0f}, {0.5f, 0.5f}};
        for (const Case& c : cases) {
            Builder b;
            // The result is the smaller of the stored time and 250 * 4 ms = 1 s: a stored 2.0 is
            // cut to 1.0, and 0.5 stays as it is.
            b.measurement(33).integTime(c.stored);
            b.traceHdr[12] = 250;
            ReadResult r = readImage(b.build().bytes);
            ASSERT_EQ(r.status, 0) << r.screen;
            EXPECT_FLOAT_EQ(octIntegT[0].getData(kLive), c.expected);
            EXPECT_FLOAT_EQ(octIntegT[0].getRealData(kLive), c.expected);
        }
    }
    {
        // FFT with averaging on: the count becomes the number taken.
        Builder b;
        b.avgCount(100);
        b.traceHdr[12] = 10;
        ASSERT_EQ(readImage(b.build().bytes).status, 0);
        EXPECT_EQ(nAvg[0].getRealData(kLive), 10);
        // The same builder is used again with word 12 still at 10. With averaging off the word is
        // ignored and the stored 100 stands.
        b.setEnum("computeAvg", 0);
        ASSERT_EQ(readImage(b.build().bytes).status, 0);
        EXPECT_EQ(nAvg[0].getRealData(kLive), 100);
    }
}

TEST(TraceWrite, WithoutDataFailsAndWritesNothing) {
    Builder b;
    Built f = b.build();
    // One flipped header bit makes the read fail at the checksum. This is a simple way to reach a
    // state with settings loaded but no trace data.
    f.bytes[f.at("vecHdr0") + 9] ^= 1;
    readImage(f.bytes);
    ASSERT_EQ(TraceLord.getData(), nullptr);
    memPrt out(20000);
    EXPECT_EQ(TraceLord.writeTraceDataFile(out), 26);
    // An unwritable trace must be noticed before the first byte goes out, or a partial file would
    // be left.
    EXPECT_EQ(out.getLen(), 0);
}

TEST(TraceData, SetDataFitsAnyLengthToTheArray) {
    // A length within one point of the array is adapted silently. Larger differences are also
    // accepted, but with a message saying whether data were ignored or padded.
    struct Case { short n; const char* line; } cases[] = {
        {9, nullptr},                                           // L - 1
        {11, nullptr},                                          // L + 1
        {15, "ignoring data: input len 15  saved Len 10"},      // L + 5
        {4, "zero padding data: input len 4  saved Len 10"},    // L - 6
        {10, nullptr},
    };
    const int32_t L = 10;
    for (const Case& c : cases) {
        TraceLord.setArrayLen(L);
        std::vector<float> in = ramp(c.n);
        testing::internal::CaptureStdout();
        TraceLord.setData(in.data(), c.n, 0);
        std::string screen = testing::internal::GetCapturedStdout();
        EXPECT_EQ(screen, c.line ? std::string(c.line) + "\n" : std::string()) << c.n;
        const float* d = TraceLord.getData();
        ASSERT_NE(d, nullptr);
        // Covers the points that come straight from the input in every case. The last array point
        // is left out because its origin depends on the length, and the branches below check it.
        for (int i = 0; i < std::min<int>(c.n, L - 1); ++i) EXPECT_EQ(d[2 * i], i + 1.0f) << c.n;
        // With one point missing, the last one is a copy of its neighbour: point 9 repeats both
        // parts of point 8.
        if (c.n == L - 1) {
            EXPECT_EQ(d[2 * (L - 1)], d[2 * (L - 2)]);
            EXPECT_EQ(d[2 * (L - 1) + 1], d[2 * (L - 2) + 1]);
        }
        if (c.n >= L) {
            EXPECT_EQ(d[2 * (L - 1)], static_cast<float>(L));
        }
        // Points 4 to 9 have no input. The first of them is checked in its real part and point 8
        // in its imaginary part.
        if (c.n == 4) {
            EXPECT_EQ(d[2 * 4], 0.0f);
            EXPECT_EQ(d[2 * 8 + 1], 0.0f);
        }
    }
}

TEST(TraceData, AsciiReplacementData) {
    ScratchDir dir;
    TraceLord.setArrayLen(4);
    std::vector<float> init = ramp(4);
    TraceLord.setData(init.data(), 4, 0);

    // The first number is the count of points, followed by two values for each. Commas, blanks,
    // tabs and line ends all separate them, and the two points not supplied are set to zero.
    writeText(dir.file("few.asc"), "2\n1.5, -2\n3\t4\n");
    EXPECT_EQ(TraceLord.doLoad(dir.file("few.asc").c_str()), 0);
    const float* d = TraceLord.getData();
    EXPECT_EQ(std::vector<float>(d, d + 8), (std::vector<float>{1.5f, -2, 3, 4, 0, 0, 0, 0}));

    // Six points are offered to an array of four, and only the first four are taken. The pointer d
    // from the first load is read again afterwards, so loading has to fill the existing array and
    // not replace it.
    writeText(dir.file("many.asc"), "6 1 2 3 4 5 6 7 8 9 10 11 12\n");
    EXPECT_EQ(TraceLord.doLoad(dir.file("many.asc").c_str()), 0);
    EXPECT_EQ(std::vector<float>(d, d + 8), (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8}));

    struct Bad { const char* what; const char* text; } bad[] = {
        {"count not a number", "x 1 2\n"}, {"negative count", "-3 1 2\n"},
        {"value not a number", "1 2.0 abc\n"}, {"too few values", "2 1 2 3\n"}, {"empty", ""},
    };
    for (const Bad& c : bad) {
        writeText(dir.file("bad.asc"), c.text);
        testing::internal::CaptureStdout();
        EXPECT_EQ(TraceLord.doLoad(dir.file("bad.asc").c_str()), 1) << c.what;
        std::string screen = testing::internal::GetCapturedStdout();
        // The message must stand on a line of its own, either after other output or as the only
        // thing shown.
        EXPECT_TRUE(endsWith(screen, "\nInvalid Ascii Data Format\n") || screen == "Invalid Ascii Data Format\n")
            << c.what << ": " << screen;
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(TraceLord.doLoad(dir.file("missing.asc").c_str()), 1);
    EXPECT_TRUE(endsWith(testing::internal::GetCapturedStdout(), "Invalid Ascii Data Format\n"));
}

TEST(TraceDisplayInfo, LengthsFollowGroupAndAxis) {
    // The lengths are derived from the settings alone, with no file involved. Spectra show their
    // line count, such as 200 of 256 points, while time, correlation, histogram and profile
    // displays show one less than the array.
    struct Case {
        const char* what;
        int meas;
        std::function<void()> setup;
        int32_t arrayLen;
        short dispLen;
    } cases[] = {
        {"FFT, 200 lines", 0, [] { fftLineStat[0].setData(1); }, 256, 200},
        {"Time 1 at base band", 4, [] {}, 1024, 1023},
        {"AutoCorr.1, -T/2..T/2", 19, [] { windowStat[0].setData(7); }, 1024, 1023},
        {"AutoCorr.1, 0..T/2", 19, [] { windowStat[0].setData(8); }, 512, 511},
        {"Histo 1, 64 bins", 72, [] { histoBins[0].setData(4); }, 64, 63},
        {"Oct. ch1, third octaves 1..11", 33, [] {}, 34, 34},
        {"Lin Spec 1, 200 points", 42, [] {}, 200, 200},
        {"Order spectrum, 100 lines", 53, [] {}, 256, 100},
        {"Order time", 57, [] {}, 512, 511},
        {"RPM profile", 61, [] {}, 256, 255},
    };
    for (const Case& c : cases) {
        resetSettings();
        short g = groupOf(c.meas);
        measGroup[0].setData(g);
        // The range follows the group and is set first, so that a number such as 33 is set against
        // the range of its own group.
        fftMeas[0].setRange(g);
        fftMeas[0].setData(static_cast<short>(c.meas));
        c.setup();
        TraceLord.generateDisplayInfo();
        EXPECT_EQ(TraceLord.getMeasGroup(), g) << c.what;
        EXPECT_EQ(TraceLord.getMeasDef().x_axis, measRow(c.meas).xAxis) << c.what;
        EXPECT_EQ(TraceLord.getArrayLen(), c.arrayLen) << c.what;
        EXPECT_EQ(TraceLord.getDispLen(), c.dispLen) << c.what;
    }
}

TEST(TraceAxis, MakeXAxisAndPointsToExtract) {
    // The point counts fall into three kinds: 51 is the display length plus one for spectra, 20 is
    // word 0 of the vector header for sweep, rpm and slice axes, and 64 is the full array.
    struct Case { int8_t x; EXAxisTp type; const char* unit; short pts; } cases[] = {
        {-2, eOrdTrkTimeAxis, "Rev", 64}, {-1, eTimeAxis, "s", 64}, {1, eFreqAxis, "Hz", 51},
        {2, eOrdTrkFreqAxis, "Order", 51}, {3, eCorrAxis, "s", 64}, {5, eSweepAxis, "Hz", 20},
        {6, eHistAxis, "V", 64}, {7, eRpmAxis, "Rpm", 20}, {8, eRpmAxis, "Rpm", 20},
        {9, eOctAxis, "Hz", 64}, {11, eWFTimeSliceAxis, "Index", 20},
    };
    resetSettings();
    TraceLord.setArrayLen(64);
    TraceLord.setDispLen(50);
    TraceLord.setData(nullptr, 0, 0);
    int32_t hd[32] = {20};
    TraceLord.setVecHeader(hd, 0);
    for (const Case& c : cases) {
        // getMeasDef gives access to the stored definition itself, so the axis can be switched
        // without building new settings.
        TraceLord.getMeasDef().x_axis = c.x;
        xAxisT* a = TraceLord.makeXAxis();
        ASSERT_NE(a, nullptr) << int(c.x);
        EXPECT_EQ(a->getXType(), c.type) << int(c.x);
        EXPECT_STREQ(a->unitStr(), c.unit) << int(c.x);
        EXPECT_EQ(a->xDispLen, 50);
        EXPECT_EQ(TraceLord.getPtsToExtract(), c.pts) << int(c.x);
        // The caller owns the axis that makeXAxis returns.
        delete a;
    }
    // These numbers have no axis. The result is a null pointer together with a message, so callers
    // must test it before use.
    for (int8_t x : {0, 4, 10, 12, 20}) {
        TraceLord.getMeasDef().x_axis = x;
        testing::internal::CaptureStdout();
        EXPECT_EQ(TraceLord.makeXAxis(), nullptr) << int(x);
        EXPECT_NE(testing::internal::GetCapturedStdout().find("\"Bad X axis\" == 0"), std::string::npos);
    }
    // Never more points than the array holds.
    TraceLord.getMeasDef().x_axis = eSweepAxis;
    hd[0] = 500;
    TraceLord.setVecHeader(hd, 0);
    EXPECT_EQ(TraceLord.getPtsToExtract(), 64);
}

TEST(TraceAssembled, PreparedTraceWritesTheFileTheLayoutDescribes) {
    // A trace assembled from another format: parameters set, fresh settings
    // buffer, then the data.
    resetSettings();
    fftLineStat[0].setData(3);
    fftMeas[0].setData(2);
    Builder b;
    b.measurement(2).lines(3);
    b.traceHdr[12] = 9;
    // The save time is read from the builder's own bytes, so that the assembled file and the
    // wanted one can agree in that field.
    time1 t;
    memPrt tp(14);
    tp.sendBytes(b.saveTime.data(), b.saveTime.size());
    tp.rewind();
    ASSERT_EQ(t.Serialize(tp, 0), 0);

    int32_t hd[32] = {0};
    hd[12] = 9;
    // The header is set before prepForData, and the check of word 12 below makes sure that it
    // survives. Word 0 is left at 0 although the wanted file holds 1024 there, so it has to be
    // filled in from the data.
    TraceLord.setVecHeader(hd, 0);
    TraceLord.prepForData(t);
    EXPECT_EQ(TraceLord.getData(), nullptr);
    EXPECT_EQ(TraceLord.getArrayLen(), 1024);
    EXPECT_EQ(TraceLord.getVecHdrField(12), 9);
    std::vector<float> pts = ramp(1024);
    // Data can only be handed over after prepForData, which sets the array length from the
    // parameters and drops any earlier trace.
    TraceLord.setData(pts.data(), 1024, 0);

    Built want = b.build();
    memPrt out(static_cast<long>(want.bytes.size()) + 64);
    ASSERT_EQ(TraceLord.writeTraceDataFile(out), 0);
    ByteVec got = portBytes(out);
    ASSERT_EQ(got.size(), want.bytes.size());
    for (size_t i = 0; i < got.size(); ++i) {
        if (got[i] == want.bytes[i]) continue;
        std::string field;
        for (const auto& kv : want.offsets)
            if (kv.second <= i && (field.empty() || kv.second > want.at(field))) field = kv.first;
        FAIL() << "first difference at byte " << i << " (" << field << " + " << i - want.at(field) << ")";
    }
}

TEST(TraceAssembled, RpmAxisNeedsItsSecondVector) {
    resetSettings();
    measGroup[0].setData(4);
    fftMeas[0].setRange(4);
    fftMeas[0].setData(61);  // "RPM Pro."
    time1 t;
    TraceLord.prepForData(t);
    // TraceLord is shared between the tests. Dropping the data makes sure that no second vector
    // from an earlier one satisfies the check.
    TraceLord.dropData();
    std::vector<float> pts = ramp(TraceLord.getArrayLen());
    // ramp returns two floats for each point, so half its size is the number of points.
    TraceLord.setData(pts.data(), static_cast<short>(pts.size() / 2), 0);
    memPrt out(20000);
    EXPECT_EQ(TraceLord.writeTraceDataFile(out), 26);
    EXPECT_EQ(out.getLen(), 0);

    // The last argument selects the vector: 0 is the trace, 1 the second vector with the rpm
    // values. The port can be reused because the refused write left it empty.
    TraceLord.setData(pts.data(), static_cast<short>(pts.size() / 2), 1);
    ASSERT_EQ(TraceLord.writeTraceDataFile(out), 0);
    EXPECT_EQ(TraceLord.getValRf(), eRpmData);
    ReadResult r = readImage(portBytes(out));
    ASSERT_EQ(r.status, 0) << r.screen;
    ASSERT_NE(TraceLord.getRefData(), nullptr);
    EXPECT_EQ(TraceLord.getRefData()[2], 2.0f);
}

TEST(TraceAssembled, WaterfallRecords) {
    TraceLord.dropData();
    TraceLord.setArrayLen(3);
    // A waterfall record is a bare header of 32 words followed by the points, with no identifiers
    // or checksums. The count in word 0 and the number of points written are separate arguments,
    // so that they can contradict each other.
    auto record = [](int32_t word0, int32_t avgs, int points) {
        ByteVec b;
        for (int i = 0; i < 32; ++i) put32(b, static_cast<uint32_t>(i == 0 ? word0 : i == 12 ? avgs : 0));
        for (float f : ramp(points)) putF32(b, f);
        return b;
    };
    auto load = [](const ByteVec& rec) {
        memPrt p(static_cast<long>(rec.size()) + 1);
        p.sendBytes(rec.data(), rec.size());
        p.rewind();
        return TraceLord.loadWfTrace(p);
    };
    EXPECT_EQ(load(record(3, 4, 3)), 0);
    ASSERT_NE(TraceLord.getData(), nullptr);
    EXPECT_EQ(TraceLord.getData()[4], 3.0f);
    EXPECT_EQ(TraceLord.getVecHdrField(12), 4);
    EXPECT_NE(load(record(3, 4, 2)), 0);  // record cut short

    // A record longer than the array is refused, not read past the array.
    testing::internal::CaptureStdout();
    EXPECT_NE(load(record(50, 0, 50)), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("mTrcVecHd[0] == tArryLen"), std::string::npos);
    testing::internal::CaptureStdout();
    // The captured text is discarded below; only the refusal of a negative count matters here.
    EXPECT_NE(load(record(-1, 0, 0)), 0);
    testing::internal::GetCapturedStdout();
}

TEST(TraceRead, DamagedSettingsBytesNeverBreakTheReader) {
    // Bytes of the settings buffer changed behind a valid checksum: the read
    // fails or succeeds, and what it leaves can be written and walked.
    uint32_t seed = 12345;
    auto rnd = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so the lowest eight are
        // dropped before the remainder is taken.
        return (seed >> 8) % n;
    };
    const int measurements[] = {0, 4, 19, 33, 42, 53, 61, 63, 72};
    for (int iter = 0; iter < 600; ++iter) {
        Builder b;
        b.measurement(measurements[iter % 9]);
        if (b.measGroup() == 3) b.sweepPoints(20);
        b.patchSettings = [&](ByteVec& s) {
            // Changes one to three bytes. A new value may equal the old one, so a few buffers can
            // stay intact.
            for (uint32_t k = 0, n = 1 + rnd(3); k < n; ++k) s[rnd(static_cast<uint32_t>(s.size()))] = static_cast<uint8_t>(rnd(256));
        };
        ReadResult r = readImage(b.build().bytes);
        if (r.status != 0) {
            ASSERT_EQ(TraceLord.getData(), nullptr) << iter;
            continue;
        }
        xAxisT* a = TraceLord.makeXAxis();
        const short pts = TraceLord.getPtsToExtract();
        // The bound keeps the points to extract inside the data, which code that walks the trace
        // depends on.
        ASSERT_LE(pts, TraceLord.getDataLen()) << iter;
        // The axis is null when its number is unknown, and the walk is then left out.
        if (a) {
            for (short i = 0; i < pts; i += 17) (void)a->xAxisVal(i);
            delete a;
        }
        memPrt out(8L * TraceMgr::kMaxPoints + 4096);
        (void)TraceLord.writeTraceDataFile(out);
    }
}

TEST(TraceRead, FromADiskFile) {
    ScratchDir dir;
    Builder b;
    b.lines(1);
    Built f = b.build();
    struct Case { const char* name; size_t keep; short status; } cases[] = {
        {"whole.41d", f.bytes.size(), 0},
        {"cut_in_data.41d", f.bytes.size() - 3, 26},
        {"cut_in_settings.41d", f.at("settings") + 100, 26},
    };
    for (const Case& c : cases) {
        writeAll(dir.file(c.name), ByteVec(f.bytes.begin(), f.bytes.begin() + static_cast<long>(c.keep)));
        resetSettings();
        diskPrt port(dir.file(c.name).c_str(), 0);
        port.setMode(0);
        ASSERT_EQ(port.open(nullptr), 0) << c.name;
        // Capturing starts after the port is open. The ASSERT on opening returns from the test,
        // and would otherwise leave the capture running.
        testing::internal::CaptureStdout();
        EXPECT_EQ(TraceLord.readTraceDataFile(port), c.status) << c.name;
        std::string screen = testing::internal::GetCapturedStdout();
        if (c.status) {
            EXPECT_TRUE(endsWith(screen, std::string(kFormat) + "\n")) << c.name << screen;
        } else {
            EXPECT_EQ(TraceLord.getArrayLen(), 256);
        }
    }
}

TEST(TraceRead, DamagedFilesStopTheProgramWithTheirMessages) {
    // The program run on damaged Display files: what it shows, and exit code 1.
    const char kType[] = "Input File Type: QV415 Display file";
    const char kChecksum[] = "Invalid checksum: process aborted";
    // Builds a damage function for a given count. The checksum is recomputed so that the count is
    // what gets refused, and n is captured by value because the inner function outlives the call.
    auto word0 = [](int32_t n) {
        return [n](Built& f) {
            f.poke32("vecHdr0", static_cast<uint32_t>(n));
            f.poke32("vecSum0", vecHeaderSum({n}));
        };
    };
    struct Case {
        const char* what;
        std::function<void(Builder&)> setup;
        std::function<void(Built&)> damage;
        // The file type line is missing where the settings buffer cannot be taken in whole, at
        // 1025 bytes or when the file ends inside it. A complete buffer of 40 bytes is long enough
        // for the type to be shown before the read fails.
        std::vector<std::string> shown;  // between "Processing" and the run loop's verdict
    } cases[] = {
        {"word 0 negative", nullptr, word0(-1), {kType, kFormat}},
        {"word 0 past the data", nullptr, [](Built& f) { f.cut(f.bytes.size() - 8); }, {kType, kFormat}},
        {"word 0 above the array length", nullptr, [&](Built& f) {
             word0(513)(f);
             f.bytes.resize(f.bytes.size() + 8, 0);
         }, {kType, kFormat}},
        {"settings buffer of 1025 bytes", [](Builder& b) { b.patchSettings = [](ByteVec& s) { s.resize(1025, 0); }; },
         nullptr, {kFormat}},
        {"settings buffer ends in its leading fields", [](Builder& b) { b.patchSettings = [](ByteVec& s) { s.resize(40); }; },
         nullptr, {kType, kFormat}},
        {"FFT lines index 7", [](Builder& b) { b.setEnum("fftLineStat", 7); }, nullptr, {kType, kFormat}},
        {"measurement 200", [](Builder& b) { b.set("fftMeas", cat({e16(200), e16(0)})); }, nullptr, {kType, kFormat}},
        {"pao 6", [](Builder& b) { b.pao = 6; }, nullptr, {kType, "Invalid file version: process aborted"}},
        {"vector header byte", nullptr, [](Built& f) { f.bytes[f.at("vecHdr0") + 50] ^= 4; }, {kType, kChecksum, kFormat}},
        {"vector header identifier", nullptr, [](Built& f) { f.bytes[f.at("vecId0") + 6] = 'h'; },
         {kType, "Data Field Id invalid", kFormat}},
        {"cut inside the settings", nullptr, [](Built& f) { f.cut(f.at("settings") + 200); }, {kFormat}},
    };
    for (const Case& c : cases) {
        Builder b;
        if (c.setup) c.setup(b);
        // Setup comes before the build, so lengths and checksums match what it changed; damage
        // comes after, so they do not. An empty function leaves its step out.
        Built f = b.build();
        if (c.damage) c.damage(f);
        clitest::ScratchDir dir;
        ASSERT_TRUE(f.writeTo(dir.file("in.41d")));
        clitest::Result r = clitest::run(dir, {"in.41d"});
        // The exit code is 1 for each case, whether the read itself ends with 1 or with 26.
        EXPECT_EQ(r.rc, 1) << c.what;
        std::vector<std::string> want = {"Processing in.41d ==> in.asc"};
        want.insert(want.end(), c.shown.begin(), c.shown.end());
        for (const char* l : {"Error: Invalid input file ", "", "Finished"}) want.push_back(l);
        EXPECT_EQ(r.screen, want) << c.what;
        // A failed run must leave the input file exactly as it was.
        EXPECT_EQ(readAll(dir.file("in.41d")), f.bytes) << c.what;
    }
}
