#include "CAppClientObjectCombatLinks.h"

#include "CAppAttackResult.h"
#include "CAppCombatResultList.h"
#include "CAppObjectBase.h"
#include "CAppShipBase.h"
#include "CAppShipMsgProtocolManager.h"
#include "CAppUnansweredServices.h"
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
    NiNode* pkNode = pkPoint ? pkShip->GetNearestDamageNode(*pkPoint) : nullptr;
    return pkNode ? pkNode : pkShip->GetAttachNode(4);
}

bool CAppClientObjectCombatLinks::GetShipForward(CAppObjectBase* pkObject, NiVector3& kForward)
{
    auto* pkShip = NiCastTo<CAppShipBase>(pkObject);
    if (!pkShip)
        return false;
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
    return pkShips && pkShips->SendBattleMode(ucMode);
}

void CAppClientObjectCombatLinks::ReleaseWeaponShot(uint32_t, int32_t, int32_t)
{
    ReportNotBuilt(CAppUnanswered::eWeaponShotRelease);
}
