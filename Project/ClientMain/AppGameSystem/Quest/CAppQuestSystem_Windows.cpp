// The quest system's windows: the data items the layouts bind, the game UI set-up, the offer form and the quest
// window's details panel with the quest giver's face.
#include <algorithm>
#include <cstring>

#include "AppItemIcon.h"
#include "AppStringText.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppIconData.h"
#include "CAppQuestListHelper.h"
#include "CAppQuestMiniViewEntry.h"
#include "CAppQuestRuntimeServices.h"
#include "CAppQuestSystem.h"
#include "CAppQuestWindowServices.h"
#include "CAppScalarData.h"
#include "CAppStructData.h"
#include "CAppTreeData.h"
#include "UIQuestMiniViewManager.h"

namespace
{
// Shared by the whole quest system through GetWindowServices and not deleted here. It is null
// until SetWindowServices is called, so its users check it; without it the data items are still
// filled while the controls are left alone.
CAppQuestWindowServices* s_pkWindows = nullptr;

// Pairs an item's name with the kind it is created as. CreateWindowItems also picks the set-up by
// this kind, so a new item needs the type its later users check for.
struct QuestWindowItem
{
    const char* pcName;
    nsDataType eType;
};

// Every data item of the quest windows, with its kind.
const QuestWindowItem s_akWindowItems[] = {
    {"DID_QUEST_TITLE", eSTRING},
    {"DID_QUEST_REWARDITEMSTRING", eSTRING},
    {"DID_QUEST_REWARDITEMCOUNTSTRING", eSTRING},
    {"DID_QUEST_REWARDITEMCOUNT", eUINT},
    {"DID_QUEST_REWARDTRADEEXP", eDOUBLE},
    {"DID_QUEST_REWARDMONEY", eDOUBLE},
    {"DID_WORKSTRING1", eSTRING},
    {"DID_WORKSTRING2", eSTRING},
    {"DID_WORKSTRING3", eSTRING},
    {"DID_QUEST_WORKDESC1", eSTRING},
    {"DID_QUEST_WORKDESC2", eSTRING},
    {"DID_QUEST_WORKDESC3", eSTRING},
    {"DID_QUEST_WORKCOUNT1", eUINT},
    {"DID_QUEST_WORKCOUNT2", eUINT},
    {"DID_QUEST_WORKCOUNT3", eUINT},
    {"DID_QUEST_WORKMAXCOUNT1", eUINT},
    {"DID_QUEST_WORKMAXCOUNT2", eUINT},
    {"DID_QUEST_WORKMAXCOUNT3", eUINT},
    {"DID_QUEST_REWARD1", eSTRING},
    {"DID_QUEST_REWARD2", eSTRING},
    {"DID_QUEST_REWARDITEMICONLIST", eICONLIST},
    {"DID_QUEST_PCUITITLE", eSTRING},
    {"DID_QUEST_PCUIREWARDITEMSTRING", eSTRING},
    {"DID_QUEST_PCUIREWARDITEMCOUNTSTRING", eSTRING},
    {"DID_QUEST_PCUIREWARDITEMCOUNT", eUINT},
    {"DID_QUEST_PCUIREWARDTRADEEXP", eDOUBLE},
    {"DID_QUEST_PCUIREWARDMONEY", eDOUBLE},
    {"DID_QUEST_PCUITOTALCNT", eSTRING},
    {"DID_PCUIWORKSTRING1", eSTRING},
    {"DID_PCUIWORKSTRING2", eSTRING},
    {"DID_PCUIWORKSTRING3", eSTRING},
    {"DID_QUEST_PCUIWORKDESC1", eSTRING},
    {"DID_QUEST_PCUIWORKDESC2", eSTRING},
    {"DID_QUEST_PCUIWORKDESC3", eSTRING},
    {"DID_QUEST_PCUIWORKCOUNT1", eUINT},
    {"DID_QUEST_PCUIWORKCOUNT2", eUINT},
    {"DID_QUEST_PCUIWORKCOUNT3", eUINT},
    {"DID_QUEST_PCUIWORKMAXCOUNT1", eUINT},
    {"DID_QUEST_PCUIWORKMAXCOUNT2", eUINT},
    {"DID_QUEST_PCUIWORKMAXCOUNT3", eUINT},
    {"DID_QUEST_PCUIREWARD1", eSTRING},
    {"DID_QUEST_PCUIREWARD2", eSTRING},
    {"DID_QUEST_PCUIREWARDITEMICONLIST", eICONLIST},
    {"DID_PCUIWORKCHECK1", eINT},
    {"DID_PCUIWORKCHECK2", eINT},
    {"DID_PCUIWORKCHECK3", eINT},
    {"DID_QUEST_GIVEOBJECT", eSTRING},
    {"DID_QUEST_POSJOPNAME", eSTRING},
    {"DID_QUEST_ICONTYPE", eINT},
    {"DID_QUEST_LEVEL", eSTRING},
    {"DID_QUEST_PCUIWORKAREAINFO1", eSTRING},
    {"DID_QUEST_PCUIWORKAREAINFO2", eSTRING},
    {"DID_QUEST_PCUIWORKAREAINFO3", eSTRING},
    {"DID_QUEST_UITABINDEX", eUINT},
    {"DID_QUEST_GETDESC_SCROLLRANGE", eUINT},
    {"DID_QUEST_PCUIDESC_SCROLLRANGE", eUINT},
    {"DID_QUEST_PCUITREE_SCROLLRANGE", eUINT},
    {"DID_QUEST_GETDESC_DATA", eSTRUCTLIST},
    {"DID_QUEST_PCDESC_DATA", eSTRUCTLIST},
    {"DID_QUEST_TREELIST", eTREEDATA},
    {"DID_QUESTLIST_UITABINDEX", eUINT},
    {"DID_QUESTINDEX_PCUITREE_SCROLLRANGE", eUINT},
    {"DID_QUEST_TREEINDEX", eTREEDATA},
};

// Both the size given to a new reward icon list and the cap on the icons filled in; a seventh
// reward item is not shown.
constexpr std::uint32_t REWARD_SLOTS = 6;
// The server's mini-view positions are placed as they stand up to this one; a position beyond it (no screen shows
// that many) is appended instead, so a hostile number cannot grow the mini view's slot array.
constexpr std::uint32_t MAX_MINIVIEW_POSITION = 64;
// Goal lines per window. The numbered item names in the table above end in 1 to 3, so a larger
// value needs matching entries there.
constexpr std::int32_t WORK_LINES = 3;

const char* const OFFER_LIST = "UID_QUESTDATA_LISTCTRL";
const char* const DETAILS_LIST = "UID_QUEST_PCUIDESC";

// Occupation keys of the NPC records by occupation number.
const char* const s_apcOccupations[] = {"PORT_NPC",
                                        "BANK_NPC",
                                        "DOCKYARD_NPC",
                                        "GROCERYSHOP_NPC",
                                        "ACCESSORYSHOP_NPC",
                                        "WEAPONSHOP_NPC",
                                        "ARMORSHOP_NPC",
                                        "TRADINGSHOP_NPC",
                                        "SMITHYSHOP_NPC",
                                        "BENTURERGUILDMASTER_NPC",
                                        "MERCHANTGUILDMASTER_NPC",
                                        "SOLDIERGUILDMASTER_NPC",
                                        "BAR_NPC",
                                        "PETSHOP_NPC",
                                        "CITYMANAGER_NPC",
                                        "DRESSROOM_NPC",
                                        "LORD_NPC",
                                        "RESIDENT_NPC",
                                        "GUARD_NPC",
                                        "SOULARCHMASTER_NPC",
                                        "NO_OCCUPATION",
                                        "FREEMARKET_NPC"};
// The index of "NO_OCCUPATION" in the table above. An entry inserted before it shifts the index,
// and this number has to follow.
constexpr std::int32_t NO_OCCUPATION = 20;

// The helpers below go through this lookup on each call, so an item removed in the meantime gives
// null and the write is skipped rather than hitting a stale pointer.
CAppDataItem* QuestItem(const char* pcName)
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    return pkRegistry ? pkRegistry->Find(pcName) : nullptr;
}

