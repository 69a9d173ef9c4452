#include "CAppClientToolAvatarLinks.h"

#include "AppGameAccessors.h"
#include "CAppActorModelInstance.h"
#include "CAppActorResourceData.h"
#include "CAppAvatarActor.h"
#include "CAppTargetInfoSystem.h"
#include "CAppUnansweredServices.h"

namespace
{
CAppClientToolAvatarLinks* g_pkToolAvatarLinks = nullptr;

CAppActorAnimation* ToolAvatarAnimation()
{
    CAppAvatarActor* pkAvatar = GetAvatarActor();
    return pkAvatar ? pkAvatar->GetActorManager() : nullptr;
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
    return GetAvatarActor() != nullptr;
}

CAppSequenceEventTable* CAppClientToolAvatarLinks::GetAvatarEventTable()
{
    // The script is the players' (object-table type 0) character resource record's, shared by every actor of it.
    CAppAvatarActor* pkAvatar = GetAvatarActor();
    CAppActorResourceDataManager* pkResources = CAppActorResourceDataManager::GetInstancePointer();
    CAppActorResourceData* pkData =
        pkAvatar && pkResources ? pkResources->Find(0, pkAvatar->GetTableRecord()) : nullptr;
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
    if (CAppAvatarActor* pkAvatar = GetAvatarActor())
        pkAvatar->ChangeActionState(15, iSequenceId, 0);
}

void CAppClientToolAvatarLinks::RegisterAvatarTextKey(int32_t iSequenceId, const char*)
{
    // The animation registers the sequence's keys from the (shared) event table, the new one included.
    if (CAppActorAnimation* pkAnimation = ToolAvatarAnimation())
        pkAnimation->RegisterTextKeyEvents(iSequenceId);
}

void CAppClientToolAvatarLinks::SetAvatarActionFlag(bool bFlag)
{
    if (CAppAvatarActor* pkAvatar = GetAvatarActor())
        pkAvatar->SetActionFlag(bFlag);
}

int32_t CAppClientToolAvatarLinks::GetTargetId()
{
    CAppTargetInfoSystem* pkTargets = CAppTargetInfoSystem::GetInstancePointer();
    return pkTargets ? pkTargets->GetTargetId() : -1;
}

int32_t CAppClientToolAvatarLinks::GetAvatarCurrentSequence()
{
    const CAppAvatarActor* pkAvatar = GetAvatarActor();
    return pkAvatar ? pkAvatar->GetCurrentSequence() : -1;
}

bool CAppClientToolAvatarLinks::GetAvatarResourceRecord(int32_t& iType, uint16_t& usRecord)
{
    // The resource record of an actor is the one of its own object-table type and table record.
    const CAppAvatarActor* pkAvatar = GetAvatarActor();
    if (!pkAvatar)
        return false;
    iType = pkAvatar->GetObjectTableType();
    usRecord = pkAvatar->GetTableRecord();
    return true;
}

void CAppClientToolAvatarLinks::QueueCombatResult(int32_t, uint8_t)
{
    if (CAppAvatarActor* pkAvatar = GetAvatarActor())
        pkAvatar->ClearCombatResults();
    ReportNotBuilt(CAppUnanswered::eToolCombatResult);
}
