/*
 * Lends out one static buffer and serves a heap buffer instead while that one is out. Each buffer
 * taken has to go back through releaseBigBuff, which tells the two kinds apart by address.
 */
#include "base/qv410.h"

#include <algorithm>
#include <vector>

#include "base/errlog.h"

namespace {

alignas(16) char bigBuff[kBigBuffSize];
short bigBuffInUse = 0;

// Buffers handed out while bigBuff was lent; freed by releaseBigBuff.
std::vector<char*>& extraBuffs() {
    static std::vector<char*> v;
    return v;
}

}  // namespace

void MyAssert(const char* expr, const char* file, short line) {
    elog.setLog(3);
    elog << expr << " FAILED: " << endl;
    elog << file << " line " << static_cast<unsigned long>(static_cast<unsigned short>(line)) << endl;
}

void* takeBigBuff() {
    if (bigBuffInUse) {
        MyAssert("!bigBuffInUse", "..\\CODE\\SRC\\QV410", 41);
        // The empty parentheses zero this buffer; bigBuff comes back with whatever its last holder
        // left.
        char* extra = new char[kBigBuffSize]();
        extraBuffs().push_back(extra);
        return extra;
    }
    bigBuffInUse = 1;
    return bigBuff;
}

void releaseBigBuff(void* buf) {
    if (buf == bigBuff) {
        bigBuffInUse = 0;
        return;
    }
    // A pointer not in the list is ignored.
    auto& v = extraBuffs();
    auto it = std::find(v.begin(), v.end(), static_cast<char*>(buf));
    if (it != v.end()) {
        delete[] *it;
        v.erase(it);
    }
}

void PrepRoll(short, short, short) {}
void RollBack() {}
