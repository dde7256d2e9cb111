// Compound parameter kinds. They read the frequency base, lines, span and
// start frequency of their display from the table's objects; every test
// starts from the defaults (span 19, 400 lines, 102.4 kHz base, base band)
// and the lists are reset to them afterwards.
#include <gtest/gtest.h>

#include <string>

#include "model/util.h"
#include "settings/actionl.h"
#include "settings/actlist.h"
#include "settings/startup.h"
#include "byte_port.h"

namespace {

// Exercises the compound parameter kinds one object at a time, from spans and frequencies to
// delays, source amplitudes and input levels. A test builds an object with the two shared words
// below, sets or loads a slot, then compares texts, values and exact bytes. Spans, frequencies and
// delays take their scale from fftBaseStat, fftLineStat and startAct, so a test sets these table
// objects before it reads the object. Several kinds keep an entry beside a committed value: load
// changes the entry, and setParam, or for freqAct a copy into kLive, commits it.
const short kPrio = prioWord(true, false, 1, 1);
const uint32_t kNoList = flagsWord(0, ALWAYS_ACT, false, nlLst);

class CompoundKinds : public ::testing::Test {
protected:
    void SetUp() override {
        InitialLord.initialize();
        resetAllLists();
    }
    void TearDown() override { resetAllLists(); }

    // Writes one slot to a fresh port. The length must equal getSerSize, because list lengths are
    // added up from it. EXPECT is used since a fatal assertion needs a function returning void.
    static Bytes save(paramActionObj& p, char slot) {
        BytePort port;
        p.Serialize(&port, 1, slot);
        EXPECT_EQ(static_cast<int32_t>(port.data.size()), p.getSerSize());
        return port.data;
    }
    // Reads one slot back and requires that the bytes are used up: a leftover here would shift the
    // records after it in a list.
    static void load(paramActionObj& p, char slot, const Bytes& b) {
        BytePort port(b);
        p.Serialize(&port, 0, slot);
        EXPECT_EQ(port.remaining(), 0u);
    }
};

// Frequencies are fixed point with 4096 counts per hertz, so 0x19000000 counts are 102400 Hz on
// the 102.4 kHz base.
double hz(const freq& f) { return f.fbin / 4096.0; }

}  // namespace

// Index 19 is the full span and a step down halves it: 102400 / 2^7 = 800 Hz at index 12, 102400 /
// 2^19 = 0.1953 Hz at index 0. The sampling kind starts from 262144 Hz instead. Index 25 lies past
// the end and shows as 19.
TEST_F(CompoundKinds, SpanTexts) {
    struct Case {
        short index, base, ident;
        const char* text;
    } cases[] = {
        {19, 1, 0, "102.4 kHz"}, {19, 0, 0, "100 kHz"},   {12, 1, 0, "800 Hz"},
        {0, 1, 0, "195.3 mHz"},  {19, 1, 1, "262.1 kHz"}, {25, 1, 0, "102.4 kHz"},
    };
    spanActType span(19, 0, kPrio, kNoList);
    sampleActType sample(19, 0, kPrio, kNoList);
    for (const Case& c : cases) {
        fftBaseStat[0].setData(c.base);
        spanActType& s = c.ident ? static_cast<spanActType&>(sample) : span;
        s.setData(c.index);
        EXPECT_STREQ(s.getStr(kLive), c.text) << c.index << " base " << c.base;
    }
}

