/*
 * Carries out following, sitting and opening the information form for the player's avatar. Both
 * chase commands only find an object and then share Follow, which takes the sea or the land route.
 * Sitting picks its direction from the avatar's present action, tells the server and plays the
 * sequence at once without waiting for an answer. The information form's tab lives in the data
 * item "DID_AVATAR_UITABINDEX", which decides between opening, switching and closing.
 */
#include "CmdMovement.h"

#include <cstdlib>

#include "AppGameAccessors.h"
#include "CAppAvatarActor.h"
#include "CAppAvatarShip.h"
#include "CAppDataRegistry.h"
#include "CAppMainActorHud.h"
#include "CAppObjectRegistry.h"
#include "CAppPosMsgProtocolManager.h"
#include "CAppScalarData.h"
#include "CAppStageManager.h"
#include "CAppTargetInfoSystem.h"
#include "CmdChat.h"
#include "CmdUIDialogToggleVisible.h"
#include "ObjectCommandTarget.h"
#include "UICommandTarget.h"

namespace
{
// False without a stage manager, which sends Follow down the land route.
bool IsSeaWorld()
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    return pkStages && pkStages->IsSeaWorld();
}

// At sea the avatar ship follows the object; elsewhere the server is asked to. The ship control follows only
// with the avatar ship unless bAlwaysUpdate.
void Follow(const CAppObjectBase& kObject, bool bAlwaysUpdate)
{
    if (IsSeaWorld())
    {
        CAppAvatarShip* pkShip = GetAvatarShip();
        // The target is set before UpdateShipFollow is called, so the ship control does not run on
        // the previous one.
        if (pkShip)
            pkShip->SetFollowTarget(static_cast<std::int32_t>(kObject.GetObjectID()));
        if (ObjectCommandTarget* pkObjects = ObjectCommandTarget::Get(); pkObjects && (pkShip || bAlwaysUpdate))
            pkObjects->UpdateShipFollow();
        return;
    }
    if (CAppPosMsgProtocolManager* pkPositions = CAppPosMsgProtocolManager::Get())
        pkPositions->SendFollowRequest(kObject.GetSecondID(), kObject.GetObjectID());
}
} // namespace

bool CmdChaseTargetPlayer::SetArgument(const char* pcArgument)
{
    m_kObjectID = pcArgument ? pcArgument : "";
    return true;
}

std::int32_t CmdChaseTargetPlayer::Execute()
{
    const CAppObjectBase* pkObject = nullptr;
    // A text without digits is not treated as empty: it reads as id 0 and is looked up in the
    // registry like any other id.
    if (m_kObjectID.empty())
    {
        const CAppTargetInfoSystem* pkTargets = CAppTargetInfoSystem::GetInstancePointer();
        pkObject = pkTargets ? pkTargets->GetTargetObject() : nullptr;
    }
    else if (const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer())
        pkObject = pkRegistry->GetObject(static_cast<AppObjectID>(std::strtoul(m_kObjectID.c_str(), nullptr, 10)));
    if (pkObject)
        Follow(*pkObject, false);
    return 0;
}

std::int32_t CmdChasePartyPlayer::Execute()
{
    if (const CAppObjectBase* pkObject = FindPartyMenuPlayer())
        Follow(*pkObject, true);
    return 0;
}

std::int32_t CmdAvatarJump::Execute()
{
    return 0;
}

std::int32_t CmdNormalActionSIT::Execute()
{
    CAppAvatarActor* pkAvatar = GetAvatarActor();
    if (!pkAvatar || CAppObjectBase::IsDead(pkAvatar))
        return 0;
    std::uint8_t ucSit = 1;
    // Three outcomes: an avatar not seated must be idle enough to sit, one seated in SIT_ACTION
    // stands up, and one seated in another action is sent to sit again with ucSit still 1.
    if (!pkAvatar->IsSeated())
    {
        ObjectCommandTarget* pkObjects = ObjectCommandTarget::Get();
        const std::int32_t iState = pkAvatar->GetActionState();
        // Sitting down starts only from action state 0 or 7 and only when the avatar is not busy.
        // Standing up skips this test.
        if (!pkObjects || pkObjects->IsAvatarBusy(*pkAvatar) || (iState != 0 && iState != 7))
            return 0;
    }
    else if (pkAvatar->GetActionState() == SIT_ACTION)
        ucSit = 0;
    if (CAppPosMsgProtocolManager* pkPositions = CAppPosMsgProtocolManager::Get())
        pkPositions->SendSitState(ucSit);
    // Both directions use the same action, and only the sequence tells them apart. It plays even
    // when no position manager was there to send the request.
    pkAvatar->ChangeActionState(SIT_ACTION, ucSit ? SIT_SEQUENCE : STAND_SEQUENCE, 0);
    return 0;
}

bool CmdOpenAvatarInfo::SetArgument(const char* pcArgument)
{
    // A refused null keeps the tab of an earlier call, or 0.
    if (!pcArgument)
        return false;
    m_iTab = std::atoi(pcArgument);
    return true;
}

std::int32_t CmdOpenAvatarInfo::Execute()
{
    static constexpr const char* FORM = "UID_CHARINFOACTIONFAMEVIEW";
    UICommandTarget* pkUI = UICommandTarget::Get();
    UIObjectBase* pkForm = pkUI ? pkUI->FindForm(FORM) : nullptr;
    if (!pkForm)
        return 0;
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    CAppDataItem* pkTab = pkRegistry ? pkRegistry->Find("DID_AVATAR_UITABINDEX") : nullptr;
    const bool bNumeric = pkTab && (pkTab->IsDataType(eINT) || pkTab->IsDataType(eUINT));
    // The downcast is valid only for the numeric types tested above; -1 stands for an unknown tab.
    const std::int32_t iCurrent = bNumeric ? static_cast<CAppNumericData*>(pkTab)->GetInt() : -1;
    // With the form open on tab 2, argument 2 closes it and argument 3 only writes 3 to the item.
    if (pkUI->IsShown(pkForm))
    {
        // The tab shown already closes the form; another tab only switches to it.
        if (bNumeric && iCurrent == m_iTab)
            ShowDialogWithSound(pkForm, false);
        else if (pkTab)
            pkTab->SetIntValue(static_cast<std::uint32_t>(m_iTab));
    }
    else
    {
        // Written before the form is shown, so that it opens on the requested tab.
        if (pkTab)
            pkTab->SetIntValue(static_cast<std::uint32_t>(m_iTab));
        ShowDialogByNameWithSound(FORM, true);
    }
    // Reached after opening, switching and closing alike; only a missing form returns earlier.
    CAppMainActorHud::ShowInfoFormPortrait();
    return 0;
}
