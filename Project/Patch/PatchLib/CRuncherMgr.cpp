/*
 * Brings an installed game up to the server's version and starts it. CreatePatchInfo sets the
 * paths, connects and compares the file lists into m_kCompareResult; UpdateFiles then works that
 * result off, and StartGame launches the client. The work is grouped by folder, so that a folder's
 * archive is opened and closed once for all its files. Each download passes through
 * DownloadUnzipFile, while the client programs take an extra check in InstallClientProgram.
 * m_bSuccess gathers download failures across folders, and m_kListSet records what has been
 * installed.
 */
#include "CRuncherMgr.h"

#include <windows.h>

#include <fstream>
#include <vector>

#include "CFileInfoList.h"
#include "CFileinfoListLauncher.h"
#include "CMessageConvertSystem.h"
#include "CPackingMgr.h"
#include "CPatchConfig.h"
#include "CPatchLogger.h"
#include "PatchAssertReport.h"
#include "PatchCompress.h"
#include "PatchPath.h"
#include "PatchProcess.h"
#include "PatchPrograms.h"

namespace
{
const int s_iRuncherConnectAttempts = 4;
const char* const s_apcRuncherClientPrograms[] = {"Bin/gameclient.bin", "Bin/Qindo.bin"};

// Changes only A to Z, so the result does not depend on the locale and other bytes stay as they
// are.
std::string RuncherLower(std::string kText)
{
    for (char& c : kText)
        c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return kText;
}

// Reports the opening separately, because an empty file and a missing one both give an empty word.
std::string RuncherFirstWord(const std::string& kPath, bool& bOpened)
{
    std::ifstream kIn(kPath, std::ios::binary);
    bOpened = kIn.is_open();
    std::string kWord;
    if (bOpened)
        kIn >> kWord;
    return kWord;
}
} // namespace

// These paths are only starting values; InitPaths replaces them once the game folder is known.
CRuncherMgr::CRuncherMgr()
{
    CPatchLogger::GetInstance().SetFileLogging(true);
    m_kBaseFolder = "c:/patch/taluve/";
    m_kClientListPath = m_kBaseFolder + "ClientFileInfo.dat";
    m_kServerListName = "version.bin";
    m_kServerUpdateFolder = "/Patch/Update/";
    m_kServerListPath = m_kServerUpdateFolder + m_kServerListName;
    m_kTempFolder = m_kBaseFolder + "downtemps/";
}

CRuncherMgr::~CRuncherMgr()
{
    if (m_bArchiveOpen)
        m_kPackArchive.Close();
}

void CRuncherMgr::LogError(const std::string& kKey, const std::string& kDetail) const
{
    const std::string kText = CMessageConvertSystem::GetInstance().ConvertError(kKey);
    CPatchLogger::GetInstance().Log(LOG_ERORR, kDetail.empty() ? kText : kText + " :" + kDetail);
}

void CRuncherMgr::LogMessage(int iLevel, const std::string& kKey, const std::string& kDetail) const
{
    const std::string kText = CMessageConvertSystem::GetInstance().Convert(kKey);
    CPatchLogger::GetInstance().Log(iLevel, kDetail.empty() ? kText : kText + " :" + kDetail);
}

void CRuncherMgr::ShowError(const std::string& kKey) const
{
    const std::string kText = CMessageConvertSystem::GetInstance().ConvertError(kKey);
    MessageBoxA(nullptr, kText.c_str(), GetProgramFileName().c_str(), MB_OK);
}

// Derives every path from the game folder and hands both list paths to m_kListSet, so it has to
// run before any list is loaded. Without a game folder it changes nothing.
bool CRuncherMgr::InitPaths()
{
    const CPatchConfig& kConfig = CPatchConfig::GetInstance();
    const std::string kGame = kConfig.GetGameFolder();
    if (kGame.empty())
        return false;
    m_kBaseFolder = kGame;
    m_kClientListPath = m_kBaseFolder + kConfig.GetClientListPath();
    m_kTempFolder = kGame + "downtemps/";
    m_kServerUpdateFolder = kConfig.GetUpdateDir();
    m_kServerListName = kConfig.GetVersionFileName();
    m_kServerListPath = kConfig.GetVersionFilePath();
    m_kListSet.SetServerList(m_kTempFolder + m_kServerListName);
    m_kListSet.SetLocalList(m_kClientListPath);
    return true;
}

