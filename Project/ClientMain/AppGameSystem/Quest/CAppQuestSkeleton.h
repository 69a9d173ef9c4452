// CAppQuestSkeleton: writes a quest folder of generated quests that load against the data-table skeleton
// (CAppDataTableSkeleton, at least two records per table): "QuestIndex.xml", "QuestListIndex.xml", one quest file
// per quest and "StringData_<region>.in_" for every region code. The first five quests cover what the loaders
// check: two NPC quests of one merchant in a predecessor chain with given, reward and loot items, an escort
// mission, a quest scroll's sea quest and a tutorial quest offered by a guard; further quests (uiQuests above
// five) are plain NPC hunting quests. The client-only list names the third and first quests.
// The demo data, the tests' fixtures, the fuzz seeds and the benchmark come from it. Writes files; reports
// failure through its result.
#pragma once

#include <cstdint>
#include <string>

class CQuest;

class CAppQuestSkeleton
{
public:
    // pcFolder: the quest folder (created when missing).
    static bool Write(const char* pcFolder, std::uint32_t uiQuests = 5);
    // The code of quest k (0-based): "qt0001" ...
    static std::string MakeCode(std::uint32_t k);
    // Quest k as Write writes it (its texts in the Korean region's form).
    static CQuest MakeQuest(std::uint32_t k);

    CAppQuestSkeleton() = delete;
};
