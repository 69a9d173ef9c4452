/*
 * Turns one scanned file into list entries: a plain file goes straight to AppendEntry, while a
 * name containing ".pak" is opened as an archive and replaced by its records.
 */
#include "CFileinfoListLauncher.h"

#include <cstring>

#include <CAppPakEntryAttributes.h>

#include "CPackFile.h"
#include "PatchAssertReport.h"
#include "PatchPath.h"

void CFileinfoListLauncher::AddFile(const std::string& kFullPath, const FileInfoEntry& kEntry)
{
    // The search is case-sensitive and takes the first match: Data/Actor.pak matches at position
    // 10, so the prefix below becomes Data/Actor/.
    const size_t uiPak = kEntry.m_kName.find(".pak");
    if (uiPak == std::string::npos)
    {
        AppendEntry(kEntry);
        return;
    }

    // Read-only opening never writes the archive nor changes its attributes.
    CPackFile kArchive;
    if (!kArchive.Open(kFullPath, true))
    {
        PatchAssertReport("FileInfoLauncher", __LINE__, "bCheck");
        return;
    }
    const std::string kPrefix = kEntry.m_kName.substr(0, uiPak) + "/";
    for (uint32_t i = 0; i < kArchive.GetEntryCount(); ++i)
    {
        const CAppPakArchiveEntry* pkRecord = kArchive.GetEntry(i);
        const std::string kEntryName(pkRecord->m_acName, pkRecord->GetNameLength());
        FileInfoEntry kPacked;
        kPacked.m_kName = kPrefix + kEntryName;
        // Entry names are bare file names; anything else in an archive is not listed.
        if (kEntryName.find('/') != std::string::npos || !IsSafeListName(kPacked.m_kName))
            continue;
        CAppPakEntryAttributes kAttributes;
        kAttributes.Decode(pkRecord->m_aucAttributes);
        // Time and size come from the archive's record, not from the scanned file, so each packed
        // file is compared on its own.
        kPacked.m_ftLastWrite.dwLowDateTime = kAttributes.m_uiWriteFileTimeLow;
        kPacked.m_ftLastWrite.dwHighDateTime = kAttributes.m_uiWriteFileTimeHigh;
        kPacked.m_uiSize = pkRecord->m_uiSize;
        AppendEntry(kPacked);
    }
    // Entries appended above stay listed when closing fails.
    if (!kArchive.Close())
        PatchAssertReport("FileInfoLauncher", __LINE__, "bCheck");
}
