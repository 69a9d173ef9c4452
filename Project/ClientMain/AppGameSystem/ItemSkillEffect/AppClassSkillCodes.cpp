/*
 * Holds one fixed list of skill codes per class row and answers bounds-checked lookups into them.
 * A small row table pairs each list with its length, so lists of different sizes can be read by
 * row and index. GetCode relies on GetCount for its range check, which covers both a bad row and a
 * bad index.
 */
#include "AppClassSkillCodes.h"

#include <iterator>

namespace
{
// Position is the index GetCode takes, so inserting or reordering a code shifts what callers get
// for every later index. A code need not belong to one row: "ck500000" sits at index 20 here, 16
// in the explorer list and 19 in the last two.
const char* const s_apcWarrior[] = {"ck003900", "ck000100", "ck000400", "ck004600", "ck004700", "ck004200",
                                    "ck004400", "ck000000", "ck004000", "ck004100", "ck004800", "ck004500",
                                    "ck004300", "ck000500", "ck000200", "ck000300", "ck005100", "ck005000",
                                    "ck004900", "ck000600", "ck500000", "ck008900", "ck007500", "ck007600",
                                    "ck007000", "ck007100", "ck007400", "ck007800", "ck007700", "ck007200"};
const char* const s_apcPirate[] = {"ck001600", "ck001700", "ck002100", "ck002000", "ck002200", "ck001900", "ck001800"};
const char* const s_apcExplorer[] = {"ck000700", "ck005200", "ck000800", "ck005300", "ck001000", "ck005800",
                                     "ck000900", "ck001100", "ck005900", "ck001200", "ck005400", "ck001500",
                                     "ck005600", "ck005700", "ck001300", "ck005500", "ck500000", "ck008800",
                                     "ck008400", "ck008500", "ck008300", "ck007900", "ck008000", "ck008100",
                                     "ck008600", "ck008700", "ck009000", "ck009100", "ck009200"};
const char* const s_apcNobility[] = {"cp007000", "cp002300", "cp006800", "cp002400", "cp006200", "cp002600",
                                     "cp006000", "cp003000", "cp006100", "cp006500", "cp002500", "cp002800",
                                     "cp006600", "cp002900", "cp006300", "cp006700", "cp002700", "cp006900",
                                     "cp006400", "ck500000", "cp008500", "cp008600", "cp008300", "cp008200",
                                     "cp008400", "cp008900", "cp009100", "cp008800", "cp008700", "cp010200"};
const char* const s_apcSoularch[] = {"cp003100", "cp003500", "cp007700", "cp007600", "cp007400", "cp003200",
                                     "cp008000", "cp007100", "cp007800", "cp003800", "cp003600", "cp003400",
                                     "cp003700", "cp003300", "cp007900", "cp007300", "cp007500", "cp007200",
                                     "cp008100", "ck500000", "cp009500", "cp009600", "cp009200", "cp009300",
                                     "cp009400", "cp009700", "cp010100", "cp009800", "cp009900", "cp010300"};

struct ClassCodeRow
{
    const char* const* m_ppcCodes;
    int32_t m_iCount;
};
// Listed in row-number order, since the row number indexes this array directly. The lengths come
// from std::size, so a list can grow without a count to update.
const ClassCodeRow s_akRows[AppClassSkillCodes::ROW_COUNT] = {{s_apcWarrior, int32_t(std::size(s_apcWarrior))},
                                                              {s_apcPirate, int32_t(std::size(s_apcPirate))},
                                                              {s_apcExplorer, int32_t(std::size(s_apcExplorer))},
                                                              {s_apcNobility, int32_t(std::size(s_apcNobility))},
                                                              {s_apcSoularch, int32_t(std::size(s_apcSoularch))}};
} // namespace

int32_t AppClassSkillCodes::GetCount(int32_t iRow)
{
    return iRow >= 0 && iRow < ROW_COUNT ? s_akRows[iRow].m_iCount : 0;
}

const char* AppClassSkillCodes::GetCode(int32_t iRow, int32_t iIndex)
{
    // GetCount gives 0 for a bad row, so no index passes and s_akRows is not read out of bounds.
    // Row 1 has 7 codes: index 6 gives "ck001800", index 7 gives null.
    return iIndex >= 0 && iIndex < GetCount(iRow) ? s_akRows[iRow].m_ppcCodes[iIndex] : nullptr;
}
