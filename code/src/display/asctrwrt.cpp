/*
 * Prints the trace held by TraceLord as text: an optional header drawn from the live settings of
 * display 0, then the values in the chosen columns. spit runs the sequence of open, header, data
 * and close, and subclasses can replace the header and data steps. The number format is picked on
 * first use and kept in mFmt, and it also sets the width of the column labels. Labels and values
 * both come from switching display 0's view and units, so writeData saves these first and restores
 * them at the end.
 */
#include "display/asctrwrt.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/errlog.h"
#include "base/numfmt.h"
#include "model/axis.h"
#include "model/disp_m.h"
#include "model/trace.h"
#include "model/units.h"
#include "settings/actlist.h"
#include "settings/dummydump.h"

namespace {

const char* const kDefaultFormat = "%14.6e";
const char* const kBadFormatMsg = "Warning, invalid number format: ";
const char* const kBadFormatUse = ", using ";

// Column label prefixes by EColOptions, and the closing bracket.
const char* const gViewStr[] = {"[", "Mag[", "M2[", "R[", "I[", "P[", "UP[", "X[", "["};
const char* const kLabelEnd = "]";

// Text collected before it is handed to the output.
constexpr size_t kBlockBytes = 65536;

// True when fmt holds exactly one conversion of a double (flags, a width
// and a precision of at most three digits each, an optional 'l', one of
// e E f F g G a A) and otherwise only plain text and "%%".
bool isDoubleFormat(const char* fmt) {
    // "%14.6e" and "%5.2f%%" pass with one conversion each. "%d", "%*f" and "%e %e" are refused,
    // as is a text without a conversion, the empty one included.
    int conversions = 0;
    for (const char* p = fmt; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        // p now stands on the second percent sign, and the loop's own step moves past it.
        if (*p == '%') continue;
        while (*p && std::strchr("-+ #0", *p)) ++p;
        // The digit limit bounds the width here and the precision below, and so the length of one
        // formatted value.
        int digits = 0;
        while (std::isdigit(static_cast<unsigned char>(*p))) ++p, ++digits;
        if (digits > 3) return false;
        if (*p == '.') {
            ++p;
            digits = 0;
            while (std::isdigit(static_cast<unsigned char>(*p))) ++p, ++digits;
            if (digits > 3) return false;
        }
        if (*p == 'l') ++p;
        // The end of the string is tested first because strchr also finds the terminating zero.
        // Without that test a format ending in "%" would pass and the loop would step beyond its
        // end.
        if (!*p || !std::strchr("eEfFgGaA", *p)) return false;
        ++conversions;
    }
    return conversions == 1;
}

}  // namespace

// Logs the warning on each call with a bad format, which is why the writer goes through
// numberFormat and its stored choice.
std::string chooseNumberFormat() {
    if (isDoubleFormat(gAsciiInfo.mFormat)) return gAsciiInfo.mFormat;
    elog << kBadFormatMsg << gAsciiInfo.mFormat << kBadFormatUse << kDefaultFormat << endl;
    return kDefaultFormat;
}

void CAsciiTraceWriter::line(const char* label, const char* value) {
    dumpHeadStr(label, value);
}

// The reference is to the member mFmt, so a caller may hold it through a whole trace; the choice
// changes only after spit clears mFmtChosen.
const CNumberFormat& CAsciiTraceWriter::numberFormat() {
    if (!mFmtChosen) {
        mFmt = CNumberFormat(chooseNumberFormat());
        mFmtChosen = true;
    }
    return mFmt;
}

std::string CAsciiTraceWriter::formatValue(double v) { return numberFormat().format(v); }

short CAsciiTraceWriter::spit(const char* fn) {
    if (openOutput(fn)) return 1;
    // The format setting may differ from the previous output, so the choice is dropped before
    // anything is formatted.
    mFmtChosen = false;
    if (gAsciiInfo.mShowHeader != 0) writeHeader();
    short result = 0;
    if (gAsciiInfo.mShowData != 0) result = writeData();
    return endOutput(result);
}

