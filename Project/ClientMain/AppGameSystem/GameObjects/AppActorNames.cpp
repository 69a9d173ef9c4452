/*
 * Maps indexes to names and names to numbers through constant tables, most of it in service of
 * ParseAnimationId. That function splits a sequence name at underscores, looks the words up in the
 * NamedValue tables and adds their values to the trailing number. Find gives a position in a table
 * and Lookup gives the value stored there; both ignore case, while dummy names are compared
 * exactly. The tables are never modified, so the order and values of their entries are the only
 * thing the functions depend on.
 */
#include "AppActorNames.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "CAppStringTable.h"
#include "win32crt.h"

namespace
{
// The position is the index callers pass, so entries must not be reordered: swing00 is 5, impact00
// is 10, l_impact00 is 15, r_impact00 is 25 and dash00 is 39. With too few names for the declared
// count the tail would be null pointers.
const char* const s_apcTextKeys[TEXT_KEY_NAME_COUNT] = {"start",
                                                        "end",
                                                        "morph: left_foot_down",
                                                        "morph: right_foot_down",
                                                        "center_foot",
                                                        "swing00",
                                                        "swing01",
                                                        "swing02",
                                                        "swing03",
                                                        "swing04",
                                                        "impact00",
                                                        "impact01",
                                                        "impact02",
                                                        "impact03",
                                                        "impact04",
                                                        "l_impact00",
                                                        "l_impact01",
                                                        "l_impact02",
                                                        "l_impact03",
                                                        "l_impact04",
                                                        "l_impact05",
                                                        "l_impact06",
                                                        "l_impact07",
                                                        "l_impact08",
                                                        "l_impact09",
                                                        "r_impact00",
                                                        "r_impact01",
                                                        "r_impact02",
                                                        "r_impact03",
                                                        "r_impact04",
                                                        "r_impact05",
                                                        "r_impact06",
                                                        "r_impact07",
                                                        "r_impact08",
                                                        "r_impact09",
                                                        "l_ton",
                                                        "l_toff",
                                                        "r_ton",
                                                        "r_toff",
                                                        "dash00",
                                                        "dash01",
                                                        "dash02",
                                                        "dash03",
                                                        "dash04",
                                                        "dash05",
                                                        "dash06",
                                                        "dash07",
                                                        "dash08",
                                                        "dash09",
                                                        "result00",
                                                        "shot00"};

// The first five entries must stay in step with the DUMMY_ constants in the header. "fire1" stands
// at both 8 and 9, so a search by name stops at 8 and index 9 is reached only by number.
const char* const s_apcDummies[DUMMY_NAME_COUNT] = {
    "head",     "camera",   "damage",   "buff",     "center",   "center_foot", "R_foot", "L_foot",   "fire1",
    "fire1",    "R_hand01", "R_hand02", "R_hand03", "R_hand04", "R_hand05",    "L_hand", "L_hand01", "L_hand02",
    "L_hand03", "L_hand04", "L_hand05", "head01",   "head02",   "head03",      "head04", "head05",   "head06",
    "head07",   "head08",   "head09",   "head10",   "head11",   "head12",      "head13", "head14",   "head15",
    "head16",   "head17",   "head18",   "head19",   "head20",   "head21",      "head22", "head23",   "head24",
    "leg01",    "leg02",    "leg03",    "leg04",    "foot01",   "foot02",      "foot03", "foot04",   "foot05",
    "foot06",   "foot07",   "foot08",   "R_fire",   "L_fire"};

// These are string table keys, not display texts, and the position is the action type. The
// spelling, SITDAWN included, takes part in the lookup, so changing it here alone would ask for a
// different key.
const char* const s_apcActionKeys[] = {"SITDAWN",
                                       "ATTACK",
                                       "PICKUP",
                                       "NEXTTARGET",
                                       "SELECTWEAPONSET1",
                                       "SELECTWEAPONSET2",
                                       "SELECTWEAPONSET3",
                                       "TOGGLEFISHING",
                                       "PET_UI_ACTION_ORDER_ATTACK",
                                       "PET_UI_ACTION_ORDER_PULL_OUT",
                                       "PET_UI_ACTION_ORDER_STANDBY",
                                       "PET_UI_ACTION_ORDER_SKILL1",
                                       "PET_UI_ACTION_ORDER_SKILL2",
                                       "PET_UI_ACTION_ORDER_SKILL3",
                                       "PET_UI_ACTION_ORDER_SKILL4",
                                       "PET_UI_ACTION_ORDER_SKILL5",
                                       "PET_UI_AI_PASSIVE",
                                       "PET_UI_AI_BATTLE",
                                       "PET_AI_AUTO_LOOTING",
                                       "PET_UI_AI_DEFENSE",
                                       "PET_UI_AI_AGGRESSIVE",
                                       "PET_CALL",
                                       "PET_RECALL"};

struct NamedValue
{
    const char* m_pcName;
    int32_t m_iValue;
};

// Both the value and the position matter: weapon-first names add the value, while "skill_N_weapon"
// names add the position. Reordering the rows would change the skill ids even if the values stayed
// the same.
const NamedValue s_akWeapons[] = {{"hand", 0},      {"dagger", 1000}, {"sword", 2000},
                                  {"tsword", 3000}, {"cariad", 4000}, {"tpistol", 5000},
                                  {"rifle", 6000},  {"dsword", 7000}, {"rapier", 8000}};
// Values are spaced by 10, which leaves room for the numbers 0 to 9 after each action. A larger
// number runs into the next action: "walk_12" gives 22, the same id as "run_2".
const NamedValue s_akActions[] = {{"idle", 0},        {"walk", 10},       {"run", 20},        {"damage", 30},
                                  {"die", 40},        {"sit", 50},        {"rest", 60},       {"stand", 70},
                                  {"pick", 80},       {"astay", 100},     {"attack", 110},    {"rebirth", 120},
                                  {"criattack", 130}, {"knockback", 140}, {"knockdown", 150}, {"rise", 160},
                                  {"bstep", 170},     {"jumpup", 180},    {"jumpdown", 190},  {"jumpland", 200}};
// Consulted only for names that start with a weapon: "dagger_smile_01" gives 1000 + 10010 + 1 =
// 11011, while "smile_01" alone is refused.
const NamedValue s_akEmotes[] = {
    {"greet", 10000},   {"smile", 10010},     {"sad", 10020},          {"handclap", 10030},   {"happy", 10040},
    {"angry", 10050},   {"affirm", 10060},    {"denial", 10070},       {"knee", 10080},       {"dance", 10090},
    {"shame", 10100},   {"tempt", 10110},     {"pray", 10120},         {"salute", 10130},     {"bow", 10140},
    {"victory", 10150}, {"question", 10160},  {"support", 10170},      {"shout", 10180},      {"insult", 10190},
    {"shy", 10200},     {"breakdown", 10210}, {"reflectstart", 10220}, {"reflecting", 10230}, {"reflectend", 10240}};
const NamedValue s_akFishing[] = {{"fstart", 40000},   {"fidle", 40010},    {"fpull", 40020},
                                  {"fsuccess", 40030}, {"ffailure", 40040}, {"fwait", 40050}};
const NamedValue s_akCasting[] = {{"spell", 300}, {"cast", 310}};
const NamedValue s_akSkill[] = {{"skill", 30000}};
// Consulted only for two-part names. The values overlap those of the action table, so "bwind_1"
// and "walk_1" both give 11. The forms with 00 are separate entries because Find compares whole
// words.
const NamedValue s_akSea[] = {{"fwind00", 50}, {"fwind", 50},   {"bwind00", 10}, {"bwind", 10}, {"lwind00", 20},
                              {"lwind", 20},   {"rwind00", 30}, {"rwind", 30},   {"die00", 40}, {"die", 40}};

// Taking the array by reference lets the compiler supply N, so a table can grow without a count to
// maintain. The result is a position, or -1 when no name matches.
template <size_t N> int32_t Find(const NamedValue (&akTable)[N], const std::string& kName)
{
    for (size_t i = 0; i < N; ++i)
        if (_stricmp(akTable[i].m_pcName, kName.c_str()) == 0)
            return static_cast<int32_t>(i);
    return -1;
}

// iValue is written only on a match, so a chain of calls joined by || ends with the value from the
// first table that knows the name.
template <size_t N> bool Lookup(const NamedValue (&akTable)[N], const std::string& kName, int32_t& iValue)
{
    const int32_t iIndex = Find(akTable, kName);
    if (iIndex < 0)
        return false;
    iValue = akTable[iIndex].m_iValue;
    return true;
}

// A number as the text-to-integer conversion reads it; "0"-like texts count only when they hold a '0' or '-'.
bool ParseNumber(const std::string& kText, int32_t& iValue)
{
    iValue = std::atoi(kText.c_str());
    // atoi gives 0 both for a real zero and for text without a number, and the search tells them
    // apart: "00" passes as 0, "abc" fails. It looks anywhere in the text, so "x0" passes as 0
    // too, and "7x" passes as 7.
    return iValue != 0 || kText.find_first_of("0-") != std::string::npos;
}
} // namespace

