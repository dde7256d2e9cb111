/*
 * Checks how SDF record headers are turned into big-endian bytes and back, and how a file is
 * recognised from them. The expected bytes are put together here or by the sdffile builders, so
 * the encoder is compared with data it did not produce itself. File headers go straight through
 * SerializeSdfFileHdr and decodeSdfFileHdr; records of a CSdfHdrs set go through encoded() and
 * decoded(), which set the members that encode and decode depend on before calling them. Tests of
 * a set start from a fresh defaultSet() and change a few fields, so no test relies on another. The
 * last two tests cover the correction factor and the data type titles.
 */
#include "sdf/sdfhdrs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sdf/sdfrd.h"
#include "shell/optmgr.h"
#include "streams/disk_m.h"
#include "support/bytes.h"
#include "support/cli_runner.h"

namespace {

// Both helpers return raw bytes, high byte first; a negative value appears in two's complement, so
// be16(-99) is FF 9D.
std::string be16(int v) { return bytes::be16<std::string>(v); }
std::string be32(long v) { return bytes::be32<std::string>(v); }

// The default file header as the file holds it, field by field.
std::string defaultFileHdr(int rev, long size) {
    // The pieces add up to 64 bytes: 6 for type and size, 4, 6, 8 for the version, 12 for six
    // counts and 28 for seven offsets. With size 80 another 16 bytes follow. Any other size still
    // yields 64 bytes and merely changes the recordSize field, which lets the tests pair a
    // revision with a size freely.
    std::string s;
    s += be16(10) + be32(size);         // recordType, recordSize
    s += be16(rev) + be16(-99);          // revisionNum, applic
    s += be16(1997) + be16(508) + be16(730);
    // The explicit length 8 keeps the zero bytes; built from the literal alone, the string would
    // end after "QVI" and shift each later field by five bytes.
    s += std::string("QVI\0\0\0\0\0", 8);  // applicVer
    s += be16(1) + be16(1) + be16(2) + be16(0) + be16(1) + be16(0);  // record counts
    s += be32(238) + be32(386) + be32(404) + be32(-1) + be32(828) + be32(-1) + be32(868);
    if (size == 80) s += be16(0) + be16(0) + be32(-1) + be32(-1) + be32(-1);
    return s;
}

// The same header as defaultFileHdr(3, 80), but as a struct in machine order. The two must be
// changed together, since the write test compares one with the other.
SDF_FILE_HDR defaultHdr() {
    // Value initialisation matters: counts not assigned below, such as those of the SCAN_BIG and
    // COMMENT records, must be 0, and so must the rest of applicVer behind its three copied
    // letters.
    SDF_FILE_HDR h{};
    h.recordType = 10;
    h.recordSize = 80;
    h.revisionNum = 3;
    h.applic = -99;
    h.yearStamp = 1997;
    h.monthDayStamp = 508;
    h.hourMinStamp = 730;
    std::memcpy(h.applicVer, "QVI", 3);
    h.num_of_DATA_HDR_record = 1;
    h.num_of_VECTOR_record = 1;
    h.num_of_CHANNEL_record = 2;
    h.num_of_SCAN_STRUCT_record = 1;
    h.offset_of_DATA_HDR_record = 238;
    h.offset_of_VECTOR_record = 386;
    h.offset_of_CHANNEL_record = 404;
    h.offset_of_UNIQUE_record = -1;
    h.offset_of_SCAN_STRUCT_record = 828;
    h.offset_of_XDATA_record = -1;
    h.offset_of_YDATA_record = 868;
    h.offset_of_SCAN_BIG_record = -1;
    h.offset_of_COMMENT_record = -1;
    h.offset_of_next_SDF_FILE = -1;
    return h;
}

}  // namespace

// The port has room for 200 bytes, so a length of exactly 80 shows that the serializer wrote the
// record without padding or trailing bytes. The length is asserted first because the comparison
// then reads 80 bytes from the port's base.
TEST(SdfHdrsTest, FileHeaderIsWrittenBigEndianFieldByField) {
    memPrt port(200);
    SDF_FILE_HDR h = defaultHdr();
    EXPECT_EQ(SerializeSdfFileHdr(port, 1, h), 0);
    ASSERT_EQ(port.getLen(), 80);
    EXPECT_EQ(std::string(port.getBase(), 80), defaultFileHdr(3, 80));
}

