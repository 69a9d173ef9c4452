// The program entry of the game client and its helpers: the single-instance guard, crash reporting, the service
// region from the command line, the engine and the folder layout, the application object and its window, then
// start-up, the main loop and shut-down in a fixed order. Main thread, before any other thread of the program.
#pragma once

#include <string>

#include "winbase.h"
#include "windef.h"

class CAppClientMain;

// The single-instance object's name; the patch launcher tests for it too.
constexpr const char* CLIENT_INSTANCE_NAME = "Quellar_Taluvesta";

// The client's run: 0 after a normal run, 1 when the client could not start (a second instance, no application
// object), after its message box.
int WinMain(HINSTANCE hInstance, HINSTANCE hPrevious, char* pcCommandLine, int iShowCommand);

// Makes the "CrashLog" folder beside the executable and installs the process crash report
// "CrashLog\crash[yyyy_mm_dd][Time hh mm].log" with the start text.
bool InitCrashReporting();
// The two texts of the crash report for a start time: "Start Time: ..." with the version, and the log name.
void MakeCrashReportTexts(const SYSTEMTIME& kTime, std::string& kStartText, std::string& kLogName);

// Sets the service region from the first region word found in the command line (case-sensitive, in a fixed
// order of words, anywhere in the text), only while the region is not set yet. True.
bool ParseServiceRegion(const char* pcCommandLine);
// The region code a command line selects: 3 German ... 8 Turkish, 2 for none of the words.
int32_t GetServiceRegionOfCommandLine(const char* pcCommandLine);

// The screen settings when absent, then the application object; null when it cannot be made.
CAppClientMain* CreateClientApplication();
