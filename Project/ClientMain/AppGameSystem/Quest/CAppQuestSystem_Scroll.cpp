// The quest system's answers for quest scrolls: the level window of a quest and a scroll's tooltip lines.
#include <string>

#include "AppStringText.h"
#include "CAppDataTableManager.h"
#include "CAppQuestSystem.h"
#include "NiColorA.h"
#include "UIExplainWindow.h"
#include "UIRect.h"

namespace
{
const NiColorA kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA kRed(1.0f, 0.0f, 0.0f, 1.0f);
const NiColorA kTitle(0.6f, 0.8f, 1.0f, 1.0f);
const NiColorA kWorkColour(1.0f, 0.78f, 0.3f, 1.0f);
// Wrapped text boxes keep a line gap of 3; a separator between the blocks is a gap of 7.
constexpr std::int32_t TEXT_BOX_STYLE = 3;
constexpr std::int32_t SEPARATOR = 7;

// Picks the player level a quest is measured by: the sea level for sea quests, the land level for
// every other kind.
std::int32_t LevelOfKind(const CQuestInfo& kInfo, std::int32_t iLandLevel, std::int32_t iSeaLevel)
{
    return kInfo.m_iLevelKind == CQuestInfo::LEVEL_SEA ? iSeaLevel : iLandLevel;
}
} // namespace

// Tells whether the player's matching level lies within the quest's window, both ends included. An
// unknown code counts as out of range.
bool CAppQuestSystem::IsLevelInRange(std::int32_t iLandLevel, std::int32_t iSeaLevel, const char* pcCode) const
{
    const CQuestInfo* pkInfo = FindQuestInfoByCode(pcCode);
    if (pkInfo == nullptr)
        return false;
    const std::int32_t iLevel = LevelOfKind(*pkInfo, iLandLevel, iSeaLevel);
    if (iLevel < pkInfo->m_usLevel)
        return false;
    // A limit kind of 2 or more lifts the upper bound. With levels 20 to 30 and a lower kind, 30
    // passes and 31 does not; with kind 2, 31 passes as well.
    return pkInfo->m_iLevelLimitKind >= 2 || iLevel <= pkInfo->m_usLevelLimit;
}

