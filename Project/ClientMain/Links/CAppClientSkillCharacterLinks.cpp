/*
 * Reads the figures for skill checks and cast times straight from the status windows on each call,
 * caching nothing. A missing window yields a fallback value instead of an error, so callers cannot
 * tell a real 0 from an absent window.
 */
#include "CAppClientSkillCharacterLinks.h"

#include "CAppCharacterStatusWindow.h"
#include "CAppShipData.h"
#include "CAppShipStatusWindow.h"

// The character's ACT on land, the current ship's energy at sea.
int32_t CAppClientSkillCharacterLinks::GetActionPoints(int32_t iSide)
{
    // Side 0 is land; any other value takes the ship path, which gives 0 without a fleet window or
    // a current ship.
    if (iSide == 0)
    {
        const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
        return pkStatus ? pkStatus->GetACT() : 0;
    }
    const CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstancePointer();
    const CAppShipData* pkShip = pkFleet ? pkFleet->GetCurrentShip() : nullptr;
    return pkShip ? pkShip->GetCurEnergy() : 0;
}

// The land level is the combat level.
int32_t CAppClientSkillCharacterLinks::GetCombatLevel()
{
    const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
    return pkStatus ? pkStatus->GetLevel(0) : 0;
}

int32_t CAppClientSkillCharacterLinks::GetCharacterClass()
{
    const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
    // The fallback is -1, not the 0 used for the other figures, which keeps a missing window apart
    // from class type 0.
    return pkStatus ? pkStatus->GetClassType() : -1;
}

// The buffs' stat modifiers of the cast time.
void CAppClientSkillCharacterLinks::GetCastModifiers(float& fAddend, float& fFactor)
{
    const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
    // The flag picks the kind of modifier: false for the addend, true for the factor. Both outputs
    // are written on every path.
    fAddend = pkStatus ? pkStatus->GetStatModifier(false, CAppCharacterStatusWindow::CAST_TIME_MOD) : 0.0f;
    fFactor = pkStatus ? pkStatus->GetStatModifier(true, CAppCharacterStatusWindow::CAST_TIME_MOD) : 0.0f;
}
