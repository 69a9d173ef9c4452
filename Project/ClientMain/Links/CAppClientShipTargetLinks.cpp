/*
 * Answers the sea control's targeting questions from the systems that hold the selection, the
 * cursor picks, the hover and the loot; nothing is cached here. The calls that only read or clear
 * accept a missing target panel or looting system, while selecting, picking and hovering go
 * through GetInstance without a test.
 */
#include "CAppClientShipTargetLinks.h"

#include "AppGameAccessors.h"
#include "CAppActorBase.h"
#include "CAppAvatarShip.h"
#include "CAppCollisionMesh.h"
#include "CAppCorpseDropList.h"
#include "CAppItemSkillServices.h"
#include "CAppLootingSystem.h"
#include "CAppTargetInfoSystem.h"
#include "CAppTargetTracker.h"

CAppObjectBase* CAppClientShipTargetLinks::GetSelectedTarget()
{
    CAppTargetInfoSystem* pkTargets = CAppTargetInfoSystem::GetInstancePointer();
    return pkTargets ? pkTargets->GetTargetObject() : nullptr;
}

void CAppClientShipTargetLinks::ClearSelectedTarget()
{
    if (CAppTargetInfoSystem* pkTargets = CAppTargetInfoSystem::GetInstancePointer())
        pkTargets->ClearTarget();
}

// A null object is ignored and leaves the selection as it is; deselecting goes through
// ClearSelectedTarget.
void CAppClientShipTargetLinks::SelectTarget(CAppObjectBase* pkObject)
{
    if (pkObject)
        CAppTargetInfoSystem::GetInstance()->SelectTarget(pkObject);
}

bool CAppClientShipTargetLinks::IsCursorOverPortEntrance()
{
    return CAppCollisionMesh::GetInstance()->IsOverPortEntrance();
}

CAppObjectBase* CAppClientShipTargetLinks::PickObjectUnderCursor(NiVector3& kPoint)
{
    CAppObjectBase* pkObject = nullptr;
    // Only a hit of the object kind counts. For any other result the answer is null, yet kPoint
    // has already been handed to the pick, so callers should not take a null answer to mean that
    // the point is unchanged.
    if (CAppCollisionMesh::GetInstance()->PickSea(kPoint, pkObject) != CAppCollisionMesh::ePickObject)
        return nullptr;
    return pkObject;
}

void CAppClientShipTargetLinks::HighlightObject(CAppObjectBase* pkObject)
{
    // Null is passed on here, unlike in SelectTarget.
    CAppTargetTracker::GetInstance()->SetHovered(pkObject);
}

bool CAppClientShipTargetLinks::HasLoot(CAppObjectBase* pkObject)
{
    CAppLootingSystem* pkLooting = CAppLootingSystem::GetInstancePointer();
    // A missing looting system, a null object and an object without a drop list all end as null
    // here, which reads as no loot, the same as an empty list.
    const CAppCorpseDropList* pkDrops =
        pkLooting && pkObject ? pkLooting->GetDropList(pkObject->GetObjectID()) : nullptr;
    return pkDrops && !pkDrops->IsEmpty();
}

bool CAppClientShipTargetLinks::IsHostileTo(CAppObjectBase* pkObject)
{
    const CAppAvatarShip* pkShip = GetAvatarShip();
    const CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkObject);
    // Without an avatar ship, or for an object that is no actor, there are no camps to compare and
    // the answer is not hostile.
    if (!pkShip || !pkActor)
        return false;
    CAppItemSkillServices& kSkills = GetItemSkillServices();
    // The argument order matters: the avatar ship's camp code and ID come first, then the
    // target's.
    return IsHostile(pkShip->GetCampCode(), pkShip->GetCampID(), pkActor->GetCampCode(), pkActor->GetCampID(),
                     kSkills.GetAreaType(), pkActor->GetPvPState(), kSkills.IsPartyMember(pkActor),
                     kSkills.IsMyPet(pkActor), false);
}
