// The quest system's offers, acceptance, sharing, giving up, reports at NPCs and rewards, and the server's
// answers to these requests.
#include <algorithm>

#include "CAppQuestListHelper.h"
#include "CAppQuestRuntimeServices.h"
#include "CAppQuestSystem.h"

namespace
{
// Bounds the row numbers that index m_akNewQuestRows and those given to SelectCompletableQuest.
constexpr std::int32_t QUEST_ROWS = 10;
constexpr std::int32_t WORK_HUNT = 2;
constexpr std::int32_t WORK_LOOT = 3;

// The monster names a hunt or loot work stands for: the hunt's own target, or the quest's loot monsters.
std::vector<std::string> QuestWorkMonsters(const CQuestInfo& kInfo, const CQuestWork& kWork)
{
    // Any kind other than a hunt takes the loot branch, so callers filter the works with
    // IsHuntOrLoot first.
    if (kWork.m_iKind == WORK_HUNT)
        return {kWork.m_kValue};
    std::vector<std::string> kMonsters;
    for (const CQuestLootEntry& kLoot : kInfo.m_kLoots)
        kMonsters.push_back(kLoot.m_kMonsterCode);
    return kMonsters;
}

bool IsHuntOrLoot(const CQuestWork& kWork)
{
    return kWork.m_iKind == WORK_HUNT || kWork.m_iKind == WORK_LOOT;
}
} // namespace

void CAppQuestSystem::SetNewQuestRow(std::int32_t iRow, const std::string& kTitle)
{
    // Rows outside 0 to 9 are ignored. The stored text matters beyond display, because
    // OfferNpcQuest finds the quest by comparing titles with it.
    if (iRow >= 0 && iRow < QUEST_ROWS)
        m_akNewQuestRows[iRow] = kTitle;
}

// Makes a quest the current offer. Callers set m_iOfferKind first, since AcceptQuest and
// RefuseQuest use it to choose the answer to send. An unknown position leaves the previous offer
// as it was.
void CAppQuestSystem::ShowQuestOffer(std::uint16_t usPosition)
{
    const CQuestInfo* pkInfo = GetQuestInfo(usPosition);
    if (pkInfo == nullptr)
        return;
    CAppQuestRuntimeServices* pkServices = GetServices();
    if (pkServices)
        pkServices->HideRewardForms();
    // The offer is recorded before the second test for services, so the state is set even when no
    // form can be shown.
    m_usOfferPosition = usPosition;
    m_pkOfferQuest = pkInfo;
    m_bOfferShown = true;
    if (!pkServices)
        return;
    pkServices->PlayEventSound("questrecvsound");
    pkServices->ShowOfferForm(*pkInfo);
}

// Turns a clicked row back into a quest by its title, as the rows hold no positions. The talk NPC
// must be set, because its code selects the quests to search, and the first quest with a matching
// title is taken.
bool CAppQuestSystem::OfferNpcQuest(std::int32_t iRow)
{
    if (iRow < 0 || iRow >= QUEST_ROWS || m_kTalkNpc.m_kCode.empty())
        return false;
    std::vector<const CQuestInfo*> kTop;
    CAppQuestListHelper::GetInstance()->GetTopQuests(kTop, m_kTalkNpc.m_kCode.c_str());
    for (const CQuestInfo* pkInfo : kTop)
    {
        // Quests the player is still too low for cannot be offered. FillNpcQuestLists writes their
        // rows with the level behind the title.
        if (ClassifyPlayerGap(*pkInfo) == GAP_SOON || pkInfo->m_kTitle != m_akNewQuestRows[iRow])
            continue;
        // The party kind makes AcceptQuest check the party before it sends the request.
        m_iOfferKind = pkInfo->m_ucMustParty ? OFFER_PARTY : OFFER_NPC;
        ShowQuestOffer(pkInfo->m_usPosition);
        return true;
    }
    return false;
}

