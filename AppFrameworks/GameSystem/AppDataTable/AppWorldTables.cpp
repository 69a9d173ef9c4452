/*
 * Describes, as compile-time arrays, the columns expected in each of these data tables, and hands
 * each description out through one getter. CAppDataTable takes such a list together with a record
 * size: it finds a file column by name and type, but places it in memory by adding up the widths
 * of the entries before it. The order of an array is therefore the field order of its record
 * structure in AppWorldTables.h, and the two must change together. A column that the file lacks,
 * or has with another type, is no error: its field is left zero.
 */
#include "AppWorldTables.h"

#include "CAppTableColumnSpecList.h"

namespace
{
// Entry 0 is the code, which is part of the record head, so the body starts with entry 1.
// ColumnGroup(4, 10, 1) repeats the four entries after it ten times, numbered from 1, one whole
// group after the other: 대상맵1, 대상더미1, 가격1, 제목1, then 대상맵2.
constexpr CAppTableColumnDef s_akTravel[] = {
    {"코드", eColumnText12},   {"맵코드", eColumnText12}, {"더미코드", eColumnText32}, {"npc코드", eColumnText12},
    {"선택여부", eColumnBool}, ColumnGroup(4, 10, 1),     {"대상맵%d", eColumnText12}, {"대상더미%d", eColumnText32},
    {"가격%d", eColumnInt},    {"제목%d", eColumnText32}};
// Counts the expanded columns, column 0 included: 5 single ones + 4 * 10 = 45.
static_assert(TableColumnCount(s_akTravel) == 45);
// Catches a missing field or a wrong width. Two exchanged fields of the same width still pass, so
// the order has to be compared by eye.
static_assert(sizeof(CAppTravelRecord) == TableRecordSize(s_akTravel));

// 섬_1 to 섬_10 fill m_aacIslands[0] to [9]; the record takes 16 + 32 + 10 * 12 = 168 bytes.
constexpr CAppTableColumnDef s_akCommerceIslandGroup[] = {
    {"무역섬분류코드", eColumnText12}, {"이름", eColumnText32}, ColumnGroup(1, 10, 1), {"섬_%d", eColumnText12}};
static_assert(TableColumnCount(s_akCommerceIslandGroup) == 12);
static_assert(sizeof(CAppCommerceIslandGroupRecord) == TableRecordSize(s_akCommerceIslandGroup));

// Two columns but a single body field, because the code is already in the head: 16 + 32 = 48
// bytes.
constexpr CAppTableColumnDef s_akCommerceGoodsGroup[] = {{"코드", eColumnText12}, {"무역품그룹이름", eColumnText32}};
static_assert(TableColumnCount(s_akCommerceGoodsGroup) == 2);
static_assert(sizeof(CAppCommerceGoodsGroupRecord) == TableRecordSize(s_akCommerceGoodsGroup));

// The group number stands inside the name, before a fixed last digit. Group 11 gives Value111,
// Value112 and Value113, which land in m_aaiValues[10].
constexpr CAppTableColumnDef s_akEtc[] = {{"코드", eColumnText12}, {"이름", eColumnText32},  {"Max", eColumnInt},
                                          ColumnGroup(3, 30, 1),   {"Value%d1", eColumnInt}, {"Value%d2", eColumnInt},
                                          {"Value%d3", eColumnInt}};
static_assert(TableColumnCount(s_akEtc) == 93);
static_assert(sizeof(CAppEtcRecord) == TableRecordSize(s_akEtc));

// The last two columns are equally wide, so exchanging them would pass both checks below and
// silently swap the two codes in memory.
constexpr CAppTableColumnDef s_akWorldMapIslandGroup[] = {
    {"코드", eColumnText12}, {"이름", eColumnText32}, {"분류코드", eColumnText12}, {"타입코드", eColumnText12}};
static_assert(TableColumnCount(s_akWorldMapIslandGroup) == 4);
static_assert(sizeof(CAppWorldMapIslandGroupRecord) == TableRecordSize(s_akWorldMapIslandGroup));

// The first four columns equal those of s_akWorldMapIslandGroup; the fifth adds 12 bytes at the
// end, 84 in all.
constexpr CAppTableColumnDef s_akWorldMapAreaGroup[] = {{"코드", eColumnText12},
                                                        {"이름", eColumnText32},
                                                        {"분류코드", eColumnText12},
                                                        {"타입코드", eColumnText12},
                                                        {"스트링코드", eColumnText12}};
static_assert(TableColumnCount(s_akWorldMapAreaGroup) == 5);
static_assert(sizeof(CAppWorldMapAreaGroupRecord) == TableRecordSize(s_akWorldMapAreaGroup));

// Written out without a ColumnGroup. The 0 and 1 of a situation must stay side by side, as each
// pair fills one [2][12] array: Attack1 is the fourth body column and lies at 16 + 3 * 12 = 52, in
// m_aacAttack[1].
constexpr CAppTableColumnDef s_akObjChat[] = {
    {"코드", eColumnText12},      {"Idle0", eColumnText12},   {"Idle1", eColumnText12},   {"Attack0", eColumnText12},
    {"Attack1", eColumnText12},   {"Damage0", eColumnText12}, {"Damage1", eColumnText12}, {"Critical0", eColumnText12},
    {"Critical1", eColumnText12}, {"Die0", eColumnText12},    {"Die1", eColumnText12},    {"ObjRegen0", eColumnText12},
    {"ObjRegen1", eColumnText12}};
static_assert(TableColumnCount(s_akObjChat) == 13);
static_assert(sizeof(CAppObjChatRecord) == TableRecordSize(s_akObjChat));

// Numbered from 0, so the number in a name is also the index into m_akSteps. A step takes 36 bytes
// and step n starts at 20 + 36 * n; step 9 runs from 344 to 380, the end of the record.
constexpr CAppTableColumnDef s_akFusionCost[] = {
    {"코드", eColumnText12},        {"아이템레벨", eColumnInt}, ColumnGroup(7, 10, 0),       {"옵션수%d", eColumnInt},
    {"겔트%d", eColumnInt},         {"확률%d", eColumnInt},     {"아이템%d", eColumnText12}, {"개수%d", eColumnInt},
    {"옵션삭제확률%d", eColumnInt}, {"삭제방식%d", eColumnInt}};
static_assert(TableColumnCount(s_akFusionCost) == 72);
static_assert(sizeof(CAppFusionCostRecord) == TableRecordSize(s_akFusionCost));

// The three bool columns take four bytes each, which puts 옵션코드0 at 16 + 32 + 12 = 60. The pairs
// are numbered 0 to 62.
constexpr CAppTableColumnDef s_akFusionOption[] = {
    {"코드", eColumnText12},   {"아이템명", eColumnText32}, {"가능유무", eColumnBool},     {"중복설정", eColumnBool},
    {"제어코드", eColumnBool}, ColumnGroup(2, 63, 0),       {"옵션코드%d", eColumnText12}, {"확률%d", eColumnInt}};
static_assert(TableColumnCount(s_akFusionOption) == 131);
static_assert(sizeof(CAppFusionOptionRecord) == TableRecordSize(s_akFusionOption));

// The group covers just the three entries after it. 강화소모gelt is a single column again and follows
// the fourth effect, at 52 + 4 * 20 = 132.
constexpr CAppTableColumnDef s_akUpgradeRule[] = {{"코드", eColumnText12},        {"이름", eColumnText32},
                                                  {"업그레이드레벨", eColumnInt}, ColumnGroup(3, 4, 0),
                                                  {"효과코드%d", eColumnInt},     {"연산자%d", eColumnText12},
                                                  {"효과값%d", eColumnFloat},     {"강화소모gelt", eColumnInt}};
static_assert(TableColumnCount(s_akUpgradeRule) == 16);
static_assert(sizeof(CAppUpgradeRuleRecord) == TableRecordSize(s_akUpgradeRule));

// The ten columns after the name are all four-byte integers, so their order here alone decides
// which field receives which value.
constexpr CAppTableColumnDef s_akUpgradeRuleType[] = {
    {"코드", eColumnText12},     {"이름", eColumnText32},        {"강화석MinLv", eColumnInt},
    {"강화석MaxLv", eColumnInt}, {"필요강화석개수", eColumnInt}, {"수정MinLv", eColumnInt},
    {"수정MaxLv", eColumnInt},   {"필요수정개수", eColumnInt},   {"리셋", eColumnInt},
    {"변화없음", eColumnInt},    {"아이템손실", eColumnInt},     {"재료소모", eColumnInt}};
static_assert(TableColumnCount(s_akUpgradeRuleType) == 12);
static_assert(sizeof(CAppUpgradeRuleTypeRecord) == TableRecordSize(s_akUpgradeRuleType));

// 아이템1 and 개수1 go to m_akItems[0]; here the numbers in the names are one above the index.
constexpr CAppTableColumnDef s_akSealBreakCost[] = {{"코드", eColumnText12},     {"아이템레벨", eColumnInt},
                                                    {"겔트", eColumnInt},        ColumnGroup(2, 5, 1),
                                                    {"아이템%d", eColumnText12}, {"개수%d", eColumnInt}};
static_assert(TableColumnCount(s_akSealBreakCost) == 13);
static_assert(sizeof(CAppSealBreakCostRecord) == TableRecordSize(s_akSealBreakCost));

// Each body column is four bytes wide, so the size check cannot notice an exchanged pair. A file
// with the same columns in the same order is copied in one run of 36 * 4 = 144 bytes.
constexpr CAppTableColumnDef s_akMapColor[] = {
    {"코드", eColumnText12},          {"안개컬러R", eColumnFloat},      {"안개컬러G", eColumnFloat},
    {"안개컬러B", eColumnFloat},      {"원거리값", eColumnFloat},       {"근거리값", eColumnFloat},
    {"하늘안개컬러R", eColumnFloat},  {"하늘안개컬러G", eColumnFloat},  {"하늘안개컬러B", eColumnFloat},
    {"하늘원거리값", eColumnFloat},   {"하늘근거리값", eColumnFloat},   {"배결컬러R", eColumnFloat},
    {"배경컬러G", eColumnFloat},      {"배경컬러B", eColumnFloat},      {"파도진폭", eColumnFloat},
    {"파도높이", eColumnFloat},       {"기본맵반복", eColumnFloat},     {"범프맵반복", eColumnFloat},
    {"기본맵X속도", eColumnFloat},    {"기본맵Y속도", eColumnFloat},    {"범프맵X속도", eColumnFloat},
    {"범프맵Y속도", eColumnFloat},    {"범프맵강도", eColumnFloat},     {"물수면반사율", eColumnFloat},
    {"바다컬러R", eColumnFloat},      {"바다컬러G", eColumnFloat},      {"바다컬러B", eColumnFloat},
    {"굴절컬러R", eColumnFloat},      {"굴절컬러G", eColumnFloat},      {"굴절컬러B", eColumnFloat},
    {"안개높이원거리", eColumnFloat}, {"안개높이근거리", eColumnFloat}, {"바다변화속도", eColumnInt},
    {"안개변화속도", eColumnInt},     {"배경조명색R", eColumnFloat},    {"배경조명색G", eColumnFloat},
    {"배경조명색B", eColumnFloat}};
static_assert(TableColumnCount(s_akMapColor) == 37);
static_assert(sizeof(CAppMapColorRecord) == TableRecordSize(s_akMapColor));

// Two groups with different first numbers: 맵0번 to 맵25번 match the index, while 목표지역1 goes to
// m_akTargets[0]. The first group ends after its one entry, so the second starts at 52 + 26 * 4 =
// 156.
constexpr CAppTableColumnDef s_akMapNavi[] = {{"맵코드", eColumnText12},
                                              {"맵이름", eColumnText32},
                                              {"Index", eColumnInt},
                                              ColumnGroup(1, 26, 0),
                                              {"맵%d번", eColumnInt},
                                              ColumnGroup(2, 3, 1),
                                              {"목표지역%d", eColumnText12},
                                              {"포탈코드%d", eColumnText12},
                                              {"항구관리인X좌표", eColumnFloat},
                                              {"항구관리인Y좌표", eColumnFloat},
                                              {"부모섬", eColumnText12}};
// 3 single columns + 26 + 2 * 3 + 3 single columns = 38.
static_assert(TableColumnCount(s_akMapNavi) == 38);
static_assert(sizeof(CAppMapNaviRecord) == TableRecordSize(s_akMapNavi));
} // namespace