bool CRuncherMgr::CreatePatchInfo()
{
    if (!InitPaths())
    {
        // Without an installation every path would be relative to wherever the program runs.
        ShowError("Not Game Install");
        return false;
    }
    const CPatchConfig& kConfig = CPatchConfig::GetInstance();
    bool bOpened = false;
    // Up to four attempts; each failed one is disconnected and followed by a pause of 10 ms, so
    // the next starts from a closed connection.
    for (int iAttempt = 0; iAttempt < s_iRuncherConnectAttempts && !bOpened; ++iAttempt)
    {
        bOpened = m_kConnect.OpenServer(kConfig.GetServerAddress(), kConfig.GetUserName(), kConfig.GetPassword(),
                                        kConfig.GetPort(), false);
        if (!bOpened)
        {
            m_kConnect.Disconnect();
            Sleep(10);
        }
    }
    if (!bOpened)
    {
        ShowError("Sever Connect");
        return false;
    }
    // GetServerFileInfo leaves the result untouched when the versions match, so it must be empty
    // beforehand; UpdateFiles reads an empty result as "nothing to do".
    m_kCompareResult.Clear();
    if (GetServerFileInfo(m_kCompareResult))
        return true;
    ShowError("Create Patch Info");
    return false;
}

bool CRuncherMgr::GetServerFileInfo(CFileCompareResult& kResult)
{
    const CPatchConfig& kConfig = CPatchConfig::GetInstance();
    const std::string kServerHead = m_kTempFolder + kConfig.GetVersionHeadFileName();
    // Equal heads end the check without the full list. A head that cannot be downloaded is no
    // error: the full comparison below decides instead.
    if (m_kConnect.DownloadFileLogged(kConfig.GetVersionHeadFilePath(), kServerHead) &&
        IsSameVersionHead(kServerHead, m_kBaseFolder + kConfig.GetClientListHeadPath()))
        return true;

    if (!m_kConnect.DownloadFileLogged(m_kServerListPath, m_kTempFolder + m_kServerListName))
    {
        LogError("Sever File info");
        return false;
    }
    // LoadLists reads the local list from disk, so the scan of the installed files has to be
    // written there first.
    CreateClientFileInfo();
    // With true, deletions are applied to the local list and leave the pending work, so the result
    // copied below holds new and different files only.
    if (!m_kListSet.LoadLists(true))
    {
        LogError("File info Compare");
        return false;
    }
    // The return value is not needed: false means that nothing is pending, which is a success
    // here.
    m_kListSet.GetPendingResult(kResult);
    return true;
}

bool CRuncherMgr::IsSameVersionHead(const std::string& kServerHead, const std::string& kLocalHead)
{
    bool bServerOpened = false;
    bool bLocalOpened = false;
    const std::string kServerWord = RuncherFirstWord(kServerHead, bServerOpened);
    const std::string kLocalWord = RuncherFirstWord(kLocalHead, bLocalOpened);
    // Both files must have opened; otherwise two missing heads would compare equal as empty words
    // and the update would be skipped.
    return bServerOpened && bLocalOpened && kServerWord == kLocalWord;
}

bool CRuncherMgr::CreateClientFileInfo()
{
    CFileinfoListLauncher kList;
    kList.Create(m_kBaseFolder);
    return kList.Save(m_kClientListPath);
}

// Deleted files count in the total but not as downloads: 3 new, 2 different and 1 deleted give 5
// downloads and a total of 6.
void CRuncherMgr::GetRemainCount(uint32_t& uiDownloads, uint32_t& uiTotal) const
{
    uiDownloads = m_kCompareResult.GetNewFilelistCount() + m_kCompareResult.GetDifferentFilelistCount();
    uiTotal = uiDownloads + m_kCompareResult.GetDeleteFileListCount();
}

