#include "settings/dummydump.h"

#include <initializer_list>

#include "base/errlog.h"
#include "settings/startup.h"
#include "streams/outp.h"

void dummydump(socket& so, short listID, const char* const* header, std::size_t nHeader,
               short whGrp, short ch) {
    if (listID < 0 || listID >= kListCount || header == nullptr) return;
    // The lists with displays are always shown for display A.
    if (twoChLst[listID]) ch = 0;

    const short n = listCnt[listID];
    for (short ix = 0; ix < n; ++ix) {
        if (static_cast<std::size_t>(ix) >= nHeader) break;
        const char* label = header[ix];
        if (label == nullptr || label[0] == '\0') continue;
        const paoElem& e = MainPAOlist[listID][ix];
        if (e.grp != 0 && (e.grp & whGrp) == 0) continue;

        // The registered object itself: for winBncFrcExp[1], registered on its
        // own, next(0) would step back to element 0.
        paramActionObj* obj = (ch != 0 && e.chs) ? e.pao->next(1) : e.pao;
        const char* value = obj->getStr(kLive);

        // Label and value, cut to the text room of the line buffer.
        char line[kDumpLineText + 3];
        std::size_t len = 0;
        for (const char* part : {label, value}) {
            if (part == nullptr) continue;
            while (*part != '\0' && len < kDumpLineText) line[len++] = *part++;
        }
        line[len] = '\0';

        // The measurement line also goes to the screen.
        if (listID == measLst && ix == 0) elog << scrnOnly << line << endl;

        line[len++] = '\r';
        line[len++] = '\n';
        so.sendBytes(line, len);
    }
}
