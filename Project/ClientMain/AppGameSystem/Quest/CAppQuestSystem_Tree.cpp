// The quest system's quest window lists: the running-quest tree by area with its selection, the goal records of
// the mini view, the walk to a quest's goal, and the quest index searched by level.
//
// Rows: a tree row named by the tree's click or the mini-view button counts from the tree's top visible line; the
// line of the whole tree is that row plus the top line. The refill's selection and the auto-move button hand
// over whole-tree lines, so a scrolled tree names the quest meant too.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "AppStringText.h"
#include "CAppDataRegistry.h"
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
// Names of the two tree controls, passed to the window services for scroll position, colour, row
// count and highlight. The rows themselves live in separate data items with DID_ names, so a
// change to one tree usually touches both names.
const char* const QUEST_TREE = "UID_PCQUEST_TREEFORM";
const char* const INDEX_TREE = "UID_PCQUESTINDEX_TREEFORM";
// Stands among the area names as the category of item-sourced quests. BuildTreeLines and
// FillTreeLines both compare an area with it, so it must differ from real map names.
const char* const SCROLL_CATEGORY = "QUESTSCROLL";
constexpr std::int32_t LEVEL_AROUND = 5;
constexpr std::int32_t MAX_SEARCH_LEVEL = 99;

// Looks the item up by name and checks its type before the cast, so a missing registry, a missing
// item or an item of another kind gives null. Callers test for null and skip the tree part of
// their work.
CAppTreeData* QuestTree(const char* pcName)
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    CAppDataItem* pkItem = pkRegistry ? pkRegistry->Find(pcName) : nullptr;
    return pkItem && pkItem->GetDataType() == eTREEDATA ? static_cast<CAppTreeData*>(pkItem) : nullptr;
}

// Sets how far a tree can scroll and tells the item's watchers. The maximum is clamped before the
// unsigned cast: 4 lines in a tree showing 10 give -6, which would otherwise turn into a huge
// range and here becomes 0.
void TreeRange(const char* pcName, std::int32_t iMax)
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    if (CAppDataItem* pkItem = pkRegistry ? pkRegistry->Find(pcName) : nullptr)
    {
        pkItem->SetRange(0, static_cast<std::uint32_t>(std::max(0, iMax)), 1);
        pkItem->Notify(0, 0, nullptr);
    }
}

// Gives the whole-tree line shown at the top, which turns a visible row into a line and back.
// Without window services, or when the tree gives no rows, it returns 0, so row and line are then
// the same number.
std::int32_t TreeTop(CAppQuestWindowServices* pkWindows, const char* pcTree)
{
    std::int32_t iTop = 0, iSelected = -1;
    return pkWindows && pkWindows->GetTreeRows(pcTree, iTop, iSelected) ? std::max(0, iTop) : 0;
}

// A level bound typed into an edit box: its leading number (0 for a text without one), kept within 0-99.
std::int32_t LevelOf(const std::string& kText)
{
    // The clamp runs on the long before it is narrowed, so an overlong number, which strtol
    // saturates, still ends at 99. "12abc" gives 12, "150" gives 99 and "-5" gives 0.
    const long lValue = std::strtol(kText.c_str(), nullptr, 10);
    return static_cast<std::int32_t>(std::clamp<long>(lValue, 0, MAX_SEARCH_LEVEL));
}
} // namespace

