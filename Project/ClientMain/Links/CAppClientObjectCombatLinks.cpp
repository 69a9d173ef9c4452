/*
 * Passes combat requests on to the attack result code, the ships and the ship network manager,
 * keeping no state between calls. The ship methods take general objects and cast them first, so an
 * object of another type gives null, false or no action instead of an error.
 */
#include "CAppClientObjectCombatLinks.h"

#include "CAppAttackResult.h"
#include "CAppCombatResultList.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppShipBase.h"
#include "CAppShipMsgProtocolManager.h"
#include "CAppShipWeaponShot.h"
#include "CAppSpecialWeaponCtrl.h"
#include "CAppUserShip.h"
#include "NiNode.h"

void CAppClientObjectCombatLinks::ApplyAttackResult(const CAppAttackResult& kResult)
{
    CAppAttackResult::Apply(kResult);
}

void CAppClientObjectCombatLinks::SplitCombatResults(CAppCombatResultList& kList, int32_t iParts, int32_t iFlag)
{
    CAppAttackResult::ApplySplit(kList, iParts, iFlag);
}

NiAVObject* CAppClientObjectCombatLinks::GetShipHitNode(CAppObjectBase* pkObject, const NiVector3* pkPoint)
{
    auto* pkShip = NiCastTo<CAppShipBase>(pkObject);
    if (!pkShip)
        return nullptr;
    // The damage node nearest to the hit point is preferred; without a point, or when no such node
    // is found, attach node 4 stands in.
    NiNode* pkNode = pkPoint ? pkShip->GetNearestDamageNode(*pkPoint) : nullptr;
    return pkNode ? pkNode : pkShip->GetAttachNode(4);
}

bool CAppClientObjectCombatLinks::GetShipForward(CAppObjectBase* pkObject, NiVector3& kForward)
{
    auto* pkShip = NiCastTo<CAppShipBase>(pkObject);
    if (!pkShip)
        return false;
    // Written for ships only; on a false answer the caller's vector is unchanged.
    kForward = pkShip->GetShipForward();
    return true;
}

void CAppClientObjectCombatLinks::RockShip(CAppObjectBase* pkShip, float fSign)
{
    if (auto* pkTarget = NiCastTo<CAppShipBase>(pkShip))
        CAppShipBase::Shake(pkTarget, fSign);
}

bool CAppClientObjectCombatLinks::SendShipBattleMode(uint8_t ucMode)
{
    CAppShipMsgProtocolManager* pkShips = CAppShipMsgProtocolManager::Get();
    // False means either that there is no ship manager or that SendBattleMode itself answered
    // false.
    return pkShips && pkShips->SendBattleMode(ucMode);
}

// A finished shot leaves its ship's special weapon controller: the torpedo by id, the great-cannon shell by its
// target, the mine by slot.
void CAppClientObjectCombatLinks::ReleaseWeaponShot(uint32_t uiShipID, int32_t iWeapon, int32_t iKey)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    // The cast asks for CAppUserShip, not just CAppShipBase, because the weapon controller is
    // taken from that class. An unknown ID or a ship without a controller ends the call quietly.
    auto* pkShip = NiCastTo<CAppUserShip>(pkRegistry ? pkRegistry->GetObject(uiShipID) : nullptr);
    CAppSpecialWeaponCtrl* pkWeapon = pkShip ? pkShip->GetWeaponCtrl() : nullptr;
    if (!pkWeapon)
        return;
    // Translates the service's weapon constants into the controller's shot kinds; a new weapon
    // needs a case here, as other values release nothing.
    switch (iWeapon)
    {
    case WEAPON_SHOT_TORPEDO:
        pkWeapon->ReleaseShot(CAppShipWeaponShot::TORPEDO, iKey);
        break;
    case WEAPON_SHOT_CANNON:
        pkWeapon->ReleaseShot(CAppShipWeaponShot::SHELL, iKey);
        break;
    case WEAPON_SHOT_MINE:
        pkWeapon->ReleaseShot(CAppShipWeaponShot::MINE, iKey);
        break;
    default:
        break;
    }
}
