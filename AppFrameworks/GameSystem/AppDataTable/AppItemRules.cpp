/*
 * Answers questions about an item record by finding the right column at run time instead of
 * through a struct per kind. The kind gives a category, the category decides which column counts,
 * and Field turns the column into an address inside the record using offsets computed once from
 * the column lists. IntField, FloatField and TextField read there and fall back to a default when
 * the record or column is absent, which is how most functions get their "none" answer. The trade
 * flags share FlagRule, which rejects quest items before it looks at a flag. GetItemModelPath
 * stands apart: it reads the resource record from the table manager and builds a file path.
 */
#include "AppItemRules.h"

#include <array>
#include <cstring>
#include <string>

#include "AppItemKind.h"
#include "AppItemTables.h"
#include "AppObjectDefine.h"
#include "AppTextUtil.h"
#include "CAppDataTableManager.h"
#include "CAppPathManager.h"
#include "CAppTableColumnSpecList.h"
#include "NiEngineFile.h"
#include "NiRefString.h"
#include "NiSafeFormat.h"

namespace
{
// The columns the rules read, by their names in the tables.
enum eRuleColumn
{
    // The order must match s_apcRuleColumns entry by entry, since these values index both the
    // names and the offsets.
    eQuest,
    eSaleable,
    eDiscardable,
    eExchangeable,
    ePersonalShop,
    eSalePrice,
    eBasePrice,
    eUnitPrice,
    eDisposalPrice,
    eStack,
    eAmmoStack,
    eJob,
    eShipClass,
    eLandLevel,
    eSeaLevel,
    eGender,
    eMaxUpgrade,
    eUpgradeCode,
    eWeaponType,
    eValue,
    eAccessoryClass,
    eAmmoWeapon,
    eLimitLevel,
    eTimeLimit,
    eRuleColumnCount
};

// Column names as the tables spell them, in eRuleColumn order. They are converted to the system
// code page before being compared with the column lists, so a name that differs in any character
// leaves its offset at -1.
const char* const s_apcRuleColumns[eRuleColumnCount] = {
    "퀘스트용", "매매가능", "버림가능", "교환가능",     "개인상점거래가능", "판매가격",
    "기준가격", "기준단가", "처분가격", "중복가능수",   "최대중복개수",     "사용직업",
    "클래스",   "육상LV",   "해상LV",   "사용성별",     "최대업글단계",     "업그레이드코드",
    "무기타입", "가치",     "구분코드", "사용가능무기", "제한레벨",         "기간제타임"};

// In-memory offsets of the rule columns in each kind's item record (-1: the list has no such column).
using Offsets = std::array<int32_t, eRuleColumnCount>;
// The first call builds the offsets for all kinds and later calls just index them. The kind is not
// checked here; Field does that before calling.
const Offsets& OffsetsOfKind(int32_t iKind)
{
    static const std::array<Offsets, ITEM_TBL_CNT> s_akOffsets = []
    {
        std::array<Offsets, ITEM_TBL_CNT> akOffsets;
        std::array<std::string, eRuleColumnCount> akNames;
        for (int32_t c = 0; c < eRuleColumnCount; c++)
            akNames[size_t(c)] = Utf8ToSystemText(s_apcRuleColumns[c]);
        for (int32_t k = 0; k < ITEM_TBL_CNT; k++)
        {
            akOffsets[size_t(k)].fill(-1);
            const CAppTableColumnSpecList& kList = *GetItemColumnsOfKind(k);
            // Column 0 is skipped and column 1 starts at byte 16; each further column follows
            // directly after the one before. With widths 4 and 12 for columns 1 and 2, they lie at
            // 16 and 20, and column 3 at 32. A change to the record head or to a column width must
            // keep this sum in step with the loaded records.
            int32_t iOffset = 16;
            for (int32_t j = 1; j < kList.GetCount(); j++)
            {
                for (int32_t c = 0; c < eRuleColumnCount; c++)
                    if (akNames[size_t(c)] == kList.Get()[j].m_pcName)
                        akOffsets[size_t(k)][size_t(c)] = iOffset;
                iOffset += int32_t(CAppTableFile::GetColumnWidth(kList.Get()[j].m_iType));
            }
        }
        return akOffsets;
    }();
    return s_akOffsets[size_t(iKind)];
}

// Null means the record is null, the kind is out of range or the kind has no such column; the
// typed readers below turn each of these into their default.
const uint8_t* Field(int32_t iKind, const CAppTableRecordHead* pkRecord, eRuleColumn eColumn)
{
    if (!pkRecord || iKind < 0 || iKind >= ITEM_TBL_CNT)
        return nullptr;
    const int32_t iOffset = OffsetsOfKind(iKind)[eColumn];
    return iOffset < 0 ? nullptr : reinterpret_cast<const uint8_t*>(pkRecord) + iOffset;
}

int32_t IntField(int32_t iKind, const CAppTableRecordHead* pkRecord, eRuleColumn eColumn, int32_t iDefault)
{
    const uint8_t* pucField = Field(iKind, pkRecord, eColumn);
    int32_t iValue = iDefault;
    // Copied rather than read through a cast pointer, because packed columns need not lie on a
    // four-byte boundary.
    if (pucField)
        std::memcpy(&iValue, pucField, 4);
    return iValue;
}

float FloatField(int32_t iKind, const CAppTableRecordHead* pkRecord, eRuleColumn eColumn, float fDefault)
{
    const uint8_t* pucField = Field(iKind, pkRecord, eColumn);
    float fValue = fDefault;
    if (pucField)
        std::memcpy(&fValue, pucField, 4);
    return fValue;
}

// A text column as a terminated copy (texts fill their width without a terminator).
std::string TextField(int32_t iKind, const CAppTableRecordHead* pkRecord, eRuleColumn eColumn, size_t uiWidth)
{
    const uint8_t* pucField = Field(iKind, pkRecord, eColumn);
    if (!pucField)
        return std::string();
    const char* pcText = reinterpret_cast<const char*>(pucField);
    // The length is capped at the column width, so a text that fills its column does not run on
    // into the next one.
    return std::string(pcText, strnlen(pcText, uiWidth));
}

bool InCategories(int32_t iKind, std::initializer_list<int32_t> kCategories)
{
    // A kind without a category gives -1, which none of the lists contain, so the answer is false.
    const int32_t iCategory = GetItemCategoryOfKind(iKind);
    for (int32_t i : kCategories)
        if (i == iCategory)
            return true;
    return false;
}

bool FlagRule(int32_t iKind, const CAppTableRecordHead* pkRecord, eRuleColumn eColumn,
              std::initializer_list<int32_t> kCategories)
{
    // The quest test comes first, so a quest item is refused even when its own flag column allows
    // the action.
    if (!pkRecord || IsQuestItem(iKind, pkRecord))
        return false;
    return InCategories(iKind, kCategories) && IntField(iKind, pkRecord, eColumn, 0) != 0;
}
} // namespace

