// The kinds of file the program reads and writes.
#pragma once

#include <cstdint>

struct CFileKinds {
    enum EFileType : int16_t {
        eNoFile = -2,
        eUnknownType = -1,
        eTraceFl = 0,
        eCapture_ArbFl = 1,
        eWaterFallFl = 2,
        eSettingFl = 3,
        eAsciiFl = 4,
        eSDF_v2Fl = 5,
        eSDF_v3Fl = 6,
        eCaptureFl = 7,
        eArbSrcFl = 8,
        eUffFl = 9,
        eMatFl = 10
    };

    // One bit per EFileType value.
    enum EBFFileType : uint16_t {
        bfNone = 0,
        bfTraceFl = 0x1,
        bfCapture_ArbFl = 0x2,
        bfWaterFallFl = 0x4,
        bfSettingFl = 0x8,
        bfAsciiFl = 0x10,
        bfSDF_v2Fl = 0x20,
        bfSDF_v3Fl = 0x40,
        bfCaptureFl = 0x80,
        bfArbSrcFl = 0x100,
        bfUffFl = 0x200,
        bfMatFl = 0x400
    };
};
