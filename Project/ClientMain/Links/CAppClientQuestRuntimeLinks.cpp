/*
 * Gives the quest system its way out to the network, the messages and sounds, the quest forms and
 * the party. The send methods share one pattern: fetch the quest protocol manager, and answer
 * false when it is missing or does not send. The form methods have the quest system fill the offer
 * form first and then switch forms by UI name. Install also sets up the window links, which supply
 * the reward cells the player selected, and Uninstall takes both down in reverse order.
 */
#include "CAppClientQuestRuntimeLinks.h"

#include "AppGameAccessors.h"
#include "CAppActorBase.h"
#include "CAppActorManager.h"
#include "CAppClientQuestWindowLinks.h"
#include "CAppClientSocialOutput.h"
#include "CAppEffectManager.h"
#include "CAppEventSound.h"
#include "CAppPartySystem.h"
#include "CAppPortraitSystem.h"
#include "CAppQuestMsgProtocolManager.h"
#include "CAppQuestRuntimeServices.h"
#include "CAppQuestSystem.h"
#include "CAppTutorialSystem.h"
#include "CAppUIManager.h"
#include "CAppWorldMapSystem.h"
#include "NiNode.h"
#include "UICenterSysMsgManager.h"
#include "UIObjectBase.h"

namespace
{
// Holds no data. Managers are looked up on each call, so one that is created late or already gone
// is noticed at that moment.
class QuestRuntimeLinks : public CAppQuestRuntimeServices
{
public:
    bool SendQuestByNPC(std::int32_t iSecondID, std::int32_t iObjectID, std::uint16_t usQuest) override
    {
        CAppQuestMsgProtocolManager* pkQuest = CAppQuestMsgProtocolManager::Get();
        // The ids are signed in the quest system and unsigned in the message. The casts keep the
        // bits, so -1 goes out as 4294967295.
        return pkQuest && pkQuest->SendQuestByNPC(std::uint32_t(iSecondID), std::uint32_t(iObjectID), usQuest);
    }
    bool SendQuestByItem(std::uint16_t usSerial, std::uint16_t usItemIndex, std::uint16_t usQuest) override
    {
        CAppQuestMsgProtocolManager* pkQuest = CAppQuestMsgProtocolManager::Get();
        return pkQuest && pkQuest->SendQuestByItem(usSerial, usItemIndex, usQuest);
    }
    bool SendGiveUp(std::uint8_t ucSlot) override
    {
        CAppQuestMsgProtocolManager* pkQuest = CAppQuestMsgProtocolManager::Get();
        return pkQuest && pkQuest->SendQuestGiveup(ucSlot);
    }
    bool SendRequestNPCDialog(std::int32_t iSecondID, std::int32_t iObjectID, std::uint8_t ucSlot) override
    {
        CAppQuestMsgProtocolManager* pkQuest = CAppQuestMsgProtocolManager::Get();
        return pkQuest && pkQuest->SendRequestNPCDialog(std::uint32_t(iSecondID), std::uint32_t(iObjectID), ucSlot);
    }
    bool SendReward(std::uint8_t ucSlot, std::int32_t iSecondID, std::int32_t iObjectID,
                    const std::vector<std::uint8_t>& kChoices) override
    {
        CAppQuestMsgProtocolManager* pkQuest = CAppQuestMsgProtocolManager::Get();
        // The choices are handed on as given; they are the cells the player picked, as
        // GetSelectedRewardCells returns them.
        return pkQuest && pkQuest->SendReward(ucSlot, std::uint32_t(iSecondID), std::uint32_t(iObjectID), kChoices);
    }
    bool SendMiniView(std::uint8_t ucSlot, std::uint8_t ucOn) override
    {
        CAppQuestMsgProtocolManager* pkQuest = CAppQuestMsgProtocolManager::Get();
        return pkQuest && pkQuest->SendQuestMiniview(ucSlot, ucOn);
    }
    bool SendJoint(std::uint8_t ucSlot) override
    {
        CAppQuestMsgProtocolManager* pkQuest = CAppQuestMsgProtocolManager::Get();
        return pkQuest && pkQuest->SendJoint(ucSlot);
    }
    // The family keeps the player whose offer is answered (from its offer message).
    bool SendJointAskReply(std::uint8_t ucReply, std::int32_t, std::uint16_t usQuest) override
    {
        CAppQuestMsgProtocolManager* pkQuest = CAppQuestMsgProtocolManager::Get();
        // The player id in the second parameter is ignored, so the reply goes to the player of the
        // offer that the protocol manager holds.
        return pkQuest && pkQuest->SendJointAskReply(ucReply, usQuest);
    }
    bool SendPartyJoint(std::uint8_t ucValue) override
    {
        CAppQuestMsgProtocolManager* pkQuest = CAppQuestMsgProtocolManager::Get();
        return pkQuest && pkQuest->SendPartyQuest(ucValue);
    }

    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        CAppClientSocialOutput::ShowMessage(pcKey, kArgs);
    }
    void ShowBox(const char* pcKey) override { CAppClientSocialOutput::ShowBox(pcKey, {}); }
    void ShowCenterMessage(const char* pcText) override
    {
        // The message is dropped quietly when the centre message manager does not exist.
        if (UICenterSysMsgManager* pkCentre = UICenterSysMsgManager::GetInstance())
            pkCentre->AddMessage(pcText);
    }
    void PlayEventSound(const char* pcName) override { CAppEventSound::GetInstance()->Play(pcName); }
    void OnTutorialQuestEvent(std::int32_t iEvent) override { CAppTutorialSystem::GetInstance()->OnQuestEvent(iEvent); }
    void ShowQuestCompleteEffect() override
    {
        CAppObjectBase* pkAvatar = GetAvatar();
        CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
        // The effect is attached to the avatar's scene node, so completing a quest while the
        // avatar or its node is missing shows nothing.
        if (pkAvatar && pkAvatar->GetNode() && pkEffects)
            pkEffects->CreateEffectOnNode("Quest_complete.nif", pkAvatar->GetNode(), true, pkAvatar->GetObjectID(),
                                          false, false, false);
    }
    void RemoveQuestMapMark(const CQuestInfo& kInfo, std::int32_t iWork) override
    {
        if (CAppWorldMapSystem* pkMap = CAppWorldMapSystem::GetInstancePointer())
            pkMap->RemoveMission(kInfo.m_kCode.c_str(), iWork);
    }

