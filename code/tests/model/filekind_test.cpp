#include "model/filekind.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "shell/optmgr.h"
#include "shell/usage.h"
#include "support/scratch_dir.h"

namespace {

using K = CFileKinds;

// The outputs named by their /O keywords, as EBFFileType bits.
uint16_t bitsOf(const char* words) {
    uint16_t bits = 0;
    std::istringstream in(words);
    std::string w;
    while (in >> w) {
        const FileKindRow* r = fileKindByKeyword(w.c_str());
        EXPECT_NE(r, nullptr) << w;
        if (r) bits = static_cast<uint16_t>(bits | fileTypeBit(r->type));
    }
    return bits;
}

}  // namespace

TEST(FileKindTable, RowsFollowTheTypes) {
    for (int t = 0; t < K::kTypeCount; ++t) {
        EXPECT_EQ(kFileKinds[t].type, t);
        EXPECT_EQ(fileKindRow(static_cast<K::EFileType>(t)), &kFileKinds[t]);
        ASSERT_NE(kFileKinds[t].extension, nullptr);
        EXPECT_EQ(std::strlen(kFileKinds[t].extension), 3u) << t;
    }
    EXPECT_EQ(fileKindRow(K::eNoFile), nullptr);
    EXPECT_EQ(fileKindRow(K::eUnknownType), nullptr);
}

// Every kind the general help screen lists for /O has a row with that
// keyword, an extension and a help screen of its own; no other row has a
// keyword.
TEST(FileKindTable, EveryOutputKeywordHasExtensionAndScreen) {
    const char* const words[] = {"asc", "41d", "sdf", "mat", "uff", "cap", "arb", "wat"};
    int named = 0;
    for (const FileKindRow& r : kFileKinds) named += r.keyword != nullptr;
    EXPECT_EQ(named, static_cast<int>(sizeof words / sizeof words[0]));
    // The screens also reach the log file: it is written in a scratch folder.
    ScratchDir dir;
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    for (const char* w : words) {
        const FileKindRow* r = fileKindByKeyword(w);
        ASSERT_NE(r, nullptr) << w;
        EXPECT_STREQ(r->keyword, w);
        EXPECT_NE(r->extension[0], 0) << w;
        testing::internal::CaptureStdout();
        writeUsage(r->type, 0, "218");
        const std::string screen = testing::internal::GetCapturedStdout();
        // The banner's three lines and the screen's own.
        EXPECT_GT(std::count(screen.begin(), screen.end(), '\n'), 4) << w;
        EXPECT_EQ(screen.find("out of range"), std::string::npos) << w;
    }
    ASSERT_EQ(chdir(old), 0);
    EXPECT_EQ(fileKindByKeyword("xyz"), nullptr);
    EXPECT_EQ(fileKindByKeyword(nullptr), nullptr);
}

// The conversions of the README's table, pair for pair: every other pair is
// refused, a Setting file as input whatever the output.
TEST(FileKindTable, DecidesEveryPairOfTheConversionTable) {
    struct Row {
        K::EFileType in;
        K::EFileType byDefault;
        std::vector<K::EFileType> outputs;
    } rows[] = {
        {K::eTraceFl, K::eAsciiFl, {K::eAsciiFl, K::eTraceFl, K::eSDF_v2Fl, K::eSDF_v3Fl, K::eUffFl, K::eMatFl}},
        {K::eSDF_v2Fl, K::eTraceFl, {K::eTraceFl, K::eAsciiFl}},
        {K::eSDF_v3Fl, K::eTraceFl, {K::eTraceFl, K::eAsciiFl}},
        {K::eCapture_ArbFl, K::eAsciiFl, {K::eAsciiFl, K::eCaptureFl, K::eArbSrcFl}},
        {K::eWaterFallFl, K::eAsciiFl, {K::eAsciiFl, K::eUffFl, K::eWaterFallFl}},
        {K::eAsciiFl, K::eNoFile, {K::eCaptureFl, K::eArbSrcFl}},
    };
    for (int i = K::eUnknownType; i < K::kTypeCount; ++i) {
        const K::EFileType in = static_cast<K::EFileType>(i);
        const Row* row = nullptr;
        for (const Row& r : rows)
            if (r.in == in) row = &r;
        for (int o = K::eNoFile; o < K::kTypeCount; ++o) {
            K::EFileType out = static_cast<K::EFileType>(o);
            const EConversion got = decideConversion(in, out);
            if (in == K::eSettingFl) {
                EXPECT_EQ(got, eRefusedInput) << i << " " << o;
                continue;
            }
            K::EFileType want = static_cast<K::EFileType>(o);
            if (want == K::eNoFile && row) want = row->byDefault;
            bool listed = false;
            if (row)
                for (K::EFileType t : row->outputs) listed |= t == want;
            EXPECT_EQ(got, listed ? eConvert : eNoConversion) << i << " " << o;
            if (row) {
                EXPECT_EQ(out, want) << i << " " << o;
            }
        }
    }
}

// The outputs each option applies to, as the help screens list them; the
// universal options apply to all. Every option letter of the command line
// is one of them.
TEST(FileKindTable, OptionsApplyToTheirOutputs) {
    struct Case {
        char letter;
        const char* outputs;
    } cases[] = {
        {'A', "asc uff"}, {'B', "cap arb"}, {'C', "asc mat"}, {'D', "asc"},     {'E', ""},
        {'F', "asc"},     {'G', "mat"},     {'H', "asc"},     {'I', "cap"},     {'J', ""},
        {'K', "asc"},     {'L', "cap arb"}, {'M', "sdf uff"}, {'N', "cap arb"}, {'O', ""},
        {'P', "asc"},     {'Q', "41d"},     {'R', "asc uff"}, {'S', "asc uff"}, {'T', "asc sdf uff mat"},
        {'U', "asc mat"}, {'V', "41d"},     {'W', "asc uff"},
    };
    for (const Case& c : cases) EXPECT_EQ(optionOutputs(c.letter), bitsOf(c.outputs)) << c.letter;
    for (const char* p = COptionMgr::sCmdLnArgs; *p; ++p) {
        if (*p == '+' || *p == '?') continue;
        const char upper = static_cast<char>(*p >= 'a' && *p <= 'z' ? *p - 'a' + 'A' : *p);
        bool listed = false;
        for (const Case& c : cases) listed |= c.letter == upper;
        EXPECT_TRUE(listed) << upper;
    }
    for (const char* p = kUniversalOptions; *p; ++p) EXPECT_EQ(optionOutputs(*p), 0) << *p;
}