// One SDF_FILE_HDR is reused for each decode, so fields expected after the revision-2 step must be
// set by that call: values left from the revision-3 header could otherwise show through.
TEST(SdfHdrsTest, DecodesAndUpgradesFileHeaders) {
    SDF_FILE_HDR h;
    std::string v3 = defaultFileHdr(3, 80);
    ASSERT_EQ(decodeSdfFileHdr(reinterpret_cast<const unsigned char*>(v3.data()), v3.size(), h), 0);
    EXPECT_EQ(h.revisionNum, 3);
    EXPECT_EQ(h.applic, -99);
    EXPECT_EQ(h.offset_of_YDATA_record, 868);
    EXPECT_EQ(h.offset_of_next_SDF_FILE, -1);
    EXPECT_STREQ(h.applicVer, "QVI");

    // A revision-2 header (64 bytes) gets its revision-3 fields set.
    std::string v2 = defaultFileHdr(2, 64) + std::string(16, '\x55');
    // The 16 filler bytes lie just where a revision-3 header keeps its last fields. A decoder that
    // ignored the record's own length would read the counts as 0x5555, which is 21845, instead of
    // 0, and the offsets as 0x55555555 instead of -1.
    ASSERT_EQ(decodeSdfFileHdr(reinterpret_cast<const unsigned char*>(v2.data()), v2.size(), h), 0);
    EXPECT_EQ(h.revisionNum, 2);
    EXPECT_EQ(h.num_of_SCAN_BIG_record, 0);
    EXPECT_EQ(h.num_of_COMMENT_record, 0);
    EXPECT_EQ(h.offset_of_SCAN_BIG_record, -1);
    EXPECT_EQ(h.offset_of_COMMENT_record, -1);
    EXPECT_EQ(h.offset_of_next_SDF_FILE, -1);
    EXPECT_EQ(h.offset_of_CHANNEL_record, 404);

    // Bad heads and short records.
    struct Bad {
        const char* what;
        std::string bytes;
    } bad[] = {
        {"type", be16(11) + defaultFileHdr(3, 80).substr(2)},
        {"size", be16(10) + be32(70) + defaultFileHdr(3, 80).substr(6)},
        {"short", defaultFileHdr(3, 80).substr(0, 60)},
        {"head", be16(10)},
    };
    // Each row breaks one condition and must return 1: a wrong recordType, a recordSize of 70 that
    // fits neither 64 nor 80, a record that claims 80 bytes but supplies 60, and two bytes that
    // end before recordSize.
    for (const Bad& b : bad)
        EXPECT_EQ(decodeSdfFileHdr(reinterpret_cast<const unsigned char*>(b.bytes.data()), b.bytes.size(), h), 1)
            << b.what;
}

// The bytes are reversed in place and the count is honoured: with 4 the fifth byte stays. The
// second call works on the first one's result, 4 3 2 1 5, and an odd count leaves the middle byte,
// 2, where it is.
TEST(SdfHdrsTest, ReversesBytes) {
    unsigned char b[5] = {1, 2, 3, 4, 5};
    CSdfHdrs::endianToEndian(b, 4);
    EXPECT_EQ(std::vector<unsigned char>(b, b + 5), (std::vector<unsigned char>{4, 3, 2, 1, 5}));
    CSdfHdrs::endianToEndian(b, 5);
    EXPECT_EQ(std::vector<unsigned char>(b, b + 5), (std::vector<unsigned char>{5, 1, 2, 3, 4}));
}

