// CQuestInfoMgr: the quest store: every quest's CQuestInfo in position order, found by position, by quest code
// and, for quest scrolls, by the code of the item that starts the quest (the first quest of an item code stays).
// The quest system derives from it. Records are added once the quest data is read; a record whose code is empty
// or already held, or whose source type is neither an NPC nor an item, is refused (false) and the store is left as
// it was. Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "CQuestInfo.h"

class CQuestInfoMgr
{
public:
    CQuestInfoMgr();
    virtual ~CQuestInfoMgr();
    CQuestInfoMgr(const CQuestInfoMgr&) = delete;
    CQuestInfoMgr& operator=(const CQuestInfoMgr&) = delete;

    // Stores a copy at the next position (which the stored record carries); false as above, or when the store is
    // full (65535 records).
    bool AddQuestInfo(const CQuestInfo& kInfo);
    void ClearQuestInfos();

    std::int32_t GetQuestInfoCount() const { return static_cast<std::int32_t>(m_kInfos.size()); }
    // Null when the position is not below the count.
    const CQuestInfo* GetQuestInfo(std::uint16_t usPosition) const;
    // Null for an unknown or null code.
    const CQuestInfo* FindQuestInfoByCode(const char* pcCode) const;
    // The quest a quest scroll of that item code starts, or null.
    const CQuestInfo* FindItemQuest(const char* pcItemCode) const;

private:
    std::deque<CQuestInfo> m_kInfos; // elements never move
    std::map<std::string, const CQuestInfo*> m_kByCode;
    std::map<std::string, const CQuestInfo*> m_kByItem;
};
