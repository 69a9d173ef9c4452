// CUpdateMgr: the launcher's self-update. Compares the server's list of launcher files with the local one,
// downloads what changed, installs every changed file except the running launcher program, and starts the
// updater, which replaces the launcher program once the launcher has ended.
//
// Downloaded launcher files are installed and run only when they are trusted: the server was reached over
// HTTPS (certificate verified), or "LauncherSetting.ini" names a public key and the signature file published
// beside the list ("LauncherVersion.bin.sig") verifies the list and every downloaded file. Otherwise the
// self-update stops with the "Launcher Update Unverified" message and the launcher goes on with its files.
// When the launcher program itself did not change, the list is committed here and no updater is started.
//
// Owner: the launcher's patch thread creates and runs it. Failure: as CheckLauncherUpdate says.
#pragma once

#include <string>

#include "CInternetConnectMgr.h"
#include "CPatchSignature.h"
#include "FileInfoEntry.h"
#include "PatchProcess.h"

class CFileCompareResult;

class CUpdateMgr
{
public:
    // kInstanceName: the launcher's single-instance base name ("Launcher"); kUpdaterName: the updater's file name
    // in the game folder's "Bin/".
    CUpdateMgr(const std::string& kInstanceName, const std::string& kUpdaterName);

    bool Init();
    // True when the launcher must close (the updater was started, or no installation was found).
    bool CheckLauncherUpdate();
    // Downloads one launcher file into the temporary folder and, unless it is the running launcher program,
    // copies it into "Bin/". False when it could not be downloaded, checked or copied.
    bool UpdateOneFile(const FileInfoEntry& kEntry);
    // UpdateOneFile for every new and different file, then deletes the deleted ones from "Bin/". False when any
    // file failed.
    bool ApplyLauncherUpdate(const CFileCompareResult& kResult);
    bool StartUpdater();

    // The handle of the started updater, NULL when none (tests).
    HANDLE GetUpdaterProcess() const { return m_kUpdaterProcess.Get(); }
    const std::string& GetUpdaterCommandLine() const { return m_kUpdaterCommandLine; }
    CInternetConnectMgr& GetConnectMgr() { return m_kConnect; }

private:
    // Decides whether the update may be installed; loads the signatures when the transport is not trusted.
    bool IsUpdateTrusted();

    std::string m_kGameFolder;
    std::string m_kLocalListPath;
    std::string m_kTempFolder;
    std::string m_kInstanceName;
    std::string m_kUpdaterName;
    CInternetConnectMgr m_kConnect;
    CPatchSignature m_kSignature;
    bool m_bUseSignature = false;
    CProcessHandle m_kUpdaterProcess;
    std::string m_kUpdaterCommandLine;
};