std::vector<CAppQuestSystem::TreeLine> CAppQuestSystem::BuildTreeLines(std::vector<std::string>* pkCategories) const
{
    CAppQuestWindowServices* pkWindows = GetWindowServices();
    std::vector<std::string> kAreas;
    // The callback answers whether a map name is known and hands back its number. With no window
    // services it answers false for whatever map is asked.
    CAppQuestListHelper::GetAreaList(m_kRunning, kAreas,
                                     [pkWindows](const char* pcMap, std::int32_t& iNumber)
                                     {
                                         std::string kName;
                                         return pkWindows && pkWindows->FindMap(pcMap, iNumber, kName);
                                     });
    std::vector<TreeLine> kLines;
    for (const std::string& kArea : kAreas)
    {
        const bool bScrolls = kArea == SCROLL_CATEGORY;
        std::vector<const CQuestInfo*> kInfos;
        for (const auto& [usSlot, pkQuest] : m_kRunning)
        {
            const CQuestInfo* pkInfo = pkQuest->m_pkInfo;
            // A quest without its record is left out of the tree altogether. FillTreeLines relies
            // on this when it dereferences m_pkInfo of a quest line unchecked.
            if (pkInfo == nullptr)
                continue;
            const bool bScroll = pkInfo->m_iSourceType == CQuestInfo::SOURCE_ITEM;
            // Item-sourced quests go under the scroll category whatever their source area says,
            // and are kept out of the map areas. Without the second half of the test such a quest
            // would be listed twice.
            if (bScrolls ? bScroll : (!bScroll && pkInfo->m_kSourceArea == kArea))
                kInfos.push_back(pkInfo);
        }
        // Skipping here, before the category and the header are pushed, keeps the two in step: the
        // n-th header line belongs to the n-th category name.
        if (kInfos.empty())
            continue;
        std::vector<const CQuestInfo*> kSorted;
        CAppQuestListHelper::GetInstance()->SortByLevel(kInfos, kSorted);
        if (pkCategories)
            pkCategories->push_back(kArea);
        kLines.push_back(TreeLine{});
        // Each record's running quests in slot order (a record runs in one slot; the walk keeps any twin too).
        std::vector<std::uint16_t> kTaken;
        // Maps the sorted records back to slots. If slots 3 and 7 run the same record and it
        // stands twice in kSorted, its first turn takes 3 and breaks, and its second finds 3 taken
        // and takes 7. Without kTaken both lines would name slot 3.
        for (const CQuestInfo* pkInfo : kSorted)
            for (const auto& [usSlot, pkQuest] : m_kRunning)
                if (pkQuest->m_pkInfo == pkInfo && std::find(kTaken.begin(), kTaken.end(), usSlot) == kTaken.end())
                {
                    kTaken.push_back(usSlot);
                    kLines.push_back(TreeLine{pkQuest.get(), usSlot});
                    break;
                }
    }
    return kLines;
}

void CAppQuestSystem::FillQuestTree(std::uint16_t usSelectSlot)
{
    FillTreeLines(usSelectSlot);
}