void QuestText(const char* pcName, const std::string& kText)
{
    if (CAppDataItem* pkItem = QuestItem(pcName))
        pkItem->SetText(kText.c_str());
}

void QuestNumber(const char* pcName, std::int32_t iValue)
{
    if (CAppDataItem* pkItem = QuestItem(pcName))
        pkItem->SetIntValue(static_cast<std::uint32_t>(iValue));
}

// Writes the value straight into the item, so unlike the text and number helpers it has to check
// the type before the cast and notify the watchers itself.
void QuestDouble(const char* pcName, double dValue)
{
    CAppDataItem* pkItem = QuestItem(pcName);
    if (pkItem == nullptr || pkItem->GetDataType() != eDOUBLE)
        return;
    static_cast<CAppDoubleData*>(pkItem)->m_dValue = dValue;
    pkItem->Notify(0, 0, nullptr);
}

// A negative maximum means the content fits its list. It becomes 0 before the unsigned cast, which
// would otherwise make it a huge range.
void QuestRange(const char* pcName, std::int32_t iMax)
{
    if (CAppDataItem* pkItem = QuestItem(pcName))
    {
        pkItem->SetRange(0, static_cast<std::uint32_t>(std::max(0, iMax)), 1);
        pkItem->Notify(0, 0, nullptr);
    }
}