bool CRuncherMgr::UpdateFiles()
{
    const CPatchConfig& kConfig = CPatchConfig::GetInstance();
    if (m_kCompareResult.IsEmpty())
    {
        LogMessage(LOG_WORK, "Patch Complete");
        DeleteFileA((m_kTempFolder + m_kServerListName).c_str());
        return true;
    }
    if (!ApplyFileLists(m_kCompareResult))
    {
        LogError("File Update");
        return false;
    }
    LogMessage(LOG_WORK, "Update File Info List");
    // Reached only after ApplyFileLists succeeded. The server's list now replaces the local list
    // that was saved folder by folder.
    if (!CopyFileEnsured(m_kTempFolder + m_kServerListName, m_kClientListPath))
    {
        ShowError("Update File Info List");
        LogError("Update File Info List");
        return false;
    }
    // The head is copied after the list. In the other order, a failed list copy would leave equal
    // heads behind, and the next run would stop at the head comparison.
    CopyFileEnsured(m_kTempFolder + kConfig.GetVersionHeadFileName(), m_kBaseFolder + kConfig.GetClientListHeadPath());
    m_kConnect.Disconnect();
    // The temporary folder holds the sources of both copies above, so it can go only now.
    DeleteFolderTree(m_kTempFolder);
    m_kCompareResult.Clear();
    LogMessage(LOG_WORK, "Patch Complete");
    return true;
}

bool CRuncherMgr::ApplyFileLists(const CFileCompareResult& kResult)
{
    // Both values belong to one run: downloads only ever lower m_bSuccess, and the trust decision
    // is kept once made, so a further run must start afresh.
    m_bSuccess = true;
    m_eProgramTrust = eTrustUnknown;
    // Read before the status line is set: loading the launcher list logs a work line of its own, which would
    // replace "File DownLoad" on the dialog for the whole download.
    CollectLauncherFiles();
    LogMessage(LOG_WORK, "File DownLoad");
    BuildWorkLists(kResult);
    // A failed folder does not stop the others, so one run fetches as much as it can. Deletions
    // start only when every download succeeded.
    for (const std::string& kFolder : m_kDownloadFolders)
        DownloadFolder(kFolder);
    if (!m_bSuccess)
    {
        LogError("File Add");
        return false;
    }
    for (const std::string& kFolder : m_kDeleteFolders)
    {
        if (!DeleteFolder(kFolder))
        {
            LogError("File Del");
            return false;
        }
    }
    return true;
}

bool CRuncherMgr::IsClientProgram(const std::string& kName)
{
    for (const char* pcProgram : s_apcRuncherClientPrograms)
    {
        if (CFileInfoList::NamesEqualNoCase(kName, pcProgram))
            return true;
    }
    return false;
}

// Gathers, in lower case, the names that BuildWorkLists must refuse, so it has to run before that.
// If the launcher list cannot be loaded, the fixed names still apply.
void CRuncherMgr::CollectLauncherFiles()
{
    const CPatchConfig& kConfig = CPatchConfig::GetInstance();
    m_kLauncherFiles.clear();
    for (const std::string& kName :
         {"Bin/" + kConfig.GetOwnExeName(), "Bin/" + GetLauncherProgramName(), "Bin/" + GetUpdaterProgramName(),
          std::string("Bin/Setting/LauncherSetting.ini"), kConfig.GetLauncherListLocalPath()})
        m_kLauncherFiles.insert(RuncherLower(kName));
    CFileInfoList kLauncherList;
    if (kLauncherList.Load(m_kBaseFolder + kConfig.GetLauncherListLocalPath()))
    {
        // The launcher list names its files relative to "Bin/", the game list relative to the game
        // folder: "A.dll" is stored here as "bin/a.dll".
        for (size_t i = 0; i < kLauncherList.GetEntryCount(); ++i)
            m_kLauncherFiles.insert(RuncherLower("Bin/" + kLauncherList.GetAt(i).m_kName));
    }
}

