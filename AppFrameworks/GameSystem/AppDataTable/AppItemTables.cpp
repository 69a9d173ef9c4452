/*
 * Declares the column layout of each item table and picks the layout that fits an item kind. Every
 * list is a constexpr array whose entries follow the members of one record structure, with the
 * code column covered by the record head. Two compile-time checks after each list tie its expanded
 * column count and its byte size to that structure. At run time GetItemColumnsOfKind goes from
 * kind to category to list, while GetItemResColumnsOfKind tests the kind itself. The order of
 * entries matters, because game code casts raw records to these structures.
 */
#include "AppItemTables.h"

#include "AppItemKind.h"
#include "CAppTableColumnSpecList.h"

namespace
{
// These five entries match CAppItemTradeFlags member for member, so a list may use the macro only
// where its structure has m_kTrade at the same place. The expansion ends without a comma, so each
// use supplies its own. Lists H and L carry only some of the flags and spell them out. The macro
// is undefined after the last list to keep it out of the rest of the file.
#define TRADE_FLAG_COLUMNS                                                                                             \
    {"매매가능", eColumnBool}, {"버림가능", eColumnBool}, {"교환가능", eColumnBool}, {"보관가능", eColumnBool},        \
    {                                                                                                                  \
        "개인상점거래가능", eColumnBool                                                                                \
    }

// The column order must equal the member order of CAppEquipItemRecord. Members declared together
// still take one column each: the two motion times fill m_aiPhysicalMotionMs[2], and the grouped
// effect columns fill m_akEffects[5]. Boolean columns are held as int32_t members, so m_iTwoHanded
// and m_iQuest are four bytes wide like the plain integers.
constexpr CAppTableColumnDef s_akListA[] = {{"코드", eColumnText12},
                                            {"이름", eColumnText32},
                                            {"사용성별", eColumnInt},
                                            {"사용직업", eColumnText12},
                                            {"육상LV", eColumnInt},
                                            {"해상LV", eColumnInt},
                                            {"STR", eColumnInt},
                                            {"DEX", eColumnInt},
                                            {"CON", eColumnInt},
                                            {"INT", eColumnInt},
                                            {"WIS", eColumnInt},
                                            {"VOL", eColumnInt},
                                            {"가치", eColumnInt},
                                            {"타입코드", eColumnInt},
                                            {"업그레이드코드", eColumnText12},
                                            {"장착파트", eColumnInt},
                                            {"무기타입", eColumnText12},
                                            {"상의타입", eColumnInt},
                                            {"양손사용", eColumnBool},
                                            {"탄타입", eColumnInt},
                                            {"최대내구도", eColumnInt},
                                            {"최소물공력", eColumnInt},
                                            {"최대물공력", eColumnInt},
                                            {"최소마공력", eColumnInt},
                                            {"최대마공력", eColumnInt},
                                            {"물방력", eColumnInt},
                                            {"물공쿨타임밀초", eColumnInt},
                                            {"물공최소거리", eColumnInt},
                                            {"물공최대거리", eColumnInt},
                                            {"마공케스팅타임밀초", eColumnInt},
                                            {"마항력", eColumnInt},
                                            {"물공명", eColumnInt},
                                            {"마공명", eColumnInt},
                                            {"물공피", eColumnInt},
                                            {"크리티컬", eColumnInt},
                                            {"물공모션타임밀초1", eColumnInt},
                                            {"물공모션타임밀초2", eColumnInt},
                                            {"크리공격모션타임밀초", eColumnInt},
                                            {"최대업글단계", eColumnInt},
                                            {"탄소모량", eColumnInt},
                                            {"정령탄소모량", eColumnInt},
                                            {"중복가능수", eColumnInt},
                                            {"퀘스트용", eColumnBool},
                                            {"판매가격", eColumnFloat},
                                            {"처분가격", eColumnFloat},
                                            {"폐기물코드", eColumnText12},
                                            {"폐기물수량", eColumnInt},
                                            ColumnGroup(3, 5, 1),
                                            {"효과코드_%d", eColumnInt},
                                            {"수치연산자_%d", eColumnText12},
                                            {"효과값_%d", eColumnFloat},
                                            TRADE_FLAG_COLUMNS,
                                            {"기간제타임", eColumnInt},
                                            {"귀속상태", eColumnInt}};
// The count is taken after expansion: 47 single columns, a group of 3 columns repeated 5 times
// (15), 5 trade flags and 2 closing columns give 69. The ColumnGroup entry is a marker and adds no
// column of its own. When a column is added or removed, change this number together with the list
// and the structure.
static_assert(TableColumnCount(s_akListA) == 69);
// This catches a missing member or one of the wrong width, but a size says nothing about order.
// Swapping two int32_t members, or an int32_t with a float, keeps the size equal, so the order and
// the number type have to be compared by hand whenever either side changes.
static_assert(sizeof(CAppEquipItemRecord) == TableRecordSize(s_akListA));

// Ship effects have no operator column, so a repeat is a code and a value, 8 bytes, against the 20
// bytes of CAppItemEffect. That is why CAppShipItemRecord has its own unnamed effect structure.
// The weapon type is an integer here but a 12-byte text in list A, so code that handles both kinds
// of record can't read it the same way.
constexpr CAppTableColumnDef s_akListB[] = {
    {"코드", eColumnText12},      {"이름", eColumnText32},      {"클래스", eColumnText12},
    {"장착파트", eColumnInt},     {"육상LV", eColumnInt},       {"해상LV", eColumnInt},
    {"타입", eColumnText12},      {"가치", eColumnInt},         {"무기타입", eColumnInt},
    {"공격력", eColumnInt},       {"폭발력", eColumnInt},       {"충돌력", eColumnInt},
    {"관통력", eColumnInt},       {"파괴력", eColumnInt},       {"최대거리", eColumnInt},
    {"유효거리", eColumnInt},     {"크리티컬", eColumnInt},     {"장전속도", eColumnInt},
    {"공격지연밀초", eColumnInt}, {"전포수", eColumnInt},       {"측포수", eColumnInt},
    {"탄속", eColumnInt},         {"집탄범위", eColumnInt},     {"물방력", eColumnInt},
    {"방탄력", eColumnInt},       {"선체가로길이", eColumnInt}, {"선체세로길이", eColumnInt},
    {"HP", eColumnInt},           {"필요선원수", eColumnInt},   {"횡범성능", eColumnInt},
    {"종범성능", eColumnInt},     {"가속력", eColumnFloat},     {"정선력", eColumnFloat},
    {"선회력", eColumnFloat},     {"EN", eColumnInt},           {"EN회복", eColumnInt},
    {"EN소모", eColumnInt},       {"벨런스", eColumnInt},       {"내구도", eColumnInt},
    {"폭발저항", eColumnInt},     {"충돌저항", eColumnInt},     {"관통저항", eColumnInt},
    {"파괴저항", eColumnInt},     {"기준가격", eColumnFloat},   {"처분가격", eColumnFloat},
    {"튜닝가격", eColumnFloat},   ColumnGroup(2, 5, 1),         {"효과코드_%d", eColumnInt},
    {"효과값_%d", eColumnFloat},  TRADE_FLAG_COLUMNS,           {"퀘스트용", eColumnBool},
    {"기간제타임", eColumnInt}};
// 46 single columns, 2 x 5 effect columns, 5 trade flags and the 2 closing columns make 63.
static_assert(TableColumnCount(s_akListB) == 63);
static_assert(sizeof(CAppShipItemRecord) == TableRecordSize(s_akListB));

// The first eleven columns, up to the type, are the same as in list O. List O then inserts an
// attack type before the amount, so the two records agree only up to m_iType and can't stand in
// for each other after it.
constexpr CAppTableColumnDef s_akListC[] = {{"코드", eColumnText12},      {"이름", eColumnText32},
                                            {"사용성별", eColumnInt},     {"사용직업", eColumnText12},
                                            {"타입코드", eColumnInt},     {"육상최소레벨", eColumnInt},
                                            {"해상최소레벨", eColumnInt}, {"쿨타임계열", eColumnInt},
                                            {"쿨타임밀초", eColumnInt},   {"캐스팅시간밀초", eColumnInt},
                                            {"타입", eColumnInt},         {"성능", eColumnInt},
                                            {"스킬코드", eColumnText12},  {"판매가격", eColumnFloat},
                                            {"처분가격", eColumnFloat},   TRADE_FLAG_COLUMNS,
                                            {"중복가능수", eColumnInt},   {"퀘스트용", eColumnBool},
                                            {"기간제타임", eColumnInt}};
static_assert(TableColumnCount(s_akListC) == 23);
static_assert(sizeof(CAppConsumeItemRecord) == TableRecordSize(s_akListC));

// The stack limit is the sixth column here, ahead of the combat values, whereas lists such as C
// and F place it after the trade flags. The lasting effect is a single code, operator and value,
// kept as three separate members and not as a numbered group.
constexpr CAppTableColumnDef s_akListD[] = {
    {"코드", eColumnText12},      {"이름", eColumnText32},      {"사용가능무기", eColumnText12},
    {"제한레벨", eColumnInt},     {"최대탄수", eColumnInt},     {"최대중복개수", eColumnInt},
    {"물공력", eColumnInt},       {"속성타입", eColumnInt},     {"속공력", eColumnInt},
    {"추가사거리", eColumnInt},   {"추가밸런스", eColumnInt},   {"폭발반경", eColumnInt},
    {"지속시간밀초", eColumnInt}, {"지속효과코드", eColumnInt}, {"수치연산자", eColumnText12},
    {"지속효과값", eColumnFloat}, {"판매가격", eColumnFloat},   {"처분가격", eColumnFloat},
    TRADE_FLAG_COLUMNS,           {"퀘스트용", eColumnBool},    {"기간제타임", eColumnInt}};
static_assert(TableColumnCount(s_akListD) == 25);
static_assert(sizeof(CAppAmmoItemRecord) == TableRecordSize(s_akListD));

// This layout has neither a stack limit nor a quest flag, so code that handles several categories
// can't expect those members in a book record. The value column comes last, after the time limit.
constexpr CAppTableColumnDef s_akListE[] = {
    {"코드", eColumnText12},    {"이름", eColumnText32}, {"대상코드", eColumnText12}, {"판매가격", eColumnFloat},
    {"처분가격", eColumnFloat}, TRADE_FLAG_COLUMNS,      {"기간제타임", eColumnInt},  {"가치", eColumnInt}};
static_assert(TableColumnCount(s_akListE) == 12);
static_assert(sizeof(CAppBookItemRecord) == TableRecordSize(s_akListE));

// The four columns after the trade flags are stack limit, quest flag, time limit and value. List M
// ends with the same four, but the members before them differ, so their offsets do too.
constexpr CAppTableColumnDef s_akListF[] = {
    {"코드", eColumnText12},    {"이름", eColumnText32}, {"사용구분", eColumnInt},   {"판매가격", eColumnFloat},
    {"처분가격", eColumnFloat}, TRADE_FLAG_COLUMNS,      {"중복가능수", eColumnInt}, {"퀘스트용", eColumnBool},
    {"기간제타임", eColumnInt}, {"가치", eColumnInt}};
static_assert(TableColumnCount(s_akListF) == 14);
static_assert(sizeof(CAppMaterialItemRecord) == TableRecordSize(s_akListF));

// The first fourteen columns, up to the type code, match list A, and the layouts part after that.
// Here the trade flags come before the effect group, while list A has them after it, so the
// effects must be read through CAppAccessoryItemRecord and not through the equipment structure.
constexpr CAppTableColumnDef s_akListG[] = {{"코드", eColumnText12},     {"이름", eColumnText32},
                                            {"사용성별", eColumnInt},    {"사용직업", eColumnText12},
                                            {"육상LV", eColumnInt},      {"해상LV", eColumnInt},
                                            {"STR", eColumnInt},         {"DEX", eColumnInt},
                                            {"CON", eColumnInt},         {"INT", eColumnInt},
                                            {"WIS", eColumnInt},         {"VOL", eColumnInt},
                                            {"가치", eColumnInt},        {"타입코드", eColumnInt},
                                            {"구분코드", eColumnInt},    {"최대업글단계", eColumnInt},
                                            {"중복가능수", eColumnInt},  {"퀘스트용", eColumnBool},
                                            {"GM용", eColumnBool},       {"판매가격", eColumnFloat},
                                            {"처분가격", eColumnFloat},  {"폐기물코드", eColumnText12},
                                            {"폐기물수량", eColumnInt},  TRADE_FLAG_COLUMNS,
                                            {"마항력", eColumnInt},      ColumnGroup(3, 5, 1),
                                            {"효과코드_%d", eColumnInt}, {"수치연산자_%d", eColumnText12},
                                            {"효과값_%d", eColumnFloat}, {"기간제타임", eColumnInt},
                                            {"귀속상태", eColumnInt}};
// 23 columns up to the waste count, 5 trade flags, 1 magic resistance, 3 x 5 effect columns and 2
// closing columns make 46.
static_assert(TableColumnCount(s_akListG) == 46);
static_assert(sizeof(CAppAccessoryItemRecord) == TableRecordSize(s_akListG));

// Only two of the five trade flags exist for quest items, so the structure has m_iDiscardable and
// m_iExchangeable directly and no m_kTrade. There is a disposal price but no sale price.
constexpr CAppTableColumnDef s_akListH[] = {
    {"코드", eColumnText12},   {"이름", eColumnText32},    {"처분가격", eColumnFloat}, {"버림가능", eColumnBool},
    {"교환가능", eColumnBool}, {"중복가능수", eColumnInt}, {"기간제타임", eColumnInt}};
static_assert(TableColumnCount(s_akListH) == 7);
static_assert(sizeof(CAppQuestItemRecord) == TableRecordSize(s_akListH));

// The group describes 61 rewards of code, count and probability, matching m_akRewards[61]. It is
// the only group in these lists that passes 0 as its last argument; the others pass 1.
constexpr CAppTableColumnDef s_akListI[] = {
    {"코드", eColumnText12},    {"이름", eColumnText32},    {"클래스구분", eColumnBool}, ColumnGroup(3, 61, 0),
    {"보상%d", eColumnText12},  {"보상수량%d", eColumnInt}, {"보상확률%d", eColumnInt},  {"판매가격", eColumnFloat},
    {"처분가격", eColumnFloat}, {"타입코드", eColumnInt},   TRADE_FLAG_COLUMNS,          {"중복가능수", eColumnInt},
    {"퀘스트용", eColumnBool},  {"육상LV", eColumnInt},     {"해상LV", eColumnInt},      {"가치", eColumnInt}};
// 3 leading columns, 3 x 61 reward columns, 3 columns up to the type code, 5 trade flags and 5
// closing columns make 199. Changing the number of rewards moves this total by 3 for each one.
static_assert(TableColumnCount(s_akListI) == 199);
// One reward takes 12 + 4 + 4 = 20 bytes, so the 61 of them take 1220 bytes and make up most of
// the record. The group's repeat count and the array bound in the structure have to change
// together.
static_assert(sizeof(CAppRandomBoxItemRecord) == TableRecordSize(s_akListI));

// The use class comes before the item grade here, but list N has the grade first. Both are
// int32_t, so the size check would still pass if one order were copied to the other list.
constexpr CAppTableColumnDef s_akListJ[] = {{"코드", eColumnText12},
                                            {"이름", eColumnText32},
                                            {"타입코드", eColumnInt},
                                            {"사용구분", eColumnInt},
                                            {"아이템등급", eColumnInt},
                                            {"성공확률연산자", eColumnText12},
                                            {"성공확률보정", eColumnFloat},
                                            {"소실방지", eColumnBool},
                                            {"초기화방지", eColumnBool},
                                            {"부서짐방지", eColumnBool},
                                            {"판매가격", eColumnFloat},
                                            {"처분가격", eColumnFloat},
                                            TRADE_FLAG_COLUMNS,
                                            {"중복가능수", eColumnInt},
                                            {"퀘스트용", eColumnBool},
                                            {"기간제타임", eColumnInt}};
static_assert(TableColumnCount(s_akListJ) == 20);
static_assert(sizeof(CAppUpgradeItemRecord) == TableRecordSize(s_akListJ));

// Two operator and value pairs come first, for unsealing and for raising the option grade, each a
// 12-byte text followed by a float. The target option differs: its text is a code, and the
// increase after it is an integer.
constexpr CAppTableColumnDef s_akListK[] = {{"코드", eColumnText12},          {"이름", eColumnText32},
                                            {"타입코드", eColumnInt},         {"타입구분", eColumnInt},
                                            {"아이템등급", eColumnInt},       {"봉인해제연산자", eColumnText12},
                                            {"봉인해제성공률", eColumnFloat}, {"옵션등급상향연산자", eColumnText12},
                                            {"상향수치", eColumnFloat},       {"목표옵션코드", eColumnText12},
                                            {"목표옵션증가수치", eColumnInt}, {"판매가격", eColumnFloat},
                                            {"처분가격", eColumnFloat},       TRADE_FLAG_COLUMNS,
                                            {"중복가능수", eColumnInt},       {"퀘스트용", eColumnBool},
                                            {"기간제타임", eColumnInt}};
static_assert(TableColumnCount(s_akListK) == 21);
static_assert(sizeof(CAppSealHelpItemRecord) == TableRecordSize(s_akListK));

// Trade goods have a single base unit price in place of the sale and disposal prices, and only the
// discard flag, so this list doesn't use the trade flag macro.
constexpr CAppTableColumnDef s_akListL[] = {
    {"코드", eColumnText12},   {"이름", eColumnText32},    {"분류코드", eColumnText12}, {"기준단가", eColumnFloat},
    {"버림가능", eColumnBool}, {"중복가능수", eColumnInt}, {"퀘스트용", eColumnBool}};
static_assert(TableColumnCount(s_akListL) == 7);
static_assert(sizeof(CAppCommerceItemRecord) == TableRecordSize(s_akListL));

// Both outcomes, success and failure, have a code and a count of their own ahead of the materials.
// The group then gives six pairs of material code and needed amount, 16 bytes each, which fill
// m_akMaterials[6].
constexpr CAppTableColumnDef s_akListM[] = {
    {"코드", eColumnText12},    {"이름", eColumnText32},           {"결과물코드", eColumnText12},
    {"결과물수량", eColumnInt}, {"실패결과물코드", eColumnText12}, {"실패결과물수량", eColumnInt},
    ColumnGroup(2, 6, 1),       {"재료%d", eColumnText12},         {"필요량%d", eColumnInt},
    {"판매가격", eColumnFloat}, {"처분가격", eColumnFloat},        TRADE_FLAG_COLUMNS,
    {"중복가능수", eColumnInt}, {"퀘스트용", eColumnBool},         {"기간제타임", eColumnInt},
    {"가치", eColumnInt}};
// 6 leading columns, 2 x 6 material columns, 2 prices, 5 trade flags and 4 closing columns make
// 29.
static_assert(TableColumnCount(s_akListM) == 29);
static_assert(sizeof(CAppRecipeItemRecord) == TableRecordSize(s_akListM));

// Each of the two repeats is a code, an operator and a value. The value is an integer, so
// m_akInstant has its own structure and can't use CAppItemEffect, whose value is a float; both are
// 20 bytes, and the size check can't tell them apart.
constexpr CAppTableColumnDef s_akListN[] = {
    {"코드", eColumnText12},  {"이름", eColumnText32},     {"타입코드", eColumnInt},   {"아이템등급", eColumnInt},
    {"사용구분", eColumnInt}, ColumnGroup(3, 2, 1),        {"일시코드%d", eColumnInt}, {"연산자%d", eColumnText12},
    {"일시값%d", eColumnInt}, {"초기화방지", eColumnBool}, {"판매가격", eColumnFloat}, {"처분가격", eColumnFloat},
    TRADE_FLAG_COLUMNS,       {"중복가능수", eColumnInt},  {"퀘스트용", eColumnBool},  {"기간제타임", eColumnInt}};
static_assert(TableColumnCount(s_akListN) == 22);
static_assert(sizeof(CAppFusionHelpItemRecord) == TableRecordSize(s_akListN));

// The five resource columns are listed one by one but land in the two-dimensional m_aacResource,
// so their order here fixes the grade index: 0 is C and 4 is SS. The ability columns are named in
// lower case, unlike those of lists A and G, and there is no VOL column.
constexpr CAppTableColumnDef s_akListO[] = {{"코드", eColumnText12},
                                            {"이름", eColumnText32},
                                            {"사용성별", eColumnInt},
                                            {"사용직업", eColumnText12},
                                            {"타입코드", eColumnInt},
                                            {"육상최소레벨", eColumnInt},
                                            {"해상최소레벨", eColumnInt},
                                            {"쿨타임계열", eColumnInt},
                                            {"쿨타임밀초", eColumnInt},
                                            {"캐스팅시간밀초", eColumnInt},
                                            {"타입", eColumnInt},
                                            {"공격형타입", eColumnInt},
                                            {"성능", eColumnInt},
                                            {"펫리소스데이터C", eColumnText12},
                                            {"펫리소스데이터B", eColumnText12},
                                            {"펫리소스데이터A", eColumnText12},
                                            {"펫리소스데이터S", eColumnText12},
                                            {"펫리소스데이터SS", eColumnText12},
                                            {"용기", eColumnInt},
                                            {"인내", eColumnInt},
                                            {"지혜", eColumnInt},
                                            {"str", eColumnInt},
                                            {"dex", eColumnInt},
                                            {"con", eColumnInt},
                                            {"int", eColumnInt},
                                            {"wis", eColumnInt},
                                            {"판매가격", eColumnFloat},
                                            {"처분가격", eColumnFloat},
                                            TRADE_FLAG_COLUMNS,
                                            {"중복가능수", eColumnInt},
                                            {"퀘스트용", eColumnBool},
                                            {"기간제타임", eColumnInt},
                                            {"펫봉인타임", eColumnInt}};
static_assert(TableColumnCount(s_akListO) == 37);
static_assert(sizeof(CAppPetItemRecord) == TableRecordSize(s_akListO));

// The success correction is an integer here, while list J stores it as a float. Reading it through
// the wrong structure would reinterpret the bits instead of converting the number.
constexpr CAppTableColumnDef s_akListP[] = {
    {"코드", eColumnText12},    {"이름", eColumnText32},    {"타입코드", eColumnInt},     {"효과코드", eColumnInt},
    {"증가최소값", eColumnInt}, {"증가최대값", eColumnInt}, {"성공확률보정", eColumnInt}, {"소실방지", eColumnBool},
    {"감소방지", eColumnBool},  {"판매가격", eColumnFloat}, {"처분가격", eColumnFloat},   TRADE_FLAG_COLUMNS,
    {"중복가능수", eColumnInt}, {"퀘스트용", eColumnBool},  {"기간제타임", eColumnInt}};
static_assert(TableColumnCount(s_akListP) == 19);
static_assert(sizeof(CAppPetCombineItemRecord) == TableRecordSize(s_akListP));

// Like books, these items have a target code and no stack limit, but the type code comes before
// the target, which shifts every later member.
constexpr CAppTableColumnDef s_akListQ[] = {
    {"코드", eColumnText12},     {"이름", eColumnText32},    {"타입코드", eColumnInt},
    {"대상코드", eColumnText12}, {"판매가격", eColumnFloat}, {"처분가격", eColumnFloat},
    TRADE_FLAG_COLUMNS,          {"퀘스트용", eColumnBool},  {"기간제타임", eColumnInt}};
static_assert(TableColumnCount(s_akListQ) == 13);
static_assert(sizeof(CAppPetSkillStoneItemRecord) == TableRecordSize(s_akListQ));

// The sound group has a single column repeated six times, so the names lie one after another in
// m_aacEffectSounds, 32 bytes each, with the projectile speed right behind them.
constexpr CAppTableColumnDef s_akListW[] = {{"코드", eColumnText12},           {"이름", eColumnText32},
                                            {"모델명", eColumnText32},         {"그라운드아이템", eColumnText32},
                                            {"아이콘", eColumnText12},         ColumnGroup(1, 6, 1),
                                            {"이펙트사운드%d", eColumnText32}, {"발사체속도", eColumnInt}};
static_assert(TableColumnCount(s_akListW) == 12);
// The header fixes this record at 320 bytes as well. The members after the head take 3 x 32 + 12 +
// 6 x 32 + 4 = 304 bytes, which leaves 16 for the head that all these records share.
static_assert(sizeof(CAppWeaponResRecord) == TableRecordSize(s_akListW));
#undef TRADE_FLAG_COLUMNS

} // namespace

