/*
 * Splits initialization-file words and command-line words into switches and plain arguments, one
 * per call of fetchArg. The constructor copies argv, finds the "--" and reads the file. After
 * that, a word index and an offset within the word hold the position, and an offset of 1 means the
 * word has not been started.
 */
#include "shell/cmdline.h"

#include <sys/stat.h>

#include <cstring>
#include <fstream>

namespace {

const char* const sErrStrs[] = {"No Error", "Invalid option: ", "Missing Parameter for option: "};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

CCommandLine::CCommandLine(short argc, char** argv, const char* flgStr, const char* iniFile)
    : mFlgStr(flgStr ? flgStr : "") {
    for (short i = 0; i < argc; ++i) mArgs.emplace_back(argv[i] ? argv[i] : "");
    // "--" on the command line ends the switches; it is not delivered.
    mSwitchesEnd = mArgs.size();
    for (std::size_t i = 1; i < mArgs.size(); ++i)
        if (mArgs[i] == "--") {
            mSwitchesEnd = i;
            break;
        }
    fillOutError(0, nullptr);
    if (iniFile) parseIniFile(iniFile);
    mDoingIni = !mIniArgs.empty();
    // The file's words start at 0; on the command line, element 0 is the program name.
    mCurIndex = mDoingIni ? 0 : 1;
}

void CCommandLine::parseIniFile(const char* iniFile) {
    std::ifstream in(iniFile);
    if (!in) return;
    std::string line;
    while (std::getline(in, line)) buildArgcArgv(line.c_str(), mIniArgs);
}

void CCommandLine::buildArgcArgv(const char* str, std::vector<std::string>& args) {
    if (!str) return;
    const char* p = str;
    for (;;) {
        while (*p && isBlank(*p)) ++p;
        if (!*p) break;
        const char* w = p;
        while (*p && !isBlank(*p)) ++p;
        args.emplace_back(w, static_cast<std::size_t>(p - w));
    }
}

void CCommandLine::fillOutError(short err, const char* problemStr) {
    if (err < 0 || err > 2) err = 0;
    mErrorId = err;
    std::string s = sErrStrs[err];
    if (problemStr) s += problemStr;
    // Longer texts are cut to 99 characters to leave room for the terminator.
    std::size_t n = s.size() < sizeof mRetErrStr - 1 ? s.size() : sizeof mRetErrStr - 1;
    std::memcpy(mRetErrStr, s.data(), n);
    mRetErrStr[n] = 0;
}

bool CCommandLine::isRootedPath(const char* s) {
    if (!s || s[0] != '/') return false;
    // For "/tmp/x" the directory "/tmp" is tested. "/a" has no second slash and stays a switch.
    const char* second = std::strchr(s + 1, '/');
    if (!second) return false;
    std::string first(s, static_cast<std::size_t>(second - s));
    struct stat st;
    return stat(first.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CCommandLine::isSwitch(std::size_t index) {
    const std::string& s = activeList()[index];
    // The "--" itself still counts as a switch here, which keeps a switch before it from taking it
    // as a value.
    if (!mDoingIni && index > mSwitchesEnd) return false;
    if (s.empty() || (s[0] != '/' && s[0] != '-')) return false;
    return !isRootedPath(s.c_str());
}

void CCommandLine::useUpArg() {
    ++mCurIndex;
    mCurOffset = 1;
}

int CCommandLine::fetchArg(char*& optionalStr) {
    mErrorId = 0;
    if (mDoingIni && mCurIndex >= mIniArgs.size()) {
        mDoingIni = false;
        mCurIndex = 1;
        mCurOffset = 1;
    }
    std::vector<std::string>& list = activeList();
    optionalStr = nullptr;
    if (!mDoingIni && mCurIndex == mSwitchesEnd && mCurOffset == 1) useUpArg();
    if (mCurIndex >= list.size()) return kEnd;

    std::string& s = list[mCurIndex];
    // Past offset 1 the word is already known to be a switch and its remaining letters are being
    // read.
    if (mCurOffset == 1 && !isSwitch(mCurIndex)) {
        optionalStr = &s[0];
        useUpArg();
        return kPlainArg;
    }

    char* text = &s[0];
    std::size_t at = mCurOffset;
    char c = at < s.size() ? text[at] : 0;
    ++mCurOffset;
    // For a lone "-" c is 0, and strchr then finds the terminator of the flag string, so 0 is
    // returned rather than kBadArg.
    const char* f = std::strchr(mFlgStr.c_str(), c);
    if (!f) {
        optionalStr = text + at;
        fillOutError(1, optionalStr);
        useUpArg();
        return kBadArg;
    }
    // With flags "ab+", "-ab5" gives a, then b with value "5"; "-b 5" takes the next word; "-b -5"
    // is a missing value. The next word comes from the active list only, so the file's last switch
    // cannot take a command-line word.
    if (c != 0 && f[1] == '+') {
        if (mCurOffset < s.size()) {
            optionalStr = text + mCurOffset;
            useUpArg();
        } else if (mCurIndex + 1 < list.size() && !isSwitch(mCurIndex + 1)) {
            optionalStr = &list[mCurIndex + 1][0];
            useUpArg();
            useUpArg();
        } else {
            optionalStr = text + at;
            fillOutError(2, optionalStr);
            useUpArg();
            return kBadArg;
        }
        return c;
    }
    if (mCurOffset >= s.size()) useUpArg();
    return c;
}
