// The UFF writer: the display held in TraceLord as one dataset 58 (function
// at a nodal degree of freedom), or, for a waterfall, one dataset per trace,
// one after the other. Lines end in CR LF. Evenly spaced x values are given
// by their minimum and increment; on the axes whose points are not evenly
// spaced (a logarithmic sweep, octave bands, the RPM of a tracked order) each
// point carries its x value.
#pragma once

#include <cstdint>

#include "base/numfmt.h"
#include "display/trcwrt.h"
#include "streams/flrd.h"

// Measurement number and UFF function type, and, for the swept-sine, order
// and octave rows, the ordinate and abscissa data types; 0 leaves them to
// the rules of the FFT and correlation rows (ordinate by the function type
// and the band, abscissa 18 on a frequency axis, else 17). The list ends
// with measurement -1.
struct UffMeasMap {
    int16_t meas;
    int16_t funcType;
    int16_t ordType = 0;
    int16_t absType = 0;
};

// Ordinate data types (line 9) and abscissa data types (line 10).
enum : int16_t { kUffOrdReal = 2, kUffOrdComplex = 5 };
enum : int16_t { kUffAbsTime = 17, kUffAbsFrequency = 18, kUffAbsRpm = 19, kUffAbsOrder = 20 };
extern const UffMeasMap gUffMeasMap[];

class CUffWriter : public CTraceWriter {
public:
    // reader: the waterfall reader of the run, or null for a single display.
    explicit CUffWriter(CTraceSeriesReader* reader);
    ~CUffWriter() override = default;

    // 0 success; 1 when the output cannot be opened or a dataset fails.
    // With the append flag the datasets follow those already in the file.
    short spit(const char* outName) override;
    // One dataset of the display held now: 0 success, 1 failure (logged).
    short dumpUff();

    // UFF specific data type of an engineering-unit label (1 for a label
    // without one).
    static short dataTypeOfLabel(short label);

private:
    // Writes text followed by CR LF.
    void putLine(const char* text);
    // Data type of an input's engineering units: its EU label, or for a
    // convertible label its transducer conversion target; 1 with EU off.
    short channelDataType(short bnc);

    // The number format of the data lines.
    const CNumberFormat mNumFmt{"%13.5E"};
    CTraceSeriesReader* mReader;
};
