// Readers of the older model's settings lists. Display files of the older
// model carry their settings in a fixed layout of their own; these readers
// take it apart field by field into display A's parameter objects (display B
// where a field names it), translating the codes that differ. The older
// form is only read, never written.
#pragma once

#include "streams/outp.h"

// Older list headings, by index: 0 "Debug List", 1 "Meas Settings:",
// 2 "View Settings:", 3 "Source Settings:", 4 "Limit Setings:",
// 5 "Input Settings:", 6 "Trigger Settings:", 7 "General System Settings:".
constexpr short kQv410Headings = 8;
extern const char* const qv410ListHeadings[kQv410Headings];

// Reads and checks the heading of older list `id` and its version (left in
// paoVer's kStopped slot): 0 for versions 3 and 4, else 1 after logging why.
short grabHeader(socket* so, short id);

// The six older lists, in the order they follow each other in the buffer.
// Each returns 0 on success and 1 on failure (logged), including a buffer
// that ends inside the list.
short SerializeQv410MsList(memPrt* so);
short SerializeQv410VwList(memPrt* so);
// A current-form file list follows when the view list's version is above 3.
short SerializeQv410FileList(memPrt* so);
short SerializeQv410SrcList(memPrt* so);
short SerializeQv410InpList(memPrt* so);
short SerializeQv410TrgList(memPrt* so);

// Reads the six older-form lists from the settings buffer at its current
// position, in file order (measurement, view, file, source, input, trigger
// list), and ORs their results: 0 success, 1 failure. A failing list does
// not stop the lists after it, unless the buffer has ended.
short readOldSettings(memPrt& buf);
