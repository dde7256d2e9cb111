// The initialization file: each input read as qvt415.ini by the option pass
// alone. Every "/" or "\" that does not begin a word is made "-" first, so
// that no word names a file outside the scratch folder.
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzrun::Scope scope;
    fuzzrun::put("qvt415.ini", fuzzrun::confineText(std::string(reinterpret_cast<const char*>(data), size)));
    fuzzrun::optionPass({"in.41d"}, "qvt415.ini");
    return 0;
}
