// A fresh directory for one test, removed with everything in it afterwards,
// and small file helpers.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

// Owns one temporary directory for the lifetime of the object. Member helpers take bare names and
// resolve them inside that directory, while the free functions take complete paths. Contents pass
// through in binary mode, a write replaces what the file held, and reading a file that cannot be
// opened gives an empty result, just like an empty file.
class ScratchDir {
public:
    ScratchDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qvt415-XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        // mkdtemp needs a NUL-terminated, writable buffer because it overwrites the six X
        // characters in place with the name it picked.
        buf.push_back(0);
        char* p = ::mkdtemp(buf.data());
        mPath = p ? p : "";
    }
    ~ScratchDir() {
        std::error_code ec;
        // The error_code overload reports a failed removal through ec, so the filesystem error
        // does not throw out of the destructor.
        if (!mPath.empty()) std::filesystem::remove_all(mPath, ec);
    }
    // A copy would hold the same path, and whichever object died first would delete the directory
    // under the other.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return mPath; }
    std::string file(const std::string& name) const { return mPath + "/" + name; }
    // Names of everything in the folder (hidden ones included), sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(mPath, ec)) out.push_back(e.path().filename().string());
        // Directory iteration order is unspecified, so sorting lets tests compare against a fixed
        // list.
        std::sort(out.begin(), out.end());
        return out;
    }
    void write(const std::string& name, const std::string& bytes) const {
        // The temporary stream closes at the end of this statement, so the bytes are flushed
        // before the caller goes on.
        std::ofstream(file(name), std::ios::binary) << bytes;
    }
    bool exists(const std::string& name) const {
        std::error_code ec;
        return std::filesystem::exists(file(name), ec);
    }
    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The lines of a file, split at LF.
    std::vector<std::string> lines(const std::string& name) const {
        std::vector<std::string> out;
        std::istringstream in(read(name));
        std::string l;
        while (std::getline(in, l)) out.push_back(l);
        // "a\n\nb\n" gives "a", "", "b": blank lines are kept, but the final LF adds no extra
        // entry.
        return out;
    }

private:
    std::string mPath;
};

inline std::vector<unsigned char> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeAll(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}
