/*
 * Loads pet skills from the action table and marks as learnt those the pet's slots name.
 * LoadPetSkills comes first, because the other two methods work on the positions it filled.
 * ApplyPetSlots only adds learnt marks, so ResetLearnt is what clears those of an earlier pet.
 */
#include "CAppPetSkillList.h"

#include "AppSkillTables.h"
#include "CAppDataTableManager.h"
#include "CAppSkillObjectBase.h"
#include "CAppSkillServices.h"

#include <cstring>

void CAppPetSkillList::LoadPetSkills()
{
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (!pkTables)
        return;
    for (uint32_t uiRow = 0; uiRow < 0xFFFF && m_iCount < MAX_SKILLS; uiRow++)
    {
        const CAppSkillActionRecord* pkRecord = pkTables->GetSkillActionRecord(ACT_TYPE, uint16_t(uiRow));
        if (!pkRecord)
            break;
        // The thirteenth byte stays zero and ends a code that fills all 12 bytes.
        char acCode[13] = {};
        std::memcpy(acCode, pkRecord->m_kHead.m_acCode, 12);
        CAppSkillObjectBase* pkSkill = CreateSkillObject(ACT_TYPE, acCode);
        // A row without an object takes no position, so later skills move up.
        if (!pkSkill)
            continue;
        pkSkill->SetLearnt(false);
        Place(m_iCount, pkSkill);
    }
    m_iLoadedCount = m_iCount;
}

void CAppPetSkillList::ResetLearnt()
{
    for (int32_t i = 0; i < m_iLoadedCount; i++)
        if (CAppSkillObjectBase* pkSkill = GetAt(i))
            pkSkill->SetLearnt(false);
}

void CAppPetSkillList::ApplyPetSlots()
{
    for (int32_t i = 0; i < PET_SLOTS; i++)
    {
        uint16_t usPosition = 0xFFFF;
        // A failed read ends the whole pass, whereas position 0xFFFF skips just that slot.
        if (!CAppSkillPetServices::Get().GetPetSkillSlot(i, usPosition))
            return;
        if (CAppSkillObjectBase* pkSkill = usPosition == 0xFFFF ? nullptr : GetAt(usPosition))
        {
            pkSkill->SetListIndex(uint8_t(i));
            pkSkill->SetLearnt(true);
        }
    }
}
