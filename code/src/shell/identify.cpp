#include "shell/identify.h"

#include "sdf/sdfrd.h"
#include "streams/disk_m.h"

namespace {

using K = CFileKinds;

CIdentity found(K::EFileType type) {
    CIdentity id;
    id.result = eIdOk;
    id.type = type;
    return id;
}

K::EFileType typeOfHeader(QV415filetype t) {
    switch (t) {
    case TraceFile: return K::eTraceFl;
    case CapArbFile: return K::eCapture_ArbFl;
    case WaterFallFile: return K::eWaterFallFl;
    case SettingsFile: return K::eSettingFl;
    default: return K::eUnknownType;
    }
}

// A test recognises its kind from the first n bytes at head and fills id.

// Display, Capture/Arb, Waterfall and Setting files of both models.
bool instrumentFile(const unsigned char* head, unsigned long n, CIdentity& id) {
    const QV415filetype t = commonHeaderType(head, n);
    if (t == unknownFileType) return false;
    id = found(typeOfHeader(t));
    return true;
}

// A multi-disk file: its first piece holds an instrument header behind the
// multi-disk header.
bool multiDiskFile(const unsigned char* head, unsigned long n, CIdentity& id) {
    switch (diskHeaderStart(head, n)) {
    case eNoDiskHeader:
        return false;
    case eLaterDisk:
        id.result = eIdOutOfSequence;
        return true;
    case eFirstDisk:
    default:
        if (!instrumentFile(head + MultiDiskHeader::kSize, n - MultiDiskHeader::kSize, id))
            id.result = eIdBadMultiDiskHeader;
        id.multiDisk = true;
        return true;
    }
}

bool sdfFile(const unsigned char* head, unsigned long n, CIdentity& id) {
    K::EFileType t = K::eUnknownType;
    if (!CSdfReader::isSdfHead(head, n, t)) return false;
    id = found(t);
    return true;
}

// Every kind's test, in the order they are tried. A new kind of input adds
// its test (next to its reader) here.
using IdTest = bool (*)(const unsigned char* head, unsigned long n, CIdentity& id);
const IdTest kIdTests[] = {instrumentFile, multiDiskFile, sdfFile};

}  // namespace

CIdentity identifyHead(const unsigned char* head, unsigned long n) {
    CIdentity id;
    if (!head) return id;
    if (n > kIdHeadSize) n = kIdHeadSize;
    for (IdTest test : kIdTests)
        if (test(head, n, id)) return id;
    return id;
}

CIdentity identifyPort(userdiskPrt& port) {
    unsigned char head[kIdHeadSize] = {};
    unsigned long n = 0;
    port.setOffset(0);
    while (n < kIdHeadSize && port.getBytes(head + n, 1) == 0) ++n;
    CIdentity id = identifyHead(head, n);
    if (id.multiDisk) {
        // The instrument header of a multi-disk file may reach onto the
        // next disk: it is read through the port in multi-disk mode.
        port.setOffset(0);
        id.result = eIdBadMultiDiskHeader;
        id.type = K::eUnknownType;
        QV415filetype t = unknownFileType;
        if (port.makeMultiDisk() == 0 && SerializeFileHeader(port, t, 0) == 0) id = found(typeOfHeader(t));
        id.multiDisk = true;
    }
    port.setOffset(0);
    return id;
}
