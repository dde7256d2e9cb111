// Waterfall files, whole or in pieces over several simulated disks (the
// pieces separated by fuzzrun::kNextDisk): the traces of either channel as
// text and as UFF, and the copy.
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzrun::Scope scope;
    const std::vector<fuzzrun::Bytes> pieces = fuzzrun::putDisks("in.41w", data, size);
    const std::string yes(2 * fuzzrun::kMaxDisks, 'y');
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"disk1/in.41w", "out.asc"},
             {"/Wb", "/S1", "/R-1", "disk1/in.41w", "outb.asc"},
             {"/Ouff", "/R-1", "disk1/in.41w", "out.uff"},
             {"/Owat", "disk1/in.41w", "out.41w"}}) {
        std::string lines;
        for (char c : yes) lines += std::string(1, c) + "\n";
        fuzzrun::answers(lines);
        fuzzrun::run(args);
        fuzzrun::expectDisksUnchanged("in.41w", pieces);
    }
    fuzzrun::answers("");
    return 0;
}
