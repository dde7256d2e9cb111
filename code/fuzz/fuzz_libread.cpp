// The library's request record on a loaded display: each input is a
// request (64 bytes), the size of the buffer it comes with (uint32, little
// endian, at most the largest display's), and the file to load (a Display
// or SDF file; the fuzz seeds' first Display file when none follows). The
// request is served twice, through QV415_READDISPLAYDATA_N, into a buffer of
// exactly that size.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/harness.h"
#include "fuzz/seeds.h"
#include "lib/dllmgr.h"
#include "lib/qvt415.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzrun::Scope scope;
    if (size < sizeof(CDllDataRequest) + 4) return 0;
    CDllDataRequest req;
    std::memcpy(&req, data, sizeof req);
    const uint8_t* s = data + sizeof req;
    size_t bufSize = static_cast<size_t>(s[0]) | static_cast<size_t>(s[1]) << 8 | static_cast<size_t>(s[2]) << 16 |
                     static_cast<size_t>(s[3]) << 24;
    if (bufSize > QV415_DISPLAY_BUFFER_MAX) bufSize = QV415_DISPLAY_BUFFER_MAX;
    static const fuzzrun::Bytes fallback = fixtures::displays()[0].pieces[0];
    const size_t rest = size - sizeof req - 4;
    const fuzzrun::Bytes file = rest ? fuzzrun::Bytes(reinterpret_cast<const char*>(s + 4), rest) : fallback;
    fuzzrun::put("in.41d", file);
    if (QV415_LOADDISPLAY("in.41d") == 0) {
        // Exactly bufSize bytes, so that a write past them shows.
        std::vector<char> buf(bufSize ? bufSize : 1);
        for (int k = 0; k < 2; ++k) QV415_READDISPLAYDATA_N(&req, buf.data(), bufSize);
    }
    fuzzrun::expectUnchanged("in.41d", file);
    gHasDisplayLoaded = 0;
    fuzzrun::resetModel();
    return 0;
}
