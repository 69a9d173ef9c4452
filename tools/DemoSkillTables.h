// DemoSkillTables: the skill tables of the demo installation, written over a data-table folder the table skeleton
// wrote: the character skill table holds every "ck" code of the five class groups, the character spell table every
// "cp" code, the ship skill table the naval list's 44 codes, each code at levels 0 to MAX_LEVEL in consecutive rows
// (level 0 carries the group code itself, level n the code with its last two digits replaced by n), with a
// resource row of the same code and an icon per code. Every skill is active, admits any class ("#") and weapon
// ("X"), targets monsters, needs one skill point per level and no parent; the fishing skill "ck500000" is passive,
// and its level 1 carries the group code (its level 0 the code ending in MAX_LEVEL). The icons are cut from one
// solid-colour sheet per table.
//
// demoserver uses only the header's constant part (the demo character's skills and RowOf), so the skill list it
// sends names the rows the client loads. Writers report failure through their bool result. Main thread; not
// thread-safe (writes files).
#pragma once

#include <cstdint>
#include <string>

namespace DemoSkillTables
{
constexpr int32_t LEVELS = 4;
constexpr int32_t MAX_LEVEL = LEVELS - 1;
// The fishing skill, in every class group but one; the demo character learns it at level 1 (its group's 21st code).
constexpr const char* FISHING_SKILL_CODE = "ck500000";
// The skill table kinds written: land skills, land spells, ship skills.
constexpr int32_t FIRST_ACT_TYPE = 2;
constexpr int32_t LAST_ACT_TYPE = 4;
// The icon sheets' prefixes by act type (2, 3, 4) and their colours (red, green, blue, 0-255).
constexpr const char* ICON_PREFIXES[] = {"skc", "skp", "skn"};
constexpr uint8_t ICON_COLOURS[][3] = {{220, 170, 40}, {150, 70, 200}, {40, 150, 230}};
constexpr uint32_t ICON_SIZE = 32;
// The icon sheets of the demo's items (the table skeleton gives each item its code as its icon name, so the sheet
// is named by the code's first three letters): consumables, knives, pistols, orbs and crew; one row each.
constexpr const char* ITEM_ICON_PREFIXES[] = {"ci0", "wk0", "wg0", "wm0", "cw0"};
constexpr uint8_t ITEM_ICON_COLOURS[][3] = {
    {200, 60, 60}, {170, 170, 180}, {120, 90, 60}, {90, 110, 220}, {210, 150, 90}};

// The row of a code's level in its table.
constexpr uint16_t RowOf(int32_t iCodeIndex, int32_t iLevel)
{
    return static_cast<uint16_t>(iCodeIndex * LEVELS + iLevel);
}

// The demo character's class (its group's land codes lead the character skill table, in the group's order) and
// the skills it has learnt: act type, the code's index in its table, level. The demo server sends them as the
// download's skill block (slot numbers from 1 in this order); hudshot learns the same.
constexpr int32_t DEMO_CLASS = 0;
struct DemoSkill
{
    uint8_t m_ucActType;
    int32_t m_iCodeIndex;
    int32_t m_iLevel;
};
constexpr DemoSkill DEMO_SKILLS[] = {{2, 0, 1},  {2, 1, 2}, {2, 2, MAX_LEVEL}, {2, 3, 1}, {2, 6, 1},
                                     {2, 20, 1}, {4, 0, 1}, {4, 1, 2},         {4, 5, 1}};
// Skill points and reset points (land, sea) the demo character has.
constexpr int32_t DEMO_SKILL_POINTS[] = {3, 2};
constexpr int32_t DEMO_RESET_POINTS[] = {1, 1};
// The icon sheets of the ship slots: "def", the sheet of the slots' locked and empty marks ("def001" to "def003"),
// which also stands for any icon whose sheet is missing, and "sb0", the hulls' (the skeleton's hull codes); one row
// each, in the installation only.
constexpr const char* SHIP_ICON_PREFIXES[] = {"def", "sb0"};
constexpr uint8_t SHIP_ICON_COLOURS[][3] = {{210, 200, 70}, {70, 200, 190}};

// The pet skill table (act type 10): PET_SKILL_COUNT active pet skills "pk1NN001", one row each at level 1, with
// a resource row and an icon cut from one sheet of PET_ICON_COLOUR.
constexpr int32_t PET_ACT_TYPE = 10;
constexpr int32_t PET_SKILL_COUNT = 3;
constexpr const char* PET_ICON_PREFIX = "skt";
constexpr uint8_t PET_ICON_COLOUR[3] = {60, 200, 120};
// The sheet of the action and pet command bar's icons ("abn1" to "abn65": five rows), in the installation only.
constexpr const char* ACTION_ICON_PREFIX = "abn";
constexpr uint32_t ACTION_ICON_ROWS = 5;
constexpr uint8_t ACTION_ICON_COLOUR[3] = {200, 80, 200};
// The pet items of the skeleton's pet table become combat pets (form 2) of attack kind 0, so that a summoned demo
// pet shows its mini view, bars and stats.
constexpr int32_t DEMO_PET_FORM = 2;

// The codes of an act type's table in row order (empty for other act types).
int32_t GetCodeCount(int32_t iActType);
const char* GetCode(int32_t iActType, int32_t iIndex);
// The index of a code in its table, -1 when the table does not hold it.
int32_t CodeIndexOf(int32_t iActType, const char* pcCode);

// The tool dialogs' skill list of a class group ("[SKILLCOUNT] Count", "[SKILLINDEX] INDEX_n" and "INDEX_n_ACTTYPE"):
// the group's land skill and spell codes in the group's order, as the tables hold them.
std::string ClassSkillList(int32_t iGroup);
// The demo classes 0-3 (the skeleton's class records, one per class group 0-3): the letter each record carries as
// its name, by which the skill tool chooses the class's skill-list file, and that file in the setting folder, which
// holds the group's skill list. The string table names the letters for the community window.
constexpr int32_t DEMO_CLASS_COUNT = 4;
constexpr const char* DEMO_CLASS_LETTERS[DEMO_CLASS_COUNT] = {"W", "P", "E", "N"};
constexpr const char* DEMO_CLASS_SKILL_LISTS[DEMO_CLASS_COUNT] = {"hwSkill.ini", "hpSkill.ini", "heSkill.ini",
                                                                  "hnSkill.ini"};

// Writes the three skill tables, the pet skill table and their resource tables into the data-table folder (which
// the skeleton wrote).
bool Write(const std::string& kDataTableFolder);
// Writes the icon sheets (the pet skills' and the demo items' too) into the icon folder, at the icon size and at 20
// pixels.
bool WriteIcons(const std::string& kIconFolder);
// Writes the ship slots' and the action bar's icon sheets into the icon folder, at the icon size and at 20 pixels.
bool WriteShipIcons(const std::string& kIconFolder);
// Makes every row of the skeleton's pet item table in the data-table folder a combat pet (DEMO_PET_FORM); false
// when the table is missing, malformed or cannot be written.
bool MarkCombatPets(const std::string& kDataTableFolder);
// Names the class records 0 to DEMO_CLASS_COUNT-1 of the data-table folder's class table by their letters; false
// when the table is missing, malformed, lacks one of the records or cannot be written.
bool NameDemoClasses(const std::string& kDataTableFolder);
} // namespace DemoSkillTables
