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
#include "CAppSceneOcean.h"
#include "NiCamera.h"
#include "NiNode.h"
#include "NiRayPicker.h"

namespace
{
// How much nearer the ground must be than a picked object for the ground to win.
constexpr float GROUND_IN_FRONT = 200.0f;

// Null while the camera manager does not exist or has no current camera; the picks below then
// report nothing.
NiCamera* CurrentCamera()
{
    const CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    return pkCameras ? pkCameras->GetCurrentNiCamera() : nullptr;
}

// The ray through the last mouse position of the current engine camera; false without a camera.
bool MouseRay(NiVector3& kOrigin, NiVector3& kDirection)
{
    NiCamera* pkCamera = CurrentCamera();
    const CAppMouseState* pkMouse = CAppMouseState::GetInstance();
    return pkCamera && pkCamera->WindowPointToRay(pkMouse->GetPosX(), pkMouse->GetPosY(), kOrigin, kDirection);
}

// Zero HP alone is not enough: objects that are neither monster actors nor monster ships are not
// filtered out by this test.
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
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    NiVector3 kOrigin;
    NiVector3 kDirection;
    // The ray is built once, after the cheaper tests, and serves the whole walk over the registry.
    if (!pkRegistry || m_ucPickBlocked || !MouseRay(kOrigin, kDirection))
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
            // With hits at 500, 300 and 400 the object at 300 is kept; at equal distance the one
            // met first stays. Point and distance are taken over at once, before the manager is
            // used for the next object.
            if (pkHit && (!pkNearest || pkHit->m_fDistance < fNearest))
            {
                pkNearest = pkObject;
                fNearest = pkHit->m_fDistance;
                kPoint = pkHit->m_kPoint;
            }
            return false;
        });
    // The pick manager is shared with FirstHitUnder, so it is handed back without a root or
    // results of this walk.
    pkPicks->SetRoot(nullptr);
    pkPicks->ClearResults();
    return pkNearest;
}

namespace
{
CAppSceneBase* CurrentPickScene()
{
    CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
    return pkScenes ? pkScenes->GetCurrentScene() : nullptr;
}

// The distance of the ray's first hit under the root (0 for none: a hit at distance 0 counts as none), its point in
// kPoint; the pick manager is left without root and results.
float FirstHitUnder(NiAVObject* pkRoot, const NiVector3& kOrigin, const NiVector3& kDirection, NiVector3& kPoint)
{
    if (!pkRoot)
        return 0.0f;
    CAppPickManager* pkPicks = CAppPickManager::GetInstance();
    pkPicks->ClearResults();
    pkPicks->SetRoot(pkRoot);
    const NiRayPickHit* pkHit = pkPicks->PickRay(kOrigin, kDirection, false);
    float fDistance = 0.0f;
    if (pkHit)
    {
        // Distance and point are taken out before ClearResults below. Without a hit kPoint keeps
        // what the caller had in it.
        fDistance = pkHit->m_fDistance;
        kPoint = pkHit->m_kPoint;
    }
    pkPicks->SetRoot(nullptr);
    pkPicks->ClearResults();
    return fDistance;
}
} // namespace

NiAVObject* CAppCollisionMesh::PickSeaSurface()
{
    CAppSceneBase* pkScene = CurrentPickScene();
    // The type test guards the static_cast: a scene of another kind gives a null ocean and so no
    // surface.
    auto* pkOcean = pkScene && NiIsKindOf(CAppSceneOcean::ms_kTypeRecord, pkScene)
                        ? static_cast<CAppSceneOcean*>(pkScene)
                        : nullptr;
    NiAVObject* pkSurface = pkOcean ? pkOcean->GetPickObject() : nullptr;
    NiVector3 kOrigin;
    NiVector3 kDirection;
    if (!pkSurface || m_ucPickBlocked || !MouseRay(kOrigin, kDirection))
        return nullptr;
    NiVector3 kHit;
    // The hit point is discarded; callers get the node and use its position.
    return FirstHitUnder(pkSurface, kOrigin, kDirection, kHit) > 0.0f ? pkSurface : nullptr;
}

bool CAppCollisionMesh::IsOverPortEntrance()
{
    CAppSceneBase* pkScene = CurrentPickScene();
    auto* pkOcean = pkScene && NiIsKindOf(CAppSceneOcean::ms_kTypeRecord, pkScene)
                        ? static_cast<CAppSceneOcean*>(pkScene)
                        : nullptr;
    NiAVObject* pkPort = pkOcean ? pkOcean->GetNearPort() : nullptr;
    NiVector3 kOrigin;
    NiVector3 kDirection;
    if (!pkPort || m_ucPickBlocked || !MouseRay(kOrigin, kDirection))
        return false;
    NiVector3 kHit;
    return FirstHitUnder(pkPort, kOrigin, kDirection, kHit) > 0.0f;
}

