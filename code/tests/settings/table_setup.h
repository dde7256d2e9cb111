// Start-up of the parameter table for the settings tests: the registry is
// initialized once per test program, as main does before any option. Lists
// go back to their defaults with resetAllLists(), as before each input file.
#pragma once

#include "settings/startup.h"

inline void initializeTableOnce() {
    static const bool done = [] {
        InitialLord.initialize();
        return true;
    }();
    (void)done;
}
