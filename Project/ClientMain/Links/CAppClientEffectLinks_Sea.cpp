// CAppClientEffectLinks: the sea battle displays the ship services load, and the ship control's draw in the sea
// scene.
#include "CAppClientEffectLinks.h"

#include <string>

#include "AppGameAccessors.h"
#include "AppObjectDefine.h"
#include "CAppActorBase.h"
#include "CAppAvatarShip.h"
#include "CAppCollisionMesh.h"
#include "CAppCorpseDropList.h"
#include "CAppEffectInstance.h"
#include "CAppEffectManager.h"
#include "CAppFrameTimer.h"
#include "CAppGameOptions.h"
#include "CAppItemSkillServices.h"
#include "CAppLandMarkEffectManager.h"
#include "CAppLootingSystem.h"
#include "CAppOceanSystem.h"
#include "CAppPathManager.h"
#include "CAppPortShipDisplay.h"
#include "CAppShipBattleMode.h"
#include "CAppShipControlHud.h"
#include "CAppShipStatusWindow.h"
#include "CAppTargetInfoSystem.h"
#include "CAppTargetTracker.h"
#include "CAppUserShipControl.h"
#include "NiFogProperty.h"
#include "NiNode.h"
#include "NiRenderer.h"
#include "NiTimeController.h"

namespace
{
// A copy the caller holds alone (the loaded model goes with its last reference here).
NiNode* OwnCopy(const NiRefPtr<NiAVObject>& spModel)
{
    if (!NiCastTo<NiNode>(spModel.Get()))
        return nullptr;
    return static_cast<NiNode*>(spModel->Clone());
}
} // namespace

NiNode* CAppClientEffectLinks::LoadHitRangeMarker()
{
    return OwnCopy(CAppLandMarkEffectManager::LoadMarkerModel("mouse_cannonhitrange00.nif", true));
}

NiNode* CAppClientEffectLinks::LoadMineInstallMarker()
{
    const std::string kPath =
        std::string(g_pkAppPathManager ? g_pkAppPathManager->m_szEffectPath : "") + "mine_installrange.nif";
    NiRefPtr<NiAVObject> spModel = CAppEffectManager::LoadEffectFile(kPath.c_str(), false);
    if (!spModel)
        return nullptr;
    CAppEffectInstance kInstance(spModel);
    kInstance.SetAnimType(1);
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

CAppObjectBase* CAppClientEffectLinks::GetSelectedTarget()
{
    CAppTargetInfoSystem* pkTargets = CAppTargetInfoSystem::GetInstancePointer();
    return pkTargets ? pkTargets->GetTargetObject() : nullptr;
}

void CAppClientEffectLinks::ClearSelectedTarget()
{
    if (CAppTargetInfoSystem* pkTargets = CAppTargetInfoSystem::GetInstancePointer())
        pkTargets->ClearTarget();
}

void CAppClientEffectLinks::SelectTarget(CAppObjectBase* pkObject)
{
    if (pkObject)
        CAppTargetInfoSystem::GetInstance()->SelectTarget(pkObject);
}

void CAppClientEffectLinks::RenderShipControl(NiCamera* pkCamera)
{
    CAppOceanSystem* pkOcean = CAppOceanSystem::GetInstancePointer();
    CAppShipBattleMode* pkMode = pkOcean ? pkOcean->GetUserShipControl().GetCurrentMode() : nullptr;
    if (pkMode)
        pkMode->DrawLockOn(NiRenderer::GetRenderer(), pkCamera);
}

bool CAppClientEffectLinks::IsCursorOverPortEntrance()
{
    return CAppCollisionMesh::GetInstance()->IsOverPortEntrance();
}

void CAppClientEffectLinks::SendSeaToPort()
{
    CAppPortShipDisplay::GetInstance()->SendSeaToPort();
}

CAppObjectBase* CAppClientEffectLinks::PickObjectUnderCursor(NiVector3& kPoint)
{
    CAppObjectBase* pkObject = nullptr;
    if (CAppCollisionMesh::GetInstance()->PickSea(kPoint, pkObject) != CAppCollisionMesh::ePickObject)
        return nullptr;
    return pkObject;
}

void CAppClientEffectLinks::HighlightObject(CAppObjectBase* pkObject)
{
    CAppTargetTracker::GetInstance()->SetHovered(pkObject);
}

bool CAppClientEffectLinks::HasLoot(CAppObjectBase* pkObject)
{
    CAppLootingSystem* pkLooting = CAppLootingSystem::GetInstancePointer();
    const CAppCorpseDropList* pkDrops =
        pkLooting && pkObject ? pkLooting->GetDropList(pkObject->GetObjectID()) : nullptr;
    return pkDrops && !pkDrops->IsEmpty();
}

bool CAppClientEffectLinks::IsAutoAcquisitionOn()
{
    const CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
    return pkOptions && pkOptions->IsOceanAutoAcquisitionOn();
}

bool CAppClientEffectLinks::IsHostileTo(CAppObjectBase* pkObject)
{
    const CAppAvatarShip* pkShip = GetAvatarShip();
    const CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkObject);
    if (!pkShip || !pkActor)
        return false;
    CAppItemSkillServices& kSkills = GetItemSkillServices();
    return IsHostile(pkShip->GetCampCode(), pkShip->GetCampID(), pkActor->GetCampCode(), pkActor->GetCampID(),
                     kSkills.GetAreaType(), pkActor->GetPvPState(), kSkills.IsPartyMember(pkActor),
                     kSkills.IsMyPet(pkActor), false);
}

void CAppClientEffectLinks::SetBrakeIndicator(int32_t iImage)
{
    if (CAppShipControlHud* pkHud = CAppShipControlHud::GetInstancePointer())
        pkHud->SetBrakeState(iImage);
}

void CAppClientEffectLinks::SetThrottleIndicator(float fFraction)
{
    if (CAppShipControlHud* pkHud = CAppShipControlHud::GetInstancePointer())
        pkHud->SetThrottle(fFraction);
}

void CAppClientEffectLinks::SetSpeedScale(float fTopSpeed)
{
    CAppShipStatusWindow::GetInstance()->SetMaxSpeed(fTopSpeed);
}

void CAppClientEffectLinks::ShowShipSpeed(float fSpeed)
{
    CAppShipStatusWindow::GetInstance()->SetCurrentSpeed(fSpeed);
}
