// CAppQuestListHelper: list helpers of the quest windows and marks: quests sorted by level, quests far above the
// player put last, and an NPC's top quests. A singleton without data of its own; the caller owns every output
// list. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "AppSingletonBase.h"

class CQuestInfo;

class CAppQuestListHelper : public AppSingletonBase<CAppQuestListHelper>
{
public:
    static constexpr std::size_t MAX_TOP_QUESTS = 20;

    static CAppQuestListHelper* GetInstance();

    // The sort key's second part: the code's last character read as a number when it is a digit 1-9, else its
    // character code ("...3" sorts before "...A").
    static std::int32_t LastCharKey(const CQuestInfo& kInfo);
    // Orders by quest level, then by the last character's key; equal keys keep their input order.
    void SortByLevel(const std::vector<const CQuestInfo*>& kIn, std::vector<const CQuestInfo*>& kOut) const;
    // Quests the player is up to ten levels too low for (level gap 1) go last; both groups keep their order.
    void MoveFarLevelsLast(const std::vector<const CQuestInfo*>& kIn, std::vector<const CQuestInfo*>& kOut) const;
    // The NPC's quests the quest system gathers, sorted, at most 20, the far ones last; the number kept.
    std::int32_t GetTopQuests(std::vector<const CQuestInfo*>& kOut, const char* pcNpcCode) const;
};
