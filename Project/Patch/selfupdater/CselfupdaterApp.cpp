/*
 * Cuts the updater's argument text into two tokens, hands them to the dialog as instance name and
 * launcher text, and runs the whole update inside the dialog's OnInitDialog call.
 */
#include "CselfupdaterApp.h"

#include <windows.h>

#include "CselfupdaterDlg.h"
#include "TokenizeCommandLine.h"

std::vector<std::string> CselfupdaterApp::SplitArguments(const std::string& kArguments)
{
    const std::string kText = kArguments.empty() ? std::string("Launcher Launcher.exe") : kArguments;
    std::vector<std::string> kTokens;
    TokenizeCommandLine(kText, kTokens, "|", "", "\"", "\\");
    // Text with a bar keeps its blanks, so "Launcher|patchlauncher --fresh" stays two tokens and
    // the second carries the launcher's own arguments.
    if (kTokens.size() == 1)
        TokenizeCommandLine(kText, kTokens, " ", "", "\"", "\\");
    return kTokens;
}

bool CselfupdaterApp::InitInstance(const std::string& kArguments, CselfupdaterDlg& kDialog)
{
    const std::vector<std::string> kTokens = SplitArguments(kArguments);
    if (kTokens.size() != 2)
    {
        MessageBoxA(nullptr, "CmdLine TokenNum", "selfupdater", MB_OK);
        return false;
    }
    kDialog.SetInstanceName(kTokens[0]);
    kDialog.SetLauncherText(kTokens[1]);
    kDialog.OnInitDialog();
    return false;
}
