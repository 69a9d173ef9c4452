/*
 * Maps a member grade to its string key and a guild grade to its member limit.
 */
#include "CAppGuildMemberGrade.h"

const char* GetGuildMemberGradeKey(std::int32_t iGrade)
{
    switch (iGrade)
    {
    case eGUILD_MASTER:
        return "GUILD_LEADER";
    case eGUILD_DEPUTY:
        return "SECOND_GUILDMASTER";
    case eGUILD_SPECIAL:
        return "SPECIAL_GUILDMEMBER";
    case eGUILD_ELITE:
        return "ELITE_GUILDMEMBER";
    case eGUILD_BASIC:
        return "BASIC_GUILDMEMBER";
    default:
        return "WAIT_GUILDMEMBER";
    }
}

std::uint8_t GetMaxMembersForGrade(std::int32_t iGrade)
{
    // Grade 3 gives 40 + 60 = 100; the range check comes before the narrowing cast.
    return iGrade >= 0 && iGrade <= 4 ? static_cast<std::uint8_t>(40 + 20 * iGrade) : 0;
}
