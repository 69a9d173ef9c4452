// The combat skill codes of each base class row (0 WARRIOR, 1 PIRATE, 2 EXPLORER, 3 NOBILITY, 4 SOULARCH), in the
// order the skill window places them and the effect preload reads their skill files. Read-only tables.
#pragma once

#include <cstdint>

namespace AppClassSkillCodes
{
constexpr int32_t ROW_COUNT = 5;
// The number of codes of a row; 0 outside 0-4.
int32_t GetCount(int32_t iRow);
// A row's code at the index; null outside the row.
const char* GetCode(int32_t iRow, int32_t iIndex);
} // namespace AppClassSkillCodes
