#include "CAppShipGameServices.h"

#include "AppActorCombatText.h"
#include "CAppAreaNameMessage.h"
#include "CAppChatGameServices.h"
#include "CAppFogManager.h"
#include "CAppMainActorHud.h"
#include "CAppNetMessageBox.h"
#include "CAppTargetInfoSystem.h"

namespace
{
CAppShipGameServices* ShipServicesSlot(bool bSet, CAppShipGameServices* pkServices)
{
    static CAppShipGameServices s_kDefaultShip;
    static CAppShipGameServices* s_pkShipServices = nullptr;
    if (bSet)
        s_pkShipServices = pkServices;
    return s_pkShipServices ? s_pkShipServices : &s_kDefaultShip;
}
} // namespace

CAppShipGameServices* CAppShipGameServices::Get()
{
    return ShipServicesSlot(false, nullptr);
}

void CAppShipGameServices::Set(CAppShipGameServices* pkServices)
{
    ShipServicesSlot(true, pkServices);
}

void CAppShipGameServices::ResetAreaName()
{
    if (CAppAreaNameMessage* pkAreaName = CAppAreaNameMessage::GetInstancePointer())
        pkAreaName->SetNotReady();
}

void CAppShipGameServices::StartSeaFog(float fValue)
{
    CAppFogManager::GetInstance()->StartFade(true, SEA_FOG_FAR, SEA_FOG_NEAR, false, fValue);
    if (CAppTargetInfoSystem* pkTarget = CAppTargetInfoSystem::GetInstancePointer())
        pkTarget->ClearTarget();
}

void CAppShipGameServices::ShowAttackBuffEffect()
{
    CAppMainActorHud::ShowAllAttackEffect();
}

void CAppShipGameServices::ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs)
{
    CAppChatGameServices::Get()->ShowMessage(pcKey, kArgs);
}

void CAppShipGameServices::ShowMessageBox(const char* pcTitleKey, const char* pcTextKey)
{
    ShowNetBox(pcTitleKey, pcTextKey);
}

void CAppShipGameServices::ShowDamageNumber(CAppObjectBase* pkObject, std::int32_t iAmount, std::int32_t iKind)
{
    ShowActorDamageNumber(pkObject, iAmount, iKind, false, true);
}