// Refills the tree's data item from BuildTreeLines, then the quest count, the scroll range and,
// for a slot found among the lines, the selection. Passing NO_SLOT refills without selecting. The
// lines are returned so that RefreshWindows can find a row without building them again; their
// quest pointers are good only while those quests stay in m_kRunning.
std::vector<CAppQuestSystem::TreeLine> CAppQuestSystem::FillTreeLines(std::uint16_t usSelectSlot)
{
    CAppTreeData* pkTree = QuestTree("DID_QUEST_TREELIST");
    CAppQuestWindowServices* pkWindows = GetWindowServices();
    std::vector<std::string> kCategories;
    const std::vector<TreeLine> kLines = BuildTreeLines(&kCategories);
    std::int32_t iSelectLine = -1;
    if (pkTree)
    {
        pkTree->RemoveAll();
        // White stays in use when there are no window services to give the tree's own text colour.
        float afText[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        if (pkWindows)
            pkWindows->GetTreeTextColour(QUEST_TREE, afText);
        CAppTreeNodeData* pkNode = nullptr;
        std::size_t uiCategory = 0;
        for (std::size_t uiLine = 0; uiLine < kLines.size(); ++uiLine)
        {
            const TreeLine& kLine = kLines[uiLine];
            if (kLine.m_pkQuest == nullptr)
            {
                pkNode = pkTree->AddNode();
                // Without a node the following quests would have no parent, so the fill stops
                // here. The count and scroll range below still come from the full line list.
                if (pkNode == nullptr)
                    break;
                // Takes the next name for this header. The index stays in range because
                // BuildTreeLines pushes one category with each header line.
                const std::string& kArea = kCategories[uiCategory++];
                pkNode->SetExpanded(true);
                pkNode->SetHeaderBool(0, true);
                if (kArea == SCROLL_CATEGORY)
                    pkNode->SetHeaderString(1, AppStringText::Text("QUESTSHELL").c_str(), 0.74f, 0.74f, 1.0f, 1.0f);
                else
                {
                    // A map the map table does not know shows under its own name.
                    std::int32_t iNumber = 0;
                    std::string kName;
                    if (!pkWindows || !pkWindows->FindMap(kArea.c_str(), iNumber, kName))
                        kName = kArea;
                    pkNode->SetHeaderString(1, kName.c_str(), afText[0], afText[1], afText[2], afText[3]);
                }
                pkNode->SetHeaderString(2, "", afText[0], afText[1], afText[2], afText[3]);
                pkNode->SetHeaderString(3, "", afText[0], afText[1], afText[2], afText[3]);
                pkNode->SetHeaderBool(4, false);
                continue;
            }
            CAppStructData* pkRow = pkNode ? pkNode->AddRow() : nullptr;
            if (pkRow == nullptr)
                continue;
            const CAppRunningQuest& kQuest = *kLine.m_pkQuest;
            const CQuestInfo& kInfo = *kQuest.m_pkInfo;
            // The row carries its slot, as a title or position in the tree does not identify a
            // running quest.
            pkRow->SetUserData(kLine.m_usSlot);
            pkRow->SetBool(0, false);
            std::string kTag;
            // The party mark wins over the joint count: a party quest with a count of 3 shows
            // "[P]", another quest with that count shows "[3]", and one with neither gets an empty
            // tag.
            if (kInfo.m_ucMustParty)
                kTag = "[P]";
            else if (kQuest.m_ucJointCount > 0)
                kTag = AppStringText::Format("[%d]", int(kQuest.m_ucJointCount));
            pkRow->SetString(1, kTag.c_str());
            pkRow->SetString(
                2,
                CAppQuestListHelper::CutTitle(kInfo.m_kTitle.c_str(), CAppQuestListHelper::TREE_TITLE_BYTES).c_str());
            // Complete is tested first, so a quest carrying both marks, as escort and party quests
            // do when their reward is due, reads as complete and not as failed.
            const char* pcState = kQuest.m_ucComplete ? "COMPLETE" : (kQuest.m_ucFailure ? "FAILURE" : nullptr);
            pkRow->SetColoredString(3, pcState ? AppStringText::Text(pcState).c_str() : "", afText[0], afText[1],
                                    afText[2], afText[3]);
            // Column 4 exists in the running tree's layout but not in the index tree's; see
            // TreeLayout.
            pkRow->SetBool(4, kQuest.m_uiMiniView > 0);
            if (kLine.m_usSlot == usSelectSlot && usSelectSlot != NO_SLOT)
                iSelectLine = static_cast<std::int32_t>(uiLine);
        }
        // Watchers are told once, after the last row, and before the selection below names a row
        // of the new content.
        pkTree->Notify(0, 0, nullptr);
    }
    // Header lines are taken off the total: 5 lines with 2 categories are 3 quests.
    const std::int32_t iQuests = static_cast<std::int32_t>(kLines.size() - kCategories.size());
    QuestCountText(iQuests);
    // The range is the number of lines that do not fit, headers included, since the nodes are
    // filled expanded. 20 lines with 12 visible rows leave 8 to scroll.
    TreeRange("DID_QUEST_PCUITREE_SCROLLRANGE",
              static_cast<std::int32_t>(kLines.size()) - (pkWindows ? pkWindows->GetVisibleRows(QUEST_TREE) : 0));
    if (iSelectLine >= 0)
    {
        if (pkWindows)
            pkWindows->SelectTreeRow(QUEST_TREE, iSelectLine - TreeTop(pkWindows, QUEST_TREE));
        const TreeLine& kSelected = kLines[static_cast<std::size_t>(iSelectLine)];
        // Does the full selection: it also overwrites the offered quest and may open or hide
        // reward forms. RefreshWindows saves the offer around this call.
        SelectTreeQuest(kSelected.m_pkQuest, kSelected.m_usSlot);
    }
    return kLines;
}

void CAppQuestSystem::QuestCountText(std::int32_t iQuests)
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    if (CAppDataItem* pkItem = pkRegistry ? pkRegistry->Find("DID_QUEST_PCUITOTALCNT") : nullptr)
        pkItem->SetText(std::to_string(iQuests).c_str());
}