// The sea surface is tried first, then objects, then the ground. When picking is blocked all three
// helpers come back empty and the result is ePickNothing.
int32_t CAppCollisionMesh::PickSea(NiVector3& kPoint, CAppObjectBase*& pkObject)
{
    pkObject = nullptr;
    const CAppObjectBase* pkAvatar = GetAvatar();
    if (!pkAvatar || !pkAvatar->GetNode())
        return ePickNothing;
    NiAVObject* pkSea = PickSeaSurface();
    NiVector3 kHit;
    // Dead monsters are not skipped here, so a corpse can be the object found.
    CAppObjectBase* pkHitObject = PickObject(kHit, false);
    NiVector3 kGround;
    const bool bGround = GetGroundPoint(kGround);
    const NiVector3& kAvatar = pkAvatar->GetNode()->GetWorldTranslate();
    if (pkSea)
    {
        // Both distances run from the avatar to a node's position, not to the points the ray hit.
        // An object 300 away wins over a sea node 800 away; at equal distance the sea wins.
        if (pkHitObject && pkHitObject->GetNode() &&
            (pkHitObject->GetNode()->GetWorldTranslate() - kAvatar).Length() <
                (pkSea->GetWorldTranslate() - kAvatar).Length())
        {
            pkObject = pkHitObject;
            kPoint = kHit;
            return ePickObject;
        }
        // kPoint is not written for the sea, so a caller must not read a position from it.
        return ePickSea;
    }
    if (pkHitObject)
    {
        pkObject = pkHitObject;
        kPoint = kHit;
        const int32_t iType = pkHitObject->GetObjectTableType();
        // Off the sea the types are narrower than in IsPickableType: 2, 4 and 5 give ePickNothing.
        // pkObject is set even then, so callers must go by the returned kind. A hit object also
        // hides the ground.
        return iType == 0 || iType == 1 || iType == 3 || iType == 7 || iType == 9 ? ePickObject : ePickNothing;
    }
    if (bGround)
    {
        kPoint = kGround;
        return ePickGround;
    }
    return ePickNothing;
}

// The ray comes from the caller and not from the mouse, so SetPickBlocked has no influence here.
bool CAppCollisionMesh::PickGroundRay(const NiVector3& kOrigin, const NiVector3& kDirection, NiVector3& kPoint)
{
    CAppSceneBase* pkScene = CurrentPickScene();
    NiAVObject* pkGround = pkScene ? pkScene->GetGroupNode(CAppSceneBase::GROUP_NAVIGATION) : nullptr;
    return FirstHitUnder(pkGround, kOrigin, kDirection, kPoint) > 0.0f;
}

bool CAppCollisionMesh::IsSurfaceHitFirst(const NiVector3& kOrigin, const NiVector3& kDirection, NiVector3& kPoint)
{
    CAppSceneBase* pkScene = CurrentPickScene();
    NiAVObject* pkWater = pkScene ? pkScene->GetGroupNode(CAppSceneBase::GROUP_WATER) : nullptr;
    const float fWater = FirstHitUnder(pkWater, kOrigin, kDirection, kPoint);
    // Leaving here without water also covers a missing scene, which is why the loop can use
    // pkScene without testing it again.
    if (fWater <= 0.0f)
        return false;
    for (int32_t iGroup : {CAppSceneBase::GROUP_GROUND, CAppSceneBase::GROUP_BUILDING, CAppSceneBase::GROUP_OBJECT})
    {
        NiVector3 kOther;
        const float fOther = FirstHitUnder(pkScene->GetGroupNode(iGroup), kOrigin, kDirection, kOther);
        // With water at 120, ground at 150 and a building at 90, the building makes the answer
        // false. An equal distance still counts as water first, and kPoint keeps the water's hit
        // in either case.
        if (fOther > 0.0f && fOther < fWater)
            return false;
    }
    return true;
}

bool CAppCollisionMesh::GetGroundPoint(NiVector3& kPoint)
{
    CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
    CAppSceneBase* pkScene = pkScenes ? pkScenes->GetCurrentScene() : nullptr;
    // The block is tested first, so a blocked pick does not ask the scene for its ground.
    return !m_ucPickBlocked && pkScene && pkScene->PickGroundUnderCursor(kPoint);
}

int32_t CAppCollisionMesh::Pick(NiVector3& kPoint, CAppObjectBase*& pkObject, bool bUseGround, bool bSkipDeadMonsters)
{
    pkObject = nullptr;
    if (!CurrentCamera())
        return ePickNothing;
    // The ground is searched only when bUseGround is set; otherwise kPoint goes on unchanged and
    // the ground takes no part in the choice.
    return PickOverGround(kPoint, pkObject, bUseGround && GetGroundPoint(kPoint), bSkipDeadMonsters);
}

int32_t CAppCollisionMesh::PickOverGround(NiVector3& kPoint, CAppObjectBase*& pkObject, bool bGround,
                                          bool bSkipDeadMonsters)
{
    pkObject = nullptr;
    const NiCamera* pkCamera = CurrentCamera();
    // Repeated from Pick because this method can also be called directly, and the eye position
    // below needs the camera.
    if (!pkCamera)
        return ePickNothing;
    NiVector3 kHit;
    pkObject = PickObject(kHit, bSkipDeadMonsters);
    if (!pkObject)
        return bGround ? ePickGround : ePickNothing;
    if (bGround)
    {
        const NiVector3& kEye = pkCamera->GetWorldTranslate();
        // Measured from the camera's eye: with the object hit at 1000, ground at 750 is 250 nearer
        // and wins, while ground at 850 is only 150 nearer and leaves the object in play. pkObject
        // stays set when the ground wins.
        if ((kHit - kEye).Length() - (kPoint - kEye).Length() > GROUND_IN_FRONT)
            return ePickGround;
    }
    // An object of another type, such as 6 or 8, gives ePickNothing even when ground was found,
    // and pkObject still names it; the returned kind decides whether it may be used.
    return IsPickableType(pkObject->GetObjectTableType()) ? ePickObject : ePickNothing;
}
