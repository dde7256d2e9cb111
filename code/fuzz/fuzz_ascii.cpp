// ASCII sample files: each input made into a capture and an Arb waveform.
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzrun::Scope scope;
    const fuzzrun::Bytes in(reinterpret_cast<const char*>(data), size);
    fuzzrun::put("in.txt", in);
    fuzzrun::convertEach("in.txt", in,
                         {{"/Ocap", "/L2", "in.txt", "out.41c"},
                          {"/Oarb", "/L4", "/B0", "/N5", "in.txt", "out.41a"}});
    return 0;
}