// Rebuilds the tree and brings the details panel and mini view in line with it. A running slot
// passed in is selected in full; otherwise the earlier selection is restored quietly if its quest
// still runs.
void CAppQuestSystem::RefreshWindows(std::uint16_t usSelectSlot)
{
    // A refill the server's messages cause leaves an open offer's quest as it was: the tree's selection would
    // otherwise make "accept" take another.
    const CQuestInfo* pkOffer = m_pkOfferQuest;
    const std::uint16_t usOfferPosition = m_usOfferPosition;
    // The old slot is put aside and the member cleared before the refill, so that m_usTreeSlot
    // afterwards tells whether a selection came about. A slot that no longer runs takes the same
    // path as no slot.
    const std::uint16_t usKeep = m_usTreeSlot;
    m_usTreeSlot = NO_SLOT;
    if (usSelectSlot != NO_SLOT && m_kRunning.count(usSelectSlot) != 0)
        FillQuestTree(usSelectSlot);
    else
    {
        // Without a slot the quest selected before keeps its row and details while it runs; nothing else of a
        // selection happens again (the reward forms an NPC opened stay as they are).
        const std::vector<TreeLine> kLines = FillTreeLines(NO_SLOT);
        for (std::size_t uiLine = 0; uiLine < kLines.size() && usKeep != NO_SLOT; ++uiLine)
            if (kLines[uiLine].m_pkQuest && kLines[uiLine].m_usSlot == usKeep)
            {
                CAppQuestWindowServices* pkWindows = GetWindowServices();
                if (pkWindows)
                    pkWindows->SelectTreeRow(QUEST_TREE,
                                             static_cast<std::int32_t>(uiLine) - TreeTop(pkWindows, QUEST_TREE));
                // Set directly instead of through SelectTreeQuest, which would also change the
                // offered quest, the buttons and the reward forms.
                m_usTreeSlot = usKeep;
                ShowQuestDetails(kLines[uiLine].m_pkQuest);
                break;
            }
    }
    // Reached with no slot when nothing was selected before, when the selected quest has left the
    // list, or when the refill could not select the slot asked for. The panel is emptied so it
    // does not go on showing a quest that is gone.
    if (m_usTreeSlot == NO_SLOT)
        ShowQuestDetails(nullptr);
    // With an offer open both fields are put back together, since the position belongs to that
    // quest. With none open, the quest the tree selected stays in them.
    if (m_bOfferShown)
    {
        m_pkOfferQuest = pkOffer;
        m_usOfferPosition = usOfferPosition;
    }
    if (UIQuestMiniViewManager* pkMiniView = UIQuestMiniViewManager::GetInstancePointer())
        for (const auto& [usSlot, pkQuest] : m_kRunning)
            if (pkQuest->m_uiMiniView > 0)
                pkMiniView->RefreshEntry(static_cast<std::int16_t>(usSlot));
}

// Returns the quest of a whole-tree line, or null for a negative line, one past the end or a
// header. On a header the slot is still written, with the header line's own value, so callers must
// check the returned quest before using the slot.
const CAppRunningQuest* CAppQuestSystem::GetQuestAtTreeLine(std::int32_t iLine, std::uint16_t* pusSlot) const
{
    if (iLine < 0)
        return nullptr;
    const std::vector<TreeLine> kLines = BuildTreeLines(nullptr);
    if (static_cast<std::size_t>(iLine) >= kLines.size())
        return nullptr;
    const TreeLine& kLine = kLines[static_cast<std::size_t>(iLine)];
    if (pusSlot)
        *pusSlot = kLine.m_usSlot;
    return kLine.m_pkQuest;
}

const CAppRunningQuest* CAppQuestSystem::GetQuestAtTreeRow(std::int32_t iVisibleRow, std::uint16_t* pusSlot)
{
    CAppQuestWindowServices* pkWindows = GetWindowServices();
    const CAppRunningQuest* pkQuest = GetQuestAtTreeLine(iVisibleRow + TreeTop(pkWindows, QUEST_TREE), pusSlot);
    if (pkQuest && pkWindows)
        pkWindows->SelectTreeRow(QUEST_TREE, iVisibleRow);
    return pkQuest;
}

// A header or an empty row yields no quest, and SelectTreeQuest then drops the selection and
// empties the details panel.
void CAppQuestSystem::SelectQuestTreeRow(std::int32_t iVisibleRow)
{
    std::uint16_t usSlot = NO_SLOT;
    const CAppRunningQuest* pkQuest = GetQuestAtTreeRow(iVisibleRow, &usSlot);
    SelectTreeQuest(pkQuest, usSlot);
}