// Turns a 0-based loop index into the 1-based name: "DID_WORKSTRING" with 0 gives
// "DID_WORKSTRING1".
std::string Indexed(const char* pcPrefix, std::int32_t i)
{
    return pcPrefix + std::to_string(i + 1);
}

// One string column, which FillTextList writes as member 0. The caller hands the new layout on to
// the list item.
CAppStructLayout* StringRowLayout()
{
    auto* pkLayout = new CAppStructLayout;
    pkLayout->AddMember(eSTRING);
    return pkLayout;
}

// The member order is the column order the tree fills write: 0 a flag, 1 the tag, 2 the title, 3
// the state and, for running quests, 4 the mini-view flag. Reordering it means changing
// FillTreeLines and FillQuestIndexTree as well.
CAppStructLayout* TreeLayout(bool bRunning)
{
    auto* pkLayout = new CAppStructLayout;
    pkLayout->AddMember(eBOOL);
    pkLayout->AddMember(eSTRING);
    pkLayout->AddMember(eSTRING);
    pkLayout->AddMember(eSTRING);
    if (bRunning)
        pkLayout->AddMember(eBOOL);
    return pkLayout;
}

} // namespace

// Call it before BindQuestWindows: with a null pointer the binding skips its work on the controls
// and does not make up for it later.
void CAppQuestSystem::SetWindowServices(CAppQuestWindowServices* pkServices)
{
    s_pkWindows = pkServices;
}

CAppQuestWindowServices* CAppQuestSystem::GetWindowServices()
{
    return s_pkWindows;
}

// Makes sure the items of the table exist, with their layouts and starting values. Calling it
// again is harmless to the contents, as existing items keep values and layouts.
void CAppQuestSystem::CreateWindowItems()
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    if (pkRegistry == nullptr)
        return;
    for (const QuestWindowItem& kItem : s_akWindowItems)
    {
        // Must be asked before GetOrCreate, after which the name would be found in either case.
        const bool bNew = pkRegistry->Find(kItem.pcName) == nullptr;
        CAppDataItem* pkItem = pkRegistry->GetOrCreate(kItem.pcName, kItem.eType);
        if (pkItem == nullptr)
            continue;
        // Items a layout made before the quest system keep their values; only their structure is completed.
        if (kItem.eType == eSTRUCTLIST)
        {
            auto* pkList = static_cast<CAppStructListData*>(pkItem);
            if (pkList->GetLayout() == nullptr)
                pkList->SetLayout(StringRowLayout());
        }
        else if (kItem.eType == eTREEDATA)
        {
            auto* pkTree = static_cast<CAppTreeData*>(pkItem);
            // The running-quest tree alone gets the extra fifth column; the index tree has four.
            if (pkTree->GetLayout() == nullptr)
                pkTree->SetLayout(TreeLayout(std::strcmp(kItem.pcName, "DID_QUEST_TREELIST") == 0));
        }
        else if (kItem.eType == eICONLIST && bNew)
            static_cast<CAppIconListData*>(pkItem)->SetSize(REWARD_SLOTS);
        if (!bNew)
            continue;
        // Scroll items are recognised by this part of their name and start at a range of 0, so
        // nothing scrolls until a fill sets the real range. A new scroll item needs the same
        // ending to get this.
        if (std::strstr(kItem.pcName, "_SCROLLRANGE") != nullptr)
            pkItem->SetRange(0, 0, 1);
        else if (std::strcmp(kItem.pcName, "DID_QUEST_PCUITOTALCNT") == 0)
            pkItem->SetText("0");
        else if (std::strcmp(kItem.pcName, "DID_QUEST_UITABINDEX") == 0)
            pkItem->SetIntValue(1);
    }
}

// Removes whatever item stands under each name, including one a layout made before the quest
// system did. Names no longer registered are passed over, so a second call does nothing.
void CAppQuestSystem::ReleaseWindowItems()
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    if (pkRegistry == nullptr)
        return;
    for (const QuestWindowItem& kItem : s_akWindowItems)
        if (const CAppDataItem* pkItem = pkRegistry->Find(kItem.pcName))
            pkRegistry->RemoveNamed(kItem.pcName, pkItem);
}

