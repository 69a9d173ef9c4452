// CPatchListSet: what one patch run knows: the server's file list, the local list of what is installed, the
// work still to do (pending: new, different and deleted relative to the local list) and the files done in this
// run. Recording finished files and saving the local list after them keeps the saved local list in step with
// what is installed while the run goes on.
// Users: the launcher's patch manager (game files; deletions applied to the local list at once) and the
// self-update and the updater (launcher files; deletions stay pending so that they are deleted from Bin/).
// Threads: one thread at a time.
// Failure: bool results; lists that cannot be saved are reported by CFileInfoList.
#pragma once

#include <string>

#include "CFileCompareResult.h"
#include "CFileInfoList.h"

class CPatchListSet
{
public:
    // The list files: name = GetFileNamePart(path), folder = GetFolderPart(path).
    void SetServerList(const std::string& kPath);
    void SetLocalList(const std::string& kPath);

    // Loads both list files and compares them into the pending work, deleted files included. With
    // bApplyDeletionsNow the deleted files are applied to the local list at once (it is saved) and leave the
    // pending work; without it they stay pending for the caller to delete. False when either list cannot be
    // loaded.
    bool LoadLists(bool bApplyDeletionsNow);
    // Loads (or, without a list name, scans) both lists and compares them like LoadLists. A local list that
    // cannot be loaded stays empty, so every server file is pending as new. False when the server list has a
    // name and cannot be loaded: an empty server list would make every installed file pending as deleted.
    bool BuildLists();
    // Brings one list into memory: scans the folder when no name is given (true at once without a folder too),
    // else loads folder + name. Returns whether the list is usable.
    bool LoadOrScan(const std::string& kFolder, const std::string& kName, CFileInfoList& kList);

    // Copies the pending work into the result; false (and an empty result) when nothing is pending.
    bool GetPendingResult(CFileCompareResult& kResult) const;

    // Records one finished file by its relative name (the part behind the local list's folder when the name holds
    // it): as different when both lists hold it, as new when only the server list does, as deleted when only the
    // local list does. False, with nothing recorded, when neither does.
    bool MarkFileDone(const std::string& kName);
    // Applies the recorded files to the local list, forgets them and saves the local list. Returns whether the
    // local list was saved.
    bool ApplyDoneAndSave();
    // Saves the local list under its name (true without writing when it has none).
    bool SaveLocalList();
    // Saves the server list as the local list, which then equals the server's (true without writing when the
    // local list has no name).
    bool CommitServerList();

    CFileInfoList& GetServerList() { return m_kServerList; }
    CFileInfoList& GetLocalList() { return m_kLocalList; }
    const CFileCompareResult& GetDoneResult() const { return m_kDone; }

private:
    std::string m_kServerName;
    std::string m_kServerFolder;
    CFileInfoList m_kServerList;
    std::string m_kLocalName;
    std::string m_kLocalFolder;
    CFileInfoList m_kLocalList;
    CFileCompareResult m_kDone;
    CFileCompareResult m_kPending;
};
