// Text dump of one settings list: labels, group filter, displays, and lines
// that would not fit the line buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "byte_port.h"
#include "settings/actlist.h"
#include "settings/dummydump.h"
#include "table_setup.h"

namespace {

// Each constant is one bit of the mask passed as whGrp; the tests write further bits, such as 1 <<
// 4, in place.
constexpr short kFft = 1 << 0;
constexpr short kOctave = 1 << 2;
constexpr short kHistogram = 1 << 5;

// Uses a fresh port for each call, so the returned text is exactly what this one dump wrote. The
// label count is passed separately, which lets tests give a null table or a count of 0.
std::string dump(short listID, const char* const* header, size_t n, short whGrp, short ch) {
    BytePort port;
    dummydump(port, listID, header, n, whGrp, ch);
    return std::string(port.data.begin(), port.data.end());
}

// Takes the label count from the array type, so a test cannot pass a count that disagrees with its
// table.
template <size_t N>
std::string dump(short listID, const char* const (&header)[N], short whGrp, short ch) {
    return dump(listID, header, N, whGrp, ch);
}

// Splits at CR LF and drops the separators. For "a\r\nb\r\n" the position moves from 0 to 3 to 6,
// which equals the size, so the closing check passes; an unfinished last line would leave it
// short. Empty text gives an empty vector.
std::vector<std::string> lines(const std::string& s) {
    std::vector<std::string> out;
    size_t at = 0;
    for (size_t e; (e = s.find("\r\n", at)) != std::string::npos; at = e + 2)
        out.push_back(s.substr(at, e - at));
    EXPECT_EQ(at, s.size()) << "text after the last CR LF";
    return out;
}

// The settings are globals shared by every test in the program, so they are put back to their
// defaults before and after each one.
class Dump : public ::testing::Test {
protected:
    void SetUp() override {
        initializeTableOnce();
        resetAllLists();
    }
    void TearDown() override { resetAllLists(); }
};

}  // namespace

TEST_F(Dump, MeasurementListPrintsAtMostTwoLines) {
    EXPECT_EQ(dump(measLst, measListIDs, kFft, 0), "Measurement: FFT 1\r\nAveraging Type: None\r\n");
    // dispAvg belongs to FFT, correlation and order only.
    EXPECT_EQ(dump(measLst, measListIDs, kOctave, 0), "Measurement: FFT 1\r\n");
}

TEST_F(Dump, FilterListForHistogramsSkipsOtherGroupsAndEmptyLabels) {
    std::vector<std::string> got = lines(dump(filterLst, filtListIDs, kHistogram, 0));
    const std::vector<std::string> labels = {
        "Measure Group: ", "Ch1 Eng. Units: ", "Ch2 Eng. Units: ", "Ch1 EU/Volt: ",
        "Ch2 EU/Volt: ",   "Histogram Len: ",  "Base Freq.: ",     "Start Freq.: ",
        "Span: ",          "FFT Lines: ",      "Histogram Bins: ", "Linear Avg. Mode: "};
    // This must stop the test on a mismatch, because the loop and the fixed positions below index
    // got directly.
    ASSERT_EQ(got.size(), labels.size());
    for (size_t i = 0; i < labels.size(); ++i)
        EXPECT_EQ(got[i].compare(0, labels[i].size(), labels[i]), 0) << got[i];
    EXPECT_EQ(got[0], "Measure Group: FFT");
    EXPECT_EQ(got[1], "Ch1 Eng. Units: Off");
    EXPECT_EQ(got[3], "Ch1 EU/Volt:  1 EU/V");
    EXPECT_EQ(got[6], "Base Freq.:  102.4 kHz ");
    EXPECT_EQ(got[9], "FFT Lines:  400 ");
    EXPECT_EQ(got[10], "Histogram Bins:  256 ");
    EXPECT_EQ(got[11], "Linear Avg. Mode: Time Record");
}

