// The writer factory and the /T value parser.
#include <gtest/gtest.h>

#include <memory>

#include "display/asctrwrt.h"
#include "display/trcrd.h"
#include "display/trcwrt.h"
#include "shell/optmgr.h"

TEST(TraceWriterFactory, MakesTheWriterOfEachTraceOutput) {
    std::unique_ptr<CTraceWriter> d(CTraceWriter::create(COptionMgr::eTraceFl, nullptr));
    ASSERT_NE(d, nullptr);
    // Checked as a display writer by exclusion: the object exists but is not the ASCII one.
    EXPECT_EQ(dynamic_cast<CAsciiTraceWriter*>(d.get()), nullptr);
    std::unique_ptr<CTraceWriter> a(CTraceWriter::create(COptionMgr::eAsciiFl, nullptr));
    EXPECT_NE(dynamic_cast<CAsciiTraceWriter*>(a.get()), nullptr);
    for (COptionMgr::EFileType t : {COptionMgr::eNoFile, COptionMgr::eCapture_ArbFl, COptionMgr::eWaterFallFl,
                                    COptionMgr::eSettingFl, COptionMgr::eCaptureFl, COptionMgr::eArbSrcFl})
        EXPECT_EQ(CTraceWriter::create(t, nullptr), nullptr) << t;
}

TEST(TraceReader, TransducerValues) {
    // Both numbers count from 1 and are stored one lower, the first choosing the slot: "2,9" puts
    // 8 in slot 1, and "2,1" puts 0 there. -1 means no conversion, and rejected text returns 1
    // with both slots still at -1.
    struct Case { const char* v; short result; short in1, in2; } cases[] = {
        {"1,2", 0, 1, -1}, {"2,9", 0, -1, 8}, {"2,1", 0, -1, 0},
        {"3,1", 1, -1, -1}, {"1,0", 1, -1, -1}, {"1;2", 1, -1, -1}, {"1,23", 1, -1, -1},
        {"0,1", 1, -1, -1}, {"", 1, -1, -1},     {nullptr, 1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v ? c.v : "(null)");
        // The slots are static, so without this the 1 left by "1,2" would still be in slot 0 when
        // "2,9" expects -1.
        CTraceReader::clearTransducerConvert();
        EXPECT_EQ(CTraceReader::storeTransducerConvert(c.v), c.result);
        EXPECT_EQ(CTraceReader::sTransducerConvertVals[0], c.in1);
        EXPECT_EQ(CTraceReader::sTransducerConvertVals[1], c.in2);
    }
    // A second value for the other input keeps the first.
    CTraceReader::clearTransducerConvert();
    EXPECT_EQ(CTraceReader::storeTransducerConvert("1,3"), 0);
    EXPECT_EQ(CTraceReader::storeTransducerConvert("2,5"), 0);
    EXPECT_EQ(CTraceReader::sTransducerConvertVals[0], 2);
    EXPECT_EQ(CTraceReader::sTransducerConvertVals[1], 4);
    // Leaves no conversion behind for later tests in the same process.
    CTraceReader::clearTransducerConvert();
}
