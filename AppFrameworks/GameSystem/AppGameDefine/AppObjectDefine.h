// AppObjectDefine: object-table types, act types, the 21 character classes with their class line and model
// codes, and the camp rules that decide whether one actor may attack another.
//
// Fixed tables only: nothing here reads a data table or a text (the localized class and ship names sit with the
// data tables). Every function is re-entrant. Out-of-range indexes give the "none" answer listed per function.
#pragma once

#include <cstdint>

// The object-table type of a world object and of its character tables (8: skill objects).
enum OBJ_TBL_TYPE : int32_t
{
    obj_tbl_player = 0,
    obj_tbl_monster = 1,
    obj_tbl_merchant = 2,
    obj_tbl_pet = 3,
    obj_tbl_guard = 4,
    obj_tbl_citizen = 5,
    obj_tbl_dropitem = 6,
    obj_tbl_lootitem = 7,
    obj_tbl_object = 8,
    obj_tbl_gwobject = 9,
    OBJ_TBL_CNT = 10, // character tables by type 0-9 (none for 6 and 7)
    no_object_type = 10
};

// The act type of a skill or action; 2-10 have tables, 12 is none. Types without a name of their own go by
// their number.
enum ACT_TYPE : int32_t
{
    act_type_ph = 0,
    act_type_sp = 1,
    act_type_skill = 2,
    act_type_mskill = 6,
    act_type_npc_skill = 9,
    ACT_TYPE_CNT = 12
};
constexpr int32_t ACT_TYPE_FIRST_TABLE = 2;
constexpr int32_t ACT_TYPE_LAST_TABLE = 10;
constexpr int32_t ACT_TYPE_TABLE_CNT = 9;

// By the code's first two characters: "pl" 0, "mt" 1, "pe" 3, "gu" 4, "me" 2, "cz" 5, "sk" 8, "gw" 9; 10 for
// anything else (and for null).
int32_t GetObjTblTypeByCode(const char* pcCode);
// 1 for players, 2 for monsters, 0 for every other type.
int32_t GetActorCategoryCode(int32_t iObjTblType);
// The act type of the first row whose prefix equals the code's first two characters (types 0 and 1 have an
// empty prefix, so an empty code gives 0); 12 when none does or for null.
int32_t GetActTypeByCode(const char* pcCode);
// The two-letter skill-code prefix of an act type ("" for 0 and 1), or null outside 0-11.
const char* GetActTypePrefix(int32_t iActType);

// One character class.
struct CAppClassInfo
{
    int32_t m_iIndex;
    const char* m_pcNameKey; // string-table key of the class name
    int32_t m_iCode;         // tier * 256 + class letter
    int32_t m_iRoot;         // first-tier class the line starts from
    int32_t m_iParent;       // CLASS_CNT: none
    const char* m_pcQuest;   // class-change quest code, "#" for none
};
constexpr int32_t CLASS_CNT = 21;
extern const CAppClassInfo g_akClassInfo[CLASS_CNT];

// The letter of a class (the low byte of its code), or '\0' outside 0-20.
char GetClassLetter(int32_t iClassIndex);
// 'W' 0, '$' 1, 'E' 2, 'N' 3, 'S' 4, 'G' 5, 'D' 6, 'B' 7, 'H' 8, 'M' 9, 'K' 10, 'P' 11, 'A' 12, '0'-'7' 13-20;
// 21 for any other letter.
int32_t GetClassIndexByLetter(char cLetter);
// The parent letter of a class letter in the class line, '#' for none.
char GetParentClassLetter(char cLetter);
// The model code of the class's root class and the gender ("hwm" ...), or "" outside the table.
const char* GetModelCode(int32_t iClassIndex, int32_t iGender);
// True when cRequired is cClass or, following the class line upward, one of its parents.
bool IsClassInLineage(char cClass, char cRequired);
// True when IsClassInLineage holds for any letter of pcLetters.
bool HasClassInLineage(char cClass, const char* pcLetters);
// True when any letter of pcClasses passes HasClassInLineage with pcLetters.
bool HasAnyClassInLineage(const char* pcClasses, const char* pcLetters);
// "Active", "Passive", "Toggle", " " for skill types 0-3; null otherwise.
const char* GetSkillTypeName(int32_t iSkillType);

// Camp codes: 0 none, 2 neutral, up to 10000 one side, above 10000 the other. Camp ids: team numbers, 0 none.
constexpr int32_t CAMP_NONE = 0;
constexpr int32_t CAMP_NEUTRAL = 2;
constexpr int32_t CAMP_SIDE_LIMIT = 10000;

// False when either camp code is 0; true when both lie on the same side of 10000 or either is 2.
bool IsSameCampSide(int32_t iCampCodeA, int32_t iCampIdA, int32_t iCampCodeB);
// Whether the local actor A may attack B, by the camps, the area type of the map area A stands in, B's PvP
// state, whether B is in A's party or is A's pet, and the extra flag that spares B in free-for-all areas.
bool IsHostile(int32_t iCampCodeA, int32_t iCampIdA, int32_t iCampCodeB, int32_t iCampIdB, int32_t iAreaType,
               int32_t iPvpStateB, bool bInParty, bool bIsPet, bool bExtra);

// The attachment-point names the developer tools offer for actors (59) and ships (41).
constexpr int32_t ACTOR_DUMMY_CNT = 59;
constexpr int32_t SHIP_DUMMY_CNT = 41;
const char* GetActorDummyName(int32_t iIndex);
const char* GetShipDummyName(int32_t iIndex);

// The string-table keys of the 38 NPC jobs (job titles and map markers); null outside 0-37.
constexpr int32_t NPC_JOB_COUNT = 38;
const char* GetNpcJobKey(int32_t iJob);
