// CAppObjectPetServices: what the actors, their state flags and the combat results ask of the local player's pet: its
// id, its appearance and death, its HP, the skill window's pet-skill selection and the input controller's pet area-
// skill cursor. Every operation is pure: the client answers them with its pet link (CAppClientObjectPetLinks),
// installed at start-up with the other object links; its start-up check names the topic when it is missing. While
// nothing is installed (the libraries' own tests, a tool) CAppObjectPetServicesAbsent answers: no pet. Main thread.
#pragma once

#include <cstdint>

class CAppObjectPetServices
{
public:
    virtual ~CAppObjectPetServices() = default;

    // The installed implementation, or the absent stand-in; never null.
    static CAppObjectPetServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppObjectPetServices* pkServices);
    static bool IsInstalled();

    // The local player's summoned pet (0xFFFFFFFF none), its appearance and death.
    virtual uint32_t GetMyPetId() = 0;
    virtual void OnOwnPetAppeared() = 0;
    virtual void OnOwnPetDied() = 0;
    // A pet died: the skill window forgets its pet-skill selection.
    virtual void ClearPetSkillSelection() = 0;
    // The own pet's HP changed.
    virtual void SetPetHP(int32_t iHP) = 0;
    // The pet's area-skill cursor (the input controller's pointer mode) is switched off when it is on.
    virtual void EndPetPointerMode() = 0;
};

// The stand-in while nothing is installed: no pet (0xFFFFFFFF), nothing to tell. Tests derive their pet answers from
// it.
class CAppObjectPetServicesAbsent : public CAppObjectPetServices
{
public:
    uint32_t GetMyPetId() override { return 0xFFFFFFFFu; }
    void OnOwnPetAppeared() override {}
    void OnOwnPetDied() override {}
    void ClearPetSkillSelection() override {}
    void SetPetHP(int32_t) override {}
    void EndPetPointerMode() override {}
};
