// CQuestInfoMgr: the quest store: every quest's CQuestInfo in index order, found by position, by quest code, by
// the NPC that offers it and by the item that starts it (the first quest of an item code stays), each quest's
// predecessor, counters per character class and the client-only quest list.
//
// LoadQuests fills it from the quest folder (index, quest files, string data) and stops at the first fault with a
// Korean error text; what was built before the fault stays. AddQuestInfo stores one ready record (refusing empty
// or repeated codes and sources other than an NPC or an item). The condition operations are answered by the quest
// system that derives from the store (what the player has done, its levels and class); CheckQuestConditions asks
// them in a fixed order. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "CQuestInfo.h"

class CQuestInfoMgr
{
public:
    // Answers of CheckQuestConditions.
    enum eCondition : std::int32_t
    {
        eConditionOk = 0,
        eConditionNoRecord = 2,
        eConditionLevel = 3,
        eConditionClass = 4,
        eConditionPredecessor = 5,
        eConditionRepeat = 6,
        eConditionUnavailable = 7,
        eConditionEscort = 13
    };
    enum
    {
        CLASS_COUNT = 5
    };

    CQuestInfoMgr();
    virtual ~CQuestInfoMgr();
    CQuestInfoMgr(const CQuestInfoMgr&) = delete;
    CQuestInfoMgr& operator=(const CQuestInfoMgr&) = delete;

    // The conditions the quest system answers.
    // The player's level of the record's level kind suits the quest (asked below level kind 2).
    virtual bool IsLevelConditionMet(const CQuestInfo& kInfo, std::int32_t iReserved, bool bHasPredecessor) const = 0;
    // The player's level of that kind is within the limit (asked below limit kind 2).
    virtual bool IsLevelLimitMet(std::int32_t iLimitKind, std::uint16_t usLimit) const = 0;
    // The player's class is among the five sub-class letters.
    virtual bool IsClassAllowed(const char* pcSubClasses) const = 0;
    virtual bool IsPredecessorDone(const CQuestInfo& kPredecessor) const = 0;
    // A quest with a repeat count may be taken again.
    virtual bool CanRepeat(const CQuestInfo& kInfo) const = 0;
    virtual bool IsAvailable(const CQuestInfo& kInfo) const = 0;
    // The quest's escort cannot start now.
    virtual bool IsEscortBlocked(const CQuestInfo& kInfo) const = 0;

    // Reads the index, the quest files and the texts, builds every record and links them. False with the first
    // fault in kError.
    bool LoadQuests(const char* pcIndexPath, const char* pcStringDataPath, const char* pcQuestFolder, bool bTexts,
                    std::string& kError);
    // The client-only list: copies of the records of the listed codes (an empty record for a code the store does
    // not hold).
    bool LoadClientQuestList(const char* pcListPath, const char* pcStringDataPath, const char* pcQuestFolder,
                             bool bTexts, std::string& kError);

    // Stores a copy at the next position (which the stored record carries); false for an empty or repeated code,
    // a source other than an NPC or an item, or a full store (65535 records).
    bool AddQuestInfo(const CQuestInfo& kInfo);
    void ClearQuestInfos();

    std::int32_t GetQuestInfoCount() const { return static_cast<std::int32_t>(m_kInfos.size()); }
    // Null when the position is not below the count.
    const CQuestInfo* GetQuestInfo(std::uint16_t usPosition) const;
    // Null for an unknown or null code.
    const CQuestInfo* FindQuestInfoByCode(const char* pcCode) const;
    // The quest a quest scroll of that item code starts, or null.
    const CQuestInfo* FindItemQuest(const char* pcItemCode) const;

    // 2 without a record, else the first failing condition in the order level, class, predecessor, availability,
    // repeat, escort (3, 4, 5, 7, 6, 13), 0 when the quest can be taken. bItem does not change the answer.
    std::int32_t CheckQuestConditions(const CQuestInfo* pkInfo, bool bItem) const;
    // The NPC's quests that can be taken, in code order, at most uiCapacity of them; the number stored.
    std::size_t GetNpcQuests(const char* pcNpcCode, const CQuestInfo** ppkOut, std::size_t uiCapacity) const;
    // Every quest the NPC offers ordered by level, then by the code's last character (a digit 1-9 by its value,
    // any other character by its code), then by code; kept in order as the store fills. Null for an NPC without
    // quests.
    const std::vector<const CQuestInfo*>* GetNpcQuestsByLevel(const char* pcNpcCode) const;
    static std::int32_t LastCharKey(const CQuestInfo& kInfo);
    // The condition answer of an NPC's quest; 2 when the NPC does not offer it.
    std::int32_t CheckNpcQuest(const char* pcNpcCode, const CQuestInfo* pkInfo) const;
    // The condition answer of the quest an item starts; 2 when the item starts another quest or none.
    std::int32_t CheckItemQuest(const char* pcItemCode, const CQuestInfo* pkInfo) const;
    // pkInfo when following the predecessor links from pkStart reaches it, else null.
    const CQuestInfo* IsInChain(const CQuestInfo* pkStart, const CQuestInfo* pkInfo) const;

    // Quests open to a class (0-4); those of them without a predecessor; all quests without a predecessor.
    std::int32_t GetClassQuestCount(std::int32_t iClass) const;
    std::int32_t GetClassFirstQuestCount(std::int32_t iClass) const;
    std::int32_t GetFirstQuestCount() const { return m_iFirstQuestCount; }
    const std::vector<CQuestInfo>& GetClientQuestList() const { return m_kClientList; }
    // Replaces the client-only list (each record's position becomes its place in the list, as the loader numbers
    // them).
    void SetClientQuestList(std::vector<CQuestInfo> kList);
    // The quest text file the store was loaded with (empty before LoadQuests).
    const std::string& GetStringDataPath() const { return m_kStringDataPath; }

private:
    void Index(CQuestInfo& kInfo);

    std::deque<CQuestInfo> m_kInfos; // elements never move
    std::map<std::string, CQuestInfo*> m_kByCode;
    std::string m_kIndexPath, m_kStringDataPath, m_kQuestFolder;
    std::map<std::string, std::map<std::string, const CQuestInfo*>> m_kByNpc;
    std::map<std::string, std::vector<const CQuestInfo*>> m_kNpcByLevel;
    std::map<std::string, const CQuestInfo*> m_kByItem;
    std::int32_t m_aiClassQuestCount[CLASS_COUNT] = {};
    std::int32_t m_aiClassFirstQuestCount[CLASS_COUNT] = {};
    std::int32_t m_iFirstQuestCount = 0;
    std::vector<CQuestInfo> m_kClientList;
};