bool IsQuestItem(int32_t iKind, const CAppTableRecordHead* pkRecord)
{
    // The quest kind answers true before the record is looked at, even for a null record; other
    // kinds need a nonzero quest flag.
    if (iKind == item_tbl_quest)
        return true;
    return InCategories(iKind, {0, 1, 2, 4, 5, 6, 8, 9, 11, 14, 17, 18}) && IntField(iKind, pkRecord, eQuest, 0) != 0;
}

bool CanSellItem(int32_t iKind, const CAppTableRecordHead* pkRecord)
{
    if (!pkRecord || IsQuestItem(iKind, pkRecord))
        return false;
    // Trade goods sell without a flag, but only after the null and quest tests above. Moving this
    // up would let a flagged record through if that category ever joined the quest list.
    if (GetItemCategoryOfKind(iKind) == item_cat_commerce)
        return true;
    return FlagRule(iKind, pkRecord, eSaleable, {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 13, 15, 16, 17, 18});
}

bool CanDropItem(int32_t iKind, const CAppTableRecordHead* pkRecord)
{
    return FlagRule(iKind, pkRecord, eDiscardable, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18});
}

bool CanExchangeItem(int32_t iKind, const CAppTableRecordHead* pkRecord)
{
    return FlagRule(iKind, pkRecord, eExchangeable, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 16, 17, 18});
}

