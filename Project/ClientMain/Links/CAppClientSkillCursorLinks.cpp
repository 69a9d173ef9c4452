/*
 * Switches and reports the cursors that skills use while they wait for a ground click, holding no
 * state itself. Without an input controller the queries answer false, and the pet setter does
 * nothing.
 */
#include "CAppClientSkillCursorLinks.h"

#include "CAppInputController.h"
#include "CAppObjectSkillWindowServices.h"
#include "CSysCursor.h"

void CAppClientSkillCursorLinks::SetAreaCursor(bool bOn, float)
{
    // Only the on/off state is passed on; the range goes unused here, whereas the pet's cursor
    // hands its range to the controller.
    CAppObjectSkillWindowServices::Get().SetAreaSkillTargeting(bOn);
}

bool CAppClientSkillCursorLinks::IsAreaCursorOn()
{
    const CAppInputController* pkInput = CAppInputController::GetInstancePointer();
    return pkInput && pkInput->IsAreaSkillTargeting();
}

void CAppClientSkillCursorLinks::SetMouseCursor(uint32_t uiCursor)
{
    if (CSysCursor* pkCursor = CSysCursor::GetInstancePointer())
        pkCursor->SetCurrentCursor(uiCursor);
}

void CAppClientSkillCursorLinks::SetPetAreaCursor(bool bOn, float fRange)
{
    if (CAppInputController* pkInput = CAppInputController::GetInstancePointer())
        pkInput->SetPetAreaSkillTargeting(bOn, fRange);
}

bool CAppClientSkillCursorLinks::IsPetAreaCursorOn()
{
    const CAppInputController* pkInput = CAppInputController::GetInstancePointer();
    return pkInput && pkInput->IsPetAreaSkillTargeting();
}
