// The SDF writer: one SDF revision-3 file for the display in memory.
#pragma once

#include "display/trcwrt.h"
#include "sdf/sdfhdrs.h"

class CSdfWriter : public CTraceWriter {
public:
    CSdfWriter();
    ~CSdfWriter() override = default;

    // Translates the display into mSdf, builds the whole file in memory and
    // only then writes it to outName: 0 written, 1 failed (nothing written).
    short spit(const char* outName) override;

    // The format identifier, the file, measurement, data and vector
    // records, both channel records, the scan structure and the scan value,
    // big-endian, to out. 0 success.
    short writeMainSdfHdrs(socket& out);
    // The XDATA record (RPM values, when the set has one) and the YDATA
    // record of the trace to out. 0 success; 1 after a logged refusal.
    short processAndWriteData(socket& out);

    // Most points the shared buffer carries (complex pairs of float32).
    static constexpr int32_t kMaxPoints = 4096;
    // Largest file: records up to the scan value (float64 at most), an
    // XDATA record of the most points, a YDATA record of the most complex
    // points.
    static constexpr long kMaxFileBytes = 864 + 8 + (6 + 4L * kMaxPoints) + (6 + 8L * kMaxPoints + 4);

protected:
    CSdfHdrs mSdf;
};