bool CRuncherMgr::IsLauncherFile(const std::string& kName) const
{
    // The path layer finds a file under any case of its name, so the names compare without case.
    return m_kLauncherFiles.count(RuncherLower(kName)) != 0;
}

void CRuncherMgr::BuildWorkLists(const CFileCompareResult& kResult)
{
    m_kDownloadMap.clear();
    m_kDeleteMap.clear();
    m_kDownloadFolders.clear();
    m_kDeleteFolders.clear();
    // Files an entry under its target folder: with the base "C:/Game/", "Data/UI/a.dat" gets the
    // key "C:/Game/Data/UI/". The multimap holds all files of a folder, the set names each folder
    // once for the loops in ApplyFileLists.
    auto fnAdd = [this](const FileInfoEntry& kEntry, std::multimap<std::string, FileInfoEntry>& kMap,
                        std::set<std::string>& kFolders)
    {
        if (IsLauncherFile(kEntry.m_kName))
        {
            // Only the launcher list under its trust rule changes the launcher's files.
            LogError("Launcher File Refused", kEntry.m_kName);
            // A refused entry is left out without touching m_bSuccess, so the rest of the update
            // goes on.
            return;
        }
        const std::string kKey = GetFolderPart(m_kBaseFolder + kEntry.m_kName);
        kMap.emplace(kKey, kEntry);
        kFolders.insert(kKey);
    };
    for (uint32_t i = 0; i < kResult.GetNewFilelistCount(); ++i)
        fnAdd(kResult.GetNew(i), m_kDownloadMap, m_kDownloadFolders);
    for (uint32_t i = 0; i < kResult.GetDifferentFilelistCount(); ++i)
        fnAdd(kResult.GetDifferent(i), m_kDownloadMap, m_kDownloadFolders);
    for (uint32_t i = 0; i < kResult.GetDeleteFileListCount(); ++i)
        fnAdd(kResult.GetDeleted(i), m_kDeleteMap, m_kDeleteFolders);
}

// Installs the files of one folder in one of three ways: client programs through
// InstallClientProgram, packed files into the folder's archive, and others directly at their
// place. A failed file clears m_bSuccess and the loop continues with the next one.
bool CRuncherMgr::DownloadFolder(const std::string& kFolder)
{
    const CPatchConfig& kConfig = CPatchConfig::GetInstance();
    m_bArchiveOpen = CPackingMgr::GetInstance().OpenArchiveFor(kFolder, m_kBaseFolder, &m_kPackArchive);
    const auto kRange = m_kDownloadMap.equal_range(kFolder);
    for (auto it = kRange.first; it != kRange.second; ++it)
    {
        const FileInfoEntry& kEntry = it->second;
        const std::string& kName = kEntry.m_kName;
        const std::string kRemote = m_kServerUpdateFolder + kName + kConfig.GetZipExt();
        bool bDone = false;
        // Tested before the archive, so a client program always passes its check and is never
        // packed.
        if (IsClientProgram(kName))
        {
            bDone = InstallClientProgram(kRemote, kEntry);
        }
        else if (m_bArchiveOpen && !kConfig.IsLooseFile(kName))
        {
            const std::string kFileName = CPackZipFile::GetBareName(kName);
            const std::string kLocalZip = m_kTempFolder + kFileName + kConfig.GetZipExt();
            if (DownloadUnzipFile(kRemote, kLocalZip, kEntry))
            {
                const std::string kTempFile = m_kTempFolder + kFileName;
                // The old entry goes before the new one is added, so that a changed file replaces
                // its entry.
                m_kPackArchive.DeleteEntry(kFileName); // a new file has no entry yet
                const bool bAdded = m_kPackArchive.AddFile(kTempFile, kFileName);
                if (!bAdded)
                {
                    PatchAssertReport("RuncherMgr", __LINE__, "bCheck");
                    LogError("Not File Packing", kTempFile);
                }
                // The unpacked copy is removed even when adding failed; the file counts as done
                // only if both steps worked.
                const bool bDeleted = DeleteFileA(kTempFile.c_str()) != FALSE;
                if (!bDeleted)
                {
                    PatchAssertReport("RuncherMgr", __LINE__, "bCheck");
                    LogError("Not File Delete", kTempFile);
                }
                bDone = bAdded && bDeleted;
            }
            else
            {
                PatchAssertReport("RuncherMgr", __LINE__, "bCheck");
                LogError("Not File DownLoad", kLocalZip);
            }
        }
        else
        {
            // The archive path lies beside the target, and DownloadUnzipFile unpacks into the
            // folder of that path, so the file lands directly in its place.
            bDone = DownloadUnzipFile(kRemote, m_kBaseFolder + kName + kConfig.GetZipExt(), kEntry);
        }
        // Only a file that is in place is recorded, so the saved local list never claims a failed file.
        if (bDone)
            m_kListSet.MarkFileDone(kName);
        else
            m_bSuccess = false;
    }
    if (m_bArchiveOpen)
    {
        // Cleared before closing, so that the destructor does not close the archive a second time.
        m_bArchiveOpen = false;
        if (!m_kPackArchive.Close())
        {
            // The files of this folder are not in the archive after all.
            PatchAssertReport("RuncherMgr", __LINE__, "bCheck");
            m_bSuccess = false;
        }
    }
    // One save for the whole folder instead of one per file. Failed files were not marked and keep
    // their old entries.
    if (!m_kListSet.ApplyDoneAndSave())
    {
        LogError("Not Close Pack");
        return false;
    }
    return true;
}

