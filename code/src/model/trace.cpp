// The trace manager (see model/trace.h).
#include "model/trace.h"

#include <cstring>

const short TraceMgr::HeaderFlagVersion = -1;
const char TraceMgr::headStrFmt[] = "plat%d pao%d";
char TraceMgr::head[20] = {0};

TraceMgr::TraceMgr()
    : tbuf(new memPrt(kSettingsBufSize)), valRf(eEmpty), mTrcDatP(nullptr), mRefDatP(nullptr),
      tMeasGp(0), tDispLen(0), tArryLen(0), tMd{}, tIsOld410File(0), tOld410XType(0), mTrcVecHd{},
      mRefVecHd{} {
    get_time_date(mTimeOfSave);
}

TraceMgr::~TraceMgr() {
    delete tbuf;
    delete[] mTrcDatP;
    delete[] mRefDatP;
}

int32_t TraceMgr::getVecHdrField(short idx, short which) const {
    if (idx < 0 || idx >= 32) return 0;
    return which ? mRefVecHd[idx] : mTrcVecHd[idx];
}