// Callers have to handle a null result, which means that there is no item layout for the kind. A
// non-null pointer refers to the list object behind TableColumnList, so the caller doesn't own it
// and must not delete it.
const CAppTableColumnSpecList* GetItemColumnsOfKind(int32_t iKind)
{
    // The choice is made by category because many kinds share one layout. No range test is done
    // here, so an unknown kind depends on GetItemCategoryOfKind giving a value that has no case
    // below. A new category needs a case of its own, or its kinds get null.
    switch (GetItemCategoryOfKind(iKind))
    {
    case item_cat_equip:
        return &TableColumnList<s_akListA>();
    case item_cat_ship:
        return &TableColumnList<s_akListB>();
    case item_cat_consume:
        return &TableColumnList<s_akListC>();
    case item_cat_book:
        return &TableColumnList<s_akListE>();
    case item_cat_material:
        return &TableColumnList<s_akListF>();
    // Accessories and ornaments share one structure, so both categories must keep to list G; a
    // column needed by just one of them would call for a separate list.
    case item_cat_accessory:
    case item_cat_ornament:
        return &TableColumnList<s_akListG>();
    case item_cat_quest:
        return &TableColumnList<s_akListH>();
    case item_cat_ammo:
        return &TableColumnList<s_akListD>();
    case item_cat_randombox:
        return &TableColumnList<s_akListI>();
    case item_cat_upgrade:
        return &TableColumnList<s_akListJ>();
    case item_cat_recipe:
        return &TableColumnList<s_akListM>();
    case item_cat_sealhelp:
        return &TableColumnList<s_akListK>();
    case item_cat_commerce:
        return &TableColumnList<s_akListL>();
    case item_cat_fusehelp:
        return &TableColumnList<s_akListN>();
    case item_cat_pet:
        return &TableColumnList<s_akListO>();
    case item_cat_pet_combine:
        return &TableColumnList<s_akListP>();
    case item_cat_pet_skillstone:
        return &TableColumnList<s_akListQ>();
    default:
        return nullptr;
    }
}

// Returns a reference because this list does not depend on a kind and is always there. It also
// gives other files access to list W, whose array is private to this one.
const CAppTableColumnSpecList& GetWeaponResColumns()
{
    return TableColumnList<s_akListW>();
}

// Resource layouts do not follow the item categories: the three weapon kinds share list A with
// other equipment but have resource records of their own. The kind is therefore tested directly.
const CAppTableColumnSpecList* GetItemResColumnsOfKind(int32_t iKind)
{
    // The range test has to come first, since the last return accepts whatever is left. Without
    // it, -1 or ITEM_TBL_CNT itself would be given the general resource list instead of null.
    if (iKind < 0 || iKind >= ITEM_TBL_CNT)
        return nullptr;
    // Records of these three kinds are to be read as CAppWeaponResRecord. Adding a kind here
    // changes the layout expected for its resource table, so the code that casts its records must
    // change with it.
    if (iKind == item_tbl_knife || iKind == item_tbl_gun || iKind == item_tbl_magicball)
        return &GetWeaponResColumns();
    return &GetItemResColumns();
}