// Decides once per run whether client programs may be replaced, and how: a verified connection is
// enough by itself, otherwise a configured key and a readable signature file are needed. Later
// calls return the stored decision without another download.
bool CRuncherMgr::IsProgramUpdateTrusted()
{
    if (m_eProgramTrust != eTrustUnknown)
        return m_eProgramTrust != eTrustNone;
    // Stored before any step is tried, so each failure below leaves a final "no" rather than
    // "unknown".
    m_eProgramTrust = eTrustNone;
    const CPatchConfig& kConfig = CPatchConfig::GetInstance();
    if (m_kConnect.IsVerifiedSecure())
    {
        m_eProgramTrust = eTrustSecure;
    }
    else if (m_kSignature.LoadPublicKeyFromSettings(kConfig.GetSettingFilePath()))
    {
        const std::string kSignatureName = m_kServerListName + ".sig";
        const std::string kLocalSignature = m_kTempFolder + kSignatureName;
        if (m_kConnect.DownloadFile(m_kServerUpdateFolder + kSignatureName, kLocalSignature) &&
            m_kSignature.LoadSignatures(kLocalSignature))
            m_eProgramTrust = eTrustSignature;
    }
    return m_eProgramTrust != eTrustNone;
}

bool CRuncherMgr::InstallClientProgram(const std::string& kRemotePath, const FileInfoEntry& kEntry)
{
    const std::string& kName = kEntry.m_kName;
    if (!IsProgramUpdateTrusted())
    {
        LogError("Program Update Unverified", kName);
        return false;
    }
    // The program is unpacked and checked in the temporary folder; only a checked file reaches its place.
    const std::string kFileName = CPackZipFile::GetBareName(kName);
    if (!DownloadUnzipFile(kRemotePath, m_kTempFolder + kFileName + CPatchConfig::GetInstance().GetZipExt(), kEntry))
        return false;
    const std::string kTempFile = m_kTempFolder + kFileName;
    // Over a verified connection no signature is asked for. Otherwise it must match the unpacked
    // bytes, not the archive, under the relative name, such as "Bin/gameclient.bin".
    if (m_eProgramTrust == eTrustSignature && !m_kSignature.VerifyFile(kName, kTempFile))
    {
        DeleteFileA(kTempFile.c_str());
        LogError("Program Update Unverified", kName);
        return false;
    }
    const std::string kTarget = m_kBaseFolder + kName;
    CreateFolderChain(kTarget);
    // Without MOVEFILE_COPY_ALLOWED a move cannot cross volumes; the temporary folder lies inside
    // the game folder, which normally keeps both paths on one.
    if (!MoveFileExA(kTempFile.c_str(), kTarget.c_str(), MOVEFILE_REPLACE_EXISTING))
    {
        PatchAssertReport("RuncherMgr", __LINE__, "bCheck");
        DeleteFileA(kTempFile.c_str());
        LogError("Not File Packing", kTarget);
        return false;
    }
    MakeProgramRunnable(kTarget);
    return true;
}

