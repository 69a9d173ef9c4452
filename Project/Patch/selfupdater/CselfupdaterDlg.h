// CselfupdaterDlg: the updater's work, done while its dialog initialises. It waits until the launcher has ended
// (its single-instance object is gone, at most the wait limit), copies the new launcher program from the download
// folder "downtemps/" over the old one in "Bin/", records the launcher list, removes the download folder and
// starts the launcher again. The window itself belongs to the dialog layer; this class is its logic and shows
// its one message through MessageBoxA.
// The single-instance name is specific to the installation: the given base name plus a hash of the game folder
// (MakeInstanceLockName), as the launcher creates it.
// Threads: the updater's one thread. Failure: ReplaceLauncher answers false; OnInitDialog reports "Launcher Patch".
#pragma once

#include <cstdint>
#include <string>

#include "PatchProcess.h"

class CselfupdaterDlg
{
public:
    void SetInstanceName(const std::string& kName) { m_kInstanceName = kName; }
    void SetLauncherText(const std::string& kText) { m_kLauncherText = kText; }
    // The longest wait for the launcher's end, in milliseconds (60000 unless set).
    void SetWaitLimit(uint32_t uiMilliseconds) { m_uiWaitLimit = uiMilliseconds; }

    // Runs ReplaceLauncher and shows the error text of "Launcher Patch" when it fails. Returns its result.
    bool OnInitDialog();
    bool ReplaceLauncher();

    // The handle of the restarted launcher, NULL when none (tests).
    HANDLE GetLauncherProcess() const { return m_kLauncherProcess.Get(); }

private:
    // Waits until the named object can be created by this process; false after the remaining wait limit.
    bool WaitForInstanceEnd(const std::string& kLockName, uint32_t& uiWaited) const;

    std::string m_kInstanceName;
    std::string m_kLauncherText;
    uint32_t m_uiWaitLimit = 60000;
    CProcessHandle m_kLauncherProcess;
};
