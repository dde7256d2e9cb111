// Capture and Arb-waveform files, whole or in pieces over several simulated
// disks (the pieces separated by fuzzrun::kNextDisk): the samples as text,
// and the copies as a capture and as an Arb waveform.
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzrun::Scope scope;
    const std::vector<fuzzrun::Bytes> pieces = fuzzrun::putDisks("in.41c", data, size);
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"disk1/in.41c", "out.asc"},
             {"/Ocap", "disk1/in.41c", "out.41c"},
             {"/Oarb", "disk1/in.41c", "out.41a"}}) {
        std::string lines;
        for (size_t k = 0; k < 2 * fuzzrun::kMaxDisks; ++k) lines += "y\n";
        fuzzrun::answers(lines);
        fuzzrun::run(args);
        fuzzrun::expectDisksUnchanged("in.41c", pieces);
    }
    fuzzrun::answers("");
    return 0;
}
