// Program entry: reads the options and either shows a help screen or runs
// the conversion. Exit code 0 on success, 1 after any error.
#include "shell/optmgr.h"

int main(int argc, char** argv) {
    initializeSettings();
    short n = argc > 32767 ? static_cast<short>(32767) : static_cast<short>(argc);
    COptionMgr* mgr = new COptionMgr(n, argv, "qvt415.ini");
    int rc;
    if (mgr->mProcessState != COptionMgr::eNoErr) {
        rc = 1;
    } else if (mgr->mNFiles != 1 && mgr->mNFiles != 2) {
        mgr->showHelp();
        rc = 0;
    } else {
        rc = mgr->doWork() ? 1 : 0;
    }
    delete mgr;
    return rc;
}