// Brings the windows to their starting state. The data items come first because the fills below
// find them by name and silently skip missing ones. The first quest is then selected and the index
// filled around the player's level.
void CAppQuestSystem::BindQuestWindows()
{
    CreateWindowItems();
    m_usTreeSlot = NO_SLOT;
    // Switched off before the selection below, which turns them on again where the selected quest
    // allows it. With no running quest they stay off.
    if (s_pkWindows)
        for (const char* pcButton :
             {"UID_QUEST_GIVEUP_BT", "UID_PCQUESTUIFORM_CLOSEDBT", "UID_SELECTQUEST_AUTOMOVE_BT"})
            s_pkWindows->EnableControl(pcButton, false);
    PlaceMiniViewEntries();
    // NO_SLOT fills the tree without selecting, leaving the choice to the explicit selection that
    // follows.
    FillQuestTree(NO_SLOT);
    if (!m_kRunning.empty())
    {
        if (s_pkWindows)
            s_pkWindows->SelectTreeRow("UID_PCQUEST_TREEFORM", 1);
        SelectQuestTreeRow(1);
    }
    if (s_pkWindows)
        for (std::int32_t i = 0; i < WORK_LINES; ++i)
            s_pkWindows->SetLineSpacing(Indexed("UID_QUESTMISSION_", i).c_str(), 2);
    SearchAroundMyLevel();
    if (s_pkWindows)
        s_pkWindows->ShowControl("UID_QUESTVIEW", false);
}

// Creates the mini-view entries for the positions the quests already carry. It expects a mini view
// without entries for these quests, since a slot filled by a quest's own earlier entry also counts
// as taken and leads to a second one.
void CAppQuestSystem::PlaceMiniViewEntries()
{
    UIQuestMiniViewManager* pkMiniView = UIQuestMiniViewManager::GetInstancePointer();
    if (pkMiniView == nullptr)
        return;
    for (const auto& [usSlot, pkQuest] : m_kRunning)
    {
        const std::uint32_t uiPosition = pkQuest->m_uiMiniView;
        if (uiPosition == 0)
            continue;
        // A position beyond the manager's slots would grow its array without bound, and one another quest holds
        // already would drop that quest's entry: such an entry is appended, and the quest keeps its new position.
        const std::int32_t iIndex = static_cast<std::int32_t>(std::min(uiPosition, MAX_MINIVIEW_POSITION)) - 1;
        // Position 3 goes to index 2 if that is free. A second quest also asking for 3, or one
        // asking for 100, is appended instead. The index was capped at 64 before the signed cast,
        // so a huge position cannot turn negative.
        if (uiPosition <= MAX_MINIVIEW_POSITION && pkMiniView->GetEntry(iIndex) == nullptr)
            pkMiniView->SetEntry(new CAppQuestMiniViewEntry(usSlot), iIndex);
        else
        {
            pkMiniView->AddEntry(new CAppQuestMiniViewEntry(usSlot));
            // Read after the entry was appended: the new count equals the last index plus 1, the
            // form in which SetMiniView and RemoveMiniViewEntry expect the position.
            pkQuest->m_uiMiniView = static_cast<std::uint32_t>(pkMiniView->GetCount());
        }
    }
}

// Breaks a text into lines, replaces the rows of a list item with them and returns how many were
// added, from which callers work out the scroll range. A missing item or one of another kind gives
// 0. Without window services the whole text becomes one row.
std::int32_t CAppQuestSystem::FillTextList(const std::string& kText, const char* pcItem, const char* pcList)
{
    CAppDataItem* pkItem = QuestItem(pcItem);
    if (pkItem == nullptr || pkItem->GetDataType() != eSTRUCTLIST)
        return 0;
    auto* pkRows = static_cast<CAppStructListData*>(pkItem);
    pkRows->RemoveAll();
    // The text measurer of the offer form's list breaks every description of the windows.
    const std::vector<std::string> kLines =
        s_pkWindows ? s_pkWindows->BreakLines(OFFER_LIST, kText) : std::vector<std::string>{kText};
    std::int32_t iRows = 0;
    for (const std::string& kLine : kLines)
        if (CAppStructData* pkRow = pkRows->AddStruct())
        {
            pkRow->SetString(0, kLine.c_str());
            // Watchers are told of each row with its own index. The count goes up only for rows
            // really added, so the index and the returned total match the list.
            pkRows->Notify(0, static_cast<std::uint32_t>(iRows++), nullptr);
        }
    (void)pcList;
    return iRows;
}

