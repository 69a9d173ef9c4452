/*
 * Holds the fixed tables and rules for game objects: code prefixes, character classes and their
 * lineage, camp hostility, attachment-point names and NPC job keys. Class questions go from an
 * index to a letter through g_akClassInfo and then up the class line, one parent letter at a time.
 * Hostility is decided in stages, first by special camp codes, then by area type, with CampRule as
 * the shared rule. The tables are constant, and the two dummy name lists are built at their first
 * use and then kept.
 */
#include "AppObjectDefine.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

// Rows are indexed directly by class number, so their order must not change. The low byte of
// m_iCode is the class letter, which is unique in the table: 256 + 'G' gives 'G'. m_iRoot must
// stay within 0 to 4, because GetModelCode uses it unchecked as a column.
const CAppClassInfo g_akClassInfo[CLASS_CNT] = {{0, "WARRIOR", 'W', 0, 21, "#"},
                                                {1, "PIRATE", '$', 1, 21, "#"},
                                                {2, "EXPLORER", 'E', 2, 21, "#"},
                                                {3, "NOBILITY", 'N', 3, 21, "#"},
                                                {4, "SOULARCH", 'S', 4, 21, "#"},
                                                {5, "GUARDIAN", 256 + 'G', 0, 0, "ClassW004"},
                                                {6, "DEPENDER", 256 + 'D', 0, 0, "ClassW004"},
                                                {7, "BLASTER", 256 + 'B', 2, 2, "ClassE003"},
                                                {8, "HUNTER", 256 + 'H', 2, 2, "ClassE003"},
                                                {9, "MAGE", 256 + 'M', 3, 3, "ClassN005"},
                                                {10, "SOLEKNIGHT", 256 + 'K', 3, 3, "ClassN005"},
                                                {11, "PRIEST", 256 + 'P', 4, 4, "ClassS010"},
                                                {12, "SHAMAN", 256 + 'A', 4, 4, "ClassS010"},
                                                {13, "GUARDIANMASTER", 512 + '0', 0, 5, "#"},
                                                {14, "DEPENDERMASTER", 512 + '1', 0, 6, "#"},
                                                {15, "BLASTERMASTER", 512 + '2', 2, 7, "#"},
                                                {16, "SHADOWHUNTER", 512 + '3', 2, 8, "#"},
                                                {17, "ROADMAGE", 512 + '4', 3, 9, "#"},
                                                {18, "DRAGONKNIGHT", 512 + '5', 3, 10, "#"},
                                                {19, "TEMPLAR", 512 + '6', 4, 11, "#"},
                                                {20, "SHAMANKING", 512 + '7', 4, 12, "#"}};

