/*
 * Connects the fishing system to the avatar, the skill window, the inventory, the collision mesh
 * and the network. CAppFishingSystem calls the one registered object through its Services
 * interface: it asks for the skill and bait, stops the avatar, picks the water point, and sends
 * the start with those values. The object holds no state between the calls, so the fishing system
 * has to carry each answer on to the next step itself.
 */
#include "CAppClientFishingLinks.h"

#include "AppGameAccessors.h"
#include "CAppAvatarActor.h"
#include "CAppCollisionMesh.h"
#include "CAppFishingMsgProtocolManager.h"
#include "CAppFishingState.h"
#include "CAppGameMessageDispatcher.h"
#include "CAppInputController.h"
#include "CAppInventorySystem.h"
#include "CAppSkillObjectBase.h"
#include "CAppSkillWindow.h"
#include "CAppStringTable.h"
#include "NiNode.h"

namespace
{
CAppClientFishingLinks s_kFishingLinks;
constexpr const char* FISHING_SKILL_CODE = "ck500000";
} // namespace

void CAppClientFishingLinks::Install()
{
    CAppFishingSystem::SetServices(&s_kFishingLinks);
}

// Services that another owner has set since are left in place.
void CAppClientFishingLinks::Uninstall()
{
    if (&CAppFishingSystem::GetServices() == &s_kFishingLinks)
        CAppFishingSystem::SetServices(nullptr);
}

int32_t CAppClientFishingLinks::GetFishingSkillPosition()
{
    const CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer();
    const CAppSkillObjectBase* pkSkill = pkWindow ? pkWindow->FindLearntSkill(FISHING_SKILL_CODE) : nullptr;
    // A skill at level 0 is treated like one that was not learnt. The returned position is the
    // skill's list index, which SendStart later takes.
    if (!pkSkill || pkSkill->GetSkillLevelValue() == 0)
        return -1;
    return pkSkill->GetListIndex();
}

uint8_t CAppClientFishingLinks::GetBaitSlot()
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    return pkInventory ? pkInventory->GetLinkedBaitIndex() : CAppFishingSystem::NO_BAIT;
}

bool CAppClientFishingLinks::StopAvatar(NiVector3& kPosition, NiVector3& kFacing)
{
    CAppAvatarActor* pkAvatar = GetAvatarActor();
    // Tested before anything is changed: on false the avatar keeps moving and both vectors are
    // unwritten.
    if (!pkAvatar || !pkAvatar->GetNode())
        return false;
    if (CAppInputController* pkInput = CAppInputController::GetInstancePointer())
        pkInput->ResetMoveInput();
    // The input is reset before the stop, so that movement still held there does not set the
    // avatar going again. Position and facing are read last, from the standing avatar.
    pkAvatar->StopMoving();
    kPosition = pkAvatar->GetNode()->GetTranslate();
    kFacing = pkAvatar->GetForward();
    return true;
}

void CAppClientFishingLinks::SetAvatarFishing(int32_t iState)
{
    CAppAvatarActor* pkAvatar = GetAvatarActor();
    if (CAppFishingState* pkState = pkAvatar ? pkAvatar->GetFishingState() : nullptr)
        pkState->SetFishing(iState);
}

bool CAppClientFishingLinks::PickWaterSurface(const NiVector3& kOrigin, const NiVector3& kDirection, NiVector3& kPoint)
{
    return CAppCollisionMesh::GetInstance()->IsSurfaceHitFirst(kOrigin, kDirection, kPoint);
}

bool CAppClientFishingLinks::SendStart(float fX, float fY, int32_t iSkillPosition, uint8_t ucBait)
{
    CAppFishingMsgProtocolManager* pkFishing = CAppFishingMsgProtocolManager::Get();
    // The cast would send a position of -1 as 4294967295, so a caller must turn away the "no
    // skill" answer of GetFishingSkillPosition first. False also covers a missing protocol
    // manager.
    return pkFishing && pkFishing->SendFishingStart(fX, fY, static_cast<uint32_t>(iSkillPosition), ucBait);
}

bool CAppClientFishingLinks::SendCancel()
{
    CAppFishingMsgProtocolManager* pkFishing = CAppFishingMsgProtocolManager::Get();
    return pkFishing && pkFishing->SendFishingCancel();
}

void CAppClientFishingLinks::ShowMessage(const char* pcKey, const char* pcArgument)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    if (!pkTable || !pcKey)
        return;
    // With no argument, or when formatting gives no entry, the plain entry of the key is shown
    // instead.
    CAppStringEntry* pkEntry = pcArgument ? pkTable->FormatEntry(pcKey, pcArgument) : nullptr;
    CAppGameMessageDispatcher::GetInstance()->Dispatch(pkEntry ? pkEntry : pkTable->GetEntry(pcKey));
}
