// The entry points of the library. Each call but QV415_SETERRORLOGFILE
// builds an option manager from a short argument list (the program name,
// then the file name), runs one operation and destroys the manager; the
// loaded display stays in the shared model between calls.
#include <memory>
#include <string>
#include <vector>

#include "base/errlog.h"
#include "lib/dllmgr.h"
#include "lib/qvt415.h"
#include "shell/cmdline.h"
#include "shell/optmgr.h"

#define QV415_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

const char kProgramName[] = "rododa";

// The settings registry orders its lists once, before the first call.
void ensureStarted() {
    static bool started = false;
    if (!started) {
        initializeSettings();
        started = true;
    }
}

// The program name and the file; "--" keeps a name that begins with "/"
// or "-" from being read as a switch.
ArgList fileArgs(const char* fileName) {
    std::vector<std::string> words{kProgramName};
    if (fileName) {
        words.push_back("--");
        words.push_back(fileName);
    }
    return ArgList(std::move(words));
}

// The common frame: an option manager over the arguments, one operation.
// A manager that refused its arguments (a log file that is the input) runs
// nothing.
template <class Op> short withManager(ArgList args, Op op) {
    ensureStarted();
    std::unique_ptr<CDllOptionMgr> mgr(new CDllOptionMgr(args.argc(), args.argv()));
    if (mgr->mProcessState != COptionMgr::eNoErr) return 1;
    return op(*mgr);
}

}  // namespace

QV415_EXPORT int16_t QV415_CMDLINE(const char* cmd) {
    ensureStarted();
    gHasDisplayLoaded = 0;
    elog.clear();
    std::vector<std::string> words{kProgramName};
    CCommandLine::buildArgcArgv(cmd ? cmd : "", words);
    ArgList args(std::move(words));
    std::unique_ptr<COptionMgr> mgr(new COptionMgr(args.argc(), args.argv(), nullptr));
    // An option error does not stop the run; a log file that would
    // overwrite an input does.
    if (mgr->mProcessState == COptionMgr::eBadOutFile) return 1;
    return mgr->doWork();
}

QV415_EXPORT int16_t QV415_GETINFO(const char* fileName, CDllFileInfoHeader* info) {
    gHasDisplayLoaded = 0;
    if (!info) return 1;
    return withManager(fileArgs(fileName), [info](CDllOptionMgr& m) { return m.fillFileInfoHeader(info); });
}

QV415_EXPORT int16_t QV415_LOADDISPLAY(const char* fileName) {
    gHasDisplayLoaded = 0;
    const short r = withManager(fileArgs(fileName), [](CDllOptionMgr& m) { return m.loadDisplay(); });
    gHasDisplayLoaded = r == 0 ? 1 : 0;
    return r;
}

QV415_EXPORT int16_t QV415_LOADWATERFALL(const char* fileName, short channel, short index) {
    gHasDisplayLoaded = 0;
    const short r = withManager(fileArgs(fileName), [channel, index](CDllOptionMgr& m) {
        return m.loadWaterfallDisplay(channel == 'B' || channel == 'b' ? 'B' : 'A', index);
    });
    gHasDisplayLoaded = r == 0 ? 1 : 0;
    return r;
}

namespace {

short readDisplay(const CDllDataRequest* req, char* buf, std::size_t bufSize) {
    return withManager(fileArgs(nullptr), [&](CDllOptionMgr& m) -> short {
        if (!gHasDisplayLoaded) {
            elog << "No Display file is loaded" << endl;
            return 1;
        }
        if (!req || !buf) return 1;
        return m.readDisplayData(req, buf, bufSize);
    });
}

short readCapture(const char* fileName, char* buf, std::size_t bufSize) {
    gHasDisplayLoaded = 0;
    if (!buf) return 1;
    return withManager(fileArgs(fileName), [&](CDllOptionMgr& m) { return m.readCaptureData(buf, bufSize); });
}

}  // namespace

QV415_EXPORT int16_t QV415_READDISPLAYDATA(const CDllDataRequest* req, char* buf) {
    return readDisplay(req, buf, CDllOptionMgr::kUnsized);
}

QV415_EXPORT int16_t QV415_READDISPLAYDATA_N(const CDllDataRequest* req, char* buf, size_t bufSize) {
    return readDisplay(req, buf, bufSize);
}

QV415_EXPORT int16_t QV415_SETERRORLOGFILE(const char* name) {
    ensureStarted();
    // An instrument or SDF file is never taken as the log file: the next
    // call would empty it.
    if (COptionMgr::probeFileKind(name) != COptionMgr::eKindNone) {
        elog << COptionMgr::sErrStrings[COptionMgr::eBadErrLogFile] << ' ' << name << endl;
        return 1;
    }
    return elog.setFileName(name);
}

QV415_EXPORT int16_t QV415_READCAPTUREDATA(const char* fileName, char* buf) {
    return readCapture(fileName, buf, CDllOptionMgr::kUnsized);
}

QV415_EXPORT int16_t QV415_READCAPTUREDATA_N(const char* fileName, char* buf, size_t bufSize) {
    return readCapture(fileName, buf, bufSize);
}
