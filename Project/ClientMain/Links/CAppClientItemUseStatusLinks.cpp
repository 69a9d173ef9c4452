/*
 * Answers state questions by reading the skill, character status and ship status windows and the
 * avatar at the moment of the call; nothing is cached here. A missing source gives false for a
 * state and 0 for a figure, except in CanUseItemCode. The value and maximum pairs come back
 * through reference parameters.
 */
#include "CAppClientItemUseStatusLinks.h"

#include "AppGameAccessors.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppObjectBase.h"
#include "CAppShipData.h"
#include "CAppShipStatusWindow.h"
#include "CAppSkillWindow.h"

namespace
{
// Null without the ship status window, and also whenever that window returns no current ship, so
// callers must check the result.
const CAppShipData* CurrentShip()
{
    const CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstancePointer();
    return pkFleet ? pkFleet->GetCurrentShip() : nullptr;
}
} // namespace

bool CAppClientItemUseStatusLinks::IsCasting()
{
    const CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer();
    return pkWindow && pkWindow->IsCasting();
}

bool CAppClientItemUseStatusLinks::IsInCombat()
{
    const CAppCharacterStatusWindow* pkWindow = CAppCharacterStatusWindow::GetInstancePointer();
    return pkWindow && pkWindow->IsInCombat();
}

bool CAppClientItemUseStatusLinks::IsAvatarDead()
{
    const CAppObjectBase* pkAvatar = GetAvatar();
    // Without an avatar the answer is false, so false does not prove that a living avatar exists.
    return pkAvatar && CAppObjectBase::IsDead(pkAvatar);
}

void CAppClientItemUseStatusLinks::GetHP(int32_t& iValue, int32_t& iMax)
{
    const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
    // Both outputs are written on every path, so the caller need not initialise them. Without the
    // window they are 0 and 0: a caller must check the maximum before dividing by it, and a test
    // such as value >= maximum then holds as if HP were full. The other three pairs behave the
    // same way.
    iValue = pkStatus ? pkStatus->GetHP() : 0;
    iMax = pkStatus ? pkStatus->GetMaxHP() : 0;
}

void CAppClientItemUseStatusLinks::GetACT(int32_t& iValue, int32_t& iMax)
{
    const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
    iValue = pkStatus ? pkStatus->GetACT() : 0;
    iMax = pkStatus ? pkStatus->GetMaxACT() : 0;
}

// The ship's HP is its durability.
void CAppClientItemUseStatusLinks::GetShipHP(int32_t& iValue, int32_t& iMax)
{
    const CAppShipData* pkShip = CurrentShip();
    iValue = pkShip ? pkShip->GetCurDurability() : 0;
    iMax = pkShip ? pkShip->GetMaxDurability() : 0;
}

void CAppClientItemUseStatusLinks::GetShipEnergy(int32_t& iValue, int32_t& iMax)
{
    const CAppShipData* pkShip = CurrentShip();
    iValue = pkShip ? pkShip->GetCurEnergy() : 0;
    iMax = pkShip ? pkShip->GetMaxEnergy() : 0;
}

uint32_t CAppClientItemUseStatusLinks::GetFeature()
{
    const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
    return pkStatus ? pkStatus->GetFeature() : 0;
}

int32_t CAppClientItemUseStatusLinks::GetLevel(int32_t iKind)
{
    const CAppCharacterStatusWindow* pkWindow = CAppCharacterStatusWindow::GetInstancePointer();
    return pkWindow ? pkWindow->GetLevel(iKind) : 0;
}

int32_t CAppClientItemUseStatusLinks::GetOwnedShipCount()
{
    const CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstancePointer();
    return pkFleet ? pkFleet->GetUsableShipCount() : 0;
}

bool CAppClientItemUseStatusLinks::CanUseItemCode(const char* pcItemCode)
{
    const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
    // A missing window counts as permission, because the left side is then true and the window is
    // not asked. The && form used by the other questions would bar every item while the window is
    // absent.
    return !pkStatus || pkStatus->CanUseItemCode(pcItemCode);
}
