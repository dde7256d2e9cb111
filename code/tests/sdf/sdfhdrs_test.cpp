#include "sdf/sdfhdrs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdf/sdfrd.h"
#include "shell/optmgr.h"
#include "streams/disk_m.h"
#include "support/cli_runner.h"

namespace {

std::string be16(int v) { return std::string{static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF)}; }
std::string be32(long v) {
    std::string s;
    for (int i = 3; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// The default file header as the file holds it, field by field.
std::string defaultFileHdr(int rev, long size) {
    std::string s;
    s += be16(10) + be32(size);         // recordType, recordSize
    s += be16(rev) + be16(-99);          // revisionNum, applic
    s += be16(1997) + be16(508) + be16(730);
    s += std::string("QVI\0\0\0\0\0", 8);  // applicVer
    s += be16(1) + be16(1) + be16(2) + be16(0) + be16(1) + be16(0);  // record counts
    s += be32(238) + be32(386) + be32(404) + be32(-1) + be32(828) + be32(-1) + be32(868);
    if (size == 80) s += be16(0) + be16(0) + be32(-1) + be32(-1) + be32(-1);
    return s;
}

SDF_FILE_HDR defaultHdr() {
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

TEST(SdfHdrsTest, FileHeaderIsWrittenBigEndianFieldByField) {
    memPrt port(200);
    SDF_FILE_HDR h = defaultHdr();
    EXPECT_EQ(SerializeSdfFileHdr(port, 1, h), 0);
    ASSERT_EQ(port.getLen(), 80);
    EXPECT_EQ(std::string(port.getBase(), 80), defaultFileHdr(3, 80));
}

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
    for (const Bad& b : bad)
        EXPECT_EQ(decodeSdfFileHdr(reinterpret_cast<const unsigned char*>(b.bytes.data()), b.bytes.size(), h), 1)
            << b.what;
}

TEST(SdfHdrsTest, ReversesBytes) {
    unsigned char b[5] = {1, 2, 3, 4, 5};
    CSdfHdrs::endianToEndian(b, 4);
    EXPECT_EQ(std::vector<unsigned char>(b, b + 5), (std::vector<unsigned char>{4, 3, 2, 1, 5}));
    CSdfHdrs::endianToEndian(b, 5);
    EXPECT_EQ(std::vector<unsigned char>(b, b + 5), (std::vector<unsigned char>{5, 1, 2, 3, 4}));
}

TEST(SdfReaderTest, TellsSdfFiles) {
    clitest::ScratchDir dir;
    struct Case {
        const char* name;
        std::string bytes;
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
        COptionMgr::EFileType type = COptionMgr::eUnknownType;
        EXPECT_EQ(CSdfReader::isSdfFile(&port, type), c.result) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
    }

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
