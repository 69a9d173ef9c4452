// CAppCollisionMesh: mouse picking. The ray runs through the last mouse position of the current engine camera;
// the objects of the registry are tried one by one under the pick manager, the ground comes from the current
// scene.
#include "AppGameAccessors.h"
#include "CAppCameraManager.h"
#include "CAppCollisionMesh.h"
#include "CAppMonsterActor.h"
#include "CAppMonsterShip.h"
#include "CAppMouseState.h"
#include "CAppObjectRegistry.h"
#include "CAppPickManager.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "NiCamera.h"
#include "NiNode.h"
#include "NiRayPicker.h"

namespace
{
// How much nearer the ground must be than a picked object for the ground to win.
constexpr float GROUND_IN_FRONT = 200.0f;

NiCamera* CurrentCamera()
{
    const CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    return pkCameras ? pkCameras->GetCurrentNiCamera() : nullptr;
}

bool IsDeadMonster(const CAppObjectBase* pkObject)
{
    return (NiIsKindOf(CAppMonsterActor::ms_kTypeRecord, pkObject) ||
            NiIsKindOf(CAppMonsterShip::ms_kTypeRecord, pkObject)) &&
           pkObject->GetHP() == 0;
}

// Object-table types a click may act on: player, monster, merchant, pet, guard, citizen, loot, guild-war object.
bool IsPickableType(int32_t iType)
{
    return (iType >= 0 && iType <= 5) || iType == 7 || iType == 9;
}
} // namespace

CAppObjectBase* CAppCollisionMesh::PickObject(NiVector3& kPoint, bool bSkipDeadMonsters)
{
    NiCamera* pkCamera = CurrentCamera();
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    if (!pkCamera || !pkRegistry)
        return nullptr;
    const CAppMouseState* pkMouse = CAppMouseState::GetInstance();
    NiVector3 kOrigin;
    NiVector3 kDirection;
    if (!pkCamera->WindowPointToRay(pkMouse->GetPosX(), pkMouse->GetPosY(), kOrigin, kDirection))
        return nullptr;

    // Each object's own node is its pick root, so the nearest hit names its object directly (no pointer needs to
    // ride on the scene graph).
    CAppPickManager* pkPicks = CAppPickManager::GetInstance();
    pkPicks->ClearResults();
    const CAppObjectBase* pkAvatar = GetAvatar();
    CAppObjectBase* pkNearest = nullptr;
    float fNearest = 0.0f;
    pkRegistry->ForEach(
        [&](CAppObjectBase* pkObject)
        {
            if (!pkObject || pkObject == pkAvatar || !pkObject->GetNode())
                return false;
            if (bSkipDeadMonsters && IsDeadMonster(pkObject))
                return false;
            // Objects the ray misses by their bound are left out before the picker walks them.
            if (!NiRayHitsBound(pkObject->GetNode(), kOrigin, kDirection))
                return false;
            pkPicks->SetRoot(pkObject->GetNode());
            const NiRayPickHit* pkHit = pkPicks->PickRay(kOrigin, kDirection, false);
            if (pkHit && (!pkNearest || pkHit->m_fDistance < fNearest))
            {
                pkNearest = pkObject;
                fNearest = pkHit->m_fDistance;
                kPoint = pkHit->m_kPoint;
            }
            return false;
        });
    pkPicks->SetRoot(nullptr);
    pkPicks->ClearResults();
    return pkNearest;
}

bool CAppCollisionMesh::GetGroundPoint(NiVector3& kPoint)
{
    CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
    CAppSceneBase* pkScene = pkScenes ? pkScenes->GetCurrentScene() : nullptr;
    return pkScene && pkScene->PickGroundUnderCursor(kPoint);
}

int32_t CAppCollisionMesh::Pick(NiVector3& kPoint, CAppObjectBase*& pkObject, bool bUseGround, bool bSkipDeadMonsters)
{
    pkObject = nullptr;
    const NiCamera* pkCamera = CurrentCamera();
    if (!pkCamera)
        return ePickNothing;
    const bool bGround = bUseGround && GetGroundPoint(kPoint);
    NiVector3 kHit;
    pkObject = PickObject(kHit, bSkipDeadMonsters);
    if (!pkObject)
        return bGround ? ePickGround : ePickNothing;
    if (bGround)
    {
        const NiVector3& kEye = pkCamera->GetWorldTranslate();
        if ((kHit - kEye).Length() - (kPoint - kEye).Length() > GROUND_IN_FRONT)
            return ePickGround;
    }
    return IsPickableType(pkObject->GetObjectTableType()) ? ePickObject : ePickNothing;
}