TEST_F(CompoundKinds, FrequencyAndTimeResolution) {
    spanActType span(19, 0, kPrio, kNoList);
    // The resolution is the span over 100 << lines: 102400 / 800 = 128 Hz for line code 3, and 800
    // / 100 = 8 Hz for span 12 with code 0.
    struct Case {
        short index, lines, base;
        long double res;
    } cases[] = {{19, 3, 1, 128.0L}, {19, 3, 0, 125.0L}, {19, 2, 1, 256.0L}, {12, 0, 1, 8.0L}};
    for (const Case& c : cases) {
        span.setData(c.index);
        fftLineStat[0].setData(c.lines);
        fftBaseStat[0].setData(c.base);
        EXPECT_EQ(span.getFreqRes(kLive), c.res) << c.index << "/" << c.lines << "/" << c.base;
    }
    fftLineStat[0].setData(2);
    fftBaseStat[0].setData(1);
    span.setData(19);
    EXPECT_EQ(span.getTimeRes(kLive), 1.0L / 262144);
    // A start of 1000 Hz leaves base band, which doubles the time step from 1 / 262144 s to 2 /
    // 262144 s.
    startAct[0].setData(1000.0, 0);
    EXPECT_EQ(span.getTimeRes(kLive), 2.0L / 262144);
    // The sampling span is never doubled.
    sampleActType sample(19, 0, kPrio, kNoList);
    EXPECT_EQ(sample.getTimeRes(kLive), 1.0L / 262144);
    fftBaseStat[0].setData(0);
    EXPECT_EQ(sample.getTimeRes(kLive), 1.0L / 256000);
}

TEST_F(CompoundKinds, SpanBytes) {
    spanActType span(19, 0, kPrio, kNoList);
    // Index, (128 << lines) x resolution = 131072, resolution 256.
    const Bytes expected = {0x13, 0x00, 0, 0, 0, 0, 0, 0, 0x00, 0x41, 0, 0, 0, 0, 0, 0, 0x70, 0x40};
    EXPECT_EQ(save(span, kLive), expected);
    // A load takes the index and skips the two doubles.
    Bytes in = expected;
    in[0] = 0x0B;
    load(span, kLive, in);
    EXPECT_EQ(span.getData(kLive), 11);
    // The loaded index is an entry so far; the committed index stays at 19 until a commit.
    EXPECT_EQ(span.getRealData(kLive), 19);
}

TEST_F(CompoundKinds, SetSpanPicksTheNearestIndexAndGoesToBaseBand) {
    // 1000 Hz lies between 800 (index 12) and 1600 (index 13) and goes to 12. Requests above the
    // full span end at 19, and zero or negative ones at 0.
    struct Case {
        double hz;
        short base, index;
    } cases[] = {{1000.0, 1, 12}, {102400.0, 1, 19}, {1e9, 1, 19}, {50.0, 1, 8}, {0.0, 1, 0}, {-5.0, 1, 0},
                 {100000.0, 0, 19}, {800.0, 1, 12}};
    for (const Case& c : cases) {
        fftBaseStat[0].setData(c.base);
        // Both bands are moved off zero before the call, so the BaseBand checks show that setSpan
        // brought them back, display B's too.
        startAct[0].setData(1000.0, 0);
        startAct[1].setData(1000.0, 0);
        spanAct[0].setSpan(c.hz);
        EXPECT_EQ(spanAct[0].getData(kLive), c.index) << c.hz;
        EXPECT_EQ(spanAct[0].getRealData(kLive), c.index) << c.hz;
        EXPECT_TRUE(startAct[0].BaseBand(kLive));
        EXPECT_TRUE(startAct[1].BaseBand(kLive));
    }
    sampleActType sample(19, 0, kPrio, kNoList);
    fftBaseStat[0].setData(1);
    sample.setSpan(1024.0);  // 262144 / 1024 = 2^8
    EXPECT_EQ(sample.getData(kLive), 11);
}

