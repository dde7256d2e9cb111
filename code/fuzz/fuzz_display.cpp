// Display files, current and older form: each input converted to every
// output the program writes from a display.
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzrun::Scope scope;
    const fuzzrun::Bytes in(reinterpret_cast<const char*>(data), size);
    fuzzrun::put("in.41d", in);
    fuzzrun::convertEach("in.41d", in,
                         {{"in.41d", "out.asc"},
                          {"/O41d", "in.41d", "out.41d"},
                          {"/Osdf", "in.41d", "out.sdf"},
                          {"/Omat", "in.41d", "out.mat"},
                          {"/Ouff", "in.41d", "out.uff"}});
    return 0;
}