namespace
{
const char* const s_apcObjPrefixes[] = {"pl", "mt", "pe", "gu", "me", "cz", "sk", "gw"};
// Runs parallel to s_apcObjPrefixes, so both arrays must be edited together. The types are not in
// index order: "me" is at index 4 but has type 2.
constexpr int32_t s_aiObjTypes[] = {0, 1, 3, 4, 2, 5, 8, 9};

// The position is the act type. The first two prefixes are empty, so an empty code gives type 0
// and the search never returns type 1.
const char* const s_apcActPrefixes[ACT_TYPE_CNT] = {"", "", "ck", "cp", "sk", "sp", "mk", "li", "si", "nk", "pk", "sl"};

bool PrefixMatches(const char* pcPrefix, const char* pcCode)
{
    // Two characters compared, the terminator included, as the game always did.
    return pcPrefix[0] == pcCode[0] && (pcPrefix[0] == '\0' || pcPrefix[1] == pcCode[1]);
}

// Builds a map from each class letter to its parent letter at compile time. Everything not set
// below stays '#', which means no parent; that covers the base letters and also the digits of
// classes 13 to 20.
constexpr std::array<char, 256> MakeClassLine()
{
    std::array<char, 256> kLine{};
    for (char& c : kLine)
        c = '#';
    kLine['G'] = kLine['D'] = 'W';
    kLine['B'] = kLine['H'] = 'E';
    kLine['M'] = kLine['K'] = 'N';
    kLine['P'] = kLine['A'] = 'S';
    return kLine;
}
constexpr std::array<char, 256> s_kClassLine = MakeClassLine();

// The row is the gender, the column the class's m_iRoot.
const char* const s_apcModelCodes[2][5] = {{"hwm", "hpm", "hem", "hnm", "hsm"}, {"hwf", "hpf", "hef", "hnf", "hsf"}};

// Area types 0-7 and the fall-backs of 8 and 9: equal codes are friends, one side of 10000 always fights, the
// other side fights only across camp ids (or without one).
bool CampRule(int32_t iCodeA, int32_t iIdA, int32_t iCodeB, int32_t iIdB)
{
    if (iCodeA == iCodeB)
        return false;
    // The comparison is strict, so a code equal to CAMP_SIDE_LIMIT belongs to the low side.
    const bool bHighA = iCodeA > CAMP_SIDE_LIMIT;
    const bool bHighB = iCodeB > CAMP_SIDE_LIMIT;
    if (!bHighA && !bHighB)
        return true;
    // The ids are added in 64 bits, since the sum of two large 32-bit ids could overflow.
    if (bHighA && bHighB)
        return iIdA == 0 || iIdB == 0 || int64_t(iIdA) + int64_t(iIdB) == 0;
    // One code on each side: not hostile under this rule.
    return false;
}

std::vector<std::string> MakeActorDummies()
{
    // The position in this list is the dummy index, so names may only be appended. "fire1" stands
    // at both 8 and 9, so a name doesn't always identify one index.
    std::vector<std::string> kNames = {"head",        "camera", "damage", "buff",  "center",
                                       "center_foot", "R_foot", "L_foot", "fire1", "fire1"};
    char acName[32];
    // The comma expression formats into acName and then yields it; push_back makes a string of its
    // own, so the buffer can be reused in the next round. R_hand01 lands at index 10.
    for (int i = 1; i <= 5; i++)
        kNames.push_back((std::snprintf(acName, sizeof(acName), "R_hand%02d", i), acName));
    kNames.push_back("L_hand");
    for (int i = 1; i <= 5; i++)
        kNames.push_back((std::snprintf(acName, sizeof(acName), "L_hand%02d", i), acName));
    for (int i = 1; i <= 24; i++)
        kNames.push_back((std::snprintf(acName, sizeof(acName), "head%02d", i), acName));
    for (int i = 1; i <= 4; i++)
        kNames.push_back((std::snprintf(acName, sizeof(acName), "leg%02d", i), acName));
    for (int i = 1; i <= 8; i++)
        kNames.push_back((std::snprintf(acName, sizeof(acName), "foot%02d", i), acName));
    kNames.push_back("R_fire");
    kNames.push_back("L_fire");
    return kNames;
}

std::vector<std::string> MakeShipDummies()
{
    // As with the actors, the position is the index. The cannon numbers start at 00 here:
    // fcannon00 is index 15, rcannon00 is 18 and lcannon00 is 28, and the list ends with "temp" at
    // 40.
    std::vector<std::string> kNames = {"center", "damage", "camera", "buff",  "head",  "front", "crear", "rrear",
                                       "lrear",  "fbody",  "rbody",  "hmast", "mmast", "smast", "tmast"};
    char acName[32];
    for (int i = 0; i <= 2; i++)
        kNames.push_back((std::snprintf(acName, sizeof(acName), "fcannon%02d", i), acName));
    for (int i = 0; i <= 9; i++)
        kNames.push_back((std::snprintf(acName, sizeof(acName), "rcannon%02d", i), acName));
    for (int i = 0; i <= 9; i++)
        kNames.push_back((std::snprintf(acName, sizeof(acName), "lcannon%02d", i), acName));
    kNames.push_back("rgun");
    kNames.push_back("lgun");
    kNames.push_back("temp");
    return kNames;
}
} // namespace

int32_t GetObjTblTypeByCode(const char* pcCode)
{
    if (!pcCode)
        return no_object_type;
    // The element count comes from s_aiObjTypes, so a prefix added without its type would never be
    // compared.
    for (size_t i = 0; i < sizeof(s_aiObjTypes) / sizeof(s_aiObjTypes[0]); i++)
        if (PrefixMatches(s_apcObjPrefixes[i], pcCode))
            return s_aiObjTypes[i];
    return no_object_type;
}

int32_t GetActorCategoryCode(int32_t iObjTblType)
{
    return iObjTblType == obj_tbl_player ? 1 : iObjTblType == obj_tbl_monster ? 2 : 0;
}

int32_t GetActTypeByCode(const char* pcCode)
{
    if (!pcCode)
        return ACT_TYPE_CNT;
    for (int32_t i = 0; i < ACT_TYPE_CNT; i++)
        if (PrefixMatches(s_apcActPrefixes[i], pcCode))
            return i;
    return ACT_TYPE_CNT;
}

const char* GetActTypePrefix(int32_t iActType)
{
    return iActType >= 0 && iActType < ACT_TYPE_CNT ? s_apcActPrefixes[iActType] : nullptr;
}