// Fills the reward items of either the offer form or the details panel. The two sets of items
// differ by prefix alone: "REWARDMONEY" becomes DID_QUEST_REWARDMONEY for the offer and
// DID_QUEST_PCUIREWARDMONEY for the details, so an item added to one set needs its twin in the
// other.
void CAppQuestSystem::FillRewards(const CQuestInfo& kInfo, bool bDetails)
{
    const char* pcPrefix = bDetails ? "DID_QUEST_PCUI" : "DID_QUEST_";
    const auto Name = [pcPrefix](const char* pcSuffix) { return std::string(pcPrefix) + pcSuffix; };
    const std::int32_t iSelectable = kInfo.m_ucSelectableCount;
    QuestNumber(Name("REWARDITEMCOUNT").c_str(), iSelectable);
    // When the number to choose equals the number offered there is no choice, and the player is
    // shown a plain reward list. Three items with a count of 1 show the selection text and the
    // count; no items with a count of 0 fall under the plain case.
    const bool bAllItems = static_cast<std::size_t>(iSelectable) == kInfo.m_kRewardItems.size();
    if (bAllItems)
    {
        QuestText(Name("REWARDITEMSTRING").c_str(), AppStringText::Text("REWARDITEM"));
        QuestText(Name("REWARDITEMCOUNTSTRING").c_str(), " ");
    }
    else
    {
        QuestText(Name("REWARDITEMSTRING").c_str(), AppStringText::Text("COMPENSATION_SELET"));
        QuestText(Name("REWARDITEMCOUNTSTRING").c_str(), AppStringText::FormatKey("REWARD_SELECTCOUNT", iSelectable));
    }
    if (s_pkWindows)
    {
        // The two captions exclude each other, so both are set on each call; otherwise the one
        // from the quest shown before would remain.
        s_pkWindows->ShowControl(bDetails ? "UID_PCUIREWARDITEM_TEXT" : "UID_REWARDITEM_TEXT", bAllItems);
        s_pkWindows->ShowControl(bDetails ? "UID_PCUIREWARDSELECTITEM_TEXT" : "UID_REWARDSELECTITEM_TEXT", !bAllItems);
        // Choosing happens in the offer form; the details panel merely displays the rewards and
        // must not change how many can be picked there.
        if (!bAllItems && !bDetails)
            s_pkWindows->SetRewardSelectable(iSelectable);
    }

    const char* pcReward1 = bDetails ? "DID_QUEST_PCUIREWARD1" : "DID_QUEST_REWARD1";
    const char* pcReward2 = bDetails ? "DID_QUEST_PCUIREWARD2" : "DID_QUEST_REWARD2";
    QuestDouble(Name("REWARDTRADEEXP").c_str(), kInfo.m_iRewardExp);
    // Both lines are emptied first, because a quest may use one of them or neither.
    QuestText(pcReward1, "");
    QuestText(pcReward2, "");
    if (kInfo.m_iRewardExp != 0)
        QuestText(pcReward1,
                  AppStringText::FormatKey(kInfo.m_iRewardExpKind == CQuestInfo::LEVEL_SEA ? "NAVALCOMBATGET_DB"
                                                                                           : "COMBATEXPGET_DB",
                                           kInfo.m_iRewardExp));
    QuestDouble(Name("REWARDMONEY").c_str(), kInfo.m_iRewardMoney);
    // Money moves up when there is no experience. With 200 experience and 500 money the lines are
    // experience, then money; with 0 experience the money takes the first line and the second
    // stays empty.
    if (kInfo.m_iRewardMoney != 0)
        QuestText(kInfo.m_iRewardExp != 0 ? pcReward2 : pcReward1,
                  AppStringText::FormatKey("MONEYGET_DB", std::to_string(kInfo.m_iRewardMoney).c_str()));

    CAppDataItem* pkIcons = QuestItem(Name("REWARDITEMICONLIST").c_str());
    if (pkIcons == nullptr || pkIcons->GetDataType() != eICONLIST)
        return;
    auto* pkList = static_cast<CAppIconListData*>(pkIcons);
    pkList->RemoveAll();
    // An item whose icon cannot be made leaves its slot empty, and the later items keep their own
    // positions, so slot i still stands for reward item i.
    for (std::uint32_t i = 0; i < REWARD_SLOTS && i < kInfo.m_kRewardItems.size(); ++i)
    {
        const CQuestItemEntry& kItem = kInfo.m_kRewardItems[i];
        if (CAppIconData* pkIcon = CreateItemIconData(kItem.m_kItemCode.c_str(), -1, kItem.m_usAmount))
            pkList->SetAt(i, pkIcon);
    }
}