// A file is taken as SDF when it starts with 'B' and a zero byte and a whole header of revision 1,
// 2 or 3 follows at offset 2. Revision 1 is reported with the revision-2 type, even with an
// 80-byte header.
TEST(SdfReaderTest, TellsSdfFiles) {
    clitest::ScratchDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        // isSdfFile answers 1 for yes and 0 for no, unlike the decode and read calls in these
        // tests, where 0 means success.
        short result;
        COptionMgr::EFileType type;
    } cases[] = {
        {"v3.dat", std::string("B\0", 2) + defaultFileHdr(3, 80) + std::string(20, '\0'), 1, COptionMgr::eSDF_v3Fl},
        {"v2.dat", std::string("B\0", 2) + defaultFileHdr(2, 64), 1, COptionMgr::eSDF_v2Fl},
        {"v1.dat", std::string("B\0", 2) + defaultFileHdr(1, 80), 1, COptionMgr::eSDF_v2Fl},
        {"v4.dat", std::string("B\0", 2) + defaultFileHdr(4, 80), 0, COptionMgr::eUnknownType},
        {"id.dat", std::string("C\0", 2) + defaultFileHdr(3, 80), 0, COptionMgr::eUnknownType},
        {"id2.dat", std::string("BB", 2) + defaultFileHdr(3, 80), 0, COptionMgr::eUnknownType},
        {"cut.dat", std::string("B\0", 2) + defaultFileHdr(3, 80).substr(0, 50), 0, COptionMgr::eUnknownType},
        {"tiny.dat", "B", 0, COptionMgr::eUnknownType},
    };
    for (const Case& c : cases) {
        dir.write(c.name, c.bytes);
        userdiskPrt port(dir.file(c.name).c_str(), "");
        port.setMode(0);
        ASSERT_EQ(port.open(100UL), 0) << c.name;
        // Preset to the value a refused file must show, so those rows accept a call that leaves
        // the type alone as well as one that sets it.
        COptionMgr::EFileType type = COptionMgr::eUnknownType;
        EXPECT_EQ(CSdfReader::isSdfFile(&port, type), c.result) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
    }

    // This time nothing follows the header: the file ends at 2 + 80 = 82 bytes, so readFileHdr
    // must succeed without needing data behind the record.
    dir.write("v3.dat", std::string("B\0", 2) + defaultFileHdr(3, 80));
    userdiskPrt port(dir.file("v3.dat").c_str(), "");
    port.setMode(0);
    ASSERT_EQ(port.open(100UL), 0);
    SDF_FILE_HDR h;
    ASSERT_EQ(CSdfReader::readFileHdr(&port, h), 0);
    EXPECT_EQ(h.yearStamp, 1997);
    EXPECT_EQ(h.monthDayStamp, 508);
    EXPECT_EQ(h.hourMinStamp, 730);
    EXPECT_EQ(h.num_of_CHANNEL_record, 2);
}

// ---------------------------------------------------------------------------
// Every record of the default set, as the tables give it

#include "sdf/sdftrans.h"
#include "support/sdffile_builder.h"

namespace {

// Builds a set by copying the static default records, so a test may change its fields without
// altering the tables for later tests. Both channel records are filled, because tests address
// channel 1 as well as channel 0.
CSdfHdrs defaultSet() {
    CSdfHdrs s;
    s.mFileHdr = CSdfTrans::sDefFileHdr;
    s.mMeasHdr = CSdfTrans::sDefMeasHdr;
    s.mDataHdr = CSdfTrans::sDefDataHdr;
    s.mVecHdr = CSdfTrans::sDefVecHdr;
    s.mChHdr[0] = CSdfTrans::sDefChHdr[0];
    s.mChHdr[1] = CSdfTrans::sDefChHdr[1];
    s.mScanHdr = CSdfTrans::sDefScanHdr;
    s.mXDataHdr = CSdfTrans::sDefXDataHdr;
    s.mYDataHdr = CSdfTrans::sDefYDataHdr;
    return s;
}

// Encodes one record of the set into a string of exactly its layout size. The set is taken by
// value, so choosing the channel through mChIndex does not touch the caller's set, which may be
// const.
std::string encoded(CSdfHdrs s, short code, short chIndex = 0) {
    s.mChIndex = chIndex;
    std::string out(static_cast<size_t>(CSdfHdrs::layoutSize(code)), '\0');
    EXPECT_EQ(s.encode(code, reinterpret_cast<unsigned char*>(&out[0])), 0) << code;
    return out;
}

// Offsets of the first differing byte, for a readable failure.
std::string firstDiff(const std::string& a, const std::string& b) {
    // Compares the common length first, so a string that is a mere prefix of the other gives
    // "sizes differ". For "abc" and "abd" the result names offset 2.
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) return "first difference at offset " + std::to_string(i);
    return a.size() == b.size() ? "equal" : "sizes differ";
}