// The window name depends on the measurement using a window. The force and exponential lines
// depend instead on window value 5 and on the caller, so the correlation group, passing false,
// leaves them out.
void CAsciiTraceWriter::windowLines(bool withForceExp) {
    const MEASDEF* md = fftMeas[0].getMeasDef(fftMeas[0].getData(kLive), 1);
    if (md && md->winUsed) line("Window: ", windowStat[0].getStr(kLive));
    if (!withForceExp || windowStat[0].getData(kLive) != 5) return;
    // With link mode on, the two window entries are labelled by display instead of by input
    // channel.
    const bool linked = linkMode.getData(kLive) != 0;
    line(linked ? "Display A Window" : "Channel 1 Window", winBncFrcExp[0].getStr(kLive));
    line(linked ? "Display B Window" : "Channel 2 Window", winBncFrcExp[1].getStr(kLive));
    line("Force Len: ", forceLength[0].getStr(kLive));
    line("Expo TC: ", expoTC[0].getStr(kLive));
}

void CAsciiTraceWriter::averagingLines() {
    const MEASDEF* md = fftMeas[0].getMeasDef(fftMeas[0].getData(kLive), 1);
    if (!md || !md->avg) return;
    line("Averaging Mode: ", dispAvg[0].getStr(kLive));
    // Mode 0 ends the block here, since the type, count and overload lines matter only while
    // averaging is on.
    if (dispAvg[0].getData(kLive) == 0) return;
    line("Averaging Type: ", avgType[0].getStr(kLive));
    line("Number of Avg: ", nAvg[0].getStr(kLive));
    line("Overload reject: ", ovldReject[0].getStr(kLive));
}