// Fills the offer form for a quest not yet taken: rewards, up to three goals at a count of 0, and
// the description with the goals written below it. It does not show the form.
void CAppQuestSystem::FillQuestOfferForm(const CQuestInfo& kInfo)
{
    // A choice left from the previous offer is dropped before FillRewards sets how many items can
    // be chosen now.
    if (s_pkWindows)
        s_pkWindows->ClearRewardSelection();
    QuestText("DID_QUEST_TITLE", kInfo.m_kTitle);
    FillRewards(kInfo, false);

    const std::int32_t iWorks = std::min<std::int32_t>(static_cast<std::int32_t>(kInfo.m_kWorks.size()), WORK_LINES);
    std::string akLines[WORK_LINES];
    for (std::int32_t i = 0; i < WORK_LINES; ++i)
    {
        if (i < iWorks)
        {
            const CQuestWork& kWork = kInfo.m_kWorks[i];
            // The goal line starts at zero: text "Wolf" with a count of 10 gives "Wolf 0/10". The
            // same string serves the goal item and the description below.
            akLines[i] = AppStringText::Format("%s %d/%d", kWork.m_kText.c_str(), 0, int(kWork.m_usCount));
            QuestText(Indexed("DID_QUEST_WORKDESC", i).c_str(), kWork.m_kText);
            QuestNumber(Indexed("DID_QUEST_WORKMAXCOUNT", i).c_str(), kWork.m_usCount);
        }
        else
        {
            // Unused lines are overwritten too, as nothing else clears the offer's goals between
            // two offers. Their entries in akLines stay empty.
            QuestText(Indexed("DID_QUEST_WORKDESC", i).c_str(), "");
            QuestNumber(Indexed("DID_QUEST_WORKMAXCOUNT", i).c_str(), 0);
        }
        QuestNumber(Indexed("DID_QUEST_WORKCOUNT", i).c_str(), 0);
        QuestText(Indexed("DID_WORKSTRING", i).c_str(), akLines[i]);
    }

    // The description, a line holding a space, the goal heading and three goal lines. The format
    // takes three in any case, so a quest with one goal ends in two blank lines.
    const std::string kDescription = AppStringText::Format("%s\n \n%s\n%s \n%s \n%s ", kInfo.m_kDescription.c_str(),
                                                           AppStringText::Text("GOAL").c_str(), akLines[0].c_str(),
                                                           akLines[1].c_str(), akLines[2].c_str());
    const std::int32_t iRows = FillTextList(kDescription, "DID_QUEST_GETDESC_DATA", OFFER_LIST);
    // 14 rows in a list that shows 10 leave a range of 4; a text that fits gives 0.
    QuestRange("DID_QUEST_GETDESC_SCROLLRANGE", iRows - (s_pkWindows ? s_pkWindows->GetVisibleRows(OFFER_LIST) : 0));
}

// Hides the control and no more. The offered quest and the shown flag are not changed here.
void CAppQuestSystem::HideOfferForm()
{
    if (s_pkWindows)
        s_pkWindows->ShowControl("UID_QUESTGETFORM", false);
}

