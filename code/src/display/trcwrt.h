// The trace writer: writes instrument Display files and is the base of every
// writer that outputs trace data. It creates the writer for an output type,
// turns the user's column and unit options into per-column view and unit
// settings, and computes the value of one column at one point.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/axis.h"
#include "model/filekind.h"
#include "model/options.h"
#include "model/trcopts.h"
#include "model/units.h"
#include "streams/flwrt.h"

class CFileReader;

// A requested column list holds at most kMaxInCols entries, its end marker
// included (the /C list of the option record). The expanded list needs room
// for two columns per requested one (the Nyquist and Nichols views).
constexpr int kMaxInCols = 20;
constexpr int kMaxOutCols = 2 * kMaxInCols;

class CTraceWriter : public CFileWriter {
public:
    CTraceWriter();
    ~CTraceWriter() override;

    // A new writer for an output type, or null when the type has none. The
    // reader is the waterfall reader when a waterfall is written as UFF.
    // Defined with the run loop's pairing of readers and writers
    // (shell/optmgr.cpp), which knows the writers of every format.
    static CTraceWriter* create(CFileKinds::EFileType type, CFileReader* reader);

    // Writes the trace as a Display file; with a /Q file its data replace
    // the trace's values first.
    short spit(const char* fileName) override;

    // Remembers the name of the ASCII data file (/Q); 0.
    short setAsciiDataFileName(const char* asciiFN);

    // Expands the requested columns iCol (ended by eEndCol) into oCol (at
    // most kMaxOutCols entries, ended by eEndCol) and gives each output
    // column its encoded units in oUnit. Leaves display A's view and units
    // as it found them.
    void setColAndUnitOptions(EColOptions* oCol, short* oUnit, const EColOptions* iCol,
                              EUnitOptions uops);
    // Value of column colID at the point dataP (real, imaginary) of index
    // `index` in the units `encodedUnits`; index -1 suppresses the j-omega
    // conversion. Changes display A's view and units to the column's.
    float getViewVal(EColOptions colID, const float* dataP, short encodedUnits, short index);

    // What the values of one column are computed with. Nothing in it
    // changes from point to point, so a writer takes it once per column.
    struct ColumnCalc {
        EColOptions col = eEndCol;
        float scale = 1.0f;  // scaleFactor in the column's view and units
        short cnvrtPwr = 0;  // power of j-omega of the transducer conversion
        UnitConversion conv;
    };
    // Sets display A's view and units to the column's (as getViewVal does)
    // and takes what its values are computed with.
    ColumnCalc prepareColumn(EColOptions colID, short encodedUnits);
    // getViewVal of a column prepared with prepareColumn.
    float columnVal(const ColumnCalc& c, const float* dataP, short index);
    // columnVal of the points 0 to n - 1 of data (real, imaginary pairs)
    // into out, in order.
    void columnVals(const ColumnCalc& c, const float* data, int32_t n, float* out);
    // Factor applied to the raw complex point: transducer factor, PSD
    // normalisation and peak-unit scaling of display A.
    float scaleFactor();

protected:
    // Points of the trace a writer outputs: what the display shows, never
    // more than the trace array holds; 0 without trace data.
    static int32_t pointsToWrite();
    // Logs "No data to extract"; 1, the status of a writer without points.
    static short noDataToExtract();
    // Opens the output (appending when set) and makes the trace's x axis in
    // mXAxis: 0, or 1 when the output cannot be opened.
    short openOutput(const char* fileName);
    // Takes the x values of points 0 to n - 1 from the x axis at once, for
    // xAt (at most 32767 of them: points are indexed by short). The axis
    // reads its settings once instead of once per point.
    void takeXValues(int32_t n);
    // x value of point i as the x axis gives it (0 without an axis).
    double xAt(int32_t i) {
        if (i >= 0 && static_cast<size_t>(i) < mXVals.size()) return mXVals[static_cast<size_t>(i)];
        return mXAxis ? mXAxis->xAxisVal(static_cast<short>(i)) : 0.0;
    }
    // Deletes the x axis made by openOutput and gives the writer's status:
    // result, or 1 when result is 0 but the output cannot be completed. On
    // success the output is committed; otherwise finish discards it.
    short endOutput(short result);

    float mUPhaseRef;
    float mWrap;
    std::string mAsciiInFile;  // empty when there is none
    xAxisT* mXAxis;
    std::vector<double> mXVals;  // see takeXValues
};
