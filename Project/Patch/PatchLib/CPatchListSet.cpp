/*
 * Keeps the two file lists of a patch run and derives from them what is still to do and what is
 * finished. SetServerList and SetLocalList come first; LoadLists or BuildLists then fills both
 * lists and compares them into the pending result. From there MarkFileDone collects finished
 * files, and ApplyDoneAndSave moves them into the local list and onto disk.
 */
#include "CPatchListSet.h"

#include "CMessageConvertSystem.h"
#include "CPatchLogger.h"
#include "PatchPath.h"

void CPatchListSet::SetServerList(const std::string& kPath)
{
    m_kServerName = GetFileNamePart(kPath);
    m_kServerFolder = GetFolderPart(kPath);
}

void CPatchListSet::SetLocalList(const std::string& kPath)
{
    m_kLocalName = GetFileNamePart(kPath);
    m_kLocalFolder = GetFolderPart(kPath);
}

bool CPatchListSet::LoadLists(bool bApplyDeletionsNow)
{
    if (!m_kServerList.Load(m_kServerFolder + m_kServerName) || !m_kLocalList.Load(m_kLocalFolder + m_kLocalName))
        return false;
    CFileInfoList::Compare(m_kLocalList, m_kServerList, m_kPending, true);

    if (bApplyDeletionsNow)
    {
        // The deletions go through m_kDone so that ApplyDoneAndSave can drop them from the local
        // list like finished files; the new and different entries stay pending.
        m_kDone.Clear();
        for (uint32_t i = 0; i < m_kPending.GetDeleteFileListCount(); ++i)
            m_kDone.AddDeleted(m_kPending.GetDeleted(i).m_kName);
        ApplyDoneAndSave();
        m_kPending.ClearDeleted();
    }
    return true;
}

bool CPatchListSet::BuildLists()
{
    CPatchLogger::GetInstance().Log(LOG_WORK, CMessageConvertSystem::GetInstance().Convert("Create file Info"));
    const bool bServerLoaded = LoadOrScan(m_kServerFolder, m_kServerName, m_kServerList);
    LoadOrScan(m_kLocalFolder, m_kLocalName, m_kLocalList);
    if (!bServerLoaded)
    {
        m_kPending.Clear();
        return false;
    }
    CFileInfoList::Compare(m_kLocalList, m_kServerList, m_kPending, true);
    return true;
}

bool CPatchListSet::LoadOrScan(const std::string& kFolder, const std::string& kName, CFileInfoList& kList)
{
    if (kName.empty())
    {
        if (kFolder.empty())
        {
            kList.Clear();
            return true;
        }
        CreateFolderChain(kFolder);
        return kList.Create(kFolder);
    }
    return kList.Load(kFolder + kName);
}

bool CPatchListSet::GetPendingResult(CFileCompareResult& kResult) const
{
    kResult.Clear();
    if (m_kPending.IsEmpty())
        return false;
    kResult = m_kPending;
    return true;
}

bool CPatchListSet::MarkFileDone(const std::string& kName)
{
    std::string kRelative = kName;
    if (!m_kLocalFolder.empty())
    {
        // With the folder "Bin/" and the name "C:/Game/Bin/a.dll" the match is at 8, so the text
        // from 8 + 4 = 12 on, "a.dll", is looked up. A name without the folder is used whole.
        const size_t uiAt = kRelative.find(m_kLocalFolder);
        if (uiAt != std::string::npos)
            kRelative = kRelative.substr(uiAt + m_kLocalFolder.size());
    }

    const int iLocal = m_kLocalList.Find(kRelative);
    const int iServer = m_kServerList.Find(kRelative);
    // The server's entry is recorded, not the local one, because Apply has to bring the local list
    // to the version just installed.
    if (iLocal >= 0 && iServer >= 0)
        m_kDone.AddDifferent(m_kServerList.GetAt(size_t(iServer)));
    else if (iServer >= 0)
        m_kDone.AddNew(m_kServerList.GetAt(size_t(iServer)));
    else if (iLocal >= 0)
        m_kDone.AddDeleted(m_kLocalList.GetAt(size_t(iLocal)).m_kName);
    else
        return false;
    return true;
}

bool CPatchListSet::ApplyDoneAndSave()
{
    m_kLocalList.Apply(m_kDone);
    // Forgotten even when the save below fails: the changes are already in the local list in
    // memory, so a later save still writes them.
    m_kDone.Clear();
    return SaveLocalList();
}

bool CPatchListSet::SaveLocalList()
{
    if (m_kLocalName.empty())
        return true;
    return m_kLocalList.Save(m_kLocalFolder + m_kLocalName);
}

bool CPatchListSet::CommitServerList()
{
    if (m_kLocalName.empty())
        return true;
    return m_kServerList.Save(m_kLocalFolder + m_kLocalName);
}
