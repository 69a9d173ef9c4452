/*
 * Brings the launcher's own files up to date in one pass: the server's list is fetched into the
 * temporary folder and compared with the local list, the trust decision is made, and each changed
 * file is then downloaded, checked and copied. Init has to come first, because the later steps
 * build their paths from the folders it sets. IsUpdateTrusted sets m_bUseSignature, which
 * UpdateOneFile reads to decide whether a file needs a valid signature. The pass ends by
 * committing the list or by leaving the new launcher program in the temporary folder for the
 * updater.
 */
#include "CUpdateMgr.h"

#include <windows.h>

#include "CFileCompareResult.h"
#include "CMessageConvertSystem.h"
#include "CPatchConfig.h"
#include "CPatchListSet.h"
#include "CPatchLogger.h"
#include "PatchAssertReport.h"
#include "PatchCompress.h"
#include "PatchPath.h"
#include "PatchProcess.h"

namespace
{
// The message box blocks until the user closes it, so the log line is written only afterwards.
void UpdateReport(const std::string& kKey, bool bMessageBox)
{
    const std::string kText = CMessageConvertSystem::GetInstance().ConvertError(kKey);
    if (bMessageBox)
        MessageBoxA(nullptr, kText.c_str(), GetProgramFileName().c_str(), MB_OK);
    CPatchLogger::GetInstance().Log(LOG_ERORR, kText);
}
} // namespace

CUpdateMgr::CUpdateMgr(const std::string& kInstanceName, const std::string& kUpdaterName)
    : m_kInstanceName(kInstanceName), m_kUpdaterName(kUpdaterName)
{
    CPatchLogger::GetInstance().SetFileLogging(true);
}

bool CUpdateMgr::Init()
{
    const CPatchConfig& kConfig = CPatchConfig::GetInstance();
    m_kGameFolder = kConfig.GetGameFolder();
    if (m_kGameFolder.empty())
        m_kGameFolder = kConfig.GetGameFolder();
    if (m_kGameFolder.empty())
        return false;
    // The game folder must end with a separator, since names are simply appended to it: "D:/Game/"
    // gives "D:/Game/downtemps/".
    m_kTempFolder = m_kGameFolder + "downtemps/";
    m_kLocalListPath = m_kGameFolder + kConfig.GetLauncherListLocalPath();
    return true;
}

bool CUpdateMgr::CheckLauncherUpdate()
{
    if (!Init())
    {
        UpdateReport("Not Game Install", true);
        return true;
    }
    const CPatchConfig& kConfig = CPatchConfig::GetInstance();
    bool bOpened = false;
    for (int iAttempt = 0; iAttempt < 3 && !bOpened; ++iAttempt)
    {
        bOpened = m_kConnect.OpenServer(kConfig.GetServerAddress(), kConfig.GetUserName(), kConfig.GetPassword(),
                                        kConfig.GetPort(), false);
        if (!bOpened)
            m_kConnect.Disconnect();
    }
    if (!bOpened)
    {
        UpdateReport("Sever Connect", true);
        return false;
    }
    const std::string kServerList = m_kTempFolder + kConfig.GetLauncherListName();
    if (!m_kConnect.DownloadFileLogged(kConfig.GetLauncherListRemotePath(), kServerList))
    {
        m_kConnect.Disconnect();
        return false;
    }
    CPatchListSet kLists;
    kLists.SetServerList(kServerList);
    kLists.SetLocalList(m_kLocalListPath);
    if (!kLists.LoadLists(false) && !kLists.BuildLists())
    {
        m_kConnect.Disconnect();
        return false;
    }
    CFileCompareResult kPending;
    if (!kLists.GetPendingResult(kPending))
    {
        m_kConnect.Disconnect();
        DeleteFolderTree(m_kTempFolder);
        return false;
    }
    // The order of the operands matters: IsUpdateTrusted sets m_bUseSignature and loads the
    // signatures that VerifyFile then uses on the list. This runs before any launcher file is
    // downloaded.
    if (!IsUpdateTrusted() || (m_bUseSignature && !m_kSignature.VerifyFile(kConfig.GetLauncherListName(), kServerList)))
    {
        m_kConnect.Disconnect();
        UpdateReport("Launcher Update Unverified", true);
        return false;
    }
    const bool bAllDone = ApplyLauncherUpdate(kPending);
    m_kConnect.Disconnect();
    if (!bAllDone)
    {
        // Nothing is committed, so the next start tries the missing files again.
        UpdateReport(m_bUseSignature ? "Launcher Update Unverified" : "Launcher Update", m_bUseSignature);
        return false;
    }

    // Only new and different entries count, compared by exact name; a deleted entry with the
    // launcher's name does not start the updater.
    const std::string kOwnName = kConfig.GetOwnExeName();
    bool bLauncherChanged = false;
    for (uint32_t i = 0; i < kPending.GetNewFilelistCount(); ++i)
        bLauncherChanged = bLauncherChanged || kPending.GetNew(i).m_kName == kOwnName;
    for (uint32_t i = 0; i < kPending.GetDifferentFilelistCount(); ++i)
        bLauncherChanged = bLauncherChanged || kPending.GetDifferent(i).m_kName == kOwnName;
    if (!bLauncherChanged)
    {
        // Every changed file is in place already: record the list here; the updater would find nothing to do.
        if (!kLists.CommitServerList())
            PatchAssertReport("UpdateMgr", __LINE__, "bCheck");
        // On the updater path this folder must stay, because it holds the new launcher program.
        DeleteFolderTree(m_kTempFolder);
        return false;
    }
    if (!StartUpdater())
    {
        // The new launcher waits in the temporary folder; the next start tries again.
        UpdateReport("Launcher Patch", true);
        CPatchLogger::GetInstance().Log(LOG_ERORR, m_kUpdaterCommandLine);
        return false;
    }
    return true;
}

