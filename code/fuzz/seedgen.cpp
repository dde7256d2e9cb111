// Writes the seed corpus of every fuzz target: seedgen <folder> makes
// <folder>/<target>/<seed> for each target named on the command line after
// the folder.
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "fuzz/seeds.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: seedgen <folder> <target>...\n");
        return 2;
    }
    const std::string root = argv[1];
    ::mkdir(root.c_str(), 0755);
    for (int i = 2; i < argc; ++i) {
        const std::string dir = root + "/" + argv[i];
        ::mkdir(dir.c_str(), 0755);
        for (const seeds::Seed& s : seeds::forTarget(argv[i])) {
            std::ofstream out(dir + "/" + s.first, std::ios::binary | std::ios::trunc);
            out.write(s.second.data(), static_cast<std::streamsize>(s.second.size()));
            if (!out) {
                std::fprintf(stderr, "seedgen: cannot write %s/%s\n", dir.c_str(), s.first.c_str());
                return 1;
            }
        }
    }
    return 0;
}
