#include "CAppPetRecord.h"

#include <cstring>

namespace
{
template <class T> void Get(const std::uint8_t* pucRecord, std::uint32_t uiOffset, T& tValue)
{
    std::memcpy(&tValue, pucRecord + uiOffset, sizeof tValue);
}
} // namespace

CAppPetRecord CAppPetRecord::Read(const std::uint8_t* pucRecord)
{
    CAppPetRecord kRecord;
    Get(pucRecord, LEVEL, kRecord.m_ucLevel);
    Get(pucRecord, EXPERIENCE, kRecord.m_dExperience);
    Get(pucRecord, FORM, kRecord.m_iForm);
    Get(pucRecord, CONDITION, kRecord.m_iCondition);
    Get(pucRecord, GRADE, kRecord.m_iGrade);
    Get(pucRecord, TRAIT_GRADES, kRecord.m_aiTraitGrades);
    Get(pucRecord, TERM_END, kRecord.m_uiTermEnd);
    Get(pucRecord, SKILL_SLOTS, kRecord.m_ausSkillSlots);
    return kRecord;
}