bool CanPersonalShopItem(int32_t iKind, const CAppTableRecordHead* pkRecord)
{
    return FlagRule(iKind, pkRecord, ePersonalShop, {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 13, 15, 16, 17, 18});
}

float GetItemSalePrice(int32_t iKind, const CAppTableRecordHead* pkRecord)
{
    switch (GetItemCategoryOfKind(iKind))
    {
    case item_cat_quest:
    case -1:
        // 2 to the power 32, one more than an unsigned 32-bit amount can hold. The same number is
        // the default in the cases below, so a null record or missing column also gives this price
        // and not 0.
        return 4294967296.0f;
    case item_cat_ship:
        return FloatField(iKind, pkRecord, eBasePrice, 4294967296.0f);
    case item_cat_commerce:
        return FloatField(iKind, pkRecord, eUnitPrice, 4294967296.0f);
    default:
        return FloatField(iKind, pkRecord, eSalePrice, 4294967296.0f);
    }
}

float GetItemDisposalPrice(int32_t iKind, const CAppTableRecordHead* pkRecord)
{
    if (GetItemCategoryOfKind(iKind) == item_cat_commerce)
        return FloatField(iKind, pkRecord, eUnitPrice, 0.0f);
    return FloatField(iKind, pkRecord, eDisposalPrice, 0.0f);
}

uint16_t GetItemMaxStack(int32_t iKind, const CAppTableRecordHead* pkRecord)
{
    if (GetItemCategoryOfKind(iKind) == item_cat_ammo)
        return uint16_t(IntField(iKind, pkRecord, eAmmoStack, 1));
    if (InCategories(iKind, {2, 4, 7, 9, 10, 11, 13, 14, 15, 16, 17}))
        return uint16_t(IntField(iKind, pkRecord, eStack, 1));
    return 1;
}

int32_t GetItemRequiredLevel(int32_t iKind, const CAppTableRecordHead* pkRecord)
{
    // Ship parts are measured by sea level and these categories by land level; the rest ask for no
    // level and give 0.
    if (InCategories(iKind, {0, 5, 6}))
        return IntField(iKind, pkRecord, eLandLevel, 0);
    if (GetItemCategoryOfKind(iKind) == item_cat_ship)
        return IntField(iKind, pkRecord, eSeaLevel, 0);
    return 0;
}

int32_t GetItemRequiredSeaLevel(int32_t iKind, const CAppTableRecordHead* pkRecord)
{
    if (InCategories(iKind, {item_cat_equip, item_cat_ship, item_cat_randombox}))
        return IntField(iKind, pkRecord, eSeaLevel, 0);
    return 0;
}

int32_t GetItemLandLevelLimit(int32_t iKind, const CAppTableRecordHead* pkRecord)
{
    if (GetItemCategoryOfKind(iKind) == item_cat_ammo)
        return IntField(iKind, pkRecord, eLimitLevel, 0);
    if (GetItemCategoryOfKind(iKind) == item_cat_randombox)
        return IntField(iKind, pkRecord, eLandLevel, 0);
    // Ammunition and random boxes are handled above because GetItemRequiredLevel would answer 0
    // for them.
    return GetItemRequiredLevel(iKind, pkRecord);
}

int32_t GetItemSealLevel(int32_t iKind, const CAppTableRecordHead* pkRecord)
{
    // Quest items have a fixed level of 1, given without reading the record.
    if (iKind == item_tbl_quest)
        return 1;
    return InCategories(iKind, {0, 5}) ? IntField(iKind, pkRecord, eLandLevel, 0) : 0;
}

