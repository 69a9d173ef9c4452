#include "CAppClientObjectPetLinks.h"

#include "CAppInputController.h"
#include "CAppPetSystem.h"
#include "CAppSkillWindow.h"
#include "CAppUnansweredServices.h"

uint32_t CAppClientObjectPetLinks::GetMyPetId()
{
    const CAppPetSystem* pkPets = CAppPetSystem::GetInstancePointer();
    return pkPets ? pkPets->GetPetID() : CAppPetSystem::NO_PET;
}

void CAppClientObjectPetLinks::EndPetPointerMode()
{
    CAppInputController* pkInput = CAppInputController::GetInstancePointer();
    if (pkInput && pkInput->IsPetAreaSkillTargeting())
        pkInput->SetPetAreaSkillTargeting(false, 1.0f);
}

void CAppClientObjectPetLinks::OnOwnPetAppeared()
{
    ReportNotBuilt(CAppUnanswered::eOwnPetWindow);
}

void CAppClientObjectPetLinks::OnOwnPetDied()
{
    ReportNotBuilt(CAppUnanswered::eOwnPetWindow);
}

void CAppClientObjectPetLinks::SetPetHP(int32_t)
{
    ReportNotBuilt(CAppUnanswered::eOwnPetWindow);
}

void CAppClientObjectPetLinks::ClearPetSkillSelection()
{
    if (CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer())
        pkWindow->ClearPetSkillSelection();
}
