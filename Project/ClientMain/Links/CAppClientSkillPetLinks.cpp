/*
 * Answers skill code about the pet from two places: the record stored on the equipped pet item,
 * and the pet's object in the world. Record readers unpack the bytes through CAppPetRecord, and
 * the one writer patches a copy and gives it back to the item. World queries go from the pet
 * system's id to the registry and then to the actor. Command bar calls are passed straight on and
 * have no effect while no bar exists.
 */
#include "CAppClientSkillPetLinks.h"

#include "CAppActorBase.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppObjectRegistry.h"
#include "CAppPetCommandBar.h"
#include "CAppPetRecord.h"
#include "CAppPetSystem.h"
#include "CAppUnansweredServices.h"

#include <cstring>

namespace
{
CAppItemBase* EquippedPetItem()
{
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    return pkInven ? pkInven->GetEquippedPetItem() : nullptr;
}
} // namespace

// False leaves all three outputs untouched, so callers must test the result before using them.
// Condition is handed out as the type and form as the kind.
bool CAppClientSkillPetLinks::GetPetInfo(int32_t& iType, int32_t& iKind, int32_t& iLevel)
{
    const CAppItemBase* pkPet = EquippedPetItem();
    const std::uint8_t* pucRecord = pkPet ? pkPet->GetPetRecord() : nullptr;
    if (!pucRecord)
        return false;
    const CAppPetRecord kRecord = CAppPetRecord::Read(pucRecord);
    iType = kRecord.m_iCondition;
    iKind = kRecord.m_iForm;
    iLevel = kRecord.m_ucLevel;
    return true;
}

bool CAppClientSkillPetLinks::GetPetSkillSlot(int32_t iSlot, uint16_t& usPosition)
{
    const CAppItemBase* pkPet = EquippedPetItem();
    const std::uint8_t* pucRecord = pkPet ? pkPet->GetPetRecord() : nullptr;
    // The range check guards the array index that follows; a refused slot leaves usPosition
    // unchanged.
    if (!pucRecord || iSlot < 0 || iSlot >= CAppPetSystem::SKILL_SLOT_CNT)
        return false;
    // Reading the value as signed folds 0x8000 and above into one result: a stored 0x8000 becomes
    // -32768 and leaves as 0xFFFF, while 7 leaves as 7.
    const auto sPosition = static_cast<std::int16_t>(CAppPetRecord::Read(pucRecord).m_ausSkillSlots[iSlot]);
    // Any negative position is an empty slot.
    usPosition = sPosition < 0 ? 0xFFFF : static_cast<uint16_t>(sPosition);
    return true;
}

void CAppClientSkillPetLinks::SetPetSkillSlot(int32_t iSlot, uint16_t usPosition)
{
    CAppItemBase* pkPet = EquippedPetItem();
    const std::uint8_t* pucRecord = pkPet ? pkPet->GetPetRecord() : nullptr;
    if (!pucRecord || iSlot < 0 || iSlot >= CAppPetSystem::SKILL_SLOT_CNT)
        return;
    // The item exposes its record as const bytes, so the edit is made on a full-size copy and
    // stored through SetPetRecord.
    std::uint8_t aucRecord[CAppItemBase::PET_RECORD_SIZE];
    std::memcpy(aucRecord, pucRecord, sizeof aucRecord);
    const std::int16_t sPosition = usPosition == 0xFFFF ? std::int16_t(-1) : static_cast<std::int16_t>(usPosition);
    // The offset counts in bytes, two for each slot: slot 1 is written at RECORD_SKILL_SLOTS + 2.
    // It must match the layout CAppPetRecord::Read expects, or GetPetSkillSlot would not find the
    // value again.
    std::memcpy(aucRecord + CAppPetSystem::RECORD_SKILL_SLOTS + 2 * iSlot, &sPosition, sizeof sPosition);
    pkPet->SetPetRecord(aucRecord);
}

// Null covers a missing pet system or registry and the NO_PET id, which is never looked up.
CAppObjectBase* CAppClientSkillPetLinks::GetPetObject()
{
    const CAppPetSystem* pkPets = CAppPetSystem::GetInstancePointer();
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    if (!pkPets || !pkRegistry || pkPets->GetPetID() == CAppPetSystem::NO_PET)
        return nullptr;
    return pkRegistry->GetObject(pkPets->GetPetID());
}

// Returns -1 if there is no pet object or it is not an actor; the kind check is what makes the
// downcast valid.
int32_t CAppClientSkillPetLinks::GetPetActionState()
{
    CAppObjectBase* pkPet = GetPetObject();
    if (!pkPet || !NiIsKindOf(CAppActorBase::ms_kTypeRecord, pkPet))
        return -1;
    return static_cast<const CAppActorBase*>(pkPet)->GetActionState();
}

bool CAppClientSkillPetLinks::GetPetSlotRule(int32_t, int32_t&, int32_t&)
{
    ReportNotBuilt(CAppUnanswered::ePetSlotRules);
    return false;
}

void CAppClientSkillPetLinks::MarkPetCommandBar(int32_t iMark, uint8_t ucSlot)
{
    if (CAppPetCommandBar* pkCommands = CAppPetCommandBar::GetInstancePointer())
        pkCommands->MarkSkillSlot(iMark, ucSlot);
}

void CAppClientSkillPetLinks::SetPetCommandBarCooldown(uint8_t ucSlot, float fTotal)
{
    if (CAppPetCommandBar* pkCommands = CAppPetCommandBar::GetInstancePointer())
        pkCommands->SetSkillSlotCooldown(ucSlot, fTotal);
}

void CAppClientSkillPetLinks::RefreshPetCommandBar()
{
    if (CAppPetCommandBar* pkCommands = CAppPetCommandBar::GetInstancePointer())
        pkCommands->RefreshSkillIcons();
}
