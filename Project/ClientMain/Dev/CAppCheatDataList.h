// CAppCheatDataList: the store behind the GM cheat windows: an ordered sequence of cheat entries (added at the
// front or the back) and named groups of entries kept in name order. It is read from and written to a cheat-data
// XML file ("cheatdata" elements and "groupdata" elements of "cheatdata" children, no common root), or read from a
// folder of text groups (one group per file, one entry per line). Running an entry sends its code without the
// leading "!" and its data as one GM command line (CAppGMLine).
//
// Loads are bounded: files above MAX_FILE_BYTES are refused, and at most MAX_ENTRIES entries are kept in all.
// Failure is a false return; what was read before a fault stays. Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "CAppCheatData.h"

class CAppCheatDataList
{
public:
    static constexpr std::size_t MAX_FILE_BYTES = 4u << 20;
    static constexpr std::size_t MAX_ENTRIES = 100000;
    static constexpr std::size_t MAX_GROUP_FILES = 1000;
    static constexpr std::int32_t NONE = -1;

    // Empties the store, then reads the path: a path holding ".xml" as a cheat-data file, any other as a folder
    // of text groups. False when the file is missing or unreadable, an entry lacks an attribute, or a group is
    // named like a plain entry (the load stops there).
    bool Load(const char* pcPath);
    // Writes the entries, then the groups in name order, replacing the file; false when it cannot be written.
    bool Save(const char* pcPath) const;

    // Sends the entry's code without its "!" and the data (the override when given) as the value; an entry whose
    // code does not begin with "!" sends nothing (false).
    static bool RunEntry(const CAppCheatData& kEntry, const char* pcOverride);
    // Runs the plain entry of that name with the override, else each entry of the group of that name; false when
    // neither exists.
    bool RunByName(const char* pcName, const char* pcOverride) const;

    std::int32_t Find(const char* pcName) const;
    const char* GetEntryName(std::int32_t iIndex) const;
    const CAppCheatData* GetEntry(std::int32_t iIndex) const;
    // The group name at the index in name order, or null.
    const char* GetGroupName(std::int32_t iIndex) const;
    const std::vector<CAppCheatData>* GetGroup(const char* pcName) const;
    void AddFront(const CAppCheatData& kEntry) { m_kEntries.push_front(kEntry); }
    void AddBack(const CAppCheatData& kEntry) { m_kEntries.push_back(kEntry); }
    bool AddGroup(const std::string& kName, std::vector<CAppCheatData> kEntries);
    bool RemoveAt(std::int32_t iIndex);
    std::int32_t GetCount() const { return static_cast<std::int32_t>(m_kEntries.size()); }
    std::int32_t GetGroupCount() const { return static_cast<std::int32_t>(m_kGroups.size()); }
    void Clear();

private:
    bool LoadXml(const char* pcPath);
    bool LoadFolder(const char* pcPath);
    bool LoadTextGroup(const std::string& kPath, const std::string& kGroup);
    std::size_t TotalEntries() const;

    std::deque<CAppCheatData> m_kEntries;
    std::map<std::string, std::vector<CAppCheatData>> m_kGroups;
};
