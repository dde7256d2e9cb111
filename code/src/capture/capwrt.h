// The Capture/Arb writer: writes a Capture or Arb-waveform file, always as
// a multi-disk file (split over disks when it does not fit), from the
// samples of a Capture/Arb file (a copy, which also merges or splits one), of
// an ASCII sample list or of any other sample source.
#pragma once

#include <cstdint>

#include "capture/capfile.h"
#include "streams/flwrt.h"

class CAsciiReader;
class CCapArbReader;

class CCapArbWriter : public CFileWriter {
public:
    // bufType: capfile::kBufCh1 for a Capture output (a copy of a channel-2
    // capture stays one), capfile::kBufArb for an Arb output. The reader is
    // not owned.
    CCapArbWriter(CCapArbReader* r, short bufType);
    CCapArbWriter(CAsciiReader* r, short bufType);
    CCapArbWriter(CSampleSource* s, short bufType);
    ~CCapArbWriter() override = default;

    // Writes the file described by gCapArbInfo: 0 success, 1 failure
    // (reported).
    short spit(const char* fileName) override;
    // The samples and the end byte: 0 success, else the status of the
    // source or of the write.
    short writeData();

    // The buffer type written for the current source.
    int16_t outBufType() const;

protected:
    CSampleSource* mSource = nullptr;
    CCapArbReader* mCReader = nullptr;  // when the source is a Capture/Arb file
    int16_t mBufType = capfile::kBufCh1;
};
