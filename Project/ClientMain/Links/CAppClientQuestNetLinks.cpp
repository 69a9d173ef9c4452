/*
 * Passes incoming quest messages from the protocol side to the quest system, with texts, boxes and
 * sounds going to the client's output. Install registers one static object as the protocol
 * manager's services; its methods are then called with values already unpacked. Most of the work
 * is adapting them: casts, changed argument order, dropped values and, for the quest download, a
 * copy into the quest system's own entry type. The object holds no state, so quests, history and
 * timers live in the quest system.
 */
#include "CAppClientQuestNetLinks.h"

#include "CAppClientSocialOutput.h"
#include "CAppEventSound.h"
#include "CAppQuestMsgProtocolManager.h"
#include "CAppQuestSystem.h"
#include "CAppTutorialSystem.h"

namespace
{
CAppClientQuestNetLinks s_kQuestNetLinks;

// The result is dereferenced without a test, so the quest system must exist for as long as these
// services are installed.
CAppQuestSystem& Quests()
{
    return *CAppQuestSystem::GetInstance();
}
} // namespace

void CAppClientQuestNetLinks::Install()
{
    CAppQuestMsgProtocolManager::SetServices(&s_kQuestNetLinks);
}

void CAppClientQuestNetLinks::Uninstall()
{
    // Clears the services only while they are still this object, so a replacement installed in the
    // meantime stays in place.
    if (CAppQuestMsgProtocolManager::GetServices() == &s_kQuestNetLinks)
        CAppQuestMsgProtocolManager::SetServices(nullptr);
}

void CAppClientQuestNetLinks::ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs)
{
    CAppClientSocialOutput::ShowMessage(pcKey, kArgs);
}

void CAppClientQuestNetLinks::ShowBox(const char* pcKey)
{
    CAppClientSocialOutput::ShowBox(pcKey, {});
}

void CAppClientQuestNetLinks::PlayEventSound(const char* pcName)
{
    CAppEventSound::GetInstance()->Play(pcName);
}

void CAppClientQuestNetLinks::AddQuest(std::uint16_t usQuest, std::uint8_t ucSlot)
{
    Quests().AddQuest(usQuest, ucSlot);
}

bool CAppClientQuestNetLinks::HasQuest(std::uint8_t ucSlot)
{
    // A slot counts as taken when a running quest is found in it.
    return Quests().FindRunningQuest(ucSlot) != nullptr;
}

void CAppClientQuestNetLinks::RemoveQuestMarks(std::uint8_t ucSlot)
{
    // Takes away the map marks alone; emptying the slot is left to EndQuest.
    Quests().RemoveQuestMapMarks(ucSlot);
}

void CAppClientQuestNetLinks::OnRewarded(std::uint8_t ucSlot)
{
    Quests().OnRewardReceived(ucSlot);
}

void CAppClientQuestNetLinks::SetWorkCount(std::uint8_t ucSlot, std::uint8_t ucWork, std::uint16_t usCount)
{
    Quests().SetWorkCount(ucSlot, ucWork, usCount);
}

void CAppClientQuestNetLinks::SetWorkPass(std::uint8_t ucSlot, std::uint8_t ucWork, std::uint8_t ucValue)
{
    Quests().SetWorkPass(ucSlot, ucWork, ucValue);
}

void CAppClientQuestNetLinks::SetComplete(std::uint8_t ucSlot, bool bComplete)
{
    // The flag is passed both ways, so false takes a completion back.
    Quests().SetComplete(ucSlot, bComplete);
}

void CAppClientQuestNetLinks::SetFailure(std::uint8_t ucSlot, bool bFailure)
{
    Quests().SetFailure(ucSlot, bFailure);
}

void CAppClientQuestNetLinks::EndQuest(std::uint8_t ucSlot)
{
    // The slot is emptied before the tutorials hear of event 0, so a tutorial reacting to it finds
    // the quest already removed.
    Quests().RemoveQuest(ucSlot);
    CAppTutorialSystem::GetInstance()->OnQuestEvent(0);
}

void CAppClientQuestNetLinks::AddHistory(std::uint16_t usQuest, std::uint16_t usCount)
{
    Quests().RecvAddHistory(usQuest, usCount);
}

// (13, 137): the slot's quest joins (non-zero) or leaves the mini view.
void CAppClientQuestNetLinks::SetQuestTimer(std::uint8_t ucSlot, std::uint32_t uiValue)
{
    // Used as a flag, not an amount: 1 and 300 both put the quest in the mini view, 0 takes it
    // out.
    Quests().SetMiniView(ucSlot, uiValue != 0);
}