    void RefreshQuestWindows(std::uint16_t usSelectSlot) override
    {
        CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstancePointer();
        if (!pkQuests)
            return;
        // The quest windows are refreshed first, with the slot to select; the NPC dialog's lists
        // come after.
        pkQuests->RefreshWindows(usSelectSlot);
        // The NPC dialog's open quest lists follow a quest taken, done or given up.
        CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstancePointer();
        // The lists are refilled only while the dialog is talking and has them open, so a refresh
        // at other times leaves the dialog alone.
        if (pkPortrait && pkPortrait->IsTalking() && pkPortrait->IsQuestListShown())
            pkQuests->FillNpcQuestLists(*pkPortrait);
    }
    void ShowOfferForm(const CQuestInfo& kInfo) override
    {
        // The form is filled before it is shown, so the player does not see the previous quest's
        // contents.
        if (CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstancePointer())
            pkQuests->FillQuestOfferForm(kInfo);
        ShowForm(OFFER_FORM, true);
    }
    void HideOfferForm() override { ShowForm(OFFER_FORM, false); }
    void ShowRewardForm(const CQuestInfo& kInfo, bool bAllItems) override
    {
        // The reward forms show the offer form's items of the quest.
        if (CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstancePointer())
            pkQuests->FillQuestOfferForm(kInfo);
        // One flag drives both forms in opposite ways, so exactly one is asked to show. With
        // bAllItems true the plain reward form opens and the selection form closes; with false it
        // is the other way round.
        ShowForm(REWARD_FORM, bAllItems);
        ShowForm(REWARD_SELECT_FORM, !bAllItems);
    }
    void HideRewardForms() override
    {
        // Both are hidden, so the caller need not know which of the two was open.
        ShowForm(REWARD_FORM, false);
        ShowForm(REWARD_SELECT_FORM, false);
    }
    std::vector<std::uint8_t> GetSelectedRewardCells() override
    {
        return CAppClientQuestWindowLinks::GetSelectedRewardCells();
    }

    bool IsPartyQuestAllowed() override
    {
        const CAppPartySystem* pkParty = CAppPartySystem::GetInstancePointer();
        // A party id of -1 means the player is in no party; a missing party system counts the
        // same.
        return pkParty && pkParty->GetPartyID() != -1;
    }
    bool GetPlayerName(std::uint32_t uiObjectID, std::string& kName) override
    {
        CAppActorManager* pkActors = CAppActorManager::GetInstancePointer();
        const CAppActorBase* pkActor = pkActors ? pkActors->GetActor(AppObjectID(uiObjectID), true) : nullptr;
        // kName keeps its old content when the actor is not found, so the result must be tested
        // first.
        if (!pkActor)
            return false;
        kName = pkActor->GetName();
        return true;
    }

private:
    // These names must match the forms' names in the UI. A name that is not found makes ShowForm
    // do nothing, without any message.
    static constexpr const char* OFFER_FORM = "UID_QUESTGETFORM";
    static constexpr const char* REWARD_FORM = "UID_QUESTCOMPENSATIONGET_FORM";
    static constexpr const char* REWARD_SELECT_FORM = "UID_QUESTCOMPENSATIONGET_PCSELECT_FORM";
    static void ShowForm(const char* pcUID, bool bShow)
    {
        // The form is looked up on each call and no pointer is kept, so a form that was rebuilt or
        // removed leaves nothing stale behind.
        CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
        if (UIObjectBase* pkForm = pkUI ? pkUI->FindObject(pcUID) : nullptr)
            pkForm->SetShow(bShow);
    }
};

QuestRuntimeLinks s_kQuestRuntimeLinks;
} // namespace

void CAppClientQuestRuntimeLinks::Install()
{
    // The object has static storage, so the quest system may keep the pointer until Uninstall.
    CAppQuestSystem::SetServices(&s_kQuestRuntimeLinks);
    CAppClientQuestWindowLinks::Install();
}

void CAppClientQuestRuntimeLinks::Uninstall()
{
    CAppClientQuestWindowLinks::Uninstall();
    // Services that someone else has set since Install are left in place; only this object's own
    // registration is cleared.
    if (CAppQuestSystem::GetServices() == &s_kQuestRuntimeLinks)
        CAppQuestSystem::SetServices(nullptr);
}
