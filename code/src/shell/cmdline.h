// The argument stream of the option manager: the words of the
// initialization file first, then the command line, delivered as switch
// letters with their values and as plain arguments.
#pragma once

#include <string>
#include <utility>
#include <vector>

// An argument list built from words, for callers that drive the option pass
// without a real command line (the library, the fuzz harness); the texts
// stay writable for it. argc is held to what a short counts.
class ArgList {
public:
    explicit ArgList(std::vector<std::string> words) : mWords(std::move(words)) {
        for (std::string& w : mWords) mPtrs.push_back(&w[0]);
        mPtrs.push_back(nullptr);
    }
    short argc() const { return static_cast<short>(mWords.size() < 32767 ? mWords.size() : 32767); }
    char** argv() { return mPtrs.data(); }

private:
    std::vector<std::string> mWords;
    std::vector<char*> mPtrs;
};

class CCommandLine {
public:
    // Codes returned by fetchArg besides the switch letters.
    static constexpr int kEnd = -1;
    static constexpr char kPlainArg = ' ';
    static constexpr char kBadArg = '?';

    // flgStr lists the switch letters, each followed by "+" if it takes a
    // value. iniFile may be null (no initialization file is read).
    CCommandLine(short argc, char** argv, const char* flgStr, const char* iniFile);
    ~CCommandLine() = default;
    CCommandLine(const CCommandLine&) = delete;
    CCommandLine& operator=(const CCommandLine&) = delete;

    // Appends the words of the file to the initialization arguments; a
    // missing or unreadable file adds nothing.
    void parseIniFile(const char* iniFile);
    // Appends the white-space-separated words of str to args.
    static void buildArgcArgv(const char* str, std::vector<std::string>& args);

    // The next item: kEnd at the end, kPlainArg for a plain argument (its
    // text in optionalStr), a letter of the flag string for a switch
    // (optionalStr = its value or null), kBadArg for an unknown letter or a
    // missing value (optionalStr points at the offending letter). A lone "/"
    // or "-" gives 0. The texts stay valid and writable for the life of the
    // object.
    int fetchArg(char*& optionalStr);

    void fillOutError(short err, const char* problemStr);
    const char* getErrStr() const { return mRetErrStr; }
    short getErrorId() const { return mErrorId; }
    short iniArgCount() const { return static_cast<short>(mIniArgs.size()); }

    // True for an argument that names a path from the root: it begins with
    // "/", holds a further "/", and its first component is an existing
    // directory. Such an argument is never a switch.
    static bool isRootedPath(const char* s);

private:
    std::vector<std::string>& activeList() { return mDoingIni ? mIniArgs : mArgs; }
    bool isSwitch(std::size_t index);
    void useUpArg();

    char mRetErrStr[100];
    short mErrorId = 0;
    std::size_t mCurIndex = 0;
    std::size_t mCurOffset = 1;
    std::string mFlgStr;
    std::vector<std::string> mIniArgs;
    // A copy of argv, element 0 the program name; values are changed in
    // place by the caller, never argv itself.
    std::vector<std::string> mArgs;
    bool mDoingIni = false;
    // Index in mArgs of the "--" that ends the switches (it is skipped, and
    // no switch before it takes it or what follows as a value), or
    // mArgs.size() when there is none.
    std::size_t mSwitchesEnd = 0;
};