// (13, 141): the player asked to share with is too far.
void CAppClientQuestNetLinks::ShowJointResult(std::uint32_t uiResult)
{
    Quests().OnTargetTooFar(uiResult);
}

// (13, 142): another player offers a quest.
void CAppClientQuestNetLinks::OnJointAsk(std::uint32_t uiAsker, std::uint16_t usQuest)
{
    Quests().OnPlayerOffer(uiAsker, usQuest);
}

// (13, 144): taking a shared quest failed.
void CAppClientQuestNetLinks::OnJointQuestGiven(std::uint32_t uiResult)
{
    Quests().OnQuestGetError(uiResult);
}

// (13, 145): result, player, quest of a sharing request.
void CAppClientQuestNetLinks::OnJointAnswer(std::uint32_t uiA, std::uint32_t uiB, std::uint16_t usQuest)
{
    Quests().OnJointResult(uiA, uiB, usQuest);
}

// (13, 146): the number of party members sharing a quest.
void CAppClientQuestNetLinks::SetQuestState(std::uint16_t usQuest, std::uint8_t ucState)
{
    Quests().SetJointCount(usQuest, ucState);
}

void CAppClientQuestNetLinks::ShowPartyQuestResult(std::uint32_t uiResult, std::uint8_t)
{
    // The second value of the message is not used; the result alone decides.
    Quests().OnPartyQuestResult(uiResult);
}

void CAppClientQuestNetLinks::SetGuardNPC(std::int32_t iObjectID)
{
    Quests().SetEscortNpc(iObjectID);
}

void CAppClientQuestNetLinks::SetGuardNPCState(std::uint32_t uiObjectID, std::uint32_t uiValue)
{
    // One message updates two records with the same value: the guard info and the NPC state.
    // Dropping either call leaves the two out of step.
    Quests().SetGuardInfo(uiObjectID, static_cast<std::int32_t>(uiValue));
    Quests().SetNpcState(static_cast<std::int32_t>(uiObjectID), static_cast<std::int32_t>(uiValue));
}

// (13, 162): NPC, event type, path point.
void CAppClientQuestNetLinks::SetGuardNPCPath(std::uint32_t uiValue, std::uint32_t uiType, std::uint16_t usPath)
{
    // The last two arguments change places: NPC 70, type 2, point 5 arrives as (70, 2, 5) and goes
    // on as (70, 5, 2).
    Quests().RecvGuardNPCPathInform(static_cast<std::int32_t>(uiValue), usPath, uiType);
}

// (13, 163): the escort quest's time limit in milliseconds.
void CAppClientQuestNetLinks::SetLimitTime(std::uint16_t, std::uint32_t uiMilliseconds)
{
    // The time goes on unscaled, and the quest number is dropped.
    Quests().SetLimitTime(uiMilliseconds);
}

// (13, 165): a quest's cool-down in seconds.
void CAppClientQuestNetLinks::SetQuestItemInfo(std::uint16_t usKey, std::uint32_t uiValue)
{
    // A float holds whole seconds exactly up to 16777216; longer cool-downs are rounded.
    Quests().SetCoolTime(usKey, static_cast<float>(uiValue));
}

void CAppClientQuestNetLinks::DownloadQuests(const std::vector<CAppQuestDownRecord>& kQuests)
{
    std::vector<CAppQuestDownEntry> kEntries;
    // Reserving the full size avoids reallocation while the entries are built.
    kEntries.reserve(kQuests.size());
    for (const CAppQuestDownRecord& kQuest : kQuests)
    {
        // The protocol's record and the quest system's entry are separate types, so a field added
        // to both must also be copied here or it keeps its default.
        CAppQuestDownEntry& kEntry = kEntries.emplace_back();
        kEntry.m_ucSlot = kQuest.m_ucSlot;
        kEntry.m_usQuest = kQuest.m_usQuest;
        for (int i = 0; i < 3; ++i)
            kEntry.m_ausCounts[i] = kQuest.m_ausCounts[i];
        kEntry.m_ucComplete = kQuest.m_ucComplete;
        kEntry.m_ucFailure = kQuest.m_ucFailure;
        kEntry.m_uiMiniView = kQuest.m_uiMiniView;
    }
    // The whole list goes over in one call, even when it is empty.
    Quests().RecvQuestDownload(kEntries);
}

void CAppClientQuestNetLinks::DownloadHistory(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& kHistory)
{
    Quests().RecvHistoryDownload(kHistory);
}
