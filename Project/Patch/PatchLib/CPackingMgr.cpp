/*
 * Maps a data folder to its archive, opens or creates that archive for change, and deletes entries
 * from it. Deleting goes through the same opening step as any other change, so the packed-folder
 * check and the handling of missing or empty archives exist once. The class holds no state; the
 * open archive is in the CPackFile object supplied by the caller or made for one deletion run.
 */
#include "CPackingMgr.h"

#include <windows.h>

#include "CMessageConvertSystem.h"
#include "CPackFile.h"
#include "CPatchConfig.h"
#include "CPatchLogger.h"
#include "PatchAssertReport.h"
#include "PatchPath.h"

CPackingMgr& CPackingMgr::GetInstance()
{
    static CPackingMgr s_kInstance;
    return s_kInstance;
}

std::string CPackingMgr::MakePakName(const std::string& kFolder) const
{
    std::string kName = kFolder;
    // The separator has to go first, so that "Data/UI/" gives "Data/UI.pak" beside the folder, not
    // a file inside it.
    if (!kName.empty() && (kName.back() == '/' || kName.back() == '\\'))
        kName.pop_back();
    return kName + CPatchConfig::GetInstance().GetPakExt();
}

bool CPackingMgr::OpenArchiveFor(const std::string& kFolder, const std::string& kGameFolder, CPackFile* pkArchive)
{
    if (!CPatchConfig::GetInstance().IsPackedPath(kFolder, kGameFolder))
        return false;
    if (!pkArchive)
    {
        PatchAssertReport("PackingMgr", __LINE__, "pPack");
        return false;
    }

    const std::string kPath = MakePakName(kFolder);
    if (pkArchive->Open(kPath, false))
        return true;

    WIN32_FIND_DATAA kData;
    // A failed open does not tell why. This lookup separates a missing file, which may be created,
    // from an existing one, which must be kept.
    HANDLE hFind = FindFirstFileA(kPath.c_str(), &kData);
    if (hFind != INVALID_HANDLE_VALUE)
    {
        FindClose(hFind);
        // An empty file turns into an empty archive on Close; anything else is kept as it is.
        if (kData.nFileSizeLow == 0 && kData.nFileSizeHigh == 0 && pkArchive->Close() && pkArchive->Open(kPath, false))
            return true;
        pkArchive->Close();
        PatchAssertReport("PackingMgr", __LINE__, "bCheck");
        return false;
    }

    // The folders must exist before CreateNew, because a file cannot be created in a missing
    // folder.
    CreateFolderChain(kPath);
    if (!pkArchive->CreateNew(kPath))
    {
        PatchAssertReport("PackingMgr", __LINE__, "bCheck");
        return false;
    }
    return true;
}

bool CPackingMgr::DeleteFromPack(const std::string& kFolder, const std::string& kGameFolder,
                                 const std::vector<std::string>& kNames)
{
    CPatchLogger::GetInstance().Log(
        LOG_FILEDELETE, CMessageConvertSystem::GetInstance().Convert("Packing In File Delete") + ": " + kFolder);
    // Leaving before the open matters, since OpenArchiveFor would otherwise create an archive for
    // a folder that has none.
    if (kNames.empty())
        return true;

    CPackFile kArchive;
    if (!OpenArchiveFor(kFolder, kGameFolder, &kArchive))
        return false;
    for (const std::string& kName : kNames)
    {
        // Entries are stored under bare names, so the folder part is cut off. A failed deletion
        // does not stop the remaining ones.
        if (!kArchive.DeleteEntry(GetFileNamePart(kName)))
            PatchAssertReport("PackingMgr", __LINE__, "bCheck");
    }
    // The deletions exist only in memory until this call rewrites the archive, so its result
    // decides the outcome.
    if (!kArchive.Close())
    {
        PatchAssertReport("PackingMgr", __LINE__, "bCheck");
        return false;
    }
    return true;
}