// Decodes one record into a new set. The revision has to be in mFileHdr beforehand, since decode
// chooses by it whether older fields are carried over: the same 134 bytes give different results
// for revisions 2 and 3. For a channel record, mChIndex likewise decides which mChHdr entry is
// filled.
CSdfHdrs decoded(short code, const std::string& bytes, short rev, short chIndex = 0) {
    CSdfHdrs s;
    s.mFileHdr.revisionNum = rev;
    s.mChIndex = chIndex;
    EXPECT_EQ(s.decode(code, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<long>(bytes.size())), 0);
    return s;
}

}  // namespace

TEST(SdfRecords, DefaultRecordsAreTheTablesByteForByte) {
    // The data heads of the default set, as the tables give them.
    sdffile::Rec xHead(6), yHead(6);
    // The heads hold just a type at offset 0 and a 32-bit size at offset 2. The size is still 0 in
    // the default set, as no values belong to it yet.
    xHead.i16(0, 16).i32(2, 0);
    yHead.i16(0, 17).i32(2, 0);
    // The default data header holds num_of_points 512 but last_valid_index
    // 400: the revision-2 copy written is the low 16 bits of the latter.
    sdffile::Rec data = sdffile::dataHdr();
    data.i16(sdffile::D::lastValidOld, 400);
    struct Row {
        const char* name;
        short code;
        short ch;
        std::string expected;
    } rows[] = {
        {"file header", kSdfFileHdrCode, 0, sdffile::fileHdr().b},
        {"measurement header", kSdfMeasHdrCode, 0, sdffile::measHdr().b},
        {"data header", kSdfDataHdrCode, 0, data.b},
        {"vector header", kSdfVectorHdrCode, 0, sdffile::vecHdr().b},
        {"channel record 0", kSdfChannelHdrCode, 0, sdffile::chHdr(0).b},
        {"channel record 1", kSdfChannelHdrCode, 1, sdffile::chHdr(1).b},
        {"scan structure", kSdfScanStructCode, 0, sdffile::scanHdr().b},
        {"XDATA head", kSdfXDataCode, 0, xHead.b},
        {"YDATA head", kSdfYDataCode, 0, yHead.b},
    };
    const CSdfHdrs set = defaultSet();
    for (const Row& r : rows) {
        const std::string got = encoded(set, r.code, r.ch);
        EXPECT_EQ(got, r.expected) << r.name << ": " << firstDiff(got, r.expected);
    }
    // A code without a record yields size 0. The two tried here are the neighbours of the lowest
    // and highest record types used, 10 for the file header and 17 for YDATA.
    EXPECT_EQ(CSdfHdrs::layoutSize(9), 0);
    EXPECT_EQ(CSdfHdrs::layoutSize(18), 0);
}

