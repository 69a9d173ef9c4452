#include "CAppClientToolAvatarLinks.h"

#include "AppGameAccessors.h"
#include "CAppActorModelInstance.h"
#include "CAppActorResourceData.h"
#include "CAppAttackResult.h"
#include "CAppCallbackActor.h"
#include "CAppTargetInfoSystem.h"

namespace
{
CAppClientToolAvatarLinks* g_pkToolAvatarLinks = nullptr;

// The actor the tools act on: the avatar slot's object when it is a character (the tool states put the spawned or
// picked main actor there, a player, monster or NPC as well as the local avatar).
CAppCallbackActor* ToolActor()
{
    return NiCastTo<CAppCallbackActor>(GetAvatar());
}

CAppActorAnimation* ToolAvatarAnimation()
{
    CAppCallbackActor* pkActor = ToolActor();
    return pkActor ? pkActor->GetActorManager() : nullptr;
}
} // namespace

void CAppClientToolAvatarLinks::Install()
{
    if (!g_pkToolAvatarLinks)
        g_pkToolAvatarLinks = new CAppClientToolAvatarLinks;
    CAppToolAvatarServices::Install(g_pkToolAvatarLinks);
}

void CAppClientToolAvatarLinks::Uninstall()
{
    if (CAppToolAvatarServices::Get() == g_pkToolAvatarLinks)
        CAppToolAvatarServices::Install(nullptr);
    delete g_pkToolAvatarLinks;
    g_pkToolAvatarLinks = nullptr;
}

bool CAppClientToolAvatarLinks::HasAvatar()
{
    return ToolActor() != nullptr;
}

CAppSequenceEventTable* CAppClientToolAvatarLinks::GetAvatarEventTable()
{
    // The script is the actor's character resource record's (its object-table type and record), shared by every
    // actor of it.
    CAppCallbackActor* pkActor = ToolActor();
    CAppActorResourceDataManager* pkResources = CAppActorResourceDataManager::GetInstancePointer();
    CAppActorResourceData* pkData =
        pkActor && pkResources ? pkResources->Find(pkActor->GetObjectTableType(), pkActor->GetTableRecord()) : nullptr;
    return pkData ? pkData->GetEventTable() : nullptr;
}

int32_t CAppClientToolAvatarLinks::GetAvatarSequenceId(int32_t iPosition)
{
    CAppActorAnimation* pkAnimation = ToolAvatarAnimation();
    if (!pkAnimation || iPosition < 0)
        return -1;
    const std::vector<int32_t> kIds = pkAnimation->GetSequenceIds();
    return size_t(iPosition) < kIds.size() ? kIds[size_t(iPosition)] : -1;
}

float CAppClientToolAvatarLinks::GetAvatarSequenceLength(int32_t iSequenceId)
{
    CAppActorAnimation* pkAnimation = ToolAvatarAnimation();
    return pkAnimation ? pkAnimation->GetSequenceLength(iSequenceId) : 0.0f;
}

void CAppClientToolAvatarLinks::PlayAvatarSequence(int32_t iSequenceId)
{
    // Action 15 plays one named sequence on the actor.
    if (CAppCallbackActor* pkActor = ToolActor())
        pkActor->ChangeActionState(15, iSequenceId, 0);
}

void CAppClientToolAvatarLinks::RegisterAvatarTextKey(int32_t iSequenceId, const char*)
{
    // The animation registers the sequence's keys from the (shared) event table, the new one included.
    if (CAppActorAnimation* pkAnimation = ToolAvatarAnimation())
        pkAnimation->RegisterTextKeyEvents(iSequenceId);
}

void CAppClientToolAvatarLinks::SetAvatarActionFlag(bool bFlag)
{
    if (CAppCallbackActor* pkActor = ToolActor())
        pkActor->SetActionFlag(bFlag);
}

int32_t CAppClientToolAvatarLinks::GetTargetId()
{
    CAppTargetInfoSystem* pkTargets = CAppTargetInfoSystem::GetInstancePointer();
    return pkTargets ? pkTargets->GetTargetId() : -1;
}

int32_t CAppClientToolAvatarLinks::GetAvatarCurrentSequence()
{
    const CAppCallbackActor* pkActor = ToolActor();
    return pkActor ? pkActor->GetCurrentSequence() : -1;
}

bool CAppClientToolAvatarLinks::GetAvatarResourceRecord(int32_t& iType, uint16_t& usRecord)
{
    // The resource record of an actor is the one of its own object-table type and table record.
    const CAppCallbackActor* pkActor = ToolActor();
    if (!pkActor)
        return false;
    iType = pkActor->GetObjectTableType();
    usRecord = pkActor->GetTableRecord();
    return true;
}

void CAppClientToolAvatarLinks::QueueCombatResult(int32_t iTargetId, uint8_t ucFlag)
{
    // One pending result of the actor against the target, shown at the played animation's hit key; both flag
    // fields carry the dialog's flag.
    CAppCallbackActor* pkActor = ToolActor();
    if (!pkActor)
        return;
    pkActor->ClearCombatResults();
    auto* pkResult = new CAppAttackResult(static_cast<int32_t>(pkActor->GetObjectID()), iTargetId);
    pkResult->SetDisplayFlag(ucFlag);
    pkResult->SetSecondFlag(ucFlag);
    pkActor->GetCombatResults().Add(pkResult);
}