TEST_F(CompoundKinds, StartFrequencyPlacesTheBand) {
    // The selector says which edge the hertz name: 0 the start, 1 the center, 2 the end. With the
    // full span, a center of 60000 Hz gives 60000 - 51200 = 8800 and 60000 + 51200 = 111200.
    struct Case {
        double hz;
        short which;
        double start, center, end;
    } cases[] = {
        {60000.0, 1, 8800.0, 60000.0, 111200.0},
        {1000.0, 0, 1000.0, 52200.0, 103400.0},
        {102400.0, 2, 0.0, 51200.0, 102400.0},
        {0.0, 7, 0.0, 51200.0, 102400.0},
    };
    for (const Case& c : cases) {
        startAct[0].setData(c.hz, c.which);
        EXPECT_EQ(hz(startAct[0].getStartFreq(kLive, 1)), c.start) << c.hz;
        EXPECT_EQ(hz(startAct[0].getCenterFreq(kLive, 1)), c.center) << c.hz;
        EXPECT_EQ(hz(startAct[0].getUpperFreq(kLive, 1)), c.end) << c.hz;
    }
    // Span 12 (800 Hz) on the 100 kHz base: the band follows the counts.
    spanAct[0].setData(12);
    fftBaseStat[0].setData(0);
    startAct[0].setData(1000.0, 1);
    // On the 100 kHz base 1000 Hz is 1000 x 1.024 x 4096 = 4194304 counts. Half of span 12 is 400
    // x 4096 = 1638400 counts, which leaves 2555904, or 609.375 Hz on this base.
    EXPECT_EQ(startAct[0].getCenterFreq(kLive, 0).fbin, 4194304u);
    EXPECT_EQ(startAct[0].getStartFreq(kLive, 0).fbin, 4194304u - 1638400u);
    EXPECT_STREQ(startAct[0].getStr(kLive), "609.375 Hz");
}

TEST_F(CompoundKinds, StartFrequencyBytesAndSlots) {
    startFreqAction band(0, kPrio, kNoList);
    const Bytes defaults = cat({le32(0), leF64(0.0), le32(0x0C800000), leF64(51200.0), le32(0x19000000),
                                leF64(102400.0)});
    EXPECT_EQ(save(band, kLive), defaults);
    EXPECT_STREQ(band.getStr(kLive), "0 Hz");

    // Loads go to the entries only; kLive and kStopped save the committed band.
    const Bytes moved = cat({le32(4096), leF64(1.0), le32(8192), leF64(2.0), le32(12288), leF64(3.0)});
    load(band, kLive, moved);
    load(band, kStopped, moved);
    // BaseBand looks at the loaded entry, while getStartFreq still returns the committed start of
    // 0.
    EXPECT_FALSE(band.BaseBand(kLive));
    EXPECT_EQ(band.getStartFreq(kLive, 1).fbin, 0u);
    // The hertz written follow the base of the slot saved: kStopped of the
    // base holds 0 (100 kHz) here.
    EXPECT_EQ(save(band, kStopped), cat({le32(0), leF64(0.0), le32(0x0C800000), leF64(50000.0),
                                         le32(0x19000000), leF64(100000.0)}));
    band.slotToSlot(kLive, kDead);
    EXPECT_EQ(save(band, kDead), moved);
    band.setParam(ALWAYS_ACT);
    EXPECT_EQ(save(band, kLive), moved);
}

TEST_F(CompoundKinds, FrequencyTextsBytesAndCommitOnCopy) {
    // 41943040 counts are 10240 Hz on the 102.4 kHz base. The same counts read 10240 / 1.024 =
    // 10000 Hz on the other base, so a base change alters the text but not the value.
    freqAct f(41943040u, -1, kPrio, kNoList);
    EXPECT_STREQ(f.getStr(kLive), "10.24 kHz");
    fftBaseStat[0].setData(0);
    EXPECT_STREQ(f.getStr(kLive), "10 kHz");
    EXPECT_EQ(save(f, kLive), cat({{0x00, 0x00, 0x80, 0x02}, leF64(0.0)}));

    load(f, kStopped, cat({le32(4096), leF64(1.0)}));
    EXPECT_EQ(f.getRealData(kLive).fbin, 41943040u);
    // For this kind the copy into kLive is itself the commit; no setParam is needed before the new
    // value is saved.
    f.slotToSlot(kStopped, kLive);
    EXPECT_EQ(f.getRealData(kLive).fbin, 4096u);
    EXPECT_EQ(save(f, kLive), cat({le32(4096), leF64(1.0)}));
}

