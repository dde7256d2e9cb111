/*
 * One run of calls serves both reading and writing, so the order of these calls is the file layout
 * and must not change.
 */
#include "capture/capfile.h"

namespace capfile {

short SerializeDesc(socket& s, short dir, CCapArbInfo& info, int16_t& bufType) {
    short r = 0;
    r |= le::i16(s, dir, info.mLenKpts);
    r |= le::i16(s, dir, info.mBase);
    r |= le::i16(s, dir, info.mSampleFreq);
    r |= le::i16(s, dir, info.mChRng[0]);
    r |= le::i16(s, dir, info.mChRng[1]);
    r |= info.mTime.Serialize(s, dir);
    r |= le::i16(s, dir, info.mHasTach);
    r |= le::i16(s, dir, bufType);
    return r ? 1 : 0;
}

}  // namespace capfile