// After a finished quest, offers the next one at the same NPC: the first available quest whose
// m_kBeforeQuest is the finished quest's code and whose level is not too high for the player.
void CAppQuestSystem::OfferChainedQuest(std::uint16_t usFinished)
{
    const CQuestInfo* pkFinished = GetQuestInfo(usFinished);
    // Copied before the talk NPC is cleared below, because it is needed to restore it.
    const CAppQuestTalkNpc kDialogNpc = m_kTalkNpc;
    CloseOffer();
    m_kTalkNpc = {};
    // The NPC dialog's NPC stays the talk NPC when it is a merchant or a guard.
    if (pkFinished == nullptr || (kDialogNpc.m_iTableType != TABLE_MERCHANT && kDialogNpc.m_iTableType != TABLE_GUARD))
        return;
    m_kTalkNpc = kDialogNpc;
    std::vector<const CQuestInfo*> kTop;
    CAppQuestListHelper::GetInstance()->GetTopQuests(kTop, m_kTalkNpc.m_kCode.c_str());
    // The test for an empty m_kBeforeQuest keeps quests without a predecessor from matching a
    // finished record whose code is empty.
    for (const CQuestInfo* pkInfo : kTop)
        if (IsAvailable(*pkInfo) && ClassifyPlayerGap(*pkInfo) != GAP_SOON && !pkInfo->m_kBeforeQuest.empty() &&
            pkInfo->m_kBeforeQuest == pkFinished->m_kCode)
        {
            m_iOfferKind = OFFER_NPC;
            ShowQuestOffer(pkInfo->m_usPosition);
            return;
        }
}

void CAppQuestSystem::OnPlayerOffer(std::uint32_t uiPlayerID, std::uint16_t usPosition)
{
    // The kind and the offering player must be set before the answer, as SendJointAskReply
    // addresses its reply to m_iOfferingPlayer.
    m_iOfferKind = OFFER_PLAYER;
    m_iOfferingPlayer = static_cast<std::int32_t>(uiPlayerID);
    ShowQuestOffer(usPosition);
    const CQuestInfo* pkInfo = GetQuestInfo(usPosition);
    CAppQuestRuntimeServices* pkServices = GetServices();
    std::string kName;
    // The message needs both the quest record and the player's name. The offer itself was already
    // made and does not depend on them.
    if (pkInfo && pkServices && pkServices->GetPlayerName(uiPlayerID, kName))
        ShowMessage("QUEST_COMMONQUESTION_MSG1", {kName, pkInfo->m_kTitle});
}