// Makes a quest the current one: its slot, the offered quest and position, the details panel, the
// buttons and, where due, the reward form. Null clears the slot and the panel but leaves the
// offered quest and the reward forms as they are.
void CAppQuestSystem::SelectTreeQuest(const CAppRunningQuest* pkQuest, std::uint16_t usSlot)
{
    CAppQuestWindowServices* pkWindows = GetWindowServices();
    if (pkQuest == nullptr || pkQuest->m_pkInfo == nullptr)
    {
        m_usTreeSlot = NO_SLOT;
        ShowQuestDetails(nullptr);
        if (CAppTreeData* pkTree = QuestTree("DID_QUEST_TREELIST"))
            pkTree->Notify(0, 0, nullptr);
        return;
    }
    m_usTreeSlot = usSlot;
    m_pkOfferQuest = pkQuest->m_pkInfo;
    m_usOfferPosition = pkQuest->m_usPosition;
    ShowQuestDetails(pkQuest);
    if (pkWindows)
    {
        // Giving up is barred for a quest marked as must-play, and the second button works while
        // the quest is neither complete nor failed.
        pkWindows->EnableControl("UID_QUEST_GIVEUP_BT", !pkQuest->m_pkInfo->m_ucMustPlay);
        pkWindows->EnableControl("UID_PCQUESTUIFORM_CLOSEDBT", !pkQuest->m_ucComplete && !pkQuest->m_ucFailure);
        pkWindows->EnableControl("UID_SELECTQUEST_AUTOMOVE_BT", true);
    }
    OfferRewardFromList(*pkQuest, m_usTreeSlot);
}

// Has three outcomes: a window-rewarded quest with both marks opens its reward form, one still
// lacking a mark leaves the forms as they are, and a quest of another kind hides them. The quest
// must have its record, which SelectTreeQuest checks first.
void CAppQuestSystem::OfferRewardFromList(const CAppRunningQuest& kQuest, std::uint16_t usSlot)
{
    // Escort and party quests are rewarded from the quest window once the server marks them complete and failed.
    const bool bWindowReward = kQuest.HasEscortMission() || kQuest.m_pkInfo->m_ucMustParty;
    if (bWindowReward && kQuest.m_ucComplete && kQuest.m_ucFailure)
    {
        m_usSelectedSlot = usSlot;
        ShowRewardForm(usSlot);
    }
    else if (!bWindowReward)
        HideRewardForms();
}

// The row lookup must come first: it fills the slot, and on a header its null result stops the
// toggle. The row gets highlighted, but the selected quest and the details stay.
bool CAppQuestSystem::ToggleMiniViewRow(std::int32_t iVisibleRow)
{
    std::uint16_t usSlot = NO_SLOT;
    return GetQuestAtTreeRow(iVisibleRow, &usSlot) && ToggleMiniView(usSlot);
}

// Sends a request and changes nothing locally; SetMiniView is what places or removes the entry.
// The return value tells whether the request was sent, not whether the view changed.
bool CAppQuestSystem::ToggleMiniView(std::uint16_t usSlot)
{
    const CAppRunningQuest* pkQuest = FindRunningQuest(usSlot);
    CAppQuestRuntimeServices* pkServices = GetServices();
    if (!pkQuest || !pkServices)
        return false;
    // Removal is decided before the limit is checked, so a quest can still be taken out of a full
    // mini view.
    if (pkQuest->m_uiMiniView > 0)
        return pkServices->SendMiniView(static_cast<std::uint8_t>(usSlot), 0);
    const UIQuestMiniViewManager* pkMiniView = UIQuestMiniViewManager::GetInstancePointer();
    if (pkMiniView && pkMiniView->IsFull())
    {
        ShowMessage("QUESTGOALRECORDLIMIT");
        return false;
    }
    return pkServices->SendMiniView(static_cast<std::uint8_t>(usSlot), 1);
}

