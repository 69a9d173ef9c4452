// CselfupdaterApp: the updater program's start-up. It splits the argument text into the launcher's
// single-instance name and the launcher's program text ("Launcher|<launcher file name>"), and runs the dialog.
// Threads: the program's one thread. Failure: "CmdLine TokenNum" for a wrong number of arguments.
#pragma once

#include <string>
#include <vector>

class CselfupdaterDlg;

class CselfupdaterApp
{
public:
    // Splits the text behind the program name ("Launcher Launcher.exe" when empty) at "|" (quotes '"', escape
    // '\'), and when that gives one token, at blanks.
    static std::vector<std::string> SplitArguments(const std::string& kArguments);
    // Runs the update for the argument text with the dialog given; returns false (the program then ends).
    bool InitInstance(const std::string& kArguments, CselfupdaterDlg& kDialog);
};