bool CUpdateMgr::IsUpdateTrusted()
{
    // Cleared first, so a result from an earlier call cannot linger; over a verified connection it
    // stays false and the files are not checked against signatures.
    m_bUseSignature = false;
    if (m_kConnect.IsVerifiedSecure())
        return true;
    if (!m_kSignature.LoadPublicKeyFromSettings(CPatchConfig::GetInstance().GetSettingFilePath()))
        return false;
    const CPatchConfig& kConfig = CPatchConfig::GetInstance();
    const std::string kSignatureName = kConfig.GetLauncherListName() + ".sig";
    const std::string kLocalSignature = m_kTempFolder + kSignatureName;
    if (!m_kConnect.DownloadFileLogged(kConfig.GetLauncherUpdateDir() + kSignatureName, kLocalSignature) ||
        !m_kSignature.LoadSignatures(kLocalSignature))
        return false;
    m_bUseSignature = true;
    return true;
}

bool CUpdateMgr::UpdateOneFile(const FileInfoEntry& kEntry)
{
    const CPatchConfig& kConfig = CPatchConfig::GetInstance();
    const std::string& kName = kEntry.m_kName;
    const std::string kTempFile = m_kTempFolder + kName;
    // The listed size is unsigned, so widening keeps it non-negative: 4294967295 stays that value
    // and does not become -1, for which DownloadAndExtract would use the general list cap.
    if (!DownloadAndExtract(kConfig.GetLauncherUpdateDir() + kName, kTempFile, m_kConnect, int64_t(kEntry.m_uiSize)))
    {
        PatchAssertReport("UpdateMgr", __LINE__, "bCheck");
        return false;
    }
    if (m_bUseSignature && !m_kSignature.VerifyFile(kName, kTempFile))
    {
        // An unsigned or altered file is neither installed nor left for the updater.
        DeleteFileA(kTempFile.c_str());
        CPatchLogger::GetInstance().Log(
            LOG_ERORR, CMessageConvertSystem::GetInstance().ConvertError("Launcher Update Unverified") + " : " + kName);
        return false;
    }
    // The running launcher program stays in the temporary folder for the updater.
    if (kName == kConfig.GetOwnExeName())
        return true;
    if (!CopyFileEnsured(kTempFile, m_kGameFolder + "Bin/" + kName))
    {
        PatchAssertReport("UpdateMgr", __LINE__, "bCheck");
        return false;
    }
    // StartUpdater runs this program from "Bin/", so the fresh copy is prepared here.
    if (kName == m_kUpdaterName)
        MakeProgramRunnable(m_kGameFolder + "Bin/" + kName);
    return true;
}

bool CUpdateMgr::ApplyLauncherUpdate(const CFileCompareResult& kResult)
{
    if (kResult.IsEmpty())
        return true;
    bool bAll = true;
    // UpdateOneFile stands on the left of &&, so it runs even after a failure: with results true,
    // false, true all three files are tried and bAll ends false.
    for (uint32_t i = 0; i < kResult.GetNewFilelistCount(); ++i)
        bAll = UpdateOneFile(kResult.GetNew(i)) && bAll;
    for (uint32_t i = 0; i < kResult.GetDifferentFilelistCount(); ++i)
        bAll = UpdateOneFile(kResult.GetDifferent(i)) && bAll;
    // Deletions run even when a download failed, and a failed deletion is only logged and leaves
    // the result as it is.
    for (uint32_t i = 0; i < kResult.GetDeleteFileListCount(); ++i)
    {
        const std::string kPath = m_kGameFolder + "Bin/" + kResult.GetDeleted(i).m_kName;
        if (!DeleteFileA(kPath.c_str()))
            PatchAssertReport("UpdateMgr", __LINE__, "bCheck");
    }
    return bAll;
}

bool CUpdateMgr::StartUpdater()
{
    const std::string kName = m_kInstanceName.empty() ? std::string("Launcher") : m_kInstanceName;
    // The second argument is one string joined by "|": instance name "Launcher" and program
    // "A.exe" give "Launcher|A.exe".
    const std::vector<std::string> kArgs = {m_kGameFolder + "Bin/" + m_kUpdaterName,
                                            kName + "|" + CPatchConfig::GetInstance().GetOwnExeName()};
    // Stored before the start, so CheckLauncherUpdate can log it when both attempts fail.
    m_kUpdaterCommandLine = JoinCommandLine(kArgs);
    m_kUpdaterProcess = StartProcess(kArgs, std::string());
    if (!m_kUpdaterProcess)
        m_kUpdaterProcess = StartProcess(kArgs, std::string());
    return bool(m_kUpdaterProcess);
}
