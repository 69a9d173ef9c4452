/*
 * Supplies the ships with effects, marks, sounds, shots, markers and part changes through the
 * effect, sound, landmark and equipment managers. Effects on a node are created, hidden and
 * removed by file name and node, so the same pair must be used throughout. The marker loaders
 * prepare a model and return a clone for the caller to hold. Shot results are converted to the
 * common attack result before they are applied.
 */
#include "CAppClientShipEffectLinks.h"

#include <memory>
#include <string>

#include "CAppAttackResult.h"
#include "CAppEffectInstance.h"
#include "CAppEffectManager.h"
#include "CAppEquipAppearanceManager.h"
#include "CAppFrameTimer.h"
#include "CAppLandMarkEffectManager.h"
#include "CAppPathManager.h"
#include "CAppShipShotEffectLink.h"
#include "CAppSoundManager.h"
#include "CAppUserShip.h"
#include "NiFogProperty.h"
#include "NiNode.h"
#include "NiTimeController.h"

namespace
{
// A copy the caller holds alone (the loaded model goes with its last reference here).
NiNode* OwnCopy(const NiRefPtr<NiAVObject>& spModel)
{
    // The type is tested before cloning, and a clone has the type of its source, so the
    // static_cast below holds. A model that is null or no node gives null.
    if (!NiCastTo<NiNode>(spModel.Get()))
        return nullptr;
    // Returned as a raw pointer with no smart pointer here holding it; the caller must take the
    // reference.
    return static_cast<NiNode*>(spModel->Clone());
}

std::string EffectFolderFile(const char* pcFile)
{
    // Without a path manager the bare file name is returned, which then counts as a relative path.
    return std::string(g_pkAppPathManager ? g_pkAppPathManager->m_szEffectPath : "") + pcFile;
}
} // namespace

void CAppClientShipEffectLinks::CreateEffectAt(const char* pcFile, const NiVector3& kPosition)
{
    if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
        pkEffects->CreateEffectAt(pcFile, kPosition, false);
}

void CAppClientShipEffectLinks::AttachEffect(const char* pcFile, NiNode* pkNode, uint32_t uiOwnerID)
{
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    // The node is tested here because the effect is bound to it; without one there is nothing to
    // follow.
    if (pkEffects && pkNode)
        pkEffects->CreateEffectOnNode(pcFile, pkNode, true, uiOwnerID, false, false, false);
}

void CAppClientShipEffectLinks::AttachMark(const char* pcFile, NiNode* pkNode, uint32_t uiOwnerID)
{
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    // Differs from AttachEffect only in the fifth argument, which is true for a mark.
    if (pkEffects && pkNode)
        pkEffects->CreateEffectOnNode(pcFile, pkNode, true, uiOwnerID, true, false, false);
}

void CAppClientShipEffectLinks::RemoveEffect(const char* pcFile, NiNode* pkNode)
{
    // Only the node's own: another ship's mark of the same name stays.
    if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
        pkEffects->RemoveEffectsOnNode(pcFile, pkNode);
}

void CAppClientShipEffectLinks::SetEffectHidden(const char* pcFile, NiNode* pkNode, bool bHidden)
{
    if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
        pkEffects->SetEffectsOnNodeHidden(pcFile, pkNode, bHidden);
}

void CAppClientShipEffectLinks::PlaySound3D(const char* pcFile, const NiVector3& kPosition)
{
    if (CAppSoundManager* pkSounds = CAppSoundManager::GetInstancePointer())
        pkSounds->PlaySound3D(pcFile, kPosition.x, kPosition.y, kPosition.z);
}

void CAppClientShipEffectLinks::ApplyResult(const CAppShipResult& kResult)
{
    // The converted result is owned here and deleted when the function ends, after Apply has run.
    const std::unique_ptr<CAppAttackResult> spApplied(CAppShipShotEffectLink::ToAttackResult(kResult));
    CAppAttackResult::Apply(*spApplied);
}

CAppShipWeaponShot* CAppClientShipEffectLinks::CreateWeaponShot(int32_t iKind, const char* pcProjectile,
                                                                uint32_t uiOwnerID)
{
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    // Null when there is no effect manager, so the caller must be ready to go on without a shot.
    return pkEffects ? CAppShipShotEffectLink::Create(*pkEffects, iKind, pcProjectile, uiOwnerID) : nullptr;
}

