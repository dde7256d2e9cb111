// The frame every fuzz target shares: the process works in a scratch folder
// in memory (/dev/shm), the program's run loop is driven in-process exactly
// as the command line drives it, the screen goes to memory, and the shared
// model is put back between inputs so that no run leaks into the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzrun {

using Bytes = std::string;

// Once per process: the settings registry, the scratch folder, the screen
// sent to memory, no console input.
void start();

// One input's stay in the scratch folder: it is the current folder while
// the scope lasts, and empty again after.
class Scope {
public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

// Writes a file (name relative to the scratch folder, may hold one level of
// folder, created when missing).
void put(const std::string& name, const Bytes& bytes);
Bytes get(const std::string& name);

// Runs "qvt415 args..." as the program's entry does (option pass, then the
// help screen or the conversion) and returns its exit code, after putting
// the shared model back. iniFile: the initialization file to read, as the
// program reads "qvt415.ini".
int run(const std::vector<std::string>& args, const char* iniFile = nullptr);

// Runs the option pass alone over args (no conversion, no help screen) and
// puts the shared model back.
void optionPass(const std::vector<std::string>& args, const char* iniFile);

// Answers for the console (disk prompts): one line each, then end of input.
void answers(const std::string& lines);

// Aborts (a finding) when the file no longer holds bytes.
void expectUnchanged(const std::string& name, const Bytes& bytes);

// Puts the shared model back: every settings list to its defaults, the
// trace manager emptied, the option records and screen cleared.
void resetModel();

// Parts of data separated by sep (one part when sep does not occur).
std::vector<Bytes> split(const uint8_t* data, size_t size, const std::string& sep);

// A word or a line of option text kept inside the scratch folder: every
// "/" and "\" that does not begin a word becomes "-", so no value names a
// path outside the current folder; after a "--" word, a leading "/" too.
std::string confineWord(const std::string& w, bool afterDashes);
std::string confineText(const std::string& text);

}  // namespace fuzzrun

namespace fuzzrun {

// Converts the input file `name` (already written) with each argument list
// in turn, the input checked to stay as it was after each run.
void convertEach(const std::string& name, const Bytes& bytes, const std::vector<std::vector<std::string>>& argLists);

// The pieces of a multi-disk input, separated in the fuzz input by
// kNextDisk, written as disk1/<name>, disk2/<name>, ... (at most
// kMaxDisks), with the disk folders named to the program and a "y" ready
// for every disk prompt. Returns the pieces written.
inline constexpr char kNextDisk[] = "\n--qvt415 next disk--\n";
constexpr size_t kMaxDisks = 8;
std::vector<Bytes> putDisks(const std::string& name, const uint8_t* data, size_t size);
// Checks every piece stayed as it was.
void expectDisksUnchanged(const std::string& name, const std::vector<Bytes>& pieces);

}  // namespace fuzzrun
