// The banner and the help screens.
#pragma once

// Program version shown in the banner.
extern const char VerNoStr[];

// The banner line: build date, build time and the program version.
const char* bannerLine();

// Writes the banner and the help screen: the general screen when a file name
// was given or no output type is set (outFileType -2), otherwise the screen
// of that output type; verNo is the platform-code version shown on the
// Display-file screen. Text lines go to the screen only.
void writeUsage(short outFileType, short nFiles, const char* verNo);
