/*
 * Applies buff and skill-state changes to world objects. Each static Dispatch goes through
 * DispatchFilled, which either executes the handler's own command object directly or posts a heap
 * copy, so both paths end in the same Execute. Execute then compares the object ID with the
 * avatar's: a match changes the main actor HUD's lists, any other ID is looked up as an actor, and
 * an ID without an actor changes no list. The buff commands also refresh the target and pet icons,
 * while the resp commands touch neither those nor the skill window.
 */
#include "CmdSkillBuff.h"

#include "AppGameAccessors.h"
#include "CAppActorBase.h"
#include "CAppActorBuffList.h"
#include "CAppGlobalLock.h"
#include "CAppMainActorHud.h"
#include "CAppObjectCommandQueue.h"
#include "CAppObjectRegistry.h"
#include "CAppPetSystem.h"
#include "CAppSkillWindow.h"
#include "CAppTargetInfoSystem.h"
#include "QuestCommandTarget.h"

namespace
{
CAppActorBase* FindBuffActor(std::uint32_t uiObjectID)
{
    // Null also covers a registry that does not exist; the callers take null as nothing to change,
    // not as an error.
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    return pkRegistry ? NiCastTo<CAppActorBase>(pkRegistry->GetObject(AppObjectID(uiObjectID))) : nullptr;
}

bool IsLocalPlayer(std::uint32_t uiObjectID)
{
    // Execute asks this again when it runs, independently of bOwn: bOwn picks the thread, this
    // test picks the list.
    return uiObjectID == GetAvatarObjectID();
}

void RefreshTargetIcons(std::uint32_t uiObjectID)
{
    CAppTargetInfoSystem* pkTarget = CAppTargetInfoSystem::GetInstancePointer();
    // Target IDs are signed and object IDs unsigned, so the cast compares bit patterns: object
    // 0x80000001 matches a target stored as -2147483647.
    if (pkTarget && pkTarget->GetTargetId() == static_cast<std::int32_t>(uiObjectID))
        pkTarget->RefreshBuffIcons(uiObjectID);
}

void RefreshPetIcons(std::uint32_t uiObjectID)
{
    const CAppPetSystem* pkPets = CAppPetSystem::GetInstancePointer();
    // NO_PET is tested on its own so that an object ID that happens to equal it does not count as
    // a pet when the player has none.
    if (!pkPets || pkPets->GetPetID() == CAppPetSystem::NO_PET || pkPets->GetPetID() != uiObjectID)
        return;
    if (QuestCommandTarget* pkQuest = QuestCommandTarget::Get())
        pkQuest->RefreshPetBuffIcons();
}

void SetSkillBuffState(std::int32_t iActType, std::int32_t iActIndex, bool bOn)
{
    // The window takes a 16-bit index, so only the low 16 bits of iActIndex arrive.
    if (CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstancePointer())
        pkSkills->SetToggleFromServer(iActType, static_cast<std::uint16_t>(iActIndex), bOn);
}

// The own command runs at once; another object's copy (made by pfnCopy) waits in the low lane.
template <class T, class Copy> void DispatchFilled(T& kFilled, bool bOwn, Copy pfnCopy)
{
    if (bOwn)
    {
        // No copy and no lock here: kFilled stays the caller's object and is done with when
        // Execute returns.
        kFilled.Execute();
        return;
    }
    // The copy is needed because kFilled lives on the handler's stack and is gone by the time the
    // queue runs. Nothing here deletes it; after PostLow it is the queue's.
    T* pkCopy = new T;
    pfnCopy(kFilled, *pkCopy);
    // Taken only after the copy is filled, so the lock covers just the posting and is released on
    // return.
    CAppGlobalLockGuard kLock;
    CAppObjectCommandQueue::GetInstance()->PostLow(pkCopy);
}
} // namespace

std::int32_t CmdSelectSkill::Execute()
{
    // The selection only marks the icon; the skill is used by its own command.
    return 0;
}

// The index comes before the type here, but CmdDelBuf::SetInfo takes the type first. Both are
// std::int32_t, so swapped arguments would compile without complaint.
void CmdAddBuf::SetInfo(std::uint32_t uiObjectID, std::int32_t iBuffValue, std::int32_t iActIndex,
                        std::int32_t iActType, float fDuration, std::uint8_t ucFlag, std::int32_t iCasterID)
{
    m_uiObjectID = uiObjectID;
    m_iBuffValue = iBuffValue;
    m_iActIndex = iActIndex;
    m_iActType = iActType;
    m_fDuration = fDuration;
    m_ucFlag = ucFlag;
    m_iCasterID = iCasterID;
}

std::int32_t CmdAddBuf::Execute()
{
    // Both lists take a 16-bit index: 65537 would become 1 and -1 would become 65535.
    const auto usIndex = static_cast<std::uint16_t>(m_iActIndex);
    if (IsLocalPlayer(m_uiObjectID))
    {
        // The local player's buffs live in the HUD's list, which survives the swap between avatar and ship.
        CAppMainActorHud::AddBuff(m_iBuffValue, usIndex, m_iActType, m_fDuration, m_ucFlag, m_iCasterID);
        // Only the local player's buffs switch a skill toggle; the same buff on another actor
        // leaves the skill window alone.
        SetSkillBuffState(m_iActType, m_iActIndex, true);
    }
    else if (CAppActorBase* pkActor = FindBuffActor(m_uiObjectID))
        pkActor->AddBuff(m_iBuffValue, usIndex, m_iActType, m_fDuration, m_ucFlag, m_iCasterID);
    // The refreshes follow the list change, so icons are not redrawn from the old list. They run
    // for both branches, and even when no actor was found.
    RefreshTargetIcons(m_uiObjectID);
    RefreshPetIcons(m_uiObjectID);
    return 0;
}