// The array itself is the template argument, so each getter of this file refers to a list of its
// own.
const CAppTableColumnSpecList& GetTravelColumns()
{
    return TableColumnList<s_akTravel>();
}
const CAppTableColumnSpecList& GetCommerceIslandGroupColumns()
{
    return TableColumnList<s_akCommerceIslandGroup>();
}
// The list must be loaded with the size of its own record. The loader refuses a record that is too
// small, but a larger foreign one passes: these columns need 48 bytes and would also fit a 72-byte
// record.
const CAppTableColumnSpecList& GetCommerceGoodsGroupColumns()
{
    return TableColumnList<s_akCommerceGoodsGroup>();
}
// SetColumnText searches such a list by expanded name, adding up widths on the way: Value11 is
// found at 16 + 32 + 4 = 52.
const CAppTableColumnSpecList& GetEtcColumns()
{
    return TableColumnList<s_akEtc>();
}
const CAppTableColumnSpecList& GetWorldMapIslandGroupColumns()
{
    return TableColumnList<s_akWorldMapIslandGroup>();
}
const CAppTableColumnSpecList& GetWorldMapAreaGroupColumns()
{
    return TableColumnList<s_akWorldMapAreaGroup>();
}
const CAppTableColumnSpecList& GetObjChatColumns()
{
    return TableColumnList<s_akObjChat>();
}
const CAppTableColumnSpecList& GetFusionCostColumns()
{
    return TableColumnList<s_akFusionCost>();
}
const CAppTableColumnSpecList& GetFusionOptionColumns()
{
    return TableColumnList<s_akFusionOption>();
}
const CAppTableColumnSpecList& GetUpgradeRuleColumns()
{
    return TableColumnList<s_akUpgradeRule>();
}
const CAppTableColumnSpecList& GetUpgradeRuleTypeColumns()
{
    return TableColumnList<s_akUpgradeRuleType>();
}
const CAppTableColumnSpecList& GetSealBreakCostColumns()
{
    return TableColumnList<s_akSealBreakCost>();
}
// Names are compared byte for byte, so a respelled entry no longer finds its file column and the
// field reads 0.
const CAppTableColumnSpecList& GetMapColorColumns()
{
    return TableColumnList<s_akMapColor>();
}
const CAppTableColumnSpecList& GetMapNaviColumns()
{
    return TableColumnList<s_akMapNavi>();
}
