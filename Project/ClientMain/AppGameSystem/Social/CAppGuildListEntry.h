// CAppGuildListEntry: one guild of the list of all guilds (the guild list window).
#pragma once

#include <cstdint>
#include <string>

struct CAppGuildListEntry
{
    static constexpr std::uint32_t RECORD_SIZE = 100;

    std::uint32_t m_uiGuildID = 0;
    std::string m_kName;
    std::int32_t m_iGrade = 0;
    std::string m_kMaster;

    // The shown grade: 1 "5" ... 5 "1", any other value "5" (the list counts grades from 1).
    static const char* GradeText(std::int32_t iGrade);
};
