// SDF files: each input converted to text and to a Display file, the
// outputs the program writes from an SDF file.
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzrun::Scope scope;
    const fuzzrun::Bytes in(reinterpret_cast<const char*>(data), size);
    fuzzrun::put("in.sdf", in);
    fuzzrun::convertEach("in.sdf", in,
                         {{"in.sdf", "out.asc"},
                          {"/O41d", "in.sdf", "out.41d"}});
    return 0;
}
