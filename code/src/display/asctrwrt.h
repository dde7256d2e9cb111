// The ASCII trace writer: the trace of TraceLord as a text file, with an
// optional header describing the measurement and its settings, then the
// data in the columns, units and number format chosen with /C, /U, /F, /P
// and /K. Lines end in CR LF.
#pragma once

#include <string>

#include "base/numfmt.h"
#include "display/trcwrt.h"

// The number format of the text outputs: /F when it holds exactly one
// conversion of a double and nothing else to fill in, else the default
// (with a warning).
std::string chooseNumberFormat();

class CAsciiTraceWriter : public CTraceWriter {
public:
    CAsciiTraceWriter() = default;
    ~CAsciiTraceWriter() override = default;

    short spit(const char* fn) override;
    virtual void writeHeader();
    // 0 success, 1 when there is no data ("No data to extract").
    virtual short writeData();

    // Label of a column, centred in the width of one formatted value (cut
    // to that width when it does not fit).
    void getUnitStr(std::string& out, EColOptions col, short units);

protected:
    // Header line label + value.
    void line(const char* label, const char* value);
    void windowLines(bool withForceExp);
    void averagingLines();
    void groupBlock(short group);
    // The number format in force: /F when it holds exactly one conversion
    // of a double and nothing else to fill in, else the default (with a
    // warning). Chosen once per file.
    const CNumberFormat& numberFormat();
    std::string formatValue(double v);

    CNumberFormat mFmt;
    bool mFmtChosen = false;
};