namespace
{
// Archives up to this size are downloaded into memory rather than to a file beside their target.
const uint64_t s_ulMemoryZipLimit = 4ull << 20;
} // namespace

// Fetches one archive, unpacks the file into the folder of kLocalZipPath under the entry's bare
// name, and gives it the write time from the list. False at any step means that the caller must
// not record the file as done.
bool CRuncherMgr::DownloadUnzipFile(const std::string& kRemotePath, const std::string& kLocalZipPath,
                                    const FileInfoEntry& kEntry)
{
    // The download is bounded by a limit worked out from the size in the list, so a longer reply
    // is not accepted as this file.
    const uint64_t uiLimit =
        CInternetConnectMgr::ZipDownloadLimit(kEntry.m_uiSize, CPackZipFile::GetBareName(kEntry.m_kName));
    const std::string kFolder = GetFolderPart(kLocalZipPath);
    const std::string kFileName = CPackZipFile::GetBareName(kEntry.m_kName);
    // Compares the allowed size, not the actual one, with 4 << 20 = 4194304 bytes; a limit of
    // exactly that value still uses memory.
    if (uiLimit <= s_ulMemoryZipLimit)
    {
        // A small archive is unpacked from memory and never written: one new file on disk per patched file.
        std::vector<uint8_t> kZip;
        if (!m_kConnect.DownloadToMemory(kRemotePath, kLocalZipPath, kZip, uiLimit))
        {
            PatchAssertReport("RuncherMgr", __LINE__, "bCheck");
            LogError("Not download");
            return false;
        }
        // No archive is written on this path, so the target folder may not exist yet. The test
        // spares the folder chain when it does.
        if (GetFileAttributesA(kFolder.c_str()) == INVALID_FILE_ATTRIBUTES)
            CreateFolderChain(kLocalZipPath);
        if (!ExtractZipMemory(kZip, kFolder, kFileName, int64_t(kEntry.m_uiSize)))
        {
            LogError("Not UnCompress");
            return false;
        }
    }
    else
    {
        if (!m_kConnect.DownloadFileLogged(kRemotePath, kLocalZipPath, uiLimit))
        {
            PatchAssertReport("RuncherMgr", __LINE__, "bCheck");
            LogError("Not download");
            return false;
        }
        if (!ExtractZip(kLocalZipPath, kFolder, kFileName, int64_t(kEntry.m_uiSize)))
        {
            LogError("Not UnCompress");
            return false;
        }
        // A leftover archive is only reported; the unpacked file is good without it.
        if (!DeleteFileA(kLocalZipPath.c_str()))
            PatchAssertReport("RuncherMgr", __LINE__, "bCheck");
    }

    const std::string kFile = kFolder + kFileName;
    HANDLE hFile = CreateFileA(kFile.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
    {
        PatchAssertReport("RuncherMgr", __LINE__, "bCheck");
        LogError("Not Open File", kFile);
        return false;
    }
    FILETIME ftCreation = {};
    FILETIME ftAccess = {};
    FILETIME ftWrite = {};
    // SetFileTime below takes all three times, so creation and access time are read first and
    // written back unchanged.
    if (!GetFileTime(hFile, &ftCreation, &ftAccess, &ftWrite))
    {
        CloseHandle(hFile);
        PatchAssertReport("RuncherMgr", __LINE__, "bCheck");
        LogError("Get Not File Time");
        return false;
    }
    // The file gets the list's write time instead of the time of unpacking, so that the disk
    // agrees with the file's list entry.
    if (!SetFileTime(hFile, &ftCreation, &ftAccess, &kEntry.m_ftLastWrite))
    {
        CloseHandle(hFile);
        PatchAssertReport("RuncherMgr", __LINE__, "bCheck");
        LogError("Set Not File Time");
        return false;
    }
    CloseHandle(hFile);
    return true;
}

// Deletes loose files and those of unpacked folders from disk at once, and collects the remaining
// names for a single pass over the folder's archive.
bool CRuncherMgr::DeleteFolder(const std::string& kFolder)
{
    const CPatchConfig& kConfig = CPatchConfig::GetInstance();
    const bool bPacked = kConfig.IsPackedPath(kFolder, m_kBaseFolder);
    std::vector<std::string> kArchiveNames;
    const auto kRange = m_kDeleteMap.equal_range(kFolder);
    for (auto it = kRange.first; it != kRange.second; ++it)
    {
        const std::string& kName = it->second.m_kName;
        LogMessage(LOG_FILEDELETE, "File Delete", kName);
        const std::string kPath = m_kBaseFolder + kName;
        if (!bPacked || kConfig.IsLooseFile(kPath))
        {
            // A file that cannot be deleted, for instance because it is already gone, is reported
            // and does not stop the run.
            if (!DeleteFileA(kPath.c_str()))
                PatchAssertReport("RuncherMgr", __LINE__, "bCheck");
        }
        else
        {
            // Archive entries carry bare names without a folder, as DownloadFolder adds them.
            kArchiveNames.push_back(GetFileNamePart(kName));
        }
    }
    CPackingMgr::GetInstance().DeleteFromPack(kFolder, m_kBaseFolder, kArchiveNames);
    return true;
}

bool CRuncherMgr::StartGame()
{
    std::string kExe;
    // The first program that exists wins; the test for an empty kExe keeps the second from
    // replacing it.
    for (const char* pcProgram : s_apcRuncherClientPrograms)
    {
        if (kExe.empty() && FileExists(m_kBaseFolder + pcProgram))
            kExe = m_kBaseFolder + pcProgram;
    }
    if (kExe.empty())
        return false;
    DeleteFolderTree(m_kTempFolder);

    // An argument set on this object takes precedence over the configured one.
    const std::string kExtra =
        !m_kExtraArgument.empty() ? m_kExtraArgument : CPatchConfig::GetInstance().GetExtraArgument();
    const std::string kLanguage = CPatchConfig::GetInstance().GetLanguage();
    // The command line the client expects is "<exe> <extra> <language>"; it is passed as an argument vector, the
    // extra argument split at its blanks as a command line would be.
    std::vector<std::string> kArgs = {kExe};
    size_t uiStart = 0;
    // Runs of blanks give no empty arguments. For "a  b" the first pass takes "a" and goes on at
    // 2, the second finds a blank there and takes nothing, the third takes "b" from 3.
    while (uiStart < kExtra.size())
    {
        const size_t uiBlank = kExtra.find(' ', uiStart);
        const size_t uiEnd = uiBlank == std::string::npos ? kExtra.size() : uiBlank;
        if (uiEnd > uiStart)
            kArgs.push_back(kExtra.substr(uiStart, uiEnd - uiStart));
        uiStart = uiEnd + 1;
    }
    if (!kLanguage.empty())
        kArgs.push_back(kLanguage);
    // Kept as text for the log only; the process gets kArgs, where empty parts are left out.
    m_kLastCommandLine = kExe + " " + kExtra + " " + kLanguage;

    // Tries twice without a working folder, then once more in the program's own folder. The result
    // of that last try is the answer.
    m_kLastProcess = StartProcess(kArgs, std::string());
    if (!m_kLastProcess)
        m_kLastProcess = StartProcess(kArgs, std::string());
    if (!m_kLastProcess)
    {
        m_kLastProcess = StartProcess(kArgs, GetFolderPart(kExe));
        return bool(m_kLastProcess);
    }
    CPatchLogger::GetInstance().Log(LOG_ERORR, m_kLastCommandLine);
    return true;
}

// The test keeps an empty path from reaching the recursive delete.
void CRuncherMgr::RemoveTempFolder()
{
    if (!m_kTempFolder.empty())
        DeleteFolderTree(m_kTempFolder);
}
