// CAppQuestListHelper: list helpers of the quest windows and marks: quests sorted by level, quests far above the
// player put last, and an NPC's top quests. A singleton without data of its own; the caller owns every output
// list. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AppSingletonBase.h"

class CAppRunningQuest;
class CQuestInfo;

class CAppQuestListHelper : public AppSingletonBase<CAppQuestListHelper>
{
public:
    static constexpr std::size_t MAX_TOP_QUESTS = 20;

    static CAppQuestListHelper* GetInstance();

    // The sort key's second part: the code's last character read as a number when it is a digit 1-9, else its
    // character code ("...3" sorts before "...A").
    static std::int32_t LastCharKey(const CQuestInfo& kInfo);
    // A quest title as the windows show it: a title longer than uiMaxBytes becomes its longest start of whole
    // characters (a double-byte character is never split) within uiMaxBytes, followed by "...".
    static std::string CutTitle(const char* pcTitle, std::size_t uiMaxBytes);
    static constexpr std::size_t TREE_TITLE_BYTES = 21;
    static constexpr std::size_t NPC_LIST_TITLE_BYTES = 35;
    // Orders by quest level, then by the last character's key; equal keys keep their input order.
    void SortByLevel(const std::vector<const CQuestInfo*>& kIn, std::vector<const CQuestInfo*>& kOut) const;
    // Quests the player is up to ten levels too low for (level gap 1) go last; both groups keep their order.
    void MoveFarLevelsLast(const std::vector<const CQuestInfo*>& kIn, std::vector<const CQuestInfo*>& kOut) const;
    // The quest window's categories: "QUESTSCROLL" first when a quest of a scroll runs, then each source map of the
    // other running quests once, the maps the map table numbers in number order, then the maps it does not know in
    // the order they appear. kMapNumber answers a map's number (false for an unknown map).
    using MapNumber = std::function<bool(const char* pcMap, std::int32_t& iNumber)>;
    static void GetAreaList(const std::map<std::uint16_t, std::unique_ptr<CAppRunningQuest>>& kRunning,
                            std::vector<std::string>& kOut, const MapNumber& kMapNumber);
    // Each distinct level above 0 of the records once, in ascending order.
    static void GetLevelList(const std::vector<const CQuestInfo*>& kInfos, std::vector<std::uint16_t>& kOut);
    // The NPC's quests the quest system gathers, sorted, at most 20, the far ones last; the number kept.
    std::int32_t GetTopQuests(std::vector<const CQuestInfo*>& kOut, const char* pcNpcCode) const;
};