// Runs every check before changing any state, so a refused scroll leaves the current offer and
// m_kScroll untouched. Returns true once the offer has been made; the request to the server
// follows in AcceptQuest.
bool CAppQuestSystem::UseQuestScroll(const CAppQuestScroll& kScroll)
{
    // A running quest is reported before any level test.
    const CQuestInfo* pkInfo = FindItemQuest(kScroll.m_kItemCode.c_str());
    if (pkInfo && FindRunningQuestOf(pkInfo))
    {
        ShowMessage("QUEST_DUPLICATE_MSG");
        return false;
    }
    // An item without a quest counts as a missing record, which matches neither message below and
    // ends in the silent refusal.
    const std::int32_t iCheck = pkInfo ? CheckStartByCode(pkInfo->m_kCode.c_str()) : std::int32_t(eConditionNoRecord);
    if (iCheck == eConditionUnavailable)
    {
        ShowMessage("QUEST_DUPLICATE_MSG");
        return false;
    }
    if (iCheck == eConditionLevel)
    {
        Box("IMPOSSIBLELEVEL_MSG1");
        return false;
    }
    if (iCheck != eConditionOk || pkInfo == nullptr)
        return false;
    // A second level test, which takes both the land and the sea level. It gives the same message
    // as the condition check above.
    if (!IsLevelInRange(GetPlayerLevel(CQuestInfo::LEVEL_LAND), GetPlayerLevel(CQuestInfo::LEVEL_SEA),
                        pkInfo->m_kCode.c_str()))
    {
        Box("IMPOSSIBLELEVEL_MSG1");
        return false;
    }
    const CAppQuestCoolTime* pkCoolTime = FindCoolTime(pkInfo->m_usPosition);
    // A quest without a cool time entry, or with no time remaining, passes.
    if (pkCoolTime && pkCoolTime->GetRemaining() > 0.0f)
    {
        Box("NOTUSEING_COOLTIME_ITEM_MSG");
        return false;
    }
    // Two scroll quests may not hunt the same monsters when both have loot.
    for (const auto& kEntry : m_kRunning)
    {
        const CQuestInfo* pkRunning = kEntry.second->m_pkInfo;
        if (pkRunning == nullptr || pkRunning->m_iSourceType != CQuestInfo::SOURCE_ITEM ||
            pkRunning->m_kLoots.empty() || pkInfo->m_kLoots.empty())
            continue;
        // Compares every work of the running quest with every work of the new one. If the running
        // quest hunts A and the new one has a loot work with the monsters B and A, the scroll is
        // refused.
        for (const CQuestWork& kOld : pkRunning->m_kWorks)
            for (const CQuestWork& kNew : pkInfo->m_kWorks)
            {
                if (!IsHuntOrLoot(kOld) || !IsHuntOrLoot(kNew))
                    continue;
                const std::vector<std::string> kOldMonsters = QuestWorkMonsters(*pkRunning, kOld);
                const std::vector<std::string> kNewMonsters = QuestWorkMonsters(*pkInfo, kNew);
                for (const std::string& kMonster : kOldMonsters)
                    if (std::find(kNewMonsters.begin(), kNewMonsters.end(), kMonster) != kNewMonsters.end())
                    {
                        ShowMessage("QUEST_SAMEWORKEXIST", {pkRunning->m_kTitle});
                        return false;
                    }
            }
    }
    // The scroll and its flag are stored only now that all checks have passed. StartScrollQuest
    // sends nothing unless m_bScrollInUse is set.
    m_iOfferKind = OFFER_SCROLL;
    m_kScroll = kScroll;
    m_bScrollInUse = true;
    ShowQuestOffer(pkInfo->m_usPosition);
    if (CAppQuestRuntimeServices* pkServices = GetServices())
        pkServices->PlayEventSound("scrollquestopen");
    return true;
}

// Answers the offer in the way its kind requires, then closes it. The results of the send calls
// are not passed on: true means the offer was closed, not that a request went out.
bool CAppQuestSystem::AcceptQuest()
{
    switch (m_iOfferKind)
    {
    case OFFER_NPC:
        SendQuestByNPC(m_usOfferPosition);
        break;
    case OFFER_SCROLL:
        StartScrollQuest();
        break;
    case OFFER_PLAYER:
        SendJointAskReply(1, m_usOfferPosition);
        break;
    case OFFER_PARTY:
    {
        CAppQuestRuntimeServices* pkServices = GetServices();
        // Returning here skips CloseOffer, so the offer stays open when the party is not allowed
        // to take the quest.
        if (!pkServices || !pkServices->IsPartyQuestAllowed())
        {
            ShowMessage("PARTYQUEST_GET_FAILURE_MSG1");
            return false;
        }
        SendQuestByNPC(m_usOfferPosition);
        break;
    }
    default:
        break;
    }
    CloseOffer();
    return true;
}

void CAppQuestSystem::RefuseQuest()
{
    // Another player waits for an answer, so a refusal is sent. A scroll is released, and the NPC
    // kinds need no message to the server.
    if (m_iOfferKind == OFFER_PLAYER)
        SendJointAskReply(0, m_usOfferPosition);
    else if (m_iOfferKind == OFFER_SCROLL)
        m_bScrollInUse = false;
    CloseOffer();
}

void CAppQuestSystem::CloseOffer()
{
    // Clears the shown flag and hides the form, but keeps the offer's position, quest and kind.
    m_bOfferShown = false;
    if (CAppQuestRuntimeServices* pkServices = GetServices())
        pkServices->HideOfferForm();
}