// The result points to a string literal, so the caller never frees it and it stays valid for the
// whole run.
const char* GetTextKeyName(int32_t iIndex)
{
    return iIndex >= 0 && iIndex < TEXT_KEY_NAME_COUNT ? s_apcTextKeys[iIndex] : nullptr;
}

const char* GetDummyName(int32_t iIndex)
{
    return iIndex >= 0 && iIndex < DUMMY_NAME_COUNT ? s_apcDummies[iIndex] : nullptr;
}

int32_t FindDummyIndex(const char* pcName)
{
    if (!pcName)
        return -1;
    // The forward scan decides which index a repeated name gets. Case counts, so "r_foot" does not
    // find "R_foot".
    for (int32_t i = 0; i < DUMMY_NAME_COUNT; ++i)
        if (std::strcmp(s_apcDummies[i], pcName) == 0)
            return i;
    return -1;
}

const char* GetActionText(int32_t iActionType)
{
    // The limit comes from the array itself, so appending a key extends the accepted range without
    // another change.
    constexpr int32_t iCount = static_cast<int32_t>(sizeof(s_apcActionKeys) / sizeof(s_apcActionKeys[0]));
    if (iActionType < 0 || iActionType >= iCount)
        return "NO ACTION";
    return CAppStringTable::Get()->GetString(s_apcActionKeys[iActionType]);
}

