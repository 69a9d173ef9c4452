/*
 * Hands pet messages and renames to the pet system and answers questions about the player's own
 * pet. HasSummonedPet and IsPetBusy both start from GetOwnPetID, so its 0 for "no pet" decides
 * them too.
 */
#include "CAppClientItemNetPetLinks.h"

#include "CAppActorBase.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppPetSystem.h"
#include "CAppUnansweredServices.h"

namespace
{
// The action state of a pet carrying out an order.
constexpr std::int32_t PET_BUSY_STATE = 12;
} // namespace

void CAppClientItemNetPetLinks::PetEvent(std::int32_t iFamily, std::int32_t iSubtype, const char* pcMsg,
                                         std::uint32_t uiLength)
{
    CAppPetSystem::GetInstance()->OnServerMessage(iFamily, iSubtype, pcMsg, uiLength);
}

void CAppClientItemNetPetLinks::SetPetName(const char* pcName)
{
    CAppPetSystem::GetInstance()->OnRenamed(pcName);
}

// The families' "no pet" is 0.
std::uint32_t CAppClientItemNetPetLinks::GetOwnPetID()
{
    return CAppPetSystem::HasSummonedPet() ? CAppPetSystem::GetInstancePointer()->GetPetID() : 0;
}

bool CAppClientItemNetPetLinks::HasSummonedPet()
{
    return GetOwnPetID() != 0;
}

bool CAppClientItemNetPetLinks::IsPetBusy()
{
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    const std::uint32_t uiPet = GetOwnPetID();
    // A pet ID does not guarantee an object: with no registry, no pet or no object under the ID
    // the pointer stays null and the pet counts as not busy.
    CAppObjectBase* pkPet = pkRegistry && uiPet != 0 ? pkRegistry->GetObject(uiPet) : nullptr;
    // The kind check must stay ahead of the static_cast, which does not verify the type itself.
    return pkPet && NiIsKindOf(CAppActorBase::ms_kTypeRecord, pkPet) &&
           static_cast<const CAppActorBase*>(pkPet)->GetActionState() == PET_BUSY_STATE;
}

void CAppClientItemNetPetLinks::OpenPetSkillSlots(std::uint32_t, std::uint8_t)
{
    ReportNotBuilt(CAppUnanswered::ePetSkillSlotOpening);
}