bool CAppQuestSystem::SendQuestByNPC(std::uint16_t usPosition)
{
    CAppQuestRuntimeServices* pkServices = GetServices();
    // An NPC request names the talk NPC, so it cannot be sent when m_kTalkNpc holds no object.
    if (usPosition == NO_SLOT || m_kTalkNpc.m_iObjectID == -1 || !pkServices)
        return false;
    return pkServices->SendQuestByNPC(m_kTalkNpc.m_iSecondID, m_kTalkNpc.m_iObjectID, usPosition);
}

bool CAppQuestSystem::StartScrollQuest()
{
    CAppQuestRuntimeServices* pkServices = GetServices();
    // The position must lie inside the quest table, and a scroll must have been opened through
    // UseQuestScroll.
    if (!pkServices || !m_bScrollInUse || m_usOfferPosition >= GetQuestInfoCount())
        return false;
    return pkServices->SendQuestByItem(m_kScroll.m_usSerial, m_kScroll.m_usItemIndex, m_usOfferPosition);
}

bool CAppQuestSystem::SendJointAskReply(std::uint8_t ucReply, std::uint16_t usPosition)
{
    CAppQuestRuntimeServices* pkServices = GetServices();
    if (!pkServices || usPosition == NO_SLOT)
        return false;
    // The player's ID is read before the next line resets it. That reset means the ID serves for
    // one reply, whether or not sending succeeded.
    const bool bSent = pkServices->SendJointAskReply(ucReply, m_iOfferingPlayer, usPosition);
    m_iOfferingPlayer = -1;
    if (const CQuestInfo* pkInfo = GetQuestInfo(usPosition))
        ShowMessage(ucReply == 1 ? "QUEST_COMMONSUCCESS_MSG1" : "QUEST_COMMONREFUSE_MSG1",
                    {std::string(), pkInfo->m_kTitle});
    return bSent;
}

bool CAppQuestSystem::SendJoint(std::uint8_t ucSlot)
{
    CAppQuestRuntimeServices* pkServices = GetServices();
    return pkServices && pkServices->SendJoint(ucSlot);
}

bool CAppQuestSystem::SendPartyJoint(std::uint8_t ucValue)
{
    CAppQuestRuntimeServices* pkServices = GetServices();
    return pkServices && pkServices->SendPartyJoint(ucValue);
}

bool CAppQuestSystem::GiveUp(std::uint16_t usSlot)
{
    CAppQuestRuntimeServices* pkServices = GetServices();
    if (usSlot == NO_SLOT || !pkServices)
        return false;
    // The request carries the slot as a single byte, so slot numbers must stay below 256.
    return pkServices->SendGiveUp(static_cast<std::uint8_t>(usSlot));
}

bool CAppQuestSystem::SendRequestNPCDialog(std::int32_t iSecondID, std::int32_t iObjectID, std::uint16_t usSlot)
{
    CAppQuestRuntimeServices* pkServices = GetServices();
    // -1 marks a missing ID and NO_SLOT a missing slot; a request with any of them is dropped
    // here.
    if (iSecondID == -1 || iObjectID == -1 || usSlot == NO_SLOT || !pkServices)
        return false;
    return pkServices->SendRequestNPCDialog(iSecondID, iObjectID, static_cast<std::uint8_t>(usSlot));
}

bool CAppQuestSystem::ReportMeetNpc()
{
    if (m_kTalkNpc.m_kCode.empty())
        return false;
    // Reports the first running quest that has the talk NPC as its meeting target. Further matches
    // need another call.
    for (const auto& kEntry : m_kRunning)
        if (kEntry.second->IsMeetNpcTarget(m_kTalkNpc.m_kCode.c_str()))
            return SendRequestNPCDialog(m_kTalkNpc.m_iSecondID, m_kTalkNpc.m_iObjectID, kEntry.first);
    return false;
}

