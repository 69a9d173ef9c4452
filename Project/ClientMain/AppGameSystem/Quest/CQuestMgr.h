// CQuestMgr: reads the quest index ("QuestIndex.xml" or "QuestListIndex.xml": root "QuestIndex", one element per
// quest carrying "QuestCode"), every listed quest file and the quest string data file, and owns the CQuest records
// until Clear. Also edits the index (UpdateIndexEntry, RemoveIndexEntry) and XML string data files
// (RemoveStringDataEntry).
//
// Files are read through the engine's file layer, so a packed installation reads the same as a loose one. The
// index is never rewritten by a load. A code that holds a path separator, a drive colon or ".." is refused before
// it names a file. Failures are reported through the error text; what was read before a failure stays until Clear.
// g_QuestMgr is the one manager of the start-up load; the client-only list uses a temporary one. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CQuest.h"

class CQuestMgr
{
public:
    bool LoadIndex(const char* pcPath);
    bool LoadQuest(const char* pcIndexPath, const char* pcQuestFolder, const char* pcStringDataPath,
                   std::string& kError);
    // With bTexts the dialog texts are read too; without, no text is read.
    bool LoadQuest(const char* pcIndexPath, const char* pcQuestFolder, const char* pcStringDataPath, bool bTexts,
                   std::string& kError);
    bool LoadStringData(const char* pcPath, std::string& kError);
    bool LoadDialogData(const char* pcPath);

    // The code at an index position, or null.
    const char* GetCode(std::size_t uiPosition) const;
    std::size_t GetCodeCount() const { return m_kCodes.size(); }
    // The records in load order (the index order of a complete load).
    std::size_t GetQuestCount() const { return m_kQuests.size(); }
    const CQuest* GetQuest(std::size_t uiPosition) const;
    // The record read for an index position (a code listed twice gives the same record twice), or null.
    const CQuest* GetIndexedQuest(std::size_t uiPosition) const;
    CQuest* FindQuest(const char* pcCode);
    // Stores a copy; an existing code is overwritten in place.
    void AddQuest(const char* pcCode, const CQuest& kQuest);
    void AddQuest(const char* pcCode, CQuest&& kQuest);
    // False when the code is not stored.
    bool RemoveQuest(const char* pcCode);
    bool RemoveQuestAt(std::size_t uiPosition);
    void Clear();

    // 1 entry found and updated (uiPosition its place in the code list), 0 entry added, 2 code not stored or the
    // file could not be written.
    int UpdateIndexEntry(const char* pcCode, const char* pcIndexPath, std::size_t& uiPosition);
    bool RemoveIndexEntryAt(const char* pcIndexPath, std::size_t uiPosition);
    bool RemoveIndexEntry(const char* pcIndexPath, const char* pcCode);
    // Removes the quest's element (named by its code) from an XML string data file with the root "StringData" and
    // saves the file; false when the file does not read, has no such element or cannot be written.
    bool RemoveStringDataEntry(const char* pcStringDataPath, const char* pcCode);

    // A code that may name a file in the quest folder: not empty, no '/', '\\' or ':' and no "..".
    static bool IsSafeCode(const char* pcCode);

private:
    std::vector<std::string> m_kCodes;
    std::vector<std::unique_ptr<CQuest>> m_kQuests; // load order
    std::vector<const CQuest*> m_kIndexed;          // by index position
    std::map<std::string, CQuest*> m_kByCode;
};

extern CQuestMgr g_QuestMgr;
