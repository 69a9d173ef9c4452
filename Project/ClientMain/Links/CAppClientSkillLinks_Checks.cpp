// CAppClientSkillLinks: what the skill-use checker reads and the skill window starts.
#include "CAppClientSkillLinks.h"

#include "AppClassRules.h"
#include "AppGameAccessors.h"
#include "AppItemTables.h"
#include "AppSkillTables.h"
#include "CAppAvatarShip.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppInputController.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppObjectFishingServices.h"
#include "CAppOceanSkillToolState.h"
#include "CAppShipCannonFxRecord.h"
#include "CAppShipData.h"
#include "CAppShipStatusWindow.h"
#include "CAppSkillList.h"
#include "CAppSkillObjectBase.h"
#include "CAppSkillToolState.h"
#include "CAppSkillUseChecker.h"
#include "CAppStageBase.h"
#include "CAppStageManager.h"
#include "CAppStageStateBase.h"
#include "CAppUnansweredServices.h"
#include "CSysCursor.h"

#include <cstddef>
#include <cstring>
#include <string>

namespace
{
// The most bag slots one request lists.
constexpr uint8_t MAX_AMMO_SLOTS = 32;

// The ship flag that forbids skills.
constexpr uint32_t SHIP_NO_SKILL_FLAG = 64;

std::string FieldText(const char* pcField, std::size_t stSize)
{
    return std::string(pcField, strnlen(pcField, stSize));
}
} // namespace

void CAppClientSkillLinks::GetBulletSlots(std::vector<uint8_t>& kSlots)
{
    kSlots.clear();
    const CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    if (!pkInven)
        return;
    uint8_t aucSlots[MAX_AMMO_SLOTS];
    uint8_t ucCount = 0;
    pkInven->GatherBulletIndexes(ucCount, aucSlots, MAX_AMMO_SLOTS);
    kSlots.assign(aucSlots, aucSlots + ucCount);
}

void CAppClientSkillLinks::GetShellSlots(int32_t iWeapon, std::vector<uint8_t>& kSlots)
{
    kSlots.clear();
    const CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    if (!pkInven)
        return;
    uint8_t aucSlots[MAX_AMMO_SLOTS];
    uint8_t ucCount = 0;
    pkInven->GatherShellIndexes(iWeapon, ucCount, aucSlots, MAX_AMMO_SLOTS);
    kSlots.assign(aucSlots, aucSlots + ucCount);
}

// Only a position skill (type 3) fires shells; the inventory's test of the weapon's volley shows its own message.
bool CAppClientSkillLinks::CheckShells(const CAppSkillObjectBase* pkSkill, int32_t iWeapon)
{
    const CAppSkillUseChecker* pkChecker = CAppSkillUseChecker::GetInstancePointer();
    if ((pkChecker && pkChecker->GetBypass()) || !pkSkill || CAppSkillList::SkillTypeOf(pkSkill->GetSkillData()) != 3)
        return true;
    const CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    return pkInven && pkInven->CheckShellsForVolley(iWeapon);
}

bool CAppClientSkillLinks::IsFishing()
{
    return CAppObjectFishingServices::Get().IsFishingActive();
}

bool CAppClientSkillLinks::IsFigureMode()
{
    ReportNotBuilt(CAppUnanswered::eHudFigureMode);
    return false;
}

// The character's ACT on land, the current ship's energy at sea.
int32_t CAppClientSkillLinks::GetActionPoints(int32_t iSide)
{
    if (iSide == 0)
    {
        const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
        return pkStatus ? pkStatus->GetACT() : 0;
    }
    const CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstancePointer();
    const CAppShipData* pkShip = pkFleet ? pkFleet->GetCurrentShip() : nullptr;
    return pkShip ? pkShip->GetCurEnergy() : 0;
}

int32_t CAppClientSkillLinks::GetAvatarWeaponType()
{
    const CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    return pkInven ? pkInven->GetCurrentWeaponClass() : -1;
}

// The slot after the current set's weapon slot (5, 7 or 9).
bool CAppClientSkillLinks::HasSecondSlotEquipment()
{
    const CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    return pkInven && pkInven->GetEquipItem(pkInven->GetWeaponSlotOfSet() + 1) != nullptr;
}