TEST_F(CompoundKinds, OctaveBands) {
    octActType oct(1, 18, 0, kPrio, kNoList);
    EXPECT_EQ(oct.getRealLowBand(kLive), 11);
    // The bands cover 11 octaves, so the length is 11, 11 x 3 = 33 or 11 x 12 = 132 as the
    // resolution goes from 0 to 2.
    struct Case {
        short res;
        const char* text;
        short len;
    } cases[] = {{0, "16 kHz", 11}, {1, "20 kHz", 33}, {2, "24.6755 kHz", 132}};
    for (const Case& c : cases) {
        modeOctStat[0].setData(c.res);
        EXPECT_STREQ(oct.getStr(kLive), c.text);
        EXPECT_EQ(oct.getLen(kLive), c.len);
    }
    EXPECT_EQ(save(oct, kLive), cat({le16(1), le16(11)}));
    load(oct, kLive, cat({le16(5), le16(9)}));
    EXPECT_EQ(save(oct, kLive), cat({le16(1), le16(11)}));
    oct.setParam(ALWAYS_ACT);
    EXPECT_EQ(save(oct, kLive), cat({le16(5), le16(9)}));
    oct.slotToSlot(kLive, kStopped);
    EXPECT_EQ(oct.getLowBand(kStopped), 9);
    // A band index outside the table is shown as the nearest band.
    load(oct, kStopped, cat({le16(500), le16(9)}));
    modeOctStat[0].setData(1);
    EXPECT_FALSE(std::string(oct.getStr(kStopped)).empty());
}

TEST_F(CompoundKinds, DelaysInBins) {
    // In base band a bin is 1 / 262144 s: 0.1 s is 26214.4 bins, rounded to 26214, and the time is
    // then taken back from the whole bins.
    binDelayAct delay(0.1f, 0, -8000, 100000, 0, kPrio, kNoList);
    EXPECT_EQ(delay.getBins(kLive), 26214);
    EXPECT_EQ(delay.getTime(kLive), 0.09999847412109375f);
    EXPECT_STREQ(delay.getStr(kLive), "99.9985 ms");
    // The committed bins start at 0 until the first commit.
    EXPECT_EQ(save(delay, kLive), cat({{0xCD, 0xCC, 0xCC, 0x3D}, le32(0)}));
    delay.setParam(ALWAYS_ACT);
    // The commit stores the rounded time as well, so the lowest byte of the float changes from
    // 0xCD to 0x00.
    EXPECT_EQ(save(delay, kLive), cat({{0x00, 0xCC, 0xCC, 0x3D}, le32(26214)}));

    // Negative products round away from zero too; the range check clamps.
    load(delay, kLive, cat({leF32(-0.1f), le32(0)}));
    delay.TimeToBin(kLive);
    EXPECT_EQ(delay.getBins(kLive), -26214);
    delay.rangeCheck();
    EXPECT_EQ(delay.getBins(kLive), -8000);
    delay.setData(-8000);
    EXPECT_EQ(delay.getRealTime(kLive), -0.030517578125f);
    EXPECT_EQ(delay.getRealBins(kLive), -8000);

    // A time from a damaged file far beyond int32 saturates.
    load(delay, kStopped, cat({leF32(1e30f), le32(0)}));
    delay.TimeToBin(kStopped);
    EXPECT_EQ(delay.getBins(kStopped), 2147483647);

    // Window length: bins of 1 / (2048 x resolution), 256 Hz at 400 lines.
    binDelayAct force(0.003f, 1, 1, 2048, 0, kPrio, kNoList);
    EXPECT_EQ(force.getBins(kLive), 1573);
    EXPECT_EQ(force.getTime(kLive), 0.0030002593994140625f);
    // The text counts a stored time again in bins of the span, but leaves the
    // stored bins and time as they are.
    // (1 ms is 524.3 bins, shown as the time of 524.)
    load(force, kLive, cat({leF32(0.001f), le32(1573)}));
    EXPECT_STREQ(force.getStr(kLive), "999.451 micro s");
    EXPECT_EQ(force.getBins(kLive), 1573);
    EXPECT_EQ(force.getTime(kLive), 0.001f);

    // Histogram length, shown in time while the unit choice is 2.
    binDelayAct histo(0.0039f, 2, 1, 2096128, 0, kPrio, kNoList);
    EXPECT_EQ(histo.getBins(kLive), 1022);
    EXPECT_EQ(histo.getTime(kLive), 0.00389862060546875f);
    EXPECT_STREQ(histo.getStr(kLive), "3.89862 ms");
}