int32_t GetItemGender(int32_t iKind, const CAppTableRecordHead* pkRecord)
{
    // -1 stands for no gender value: another category, a null record or a missing column.
    return GetItemCategoryOfKind(iKind) == item_cat_equip ? IntField(iKind, pkRecord, eGender, -1) : -1;
}

int32_t GetItemMaxUpgradeLevel(int32_t iKind, const CAppTableRecordHead* pkRecord)
{
    return GetItemCategoryOfKind(iKind) == item_cat_equip ? IntField(iKind, pkRecord, eMaxUpgrade, 0) : 0;
}

const char* GetItemUpgradeCode(int32_t iKind, const CAppTableRecordHead* pkRecord)
{
    if (iKind < item_tbl_upper || iKind > item_tbl_shoe)
        return nullptr;
    // Points into the record itself, so it is valid only as long as the record is. A code that
    // fills its column has no terminator, so the reader must limit the length.
    return reinterpret_cast<const char*>(Field(iKind, pkRecord, eUpgradeCode));
}

int32_t GetItemValue(int32_t iKind, const CAppTableRecordHead* pkRecord)
{
    // Chosen by kind and not by category; the range test depends on the order of the kind
    // constants from hat to cloak.
    const bool bHasValue = (iKind >= item_tbl_hat && iKind <= item_tbl_cloak) || iKind == item_tbl_accessory ||
                           iKind == item_tbl_ornament || iKind == item_tbl_fishing || iKind == item_tbl_skillbook ||
                           iKind == item_tbl_material || iKind == item_tbl_randombox || iKind == item_tbl_recipe;
    return bHasValue ? IntField(iKind, pkRecord, eValue, 0) : 0;
}

bool CanClassUseItem(int32_t iKind, const CAppTableRecordHead* pkRecord, int32_t iClassIndex)
{
    const char cClass = GetClassLetter(iClassIndex);
    // At most 12 characters of the class column are read, and the class passes when its letter is
    // matched against them by HasClassInLineage.
    if (InCategories(iKind, {0, 2, 5, 6, 16}))
        return HasClassInLineage(cClass, TextField(iKind, pkRecord, eJob, 12).c_str());
    if (GetItemCategoryOfKind(iKind) == item_cat_ship)
        return HasClassInLineage(cClass, TextField(iKind, pkRecord, eShipClass, 12).c_str());
    return true;
}

int32_t GetRecordWeaponType(int32_t iKind, const CAppTableRecordHead* pkRecord)
{
    if (GetItemCategoryOfKind(iKind) != item_cat_equip || !pkRecord)
        return -1;
    // Passes the whole code text, unlike GetItemWeaponType, which looks at its first letter only;
    // the two use different lookups and are not interchangeable.
    return GetWeaponTypeOfCode(TextField(iKind, pkRecord, eWeaponType, 12).c_str());
}

int32_t GetItemWeaponType(int32_t iKind, const CAppTableRecordHead* pkRecord)
{
    if (GetItemCategoryOfKind(iKind) != item_cat_equip || !pkRecord)
        return -1;
    // An empty text is still fine to index: its first character is the terminator.
    return GetWeaponTypeOfLetter(TextField(iKind, pkRecord, eWeaponType, 12).c_str()[0]);
}

int32_t GetAmmoWeaponType(int32_t iKind, const CAppTableRecordHead* pkRecord)
{
    if (GetItemCategoryOfKind(iKind) != item_cat_ammo || !pkRecord)
        return -1;
    return GetWeaponTypeOfLetter(TextField(iKind, pkRecord, eAmmoWeapon, 12).c_str()[0]);
}