// The number of non-empty parts selects the form, and the first word then separates the two
// three-part forms. iId is assigned only just before a successful return, so callers can keep a
// default in it.
bool ParseAnimationId(const char* pcName, int32_t& iId)
{
    if (!pcName)
        return false;
    // Parts between '_' characters; empty parts are skipped. At most three are kept (a fourth fails the name).
    std::string akParts[3];
    int32_t iParts = 0;
    const char* pcAt = pcName;
    // The loop also ends cleanly after a trailing underscore, because pcAt then points at the
    // terminator. "walk__01_" therefore has the same two parts as "walk_01".
    while (*pcAt)
    {
        const char* pcEnd = std::strchr(pcAt, '_');
        const size_t uiLength = pcEnd ? static_cast<size_t>(pcEnd - pcAt) : std::strlen(pcAt);
        if (uiLength > 0)
        {
            // The count is tested before the part is stored, which keeps the index inside akParts.
            // Empty parts do not get here, so they never count towards the limit.
            if (iParts == 3 || uiLength > static_cast<size_t>(ANIMATION_NAME_PART_MAX))
                return false;
            akParts[iParts++].assign(pcAt, uiLength);
        }
        if (!pcEnd)
            break;
        pcAt = pcEnd + 1;
    }
    int32_t iHead = 0;
    int32_t iNumber = 0;
    if (iParts == 2)
    {
        // The tables are tried in order and the first match wins. "die" is in both the action and
        // the sea table, with 40 in each, so the order does not affect its id.
        if (!Lookup(s_akActions, akParts[0], iHead) && !Lookup(s_akCasting, akParts[0], iHead) &&
            !Lookup(s_akSkill, akParts[0], iHead) && !Lookup(s_akSea, akParts[0], iHead))
            return false;
        if (!ParseNumber(akParts[1], iNumber))
            return false;
        // "walk_02" gives 10 + 2 = 12 and "spell_01" gives 300 + 1 = 301.
        iId = iHead + iNumber;
        return true;
    }
    if (iParts != 3)
        return false;
    int32_t iWeapon = 0;
    // Once the first part is a weapon, this block decides the result and the skill form below is
    // not tried. "skill" is not a weapon name, so the two forms cannot clash.
    if (Lookup(s_akWeapons, akParts[0], iWeapon))
    {
        if (!Lookup(s_akActions, akParts[1], iHead) && !Lookup(s_akEmotes, akParts[1], iHead) &&
            !Lookup(s_akFishing, akParts[1], iHead) && !Lookup(s_akCasting, akParts[1], iHead))
            return false;
        if (!ParseNumber(akParts[2], iNumber))
            return false;
        // "sword_attack_03" gives 2000 + 110 + 3 = 2113.
        iId = iWeapon + iHead + iNumber;
        return true;
    }
    // In this form the number is in the middle and the weapon comes last.
    if (_stricmp(akParts[0].c_str(), "skill") == 0)
    {
        const int32_t iWeaponIndex = Find(s_akWeapons, akParts[2]);
        if (!ParseNumber(akParts[1], iNumber) || iWeaponIndex < 0)
            return false;
        // "skill_12_rifle" gives 30000 + 120 + 6 = 30126. The step of 10 keeps weapon positions 0
        // to 9 apart; an eleventh weapon would share ids with the next skill number.
        iId = 30000 + iNumber * 10 + iWeaponIndex;
        return true;
    }
    return false;
}
