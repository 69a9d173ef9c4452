/*
 * Turns class and ship letter codes into localized text and answers yes/no or number questions
 * about skill records. Lists grow through Append in a function's own static buffer, so
 * GetClassNames can call GetClassName in its loop without disturbing its text. The skill checks
 * only read the record and treat a null one as a defined case.
 */
#include "AppClassRules.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "AppObjectDefine.h"
#include "AppSkillTables.h"
#include "CAppStringTable.h"

namespace
{
constexpr size_t NAMES_SIZE = 1024;

// Appends a name and a separator within the buffer (cut, always terminated).
void Append(char (&acOut)[NAMES_SIZE], const char* pcName)
{
    // A terminated buffer holds at most 1023 characters, so at least one byte is left for the
    // terminator. With "AB" stored, the next name starts at offset 2 with its comma; an empty
    // buffer gets no comma.
    const size_t uiUsed = strnlen(acOut, NAMES_SIZE);
    std::snprintf(acOut + uiUsed, NAMES_SIZE - uiUsed, "%s%s", uiUsed ? "," : "", pcName ? pcName : "");
}

const char* Localized(const char* pcKey)
{
    return CAppStringTable::Get()->GetString(pcKey);
}

template <size_t N> std::string FieldText(const char (&acField)[N])
{
    return std::string(acField, strnlen(acField, N));
}
} // namespace

const char* GetClassName(int32_t iClassIndex)
{
    if (iClassIndex < 0 || iClassIndex >= CLASS_CNT)
        return "";
    return Localized(g_akClassInfo[iClassIndex].m_pcNameKey);
}

const char* GetClassNames(const char* pcLetters, int32_t iLimit)
{
    static char s_acNames[NAMES_SIZE];
    s_acNames[0] = '\0';
    // The signed 64-bit cast keeps a negative limit from turning into a huge unsigned one. With a
    // limit of 3, two letters pass and three do not.
    if (!pcLetters || int64_t(std::strlen(pcLetters)) >= iLimit)
        return Localized("CLASSUNKNOW");
    for (const char* pc = pcLetters; *pc; pc++)
    {
        const int32_t iClass = GetClassIndexByLetter(*pc);
        if (iClass < CLASS_CNT)
            Append(s_acNames, GetClassName(iClass));
    }
    return s_acNames;
}

const char* GetShipSizeNames(const char* pcLetters)
{
    static char s_acNames[NAMES_SIZE];
    s_acNames[0] = '\0';
    if (!pcLetters)
        return s_acNames;
    // Only the unbroken run "SMBG" counts as unknown; "GBMS" goes on and lists all four names.
    if (std::strstr(pcLetters, "SMBG"))
        return Localized("CLASSUNKNOW");
    static const char* const s_apcSizes[4][2] = {{"S", "SMALL"}, {"M", "MIDDLE"}, {"B", "BIG"}, {"G", "GREAT"}};
    for (const auto& apcSize : s_apcSizes)
        if (std::strstr(pcLetters, apcSize[0]))
            Append(s_acNames, Localized(apcSize[1]));
    return s_acNames;
}

const char* GetShipClassName(const char* pcClass)
{
    if (!pcClass)
        return "WRONG SHIP CLASS";
    // Row order decides when several letters occur: "RA" gives ARMORSHIP, because "A" is tried
    // before "R".
    static const char* const s_apcClasses[5][2] = {
        {"A", "ARMORSHIP"}, {"R", "RAMSHIP"}, {"G", "GCANNONSHIP"}, {"H", "HIGHSPEEDSHIP"}, {"M", "MAINTENANCESHIP"}};
    for (const auto& apcClass : s_apcClasses)
        if (std::strstr(pcClass, apcClass[0]))
            return Localized(apcClass[1]);
    return std::strchr(pcClass, '#') ? "" : "WRONG SHIP CLASS";
}

bool CanClassUseSkill(const CAppSkillActionRecord* pkRecord, int32_t iClassIndex)
{
    if (!pkRecord)
        return false;
    // FieldText stops at the array's end, so a field filled without a terminator is still read
    // within bounds.
    const std::string kJobs = FieldText(pkRecord->m_aacJobs[0]);
    if (kJobs.find('#') != std::string::npos)
        return true;
    const char cClass = GetClassLetter(iClassIndex);
    for (char cRequired : kJobs)
        if (IsClassInLineage(cClass, cRequired))
            return true;
    return false;
}

bool CanLearnSkillAtLevel(int32_t iLandLevel, int32_t iSeaLevel, const CAppSkillActionRecord* pkRecord)
{
    if (!pkRecord)
        return false;
    if (pkRecord->m_iLearnLandLevel != -1 && iLandLevel < pkRecord->m_iLearnLandLevel)
        return false;
    if (pkRecord->m_iLearnSeaLevel != -1 && iSeaLevel < pkRecord->m_iLearnSeaLevel)
        return false;
    return true;
}

int32_t GetSkillEffectGroup(const CAppSkillActionRecord* pkRecord)
{
    if (!pkRecord)
        return 2;
    return pkRecord->m_iLine == 2 ? 0 : 1;
}

int32_t GetSkillBulletCount(const CAppSkillActionRecord* pkRecord)
{
    if (!pkRecord || pkRecord->m_acWeaponType[0] == 'X')
        return 0;
    auto usesBullets = [](int32_t iCode)
    {
        return (iCode >= 0 && iCode <= 4) || (iCode >= 9 && iCode <= 14) || iCode == 16 ||
               (iCode >= 20 && iCode <= 23) || (iCode >= 34 && iCode <= 37);
    };
    // The product starts at 1: a running count starting at 0 would stay 0, and the bullet check never fail.
    int32_t iCount = 1;
    // With 3 attack motions, one matching code gives 3 and two give 9.
    for (const auto& kInstant : pkRecord->m_akInstant)
        if (kInstant.m_iCode != -1 && usesBullets(kInstant.m_iCode))
            iCount *= pkRecord->m_iAttackMotions;
    return iCount;
}
