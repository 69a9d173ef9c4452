#include "AppSkillTables.h"

#include "CAppTableColumnSpecList.h"

namespace
{
constexpr CAppTableColumnDef s_akSkillAction[] = {{"코드", eColumnText12},
                                                  {"이름", eColumnText32},
                                                  {"UI분류", eColumnInt},
                                                  {"효과발동구분", eColumnInt},
                                                  {"계열", eColumnInt},
                                                  {"원형코드", eColumnText12},
                                                  {"레벨", eColumnInt},
                                                  {"마스터레벨", eColumnInt},
                                                  ColumnGroup(1, 2, 1),
                                                  {"사용직업%d", eColumnText12},
                                                  {"습득가능레벨_육전", eColumnInt},
                                                  {"습득가능레벨_해전", eColumnInt},
                                                  {"습득소모SP", eColumnInt},
                                                  ColumnGroup(1, 5, 1),
                                                  {"필요스킬코드%d", eColumnText12},
                                                  {"소모ACT", eColumnInt},
                                                  {"사용대상", eColumnText32},
                                                  {"사용가능무기타입", eColumnText32},
                                                  {"시전유효최소거리", eColumnInt},
                                                  {"시전유효최대거리", eColumnInt},
                                                  {"쿨타임밀초", eColumnInt},
                                                  {"포탄속도", eColumnInt},
                                                  {"캐스팅시간밀초", eColumnInt},
                                                  {"모션타임밀초", eColumnInt},
                                                  {"발포회수", eColumnInt},
                                                  {"공격모션횟수", eColumnInt},
                                                  {"명중률", eColumnInt},
                                                  {"명중보정", eColumnInt},
                                                  {"데쉬거리", eColumnInt},
                                                  {"푸쉬거리", eColumnInt},
                                                  {"자동공격여부", eColumnInt},
                                                  {"타겟지정방식", eColumnInt},
                                                  {"타겟제한수", eColumnInt},
                                                  {"영향범위", eColumnInt},
                                                  {"영향각도", eColumnInt},
                                                  ColumnGroup(5, 2, 1),
                                                  {"일시코드%d", eColumnInt},
                                                  {"일시수치연산자%d", eColumnText12},
                                                  {"일시값%d", eColumnFloat},
                                                  {"지능보정1_%d", eColumnFloat},
                                                  {"지능보정2_%d", eColumnFloat},
                                                  {"적용시간밀리초", eColumnInt},
                                                  ColumnGroup(3, 4, 1),
                                                  {"지속코드%d", eColumnInt},
                                                  {"지속수치연산자%d", eColumnText12},
                                                  {"지속값%d", eColumnFloat},
                                                  {"지속사망후유지", eColumnBool},
                                                  {"토글주기밀리초", eColumnInt},
                                                  {"토글지속소모량연산자", eColumnText12},
                                                  {"토글지속필요HP", eColumnFloat},
                                                  {"토글지속필요MP", eColumnFloat},
                                                  ColumnGroup(3, 3, 1),
                                                  {"패시브코드%d", eColumnInt},
                                                  {"패시브수치연산자%d", eColumnText12},
                                                  {"패시브값%d", eColumnFloat},
                                                  ColumnGroup(2, 4, 1),
                                                  {"속성공격력%d", eColumnInt},
                                                  {"속성저항력%d", eColumnInt},
                                                  {"대응일시효과코드", eColumnInt},
                                                  {"대응일시효과수치", eColumnFloat},
                                                  {"대응지속효과코드", eColumnInt},
                                                  {"대응지속효과수치", eColumnFloat},
                                                  {"어그로수치", eColumnInt},
                                                  {"속성코드", eColumnInt},
                                                  {"속성값", eColumnInt},
                                                  {"함선타입", eColumnText32}};
static_assert(TableColumnCount(s_akSkillAction) == 91);
static_assert(sizeof(CAppSkillActionRecord) == TableRecordSize(s_akSkillAction));

constexpr CAppTableColumnDef s_akSkillActionRes[] = {
    {"코드", eColumnText12}, {"이름", eColumnText32}, {"아이콘코드", eColumnText12}};
static_assert(TableColumnCount(s_akSkillActionRes) == 3);
static_assert(sizeof(CAppSkillActionResRecord) == TableRecordSize(s_akSkillActionRes));

constexpr CAppTableColumnDef s_akSkillActionResp[] = {{"코드", eColumnText12},
                                                      {"이름", eColumnText32},
                                                      ColumnGroup(2, 4, 1),
                                                      {"일시효과이펙트파일명%d", eColumnText32},
                                                      {"일시효과목적더미%d", eColumnText12},
                                                      ColumnGroup(2, 4, 1),
                                                      {"지속효과이펙트파일명%d", eColumnText32},
                                                      {"지속효과목적더미%d", eColumnText12}};
static_assert(TableColumnCount(s_akSkillActionResp) == 18);
static_assert(sizeof(CAppSkillActionRespRecord) == TableRecordSize(s_akSkillActionResp));

constexpr CAppTableColumnDef s_akSkillActionBuff[] = {{"코드", eColumnText12},
                                                      {"이름", eColumnText32},
                                                      ColumnGroup(2, 4, 1),
                                                      {"이펙트파일명%d", eColumnText32},
                                                      {"목적더미%d", eColumnText12}};
static_assert(TableColumnCount(s_akSkillActionBuff) == 10);
static_assert(sizeof(CAppSkillActionBuffRecord) == TableRecordSize(s_akSkillActionBuff));

constexpr CAppTableColumnDef s_akBonusAction[] = {{"코드", eColumnText12},
                                                  {"난이도", eColumnInt},
                                                  {"문제개수", eColumnInt},
                                                  {"풀이제한시간밀초", eColumnInt},
                                                  {"사용제한시간밀초", eColumnInt},
                                                  ColumnGroup(1, 5, 1),
                                                  {"보너스스킬코드%d", eColumnText12}};
static_assert(TableColumnCount(s_akBonusAction) == 10);
static_assert(sizeof(CAppBonusActionRecord) == TableRecordSize(s_akBonusAction));

constexpr CAppTableColumnDef s_akBonusIcon[] = {
    {"코드", eColumnText12}, {"클래스", eColumnText12}, {"답", eColumnText12}};
static_assert(TableColumnCount(s_akBonusIcon) == 3);
static_assert(sizeof(CAppBonusIconRecord) == TableRecordSize(s_akBonusIcon));

constexpr CAppTableColumnDef s_akBonusSkillRes[] = {{"코드", eColumnText12},
                                                    {"슬롯이미지", eColumnText32},
                                                    {"유아이이미지", eColumnText32},
                                                    {"이벤트이미지", eColumnText32}};
static_assert(TableColumnCount(s_akBonusSkillRes) == 4);
static_assert(sizeof(CAppBonusSkillResRecord) == TableRecordSize(s_akBonusSkillRes));

} // namespace

const CAppTableColumnSpecList& GetSkillActionColumns()
{
    return TableColumnList<s_akSkillAction>();
}
const CAppTableColumnSpecList& GetSkillActionResColumns()
{
    return TableColumnList<s_akSkillActionRes>();
}
const CAppTableColumnSpecList& GetSkillActionRespColumns()
{
    return TableColumnList<s_akSkillActionResp>();
}
const CAppTableColumnSpecList& GetSkillActionBuffColumns()
{
    return TableColumnList<s_akSkillActionBuff>();
}
const CAppTableColumnSpecList& GetBonusActionColumns()
{
    return TableColumnList<s_akBonusAction>();
}
const CAppTableColumnSpecList& GetBonusIconColumns()
{
    return TableColumnList<s_akBonusIcon>();
}
const CAppTableColumnSpecList& GetBonusSkillResColumns()
{
    return TableColumnList<s_akBonusSkillRes>();
}