bool CAppQuestSystem::SelectCompletableQuest(std::int32_t iRow)
{
    if (iRow < 0 || iRow >= QUEST_ROWS || m_kTalkNpc.m_kCode.empty())
        return false;
    std::int32_t iSeen = 0;
    for (const auto& kEntry : m_kRunning)
    {
        if (!kEntry.second->IsRewardNpc(m_kTalkNpc.m_kCode.c_str()))
            continue;
        // iRow counts only quests that are reported at this NPC. If slots 2, 5 and 7 are visited
        // in that order and 5 belongs to another NPC, row 1 is slot 7.
        if (iSeen++ != iRow)
            continue;
        // The slot is stored for SendReward, which uses it to find the quest again.
        m_usSelectedSlot = kEntry.first;
        ShowRewardForm(kEntry.first);
        SendRequestNPCDialog(m_kTalkNpc.m_iSecondID, m_kTalkNpc.m_iObjectID, kEntry.first);
        return true;
    }
    return false;
}

bool CAppQuestSystem::ShowRewardForm(std::uint16_t usSlot)
{
    CAppQuestRuntimeServices* pkServices = GetServices();
    // The offer form gives way to the reward form, and this happens even when the slot turns out
    // to have no quest.
    if (pkServices)
        pkServices->HideOfferForm();
    m_bOfferShown = false;
    const CAppRunningQuest* pkQuest = FindRunningQuest(usSlot);
    if (pkQuest == nullptr || pkQuest->m_pkInfo == nullptr)
        return false;
    m_usSelectedSlot = usSlot;
    const CQuestInfo& kInfo = *pkQuest->m_pkInfo;
    // The flag is true when the selectable count equals the number of reward items, so there is
    // nothing to choose. SelectRewards uses the same comparison.
    if (pkServices)
        pkServices->ShowRewardForm(kInfo, kInfo.m_ucSelectableCount == kInfo.m_kRewardItems.size());
    return true;
}

void CAppQuestSystem::HideRewardForms()
{
    if (CAppQuestRuntimeServices* pkServices = GetServices())
        pkServices->HideRewardForms();
}

// Fills the reward indices for the request and returns their number. REWARD_REFUSED is a separate
// result, because 0 is valid for a quest without selectable items.
std::uint8_t CAppQuestSystem::SelectRewards(const CAppRunningQuest& kQuest, std::vector<std::uint8_t>& kIndices)
{
    kIndices.clear();
    if (kQuest.m_pkInfo == nullptr)
        return REWARD_REFUSED;
    const std::size_t uiSelectable = kQuest.m_pkInfo->m_ucSelectableCount;
    if (uiSelectable == 0)
        return 0;
    // With three selectable items out of three the player has no choice to make, so the indices 0,
    // 1 and 2 are filled in.
    if (uiSelectable == kQuest.m_pkInfo->m_kRewardItems.size())
    {
        for (std::size_t i = 0; i < uiSelectable; ++i)
            kIndices.push_back(static_cast<std::uint8_t>(i));
        return static_cast<std::uint8_t>(kIndices.size());
    }
    CAppQuestRuntimeServices* pkServices = GetServices();
    if (pkServices)
        kIndices = pkServices->GetSelectedRewardCells();
    // The number of chosen cells must match exactly: one or three cells for a quest that grants
    // two are refused. Without services the list is empty and is refused as well.
    if (kIndices.size() != uiSelectable)
    {
        kIndices.clear();
        ShowMessage("REWARDITEM_SELEC_MSG1");
        return REWARD_REFUSED;
    }
    return static_cast<std::uint8_t>(kIndices.size());
}