// Applies a mini-view change to the quest and the view. m_uiMiniView holds the entry's index plus
// 1, with 0 for a quest not shown. A call that asks for the present state returns at once, so
// repeating it adds no second entry.
void CAppQuestSystem::SetMiniView(std::uint16_t usSlot, bool bOn)
{
    CAppRunningQuest* pkQuest = FindRunning(usSlot);
    if (pkQuest == nullptr || (pkQuest->m_uiMiniView > 0) == bOn)
        return;
    UIQuestMiniViewManager* pkMiniView = UIQuestMiniViewManager::GetInstancePointer();
    if (bOn)
    {
        if (pkMiniView)
        {
            // The first slot a quest left takes the entry, so switching quests in and out does not grow the view.
            std::int32_t iFree = 0;
            // Stops at the first gap or at the end. With entries at 0 and 2, iFree becomes 1 and
            // the quest stores 2; with no gap it equals the count and the entry goes behind the
            // last one.
            while (iFree < pkMiniView->GetCount() && pkMiniView->GetEntry(iFree) != nullptr)
                ++iFree;
            pkMiniView->SetEntry(new CAppQuestMiniViewEntry(usSlot), iFree);
            pkQuest->m_uiMiniView = static_cast<std::uint32_t>(iFree) + 1;
        }
        else
            pkQuest->m_uiMiniView = 1;
    }
    else
    {
        // The index is derived from m_uiMiniView, so the entry has to go before the field is set
        // to 0.
        if (pkMiniView)
            pkMiniView->RemoveEntry(static_cast<std::int32_t>(pkQuest->m_uiMiniView) - 1);
        pkQuest->m_uiMiniView = 0;
    }
    // Comes after the field has its new value, so windows refreshed from it show the new state.
    if (CAppQuestRuntimeServices* pkServices = GetServices())
        pkServices->RefreshQuestWindows(usSlot);
    if (CAppQuestWindowServices* pkWindows = GetWindowServices())
        pkWindows->ShowQuestMapMarks(usSlot, bOn);
}

// Takes the entry out but leaves m_uiMiniView unchanged, as the quest is const here, and refreshes
// no window or map mark. SetMiniView is the way to switch a quest that goes on running.
void CAppQuestSystem::RemoveMiniViewEntry(const CAppRunningQuest& kQuest)
{
    UIQuestMiniViewManager* pkMiniView = UIQuestMiniViewManager::GetInstancePointer();
    if (pkMiniView && kQuest.m_uiMiniView > 0)
        pkMiniView->RemoveEntry(static_cast<std::int32_t>(kQuest.m_uiMiniView) - 1);
}

// Walks to the first goal not yet passed: with goals 0 passed and 1 and 2 open, it goes to goal 1.
// A header line is ignored silently, while a finished quest or a player outside the land world
// gets a message. If every goal is passed but neither mark is set, nothing happens.
void CAppQuestSystem::AutoMoveToQuest(std::int32_t iLine)
{
    CAppQuestWindowServices* pkWindows = GetWindowServices();
    if (pkWindows == nullptr || !pkWindows->IsInLandWorld())
    {
        ShowMessage("ERR_WRONGAREA");
        return;
    }
    const CAppRunningQuest* pkQuest = GetQuestAtTreeLine(iLine);
    if (pkQuest == nullptr || pkQuest->m_pkInfo == nullptr)
        return;
    if (pkQuest->m_ucComplete || pkQuest->m_ucFailure)
    {
        ShowMessage("NAVI_MOVEFINISH_MSG");
        return;
    }
    for (std::int32_t i = 0; i < pkQuest->GetWorkCount(); ++i)
        if (!pkQuest->m_aucPass[i])
        {
            std::string kMap;
            float fX = 0.0f, fY = 0.0f;
            pkQuest->GetMissionPosition(i, kMap, fX, fY);
            pkWindows->NavigateTo(kMap.c_str(), fX, fY);
            return;
        }
}

void CAppQuestSystem::SwitchQuestListTab()
{
    CAppQuestWindowServices* pkWindows = GetWindowServices();
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    const CAppDataItem* pkTab = pkRegistry ? pkRegistry->Find("DID_QUESTLIST_UITABINDEX") : nullptr;
    // A missing item, one that is not an unsigned number and the value 0 all choose the index tab;
    // another number chooses the running quests.
    const bool bRunning = pkTab && pkTab->GetDataType() == eUINT && static_cast<const CAppUIntData*>(pkTab)->GetUInt();
    if (bRunning)
    {
        if (!m_kRunning.empty())
        {
            if (pkWindows)
                pkWindows->SelectTreeRow(QUEST_TREE, 0);
            // In an unscrolled tree row 0 is the first area's header, so this drops the selection
            // and empties the details.
            SelectQuestTreeRow(0);
        }
        // Has to follow the row selection, because SelectTreeQuest switches these buttons on when
        // the top row is a quest.
        if (pkWindows)
            for (const char* pcButton :
                 {"UID_QUEST_GIVEUP_BT", "UID_PCQUESTUIFORM_CLOSEDBT", "UID_SELECTQUEST_AUTOMOVE_BT"})
                pkWindows->EnableControl(pcButton, false);
        return;
    }
    if (pkWindows)
        pkWindows->SelectTreeRow(INDEX_TREE, 0);
    ShowIndexDetails(0);
}

