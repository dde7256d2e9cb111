// The ASCII capture writer: the samples of a Capture/Arb file as text, in
// volts for a capture and as a fraction of full scale for a waveform, with
// an optional header describing the record. Lines end in CR LF.
#pragma once

#include <string>

#include "base/numfmt.h"
#include "streams/flwrt.h"

class CCapArbReader;

class CAsciiCapArbWriter : public CFileWriter {
public:
    // The reader is not owned.
    explicit CAsciiCapArbWriter(CCapArbReader* r);
    ~CAsciiCapArbWriter() override = default;

    short spit(const char* fileName) override;
    short writeHeader();
    short writeData();

    // The column label of the record, centred in the width of one value.
    std::string columnLabel();

protected:
    // One sample value in the number format in force.
    std::string formatValue(double v);

    CCapArbReader* mReader;
    float mScale = 1.0f;
    // The channel whose range scales a capture (0 or 1).
    int mCh = 0;
    CNumberFormat mFmt;
};