// Prints the settings that belong to one measurement group; a group outside the known ones adds no
// lines. Some settings objects hold several values, and their interface field selects the one
// getStr returns, so it has to be set before each such call.
void CAsciiTraceWriter::groupBlock(short group) {
    const short meas = fftMeas[0].getData(kLive);
    const MEASDEF* md = fftMeas[0].getMeasDef(meas, 1);
    switch (group) {
    case eFFTGroup:
        startAct[0].interface = 0;
        line("Start Freq: ", startAct[0].getStr(kLive));
        spanAct[0].interface = spanActType::eSpanId;
        line("Span: ", spanAct[0].getStr(kLive));
        line("FFT Lines: ", fftLineStat[0].getStr(kLive));
        windowLines(true);
        averagingLines();
        break;
    case eCorrGroup:
        spanAct[0].interface = spanActType::eSpanId;
        line("Span: ", spanAct[0].getStr(kLive));
        line("FFT Lines: ", fftLineStat[0].getStr(kLive));
        windowLines(false);
        averagingLines();
        break;
    case eOctGroup:
        // The same object supplies both band limits: 1 selects the low band, 0 the high band.
        octSpan[0].interface = 1;
        line("Low Band: ", octSpan[0].getStr(kLive));
        octSpan[0].interface = 0;
        line("High Band: ", octSpan[0].getStr(kLive));
        line("Resolution: ", modeOctStat[0].getStr(kLive));
        line("Averaging Type: ", octAvgType[0].getStr(kLive));
        // Averaging type 3 is described by a confidence level, the other types by an integration
        // time.
        if (octAvgType[0].getData(kLive) == 3)
            line("Confidence Level: ", octConfLvl[0].getStr(kLive));
        else
            line("Integration Time: ", octIntegT[0].getStr(kLive));
        line("Power Bin: ", octImpulse[0].getStr(kLive));
        break;
    case eSweptGroup:
        line("Start Freq.: ", sweepStartStat[0].getStr(kLive));
        line("Stop  Freq.: ", sweepStopStat[0].getStr(kLive));
        line("Sweep Type: ", sweepTypeStat[0].getStr(kLive));
        line("Auto Level: ", sweepAutoLevel.getStr(kLive));
        // The reference limits and the maximum source are listed only with auto level on, as the
        // ramp rate is only with ramping on.
        if (sweepAutoLevel.getData(kLive) != 0) {
            line("Ideal Ref.: ", sweepIdeal.getStr(kLive));
            line("Ref. Upper Limit: ", sweepUpperTol.getStr(kLive));
            line("Ref. Lower Limit: ", sweepLowerTol.getStr(kLive));
            line("Max Source: ", sweepMaxSource.getStr(kLive));
        }
        line("Amplitude: ", sweepAmp.getStr(kLive));
        line("Source Ramping: ", sweepRampOn.getStr(kLive));
        if (sweepRampOn.getData(kLive) != 0) line("Ramp Rate: ", sweepRampRate.getStr(kLive));
        line("Source Offset: ", srcOffAct.getStr(kLive));
        line("Settle Time: ", sweepSettleT[0].getStr(kLive));
        line("Settle Cycles: ", sweepSettleC[0].getStr(kLive));
        line("Integration Time: ", sweepIntegT[0].getStr(kLive));
        line("Integration Cycles: ", sweepIntegC[0].getStr(kLive));
        break;
    case eOrderGroup:
        line("Max Order: ", maxOrder[0].getStr(kLive));
        line("Delta Order: ", deltaOrder[0].getStr(kLive));
        windowLines(true);
        if (meas == kTrack1Meas) {
            line("Track of: ", track1BncCh[0].getStr(kLive));
            line("Track Order: ", track1Val[0].getStr(kLive));
        } else if (meas == kTrack2Meas) {
            line("Track of: ", track2BncCh[0].getStr(kLive));
            line("Tracked Order: ", track2Val[0].getStr(kLive));
        }
        averagingLines();
        break;
    case eHistGroup:
        spanAct[0].interface = spanActType::eSmplTimeId;
        line("Sample Time: ", spanAct[0].getStr(kLive));
        // Put back to the span once the sample time is printed, so later users of spanAct do not
        // get the sample time.
        spanAct[0].interface = spanActType::eSpanId;
        line("Histogram Length: ", histoLen[0].getStr(kLive));
        line("Number of Bins: ", histoBins[0].getStr(kLive));
        // Bit 2 of BNC stands for input 2. Without a definition the range of input 1 is printed.
        if (md && (md->BNC & 2))
            line("Input Rng: ", in2RngStat.getStr(kLive));
        else
            line("Input Rng: ", in1RngStat.getStr(kLive));
        break;
    default: break;
    }
}

void CAsciiTraceWriter::writeHeader() {
    const short g = measGroup[0].getData(kLive);
    // The dumps take the group as a one-bit mask: group 3 gives 8. A group outside 0 to 15 gives
    // 0, which avoids an invalid shift.
    const short bit = static_cast<short>(g >= 0 && g < 16 ? 1 << g : 0);

    if (gAsciiInfo.mInFileName[0]) line("Input File: ", gAsciiInfo.mInFileName);

    // Value 2 dumps whole settings lists; other non-zero values give the short description below.
    if (gAsciiInfo.mShowHeader == 2) {
        dummydump(*mSoc, measLst, measListIDs, bit, 0);
        dummydump(*mSoc, filterLst, filtListIDs, bit, 0);
        dummydump(*mSoc, delayLst, delayListIDs, bit, 0);
        dummydump(*mSoc, inputLst, inputListIDs, bit, 0);
        dummydump(*mSoc, triggerLst, triggerListIDs, bit, 0);
        dummydump(*mSoc, sourceLst, sourceListIDs, bit, 0);
    } else {
        line("Measure Group: ", measGroup[0].getStr(kLive));
        if (mXAxis && mXAxis->getXType() == eWFTimeSliceAxis)
            line("A waterfall slice at: ", wfSliceStr[0].getStr(kLive));
        line("Measurement: ", fftMeas[0].getStr(kLive));
        char num[16];
        std::snprintf(num, sizeof num, "%d", TraceLord.getPtsToExtract());
        line("Num of extracted Points: ", num);
        groupBlock(g);

        const MEASDEF* md = fftMeas[0].getMeasDef(fftMeas[0].getData(kLive), 1);
        // With no definition the mask is 0, so neither channel's engineering unit lines appear.
        const unsigned bnc = md ? md->BNC : 0;
        if (euOnBnc0[0].getData(kLive) != 0 && (bnc & 1)) {
            line("EU's/Volt (Ch 1): ", euPVltBnc0[0].getStr(kLive));
            // Label value 14 stands for the user's own text, which is kept in a separate setting.
            line("EU Label: ", euLblBnc0[0].getData(kLive) == 14 ? userLblBnc0[0].getStr(kLive)
                                                                 : euLblBnc0[0].getStr(kLive));
        }
        if (euOnBnc1[0].getData(kLive) != 0 && (bnc & 2)) {
            line("EU's/Volt (Ch 2): ", euPVltBnc1[0].getStr(kLive));
            line("EU Label: ", euLblBnc1[0].getData(kLive) == 14 ? userLblBnc1[0].getStr(kLive)
                                                                 : euLblBnc1[0].getStr(kLive));
        }
    }

    // Applies to both header forms, after either has been written.
    if (PromptForModal.getData(kLive) != 0) dummydump(*mSoc, fileLst, fileListIDs, bit, 0);
    mSoc->sendBytes(gEndFileLine, 2);
}

