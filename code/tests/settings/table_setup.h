// Start-up of the parameter table for the settings tests: the registry is
// initialized once per test program (as main does before any option), and
// every list can be put back to its defaults (as before each input file).
#pragma once

#include "settings/startup.h"

inline void initializeTableOnce() {
    static const bool done = [] {
        InitialLord.initialize();
        return true;
    }();
    (void)done;
}

inline void resetAllLists() {
    for (short l = filterLst; l <= fileLst; ++l) {
        SlotMoveAnActList(kDead, kLive, l, 2);
        CommitActList(l, 2);
    }
}
