// Checks of the test-side Display-file builder against the layout tables,
// so that the fixtures other tests build from it can be trusted.
#include "support/dispfile_builder.h"

#include <gtest/gtest.h>

using namespace dispfile;

namespace {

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
    std::vector<List> L = defaultLists();
    // startAct and spanAct are filled at build time: 36 and 18 bytes.
    struct Row { const char* heading; size_t count; size_t bytes; } rows[] = {
        {"Filter List:", 54, 216 - 36 - 18}, {"Delay List:", 7, 18}, {"Meas Settings:", 5, 92},
        {"View Settings:", 47, 242},          {"File List:", 7, 32},  {"Source Settings:", 28, 124},
        {"Input Settings:", 28, 78},          {"Trigger Settings:", 12, 46},
    };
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
    ByteVec s = b.settings(&o);
    // heading (12) + version (2) + group (2) + 114 bytes of FFT records
    EXPECT_EQ(o.at("list:Delay List:") - o.at("list:Filter List:"), 12u + 2 + 2 + 114);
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
    EXPECT_EQ(f.at("settings"), 23u + 16 + 4);
    size_t len = rd32(f.bytes, f.at("settingsLen"));
    ByteVec s(f.bytes.begin() + static_cast<long>(f.at("settings")),
              f.bytes.begin() + static_cast<long>(f.at("settings") + len));
    EXPECT_EQ(f.bytes[f.at("settingsChecksum")], xorSum(s));
    EXPECT_EQ(rd16(f.bytes, f.at("set.arryLen") - 2), 800);  // display length
    EXPECT_EQ(rd32(f.bytes, f.at("set.arryLen")), 1024u);
    EXPECT_EQ(rd32(f.bytes, f.at("vecHdr0")), 1024u);
    EXPECT_EQ(f.bytes.size(), f.at("data0") + 8u * 1024);
    EXPECT_EQ(f.bytes[f.at("set.md") + 3], 1);  // x axis of "Pwr Spec 1"
    EXPECT_EQ(f.bytes[f.at("set.md") + 7], 2);  // unit atom 2 ...
    EXPECT_EQ(f.bytes[f.at("set.md") + 8], 2);  // ... squared
    std::array<int32_t, 32> h{};
    h[0] = 1024;
    EXPECT_EQ(rd32(f.bytes, f.at("vecSum0")), vecHeaderSum(h));
    EXPECT_EQ(vecHeaderSum(std::array<int32_t, 32>{}), 0xB1B1B1B1u);
}