// One empty box leaves that side open: "30" with an empty end searches 30 to 99. Two empty boxes
// keep the present results.
void CAppQuestSystem::SearchByLevelEdits()
{
    CAppQuestWindowServices* pkWindows = GetWindowServices();
    if (pkWindows == nullptr)
        return;
    const std::string kFirst = pkWindows->GetEditText("UID_QUESTINDEX_LEVELSEARCH_FIRST_EDIT");
    const std::string kEnd = pkWindows->GetEditText("UID_QUESTINDEX_LEVELSEARCH_END_EDIT");
    if (kFirst.empty() && kEnd.empty())
        return;
    std::int32_t iLow = kFirst.empty() ? 0 : LevelOf(kFirst);
    std::int32_t iHigh = kEnd.empty() ? MAX_SEARCH_LEVEL : LevelOf(kEnd);
    // Bounds typed the wrong way round are swapped: 40 and 20 search 20 to 40. Unswapped they
    // would match no level.
    if (iLow > iHigh)
        std::swap(iLow, iHigh);
    SearchQuestIndex(iLow, iHigh);
}

void CAppQuestSystem::SearchAllLevels()
{
    SearchQuestIndex(0, MAX_SEARCH_LEVEL);
}

void CAppQuestSystem::SearchAroundMyLevel()
{
    const std::int32_t iLevel = GetPlayerLevel(CQuestInfo::LEVEL_LAND);
    // Both ends are included: level 50 searches 45 to 55. Near the bottom the lower bound goes
    // negative, level 3 giving -2 to 8, which simply excludes nothing.
    SearchQuestIndex(iLevel - LEVEL_AROUND, iLevel + LEVEL_AROUND);
}

// Replaces the index results with the quests in the level range that the player's class may take
// and whose title is neither running nor in the history, then refills the tree. The results are
// pointers into the client quest list, so they need that list to stay in place. Quests taken later
// remain listed until the next search.
void CAppQuestSystem::SearchQuestIndex(std::int32_t iLow, std::int32_t iHigh)
{
    m_kIndexResults.clear();
    // Compares titles and not codes, so a record sharing its title with a running or finished
    // quest is hidden too.
    const auto IsKnownTitle = [this](const std::string& kTitle)
    {
        for (const auto& kEntry : m_kRunning)
            if (kEntry.second->m_pkInfo && kEntry.second->m_pkInfo->m_kTitle == kTitle)
                return true;
        for (const auto& kEntry : m_kHistory)
            if (const CQuestInfo* pkDone = GetQuestInfo(kEntry.first); pkDone && pkDone->m_kTitle == kTitle)
                return true;
        return false;
    };
    for (const CQuestInfo& kInfo : GetClientQuestList())
    {
        if (kInfo.m_kCode.empty() || kInfo.m_usLevel < iLow || kInfo.m_usLevel > iHigh)
            continue;
        if (!IsClassAllowed(kInfo.m_acSubClass) || IsKnownTitle(kInfo.m_kTitle))
            continue;
        m_kIndexResults.push_back(&kInfo);
    }
    FillQuestIndexTree();
}

