// Readers of the older model's settings lists.
#pragma once

class memPrt;

// Reads the six older-form lists from the settings buffer at its current
// position, in file order (measurement, view, file, source, input, trigger
// list), into display A's kLive entries: 0 success, 1 failure. Each reader
// logs its own failures.
short readOldSettings(memPrt& buf);
