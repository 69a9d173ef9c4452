/*
 * Answers the inventory's questions about sex, class and level from the character status window,
 * and about a summoned pet from the pet system; without that window the three numbers are 0, which
 * a caller cannot tell from a real 0.
 */
#include "CAppClientInventoryCharacterLinks.h"

#include "CAppCharacterStatusWindow.h"
#include "CAppPetSystem.h"

int32_t CAppClientInventoryCharacterLinks::GetSexType()
{
    const CAppCharacterStatusWindow* pkWindow = CAppCharacterStatusWindow::GetInstancePointer();
    return pkWindow ? pkWindow->GetSexType() : 0;
}

int32_t CAppClientInventoryCharacterLinks::GetClassType()
{
    const CAppCharacterStatusWindow* pkWindow = CAppCharacterStatusWindow::GetInstancePointer();
    return pkWindow ? pkWindow->GetClassType() : 0;
}

int32_t CAppClientInventoryCharacterLinks::GetLevel(int32_t iKind)
{
    const CAppCharacterStatusWindow* pkWindow = CAppCharacterStatusWindow::GetInstancePointer();
    return pkWindow ? pkWindow->GetLevel(iKind) : 0;
}

bool CAppClientInventoryCharacterLinks::IsPetSummoned()
{
    return CAppPetSystem::HasSummonedPet();
}