void CmdAddBuf::Dispatch(CmdAddBuf& kFilled, bool bOwn)
{
    DispatchFilled(kFilled, bOwn,
                   [](const CmdAddBuf& kFrom, CmdAddBuf& kTo)
                   {
                       // A field added to the command must be passed on here too; otherwise the
                       // queued copy keeps its default while the local player's direct run still
                       // sees the value.
                       kTo.SetInfo(kFrom.m_uiObjectID, kFrom.m_iBuffValue, kFrom.m_iActIndex, kFrom.m_iActType,
                                   kFrom.m_fDuration, kFrom.m_ucFlag, kFrom.m_iCasterID);
                   });
}

void CmdDelBuf::SetInfo(std::uint32_t uiObjectID, std::int32_t iBuffValue, std::int32_t iSecondValue,
                        std::int32_t iActType, std::int32_t iActIndex)
{
    m_uiObjectID = uiObjectID;
    m_iBuffValue = iBuffValue;
    m_iSecondValue = iSecondValue;
    m_iActType = iActType;
    m_iActIndex = iActIndex;
}

std::int32_t CmdDelBuf::Execute()
{
    if (IsLocalPlayer(m_uiObjectID))
    {
        // The buff value alone names the buff to remove; the type and index serve only to switch
        // the skill toggle off.
        CAppMainActorHud::RemoveBuff(m_iBuffValue);
        SetSkillBuffState(m_iActType, m_iActIndex, false);
    }
    else if (CAppActorBase* pkActor = FindBuffActor(m_uiObjectID))
        pkActor->RemoveBuff(m_iBuffValue);
    RefreshPetIcons(m_uiObjectID);
    RefreshTargetIcons(m_uiObjectID);
    return 0;
}

void CmdDelBuf::Dispatch(CmdDelBuf& kFilled, bool bOwn)
{
    DispatchFilled(kFilled, bOwn,
                   [](const CmdDelBuf& kFrom, CmdDelBuf& kTo) {
                       kTo.SetInfo(kFrom.m_uiObjectID, kFrom.m_iBuffValue, kFrom.m_iSecondValue, kFrom.m_iActType,
                                   kFrom.m_iActIndex);
                   });
}

void CmdAddResp::SetInfo(std::uint32_t uiObjectID, std::int32_t iActType, std::int16_t sActIndex, bool bFromList)
{
    m_uiObjectID = uiObjectID;
    m_iActType = iActType;
    m_sActIndex = sActIndex;
    m_bFromList = bFromList;
}

std::int32_t CmdAddResp::Execute()
{
    // The signed index is reinterpreted as unsigned, -1 becoming 65535, which gives the same
    // 16-bit form that CmdDelResp carries for the removal.
    const auto usIndex = static_cast<std::uint16_t>(m_sActIndex);
    if (IsLocalPlayer(m_uiObjectID))
        CAppMainActorHud::AddSkillStateEntry(m_iActType, usIndex);
    else if (CAppActorBase* pkActor = FindBuffActor(m_uiObjectID))
    {
        // The condition is added before the effects are attached, so the attaching step already
        // finds the new entry. The local player's branch does not look at m_bFromList.
        pkActor->AddCondition(m_iActType, usIndex);
        if (m_bFromList)
            pkActor->GetBuffList().AttachConditionEffects();
    }
    return 0;
}

void CmdAddResp::Dispatch(CmdAddResp& kFilled, bool bOwn)
{
    DispatchFilled(kFilled, bOwn,
                   [](const CmdAddResp& kFrom, CmdAddResp& kTo)
                   { kTo.SetInfo(kFrom.m_uiObjectID, kFrom.m_iActType, kFrom.m_sActIndex, kFrom.m_bFromList); });
}

void CmdDelResp::SetInfo(std::uint32_t uiObjectID, std::int32_t iActType, std::uint16_t usActIndex)
{
    m_uiObjectID = uiObjectID;
    m_iActType = iActType;
    m_usActIndex = usActIndex;
}

std::int32_t CmdDelResp::Execute()
{
    // An entry is named by its type and index together, the same pair CmdAddResp added it with.
    if (IsLocalPlayer(m_uiObjectID))
        CAppMainActorHud::RemoveSkillStateEntry(m_iActType, m_usActIndex);
    else if (CAppActorBase* pkActor = FindBuffActor(m_uiObjectID))
        pkActor->RemoveCondition(m_iActType, m_usActIndex);
    return 0;
}

void CmdDelResp::Dispatch(CmdDelResp& kFilled, bool bOwn)
{
    DispatchFilled(kFilled, bOwn,
                   [](const CmdDelResp& kFrom, CmdDelResp& kTo)
                   { kTo.SetInfo(kFrom.m_uiObjectID, kFrom.m_iActType, kFrom.m_usActIndex); });
}
