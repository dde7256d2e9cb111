// The option manager of the library: the operations behind the entry points
// that identify a file, load a display into the shared model, and hand out
// the loaded display's data or a capture's samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "lib/qvt415.h"
#include "shell/optmgr.h"

class CDllOptionMgr : public COptionMgr {
public:
    // Runs the option pass over the argument list (no initialization file).
    CDllOptionMgr(short argc, char** argv) : COptionMgr(argc, argv, nullptr) {}

    // Describes the first trace of the input in *info (only the length and
    // identifier when it cannot be read).
    short fillFileInfoHeader(CDllFileInfoHeader* info);
    // Loads a Display or SDF file into the model.
    short loadDisplay();
    // Loads trace `index` of channel 'A'/'a' or 'B'/'b' of a Waterfall file.
    short loadWaterfallDisplay(char channel, short index);
    // One column of the loaded display into buf. A sized call (bufSize other
    // than kUnsized) refuses a buffer too small and then writes nothing.
    short readDisplayData(const CDllDataRequest* req, char* buf, std::size_t bufSize);
    // The samples of a Capture/Arb file into buf, sized as above.
    short readCaptureData(char* buf, std::size_t bufSize);

    static constexpr std::size_t kUnsized = static_cast<std::size_t>(-1);

private:
    // Identifies the input, picks the reader for its type (null: "Invalid
    // input file type"), resets the settings, fetches the file and runs
    // afterFetch on success, then finishes the reader.
    short loadInput(const std::function<CFileReader*(EFileType)>& makeReader,
                    const std::function<short(CFileReader&)>& afterFetch);
};

// 1 while a display loaded by the library is in the model.
extern int16_t gHasDisplayLoaded;
// Keeps the loaded display's view, units and transducer conversions, which
// the requests change while they compute their values and put back after.
void keepLoadedDisplay();
// Logs "Buffer too small: N bytes needed"; 1.
short bufferTooSmall(std::size_t needed);
