#include "CAppShipGameServices.h"

#include "AppActorCombatText.h"
#include "AppLogOnce.h"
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
    // Nothing installed (a library's own test, a tool): the neutral stand-in answers, and says so once.
    static bool s_bSaid = false;
    return &InstalledOrStandIn(s_pkShipGame, s_kAbsentShipGame, s_bSaid,
                               "ship game services are not installed: a neutral stand-in answers");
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

// The fog fade starts in any case; the target is cleared only if the target system already exists.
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
