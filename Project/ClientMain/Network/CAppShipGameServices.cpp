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
CAppShipGameServicesAbsent s_kAbsentShipGame;
CAppShipGameServices* s_pkShipGame = nullptr;
} // namespace

CAppShipGameServices* CAppShipGameServices::Get()
{
    return s_pkShipGame ? s_pkShipGame : &s_kAbsentShipGame;
}

void CAppShipGameServices::Set(CAppShipGameServices* pkServices)
{
    s_pkShipGame = pkServices;
}

bool CAppShipGameServices::IsInstalled()
{
    return s_pkShipGame != nullptr;
}

void CAppShipGameServicesAbsent::ResetAreaName()
{
    if (CAppAreaNameMessage* pkAreaName = CAppAreaNameMessage::GetInstancePointer())
        pkAreaName->SetNotReady();
}

void CAppShipGameServices::CloseInSeaFog(float fValue)
{
    CAppFogManager::GetInstance()->StartFade(true, SEA_FOG_FAR, SEA_FOG_NEAR, false, fValue);
    if (CAppTargetInfoSystem* pkTarget = CAppTargetInfoSystem::GetInstancePointer())
        pkTarget->ClearTarget();
}

void CAppShipGameServicesAbsent::ShowAttackBuffEffect()
{
    CAppMainActorHud::ShowAllAttackEffect();
}

void CAppShipGameServicesAbsent::ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs)
{
    CAppChatGameServices::Get()->ShowMessage(pcKey, kArgs);
}

void CAppShipGameServicesAbsent::ShowMessageBox(const char* pcTitleKey, const char* pcTextKey)
{
    ShowNetBox(pcTitleKey, pcTextKey);
}

void CAppShipGameServicesAbsent::ShowDamageNumber(CAppObjectBase* pkObject, std::int32_t iAmount, std::int32_t iKind)
{
    ShowActorDamageNumber(pkObject, iAmount, iKind, false, true);
}