TEST_F(CompoundKinds, SourceAmplitudeLevelsAndTexts) {
    // Amplitudes count tenths of a millivolt, and levels are hundredths of a dB against 10000:
    // 5000 gives 20 log10(0.5) = -6.02 dB, or -602. The fraction is dropped, so 13.979 dB is 1397.
    // Zero and negative amplitudes get -32768.
    struct Case {
        int32_t amp;
        short level;
        const char* mv;
        const char* pct;
    } cases[] = {
        {0, -32768, "  0.0 mV", " 0.00 %"},
        {-5, -32768, " -0.5 mV", "-0.05 %"},
        {1, -8000, "  0.1 mV", " 0.01 %"},
        {5000, -602, "500.0 mV", "50.00 %"},
        {10000, 0, "1000.0 mV", "100.00 %"},
        {50000, 1397, "5000.0 mV", "500.00 %"},
    };
    srcAmpAct mv(0, 0, 0, kPrio, kNoList);
    arbAmpAct pct(0, 1, 0, kPrio, kNoList);
    for (const Case& c : cases) {
        mv.setData(c.amp);
        pct.setData(c.amp);
        EXPECT_EQ(mv.getDb(kLive), c.level) << c.amp;
        EXPECT_STREQ(mv.getStr(kLive), c.mv);
        EXPECT_STREQ(pct.getStr(kLive), c.pct);
    }

    // The number is the divisor from stored counts to the unit: 5000 / 10 = 500.0 mVpk and 5000 /
    // 10000 = 0.5000 Vpk. With kUcDb the text comes from the level instead.
    const UNIT_SPEC mvpk[] = {{"mVpk", 10.0, 0}, {"", 0.0, 0}};
    const UNIT_SPEC dbv[] = {{"dBVpk", 0.0, kUcDb}, {"", 0.0, 0}};
    const UNIT_SPEC vpk[] = {{"Vpk", 10000.0, 0}, {"", 0.0, 0}};
    srcSineAmp sine(5000, 0, 0, mvpk, 0, kPrio, kNoList);
    srcSineAmp sineDb(0, 0, 0, dbv, 0, kPrio, kNoList);
    srcSineAmp sineV(5000, 0, 0, vpk, 0, kPrio, kNoList);
    EXPECT_STREQ(sine.getStr(kLive), "500.0 mVpk");
    EXPECT_STREQ(sineV.getStr(kLive), "0.5000 Vpk");
    sineDb.nomTodB(kLive);
    EXPECT_STREQ(sineDb.getStr(kLive), "-inf dBVpk");
    sineDb.setData(10000);
    EXPECT_STREQ(sineDb.getStr(kLive), " 0.00 dBVpk");
    sineDb.setData(5000);
    EXPECT_STREQ(sineDb.getStr(kLive), "-6.02 dBVpk");

    // Only the amplitude travels; loading recomputes the level.
    EXPECT_EQ(save(sine, kLive), le32(5000));
    load(sine, kStopped, le32(10000));
    EXPECT_EQ(sine.getDb(kStopped), 0);
    EXPECT_EQ(save(sine, kLive), le32(5000));
    sine.slotToSlot(kStopped, kLive);
    sine.setParam(ALWAYS_ACT);
    EXPECT_EQ(save(sine, kLive), le32(10000));
}

