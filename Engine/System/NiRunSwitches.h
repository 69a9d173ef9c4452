// NiRunSwitches: the TALUVESTA_ switches of a run, read and set in one place.
//
// The programs' developer conveniences and test hooks (a scripted command, a screenshot, the login server and
// port, headless windows) are environment variables named TALUVESTA_*, which the programs a program starts
// inherit. Code above the platform layers reads and sets them only through this class. Any thread may read; set
// them at start-up, before other threads read them. Nothing fails: an unset switch reads as null.
#pragma once

class NiRunSwitches
{
public:
    // The switch's text, or null when it is unset. The text stays valid until the switch is set again.
    static const char* GetText(const char* pcName);
    // Sets the switch for this program and the programs it starts from now on; false for an invalid name.
    static bool Set(const char* pcName, const char* pcValue);
};
