// CFileinfoListLauncher: the file list the launcher builds by scanning the installation. A pack archive met by the
// scan is listed by its entries instead of itself, each as a file of the archive's folder: x.nif stored in
// Data/Actor.pak is listed as Data/Actor/x.nif with the entry's size and recorded last write time.
// Threads and failure: as CFileInfoList; an archive that does not open adds nothing (an assertion report).
#pragma once

#include "CFileInfoList.h"

class CFileinfoListLauncher : public CFileInfoList
{
public:
    void AddFile(const std::string& kFullPath, const FileInfoEntry& kEntry) override;
};