char GetClassLetter(int32_t iClassIndex)
{
    // The mask drops the 256 or 512 added to the letter in m_iCode.
    return iClassIndex >= 0 && iClassIndex < CLASS_CNT ? char(g_akClassInfo[iClassIndex].m_iCode & 0xFF) : '\0';
}

int32_t GetClassIndexByLetter(char cLetter)
{
    // No class has the letter '\0' or '#', so both give CLASS_CNT.
    for (int32_t i = 0; i < CLASS_CNT; i++)
        if (GetClassLetter(i) == cLetter)
            return i;
    return CLASS_CNT;
}

char GetParentClassLetter(char cLetter)
{
    // The cast matters where char is signed: a character above 127 would otherwise become a
    // negative index.
    return s_kClassLine[static_cast<uint8_t>(cLetter)];
}

const char* GetModelCode(int32_t iClassIndex, int32_t iGender)
{
    // Bad input gives an empty string, not the null that the name lookups in this file return. As
    // an example of good input, class 7 with gender 1 has root 2 and gives "hef".
    if (iClassIndex < 0 || iClassIndex >= CLASS_CNT || iGender < 0 || iGender > 1)
        return "";
    return s_apcModelCodes[iGender][g_akClassInfo[iClassIndex].m_iRoot];
}

bool IsClassInLineage(char cClass, char cRequired)
{
    // The class line is at most two steps deep; the bound only guards the loop.
    for (int i = 0; i < 8 && cClass != '#'; i++)
    {
        // Tested before climbing, so a class belongs to its own lineage. 'G' with required 'W'
        // climbs once and succeeds; 'W' with required 'G' reaches '#' and fails.
        if (cClass == cRequired)
            return true;
        cClass = GetParentClassLetter(cClass);
    }
    return false;
}

bool HasClassInLineage(char cClass, const char* pcLetters)
{
    // Null and an empty list both give false, so a caller for whom an empty list means "no
    // restriction" must test for that first.
    if (!pcLetters)
        return false;
    for (const char* pc = pcLetters; *pc; pc++)
        if (IsClassInLineage(cClass, *pc))
            return true;
    return false;
}

bool HasAnyClassInLineage(const char* pcClasses, const char* pcLetters)
{
    if (!pcClasses)
        return false;
    // One matching pair is enough: "GM" against "N" is true, because 'M' has the parent 'N'.
    for (const char* pc = pcClasses; *pc; pc++)
        if (HasClassInLineage(*pc, pcLetters))
            return true;
    return false;
}

const char* GetSkillTypeName(int32_t iSkillType)
{
    static const char* const s_apcNames[] = {"Active", "Passive", "Toggle", " "};
    // Index 3 is a valid entry that holds a single space; only values outside 0 to 3 give null.
    return iSkillType >= 0 && iSkillType < 4 ? s_apcNames[iSkillType] : nullptr;
}

bool IsSameCampSide(int32_t iCampCodeA, int32_t /*iCampIdA*/, int32_t iCampCodeB)
{
    // Must come before the neutral test, or CAMP_NONE paired with CAMP_NEUTRAL would count as the
    // same side.
    if (iCampCodeA == CAMP_NONE || iCampCodeB == CAMP_NONE)
        return false;
    if (iCampCodeA == CAMP_NEUTRAL || iCampCodeB == CAMP_NEUTRAL)
        return true;
    // Compares sides only and is not the opposite of IsHostile: two different low codes are on the
    // same side, yet CampRule makes them hostile.
    return (iCampCodeA > CAMP_SIDE_LIMIT) == (iCampCodeB > CAMP_SIDE_LIMIT);
}

