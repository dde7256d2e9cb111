// The /Q data file: each input replaces the points of a small Display file
// on its way to a Display file and to text.
#include "fuzz/harness.h"

#include "fuzz/seeds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzrun::Scope scope;
    static const fuzzrun::Bytes display = seeds::qdataDisplay();
    const fuzzrun::Bytes in(reinterpret_cast<const char*>(data), size);
    fuzzrun::put("in.41d", display);
    fuzzrun::put("data.txt", in);
    fuzzrun::convertEach("data.txt", in,
                         {{"/O41d", "/Qdata.txt", "in.41d", "out.41d"}, {"/Qdata.txt", "in.41d", "out.asc"}});
    fuzzrun::expectUnchanged("in.41d", display);
    return 0;
}
