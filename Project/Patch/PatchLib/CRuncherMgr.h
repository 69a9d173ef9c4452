// CRuncherMgr: the launcher's patch manager. It decides whether the installation changed on the server (the
// version head), fetches the server's file list, compares it with a fresh scan of the installation, downloads
// every new or changed file as a ZIP archive and puts it either into the pack archive of its folder or loose in
// place, with the server's last write time, and records the server's lists as the installation's lists. It also
// starts the game client.
//
// Owner: the launcher dialog (one member). CreatePatchInfo / UpdateFiles run on the patch thread; StartGame and
// RemoveTempFolder on the dialog thread, never at the same time.
// Progress reaches the dialog through CPatchLogger's display callback and the connection manager's callbacks.
//
// What the game list may change: the launcher's own files (its program, the updater, everything in the launcher
// list and "Bin/Setting/LauncherSetting.ini") come only from the launcher list (CUpdateMgr); a game list entry
// naming one of them is refused and logged, and the rest of the release goes on. The client programs it starts
// are installed only under the launcher list's trust rule: the server was reached over HTTPS, or a public key is
// configured and "version.bin.sig" beside the game list holds a valid signature of the program under its list
// name. An untrusted program is not installed and the update fails; the other files install as usual.
// Failure: bool results; log lines and a few message boxes as named in the code.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "CFileCompareResult.h"
#include "CInternetConnectMgr.h"
#include "CPackZipFile.h"
#include "CPatchListSet.h"
#include "CPatchSignature.h"
#include "FileInfoEntry.h"
#include "PatchProcess.h"

class CRuncherMgr
{
public:
    CRuncherMgr();
    ~CRuncherMgr();
    CRuncherMgr(const CRuncherMgr&) = delete;
    CRuncherMgr& operator=(const CRuncherMgr&) = delete;

    // Connects (up to 4 attempts) and builds the compare result; true also when the installation is current.
    bool CreatePatchInfo();
    // Downloads = new + different entries; total = deleted + new + different.
    void GetRemainCount(uint32_t& uiDownloads, uint32_t& uiTotal) const;
    // Applies the compare result; on success the server's lists become the installation's lists and the
    // temporary folder is removed.
    bool UpdateFiles();
    // Starts "Bin/gameclient.bin" (or "Bin/Qindo.bin") with the extra argument and the language word.
    bool StartGame();
    void RemoveTempFolder();

    // The handle of the last started client (tests wait for it), NULL when none.
    HANDLE GetLastStartedProcess() const { return m_kLastProcess.Get(); }
    // The last command line started, as logged.
    const std::string& GetLastCommandLine() const { return m_kLastCommandLine; }
    void SetExtraClientArgument(const std::string& kArgument) { m_kExtraArgument = kArgument; }

    CInternetConnectMgr& GetConnectMgr() { return m_kConnect; }
    const CFileCompareResult& GetCompareResult() const { return m_kCompareResult; }
    const std::string& GetTempFolder() const { return m_kTempFolder; }

    // True when both files open and their first blank-delimited words are equal.
    static bool IsSameVersionHead(const std::string& kServerHead, const std::string& kLocalHead);
    // True for a list name (any case) of a client program, which only a trusted release installs.
    static bool IsClientProgram(const std::string& kName);
    // True for a list name (any case) of one of the launcher's own files, which the game list may not touch.
    bool IsLauncherFile(const std::string& kName) const;

private:
    bool InitPaths();
    bool GetServerFileInfo(CFileCompareResult& kResult);
    bool CreateClientFileInfo();
    bool ApplyFileLists(const CFileCompareResult& kResult);
    void BuildWorkLists(const CFileCompareResult& kResult);
    bool DownloadFolder(const std::string& kFolder);
    bool DownloadUnzipFile(const std::string& kRemotePath, const std::string& kLocalZipPath,
                           const FileInfoEntry& kEntry);
    bool DeleteFolder(const std::string& kFolder);
    // Downloads a client program into the temporary folder, checks it under the trust rule and moves it into place.
    bool InstallClientProgram(const std::string& kRemotePath, const FileInfoEntry& kEntry);
    // Decides once per update whether client programs may be installed; loads the signatures when needed.
    bool IsProgramUpdateTrusted();
    // Collects the launcher's own file names (lower case) from the configuration and the local launcher list.
    void CollectLauncherFiles();
    void LogError(const std::string& kKey, const std::string& kDetail = std::string()) const;
    void LogMessage(int iLevel, const std::string& kKey, const std::string& kDetail = std::string()) const;
    void ShowError(const std::string& kKey) const;

    std::multimap<std::string, FileInfoEntry> m_kDownloadMap;
    std::multimap<std::string, FileInfoEntry> m_kDeleteMap;
    std::set<std::string> m_kDownloadFolders;
    std::set<std::string> m_kDeleteFolders;
    std::string m_kBaseFolder;
    std::string m_kClientListPath;
    std::string m_kServerListName;
    std::string m_kServerUpdateFolder;
    std::string m_kServerListPath;
    std::string m_kTempFolder;
    std::string m_kExtraArgument;
    CInternetConnectMgr m_kConnect;
    CFileCompareResult m_kCompareResult;
    CPatchListSet m_kListSet;
    CPackZipFile m_kPackArchive;
    bool m_bArchiveOpen = false;
    bool m_bSuccess = false;
    enum ProgramTrust
    {
        eTrustUnknown,
        eTrustSecure,
        eTrustSignature,
        eTrustNone
    };
    ProgramTrust m_eProgramTrust = eTrustUnknown;
    CPatchSignature m_kSignature;
    std::set<std::string> m_kLauncherFiles;
    CProcessHandle m_kLastProcess;
    std::string m_kLastCommandLine;
};
