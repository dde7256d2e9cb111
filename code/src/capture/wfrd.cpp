#include "capture/wfrd.h"

#include "model/trace.h"

// Reading waterfall files is not available yet: every fetch fails.
short CWaterFallReader::fetch(const char*) {
    mTrcsToRead = 0;
    return 1;
}

short CWaterFallReader::fetchNextTrc() {
    if (mTrcsToRead <= 0 || !mSoc) return 1;
    --mTrcsToRead;
    return TraceLord.loadWfTrace(*mSoc);
}