bool CAppQuestSystem::SendReward()
{
    CAppQuestRuntimeServices* pkServices = GetServices();
    const CAppRunningQuest* pkQuest = FindRunningQuest(m_usSelectedSlot);
    // Without the slot's record the request cannot be built: nothing is sent and the form stays.
    if (m_usSelectedSlot == NO_SLOT || pkQuest == nullptr || pkServices == nullptr)
        return false;
    std::vector<std::uint8_t> kIndices;
    // The selection is checked before the talk NPC, so the player gets the message about a wrong
    // choice first.
    if (SelectRewards(*pkQuest, kIndices) == REWARD_REFUSED)
        return false;
    std::int32_t iSecondID = -1, iObjectID = -1;
    // A quest with both the complete and the failure flag set is sent with -1 for both IDs. In
    // every other case the talk NPC is required.
    if (!(pkQuest->m_ucComplete && pkQuest->m_ucFailure))
    {
        // A quest reported at an NPC names it; without a talk NPC nothing is sent.
        if (m_kTalkNpc.m_iObjectID == -1)
            return false;
        iSecondID = m_kTalkNpc.m_iSecondID;
        iObjectID = m_kTalkNpc.m_iObjectID;
    }
    return pkServices->SendReward(static_cast<std::uint8_t>(m_usSelectedSlot), iSecondID, iObjectID, kIndices);
}

void CAppQuestSystem::OnStartResult(std::uint32_t uiResult, bool bScroll)
{
    if (uiResult == 3)
        Box("QUESTGET_FAILUREMSG1");
    else if (uiResult == 4 && !bScroll)
        Box("INVENFULL_COMMON_MSG1");
}

void CAppQuestSystem::OnTargetTooFar(std::uint32_t uiResult)
{
    if (uiResult == 20)
        ShowMessage("TARGETPC_FAR_FROMPC_MSG1");
}

void CAppQuestSystem::OnQuestGetError(std::uint32_t uiResult)
{
    if (uiResult == 3)
        Box("QUESTGET_FAILUREMSG1");
}

void CAppQuestSystem::OnJointResult(std::uint32_t uiResult, std::uint32_t uiPlayerID, std::uint16_t usPosition)
{
    CAppQuestRuntimeServices* pkServices = GetServices();
    std::string kName;
    // Nothing is shown for a player out of sight.
    if (!pkServices || !pkServices->GetPlayerName(uiPlayerID, kName))
        return;
    const CQuestInfo* pkInfo = GetQuestInfo(usPosition);
    // An unknown position still gives a message, with an empty title.
    const std::string kTitle = pkInfo ? pkInfo->m_kTitle : std::string();
    // The title is passed only for acceptance and refusal. The other results, including unlisted
    // ones, name just the player.
    switch (uiResult)
    {
    case 0:
        ShowMessage("QUEST_COMMONSUCCESS_MSG2", {kName, kTitle});
        break;
    case 1:
        ShowMessage("QUEST_COMMONREFUSE_MSG1", {kName, kTitle});
        break;
    case 7:
        ShowMessage("QUEST_COMMON_ING_MSG1", {kName});
        break;
    case 11:
        ShowMessage("TARGETPC_FAR_FROMPC_MSG1", {kName});
        break;
    default:
        ShowMessage("QUEST_COMMONFAILURE_MSG1", {kName});
        break;
    }
}

void CAppQuestSystem::OnPartyQuestResult(std::uint32_t uiResult)
{
    // Results other than 18 and 20 stay silent.
    if (uiResult == 18)
        ShowMessage("PARTYQUEST_GET_FAILURE_MSG1");
    else if (uiResult == 20)
        ShowMessage("TARGETPC_FAR_FROMPC_MSG1");
}

// Must run while the quest is still in its slot, because its record and number of works are read
// from the running quest.
void CAppQuestSystem::RemoveQuestMapMarks(std::uint16_t usSlot)
{
    CAppQuestRuntimeServices* pkServices = GetServices();
    const CAppRunningQuest* pkQuest = FindRunningQuest(usSlot);
    if (pkServices == nullptr || pkQuest == nullptr || pkQuest->m_pkInfo == nullptr)
        return;
    // A mark is identified by the quest record and the index of the work, so one removal is
    // requested for each work.
    for (std::int32_t i = 0; i < pkQuest->GetWorkCount(); ++i)
        pkServices->RemoveQuestMapMark(*pkQuest->m_pkInfo, i);
}
