#include "model/fft_m.h"

#include <cmath>

const float oct3Flist[kOct3Count] = {
    40000.0f, 32000.0f, 25000.0f, 20000.0f, 16000.0f, 12500.0f, 10000.0f, 8000.0f, 6300.0f, 5000.0f,
    4000.0f,  3150.0f,  2500.0f,  2000.0f,  1600.0f,  1250.0f,  1000.0f,  800.0f,  630.0f,  500.0f,
    400.0f,   315.0f,   250.0f,   200.0f,   160.0f,   125.0f,   100.0f,   80.0f,   63.0f,   50.0f,
    40.0f,    31.5f,    25.0f,    20.0f,    16.0f,    12.5f,    10.0f,    8.0f,    6.3f,    5.0f,
    4.0f,     3.15f,    2.5f,     2.0f,     1.6f,     1.25f,    1.0f,     0.8f,    0.63f,   0.5f,
    0.4f,     0.315f,   0.25f,    0.2f,     0.16f,    0.125f,   0.1f,     0.08f,   0.063f,  0.05f,
    0.04f,    0.0315f,  0.025f,   0.02f,    0.016f,   0.0125f,  0.01f,    0.008f,  0.0063f,
};
const float octEdgeList[3] = {0.70710677f, 0.8908987f, 0.97153193f};
const short octLenList[3] = {1, 3, 12};

const double CWinLord::sFixedNEP[5] = {1.0, 3.770164, 1.5, 2.00435613, 2.009160082};
const short CWinLord::sEnumToDspWinMap[10] = {0, 1, 2, 3, 4, 5, 0, 5, 5, 5};

double getNonAnsiCenter(short k) { return 32000.0 / std::pow(2.0, k); }

double getOctF(short k, short lower, short mode) {
    auto at = [](int i) -> double {
        if (i < 0) i = 0;
        if (i >= kOct3Count) i = kOct3Count - 1;
        return oct3Flist[i];
    };
    switch (mode) {
    case 0:
        return at(3 * k + 1);
    case 1:
        return lower ? at(3 * k + 2) : at(3 * k);
    default:
        return getNonAnsiCenter(k) * 1.12246886 * (lower ? 0.72782658864811 : 1.3739536526928);
    }
}

double octPt2F(short, short) { return 0.0; }
double octEdge2F(short, short) { return 0.0; }
short getSweepNpts(short, short) { return 0; }
double getSweepFmul(short, short, double) { return 1.0; }
double getSweepFinc(short, short, long) { return 0.0; }
bool SweepIsDown(short, short) { return false; }
double sweepLeftF(short) { return 0.0; }
double sweepPt2F(short, short) { return 0.0; }
short getOTLines(short, short, short& shift) {
    shift = 0;
    return 0;
}
short CWinLord::getDspWinId(EDispChID, EPaoIndex) { return 0; }
double CWinLord::getNEP(EDispChID) { return 1.0; }
