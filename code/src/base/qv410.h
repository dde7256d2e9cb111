// Assertion reporter and the lender of the one large scratch buffer.
#pragma once

#include <cstddef>

// Reports a failed internal check as two lines (expression + " FAILED: ",
// then file + " line " + line) and lets processing continue.
void MyAssert(const char* expr, const char* file, short line);

constexpr std::size_t kBigBuffSize = 32768;
// Lends the scratch buffer (kBigBuffSize bytes). A second request while it is
// lent is reported and served with a buffer of its own, never the same one.
void* takeBigBuff();
void releaseBigBuff(void* buf);

// The scratch buffer for the length of a scope, given back on every path.
class CBigBuffLoan {
public:
    CBigBuffLoan() : mP(takeBigBuff()) {}
    ~CBigBuffLoan() { releaseBigBuff(mP); }
    CBigBuffLoan(const CBigBuffLoan&) = delete;
    CBigBuffLoan& operator=(const CBigBuffLoan&) = delete;
    void* get() const { return mP; }

private:
    void* mP;
};

// Hooks of the instrument side; they do nothing here.
void PrepRoll(short, short, short);
void RollBack();