// Fills the window from top to bottom: title, level window, works, rewards, description, cool-down
// and price. The same cursor goes through every call, so the order of the calls is the order of
// the blocks. Without a window or a quest for the item code it returns false before adding a line.
bool CAppQuestSystem::BuildScrollTooltip(UIExplainWindow* pkWindow, UIRect& kCursor, const char* pcItemCode,
                                         std::int32_t iLandLevel, std::int32_t iSeaLevel,
                                         const std::string& kPriceText) const
{
    const CQuestInfo* pkInfo = FindItemQuest(pcItemCode);
    if (pkWindow == nullptr || pkInfo == nullptr)
        return false;
    const CQuestInfo& kInfo = *pkInfo;

    pkWindow->AddTextLine(kCursor, kInfo.m_kTitle.c_str(), kTitle, true);
    pkWindow->AddTextLine(kCursor, AppStringText::Text("QUESTSHELL").c_str(), kWhite, true);

    const std::string kPossible = AppStringText::Text("POSSIBLELEVEL");
    const std::string kKind =
        AppStringText::Text(kInfo.m_iLevelKind == CQuestInfo::LEVEL_SEA ? "NAVALCOMBATLEVEL" : "COMBATLEVEL");
    // A limit of 0 is left out of the text, so levels 20 and 30 read as 20~30, while 20 and 0 read
    // as 20 alone.
    const std::string kLevel =
        kInfo.m_usLevelLimit != 0
            ? AppStringText::Format("%s :%s %d~%d", kPossible.c_str(), kKind.c_str(), int(kInfo.m_usLevel),
                                    int(kInfo.m_usLevelLimit))
            : AppStringText::Format("%s :%s %d", kPossible.c_str(), kKind.c_str(), int(kInfo.m_usLevel));
    // The level line turns red when the player is outside the window; the rest of the tooltip is
    // built either way.
    const bool bInRange = IsLevelInRange(iLandLevel, iSeaLevel, kInfo.m_kCode.c_str());
    pkWindow->AddTextBox(kCursor, kLevel.c_str(), bInRange ? kWhite : kRed, TEXT_BOX_STYLE, true);

    pkWindow->AddSpace(SEPARATOR, kCursor);
    pkWindow->AddTextLine(kCursor, AppStringText::Text("QUESTOBJECT").c_str(), kWhite, true);
    for (const CQuestWork& kWork : kInfo.m_kWorks)
        pkWindow->AddTextBox(kCursor, kWork.m_kText.c_str(), kWorkColour, TEXT_BOX_STYLE, true);

    pkWindow->AddSpace(SEPARATOR, kCursor);
    pkWindow->AddTextLine(kCursor, AppStringText::Format("[%s]", AppStringText::Text("COMPENSATION").c_str()).c_str(),
                          kWhite, true);
    // Experience and money get a line only when they are not zero, and the experience kind chooses
    // between the sea and the combat wording.
    if (kInfo.m_iRewardExp != 0)
    {
        const char* pcKey = kInfo.m_iRewardExpKind == CQuestInfo::LEVEL_SEA ? "NAVALCOMBATGET_DB" : "COMBATEXPGET_DB";
        pkWindow->AddTextLine(kCursor, AppStringText::FormatKey(pcKey, kInfo.m_iRewardExp).c_str(), kWhite, true);
    }
    if (kInfo.m_iRewardMoney != 0)
        pkWindow->AddTextLine(
            kCursor, AppStringText::FormatKey("MONEYGET_DB", std::to_string(kInfo.m_iRewardMoney).c_str()).c_str(),
            kWhite, true);
    const CAppDataTableManager* pkTables = CAppDataTableManager::Get();
    for (const CQuestItemEntry& kItem : kInfo.m_kRewardItems)
    {
        // An item without a name in the tables is listed by its code, so no reward goes missing
        // from the list.
        const char* pcName = pkTables->GetItemNameByCode(kItem.m_kItemCode.c_str());
        pkWindow->AddTextLine(kCursor, pcName != nullptr ? pcName : kItem.m_kItemCode.c_str(), kWhite, true);
    }
    // The choice line appears only when the selectable count differs from the number of reward
    // items. With 3 items and a count of 1 it is shown; with 3 and 3 it is not.
    if (!kInfo.m_kRewardItems.empty() && kInfo.m_ucSelectableCount != kInfo.m_kRewardItems.size())
        pkWindow->AddTextLine(kCursor,
                              AppStringText::FormatKey("SELECT_COUNT", std::int32_t(kInfo.m_ucSelectableCount)).c_str(),
                              kWhite, true);

    pkWindow->AddSpace(SEPARATOR, kCursor);
    pkWindow->AddTextBox(kCursor, AppStringText::Text("DESCQUESTSCROLL").c_str(), kWhite, TEXT_BOX_STYLE, true);
    pkWindow->AddSpace(SEPARATOR, kCursor);

    // A cool-down still running shows its remaining time; else the quest's cool-down in minutes, or none.
    const std::string kDrive = AppStringText::Text("DRIVEPOSSIBILITY");
    // The entry comes from the server's repeat list through SetCoolTime. A quest may have no
    // entry, or one that has run out, and both fall through to the quest's own setting.
    const CAppQuestCoolTime* pkCoolTime = FindCoolTime(kInfo.m_usPosition);
    std::string kCoolTime;
    // With time remaining, the timer's own text is shown. Otherwise a setting of 30 is shown as 30
    // with the minute word, and a setting of 0 as the none text.
    if (pkCoolTime != nullptr && pkCoolTime->GetRemaining() > 0.0f)
        kCoolTime = AppStringText::Format("%s : %s", kDrive.c_str(), pkCoolTime->GetText().c_str());
    else if (kInfo.m_iCoolTimeMinutes != 0)
        kCoolTime = AppStringText::Format("%s : %d%s", kDrive.c_str(), int(kInfo.m_iCoolTimeMinutes),
                                          AppStringText::Text("MINUTE").c_str());
    else
        kCoolTime = AppStringText::Format("%s : %s", kDrive.c_str(), AppStringText::Text("NONE1").c_str());
    pkWindow->AddTextLine(kCursor, kCoolTime.c_str(), kWhite, true);

    pkWindow->AddSpace(3, kCursor);
    // The price block, with its separator, is added only when the caller supplies a text, so an
    // empty one leaves no extra gap.
    if (!kPriceText.empty())
    {
        pkWindow->AddSpace(SEPARATOR, kCursor);
        pkWindow->AddTextLine(kCursor, kPriceText.c_str(), kWhite, true);
    }
    return true;
}
