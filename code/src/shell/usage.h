// The banner and the help screens.
#pragma once

#include <string>

// Program version shown in the banner.
extern const char VerNoStr[];

// The banner line: build date, build time and the program version.
const char* bannerLine();

// The line of --version: "qvt415 2.10 (built Mar 19 1999)", from the
// version text and the build date of the banner.
std::string versionLine();

// Writes the banner and the help screen: the general screen when a file name
// was given or no output type is set (outFileType -2), otherwise the screen
// of that output type; verNo is the platform-code version shown on the
// Display-file screen. Text lines go to the screen only.
void writeUsage(short outFileType, short nFiles, const char* verNo);
