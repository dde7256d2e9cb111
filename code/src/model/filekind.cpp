/*
 * Answers what a file kind can be converted to, which keyword names it and which outputs an option
 * letter belongs to, all from one constant table. fileKindRow uses the type itself as the index,
 * so the rows have to stay in enum order, while the keyword and option lookups scan the rows.
 * decideConversion joins the two halves of a request, the input's row and the wanted output, and
 * may fill in that output.
 */
#include "model/filekind.h"

#include <cstring>

namespace {
using K = CFileKinds;
}  // namespace

// clang-format off
const FileKindRow kFileKinds[K::kTypeCount] = {
//   kind               keyword  ext    on disk           as input       default       outputs                                                                    options
    {K::eTraceFl,       "41d",   "41d", K::eKindDisplay,   K::eConverted, K::eAsciiFl,  K::bfAsciiFl | K::bfTraceFl | K::bfSDF_v2Fl | K::bfSDF_v3Fl | K::bfUffFl | K::bfMatFl, "QV"},
    {K::eCapture_ArbFl, nullptr, "41c", K::eKindCapArb,    K::eConverted, K::eAsciiFl,  K::bfAsciiFl | K::bfCaptureFl | K::bfArbSrcFl,                                  ""},
    {K::eWaterFallFl,   "wat",   "41w", K::eKindWaterfall, K::eConverted, K::eAsciiFl,  K::bfAsciiFl | K::bfWaterFallFl | K::bfUffFl,                                   ""},
    {K::eSettingFl,     nullptr, "41s", K::eKindSetting,   K::eRefused,   K::eNoFile,   K::bfNone,                                                                     ""},
    {K::eAsciiFl,       "asc",   "asc", K::eKindNone,      K::eConverted, K::eNoFile,   K::bfCaptureFl | K::bfArbSrcFl,                                                "ACDFHKPRSTUW"},
    {K::eSDF_v2Fl,      nullptr, "dat", K::eKindSdf,       K::eConverted, K::eTraceFl,  K::bfTraceFl | K::bfAsciiFl,                                                   ""},
    {K::eSDF_v3Fl,      "sdf",   "dat", K::eKindSdf,       K::eConverted, K::eTraceFl,  K::bfTraceFl | K::bfAsciiFl,                                                   "MT"},
    {K::eCaptureFl,     "cap",   "41c", K::eKindCapArb,    K::eNotAnInput, K::eNoFile,  K::bfNone,                                                                     "BILN"},
    {K::eArbSrcFl,      "arb",   "41c", K::eKindCapArb,    K::eNotAnInput, K::eNoFile,  K::bfNone,                                                                     "BLN"},
    {K::eUffFl,         "uff",   "uff", K::eKindNone,      K::eNotAnInput, K::eNoFile,  K::bfNone,                                                                     "AMRSTW"},
    {K::eMatFl,         "mat",   "mat", K::eKindNone,      K::eNotAnInput, K::eNoFile,  K::bfNone,                                                                     "CGTU"},
};
// clang-format on

const char kUniversalOptions[] = "EJO";

const FileKindRow* fileKindRow(CFileKinds::EFileType type) {
    // The lower bound turns away eNoFile and eUnknownType, which are negative and would index
    // before the table.
    return type >= 0 && type < K::kTypeCount ? &kFileKinds[type] : nullptr;
}

const FileKindRow* fileKindByKeyword(const char* word) {
    if (!word) return nullptr;
    for (const FileKindRow& r : kFileKinds)
        if (r.keyword && std::strcmp(r.keyword, word) == 0) return &r;
    return nullptr;
}

uint16_t optionOutputs(char letter) {
    uint16_t bits = 0;
    // strchr also finds the terminating zero of a string, so a zero letter would otherwise match
    // every row, even those with no options.
    if (!letter) return bits;
    for (const FileKindRow& r : kFileKinds)
        if (std::strchr(r.options, letter)) bits = static_cast<uint16_t>(bits | fileTypeBit(r.type));
    return bits;
}

EConversion decideConversion(CFileKinds::EFileType in, CFileKinds::EFileType& out) {
    const FileKindRow* row = fileKindRow(in);
    if (row && row->asInput == K::eRefused) return eRefusedInput;
    // The default is filled in before the check against outputs. A Display input without a chosen
    // output becomes eAsciiFl and converts, but an ASCII input has no default, so out stays
    // eNoFile, its bit is 0 and the answer is eNoConversion. Kinds that are not inputs list no
    // outputs and end the same way.
    if (out == K::eNoFile) out = row ? row->byDefault : K::eNoFile;
    if (!row || !(row->outputs & fileTypeBit(out))) return eNoConversion;
    return eConvert;
}