// The dumps show display A: ch does not select display B.
TEST_F(Dump, ListsWithDisplaysShowDisplayA) {
    EXPECT_NE(dump(filterLst, filtListIDs, 1 << 4, 1).find("Track 2 BNC: Ch 2\r\n"), std::string::npos);
    EXPECT_EQ(dump(filterLst, filtListIDs, 1 << 4, 1), dump(filterLst, filtListIDs, 1 << 4, 0));
    EXPECT_EQ(dump(measLst, measListIDs, kFft, 1), "Measurement: FFT 1\r\nAveraging Type: None\r\n");
    EXPECT_EQ(dump(triggerLst, triggerListIDs, kFft, 1), dump(triggerLst, triggerListIDs, kFft, 0));
}

TEST_F(Dump, LabelsDecideWhatIsPrinted) {
    // Empty and null labels, and positions beyond the label table, print
    // nothing.
    const char* const labels[] = {"", nullptr, "Number: "};
    // Labels pair with list entries by position. The empty and the null label still use up their
    // places, so the third label meets RefNodeNumber, whose 9 is padded to four characters.
    RefNodeNumber[0].setData(9);
    EXPECT_EQ(dump(fileLst, labels, kFft, 0), "Number:    9\r\n");
    EXPECT_EQ(dump(fileLst, labels, 0, kFft, 0), "");
    // The next dump expects the default number 1, so the 9 has to go first.
    resetAllLists();

    EXPECT_EQ(lines(dump(fileLst, fileListIDs, kFft, 0)),
              (std::vector<std::string>{"Ref. Name: NONE", "Ref. Number:    1",
                                        "Ref. Direction: Scalar", "Resp. Name: NONE",
                                        "Resp. Number:    1", "Resp. Direction: Scalar"}));
}

TEST_F(Dump, BadListsAndLoadedValuesStayInBounds) {
    for (short id : {-1, 16, 99}) EXPECT_EQ(dump(id, filtListIDs, kFft, 0), "") << id;
    EXPECT_EQ(dump(mathLst, filtListIDs, kFft, 0), "");
    // A null table must print nothing even though the count claims 7 labels.
    EXPECT_EQ(dump(fileLst, nullptr, 7, kFft, 0), "");

    // A direction from a damaged file has no text in the table.
    BytePort port(le16(40));
    // Loads 40 from the port the way a file would, bypassing setData. With no text to look up, the
    // dump shows the number itself.
    RefNodeDirection[0].Serialize(&port, 0, kLive);
    EXPECT_NE(dump(fileLst, fileListIDs, kFft, 0).find("Ref. Direction: 40\r\n"), std::string::npos);
}

TEST_F(Dump, LongLinesAreCut) {
    // 300 characters exceed the limit by the label alone, so no part of the value appears; 240
    // leave room for a short value.
    const std::string longLabel(300, 'x');
    const std::string almost(240, 'y');
    const char* const labels[] = {longLabel.c_str(), almost.c_str()};
    std::vector<std::string> got = lines(dump(commLst, labels, kFft, 0));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], std::string(kDumpLineText, 'x'));
    EXPECT_EQ(got[1], almost + " 10");  // gpibAdStat, 243 characters
    const char* const labels2[] = {almost.c_str()};
    EXPECT_EQ(lines(dump(commLst, labels2, kFft, 0)), (std::vector<std::string>{almost + "RS232"}));
    // The value is cut where the line reaches its limit.
    const std::string edge(kDumpLineText - 3, 'z');
    const char* const labels3[] = {edge.c_str()};
    // Three characters are left after the label, so RS232 loses its last two.
    EXPECT_EQ(lines(dump(commLst, labels3, kFft, 0)), (std::vector<std::string>{edge + "RS2"}));
}

TEST_F(Dump, MeasurementLineAlsoGoesToTheScreen) {
    // The text returned by dump is ignored here, since this test looks at standard output alone.
    // The averaging line goes to the port but must not show up on the screen.
    testing::internal::CaptureStdout();
    dump(measLst, measListIDs, kFft, 0);
    const std::string screen = testing::internal::GetCapturedStdout();
    EXPECT_NE(screen.find("Measurement: FFT 1"), std::string::npos);
    EXPECT_EQ(screen.find("Averaging Type"), std::string::npos);
}
