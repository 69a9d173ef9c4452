#include "CAppClientShipGameLinks.h"

#include "AppActorCombatText.h"
#include "CAppAreaNameMessage.h"
#include "CAppChatGameServices.h"
#include "CAppEventSound.h"
#include "CAppMainActorHud.h"
#include "CAppMapInfoTable.h"
#include "CAppMessageArg.h"
#include "CAppNetMessageBox.h"
#include "CAppPortraitSystem.h"
#include "CAppStringTable.h"
#include "CAppTutorialSystem.h"
#include "CAppUnansweredServices.h"
#include "CAppUserShip.h"

namespace
{
CAppClientShipGameLinks s_kShipGameLinks;
} // namespace

void CAppClientShipGameLinks::Install()
{
    CAppShipGameServices::Set(&s_kShipGameLinks);
}

void CAppClientShipGameLinks::Uninstall()
{
    // Only its own answer goes: a stand-in installed meanwhile (a test's, a tool's) stays.
    if (CAppShipGameServices::Get() == &s_kShipGameLinks)
        CAppShipGameServices::Set(nullptr);
}

void CAppClientShipGameLinks::ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs)
{
    CAppChatGameServices::Get()->ShowMessage(pcKey, kArgs);
}

void CAppClientShipGameLinks::ShowMessageBox(const char* pcTitleKey, const char* pcTextKey)
{
    ShowNetBox(pcTitleKey, pcTextKey);
}

void CAppClientShipGameLinks::PlayEventSound(const char* pcName)
{
    CAppEventSound::GetInstance()->Play(pcName);
}

void CAppClientShipGameLinks::OnTutorialShipEvent(std::int32_t iEvent)
{
    if (CAppTutorialSystem* pkTutorial = CAppTutorialSystem::GetInstancePointer())
        pkTutorial->OnShipEvent(iEvent);
}

void CAppClientShipGameLinks::OnTutorialBattleEvent(std::int32_t iEvent)
{
    if (CAppTutorialSystem* pkTutorial = CAppTutorialSystem::GetInstancePointer())
        pkTutorial->OnBattleEvent(iEvent);
}

void CAppClientShipGameLinks::ResetAreaName()
{
    if (CAppAreaNameMessage* pkAreaName = CAppAreaNameMessage::GetInstancePointer())
        pkAreaName->SetNotReady();
}

bool CAppClientShipGameLinks::IsCurrentMapKnown()
{
    const CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
    return pkMaps && pkMaps->GetCurrentMapInfo() != nullptr;
}

void CAppClientShipGameLinks::ShowAttackBuffEffect()
{
    CAppMainActorHud::ShowAllAttackEffect();
}

void CAppClientShipGameLinks::ShowDamageNumber(CAppObjectBase* pkObject, std::int32_t iAmount, std::int32_t iKind)
{
    ShowActorDamageNumber(pkObject, iAmount, iKind, false, true);
}

// The key's text in the NPC dialog on that stage (-1 keeps the page).
void CAppClientShipGameLinks::ShowNpcText(const char* pcKey, std::int32_t iStage)
{
    CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstancePointer();
    if (!pkPortrait || !pcKey)
        return;
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    const char* pcText = pkTable ? pkTable->GetString(pcKey) : nullptr;
    pkPortrait->ChangeStageWithText(iStage, pcText ? pcText : pcKey);
}

// The key's text formatted with the arguments replaces the NPC dialog's text, its page kept.
void CAppClientShipGameLinks::SetNpcText(const char* pcKey, const std::vector<std::string>& kArgs)
{
    CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstancePointer();
    if (!pkPortrait || !pcKey)
        return;
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    std::vector<CAppMessageArg> kValues;
    for (const std::string& kArg : kArgs)
        kValues.emplace_back(kArg);
    const char* pcText = !pkTable          ? pcKey
                         : kValues.empty() ? pkTable->GetString(pcKey)
                                           : pkTable->FormatStringArgs(pcKey, kValues.data(), kValues.size());
    pkPortrait->ChangeStageWithText(-1, pcText ? pcText : pcKey);
}

void CAppClientShipGameLinks::RefreshMainHud()
{
    ReportNotBuilt(CAppUnanswered::eShipCrewAndSlots);
}

void CAppClientShipGameLinks::OnCrewEmployed()
{
    ReportNotBuilt(CAppUnanswered::eShipCrewAndSlots);
}

void CAppClientShipGameLinks::OnCrewDismissed()
{
    ReportNotBuilt(CAppUnanswered::eShipCrewAndSlots);
}

void CAppClientShipGameLinks::SetInventoryShipSlot(std::int32_t)
{
    ReportNotBuilt(CAppUnanswered::eShipCrewAndSlots);
}

void CAppClientShipGameLinks::RemoveInventoryShipSlot(std::int32_t)
{
    ReportNotBuilt(CAppUnanswered::eShipCrewAndSlots);
}

void CAppClientShipGameLinks::ShowRepairEffect(std::int32_t)
{
    ReportNotBuilt(CAppUnanswered::eShipSeaEffects);
}

void CAppClientShipGameLinks::ShowShipCrash(CAppObjectBase*, std::int32_t)
{
    ReportNotBuilt(CAppUnanswered::eShipSeaEffects);
}

void CAppClientShipGameLinks::StartSeaShake(std::uint32_t, std::uint32_t, std::uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eShipSeaEffects);
}

void CAppClientShipGameLinks::StartSeaFog(float fValue)
{
    CloseInSeaFog(fValue);
}

void CAppClientShipGameLinks::SetShipBattleMode(CAppObjectBase* pkShip, std::uint8_t ucMode)
{
    // The server's answer to a battle mode request: the ship applies it, the avatar ship's control too.
    if (CAppUserShip* pkUserShip = NiCastTo<CAppUserShip>(pkShip))
        pkUserShip->SetWeaponMode(ucMode);
}
