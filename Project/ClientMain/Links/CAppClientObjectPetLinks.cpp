/*
 * Passes the pet calls on to three singletons, looked up afresh on each call: the pet system, the
 * skill window and the input controller. While the one it needs does not exist, a call does
 * nothing, and the id query answers NO_PET.
 */
#include "CAppClientObjectPetLinks.h"

#include "CAppInputController.h"
#include "CAppPetSystem.h"
#include "CAppSkillWindow.h"

uint32_t CAppClientObjectPetLinks::GetMyPetId()
{
    const CAppPetSystem* pkPets = CAppPetSystem::GetInstancePointer();
    return pkPets ? pkPets->GetPetID() : CAppPetSystem::NO_PET;
}

void CAppClientObjectPetLinks::EndPetPointerMode()
{
    CAppInputController* pkInput = CAppInputController::GetInstancePointer();
    // The setter runs only while the pet cursor is on, so ending a mode that is not active leaves
    // the input controller untouched.
    if (pkInput && pkInput->IsPetAreaSkillTargeting())
        pkInput->SetPetAreaSkillTargeting(false, 1.0f);
}

void CAppClientObjectPetLinks::OnOwnPetAppeared()
{
    if (CAppPetSystem* pkPets = CAppPetSystem::GetInstancePointer())
        pkPets->OnPetAppeared();
}

void CAppClientObjectPetLinks::OnOwnPetDied()
{
    if (CAppPetSystem* pkPets = CAppPetSystem::GetInstancePointer())
        pkPets->OnPetDied();
}

void CAppClientObjectPetLinks::SetPetHP(int32_t iHP)
{
    if (CAppPetSystem* pkPets = CAppPetSystem::GetInstancePointer())
        pkPets->SetPetHP(iHP);
}

void CAppClientObjectPetLinks::ClearPetSkillSelection()
{
    if (CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer())
        pkWindow->ClearPetSkillSelection();
}