// A record whose weapon letters allow any weapon ("X") and a weapon that fires no bullets need none; otherwise the
// inventory's test of the linked bullets, which shows its own message, with the need doubled for weapon type 4.
bool CAppClientSkillLinks::CheckBullets(const CAppSkillObjectBase* pkSkill)
{
    if (!HasAvatar())
        return false;
    const CAppSkillActionRecord* pkRecord = pkSkill ? pkSkill->GetSkillData() : nullptr;
    const CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    if (!pkRecord || !pkInven || !pkInven->IsGunClassWeapon() ||
        FieldText(pkRecord->m_acWeaponType, sizeof pkRecord->m_acWeaponType).find('X') != std::string::npos)
        return true;
    const CAppItemBase* pkWeapon = pkInven->GetCurrentWeapon();
    const int32_t iPerShot = pkWeapon ? pkWeapon->RowI32(offsetof(CAppEquipItemRecord, m_iShotUse)) : 0;
    if (iPerShot <= 0)
        return true;
    if (!pkInven->CheckBullets())
        return false;
    if (pkInven->GetCurrentWeaponClass() != 4 || pkInven->HasEnoughBullets(static_cast<uint16_t>(2 * iPerShot)))
        return true;
    ShowMessage("ERR_NOTENOUGHBULLET");
    return false;
}

// A ship skill still firing (a multi-hit replay of either broadside) keeps the next naval skill waiting.
int32_t CAppClientSkillLinks::GetShipSkillState()
{
    CAppAvatarShip* pkShip = GetAvatarShip();
    if (!pkShip)
        return 1;
    if (pkShip->TestFlags(SHIP_NO_SKILL_FLAG))
        return 2;
    if (pkShip->GetRightCannonFx().IsActive() || pkShip->GetLeftCannonFx().IsActive())
        return 3;
    return 0;
}

// The record's ship class empty (or the table's no-class name) or the current ship's; otherwise "SKILLINNOTUSE".
bool CAppClientSkillLinks::IsShipClassOk(const CAppSkillObjectBase* pkSkill)
{
    const CAppSkillActionRecord* pkRecord = pkSkill ? pkSkill->GetSkillData() : nullptr;
    if (!pkRecord)
        return true;
    const std::string kShipType = FieldText(pkRecord->m_acShipType, sizeof pkRecord->m_acShipType);
    const char* pcClass = GetShipClassName(kShipType.c_str());
    if (!pcClass || !*pcClass || std::strcmp(pcClass, GetShipClassName(nullptr)) == 0 ||
        CurrentShipClassName() == pcClass)
        return true;
    ShowMessage("SKILLINNOTUSE");
    return false;
}

// The land level is the combat level.
int32_t CAppClientSkillLinks::GetCombatLevel()
{
    const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
    return pkStatus ? pkStatus->GetLevel(0) : 0;
}

void CAppClientSkillLinks::GetCastModifiers(float& fAddend, float& fFactor)
{
    ReportNotBuilt(CAppUnanswered::eCastTimeModifiers);
    fAddend = fFactor = 0.0f;
}

void CAppClientSkillLinks::StartAvatarCast(int32_t, int32_t, float, int32_t, float, float, float)
{
    ReportNotBuilt(CAppUnanswered::eAvatarSkillStart);
}

void CAppClientSkillLinks::StartAvatarSkill(int32_t, int32_t, int32_t, int32_t)
{
    ReportNotBuilt(CAppUnanswered::eAvatarSkillStart);
}

void CAppClientSkillLinks::SetAvatarSkillPosition(float, float, float)
{
    ReportNotBuilt(CAppUnanswered::eAvatarSkillStart);
}

bool CAppClientSkillLinks::IsAreaCursorOn()
{
    const CAppInputController* pkInput = CAppInputController::GetInstancePointer();
    return pkInput && pkInput->IsAreaSkillTargeting();
}

void CAppClientSkillLinks::SetMouseCursor(uint32_t uiCursor)
{
    if (CSysCursor* pkCursor = CSysCursor::GetInstancePointer())
        pkCursor->SetCurrentCursor(uiCursor);
}

// Land and port worlds stand on a land map.
bool CAppClientSkillLinks::IsLandMap()
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    return pkStages && (pkStages->IsLandWorld() || pkStages->IsPortWorld());
}

// The tool stage's land or sea skill tool.
bool CAppClientSkillLinks::IsSkillToolState()
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    const CAppStageBase* pkStage = pkStages ? pkStages->GetCurrentStage() : nullptr;
    const CAppStageStateBase* pkState = pkStage ? pkStage->GetCurrentState() : nullptr;
    return pkState && (NiIsKindOf(CAppSkillToolState::ms_kTypeRecord, pkState) ||
                       NiIsKindOf(CAppOceanSkillToolState::ms_kTypeRecord, pkState));
}

bool CAppClientSkillLinks::GetPetSlotRule(int32_t, int32_t&, int32_t&)
{
    ReportNotBuilt(CAppUnanswered::ePetSlotRules);
    return false;
}
