/*
 * Copies chosen fields of a raw pet record from fixed offsets into a value object, which later
 * changes to the buffer don't affect.
 */
#include "CAppPetRecord.h"

#include <cstring>

namespace
{
// The member's size decides how many bytes are read, so TRAITS takes 12, bytes 100-111.
template <class T> void ReadField(const std::uint8_t* pucRecord, std::uint32_t uiOffset, T& tValue)
{
    std::memcpy(&tValue, pucRecord + uiOffset, sizeof tValue);
}
} // namespace

CAppPetRecord CAppPetRecord::Read(const std::uint8_t* pucRecord)
{
    CAppPetRecord kRecord;
    ReadField(pucRecord, LEVEL, kRecord.m_ucLevel);
    ReadField(pucRecord, EXPERIENCE, kRecord.m_dExperience);
    ReadField(pucRecord, FORM, kRecord.m_iForm);
    ReadField(pucRecord, CONDITION, kRecord.m_iCondition);
    ReadField(pucRecord, GRADE, kRecord.m_iGrade);
    ReadField(pucRecord, TRAITS, kRecord.m_aiTraits);
    ReadField(pucRecord, TRAIT_GRADES, kRecord.m_aiTraitGrades);
    ReadField(pucRecord, TERM_END, kRecord.m_uiTermEnd);
    // An empty slot's -1 arrives here as 0xFFFF.
    ReadField(pucRecord, SKILL_SLOTS, kRecord.m_ausSkillSlots);
    return kRecord;
}
