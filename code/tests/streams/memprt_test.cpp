/*
 * Checks memPrt, a fixed-capacity memory block that is written and read like a port and can itself
 * be stored to or loaded from another port. Writes extend the length and the checksum, rewind
 * moves the read offset back to the start, and Serialize moves the block as a four-byte length,
 * the data and a checksum byte, storing with 1 and loading with 0. Sink plays the other port, so
 * the tests can look at the stored bytes or damage them before a load. A fault clears good(),
 * which stays so until reset.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/errlog.h"
#include "streams/outp.h"

namespace {

// A memory block that the test can inspect byte by byte, as a port.
class Sink : public socket {
public:
    short open(const char*) override { return 0; }
    short sendBytes(const void* buf, unsigned long n) override {
        const unsigned char* p = static_cast<const unsigned char*>(buf);
        bytes.insert(bytes.end(), p, p + n);
        return 0;
    }
    short sendString(const char* s) override { return sendBytes(s, std::strlen(s)); }
    short sendZString(const char* s) override { return sendBytes(s, std::strlen(s)); }
    short close() override { return 0; }
    short reset() override { return 0; }
    short getBytes(void* buf, unsigned long n) override {
        // A short read hands out nothing of what is left: the buffer is zeroed, the position goes
        // to the end and the call fails.
        if (pos + n > bytes.size()) {
            std::memset(buf, 0, n);
            pos = bytes.size();
            return 1;
        }
        std::memcpy(buf, bytes.data() + pos, n);
        pos += n;
        return 0;
    }
    std::vector<unsigned char> bytes;
    std::size_t pos = 0;
};

std::vector<unsigned char> serialized(memPrt& m) {
    Sink s;
    // EXPECT rather than ASSERT, as a fatal check may not be used in a function that returns a
    // value.
    EXPECT_EQ(0, m.Serialize(s, 1));
    return s.bytes;
}

TEST(MemPort, SerializedBytes) {
    memPrt m(16);
    unsigned char two[] = {0x01, 0x02};
    ASSERT_EQ(0, m.sendBytes(two, 2));
    // The length comes low byte first, and the checksum starts at 0xB1 and takes in the data alone
    // by XOR: 0xB1 ^ 0x01 ^ 0x02 = 0xB2.
    EXPECT_EQ((std::vector<unsigned char>{0x02, 0, 0, 0, 0x01, 0x02, 0xB2}), serialized(m));

    memPrt empty(8);
    EXPECT_EQ((std::vector<unsigned char>{0, 0, 0, 0, 0xB1}), serialized(empty));

    // reset starts the block and its checksum afresh
    m.reset();
    unsigned char one[] = {0x10};
    m.sendBytes(one, 1);
    EXPECT_EQ((std::vector<unsigned char>{0x01, 0, 0, 0, 0x10, 0xA1}), serialized(m));
}

TEST(MemPort, StringsAndFields) {
    memPrt m(32);
    m.sendZString("AB");
    EXPECT_EQ(2, m.getLen());
    EXPECT_EQ(0, m.getBase()[2]);  // the terminator is stored but not counted
    // Starts at the uncounted terminator and overwrites it, so the two strings join up as ABCD.
    m.sendString("CD");
    int16_t v = -2;
    le::i16(m, 1, v);
    m.sendZString("");
    EXPECT_EQ(6, m.getLen());
    const char want[] = {'A', 'B', 'C', 'D', static_cast<char>(0xFE), static_cast<char>(0xFF)};
    EXPECT_EQ(0, std::memcmp(want, m.getBase(), 6));
    EXPECT_EQ(0xB1 ^ 'A' ^ 'B' ^ 'C' ^ 'D' ^ 0xFE ^ 0xFF, m.getChkSm());

    m.rewind();
    char buf[8];
    int16_t back = 0;
    ASSERT_EQ(0, m.getBytes(buf, 4));
    EXPECT_EQ(0, std::memcmp(buf, "ABCD", 4));
    ASSERT_EQ(0, le::i16(m, 0, back));
    EXPECT_EQ(-2, back);
    EXPECT_EQ(1, m.good());
}

TEST(MemPort, GetStringStopsAtTerminatorWithinBlock) {
    memPrt m(16);
    m.sendBytes("hi\0yo", 5);
    m.rewind();
    char buf[16];
    ASSERT_EQ(0, m.getString(buf));
    EXPECT_STREQ("hi", buf);
    EXPECT_EQ(3, m.getOffset());
    // "yo" has no terminator inside what the block holds.
    EXPECT_NE(0, m.getString(buf));
    EXPECT_STREQ("", buf);
    EXPECT_EQ(0, m.good());
}

TEST(MemPort, LoadsWhatItStored) {
    memPrt src(64);
    for (unsigned char b = 0; b < 40; ++b) src.sendBytes(&b, 1);
    Sink s;
    ASSERT_EQ(0, src.Serialize(s, 1));
    // A capacity equal to the stored length is enough; the source's 64 does not matter.
    memPrt dst(40);
    ASSERT_EQ(0, dst.Serialize(s, 0));
    EXPECT_EQ(40, dst.getLen());
    // Loading leaves the read offset at the end, so reading the data back needs a rewind.
    EXPECT_EQ(40, dst.getOffset());
    EXPECT_EQ(0, std::memcmp(src.getBase(), dst.getBase(), 40));
    dst.rewind();
    unsigned char b39[40];
    EXPECT_EQ(0, dst.getBytes(b39, 40));
    EXPECT_EQ(39, b39[39]);
}

TEST(MemPort, LoadFailures) {
    // Stored form of the bytes 01 02 in a block of capacity 2.
    const std::vector<unsigned char> good = {0x02, 0, 0, 0, 0x01, 0x02, 0xB2};
    struct Case {
        const char* what;
        std::size_t at;  // byte to change (or cut the stream here when cut is set)
        unsigned char value;
        bool cut;
    };
    // The altered data byte makes the sum 0xB1 ^ 0x05 ^ 0x02 = 0xB6 against the stored 0xB2; 0x80
    // in the top length byte sets the sign bit.
    const Case cases[] = {
        {"changed checksum", 6, 0xB3, false},
        {"changed data byte", 4, 0x05, false},
        {"length one larger than the capacity", 0, 0x03, false},
        {"negative length", 3, 0x80, false},
        {"stream ends inside the data", 5, 0, true},
        {"stream ends before the checksum", 6, 0, true},
        {"stream ends inside the length", 2, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sink s;
        s.bytes = good;
        if (c.cut) s.bytes.resize(c.at);
        else s.bytes[c.at] = c.value;
        // The block is told of 2 of these 16 bytes, so the filler shows a write past its capacity.
        std::vector<unsigned char> guard(16, 0xEE);
        memPrt m(reinterpret_cast<char*>(guard.data()), 2);
        EXPECT_EQ(1, m.Serialize(s, 0));
        // Nothing beyond the capacity was touched.
        for (std::size_t i = 2; i < guard.size(); ++i) ASSERT_EQ(0xEE, guard[i]) << i;
        if (std::string(c.what).find("length one larger") == 0) {
            EXPECT_EQ(4u, s.pos);  // the data were not read
        }
    }
    Sink ok;
    ok.bytes = good;
    memPrt m(2);
    EXPECT_EQ(0, m.Serialize(ok, 0));
}

TEST(MemPort, ReadPastTheEndDeliversZerosAndSticks) {
    memPrt m(8);
    m.sendBytes("abc", 3);
    m.rewind();
    char buf[6];
    std::memset(buf, 'x', sizeof buf);
    // One byte too many spoils the whole read: even the three bytes that exist come back as zeros.
    EXPECT_NE(0, m.getBytes(buf, 4));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(0, buf[i]) << i;
    EXPECT_EQ('x', buf[4]);
    EXPECT_EQ(0, m.good());
    m.rewind();
    EXPECT_EQ(0, m.getBytes(buf, 2));
    EXPECT_EQ(0, m.good());  // sticky until reset
    m.reset();
    EXPECT_EQ(1, m.good());
}

TEST(MemPort, WritePastCapacityIsReportedAndStaysInside) {
    std::vector<char> guard(12, 'G');
    memPrt m(guard.data(), 4);
    m.sendBytes("ab", 2);
    testing::internal::CaptureStdout();
    // Two of the six bytes still fit and are kept, so the length ends at the capacity of 4.
    EXPECT_NE(0, m.sendBytes("cdefgh", 6));
    std::string report = testing::internal::GetCapturedStdout();
    EXPECT_EQ("len <= bufSz FAILED: \n..\\CODE\\SRC\\OUTP line 137\n", report);
    EXPECT_EQ(std::string("abcdGGGGGGGG"), std::string(guard.begin(), guard.end()));
    EXPECT_EQ(4, m.getLen());
    EXPECT_EQ(0, m.good());
    // The stored form covers the capacity only.
    Sink s;
    m.Serialize(s, 1);
    EXPECT_EQ(9u, s.bytes.size());
    EXPECT_EQ(0xB1 ^ 'a' ^ 'b' ^ 'c' ^ 'd', s.bytes[8]);
}

TEST(MemPort, CopyAndAssignment) {
    memPrt a(8);
    a.sendBytes("wxyz", 4);
    a.rewind();
    char c;
    a.getBytes(&c, 1);

    memPrt b(3);
    // b takes over the capacity as well, so it needs a new block of 8 in place of its 3.
    b = a;
    EXPECT_EQ(8, b.getBufSz());
    EXPECT_EQ(4, b.getLen());
    EXPECT_EQ(1, b.getOffset());
    EXPECT_EQ(a.getChkSm(), b.getChkSm());
    EXPECT_NE(a.getBase(), b.getBase());
    EXPECT_EQ(0, std::memcmp(a.getBase(), b.getBase(), 4));
    // Self-assignment must leave the block as it was.
    b = b;
    EXPECT_EQ(4, b.getLen());

    memPrt d(a);
    EXPECT_EQ(1, d.getOffset());
    d.getBytes(&c, 1);
    EXPECT_EQ('x', c);

    // Same capacity over a borrowed block: copied in place.
    char own[8] = {};
    memPrt e(own, 8);
    e = a;
    EXPECT_EQ(own, e.getBase());
    EXPECT_EQ(0, std::memcmp(own, "wxyz", 4));
}

TEST(MemPort, SetCurP) {
    memPrt m(8);
    m.sendBytes("abcdef", 6);
    // Cuts the length back to 2, so the next write replaces the c.
    m.setCurP(2);
    EXPECT_EQ(2, m.getLen());
    m.sendBytes("Z", 1);
    EXPECT_EQ(0, std::memcmp(m.getBase(), "abZ", 3));
    EXPECT_EQ(3, m.getLen());
}

}  // namespace