NiNode* CAppClientShipEffectLinks::LoadStopMarker()
{
    // The temporary path string lives until this call returns, which is long enough for its
    // c_str().
    NiRefPtr<NiAVObject> spModel =
        CAppEffectManager::LoadEffectFile(EffectFolderFile("ES_shipstop.nif").c_str(), false);
    // Tested before the model is changed, since the steps below use it without a further check.
    if (!NiCastTo<NiNode>(spModel.Get()))
        return nullptr;
    // Its controllers play once; the marker stands on the water without fog over it.
    CAppEffectInstance kInstance(spModel);
    kInstance.SetAnimType(0);
    NiRefPtr<NiFogProperty> spFog = new NiFogProperty;
    spFog->SetFog(false);
    spModel->AddRenderProperty(spFog);
    // The order counts: the fog property is added first, then the tree is updated to the current
    // time, then the property state is rebuilt. Properties are inherited from parent to child, so
    // without the rebuild the geometry below the root would not take up the disabled fog.
    spModel->Update(CAppFrameTimer::GetGlobal().GetAccumTime(), true);
    spModel->RebuildPropertyState();
    // A copy of its own: the cached model stays untouched.
    return OwnCopy(spModel);
}

NiNode* CAppClientShipEffectLinks::LoadHitRangeMarker()
{
    // The loaded model's reference is a temporary that lives until OwnCopy returns, so the model
    // still exists while it is cloned.
    return OwnCopy(CAppLandMarkEffectManager::LoadMarkerModel("mouse_cannonhitrange00.nif", true));
}

NiNode* CAppClientShipEffectLinks::LoadMineInstallMarker()
{
    NiRefPtr<NiAVObject> spModel =
        CAppEffectManager::LoadEffectFile(EffectFolderFile("mine_installrange.nif").c_str(), false);
    // Only a failed load is caught here. A model that loads but is no node goes through the
    // preparation, and OwnCopy then returns null for it.
    if (!spModel)
        return nullptr;
    CAppEffectInstance kInstance(spModel);
    kInstance.SetAnimType(1);
    // The controllers are restarted before the update below, so the copy is taken from the
    // restarted animation, not from wherever an earlier use left it.
    NiTimeController::RestartControllersInTree(spModel);
    // The ring lies on the water: no fog over it.
    NiRefPtr<NiFogProperty> spFog = new NiFogProperty;
    spFog->SetFog(false);
    spModel->AddRenderProperty(spFog);
    const float fNow = CAppFrameTimer::GetGlobal().GetAccumTime();
    spModel->Update(fNow, true);
    spModel->RebuildPropertyState();
    return OwnCopy(spModel);
}

void CAppClientShipEffectLinks::ShowCannonTarget(const NiVector3& kPoint, float fRadius, float fLifetime)
{
    CAppLandMarkEffectManager* pkMarkers = CAppLandMarkEffectManager::GetInstance();
    if (!pkMarkers)
        return;
    // The radius is the fourth member of the position and is also passed on its own. The point
    // (100, 200, 0) with radius 300 gives {100, 200, 0, 300} and then 300 again.
    const CAppLandMarkEffectManager::Position kAt{kPoint.x, kPoint.y, kPoint.z, fRadius};
    pkMarkers->ShowHitRange(CAppLandMarkEffectManager::KIND_CANNON, kAt, fRadius);
    // The lifetime is set for the same kind after the marker is shown; the two calls belong
    // together.
    pkMarkers->SetHitRangeTime(CAppLandMarkEffectManager::KIND_CANNON, fLifetime);
}

void CAppClientShipEffectLinks::ShowMineMarker(const NiVector3& kPoint, float fRadius, float fLifetime)
{
    CAppLandMarkEffectManager* pkMarkers = CAppLandMarkEffectManager::GetInstance();
    if (!pkMarkers)
        return;
    // The same steps as ShowCannonTarget under the mine kind. Both calls must name one kind, or
    // the lifetime would go to the other marker.
    const CAppLandMarkEffectManager::Position kAt{kPoint.x, kPoint.y, kPoint.z, fRadius};
    pkMarkers->ShowHitRange(CAppLandMarkEffectManager::KIND_MINE, kAt, fRadius);
    pkMarkers->SetHitRangeTime(CAppLandMarkEffectManager::KIND_MINE, fLifetime);
}

void CAppClientShipEffectLinks::ChangeHullPart(CAppObjectBase* pkShip, uint16_t usHullCode)
{
    // The static_cast does no check of its own, so the kind test must come first; an object that
    // is not a user ship is left alone. Slot 0 is the hull.
    if (pkShip && NiIsKindOf(CAppUserShip::ms_kTypeRecord, pkShip))
        CAppEquipAppearanceManager::GetInstance()->ChangePart(static_cast<CAppUserShip*>(pkShip), 0, usHullCode);
}

bool CAppClientShipEffectLinks::FitShipPart(CAppObjectBase* pkShip, int32_t iSlot, uint16_t usCode)
{
    // Slot 0 is refused, so the hull changes only through ChangeHullPart. The tests run from left
    // to right, so the cast is reached only for a real user ship, and false covers both a refused
    // request and a failed change.
    return iSlot > 0 && pkShip && NiIsKindOf(CAppUserShip::ms_kTypeRecord, pkShip) &&
           CAppEquipAppearanceManager::GetInstance()->ChangePart(static_cast<CAppUserShip*>(pkShip), iSlot, usCode);
}
