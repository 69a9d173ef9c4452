/*
 * Runs one pass over the object registry, keeps the nearest lootable candidate and passes it on to
 * looting. Whether the avatar casts to CAppAvatarActor decides two things: which objects may
 * compete, and whether the find goes to the avatar as an action request or straight to the loot
 * services. Without an avatar, its node or the registry nothing happens.
 */
#include "CAppAutoPickUp.h"

#include "AppGameAccessors.h"
#include "AppObjectDefine.h"
#include "CAppActorBase.h"
#include "CAppAvatarActor.h"
#include "CAppObjectLootServices.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectServices.h"
#include "NiNode.h"

#include <cfloat>

namespace
{
// The action request's kind for looting.
constexpr int32_t LOOT_ACTION = 11;

struct NearestLoot
{
    CAppObjectBase* m_pkObject = nullptr;
    float m_fDistance = 0.0f;

    void Offer(CAppObjectBase* pkObject, float fDistance)
    {
        // The first offer is taken whatever its distance; after that a tie keeps the earlier
        // object, so 300 followed by 300 changes nothing.
        if (!m_pkObject || fDistance < m_fDistance)
        {
            m_pkObject = pkObject;
            m_fDistance = fDistance;
        }
    }
};
} // namespace

CAppAutoPickUp* CAppAutoPickUp::GetInstance()
{
    static CAppAutoPickUp s_kPickUp;
    return &s_kPickUp;
}

CAppObjectBase* CAppAutoPickUp::PickUpNearest()
{
    CAppObjectBase* pkAvatar = GetAvatar();
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    if (!pkAvatar || !pkAvatar->GetNode() || !pkRegistry)
        return nullptr;
    const NiVector3 kOrigin = pkAvatar->GetNode()->GetWorldTranslate();
    CAppAvatarActor* pkLandAvatar = NiCastTo<CAppAvatarActor>(pkAvatar);

    // On land every actor counts; at sea the ships and the monsters, a ship winning only when strictly nearer.
    NearestLoot kActor;
    NearestLoot kShip;
    pkRegistry->ForEach(
        [&](CAppObjectBase* pkObject)
        {
            if (pkObject == pkAvatar || !pkObject->GetNode() || !NiIsKindOf(CAppActorBase::ms_kTypeRecord, pkObject))
                return false;
            const bool bShip = CAppObjectBase::IsShip(pkObject);
            if (!pkLandAvatar && !bShip && pkObject->GetObjectTableType() != obj_tbl_monster)
                return false;
            const float fDistance = (pkObject->GetNode()->GetWorldTranslate() - kOrigin).Length();
            // Exactly 5000 is still in range. The distance test comes first, so the loot services
            // are asked about near objects alone.
            if (fDistance > PICK_UP_RANGE || !CAppObjectLootServices::Get().IsLootableByMe(pkObject))
                return false;
            (bShip && !pkLandAvatar ? kShip : kActor).Offer(pkObject, fDistance);
            return false;
        });
    CAppObjectBase* pkLoot = kActor.m_pkObject;
    // On land kShip stays empty and kActor wins. At sea a ship at 400 loses to a monster at 400
    // but beats one at 401.
    if (kShip.m_pkObject && (!pkLoot || kShip.m_fDistance < kActor.m_fDistance))
        pkLoot = kShip.m_pkObject;
    if (!pkLoot)
        return nullptr;
    if (pkLandAvatar)
    {
        pkLandAvatar->SetPendingLoot(pkLoot, false);
        pkLandAvatar->RequestAction(pkLoot, LOOT_ACTION, -1, FLT_MAX, FLT_MAX, FLT_MAX);
    }
    else
    {
        CAppObjectLootServices::Get().OpenLootWindow(pkLoot);
        CAppObjectLootServices::Get().StartLootTimer();
    }
    return pkLoot;
}
