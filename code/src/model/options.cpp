#include "model/options.h"

// Constant-initialized, so that the records hold their defaults before any
// start-up code runs.
constexpr CCapArbInfo gDefaultCapArb = {2, 1, 19, {0, 0}, {}, 0};
CCapArbInfo gCapArbInfo = gDefaultCapArb;

constexpr CAsciiInfo gDefaultAscii = {1, 1, 1, "%14.6e", " ", {eXCol, eViewCol, eEndCol}, {-1, -1, -1}, 0, 0, 0, -1, "", ""};
CAsciiInfo gAsciiInfo = gDefaultAscii;

CModalInfo gModalInfo = {"", 0, 0, "", 0, 0, 0};

char verNo[5] = "218";
const char defaultVerNo[] = "218";
const char seps[3] = {' ', ',', '\t'};