// Puts the details panel back to empty: texts, numbers, goals, icons, description, scroll range
// and images. ShowQuestDetails runs it first and afterwards sets just what the quest has. An item
// added to the panel belongs here too, or it keeps the previous quest's value. The total quest
// count is left out, as it belongs to the tree.
void CAppQuestSystem::ClearQuestDetails()
{
    for (const char* pcName : {"DID_QUEST_PCUITITLE", "DID_QUEST_PCUIREWARDITEMSTRING",
                               "DID_QUEST_PCUIREWARDITEMCOUNTSTRING", "DID_QUEST_PCUIREWARD1", "DID_QUEST_PCUIREWARD2",
                               "DID_QUEST_GIVEOBJECT", "DID_QUEST_POSJOPNAME", "DID_QUEST_LEVEL"})
        QuestText(pcName, "");
    QuestNumber("DID_QUEST_PCUIREWARDITEMCOUNT", 0);
    QuestNumber("DID_QUEST_ICONTYPE", 0);
    QuestDouble("DID_QUEST_PCUIREWARDTRADEEXP", 0.0);
    QuestDouble("DID_QUEST_PCUIREWARDMONEY", 0.0);
    // Covers all three goal lines, so a quest with one goal shown after a quest with three does
    // not leave the other two standing.
    for (std::int32_t i = 0; i < WORK_LINES; ++i)
    {
        QuestText(Indexed("DID_PCUIWORKSTRING", i).c_str(), "");
        QuestText(Indexed("DID_QUEST_PCUIWORKDESC", i).c_str(), "");
        QuestText(Indexed("DID_QUEST_PCUIWORKAREAINFO", i).c_str(), "");
        QuestNumber(Indexed("DID_QUEST_PCUIWORKCOUNT", i).c_str(), 0);
        QuestNumber(Indexed("DID_QUEST_PCUIWORKMAXCOUNT", i).c_str(), 0);
        QuestNumber(Indexed("DID_PCUIWORKCHECK", i).c_str(), 0);
    }
    if (CAppDataItem* pkIcons = QuestItem("DID_QUEST_PCUIREWARDITEMICONLIST");
        pkIcons && pkIcons->GetDataType() == eICONLIST)
        static_cast<CAppIconListData*>(pkIcons)->RemoveAll();
    if (CAppDataItem* pkRows = QuestItem("DID_QUEST_PCDESC_DATA"); pkRows && pkRows->GetDataType() == eSTRUCTLIST)
        static_cast<CAppStructListData*>(pkRows)->RemoveAll();
    QuestRange("DID_QUEST_PCUIDESC_SCROLLRANGE", 0);
    // The face stays hidden unless ShowNpcFace finds one, and the level icons until a quest is
    // shown.
    if (s_pkWindows)
        for (const char* pcImage :
             {"UID_RQUESTNPC_FACE", "UID_RQUESTNPC_FACE1", "UID_LEVELICONTYPE1", "UID_LEVELICONTYPE2"})
            s_pkWindows->ShowControl(pcImage, false);
}

// Builds the line with the quest giver's map and occupation. It returns an empty text if the quest
// has no record, the giver is not in the character tables or the source area is not a known map.
std::string CAppQuestSystem::GetNpcAreaText(const CAppRunningQuest& kQuest) const
{
    if (kQuest.m_pkInfo == nullptr || s_pkWindows == nullptr)
        return std::string();
    const CQuestInfo& kInfo = *kQuest.m_pkInfo;
    // A quest from an NPC names the giver as its source object; for other source types the
    // supplier is looked up instead.
    const std::string& kNpc = kInfo.m_iSourceType == CQuestInfo::SOURCE_NPC ? kInfo.m_kSourceObject : kInfo.m_kSupplier;
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    std::int32_t iType = 0;
    const CAppCharacterRecord* pkRecord =
        pkTables && !kNpc.empty() ? pkTables->FindCharacterRecordByCode(kNpc.c_str(), iType) : nullptr;
    std::int32_t iNumber = 0;
    std::string kMapName;
    if (pkRecord == nullptr || !s_pkWindows->FindMap(kInfo.m_kSourceArea.c_str(), iNumber, kMapName))
        return std::string();
    const std::int32_t iJob = pkRecord->m_iNpcJob;
    // An NPC without an occupation gets the map name alone, not the combined text with its
    // occupation part.
    if (iJob == NO_OCCUPATION)
        return kMapName;
    // The job number comes from a data record, so it is checked against the table's size before it
    // is used as an index.
    const char* pcJob =
        iJob >= 0 && iJob < static_cast<std::int32_t>(std::size(s_apcOccupations)) ? s_apcOccupations[iJob] : "";
    return AppStringText::FormatKey("QUESTNPC_AREA_JAB", kMapName.c_str(), AppStringText::Text(pcJob).c_str());
}

// The images appear only after the service has reported a face for the code. In the other cases
// they stay hidden, as ClearQuestDetails left them.
void CAppQuestSystem::ShowNpcFace(std::int32_t iTableType, const char* pcCode)
{
    if (s_pkWindows && pcCode && pcCode[0] && s_pkWindows->ShowNpcFace(iTableType, pcCode))
        for (const char* pcImage : {"UID_RQUESTNPC_FACE", "UID_RQUESTNPC_FACE1"})
            s_pkWindows->ShowControl(pcImage, true);
}