// Changes the view and units of display 0 for all columns but X and does not put them back;
// writeData, which calls it, does. The X label comes from the axis, or is empty brackets with the
// X prefix if there is no axis.
void CAsciiTraceWriter::getUnitStr(std::string& out, EColOptions col, short units) {
    std::string u;
    if (col == eXCol) {
        u = mXAxis ? mXAxis->unitStr() : "";
    } else {
        // Columns from magnitude to unwrapped phase share their numbers with the views; the
        // remaining ones are labelled as the real view.
        fftView[0].setData(col >= eMagCol && col <= eUnwrpPhaseCol ? static_cast<short>(col)
                                                             : static_cast<short>(eREALView),
                           NEVER_ACT);
        fftUnits[0].setRegistrationData(units);
        // The unit list depends on the view and units just set, so it is refreshed before the unit
        // text is read.
        updateUnitList(0, 1);
        const short meas = fftMeas[0].getData(kLive);
        // For orbit measurements the real column takes its unit from atomList, with the peak unit
        // added when one is set.
        if (col == eRealCol && (meas == kFftOrbitMeas || meas == kOrderOrbitMeas)) {
            u = atomList[1];
            if (pkUnits[0].getData(kLive) != 0) u += pkUnits[0].getStr(kLive);
        } else {
            u = fftUnits[0].getStr(kLive);
        }
    }

    // A negative sample is used so that the sign is counted: "%14.6e" gives 14, "%.2f" gives 5 for
    // "-1.00".
    const int w = std::max(0, static_cast<int>(formatValue(-1.0).size()));
    const int c = (col >= eEndCol && col <= eViewCol) ? col : 0;
    std::string t = std::string(gViewStr[c]) + u + kLabelEnd;
    // The first thing given up for space is the prefix: "Mag[V]" shrinks to "[V]".
    if (static_cast<int>(t.size()) > w) t = std::string("[") + u + kLabelEnd;

    if (static_cast<int>(t.size()) <= w) {
        // An odd leftover space goes to the right. "[V]" in width 14 gets 5 spaces before it and 6
        // after.
        const int before = (w - static_cast<int>(t.size())) / 2;
        out.assign(static_cast<size_t>(before), ' ');
        out += t;
        out.resize(static_cast<size_t>(w), ' ');
    } else if (w > 4) {
        // Keeps the start and marks the cut: "[Volts]" in width 5 becomes "[V..]".
        out = t.substr(0, static_cast<size_t>(w));
        out[static_cast<size_t>(w - 3)] = '.';
        out[static_cast<size_t>(w - 2)] = '.';
        out[static_cast<size_t>(w - 1)] = ']';
    } else {
        // Too narrow for a bracketed cut, so the label is dots only.
        out.assign(static_cast<size_t>(w), '.');
    }
}

