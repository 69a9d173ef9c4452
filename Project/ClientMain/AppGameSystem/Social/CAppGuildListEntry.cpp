/*
 * Turns a list grade into its shown digit, so 2 gives "4".
 */
#include "CAppGuildListEntry.h"

const char* CAppGuildListEntry::GradeText(std::int32_t iGrade)
{
    static const char* const s_apcTexts[] = {"5", "4", "3", "2", "1"};
    return iGrade >= 1 && iGrade <= 5 ? s_apcTexts[iGrade - 1] : "5";
}
