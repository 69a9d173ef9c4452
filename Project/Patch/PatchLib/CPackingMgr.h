// CPackingMgr: finds or creates the pack archive of a data folder ("<folder>.pak" beside it) for the launcher and
// removes entries from it. Stateless; one instance through GetInstance.
// Threads: the launcher's patch thread.
// Failure: false results plus assertion reports in the log. An archive that exists but does not open is never
// deleted or replaced.
#pragma once

#include <string>
#include <vector>

class CPackFile;

class CPackingMgr
{
public:
    static CPackingMgr& GetInstance();

    // Opens the archive of a folder for change into the given object: the existing archive, or a new one when the
    // file is missing (its folder chain is created) or empty. False for a folder outside the packed folders, a
    // null object, or an archive that exists and does not open.
    bool OpenArchiveFor(const std::string& kFolder, const std::string& kGameFolder, CPackFile* pkArchive);

    // Removes the entries of the names' file parts from the folder's archive and rewrites it. A name the archive
    // does not hold is reported in the log and counts as removed. False when the archive could not be opened or
    // rewritten; true at once when there is nothing to remove.
    bool DeleteFromPack(const std::string& kFolder, const std::string& kGameFolder,
                        const std::vector<std::string>& kNames);

    // The folder with one trailing "/" or "\" removed, plus ".pak".
    std::string MakePakName(const std::string& kFolder) const;
};
