/*
 * Turns a sample record into text. spit opens the file, settles number format, channel and scale,
 * runs the header and data parts that the options ask for, and commits only when both returned 0.
 * The other methods use the format and scale that spit sets, so they have to run after it. The
 * record's length and ranges come from gCapArbInfo, so the reader must have loaded its file before
 * spit is called.
 */
#include "capture/asccpwrt.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "capture/caprd.h"
#include "display/asctrwrt.h"
#include "model/options.h"
#include "model/util.h"

using namespace capfile;

namespace {
const char kVoltsLabel[] = "[V]";
const char kFullScaleLabel[] = "[% full scl]";
}  // namespace

CAsciiCapArbWriter::CAsciiCapArbWriter(CCapArbReader* r) : mReader(r) {}

std::string CAsciiCapArbWriter::formatValue(double v) { return mFmt.format(v); }

short CAsciiCapArbWriter::spit(const char* fileName) {
    if (openfile(fileName)) return 1;
    mFmt = CNumberFormat(chooseNumberFormat());
    const int16_t t = mReader ? mReader->getBufType() : kBufArb;
    mCh = t == kBufCh2 ? 1 : 0;
    // The range is in dB relative to 1 V peak: 20 gives 10^(20/20) = 10, so a stored fraction of
    // 0.5 is written as 5 V. A waveform has no input range and keeps the factor 1.
    mScale = t == kBufArb ? 1.0f : static_cast<float>(std::pow(10.0, gCapArbInfo.mChRng[mCh] / 20.0));

    short r = 0;
    if (gAsciiInfo.mShowHeader != 0) r = writeHeader();
    if (r == 0 && gAsciiInfo.mShowData != 0) r = writeData();
    if (r == 0) r = commitfile();
    return r;
}

short CAsciiCapArbWriter::writeHeader() {
    const CCapArbInfo& ci = gCapArbInfo;
    const bool arb = (mReader ? mReader->getBufType() : kBufArb) == kBufArb;
    char text[64];
    short r = 0;
    if (gAsciiInfo.mInFileName[0]) r |= dumpHeadStr("Input File: ", gAsciiInfo.mInFileName);
    std::snprintf(text, sizeof text, "%02d : %02d : %02d", ci.mTime.hrs, ci.mTime.min, ci.mTime.sec);
    r |= dumpHeadStr("Time: ", text);
    std::snprintf(text, sizeof text, "%2d / %2d / %2d", ci.mTime.month, ci.mTime.day, ci.mTime.year);
    r |= dumpHeadStr("Date: ", text);
    std::snprintf(text, sizeof text, "%d kPts", ci.mLenKpts);
    r |= dumpHeadStr("Length = ", text);
    r |= dumpHeadStr("Base Freq. = ", ci.mBase ? "102.4 kHz" : "100 kHz");
    // The full rate is 0x40000000 counts; every step of /N halves it. A
    // shift outside 0 to 31 (a damaged file) gives 0.
    const int shift = 19 - ci.mSampleFreq;
    freq f;
    // mSampleFreq 19 gives shift 0 and the full rate, 18 gives shift 1 and 0x20000000, half of it.
    // The range is tested first because a negative shift count is undefined.
    f.setF(shift >= 0 && shift < 32 ? 0x40000000UL >> shift : 0UL);
    char ftext[kUnitFmtLen];
    r |= dumpHeadStr("Sampling Freq = ", f.getStr(ftext, ci.mBase, 4, 1));
    if (!arb) {
        std::snprintf(text, sizeof text, "%d dBVpk", ci.mChRng[mCh]);
        r |= dumpHeadStr("Input Range = ", text);
    }
    r |= mSoc->sendBytes(gEndFileLine, 2);
    // Statuses are OR-ed along the way, so a failed line does not stop the later ones, but it
    // still makes the result 1.
    return r ? 1 : 0;
}

std::string CAsciiCapArbWriter::columnLabel() {
    const bool arb = (mReader ? mReader->getBufType() : kBufArb) == kBufArb;
    const std::string label = arb ? kFullScaleLabel : kVoltsLabel;
    // The width is measured on a formatted -1.0, so it includes room for a sign. With a width of
    // 12, "[V]" gets (12 - 3) / 2 = 4 spaces in front and 5 behind.
    const int w = static_cast<int>(formatValue(-1.0).size());
    const int before = std::max(0, (w - static_cast<int>(label.size())) / 2);
    std::string col(static_cast<size_t>(before), ' ');
    col += label;
    col.resize(static_cast<size_t>(std::max(w, 0)), ' ');
    return col;
}

short CAsciiCapArbWriter::writeData() {
    const int32_t n = std::max<int32_t>(gCapArbInfo.mLenKpts, 0) * kSamplesPerKpt;
    const int32_t P = gAsciiInfo.mPointsPerLine > 0 ? gAsciiInfo.mPointsPerLine : 1;
    const std::string sep = gAsciiInfo.mSeparator;
    std::string text;

    if (gAsciiInfo.mShowHeader != 0) {
        const std::string col = columnLabel();
        // A record with fewer samples than a line holds gets labels only for the columns it fills.
        const int32_t cols = std::min(P, n);
        for (int32_t k = 0; k < cols; ++k) {
            if (k) text += sep;
            text += col;
        }
        text += gEndFileLine;
        if (mSoc->sendBytes(text.data(), text.size())) return 1;
        text.clear();
    }

    // One block of values at a time: the record is streamed, never held.
    // The text of a block goes out in one piece.
    std::vector<float> buf(kBlkSamples);
    text.reserve(static_cast<size_t>(kBlkSamples) * 24);
    for (int32_t j = 0; j < n; ++j) {
        const int32_t k = j % kBlkSamples;
        // At a block boundary the text of the previous block goes out before the next block
        // overwrites buf. On the first pass text is empty and nothing is sent.
        if (k == 0) {
            if (!text.empty() && mSoc->sendBytes(text.data(), text.size())) return 1;
            text.clear();
            if (!mReader) return 1;
            short r = mReader->fetchNextBlk(buf.data());
            if (r) return r;
        }
        // The line end is written before the value that starts a new line. With P = 4 it comes
        // ahead of values 4, 8 and so on, and the last line gets its own after the loop.
        if (j > 0 && j % P == 0) text += gEndFileLine;
        mFmt.append(text, static_cast<double>(buf[static_cast<size_t>(k)] * mScale));
        if ((j + 1) % P != 0) text += sep;
    }
    text += gEndFileLine;
    return mSoc->sendBytes(text.data(), text.size()) ? 1 : 0;
}
