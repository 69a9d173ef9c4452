// CQuestInfo: the record the client keeps for one quest: its code and position in the quest store, where it is
// offered (an NPC or a quest scroll item), the occurrence terms (level kind and level, level-limit kind and limit,
// cool-down minutes), the reward (experience kind and amount, money, reward items and how many of them the
// player picks) and the missions (kind, target count and the text shown). Texts are multi-byte text in the system
// code page. Built from the quest data; plain data, owned by the quest store (CQuestInfoMgr).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CQuestItemEntry
{
    std::int32_t m_iItemKind = 48; // 48 = none
    std::string m_kItemCode;
    std::uint16_t m_usAmount = 0;
};

struct CQuestWork
{
    std::int32_t m_iKind = 19;
    std::uint16_t m_usCount = 1;
    std::string m_kText;
};

struct CQuestInfo
{
    static constexpr std::uint16_t NO_POSITION = 0xFFFF;
    // Level kinds: 0 land (combat) level, 1 sea (naval) level, 2 no level condition.
    static constexpr std::int32_t LEVEL_LAND = 0, LEVEL_SEA = 1, LEVEL_NONE = 2;
    // Source types: 0 an NPC offers the quest, 1 a quest scroll item starts it.
    static constexpr std::int32_t SOURCE_NPC = 0, SOURCE_ITEM = 1, SOURCE_OTHER = 2;

    std::uint16_t m_usPosition = NO_POSITION;
    std::string m_kCode;
    std::int32_t m_iSourceType = SOURCE_OTHER;
    std::string m_kSourceObject;

    std::int32_t m_iLevelKind = LEVEL_NONE;
    std::uint16_t m_usLevel = 0;
    std::int32_t m_iLevelLimitKind = LEVEL_NONE;
    std::uint16_t m_usLevelLimit = 0;
    std::int32_t m_iCoolTimeMinutes = 0;

    std::int32_t m_iRewardExpKind = LEVEL_NONE;
    std::int32_t m_iRewardExp = 0;
    std::int32_t m_iRewardMoney = 0;
    std::vector<CQuestItemEntry> m_kRewardItems;
    std::uint8_t m_ucSelectableCount = 0;

    std::vector<CQuestWork> m_kWorks;

    std::string m_kTitle;
};