bool IsHostile(int32_t iCampCodeA, int32_t iCampIdA, int32_t iCampCodeB, int32_t iCampIdB, int32_t iAreaType,
               int32_t iPvpStateB, bool bInParty, bool bIsPet, bool bExtra)
{
    // The camp tests come before the area type, so they hold in every area: a neutral and a
    // non-neutral camp are hostile even in area 10, where all other pairs are not.
    if (iCampCodeA == CAMP_NONE || iCampCodeB == CAMP_NONE)
        return false;
    if (iCampCodeA == CAMP_NEUTRAL)
        return iCampCodeB != CAMP_NEUTRAL;
    if (iCampCodeB == CAMP_NEUTRAL)
        return true;

    // In these areas the PvP state, party, pet and extra flags have no influence.
    if (iAreaType >= 0 && iAreaType <= 7)
        return CampRule(iCampCodeA, iCampIdA, iCampCodeB, iCampIdB);
    switch (iAreaType)
    {
    case 8:
        if (iPvpStateB > 9 || iPvpStateB < 0)
            return false;
        // State 8 replaces the camp rule: everyone is hostile except pets and members of the same
        // team. A team needs two high codes and equal ids other than 0, so two actors with id 0
        // still fight.
        if (iPvpStateB == 8)
        {
            if (bIsPet)
                return false;
            const bool bSameTeam = iCampCodeA > CAMP_SIDE_LIMIT && iCampCodeB > CAMP_SIDE_LIMIT && iCampIdA != 0 &&
                                   iCampIdA == iCampIdB && int64_t(iCampIdA) + int64_t(iCampIdB) != 0;
            return !bSameTeam;
        }
        return CampRule(iCampCodeA, iCampIdA, iCampCodeB, iCampIdB);
    case 9:
        if (iPvpStateB < 0 || iPvpStateB > 9)
            return false;
        if (iPvpStateB <= 8)
            return CampRule(iCampCodeA, iCampIdA, iCampCodeB, iCampIdB);
        // Reached only with state 9. The camp codes no longer count, so even equal codes are
        // hostile unless a flag is set or both share an id other than 0.
        return !(bIsPet || bExtra || bInParty || (iCampIdA != 0 && iCampIdA == iCampIdB));
    case 11:
        // Unlike the cases above, an id of 0 has no special meaning here: two actors with id 0
        // have equal ids and are not hostile.
        return iCampCodeA != iCampCodeB && !bInParty && iCampIdA != iCampIdB;
    default: // 10, above 11 and negative
        return false;
    }
}

const char* GetActorDummyName(int32_t iIndex)
{
    // Built once at the first call and never changed, so the returned pointers stay valid while
    // the program runs. ACTOR_DUMMY_CNT must not exceed the list's length, or FillActorDummyCombo
    // would send null as a name.
    static const std::vector<std::string> s_kNames = MakeActorDummies();
    return iIndex >= 0 && size_t(iIndex) < s_kNames.size() ? s_kNames[size_t(iIndex)].c_str() : nullptr;
}

const char* GetShipDummyName(int32_t iIndex)
{
    // Cached like the actor list, with the same tie between its length and SHIP_DUMMY_CNT.
    static const std::vector<std::string> s_kNames = MakeShipDummies();
    return iIndex >= 0 && size_t(iIndex) < s_kNames.size() ? s_kNames[size_t(iIndex)].c_str() : nullptr;
}

const char* GetNpcJobKey(int32_t iJob)
{
    // The index is the job number. Jobs 26 to 29 repeat the keys of 9, 11, 10 and 19, so a key
    // can't be turned back into one job.
    static const char* const s_apcKeys[NPC_JOB_COUNT] = {"PORT_NPC",
                                                         "BANK_NPC",
                                                         "DOCKYARD_NPC",
                                                         "GROCERYSHOP_NPC",
                                                         "ACCESSORYSHOP_NPC",
                                                         "WEAPONSHOP_NPC",
                                                         "ARMORSHOP_NPC",
                                                         "TRADINGSHOP_NPC",
                                                         "SMITHYSHOP_NPC",
                                                         "BENTURERGUILDMASTER_NPC",
                                                         "MERCHANTGUILDMASTER_NPC",
                                                         "SOLDIERGUILDMASTER_NPC",
                                                         "BAR_NPC",
                                                         "PETSHOP_NPC",
                                                         "CITYMANAGER_NPC",
                                                         "DRESSROOM_NPC",
                                                         "LORD_NPC",
                                                         "RESIDENT_NPC",
                                                         "GUARD_NPC",
                                                         "SOULARCHMASTER_NPC",
                                                         "NO_OCCUPATION",
                                                         "FREEMARKET_NPC",
                                                         "GUILDMASTER_NPC",
                                                         "EVENT_NPC",
                                                         "RETURNLANDSTONE_NPC",
                                                         "RETURNSEASTONE_NPC",
                                                         "BENTURERGUILDMASTER_NPC",
                                                         "SOLDIERGUILDMASTER_NPC",
                                                         "MERCHANTGUILDMASTER_NPC",
                                                         "SOULARCHMASTER_NPC",
                                                         "PORTSTRUGGLE_NPC",
                                                         "ACCOUNTANT_NPC",
                                                         "TOWER_NPC",
                                                         "GATEKEEPER_NPC",
                                                         "GUILDTOWER_NPC",
                                                         "GUILDGUARDIAN_NPC",
                                                         "GUILDGUARDTOWER_NPC",
                                                         "GUILDWAROBJ_NPC"};
    return iJob >= 0 && iJob < NPC_JOB_COUNT ? s_apcKeys[iJob] : nullptr;
}