// Fills the details panel from a running quest or from the index's preview; null just empties it.
// The selection and the offered quest are not changed, so RefreshWindows can call it without side
// effects on them. The quest is read during the call and not kept.
void CAppQuestSystem::ShowQuestDetails(const CAppRunningQuest* pkQuest)
{
    ClearQuestDetails();
    if (pkQuest == nullptr || pkQuest->m_pkInfo == nullptr)
        return;
    const CQuestInfo& kInfo = *pkQuest->m_pkInfo;
    QuestText("DID_QUEST_PCUITITLE", kInfo.m_kTitle);
    QuestText("DID_QUEST_POSJOPNAME", GetNpcAreaText(*pkQuest));
    if (s_pkWindows)
        for (const char* pcImage : {"UID_LEVELICONTYPE1", "UID_LEVELICONTYPE2"})
            s_pkWindows->ShowControl(pcImage, true);
    QuestNumber("DID_QUEST_ICONTYPE", kInfo.m_iLevelKind);
    QuestText("DID_QUEST_LEVEL", std::to_string(kInfo.m_usLevel));

    // A scroll quest names its supplier; any other its source NPC (an NPC of source type 0 only).
    const bool bItem = kInfo.m_iSourceType == CQuestInfo::SOURCE_ITEM;
    const std::string& kGiver = bItem ? kInfo.m_kSupplier : kInfo.m_kSourceObject;
    // For other source types the name stays empty, yet the face below is still looked up by the
    // code.
    QuestText("DID_QUEST_GIVEOBJECT",
              bItem || kInfo.m_iSourceType == CQuestInfo::SOURCE_NPC ? GetNpcName(kGiver.c_str()) : std::string());
    ShowNpcFace(CAppRunningQuest::ObjectTypeOfCode(kGiver.c_str()), kGiver.c_str());

    FillRewards(kInfo, true);

    // Goals beyond the third have no items to go to. The same index is used for the goal's record,
    // its counter and its passed flag.
    const std::int32_t iWorks = std::min(pkQuest->GetWorkCount(), WORK_LINES);
    for (std::int32_t i = 0; i < iWorks; ++i)
    {
        const CQuestWork& kWork = kInfo.m_kWorks[i];
        // The target is asked of the running quest and not read from the goal's record, as the
        // offer form does.
        const std::uint16_t usTarget = pkQuest->GetMissionMaxCount(i);
        QuestNumber(Indexed("DID_QUEST_PCUIWORKCOUNT", i).c_str(), pkQuest->m_ausCounts[i]);
        QuestNumber(Indexed("DID_QUEST_PCUIWORKMAXCOUNT", i).c_str(), usTarget);
        QuestText(Indexed("DID_QUEST_PCUIWORKDESC", i).c_str(), kWork.m_kText);
        // Meeting an NPC has nothing to count, so its line is the text alone; other goals add the
        // progress, such as "Wolf 3/10".
        QuestText(Indexed("DID_PCUIWORKSTRING", i).c_str(),
                  kWork.m_iKind == CAppRunningQuest::WORK_MEET_NPC
                      ? kWork.m_kText
                      : AppStringText::Format("%s %d/%d", kWork.m_kText.c_str(), int(pkQuest->m_ausCounts[i]),
                                              int(usTarget)));
        QuestNumber(Indexed("DID_PCUIWORKCHECK", i).c_str(), pkQuest->m_aucPass[i] ? 1 : 0);
        std::string kArea;
        const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
        // "_NO_USE" marks a goal without a place and leaves the area blank. Otherwise the area
        // name is looked up under the map code plus "_000", so "abc" is asked for as "abc_000".
        if (kWork.m_kPosMap != "_NO_USE" && pkTables)
            kArea = pkTables->GetAreaName((kWork.m_kPosMap + "_000").c_str());
        QuestText(Indexed("DID_QUEST_PCUIWORKAREAINFO", i).c_str(), kArea);
    }

    // Unlike the offer form, the description goes in without the goals, which the panel shows
    // through their own items.
    const std::int32_t iRows = FillTextList(kInfo.m_kDescription, "DID_QUEST_PCDESC_DATA", DETAILS_LIST);
    QuestRange("DID_QUEST_PCUIDESC_SCROLLRANGE", iRows - (s_pkWindows ? s_pkWindows->GetVisibleRows(DETAILS_LIST) : 0));
}

// Returns the name from the character record, or an empty text for a null or empty code, missing
// tables or an unknown code.
std::string CAppQuestSystem::GetNpcName(const char* pcCode)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    std::int32_t iType = 0;
    const CAppCharacterRecord* pkRecord =
        pkTables && pcCode && pcCode[0] ? pkTables->FindCharacterRecordByCode(pcCode, iType) : nullptr;
    // The name is a fixed-size array. strnlen stops at its end, so a name that fills it without a
    // closing zero is copied whole and nothing beyond is read.
    return pkRecord ? std::string(pkRecord->m_acName, strnlen(pkRecord->m_acName, sizeof(pkRecord->m_acName)))
                    : std::string();
}
