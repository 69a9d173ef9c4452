// CAppClientObjectPetLinks: the client's answers to what the actors, their state flags and the combat results ask of
// the local player's pet (CAppObjectPetServices): the pet system's pet, the skill window's pet-skill selection and
// the input controller's pet cursor; the own pet appearing, dying and changing HP go to the pet system's window.
// Installed with the other object links at start-up (CAppClientObjectLinks). Main thread.
#pragma once

#include "CAppObjectPetServices.h"

class CAppClientObjectPetLinks : public CAppObjectPetServices
{
public:
    uint32_t GetMyPetId() override;
    // Not built yet.
    void OnOwnPetAppeared() override;
    void OnOwnPetDied() override;
    void SetPetHP(int32_t iHP) override;
    void ClearPetSkillSelection() override;
    // The input controller's pet area-skill cursor goes when it is shown.
    void EndPetPointerMode() override;
};
