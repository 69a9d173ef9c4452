// CAppClientEffectLinks: the sea battle displays the ship services load, and the ship control's draw in the sea
// scene.
#include "CAppClientEffectLinks.h"

#include <string>

#include "CAppEffectInstance.h"
#include "CAppEffectManager.h"
#include "CAppFrameTimer.h"
#include "CAppLandMarkEffectManager.h"
#include "CAppOceanSystem.h"
#include "CAppPathManager.h"
#include "CAppShipBattleMode.h"
#include "CAppTargetInfoSystem.h"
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
    // A model whose root is not a node yields null here, so the static cast below is reached only
    // with a real node.
    if (!NiCastTo<NiNode>(spModel.Get()))
        return nullptr;
    // The clone comes back as a raw pointer, so the caller has to take a reference to it to keep
    // and later free it.
    return static_cast<NiNode*>(spModel->Clone());
}
} // namespace

NiNode* CAppClientEffectLinks::LoadHitRangeMarker()
{
    // The loader's smart pointer is a temporary that lives until OwnCopy returns, so the model is
    // still held while it is cloned.
    return OwnCopy(CAppLandMarkEffectManager::LoadMarkerModel("mouse_cannonhitrange00.nif", true));
}

NiNode* CAppClientEffectLinks::LoadMineInstallMarker()
{
    // Without a path manager the folder is empty and the bare file name is tried.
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
    // A property added to a node reaches the geometry below it only when the property state is
    // rebuilt, so this follows the fog property. The clone comes last, so that it copies the
    // finished model.
    spModel->RebuildPropertyState();
    return OwnCopy(spModel);
}

CAppObjectBase* CAppClientEffectLinks::GetSelectedTarget()
{
    // Asked before the target system exists, the answer is simply no target.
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
    // Null leaves the current selection as it is; dropping it is the job of ClearSelectedTarget.
    if (pkObject)
        CAppTargetInfoSystem::GetInstance()->SelectTarget(pkObject);
}

void CAppClientEffectLinks::RenderShipControl(NiCamera* pkCamera)
{
    CAppOceanSystem* pkOcean = CAppOceanSystem::GetInstancePointer();
    // Without an ocean system or a current battle mode there is nothing to draw.
    CAppShipBattleMode* pkMode = pkOcean ? pkOcean->GetUserShipControl().GetCurrentMode() : nullptr;
    if (pkMode)
        pkMode->DrawLockOn(NiRenderer::GetRenderer(), pkCamera);
}