int32_t GetFusionOptionPosition(int32_t iKind, const CAppTableRecordHead* pkRecord)
{
    // 26 is the "no row" answer, one past the last row used below (25). A null record gives it
    // even for kinds whose row needs no column.
    if (!pkRecord)
        return 26;
    switch (iKind)
    {
    case item_tbl_upper:
        return 0;
    case item_tbl_lower:
        return 1;
    case item_tbl_gauntlet:
        return 2;
    case item_tbl_shoe:
        return 3;
    case item_tbl_shield:
        return 14;
    case item_tbl_ship_body:
        return 15;
    case item_tbl_ship_front:
        return 16;
    case item_tbl_ship_headmast:
        return 18;
    case item_tbl_ship_tailmast:
        return 24;
    case item_tbl_ship_mainmast:
        return 17;
    case item_tbl_ship_nweapon:
        return 19;
    case item_tbl_ship_cweapon:
        return 20;
    case item_tbl_ship_magicstone:
        return 21;
    case item_tbl_ship_figure:
        return 22;
    case item_tbl_ship_anchor:
        return 23;
    case item_tbl_ship_flag:
        return 25;
    case item_tbl_knife:
    case item_tbl_gun:
    case item_tbl_magicball:
    case item_tbl_fishing:
        // Weapons are split by weapon type into rows 7 to 13, and the numbering is not in step:
        // type 4 goes to row 12 but type 6 to row 10. Type 3 and unknown codes have no row.
        switch (GetRecordWeaponType(iKind, pkRecord))
        {
        case 0:
            return 7;
        case 1:
            return 8;
        case 2:
            return 9;
        case 4:
            return 12;
        case 5:
            return 13;
        case 6:
            return 10;
        case 7:
            return 11;
        default:
            return 26;
        }
    case item_tbl_accessory:
        // Classes 1 and 2 are crossed on purpose of the table's row order: class 1 is row 6 and
        // class 2 is row 5.
        switch (IntField(iKind, pkRecord, eAccessoryClass, -1))
        {
        case 0:
            return 4;
        case 1:
            return 6;
        case 2:
            return 5;
        default:
            return 26;
        }
    default:
        return 26;
    }
}

int32_t GetItemTimeLimit(int32_t iKind, const CAppTableRecordHead* pkRecord)
{
    // No category test is needed: a kind whose list lacks the column has offset -1 and so gives 0.
    return IntField(iKind, pkRecord, eTimeLimit, 0);
}

void GetItemModelPath(NiRefString& kPath, int32_t iClassIndex, int32_t iGender, int32_t iKind, uint16_t usResPos)
{
    // Cleared first, so the early return below leaves an empty path and not the caller's old one.
    kPath = NiRefString();
    const auto* pkRes =
        reinterpret_cast<const CAppItemResRecord*>(CAppDataTableManager::Get()->GetItemResRecord(iKind, usResPos));
    if (!pkRes)
        return;
    const std::string kModel(pkRes->m_acModel, strnlen(pkRes->m_acModel, sizeof(pkRes->m_acModel)));
    const char* pcFolder = g_pkAppPathManager ? g_pkAppPathManager->m_szItemPath : "";
    const char* pcClass = GetModelCode(iClassIndex, iGender);
    char acPath[CAppPathManager::PATH_SIZE];
    // These kinds share one model among all classes. With model "abc" the file is
    // item_not\item_not_abc.nif under the item folder; other kinds put the class code in place of
    // "not".
    const bool bNotClassed = iKind == item_tbl_knife || iKind == item_tbl_gun || iKind == item_tbl_magicball ||
                             iKind == item_tbl_shield || iKind == item_tbl_fishing || iKind == item_tbl_hat;
    if (bNotClassed)
    {
        NiSafeFormat(acPath, sizeof(acPath), "%sitem_not\\item_not_%s.nif", pcFolder, kModel.c_str());
        // A hat without a model of its own wears the class's model.
        if (iKind != item_tbl_hat || NiEngineFile::Exists(acPath))
        {
            kPath = NiRefString(acPath);
            return;
        }
    }
    NiSafeFormat(acPath, sizeof(acPath), "%sitem_%s\\item_%s_%s.nif", pcFolder, pcClass, pcClass, kModel.c_str());
    kPath = NiRefString(acPath);
}
