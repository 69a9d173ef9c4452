#include "CAppClientSkillShipLinks.h"

#include "AppClassRules.h"
#include "AppGameAccessors.h"
#include "AppItemTables.h"
#include "AppSkillTables.h"
#include "AppTextUtil.h"
#include "CAppAvatarShip.h"
#include "CAppItemSkillServices.h"
#include "CAppShipCannonFxRecord.h"
#include "CAppShipData.h"
#include "CAppShipStatusWindow.h"
#include "CAppSkillObjectBase.h"

#include <cstddef>
#include <cstring>
#include <string>

namespace
{
// The ship flag that forbids skills.
constexpr uint32_t SHIP_NO_SKILL_FLAG = 64;
} // namespace

// A ship skill still firing (a multi-hit replay of either broadside) keeps the next naval skill waiting.
int32_t CAppClientSkillShipLinks::GetShipSkillState()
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
bool CAppClientSkillShipLinks::IsShipClassOk(const CAppSkillObjectBase* pkSkill)
{
    const CAppSkillActionRecord* pkRecord = pkSkill ? pkSkill->GetSkillData() : nullptr;
    if (!pkRecord)
        return true;
    const std::string kShipType = FixedFieldText(pkRecord->m_acShipType, sizeof pkRecord->m_acShipType);
    const char* pcClass = GetShipClassName(kShipType.c_str());
    if (!pcClass || !*pcClass || std::strcmp(pcClass, GetShipClassName(nullptr)) == 0 ||
        CurrentShipClassName() == pcClass)
        return true;
    GetItemSkillServices().ShowMessage("SKILLINNOTUSE");
    return false;
}

std::string CAppClientSkillShipLinks::GetCurrentShipClassName()
{
    return CurrentShipClassName();
}

std::string CAppClientSkillShipLinks::CurrentShipClassName()
{
    const CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstancePointer();
    const CAppShipData* pkShip = pkFleet ? pkFleet->GetCurrentShip() : nullptr;
    // Part slot 0 holds the hull, whose record names the ship class.
    const CAppShipItemRecord* pkHull = pkShip ? pkShip->GetPartRecord(0) : nullptr;
    if (!pkHull)
        return std::string();
    const std::string kClass(pkHull->m_acClass, strnlen(pkHull->m_acClass, sizeof pkHull->m_acClass));
    return GetShipClassName(kClass.c_str());
}