// Builds the same flat shape as BuildTreeLines, with a level in place of an area. Results of
// levels 10, 10 and 12 give five lines: header, two quests, header, one quest. Filling and row
// lookup share it, so both agree on line numbers until the next search.
std::vector<CAppQuestSystem::IndexLine> CAppQuestSystem::BuildIndexLines() const
{
    std::vector<std::uint16_t> kLevels;
    CAppQuestListHelper::GetLevelList(m_kIndexResults, kLevels);
    std::vector<IndexLine> kLines;
    for (std::uint16_t usLevel : kLevels)
    {
        std::vector<const CQuestInfo*> kOfLevel, kSorted;
        for (const CQuestInfo* pkInfo : m_kIndexResults)
            if (pkInfo->m_usLevel == usLevel)
                kOfLevel.push_back(pkInfo);
        if (kOfLevel.empty())
            continue;
        kLines.push_back(IndexLine{nullptr, usLevel});
        CAppQuestListHelper::GetInstance()->SortByLevel(kOfLevel, kSorted);
        for (const CQuestInfo* pkInfo : kSorted)
            kLines.push_back(IndexLine{pkInfo, usLevel});
    }
    return kLines;
}

void CAppQuestSystem::FillQuestIndexTree()
{
    CAppTreeData* pkTree = QuestTree("DID_QUEST_TREEINDEX");
    CAppQuestWindowServices* pkWindows = GetWindowServices();
    const std::vector<IndexLine> kLines = BuildIndexLines();
    if (pkTree)
    {
        pkTree->RemoveAll();
        CAppTreeNodeData* pkNode = nullptr;
        for (const IndexLine& kLine : kLines)
        {
            if (kLine.m_pkInfo == nullptr)
            {
                // After a failed node pkNode is null, so the quests of that level are skipped and
                // the next header tries again.
                if ((pkNode = pkTree->AddNode()) == nullptr)
                    continue;
                pkNode->SetExpanded(true);
                pkNode->SetHeaderBool(0, true);
                pkNode->SetHeaderString(1, AppStringText::Format("lv %d", int(kLine.m_usLevel)).c_str(), 1.0f, 1.0f,
                                        1.0f, 1.0f);
            }
            else if (CAppStructData* pkRow = pkNode ? pkNode->AddRow() : nullptr)
            {
                // Title and marker are the only columns set. The rows carry no user data; a click
                // finds its quest through the line number.
                pkRow->SetBool(0, false);
                pkRow->SetString(2, CAppQuestListHelper::CutTitle(kLine.m_pkInfo->m_kTitle.c_str(),
                                                                  CAppQuestListHelper::TREE_TITLE_BYTES)
                                        .c_str());
            }
        }
        pkTree->Notify(0, 0, nullptr);
    }
    TreeRange("DID_QUESTINDEX_PCUITREE_SCROLLRANGE",
              static_cast<std::int32_t>(kLines.size()) - (pkWindows ? pkWindows->GetVisibleRows(INDEX_TREE) : 0));
}

// Adds the scroll offset and returns null for a level header or a row outside the list. The
// highlight moves only when a quest was found.
const CQuestInfo* CAppQuestSystem::GetIndexQuestAtRow(std::int32_t iVisibleRow)
{
    CAppQuestWindowServices* pkWindows = GetWindowServices();
    const std::int32_t iLine = iVisibleRow + TreeTop(pkWindows, INDEX_TREE);
    if (iLine < 0)
        return nullptr;
    const std::vector<IndexLine> kLines = BuildIndexLines();
    if (static_cast<std::size_t>(iLine) >= kLines.size())
        return nullptr;
    const CQuestInfo* pkInfo = kLines[static_cast<std::size_t>(iLine)].m_pkInfo;
    if (pkInfo && pkWindows)
        pkWindows->SelectTreeRow(INDEX_TREE, iVisibleRow);
    return pkInfo;
}

void CAppQuestSystem::ShowIndexDetails(std::int32_t iVisibleRow)
{
    const CQuestInfo* pkInfo = GetIndexQuestAtRow(iVisibleRow);
    if (pkInfo == nullptr)
    {
        ShowQuestDetails(nullptr);
        if (CAppTreeData* pkTree = QuestTree("DID_QUEST_TREEINDEX"))
            pkTree->Notify(0, 0, nullptr);
        return;
    }
    // The quest becomes the offered one, while the running tree's selected slot is left alone.
    m_pkOfferQuest = pkInfo;
    // A quest of the index is shown as one taken now: every counter at 0.
    CAppRunningQuest kPreview;
    // The preview lives on the stack. That works because ShowQuestDetails copies what it shows
    // into the data items and keeps no pointer to the quest.
    kPreview.m_usPosition = pkInfo->m_usPosition;
    kPreview.m_pkInfo = pkInfo;
    ShowQuestDetails(&kPreview);
}
