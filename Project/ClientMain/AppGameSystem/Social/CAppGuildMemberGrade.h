// CAppGuildMemberGrade: a member's grade in the own guild, a 32-bit value wherever it is stored or sent: 0 an
// applicant whose join request is pending, 1 to 3 members, 4 the deputy master, 5 the guild master, 6 no guild.
#pragma once

#include <cstdint>

enum CAppGuildMemberGrade : std::int32_t
{
    eGUILD_APPLICANT = 0,
    eGUILD_BASIC = 1,
    eGUILD_ELITE = 2,
    eGUILD_SPECIAL = 3,
    eGUILD_DEPUTY = 4,
    eGUILD_MASTER = 5,
    eGUILD_NONE = 6
};

// The string-table key of a grade's name; "WAIT_GUILDMEMBER" for 0 and any value outside 1 to 5.
const char* GetGuildMemberGradeKey(std::int32_t iGrade);

// The member limit of a guild grade: 40, 60, 80, 100 and 120 for grades 0 to 4, 0 for any other.
std::uint8_t GetMaxMembersForGrade(std::int32_t iGrade);
