#include "CAppGuildInfo.h"

CAppGuildInfo* CAppGuildInfo::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppGuildInfo;
    return ms_pkInstance;
}

void CAppGuildInfo::Clear()
{
    m_iGuildID = NO_GUILD;
    m_iMemberGrade = NO_MEMBER_GRADE;
    SetGuildGrade(NO_GUILD_GRADE);
    m_kGuildName.clear();
    m_kMasterName.clear();
    m_uiGuildPoint = 0;
    m_uiMyPoint = 0;
    m_ucEmblemFirst = 255;
    m_usEmblemSecond = 0xFFFF;
    m_kNotice.clear();
    m_kIntroduction.clear();
}

void CAppGuildInfo::SetGuildGrade(std::int32_t iGrade)
{
    static const char* const s_apcShown[] = {"5", "4", "3", "2", "1"};
    m_iGuildGrade = iGrade;
    if (iGrade >= 0 && iGrade <= 4)
    {
        m_kGradeText = s_apcShown[iGrade];
        m_iMaxMember = 40 + 20 * iGrade;
        return;
    }
    m_kGradeText = " ";
    m_iMaxMember = 0;
}

void CAppGuildInfo::SetEmblem(std::uint32_t uiValue)
{
    m_ucEmblemFirst = static_cast<std::uint8_t>(uiValue);
    m_usEmblemSecond = static_cast<std::uint16_t>(uiValue >> 16);
}
