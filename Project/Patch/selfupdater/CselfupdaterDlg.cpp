/*
 * Replaces the launcher program and starts it again, all within OnInitDialog, which turns a
 * failure at any step into the same message box. ReplaceLauncher first waits for the launcher's
 * named object to vanish, then compares the downloaded list with the local one, and goes on only
 * if the requested program is among the pending entries. Copying, recording the list, deleting the
 * download folder and restarting follow in that order.
 */
#include "CselfupdaterDlg.h"

#include <windows.h>

#include <vector>

#include "CFileCompareResult.h"
#include "CMessageConvertSystem.h"
#include "CPatchConfig.h"
#include "CPatchListSet.h"
#include "CPatchLogger.h"
#include "PatchPath.h"
#include "PatchProcess.h"

bool CselfupdaterDlg::OnInitDialog()
{
    const bool bReplaced = ReplaceLauncher();
    if (!bReplaced)
    {
        const std::string kText = CMessageConvertSystem::GetInstance().ConvertError("Launcher Patch");
        MessageBoxA(nullptr, kText.c_str(), GetProgramFileName().c_str(), MB_OK);
    }
    CMessageConvertSystem::Destroy();
    return bReplaced;
}

bool CselfupdaterDlg::WaitForInstanceEnd(const std::string& kLockName, uint32_t& uiWaited) const
{
    for (;;)
    {
        HANDLE hMutex = CreateMutexA(nullptr, FALSE, kLockName.c_str());
        // Creation also succeeds when the object exists, so the last error tells the two cases
        // apart; it is read before CloseHandle can change it.
        const bool bExisted = GetLastError() == ERROR_ALREADY_EXISTS;
        // The handle is closed on every round, otherwise this process would itself keep the object
        // alive and the next round would find it again.
        if (hMutex != nullptr)
            CloseHandle(hMutex);
        if (hMutex != nullptr && !bExisted)
            return true;
        // The object is probed before the limit is tested: a limit of 300 gives probes at 0, 100,
        // 200 and 300 ms.
        if (uiWaited >= m_uiWaitLimit)
            return false;
        Sleep(100);
        uiWaited += 100;
    }
}

bool CselfupdaterDlg::ReplaceLauncher()
{
    const std::string kBaseName = m_kInstanceName.empty() ? std::string("Launcher") : m_kInstanceName;
    CPatchConfig& kConfig = CPatchConfig::GetInstance();
    kConfig.LoadConnectSettings();
    const std::string kTempFolder = kConfig.GetTempFolder();
    const std::string kGameFolder = kConfig.GetGameFolder();
    if (kGameFolder.empty())
        return false;

    // Nothing is touched before the launcher of this installation has ended.
    const std::string kLockName = MakeInstanceLockName(kBaseName, kGameFolder);
    uint32_t uiWaited = 0;
    if (!WaitForInstanceEnd(kLockName, uiWaited))
        return false;
    // A second look after a pause notices a launcher that has come up again. The pause counts
    // towards the same limit, so with a limit of 1000 or less the second wait probes just once.
    Sleep(1000);
    uiWaited += 1000;
    if (!WaitForInstanceEnd(kLockName, uiWaited))
        return false;

    CPatchListSet kLists;
    kLists.SetServerList(kTempFolder + kConfig.GetLauncherListName());
    kLists.SetLocalList(kGameFolder + kConfig.GetLauncherListLocalPath());
    if (!kLists.BuildLists())
        return false;
    CFileCompareResult kPending;
    kLists.GetPendingResult(kPending);

    // The launcher's file name is the program text up to its first blank; it must be a bare file name, since it
    // comes from the command line and is joined to the game folder.
    std::vector<std::string> kArgs;
    size_t uiStart = 0;
    while (uiStart < m_kLauncherText.size())
    {
        const size_t uiBlank = m_kLauncherText.find(' ', uiStart);
        const size_t uiEnd = uiBlank == std::string::npos ? m_kLauncherText.size() : uiBlank;
        // A run of blanks gives empty pieces, which are skipped.
        if (uiEnd > uiStart)
            kArgs.push_back(m_kLauncherText.substr(uiStart, uiEnd - uiStart));
        uiStart = uiEnd + 1;
    }
    if (kArgs.empty() || !IsSafeListName(kArgs[0]) || kArgs[0].find('/') != std::string::npos)
        return false;
    const std::string kName = kArgs[0];
    bool bListed = false;
    for (uint32_t i = 0; i < kPending.GetNewFilelistCount() && !bListed; ++i)
        bListed = kPending.GetNew(i).m_kName == kName;
    for (uint32_t i = 0; i < kPending.GetDifferentFilelistCount() && !bListed; ++i)
        bListed = kPending.GetDifferent(i).m_kName == kName;
    // A program that is neither new nor different in the downloaded list ends the update before
    // any file is changed.
    if (!bListed)
        return false;

    const std::string kTarget = kGameFolder + "Bin/" + kName;
    if (!CopyFileEnsured(kTempFolder + kName, kTarget))
        return false;
    MakeProgramRunnable(kTarget);
    // Reached only after a successful copy, so a failed one leaves the local list and the download
    // folder as they were.
    kLists.CommitServerList();
    DeleteFolderTree(kTempFolder);

    // The restart uses the full path; the remaining arguments are passed on unchanged.
    kArgs[0] = kTarget;
    CPatchLogger::GetInstance().Log(LOG_WORK, JoinCommandLine(kArgs));
    m_kLauncherProcess = StartProcess(kArgs, std::string());
    if (!m_kLauncherProcess)
        m_kLauncherProcess = StartProcess(kArgs, std::string());
    return bool(m_kLauncherProcess);
}
