/*
 * Moves a player's fishing along in numbered states: each command finds its player by object id
 * and sets the state on that player's CAppFishingState, returning 0 when either is missing. Start
 * and pull share CastAt, which also turns the player and stores the point; cancel and result leave
 * the point alone. The local avatar has a flag in CAppFishingSystem besides, which start raises
 * and result lowers.
 */
#include "CmdFishing.h"

#include "AppGameAccessors.h"
#include "CAppActorManager.h"
#include "CAppAvatarActor.h"
#include "CAppDataTableManager.h"
#include "CAppFishingState.h"
#include "CAppFishingSystem.h"
#include "CAppObjectRegistry.h"
#include "CAppUserActor.h"

namespace
{
// A player of the registry (the local avatar included).
CAppUserActor* FindPlayer(std::uint32_t uiObjectID)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    return NiCastTo<CAppUserActor>(pkRegistry ? pkRegistry->GetObject(AppObjectID(uiObjectID)) : nullptr);
}

// Another player in range, or the local avatar when the id is its own.
CAppUserActor* FindFisher(std::uint32_t uiObjectID)
{
    CAppActorManager* pkActors = CAppActorManager::GetInstancePointer();
    if (auto* pkUser = NiCastTo<CAppUserActor>(pkActors ? pkActors->FindUser(AppObjectID(uiObjectID)) : nullptr))
        return pkUser;
    return uiObjectID == GetAvatarObjectID() ? GetAvatarActor() : nullptr;
}

void SetLocalFishing(bool bFishing)
{
    if (CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstancePointer())
        pkFishing->SetFishing(bFishing);
}
} // namespace

bool CmdFishingAction::CastAt(std::int32_t iState)
{
    CAppUserActor* pkUser = FindPlayer(m_uiObjectID);
    CAppFishingState* pkState = pkUser ? pkUser->GetFishingState() : nullptr;
    if (!pkState)
        return false;
    NiVector3 kPoint = m_kPoint;
    // The received height is replaced in a copy, so facing and the stored point both use the
    // water's height while m_kPoint keeps what was sent.
    kPoint.z = CAppFishingSystem::GetServices().GetWaterHeight(kPoint);
    pkUser->FacePoint(kPoint);
    pkState->SetPoint(kPoint.x, kPoint.y, kPoint.z);
    pkState->SetFishing(iState);
    return true;
}

std::int32_t CmdFishingStart::Execute()
{
    if (m_uiObjectID == GetAvatarObjectID() && FindPlayer(m_uiObjectID))
        SetLocalFishing(true);
    return CastAt(1) ? 1 : 0;
}

std::int32_t CmdFishingPull::Execute()
{
    return CastAt(3) ? 1 : 0;
}

std::int32_t CmdFishingCancel::Execute()
{
    CAppUserActor* pkUser = FindFisher(m_uiObjectID);
    CAppFishingState* pkState = pkUser ? pkUser->GetFishingState() : nullptr;
    if (!pkState)
        return 0;
    pkState->SetFishing(0);
    return 1;
}

std::int32_t CmdFishingResult::Execute()
{
    CAppUserActor* pkUser = FindFisher(m_uiObjectID);
    CAppFishingState* pkState = pkUser ? pkUser->GetFishingState() : nullptr;
    if (!pkState)
        return 0;
    if (m_uiObjectID == GetAvatarObjectID())
    {
        // Lowered for a catch and a failure alike; only a failure goes on to show a message here.
        SetLocalFishing(false);
        if (!m_bCaught)
        {
            CAppFishingSystem::Services& kServices = CAppFishingSystem::GetServices();
            if (m_iItemKind == NO_ITEM)
                kServices.ShowMessage("FISHINGMSG004", nullptr);
            else
            {
                const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
                const char* pcName = pkTables ? pkTables->GetItemName(m_iItemKind, m_usItemIndex) : nullptr;
                // An item without a known name still gets its message, with an empty name.
                kServices.ShowMessage("FISHINGMSG_FAIL", pcName ? pcName : "");
            }
        }
    }
    if (m_bCaught)
    {
        // The item kind is stored first, so it is already in place when the state becomes 4.
        pkState->SetCatch(m_iItemKind);
        pkState->SetFishing(4);
    }
    else
        pkState->SetFishing(5);
    return 1;
}
