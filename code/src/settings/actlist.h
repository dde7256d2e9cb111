// The parameter table: the global parameter objects that other modules
// read by name.
#pragma once

#include "settings/action.h"
#include "settings/actionl.h"

// Read by the compound kinds (settings/actionl.cpp). The constructor of
// binDelayAct converts its time to bins through spanAct, fftBaseStat,
// fftLineStat and startAct of its display, so those must be defined before
// the binDelayAct objects (histoLen, forceLength, ch1Delay, ch2Delay).
extern enumParAction fftBaseStat[2];
extern enumParAction fftLineStat[2];
extern spanActType spanAct[2];
extern startFreqAction startAct[2];
extern enumParAction modeOctStat[2];
extern srcSineAmp srcAmpAct1;
extern srcSineAmp srcAmpAct2;
extern srcSineAmp srcOffAct;
extern srcSweptAmp sweepMaxSource;
extern srcSweptAmp sweepAmp;
extern enumParAction sweepRampOn;
