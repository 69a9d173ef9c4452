// AppClassRules: localized class and ship names from the string table, and the skill checks that read
// skill-action records. Names are composed into bounded static buffers, valid until the next call of the same
// function; main thread only.
#pragma once

#include <cstdint>

struct CAppSkillActionRecord;

// The string-table text of the class's name key; "" for an index outside 0-20. (It overloads the platform's
// window-class GetClassName.)
const char* GetClassName(int32_t iClassIndex);
// With fewer letters than iLimit: the localized names of the letters' classes joined by "," (letters naming no
// class passed over); otherwise the localized "CLASSUNKNOW".
const char* GetClassNames(const char* pcLetters, int32_t iLimit);
// The localized names of the sizes "S", "M", "B", "G" the text contains, in that order, joined by ","; the
// localized "CLASSUNKNOW" for a text containing "SMBG".
const char* GetShipSizeNames(const char* pcLetters);
// By the first of "A", "R", "G", "H", "M" the text contains: the localized ship class; "" for "#"; else
// "WRONG SHIP CLASS".
const char* GetShipClassName(const char* pcClass);

// True when the record's "사용직업1" holds '#' or a letter in the class line of the class.
bool CanClassUseSkill(const CAppSkillActionRecord* pkRecord, int32_t iClassIndex);
// False for a null record or a land or sea level below the record's learnable level (-1: no limit).
bool CanLearnSkillAtLevel(int32_t iLandLevel, int32_t iSeaLevel, const CAppSkillActionRecord* pkRecord);
// 2 for a null record, 0 for the line ("계열") 2, else 1.
int32_t GetSkillEffectGroup(const CAppSkillActionRecord* pkRecord);
// The bullets a skill uses: 0 when its weapon type begins with 'X'; otherwise the product of "공격모션횟수" over
// each of its two instant codes in the bullet set (starting from 1, so a skill with no such code needs 1).
int32_t GetSkillBulletCount(const CAppSkillActionRecord* pkRecord);
