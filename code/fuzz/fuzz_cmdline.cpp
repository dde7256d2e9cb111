// The command line: each input split into words at NUL bytes and given to
// the option pass alone. Every "/" or "\" that does not begin a word (and,
// after "--", a leading one too) is made "-" first, so that no word names a
// file outside the scratch folder.
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzrun::Scope scope;
    std::vector<std::string> words;
    bool afterDashes = false;
    for (const std::string& w : fuzzrun::split(data, size, std::string(1, '\0'))) {
        words.push_back(fuzzrun::confineWord(w, afterDashes));
        afterDashes = afterDashes || w == "--";
    }
    fuzzrun::optionPass(words, nullptr);
    return 0;
}
