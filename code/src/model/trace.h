// The trace manager: the one trace being converted and the body of the
// Display file.
//
// TraceLord holds the settings that describe the trace (packed in a settings
// buffer), its measurement definition, the lengths of the data array and of
// the display, the save time and one or two vectors of complex float32
// points. It reads and writes the Display-file body, rebuilds the settings
// buffer from the global parameter objects when a trace is assembled from
// another format, replaces the data from an ASCII list, and hands out the x
// axis and the number of points every writer outputs.
//
// Status values: 0 success; 1 a bad "Vector Header:" identification or a
// settings read error; 26 a bad file header, identification, settings buffer
// or checksum, a too-new version, a missing data array on writing, or a
// write error.
#pragma once

#include <cstdint>

#include "model/disp_m.h"
#include "model/rtc.h"
#include "model/trclayout.h"
#include "streams/outp.h"

class xAxisT;

// What the second vector holds.
enum ERefID : int16_t { eEmpty = 0, eRefGraph = 1, eRpmData = 2 };

class TraceMgr {
public:
    TraceMgr();
    ~TraceMgr();
    TraceMgr(const TraceMgr&) = delete;
    TraceMgr& operator=(const TraceMgr&) = delete;

    // A whole Display file: common header, body, settings; the settings are
    // applied to the global parameter objects.
    short readTraceDataFile(socket& so);
    short writeTraceDataFile(socket& so);
    // Sends a Display file built in memory by writeTraceDataFile to out;
    // a failed write is logged and gives 26.
    short sendImage(memPrt& image, socket& out);
    short readTraceDataFile(socket* so) { return so ? readTraceDataFile(*so) : 26; }
    short writeTraceDataFile(socket* so) { return so ? writeTraceDataFile(*so) : 26; }

    // One vector: "Vector Header:", 32 header words, header checksum,
    // "Vector Data:", the points. On reading, *data receives a new array of
    // tArryLen points (word 0 of them read, the rest zero); word 0 may be
    // less than tArryLen only on the sweep, RPM, tracked-order and
    // waterfall-slice axes, whose writers output word 0 points.
    short readVecData(socket& so, float** data, int32_t* vecHd);
    short writeVecData(socket& so, float* data, int32_t* vecHd);

    // Rebuilds the settings buffer from the global parameter objects.
    void stuffBuf();
    // Reads the settings buffer back into the global parameter objects and
    // commits them: 0 success, 1 failure.
    short unStuffBuf();
    // Reads the leading descriptive fields of the settings buffer (form,
    // version header, group, lengths, measurement definition); 0 when they
    // were all there.
    short setInfo();
    // The leading fields of the settings buffer, both directions (non-zero
    // write).
    void serializeLeadingFields(short dir);
    // 1 when the buffer's settings version is not newer than ours, else 0.
    short validateBufferVersion();
    // Makes the averaging settings agree with the data that was read.
    void adjustAvgCnt();
    // tMeasGp, tMd, tArryLen and tDispLen from display A's parameters.
    void generateDisplayInfo();
    // A fresh settings buffer from the current parameters with the given
    // save time; the trace array is dropped (the vector headers stay).
    void prepForData(const time1& t);

    // Copies 32 header words into the trace (which 0) or second vector's
    // header.
    void setVecHeader(const int32_t* hdr, short which);
    // Installs n points into a new array of tArryLen points (which 0 the
    // trace, otherwise the second vector).
    void setData(const float* data, short n, short which);
    // One trace record of a waterfall file: header, then the points.
    short loadWfTrace(socket& so);
    // Replaces the trace data from an ASCII list: 0 ok, 1 failure.
    short doLoad(const char* name);

    // A new x axis for the current measurement (the caller deletes it), or
    // null for an x-axis kind that has none.
    xAxisT* makeXAxis();
    // Number of points a writer outputs; never more than tArryLen nor than
    // the trace array holds.
    short getPtsToExtract();
    // Deletes both arrays.
    void dropData();
    // Range checks of what was loaded into display A's kLive entries and of
    // the lengths: 0 when everything can be used.
    short checkLoadedSettings();

    short getDispLen() const { return tDispLen; }
    int32_t getArrayLen() const { return tArryLen; }
    // Points allocated in the trace and second-vector arrays.
    int32_t getDataLen() const { return mTrcDatP ? mTrcLen : 0; }
    int32_t getRefDataLen() const { return mRefDatP ? mRefLen : 0; }
    float* getData() { return mTrcDatP; }
    float* getRefData() { return mRefDatP; }
    const time1& getTime() const { return mTimeOfSave; }
    // Word idx (0..31) of the trace (which 0) or second vector header; 0
    // for an index outside the header.
    int32_t getVecHdrField(short idx, short which = 0) const;
    // The trace is a waterfall time slice.
    bool isSlice() const { return tMd.x_axis == 11; }
    short getMeasGroup() const { return tMeasGp; }
    MEASDEF& getMeasDef() { return tMd; }
    short getValRf() const { return valRf; }
    void setValRf(short v) { valRf = v; }
    bool isOld410File() const { return tIsOld410File != 0; }
    memPrt* getSettingsBuf() { return tbuf; }
    void setArrayLen(int32_t n) { tArryLen = n; }
    void setDispLen(short n) { tDispLen = n; }

    memPrt* tbuf;
    short valRf;
    time1 mTimeOfSave;
    float* mTrcDatP;
    float* mRefDatP;
    short tMeasGp;
    short tDispLen;
    int32_t tArryLen;
    MEASDEF tMd;
    short tIsOld410File;
    short tOld410XType;
    int32_t mTrcVecHd[trcLayout::kVecHeaderWords];
    int32_t mRefVecHd[trcLayout::kVecHeaderWords];

    static const short HeaderFlagVersion;
    static const char headStrFmt[];
    static char head[20];

    // Capacity of the settings buffer.
    static constexpr int32_t kSettingsBufSize = 1024;
    // Most points one vector may hold (header word 0 is an int16).
    static constexpr int32_t kMaxPoints = 32767;
    // Largest Display file: common header, settings identifier, length,
    // buffer and checksum, valRf, and two vectors of the most points (each
    // identifier, header, checksum, identifier, data).
    static constexpr long kMaxFileBytes =
        23 + 16 + 4 + kSettingsBufSize + 1 + 2 + 2 * (14 + 128 + 4 + 12 + 8L * kMaxPoints);

private:
    // Points allocated in mTrcDatP and mRefDatP: tArryLen may change after
    // an array was made, so every access is bounded by these.
    int32_t mTrcLen = 0;
    int32_t mRefLen = 0;

    // Reads the settings block of the body into tbuf: 0 ok.
    short readSettingsBlock(socket& so);
    // unStuffBuf; `check` adds the range checks of a file's settings.
    short unStuff(bool check);
};

extern TraceMgr TraceLord;