short CAsciiTraceWriter::writeData() {
    const float* data = TraceLord.getData();
    const int n = pointsToWrite();
    // Leaves before the view and units are touched, so there is nothing to restore.
    if (n == 0) return noDataToExtract();

    // The columns change display A's view and units; put them back after.
    const short view = fftView[0].getData(kLive);
    const short units = fftUnits[0].getRegistrationData();

    EColOptions oCol[kMaxOutCols];
    short oUnit[kMaxOutCols];
    setColAndUnitOptions(oCol, oUnit, gAsciiInfo.mCol, gAsciiInfo.mUnits);
    int nCols = 0;
    while (nCols < kMaxOutCols && oCol[nCols] != eEndCol) ++nCols;

    // Never below 1, because P is the divisor that decides where lines end.
    const int P = gAsciiInfo.mPointsPerLine > 0 ? gAsciiInfo.mPointsPerLine : 1;
    const char* sep = gAsciiInfo.mSeparator;
    const size_t sepLen = std::strlen(sep);
    std::string text;

    if (gAsciiInfo.mShowHeader != 0) {
        std::vector<std::string> labels(static_cast<size_t>(nCols));
        for (int k = 0; k < nCols; ++k) getUnitStr(labels[static_cast<size_t>(k)], oCol[k], oUnit[k]);
        // The labels are repeated for each point that shares a line, but not beyond the points
        // there are: 4 per line with 3 points gives 3 sets.
        const int reps = P < n ? P : n;
        for (int r = 0; r < reps; ++r)
            for (int k = 0; k < nCols; ++k) {
                if (r || k) text.append(sep, sepLen);
                text += labels[static_cast<size_t>(k)];
            }
        text += gEndFileLine;
        mSoc->sendBytes(text.data(), text.size());
    }

    // Each column's view and units are set up once; the values are
    // formatted into one buffer that goes out in large blocks.
    const CNumberFormat& fmt = numberFormat();
    ColumnCalc calc[kMaxOutCols];
    bool xCol = false;
    // X values do not depend on view or units, so that column gets no ColumnCalc; its values are
    // fetched together after this loop.
    for (int k = 0; k < nCols; ++k) {
        if (oCol[k] == eXCol)
            xCol = true;
        else
            calc[k] = prepareColumn(oCol[k], oUnit[k]);
    }
    if (xCol) takeXValues(n);
    text.clear();
    // The extra 256 bytes leave room for the point that takes the text past the block size.
    text.reserve(kBlockBytes + 256);
    for (int i = 0; i < n; ++i) {
        // The line end is written before the next line's first point, not after the last point of
        // a line, so the final one has to be added after the loop.
        if (i > 0 && i % P == 0) text += gEndFileLine;
        // Used to leave out the separator behind the last column of a full line. With 2 points per
        // line, points 1, 3, 5 end one.
        const bool endsLine = (i + 1) % P == 0;
        for (int k = 0; k < nCols; ++k) {
            double v;
            if (oCol[k] == eXCol)
                v = xAt(i);
            else
                v = columnVal(calc[k], data + 2 * i, static_cast<short>(i));
            fmt.append(text, v);
            if (!(endsLine && k == nCols - 1)) text.append(sep, sepLen);
        }
        if (text.size() >= kBlockBytes) {
            mSoc->sendBytes(text.data(), text.size());
            text.clear();
        }
    }
    text += gEndFileLine;
    mSoc->sendBytes(text.data(), text.size());

    // Restored in this order so that the unit list is rebuilt from the original view and units.
    // The waterfall writer calls this method once per trace and relies on each call starting from
    // the same settings.
    fftView[0].setData(view, NEVER_ACT);
    fftUnits[0].setRegistrationData(units);
    updateUnitList(0, 1);
    return 0;
}
