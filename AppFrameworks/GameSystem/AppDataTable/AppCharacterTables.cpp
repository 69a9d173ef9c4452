/*
 * Describes the columns of six data tables as compile-time arrays and hands each array out as a
 * column list. An array names its columns in file order with a type, and the asserts after it tie
 * it to the record structure of the same table: one fixes the number of columns, the other the
 * size in bytes. A column that is added, removed or widened therefore has to change in the array,
 * the structure and the asserted numbers together, or the build stops. The getters at the end are
 * the way in from outside, since the arrays are local to this source.
 */
#include "AppCharacterTables.h"

#include "CAppTableColumnSpecList.h"

namespace
{
// The order here has to follow CAppCharacterRecord member by member. Yes/no columns fill int32_t
// members, so eColumnBool takes four bytes like eColumnInt. Some neighbours are listed singly
// although the record holds them as arrays: the two motion times land in m_aiPhysicalMotionMs, and
// the last sixteen entries, attack then resistance, land in m_akAttributes[8]. The holy and dark
// columns occur twice under similar names: those without 속성 belong to m_iHolyAttack to
// m_iDarkResistance, those with it to the attribute array.
constexpr CAppTableColumnDef s_akCharacter[] = {{"코드", eColumnText12},
                                                {"이름", eColumnText32},
                                                {"직업", eColumnInt},
                                                {"NPC직업", eColumnInt},
                                                {"몬스터등급타입", eColumnInt},
                                                {"무생물", eColumnBool},
                                                {"필드구분", eColumnInt},
                                                {"함선형", eColumnBool},
                                                {"공중유닛", eColumnBool},
                                                {"테이밍", eColumnBool},
                                                {"기준레벨", eColumnInt},
                                                {"보상경험치", eColumnInt},
                                                {"보상SP", eColumnInt},
                                                {"몸가로길이", eColumnInt},
                                                {"몸세로길이", eColumnInt},
                                                {"기준최대HP", eColumnInt},
                                                {"회복속도", eColumnFloat},
                                                {"최소물공력", eColumnInt},
                                                {"최대물공력", eColumnInt},
                                                {"최소마공력", eColumnInt},
                                                {"최대마공력", eColumnInt},
                                                {"물방력", eColumnInt},
                                                {"마항력", eColumnInt},
                                                {"물공피", eColumnInt},
                                                {"물공명", eColumnInt},
                                                {"마공명", eColumnInt},
                                                {"크리성공", eColumnInt},
                                                {"크리저항", eColumnInt},
                                                {"물리공격범위", eColumnInt},
                                                {"몹함포갯수", eColumnInt},
                                                {"몹함포속도", eColumnInt},
                                                {"몹함포집탄범위", eColumnInt},
                                                {"물리공격캐스팅타임밀초", eColumnInt},
                                                {"물리공격쿨타임밀초", eColumnInt},
                                                {"물리공격모션타임밀초1", eColumnInt},
                                                {"물리공격모션타임밀초2", eColumnInt},
                                                {"크리공격모션타임밀초", eColumnInt},
                                                {"죽는모션타임밀초", eColumnInt},
                                                {"죽는모션밀림구분", eColumnBool},
                                                {"소멸지연타임밀초", eColumnInt},
                                                {"선공시야", eColumnInt},
                                                {"반응시야", eColumnInt},
                                                {"요청시야", eColumnInt},
                                                {"귀환시야", eColumnInt},
                                                {"최소사거리제한", eColumnInt},
                                                {"기본사정거리", eColumnInt},
                                                {"공격거리타입", eColumnInt},
                                                {"걷기속도", eColumnFloat},
                                                {"뛰기속도", eColumnFloat},
                                                {"선회력", eColumnInt},
                                                {"평상이동지연시간초", eColumnInt},
                                                {"평상이동단위", eColumnFloat},
                                                {"오브젝트채팅", eColumnText12},
                                                ColumnGroup(2, 2, 1),
                                                {"부가Action%d코드", eColumnText12},
                                                {"부가Action%d선택율", eColumnInt},
                                                {"원소공격력", eColumnInt},
                                                {"원소저항력", eColumnInt},
                                                {"환영공격력", eColumnInt},
                                                {"환영저항력", eColumnInt},
                                                {"신성공격력", eColumnInt},
                                                {"신성저항력", eColumnInt},
                                                {"암흑공격력", eColumnInt},
                                                {"암흑저항력", eColumnInt},
                                                {"물리속성공격력", eColumnInt},
                                                {"물리속성저항력", eColumnInt},
                                                {"독속성공격력", eColumnInt},
                                                {"독속성저항력", eColumnInt},
                                                {"화염속성공격력", eColumnInt},
                                                {"화염속성저항력", eColumnInt},
                                                {"냉기속성공격력", eColumnInt},
                                                {"냉기속성저항력", eColumnInt},
                                                {"전격속성공격력", eColumnInt},
                                                {"전격속성저항력", eColumnInt},
                                                {"신성속성공격력", eColumnInt},
                                                {"신성속성저항력", eColumnInt},
                                                {"암흑속성공격력", eColumnInt},
                                                {"암흑속성저항력", eColumnInt},
                                                {"절대속성공격력", eColumnInt},
                                                {"절대속성저항력", eColumnInt}};
// The ColumnGroup entry is no column itself; it makes the two entries after it count twice, in the
// order code, rate, code, rate, as m_akExtraActions holds them. So 53 columns before the group, 4
// from it and 24 after it give 81.
static_assert(TableColumnCount(s_akCharacter) == 81);
// The code column fills m_acCode in the head, so only the four-byte record number comes on top of
// the columns: 4 + 12 + 32 + 50 * 4 + 12 + 2 * (12 + 4) + 24 * 4 = 388. The check sees the total
// only. Two columns of equal width that trade places, or an int listed where the structure has a
// float, still give 388, so order and type must be compared by hand.
static_assert(sizeof(CAppCharacterRecord) == TableRecordSize(s_akCharacter));

// Mostly 32-byte texts. The five four-byte columns between them are scale, fire form, projectile
// speed, projectile flag and attack rotation; only the speed is a float.
constexpr CAppTableColumnDef s_akCharacterRes[] = {{"코드", eColumnText12},
                                                   {"이름", eColumnText32},
                                                   {"모델명", eColumnText32},
                                                   {"스케일", eColumnInt},
                                                   {"데미지이펙트", eColumnText32},
                                                   {"데미지사운드", eColumnText32},
                                                   {"크리티컬이펙트", eColumnText32},
                                                   {"크리티컬사운드", eColumnText32},
                                                   {"데미지더미", eColumnText32},
                                                   {"발사체모델", eColumnText32},
                                                   {"발사체이펙트", eColumnText32},
                                                   {"발사형태", eColumnInt},
                                                   {"발사체속도", eColumnFloat},
                                                   {"발사체사운드", eColumnText32},
                                                   {"발사체유무", eColumnInt},
                                                   {"발사체데미지이펙트", eColumnText32},
                                                   {"발사체데미지사운드", eColumnText32},
                                                   {"발사체크리티컬이펙트", eColumnText32},
                                                   {"발사체크리티컬사운드", eColumnText32},
                                                   {"발사체데미지더미", eColumnText32},
                                                   {"공격로테이션유무", eColumnInt}};
static_assert(TableColumnCount(s_akCharacterRes) == 21);
// 16 for the head, 15 texts of 32 and 5 numbers of 4 make 516.
static_assert(sizeof(CAppCharacterResRecord) == TableRecordSize(s_akCharacterRes));

// Read this one row by row, left to right: the three entries of a line are consecutive columns.
// The eight abilities from STR to BAL are separate int members in the same order.
constexpr CAppTableColumnDef s_akClass[] = {
    {"코드", eColumnText12},       {"이름", eColumnText32},       {"전직단계", eColumnInt},
    {"원형클래스", eColumnText12}, {"필요클래스", eColumnText12}, {"필요육상레벨", eColumnInt},
    {"필요해상레벨", eColumnInt},  {"STR", eColumnInt},           {"DEX", eColumnInt},
    {"CON", eColumnInt},           {"INT", eColumnInt},           {"WIS", eColumnInt},
    {"VOL", eColumnInt},           {"LUC", eColumnInt},           {"BAL", eColumnInt},
    {"전직퀘스트", eColumnText12}};
static_assert(TableColumnCount(s_akClass) == 16);
// 16 + 32 + 4 + 2 * 12 + 2 * 4 + 8 * 4 + 12 = 128. Text widths of 12 and 32 are multiples of four,
// so the structure needs no padding between a text and the number after it.
static_assert(sizeof(CAppClassRecord) == TableRecordSize(s_akClass));

constexpr CAppTableColumnDef s_akExp[] = {{"코드", eColumnText12}, {"다음레벨필요누적경험치", eColumnInt}};
static_assert(TableColumnCount(s_akExp) == 2);
// The code already lies in the 16-byte head, so the second column alone adds to it: 20 bytes.
static_assert(sizeof(CAppExpRecord) == TableRecordSize(s_akExp));

// The group covers the effect code and effect value, repeated for the two elements of m_akEffects.
// They alternate, code then value, so with the effects starting at byte 52 the second code lies at
// 60, not at 56.
constexpr CAppTableColumnDef s_akCrew[] = {{"코드", eColumnText12},      {"이름", eColumnText32},
                                           {"종류코드", eColumnInt},     ColumnGroup(2, 2, 1),
                                           {"효과코드%d", eColumnInt},   {"효과수치%d", eColumnFloat},
                                           {"고용비용", eColumnFloat},   {"일급", eColumnInt},
                                           {"최대컨디션", eColumnInt},   {"항해일수피로", eColumnInt},
                                           {"피탄피로", eColumnInt},     {"급여미지급피로", eColumnInt},
                                           {"총포공격력", eColumnInt},   {"총포장전속도밀초", eColumnInt},
                                           {"총포크리티컬", eColumnInt}, {"총포최대사거리", eColumnInt},
                                           {"함선HP회복", eColumnInt}};
// 3 columns before the group, 2 * 2 from it and 11 after it.
static_assert(TableColumnCount(s_akCrew) == 18);
// 16 + 32 + 4 + 2 * 8 + 11 * 4 = 112 bytes.
static_assert(sizeof(CAppCrewRecord) == TableRecordSize(s_akCrew));

constexpr CAppTableColumnDef s_akItemRes[] = {{"코드", eColumnText12},
                                              {"이름", eColumnText32},
                                              {"모델명", eColumnText32},
                                              {"그라운드아이템", eColumnText32},
                                              {"아이콘", eColumnText12}};
static_assert(TableColumnCount(s_akItemRes) == 5);
// The icon is a 12-byte text, unlike the three 32-byte ones before it: 16 + 3 * 32 + 12 = 124.
static_assert(sizeof(CAppItemResRecord) == TableRecordSize(s_akItemRes));
} // namespace

const CAppTableColumnSpecList& GetCharacterColumns()
{
    // The array itself is the template argument, which is possible because it has static storage
    // duration; an array local to the function could not be passed this way. The other getters
    // differ only in the array they name, so a new table needs its array, its two asserts and a
    // getter like this one.
    return TableColumnList<s_akCharacter>();
}

const CAppTableColumnSpecList& GetCharacterResColumns()
{
    return TableColumnList<s_akCharacterRes>();
}

const CAppTableColumnSpecList& GetClassColumns()
{
    return TableColumnList<s_akClass>();
}

const CAppTableColumnSpecList& GetExpColumns()
{
    return TableColumnList<s_akExp>();
}

const CAppTableColumnSpecList& GetCrewColumns()
{
    return TableColumnList<s_akCrew>();
}

const CAppTableColumnSpecList& GetItemResColumns()
{
    return TableColumnList<s_akItemRes>();
}
