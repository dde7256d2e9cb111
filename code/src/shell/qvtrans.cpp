// Program entry: reads the options and either shows a help screen or runs
// the conversion. Exit code 0 on success, 1 after any error.
#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "base/errlog.h"
#include "base/platform.h"
#include "shell/optmgr.h"
#include "shell/usage.h"
#include "streams/safeout.h"

namespace {

// An interrupted run leaves no partial output: the output in progress is
// undone, then the signal takes its usual course.
extern "C" void onTerminatingSignal(int sig) {
    abandonPendingOutputs();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void catchTerminatingSignals() {
    // Besides the interrupts: a screen whose reader went away (SIGPIPE) and
    // a file size limit reached (SIGXFSZ) end the program just as abruptly.
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ}) {
        struct sigaction old;
        // A signal ignored by whoever started us (nohup) stays ignored.
        if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        struct sigaction sa = {};
        sa.sa_handler = onTerminatingSignal;
        sigemptyset(&sa.sa_mask);
        ::sigaction(sig, &sa, nullptr);
    }
}

}  // namespace

int main(int argc, char** argv) {
    platform::openClosedStandardStreams();
    catchTerminatingSignals();
    // The conventions users try first, recognised only as the whole first
    // argument.
    if (argc >= 2 && std::strcmp(argv[1], "--help") == 0) {
        writeUsage(COptionMgr::eNoFile, 0, verNo);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--version") == 0) {
        elog << scrnOnly << versionLine() << endl;
        return 0;
    }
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