TEST_F(CompoundKinds, SourceAmplitudeLimits) {
    srcAmpAct plain(0, 0, 0, kPrio, kNoList);
    srcNoiseAmp noise(0, 0, 0, kPrio, kNoList);
    struct Case {
        srcAmpAct* obj;
        int32_t in, out;
    } cases[] = {{&plain, 60000, 50000}, {&plain, -1, 0}, {&noise, 30000, 25000}, {&noise, 20000, 20000}};
    for (const Case& c : cases) {
        // Loading does not clamp, so an out-of-range amplitude reaches the object and rangeCheck
        // has to limit it, to 50000 for the plain kind and 25000 for noise.
        load(*c.obj, kLive, le32(c.in));
        c.obj->rangeCheck();
        EXPECT_EQ(c.obj->getData(kLive), c.out) << c.in;
    }

    // The sine trio shares 50000.
    srcAmpAct1.setData(30000);
    srcAmpAct2.setData(10000);
    srcOffAct.setData(-20000);
    // The amplitudes use 30000 + 10000 of the 50000, which leaves 10000 for the size of the
    // offset; its sign is kept.
    srcOffAct.rangeCheck();
    EXPECT_EQ(srcOffAct.getData(kLive), -10000);
    srcOffAct.setData(-5000);
    srcAmpAct1.setData(60000);
    srcAmpAct1.rangeCheck();
    // 50000 - 10000 - 5000 = 35000: the offset counts by its size, not its sign.
    EXPECT_EQ(srcAmpAct1.getData(kLive), 35000);
    srcAmpAct2.setData(-3);
    srcAmpAct2.rangeCheck();
    EXPECT_EQ(srcAmpAct2.getData(kLive), 0);

    // Swept sine: the offset shares with the sweep amplitude, or with the
    // maximum source while ramping.
    measGroup[0].setData(3);
    srcOffAct.setData(45000);
    srcOffAct.rangeCheck();
    EXPECT_EQ(srcOffAct.getData(kLive), 40000);
    sweepRampOn.setData(1);
    sweepMaxSource.setData(20000);
    srcOffAct.setData(-45000);
    srcOffAct.rangeCheck();
    // With ramping on, the maximum source of 20000 is what the offset shares with, so 50000 -
    // 20000 = 30000 remains.
    EXPECT_EQ(srcOffAct.getData(kLive), -30000);
    EXPECT_EQ(srcOffAct.getDb(kLive), -32768);
}

TEST_F(CompoundKinds, InputRangesAndTriggerLevel) {
    inpRngAct rng(0, 0, kPrio, kNoList);
    // Ranges are even numbers from -50 to 34. Odd inputs inside go up to the next even one, so 3
    // becomes 4 and -49 becomes -48.
    struct Case {
        short in, out;
        const char* text;
    } cases[] = {{3, 4, " 4 dBVpk"}, {-51, -50, "-50 dBVpk"}, {40, 34, "34 dBVpk"},
                 {-49, -48, "-48 dBVpk"}, {33, 34, "34 dBVpk"}, {0, 0, " 0 dBVpk"}};
    for (const Case& c : cases) {
        rng.setData(c.in);
        EXPECT_EQ(rng.getData(kLive), c.out) << c.in;
        EXPECT_EQ(rng.getRealData(kLive), c.out);
        EXPECT_EQ(rng.getRealEData(kLive), static_cast<float>(c.out));
        EXPECT_STREQ(rng.getStr(kLive), c.text);
    }
    EXPECT_EQ(save(rng, kLive), cat({le16(0), leF32(0.0f)}));
    load(rng, kLive, cat({le16(-10), leF32(-10.0f)}));
    // The save still writes the committed range, so the loaded -10 shows up in the bytes after
    // setParam.
    EXPECT_EQ(save(rng, kLive), cat({le16(0), leF32(0.0f)}));
    rng.setParam(ALWAYS_ACT);
    EXPECT_EQ(save(rng, kLive), cat({le16(-10), leF32(-10.0f)}));

    trigLevAct trig(0, 0, kPrio, kNoList);
    EXPECT_STREQ(trig.getStr(kLive), "0 %");
    // Levels are limited to -127..127 and printed as that count, without scaling to 100.
    trig.setData(200);
    EXPECT_EQ(trig.getData(kLive), 127);
    EXPECT_STREQ(trig.getStr(kLive), "127 %");
    trig.setData(-300);
    EXPECT_STREQ(trig.getStr(kLive), "-127 %");
    trig.setData(5);
    EXPECT_STREQ(trig.getStr(kLive), "5 %");
}
