// Frequency grids that are not uniform: octave and fractional-octave bands,
// swept-sine points, order-track lines, and the window bookkeeping of the
// displays. Everything reads the global parameter objects of a display in
// the slot it is given; nothing here keeps state of its own.
#pragma once

#include <cstdint>

#include "settings/action.h"

// Display of a parameter pair: 0 display A, 1 display B.
enum EDispChID { eDispA = 0, eDispB = 1 };

// Third-octave centre frequencies, 40 kHz (index 0) down to 0.0063 Hz (68).
constexpr short kOct3Count = 69;
extern const float oct3Flist[kOct3Count];
// Lower-edge factor and bands per octave by band mode (0 full, 1 third,
// 2 twelfth).
extern const float octEdgeList[3];
extern const short octLenList[3];

// Exact centre of octave k: 32000 / 2^k.
double getNonAnsiCenter(short k);
// Centre frequency of octave-display point bin of display dch; 0.0 beyond
// the last band.
double octPt2F(short bin, short dch);
// Lower edge of point bin; past the last band, the upper edge of the top
// band.
double octEdge2F(short bin, short dch);
// Edge band frequency of octave k in band mode `mode`: the lowest band when
// `lower` is set, else the highest.
double getOctF(short k, short lower, short mode);

// Swept sine. Any idx other than 0 reads display A's sweep, which both
// displays share.
short getSweepNpts(short dch, short idx);
double getSweepFmul(short dch, short idx, double n);
double getSweepFinc(short dch, short idx, long n);
bool SweepIsDown(short dch, short idx);
double sweepLeftF(short dch);
double sweepPt2F(short dch, short bin);

// Number of order-track lines; shift is how far 1024 is shifted right to
// give the array length.
short getOTLines(short dch, short idx, short& shift);

class CWinLord {
public:
    // Display-window id of the display's window: 0..4 the fixed windows,
    // 5 force, 6 exponential.
    static short getDspWinId(EDispChID dch, EPaoIndex idx);
    // Noise-equivalent bandwidth of the display's window, in bins.
    static double getNEP(EDispChID dch);

    static const double sFixedNEP[5];
    static const short sEnumToDspWinMap[10];
};