TEST(SdfRecords, FixedUnitsAreTheTable) {
    struct Row {
        const char* name;
        const SDF_UNIT& unit;
        std::string label;
        float factor;
        // The exponents are twice the powers of the base units, which leaves room for half powers.
        // The volt is kg m^2 s^-3 A^-1 and so reads 2, 4, -6, -2; the hertz is 2 pi rad/s, hence
        // its factor, -2 for the second and 2 for the radian.
        std::vector<int> exps;
    } rows[] = {
        {"Hz", CSdfTrans::sDefHzUnit, "Hz", 6.2831854820f, {0, 0, -2, 0, 0, 0, 0, 2}},
        {"s", CSdfTrans::sDefSecUnit, "s", 1.0f, {0, 0, 2, 0, 0, 0, 0, 0}},
        {"V", CSdfTrans::sDefVUnit, "V", 1.0f, {2, 4, -6, -2, 0, 0, 0, 0}},
        {"count", CSdfTrans::sDefCountUnit, "count", 1.0f, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"blank", CSdfTrans::sDefBlankUnit, "", 1.0f, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Row& r : rows) {
        memPrt port(22);
        // The row refers to a constant table entry, so the serializer is given a copy of its own.
        SDF_UNIT u = r.unit;
        ASSERT_EQ(SerializeSdfUnit(port, 1, u), 0);
        sdffile::Rec want(22);
        want.unit(0, r.label, r.factor, r.exps);
        EXPECT_EQ(std::string(port.getBase(), 22), want.b) << r.name;
    }
}

// The old 16-bit and float32 fields are computed from their wide counterparts at encoding time, so
// a caller sets just the wide ones. Integers are cut to their low 16 bits without limiting, while
// the wide field in the same record keeps the full value.
TEST(SdfRecords, WritingDerivesTheRevision2Copies) {
    CSdfHdrs s = defaultSet();
    s.mMeasHdr.centerFreq = 51200.25;
    s.mMeasHdr.spanFreq = 131072.0;
    s.mMeasHdr.startFreqIndex = 0x12345;  // low 16 bits 0x2345
    s.mMeasHdr.stopFreqIndex = 400;
    s.mDataHdr.num_of_points = 40000;     // low 16 bits, read as int16: -25536
    s.mDataHdr.last_valid_index = -1;
    // Unlike the other values here, 0.1 has no exact float32 form, so its old copy must be the
    // nearest float, the bits of 0.1f.
    s.mDataHdr.abscissa_firstX = 0.1;
    s.mDataHdr.abscissa_deltaX = 256.0;
    s.mChHdr[1].delay = 0.125;

    const sdffile::Rec meas = sdffile::Rec::of(encoded(s, kSdfMeasHdrCode));
    // The expected float is written to a 4-byte record and read back as an integer, so the
    // comparison is of bit patterns and allows no rounding tolerance.
    EXPECT_EQ(meas.get32(sdffile::M::centerFreqOld), sdffile::Rec(4).f32(0, 51200.25f).get32(0));
    EXPECT_EQ(meas.get32(sdffile::M::spanFreqOld), sdffile::Rec(4).f32(0, 131072.0f).get32(0));
    EXPECT_EQ(meas.get16(sdffile::M::startFreqIndexOld), 0x2345);
    EXPECT_EQ(meas.get16(sdffile::M::stopFreqIndexOld), 400);
    EXPECT_EQ(meas.get32(sdffile::M::startFreqIndex), 0x12345);

    const sdffile::Rec data = sdffile::Rec::of(encoded(s, kSdfDataHdrCode));
    EXPECT_EQ(data.get16(sdffile::D::numPointsOld), -25536);
    EXPECT_EQ(data.get16(sdffile::D::lastValidOld), -1);
    EXPECT_EQ(data.get32(sdffile::D::firstXOld), sdffile::Rec(4).f32(0, 0.1f).get32(0));
    EXPECT_EQ(data.get32(sdffile::D::deltaXOld), sdffile::Rec(4).f32(0, 256.0f).get32(0));
    EXPECT_EQ(data.get32(sdffile::D::numPoints), 40000);

    const sdffile::Rec ch = sdffile::Rec::of(encoded(s, kSdfChannelHdrCode, 1));
    EXPECT_EQ(ch.get32(sdffile::C::delayOld), sdffile::Rec(4).f32(0, 0.125f).get32(0));

    // The set itself keeps its machine-order values and its old copies.
    EXPECT_EQ(s.mMeasHdr.startFreqIndexOld, 0);
}

TEST(SdfRecords, Revision2RecordsReadWithTheirRevision3FieldsSet) {
    // A revision-2 measurement header (140 bytes): the indexes come from the
    // 16-bit copies, sign-extended, and the exponential count from averageNum.
    sdffile::Rec meas = sdffile::measHdr(2);
    meas.i16(sdffile::M::startFreqIndexOld, 10).i16(sdffile::M::stopFreqIndexOld, -2).i32(sdffile::M::averageNum, 8);
    CSdfHdrs m = decoded(kSdfMeasHdrCode, meas.b, 2);
    EXPECT_EQ(m.mMeasHdr.startFreqIndex, 10);
    EXPECT_EQ(m.mMeasHdr.stopFreqIndex, -2);
    EXPECT_EQ(m.mMeasHdr.expAverageNum, 8.0);
    EXPECT_EQ(m.mMeasHdr.centerFreq, 16384.0);

    // A revision-2 data header (134 bytes) whose last index is -1.
    sdffile::Rec data = sdffile::dataHdr(2);
    data.i16(sdffile::D::numPointsOld, 401).i16(sdffile::D::lastValidOld, -1);
    CSdfHdrs d = decoded(kSdfDataHdrCode, data.b, 2);
    EXPECT_EQ(d.mDataHdr.num_of_points, 401);
    EXPECT_EQ(d.mDataHdr.last_valid_index, -1);
    // A revision-2 header has no such field, and the upgrade gives it 1. Plain zero filling would
    // leave 0, as the revision-3 reading of the same bytes shows further down.
    EXPECT_EQ(d.mDataHdr.overSampleFactor, 1);
    EXPECT_EQ(d.mDataHdr.multiPassMode, 0);
    EXPECT_EQ(d.mDataHdr.multiPassDecimations, 0);
    EXPECT_EQ(d.mDataHdr.yUnit.factor, 1.0f);
    EXPECT_STREQ(d.mDataHdr.yUnit.label, "V");

    // The same header in a revision-3 file is only as long as its size: the
    // missing fields read as 0.
    CSdfHdrs d3 = decoded(kSdfDataHdrCode, data.b, 3);
    // The old 16-bit count still says 401, but it is not carried over for revision 3, where the
    // wide field alone counts.
    EXPECT_EQ(d3.mDataHdr.num_of_points, 0);
    EXPECT_EQ(d3.mDataHdr.overSampleFactor, 0);

    // A revision-2 channel header (192 bytes): delay from delayOld.
    sdffile::Rec ch = sdffile::chHdr(1, 2);
    ch.f32(sdffile::C::delayOld, 0.5f).f32(sdffile::C::range, -8.0618f);
    CSdfHdrs c = decoded(kSdfChannelHdrCode, ch.b, 2, 1);
    EXPECT_EQ(c.mChHdr[1].delay, 0.5);
    EXPECT_EQ(c.mChHdr[1].carrierFreq, 0.0);
    EXPECT_EQ(c.mChHdr[1].channelNumber, 0);
    EXPECT_EQ(c.mChHdr[1].channelModule, 0);
    EXPECT_EQ(c.mChHdr[1].range, -8.0618f);
    EXPECT_STREQ(c.mChHdr[1].moduleId, "QVI Ch 2");

    // A longer record than the layout: the tail is ignored.
    std::string longMeas = sdffile::measHdr().b + std::string(40, '\x7f');
    CSdfHdrs l = decoded(kSdfMeasHdrCode, longMeas, 3);
    EXPECT_EQ(l.mMeasHdr.expAverageNum, 0.0);
    EXPECT_EQ(l.mMeasHdr.stopFreqIndex, 400);
}

// The expected factor is a product over the named channels: (c / int2engrUnit) to the power
// pwrOfChan / 48. Here c is narrowBandCorr when a window was applied, the domain is 0 or 4 and
// windowCorrMode is left at its default; otherwise c is 1. A power of 96 therefore squares a
// channel and 0 removes it.
TEST(SdfRecords, CorrectionFactor) {
    struct Row {
        const char* name;
        std::function<void(CSdfHdrs&)> set;
        float factor;
    } rows[] = {
        {"no channels", [](CSdfHdrs&) {}, 1.0f},
        {"one channel, first power", [](CSdfHdrs& s) {
             s.mVecHdr.the_CHANNEL_record[0] = 0;
             s.mVecHdr.pwrOfChan[0] = 48;
             s.mChHdr[0].int2engrUnit = 0.5f;
         }, 2.0f},
        {"squared channel", [](CSdfHdrs& s) {
             s.mVecHdr.the_CHANNEL_record[0] = 1;
             s.mVecHdr.pwrOfChan[0] = 96;
             s.mChHdr[1].int2engrUnit = 0.5f;
         }, 4.0f},
        {"frequency response: second channel to the power -1", [](CSdfHdrs& s) {
             // Channel 1 gives 1 / 0.25 = 4 and channel 0 gives (1 / 0.5) to the power -1 = 0.5,
             // so the product is 2.
             s.mVecHdr.the_CHANNEL_record[0] = 1;
             s.mVecHdr.the_CHANNEL_record[1] = 0;
             s.mVecHdr.pwrOfChan[0] = 48;
             s.mVecHdr.pwrOfChan[1] = -48;
             s.mChHdr[1].int2engrUnit = 0.25f;
             s.mChHdr[0].int2engrUnit = 0.5f;
         }, 2.0f},
        {"coherence: both powers 0", [](CSdfHdrs& s) {
             s.mVecHdr.the_CHANNEL_record[0] = 1;
             s.mVecHdr.the_CHANNEL_record[1] = 0;
             s.mChHdr[1].int2engrUnit = 0.25f;
         }, 1.0f},
        {"window correction on a spectrum", [](CSdfHdrs& s) {
             s.mVecHdr.the_CHANNEL_record[0] = 0;
             s.mVecHdr.pwrOfChan[0] = 48;
             // int2engrUnit keeps its default here, so the factor 2 comes from narrowBandCorr
             // alone.
             s.mDataHdr.windowApplied = 1;
             s.mDataHdr.domain = 0;
             s.mChHdr[0].window.narrowBandCorr = 2.0f;
         }, 2.0f},
        {"window correction on an order spectrum, squared", [](CSdfHdrs& s) {
             s.mVecHdr.the_CHANNEL_record[0] = 0;
             s.mVecHdr.pwrOfChan[0] = 96;
             s.mDataHdr.windowApplied = 1;
             s.mDataHdr.domain = 4;
             s.mChHdr[0].window.narrowBandCorr = 1.5f;
         }, 2.25f},
        {"no window correction on time data", [](CSdfHdrs& s) {
             s.mVecHdr.the_CHANNEL_record[0] = 0;
             s.mVecHdr.pwrOfChan[0] = 48;
             s.mDataHdr.windowApplied = 1;
             s.mDataHdr.domain = 1;
             s.mChHdr[0].window.narrowBandCorr = 2.0f;
         }, 1.0f},
        {"no window correction in another correction mode", [](CSdfHdrs& s) {
             s.mVecHdr.the_CHANNEL_record[0] = 0;
             s.mVecHdr.pwrOfChan[0] = 48;
             s.mDataHdr.windowApplied = 1;
             s.mDataHdr.domain = 0;
             s.mChHdr[0].window.windowCorrMode = 1;
             s.mChHdr[0].window.narrowBandCorr = 2.0f;
         }, 1.0f},
    };
    for (const Row& r : rows) {
        // A new set for each row keeps one row's channels and window settings out of the next.
        CSdfHdrs s = defaultSet();
        r.set(s);
        EXPECT_FLOAT_EQ(s.getCorrectionFac(), r.factor) << r.name;
    }
}

// A type without a title gives a null pointer, not an empty string, so the result must be checked
// before it is used as text. Type 7 shows that gaps occur between known types, and types 2 and 11
// share one title, so a title does not identify its type.
TEST(SdfRecords, DataTypeTitles) {
    struct Row {
        int16_t type;
        const char* title;  // null: not found
    } rows[] = {{-99, nullptr}, {0, "Time"}, {2, "Pwr Spec"}, {8, "Coherence"}, {11, "Pwr Spec"},
                {22, "Orbit"}, {25, "Nmrl Var"}, {7, nullptr}, {-512, nullptr}};
    for (const Row& r : rows) {
        const char* got = sdfDataTypeTitle(r.type);
        if (!r.title) {
            EXPECT_EQ(got, nullptr) << r.type;
        } else {
            ASSERT_NE(got, nullptr) << r.type;
            EXPECT_STREQ(got, r.title) << r.type;
        }
    }
}
