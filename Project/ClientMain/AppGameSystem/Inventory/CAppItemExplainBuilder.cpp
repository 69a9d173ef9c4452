/*
 * Turns an inventory icon into tooltip text. BuildText copies the icon's item info, looks up the
 * table record by kind and row number, then calls the line builders in screen order, handing the
 * same window and rect to each. The kind in m_iID decides which record layout a pointer may be
 * cast to, while the category in m_iValue mostly decides which text is shown, so kind checks have
 * to come before casts. Numbers stored as raw float bits or unbounded floats pass through small
 * sanitising helpers before they are printed. When the main window is built, the last step picks
 * equipped items, or a recipe's product, for the comparison windows and reuses the icons held in
 * m_aspCompare.
 */
#include "CAppItemExplainBuilder.h"

#include <cmath>
#include <cstring>

#include "AppItemIcon.h"
#include "AppItemKind.h"
#include "AppItemRules.h"
#include "AppItemTables.h"
#include "AppTextUtil.h"
#include "AppWorldTables.h"
#include "CAppDataTableManager.h"
#include "CAppExplainServices.h"
#include "CAppExplainText.h"
#include "CAppQuestSystem.h"
#include "CAppSkillExplainBuilder.h"
#include "UIExplainWindow.h"
#include "UIIcon.h"
#include "UIIconExplainManager.h"

using namespace ExplainText;

namespace
{
// Exclusive upper bound of the option ids: 173 still gets a line, 174 is skipped before
// GetStatName is asked for a name.
constexpr std::int32_t kOptionCount = 174;

// These ids hold lengths in hundredths of a metre. The upgrade lines divide them by 100 and append
// "m"; the seal and fusion lines use this test to keep them out of the percentage format.
bool IsDistanceOption(std::int32_t iId)
{
    return iId >= 20 && iId <= 22;
}

// Item info carries some floats as 32-bit integers. Copying the bytes keeps the bit pattern, which
// a numeric cast would not: 0x3F800000 becomes 1.0, not 1065353216.
float FloatOfBits(std::uint32_t uiBits)
{
    float fValue = 0.0f;
    std::memcpy(&fValue, &uiBits, sizeof(fValue));
    return fValue;
}

// Whole numbers of values that need not fit an integer: those that do not show as 0.
std::int32_t Truncated(float fValue)
{
    // The bounds are uneven because 2147483648 is one above the largest int32 while -2147483648
    // still fits. Casting a float outside that range is undefined behaviour, so the test must
    // precede the cast.
    if (!std::isfinite(fValue) || fValue >= 2147483648.0f || fValue < -2147483648.0f)
        return 0;
    // The cast cuts towards zero: 12.9 gives 12 and -12.9 gives -12.
    return static_cast<std::int32_t>(fValue);
}

// NaN, infinities and magnitudes of 1e9 or more become 0, which bounds the later scaling by 100,
// the rounding to integers and the width of the printed number.
float Finite(float fValue)
{
    return std::isfinite(fValue) && std::fabs(fValue) < 1.0e9f ? fValue : 0.0f;
}

// R has to be the layout the record really has. The cast is unchecked, so a wrong R would read
// unrelated columns as permissions.
template <class R> const CAppItemTradeFlags* TradeOf(const CAppTableRecordHead* pkRecord)
{
    return &reinterpret_cast<const R*>(pkRecord)->m_kTrade;
}

// The record's five permissions; null for a kind without them.
const CAppItemTradeFlags* TradeFlags(std::int32_t iKind, const CAppTableRecordHead* pkRecord)
{
    // These kinds are turned away before the category switch, so their records are never cast to a
    // layout with trade flags, whatever category they map to.
    if (pkRecord == nullptr || iKind == item_tbl_material || iKind == item_tbl_ornament || iKind == item_tbl_quest ||
        iKind == item_tbl_commerce)
        return nullptr;
    switch (GetItemCategoryOfKind(iKind))
    {
    case item_cat_equip:
        return TradeOf<CAppEquipItemRecord>(pkRecord);
    case item_cat_ship:
        return TradeOf<CAppShipItemRecord>(pkRecord);
    case item_cat_consume:
        return TradeOf<CAppConsumeItemRecord>(pkRecord);
    case item_cat_ammo:
        return TradeOf<CAppAmmoItemRecord>(pkRecord);
    case item_cat_book:
        return TradeOf<CAppBookItemRecord>(pkRecord);
    case item_cat_material:
        return TradeOf<CAppMaterialItemRecord>(pkRecord);
    case item_cat_accessory:
        return TradeOf<CAppAccessoryItemRecord>(pkRecord);
    case item_cat_randombox:
        return TradeOf<CAppRandomBoxItemRecord>(pkRecord);
    case item_cat_upgrade:
        return TradeOf<CAppUpgradeItemRecord>(pkRecord);
    case item_cat_sealhelp:
        return TradeOf<CAppSealHelpItemRecord>(pkRecord);
    case item_cat_recipe:
        return TradeOf<CAppRecipeItemRecord>(pkRecord);
    case item_cat_fusehelp:
        return TradeOf<CAppFusionHelpItemRecord>(pkRecord);
    case item_cat_pet:
        return TradeOf<CAppPetItemRecord>(pkRecord);
    case item_cat_pet_combine:
        return TradeOf<CAppPetCombineItemRecord>(pkRecord);
    case item_cat_pet_skillstone:
        return TradeOf<CAppPetSkillStoneItemRecord>(pkRecord);
    default:
        // Null does not mean forbidden: AddTradeRestrictionLines then keeps its defaults, which
        // allow everything.
        return nullptr;
    }
}

// The class column of the kinds that have one (1 event, 2 cash).
std::int32_t ItemClassOf(std::int32_t iKind, const CAppTableRecordHead* pkRecord)
{
    if (pkRecord == nullptr)
        return -1;
    // A kind missing from this list yields -1, which matches neither class value, so
    // AddItemClassLine prints nothing for it. A new kind with a class column has to be added here
    // to get its line.
    const bool bHasClass = (iKind >= 0 && iKind <= 9) || iKind == item_tbl_accessory || iKind == item_tbl_fishing ||
                           iKind == item_tbl_consume || iKind == item_tbl_pet || iKind == item_tbl_randombox ||
                           iKind == item_tbl_upgrade_stone || iKind == item_tbl_upgrade_must ||
                           iKind == item_tbl_upgrade_help || iKind == item_tbl_sealhelp || iKind == item_tbl_fusehelp ||
                           iKind == item_tbl_pet_combine || iKind == item_tbl_pet_combine_help ||
                           iKind == item_tbl_pet_skillstone;
    return bHasClass ? GetItemValue(iKind, pkRecord) : -1;
}

// Returns a text key for the caller to look up, or null when the category has no type line.
// Categories 0 to 4 and 13 are settled in AddItemTypeLine and do not get this far. Some categories
// share a key, such as 18, 19 and 20.
const char* TypeKeyOfCategory(std::int32_t iCategory)
{
    switch (iCategory)
    {
    case 5:
        return "LAND_HP_POTION";
    case 6:
        return "LAND_MP_POTION";
    case 7:
        return "BULLET";
    case 12:
        return "QUESTITEM";
    case 15:
        return "BAG";
    case 16:
        return "SHIP_HP_POTION";
    case 17:
        return "SHIP_EN_POTION";
    case 18:
    case 19:
    case 20:
        return "RETURNSTONE";
    case 21:
        return "CREWCONDITION";
    case 23:
    case 24:
    case 25:
        return "CURE_POTION";
    case 26:
        return "PCFREEMARKET_LICENSE";
    case 27:
        return "RANDOMITEM";
    case 38:
        return "PCFREEMARKET";
    case 41:
        return "BAITITEM";
    case 42:
        return "FISHING";
    case 43:
        return "ITEM_CLASS_RECIPE";
    case 47:
        return "SHIPBODY";
    case 48:
        return "SHIPFRONT";
    case 49:
        return "SHIPREAR";
    case 50:
        return "SHIPHEADMAST";
    case 51:
        return "SHIPTAILMAST";
    case 52:
        return "SHIPMAINMAST";
    case 53:
        return "SHIPSHELLTYPE";
    case 54:
        return "SPECIALWEAPON";
    case 55:
        return "SHIPMAGICSTONETYPE";
    case 56:
        return "SHIPBULLETTYPE";
    case 58:
        return "SHIPFIGURE";
    case 59:
        return "SHIPANCHOR";
    case 60:
        return "SHIPACCESSORY1";
    case 66:
        return "PET_PENDANT";
    default:
        return nullptr;
    }
}

// The name line's grade: the record's grade for the graded categories, else none.
std::int32_t NameGrade(std::int32_t iCategory, std::int32_t iKind, const CAppTableRecordHead* pkRecord)
{
    // A missing record gives -1 just as an ungraded category does, so the name line can still be
    // drawn without the table row.
    const bool bGraded =
        (iCategory >= 0 && iCategory <= 4) || iCategory == 11 || iCategory == 13 || iCategory == 27 || iCategory == 43;
    return bGraded && pkRecord != nullptr ? GetItemValue(iKind, pkRecord) : -1;
}

// The bonus of an option id summed over the upgrade record's four entries, each truncated.
std::int32_t Bonus(const CAppUpgradeRuleRecord* pkUpgrade, std::initializer_list<std::int32_t> kIds, bool& bAny)
{
    std::int32_t iSum = 0;
    // Without an upgrade record the sum is 0 and bAny stays untouched, so the caller shows the
    // plain base value in white.
    if (pkUpgrade == nullptr)
        return 0;
    for (const auto& kEntry : pkUpgrade->m_akEffects)
    {
        for (std::int32_t iId : kIds)
        {
            // Each entry is truncated before it is added. With ids {7, 9, 129}, entries 7: 5.8 and
            // 129: 3.2 give 5 + 3 = 8, not 9.
            if (kEntry.m_iCode == iId)
            {
                iSum += Truncated(kEntry.m_fValue);
                // Set on a matching id even if its value truncates to 0. It is never cleared here,
                // so the caller resets it before each new line; two sums printed on one line share
                // the flag on purpose, and either can colour the line.
                bAny = true;
            }
        }
    }
    return iSum;
}

// Whether an upgrade bonus id is already part of the category's stat lines.
bool InStatLines(std::int32_t iCategory, std::int32_t iId)
{
    // Keeps a bonus from showing twice, once inside a stat line and once as a line of its own. The
    // ids here have to stay in step with those AddEquipmentStats passes to Bonus.
    if (iCategory == 3)
        return iId == 12 || iId == 13 || iId == 130;
    if ((iId >= 6 && iId <= 11) || iId == 129)
        return true;
    // Ids 17, 18 and 19 belong to categories 0, 1 and 2: the same sum picks the attack speed bonus
    // in AddEquipmentStats.
    if (iId == 17 + iCategory)
        return true;
    return (iCategory == 1 || iCategory == 2) && IsDistanceOption(iId);
}
} // namespace

CAppItemExplainBuilder::CAppItemExplainBuilder() = default;
CAppItemExplainBuilder::~CAppItemExplainBuilder() = default;

// Entry point for one tooltip. pvSource must point to a UIIcon, since the cast from void* cannot
// be checked. iExtra is the list entry whose price may be shown, with -1 for none. A null icon or
// window leaves everything unchanged.
void CAppItemExplainBuilder::BuildText(void* pvSource, UIExplainWindow* pkWindow, std::int32_t iExtra)
{
    const UIIcon* pkIcon = static_cast<const UIIcon*>(pvSource);
    if (pkIcon == nullptr || pkWindow == nullptr)
        return;
    // Taken by value, so every line of this build describes the same item state.
    const CAppIconItemInfo kInfo = *pkIcon->GetIconInfo();
    CAppDataTableManager* pkTables = CAppDataTableManager::Get();
    const std::int32_t iKind = kInfo.m_iID;
    const std::int32_t iCategory = kInfo.m_iValue;
    // The first word is the row number within the kind's table. The lookup can come back null, so
    // the record is tested before its columns are read.
    const CAppTableRecordHead* pkRecord = pkTables->GetItemRecord(iKind, kInfo.m_ausWords[0]);
    UIRect kRect = LayoutRect(pkWindow->GetLoadedWidth());
    const std::int32_t iMode = GetMode();

    // Mode 3 gets a heading and an icon, mode 4 the icon alone, and mode 0 is the main window,
    // which also selects the comparison at the end.
    if (iMode == 3)
        pkWindow->AddTextLine(kRect, Text("RECIPE_RESULT_DETAIL").c_str(), kLightBlue, true);
    if (iMode == 3 || iMode == 4)
    {
        // The icon name comes from a separate resource record found by the same kind and row
        // number; without that record the icon is left out.
        const auto* pkRes =
            reinterpret_cast<const CAppItemResRecord*>(pkTables->GetItemResRecord(iKind, kInfo.m_ausWords[0]));
        if (pkRes != nullptr)
            pkWindow->AddIcon(kRect, Field(pkRes->m_acIcon, sizeof(pkRes->m_acIcon)).c_str(), true);
    }

    // A quest scroll's lines carry the list price themselves.
    bool bScrollLines = false;
    // Exactly one of these branches supplies the top of the tooltip: scroll text for category 10,
    // the currency word for 63, and otherwise the item name if the table has one.
    if (iCategory == 10)
    {
        const CAppExplainServices& kLevels = CAppExplainServices::Get();
        const std::string kCode =
            pkRecord != nullptr ? Field(pkRecord->m_acCode, sizeof(pkRecord->m_acCode)) : std::string();
        // The price text goes into the scroll builder, and its result is remembered so that the
        // list price is not added a second time at the bottom.
        bScrollLines = CAppQuestSystem::GetInstance()->BuildScrollTooltip(
            pkWindow, kRect, kCode.c_str(), kLevels.GetLevel(0), kLevels.GetLevel(1), GetListEntryPrice(iExtra));
    }
    else if (iCategory == 63)
        pkWindow->AddTextBox(kRect, Text("GELT").c_str(), kLightBlue, TEXT_BOX_STYLE, true);
    else if (const char* pcName = pkTables->GetItemName(iKind, kInfo.m_ausWords[0]))
    {
        const std::string kName = pcName;
        AddItemNameLine(pkWindow, kRect, kName.c_str(), NameGrade(iCategory, iKind, pkRecord));
    }

    // The order of these calls is the order of the lines on screen, because each one appends to
    // the window through the shared rect.
    AddItemTypeLine(pkWindow, kRect, kInfo, pkRecord);
    AddItemClassLine(pkWindow, kRect, iKind, pkRecord);
    AddTradeRestrictionLines(pkWindow, kRect, kInfo, pkRecord);
    AddItemBody(pkWindow, kRect, kInfo, pkRecord);
    AddUseDescription(pkWindow, kRect, kInfo, pkRecord);
    const CAppExplainServices& kServices = CAppExplainServices::Get();
    AddPriceLines(pkWindow, kRect, kInfo, pkRecord, kServices.IsShopBuyOpen(), kServices.IsShopSellOpen());
    AddDurationLines(pkWindow, kRect, kInfo);
    if (!bScrollLines)
        AddListPriceLine(pkWindow, kRect, iKind, iExtra);

    // The comparison windows are chosen by the main window's build only.
    UIIconExplainManager* pkManager = UIIconExplainManager::GetInstancePointer();
    // Skipped while a comparison is already shown, so a rebuild does not choose again. The
    // returned number is used directly as the layout type: 0 for no comparison, 1 or 2 for that
    // many equipped items, 3 for a recipe's product.
    if (iMode == 0 && pkManager != nullptr && !pkManager->IsCompareShown())
        pkManager->SetLayoutType(ChooseComparison(kInfo, pkRecord));
}

// Adds at most one type description. Categories 0 to 3 hand over to dedicated line builders and
// return early; the others settle on a text key, and a null key means no line.
void CAppItemExplainBuilder::AddItemTypeLine(UIExplainWindow* pkWindow, UIRect& kRect, const CAppIconItemInfo& kInfo,
                                             const CAppTableRecordHead* pkRecord)
{
    const std::int32_t iCategory = kInfo.m_iValue;
    const std::int32_t iKind = kInfo.m_iID;
    const char* pcKey = nullptr;
    if (iCategory >= 0 && iCategory <= 2)
    {
        // The category alone does not prove the record layout, so the kind is checked before the
        // record is read as equipment.
        if (pkRecord != nullptr && IsEquipmentKind(iKind))
            AddWeaponTypeLine(pkWindow, kRect, *reinterpret_cast<const CAppEquipItemRecord*>(pkRecord));
        return;
    }
    if (iCategory == 3)
    {
        AddEquipSlotLine(pkWindow, kRect, iKind);
        return;
    }
    if (iCategory == 4)
    {
        if (pkRecord == nullptr || iKind != item_tbl_accessory)
            return;
        // Class code 0 is a necklace, 1 an earring and 2 a ring; another code leaves the key null.
        // FindComparedItems relies on the same codes to find the slots.
        const std::int32_t iAccessory = reinterpret_cast<const CAppAccessoryItemRecord*>(pkRecord)->m_iClassCode;
        pcKey = iAccessory == 0 ? "NECKLACE" : iAccessory == 1 ? "EARRING" : iAccessory == 2 ? "RING" : nullptr;
    }
    else if (iCategory == 13)
    {
        // Category 13 covers several kinds of upgrade and pet combining items, so the kind has to
        // choose the text.
        switch (iKind)
        {
        case item_tbl_upgrade_stone:
            pcKey = "UPGRADE_ESSENTIAL";
            break;
        case item_tbl_upgrade_must:
            pcKey = "UPGRADE_ASSIST";
            break;
        case item_tbl_upgrade_help:
        case item_tbl_sealhelp:
        case item_tbl_fusehelp:
            pcKey = "UPGRADE_HELPITEM";
            break;
        case item_tbl_pet_combine:
            pcKey = "PET_COMBINE_ITEM";
            break;
        case item_tbl_pet_combine_help:
            pcKey = "PET_COMBINE_ITEMHELP";
            break;
        default:
            break;
        }
    }
    else
        pcKey = TypeKeyOfCategory(iCategory);
    if (pcKey != nullptr)
        pkWindow->AddTextLine(kRect, Text(pcKey).c_str(), kWhite, true);
}

void CAppItemExplainBuilder::AddItemClassLine(UIExplainWindow* pkWindow, UIRect& kRect, std::int32_t iKind,
                                              const CAppTableRecordHead* pkRecord)
{
    const std::int32_t iClass = ItemClassOf(iKind, pkRecord);
    if (iClass == 1)
        pkWindow->AddTextLine(kRect, Text("ITEM_CLASS_EVENT").c_str(), kGold, true);
    else if (iClass == 2)
        pkWindow->AddTextLine(kRect, Text("ITEM_CLASS_CASH").c_str(), kGold, true);
}

void CAppItemExplainBuilder::AddTradeRestrictionLines(UIExplainWindow* pkWindow, UIRect& kRect,
                                                      const CAppIconItemInfo& kInfo,
                                                      const CAppTableRecordHead* pkRecord)
{
    const std::int32_t iKind = kInfo.m_iID;
    // Everything starts out allowed, so an item whose kind has no flags gets no restriction line
    // from its record.
    bool bSale = true, bDrop = true, bBank = true, bTrade = true, bShop = true;
    if (const CAppItemTradeFlags* pkFlags = TradeFlags(iKind, pkRecord))
    {
        bSale = pkFlags->m_iSaleable != 0;
        bDrop = pkFlags->m_iDiscardable != 0;
        bBank = pkFlags->m_iStorable != 0;
        bTrade = pkFlags->m_iExchangeable != 0;
        bShop = pkFlags->m_iPersonalShop != 0;
    }
    // This flag belongs to the individual item, not to its table row. It takes away both player
    // trading and the personal shop even where the record permits them, and so must be applied
    // after the record's flags.
    if ((IsEquipmentKind(iKind) || iKind == item_tbl_accessory) && kInfo.m_ucInfoFlag == 1)
        bTrade = bShop = false;
    if (!bSale)
        pkWindow->AddTextLine(kRect, Text("ITEM_NOT_SHOP_TRADE").c_str(), kRed, true);
    if (!bDrop)
        pkWindow->AddTextLine(kRect, Text("ITEM_NOT_LEAVE").c_str(), kRed, true);
    if (!bBank)
        pkWindow->AddTextLine(kRect, Text("ITEM_NOT_ARCHIVE").c_str(), kRed, true);
    // The two bans between players share one line. If both apply, one combined text replaces them;
    // for example, a flagged weapon whose record also forbids selling shows ITEM_NOT_SHOP_TRADE
    // and ITEM_NOT_USER_TRADE.
    const char* pcKey = nullptr;
    if (!bTrade && !bShop)
        pcKey = "ITEM_NOT_USER_TRADE";
    else if (!bTrade)
        pcKey = "ITEM_NOT_USER2_TRADE";
    else if (!bShop)
        pcKey = "ITEM_NOT_USER_SHOP_TRADE";
    if (pcKey != nullptr)
        pkWindow->AddTextLine(kRect, Text(pcKey).c_str(), kRed, true);
}

// A requirement of 0 means there is none and adds no line. Meeting the level exactly is enough: at
// combat level 30, a requirement of 30 is white and 31 is red.
void CAppItemExplainBuilder::AddLevelRequirementLines(UIExplainWindow* pkWindow, UIRect& kRect, std::int32_t iCombat,
                                                      std::int32_t iNaval)
{
    const CAppExplainServices& kServices = CAppExplainServices::Get();
    if (iCombat != 0)
        pkWindow->AddTextLine(kRect, Format("%s %d", Text("COMBATLEVEL").c_str(), iCombat).c_str(),
                              iCombat > kServices.GetLevel(0) ? kRed : kWhite, true);
    if (iNaval != 0)
        pkWindow->AddTextLine(kRect, Format("%s %d", Text("NAVALCOMBATLEVEL").c_str(), iNaval).c_str(),
                              iNaval > kServices.GetLevel(1) ? kRed : kWhite, true);
}

// Prints the item's main figures with the upgrade bonuses already added, coloured as bonus when at
// least one upgrade entry contributes. Category 3 shows the two defences; 0 to 2 show attack,
// speed and, for 1 and 2, range. Bonuses without a place in those lines follow through
// AddUpgradeBonusLines.
void CAppItemExplainBuilder::AddEquipmentStats(UIExplainWindow* pkWindow, UIRect& kRect, const CAppIconItemInfo& kInfo,
                                               const CAppTableRecordHead* pkRecord)
{
    const std::int32_t iCategory = kInfo.m_iValue;
    if (pkRecord == nullptr || !IsEquipmentKind(kInfo.m_iID) || iCategory < 0 || iCategory > 3)
        return;
    const auto& kEquip = *reinterpret_cast<const CAppEquipItemRecord*>(pkRecord);
    // The upgrade level is read as a signed byte, so 0xFF becomes -1 and counts as not upgraded.
    const std::int8_t cLevel = static_cast<std::int8_t>(kInfo.m_aucInfo[0]);
    const CAppUpgradeRuleRecord* pkUpgrade = nullptr;
    if (cLevel >= 1)
    {
        CAppDataTableManager* pkTables = CAppDataTableManager::Get();
        const std::string kCode = Field(kEquip.m_acUpgradeCode, sizeof(kEquip.m_acUpgradeCode));
        // The upgrade row is found in two steps: the item's code locates the base row, then the
        // level is added to the low 16 bits of that row's number. A base number of 200 and level 3
        // lead to row 203, so the rows of one code must be consecutive. If either row is missing,
        // the method ends before adding a stat line.
        const CAppUpgradeRuleRecord* pkBase = pkTables->FindUpgradeRuleRecord(kCode.c_str());
        if (pkBase == nullptr)
            return;
        pkUpgrade =
            pkTables->GetUpgradeRuleRecord(static_cast<std::uint16_t>((pkBase->m_kHead.m_iNumber & 0xFFFF) + cLevel));
        if (pkUpgrade == nullptr)
            return;
    }
    const std::string kPhysical = Text("PHYSICAL");
    const std::string kSpell = Text("SPELL");
    if (iCategory == 3)
    {
        bool bAny = false;
        // Id 12 raises physical defence, 13 magic resistance, and 130 raises both.
        const std::int32_t iPh = kEquip.m_iPhysicalDefence + Bonus(pkUpgrade, {12, 130}, bAny);
        pkWindow->AddTextLine(kRect, Format("%s%s: %d", kPhysical.c_str(), Text("PHDEFENCE").c_str(), iPh).c_str(),
                              bAny ? kBonus : kWhite, true);
        bAny = false;
        const std::int32_t iMg = kEquip.m_iMagicResistance + Bonus(pkUpgrade, {13, 130}, bAny);
        pkWindow->AddTextLine(kRect, Format("%s%s: %d", kSpell.c_str(), Text("PHDEFENCE").c_str(), iMg).c_str(),
                              bAny ? kBonus : kWhite, true);
    }
    else
    {
        const std::string kAttack = Text("PHATTACK");
        bool bAny = false;
        // Minimum and maximum have their own ids, while 129 adds to both ends and to magic attack
        // too. A base of 100~120 with entries 129: 10 and 6: 5 shows 110~135.
        const std::int32_t iMin = kEquip.m_iMinPhysicalAttack + Bonus(pkUpgrade, {7, 9, 129}, bAny);
        const std::int32_t iMax = kEquip.m_iMaxPhysicalAttack + Bonus(pkUpgrade, {6, 8, 129}, bAny);
        pkWindow->AddTextLine(kRect, Format("%s%s: %d~%d", kPhysical.c_str(), kAttack.c_str(), iMin, iMax).c_str(),
                              bAny ? kBonus : kWhite, true);
        bAny = false;
        const std::int32_t iMagicMin = kEquip.m_iMinMagicAttack + Bonus(pkUpgrade, {11, 129}, bAny);
        const std::int32_t iMagicMax = kEquip.m_iMaxMagicAttack + Bonus(pkUpgrade, {10, 129}, bAny);
        pkWindow->AddTextLine(kRect,
                              Format("%s%s: %d~%d", kSpell.c_str(), kAttack.c_str(), iMagicMin, iMagicMax).c_str(),
                              bAny ? kBonus : kWhite, true);
        bAny = false;
        // The figure is a cooldown in milliseconds, so a negative bonus makes the weapon faster:
        // 1500 with a bonus of -200 prints as 1.30 seconds.
        const std::int32_t iSpeed = kEquip.m_iPhysicalCoolMs + Bonus(pkUpgrade, {17 + iCategory}, bAny);
        pkWindow->AddTextLine(kRect,
                              Format("%s: %.2f %s", Text("ATTACKSPEED").c_str(), static_cast<double>(iSpeed) / 1000.0,
                                     Text("SECOND").c_str())
                                  .c_str(),
                              bAny ? kBonus : kWhite, true);
        if (iCategory == 1 || iCategory == 2)
        {
            bAny = false;
            // Category 1 takes its range bonus from id 21 and category 2 from id 22. The sum is in
            // hundredths of a metre and the integer division drops the rest, so 1550 shows as 15m.
            const std::int32_t iRange = kEquip.m_iPhysicalMaxRange + Bonus(pkUpgrade, {iCategory == 1 ? 21 : 22}, bAny);
            pkWindow->AddTextLine(kRect, Format("%s: %dm", Text("RANGE").c_str(), iRange / 100).c_str(),
                                  bAny ? kBonus : kWhite, true);
        }
    }
    AddUpgradeBonusLines(pkWindow, kRect, iCategory, pkUpgrade);
}

// pvUpgrade must point to a CAppUpgradeRuleRecord or be null; null means the item has no upgrade
// and adds nothing. Lists the bonuses that the stat lines have not already absorbed.
void CAppItemExplainBuilder::AddUpgradeBonusLines(UIExplainWindow* pkWindow, UIRect& kRect, std::int32_t iCategory,
                                                  const void* pvUpgrade)
{
    const auto* pkUpgrade = static_cast<const CAppUpgradeRuleRecord*>(pvUpgrade);
    if (pkUpgrade == nullptr)
        return;
    for (const auto& kEntry : pkUpgrade->m_akEffects)
    {
        const std::int32_t iId = kEntry.m_iCode;
        if (iId < 0 || iId >= kOptionCount || InStatLines(iCategory, iId))
            continue;
        float fValue = Finite(kEntry.m_fValue);
        const char* pcSuffix = "";
        // A "*" operator marks a multiplier, shown as a percentage: 0.25 becomes 25%.
        if (Field(kEntry.m_acOperator, sizeof(kEntry.m_acOperator)) == "*")
        {
            fValue *= 100.0f;
            pcSuffix = "%";
        }
        // An additive distance of 150 becomes 1.5 and prints as +1.50m.
        if (IsDistanceOption(iId))
        {
            fValue /= 100.0f;
            pcSuffix = "m";
        }
        const std::string kName = GetStatName(iId);
        // Whole values print without decimals and others with two. Just the plus sign is written
        // by hand, because a negative number brings its own minus: 12 gives +12 and -1.5 gives
        // -1.50.
        const bool bFraction = std::trunc(fValue) != fValue;
        std::string kLine = bFraction ? Format(fValue > 0.0f ? "%s +%.2f" : "%s %.2f", kName.c_str(), double(fValue))
                                      : Format(fValue > 0.0f ? "%s +%.0f" : "%s %.0f", kName.c_str(), double(fValue));
        kLine += pcSuffix;
        pkWindow->AddTextLine(kRect, kLine.c_str(), kBonus, true);
    }
}

// Shared by the seal and fusion lines for multipliers. The number is printed as a magnitude and
// the closing word tells the direction: 0.15 gives 15.0% with the ITEMSEAL_PLUS text, -0.15 gives
// 15.0% with the ITEMSEAL_SUB text.
std::string CAppItemExplainBuilder::FormatRateLine(const std::string& kName, char cSign, float fValue)
{
    const float fRate = Finite(fValue) * 100.0f;
    if (fRate > 0.0f)
        return Format("%s%c%.1f%% %s\n", kName.c_str(), cSign, double(fRate), Text("ITEMSEAL_PLUS").c_str());
    return Format("%s%c%.1f%% %s\n", kName.c_str(), cSign, double(-fRate), Text("ITEMSEAL_SUB").c_str());
}

void CAppItemExplainBuilder::AddSealLines(UIExplainWindow* pkWindow, UIRect& kRect, const CAppIconItemInfo& kInfo)
{
    // At most the record's five slots, whatever count it carries; only option ids 0-173 are named.
    const std::int32_t iCount = kInfo.m_iSocketCount < 0 ? 0
                                : kInfo.m_iSocketCount > std::int32_t(CAppIconItemInfo::SOCKET_COUNT)
                                    ? std::int32_t(CAppIconItemInfo::SOCKET_COUNT)
                                    : kInfo.m_iSocketCount;
    for (std::int32_t i = 0; i < iCount; ++i)
    {
        const CAppIconSocket& kSlot = kInfo.m_akSockets[i];
        // This code marks a slot that is still sealed. It must be tested before the range check
        // below, which would otherwise skip the slot without a line.
        if (kSlot.m_usCode == 0xFFFF)
        {
            pkWindow->AddTextLine(kRect, Text("SEALEDITEM").c_str(), kRed, true);
            continue;
        }
        if (kSlot.m_usCode >= kOptionCount)
            continue;
        // The low byte of the slot's value word is the operator character itself, printed between
        // name and number.
        const char cSign = static_cast<char>(kSlot.m_usValue & 0xFF);
        const float fValue = FloatOfBits(kSlot.m_uiValue);
        const std::string kName = GetStatName(kSlot.m_usCode);
        // A multiplier is formatted as a rate. Other operators, and distance ids in general, print
        // the whole part right after the sign, so '+' with 12.7 gives +12.
        const std::string kLine = cSign == '*' && !IsDistanceOption(kSlot.m_usCode)
                                      ? FormatRateLine(kName, cSign, fValue)
                                      : Format("%s%c%d", kName.c_str(), cSign, Truncated(fValue));
        pkWindow->AddTextLine(kRect, kLine.c_str(), kGreen, true);
    }
}

void CAppItemExplainBuilder::AddFusionOptionLines(UIExplainWindow* pkWindow, UIRect& kRect,
                                                  const CAppIconItemInfo& kInfo)
{
    // This byte is the number of fused options. A count outside 1 to OPTION_COUNT drops the whole
    // block, unlike the seal lines, which clamp theirs.
    const std::int32_t iCount = kInfo.m_ucAttribute;
    if (iCount < 1 || iCount > std::int32_t(CAppIconItemInfo::OPTION_COUNT))
        return;
    for (std::int32_t i = 0; i < iCount; ++i)
    {
        // One option is spread over parallel arrays at the same index: its id, its mode and the
        // bits of its float value. A negative second element in m_aiOption rules the entry out
        // even if its id is valid.
        const std::int32_t iId = kInfo.m_aiOptionValue2[i];
        if (kInfo.m_aiOption[i][1] < 0 || iId < 0 || iId >= kOptionCount)
            continue;
        // Mode 1 is a multiplier; other modes are shown as an addition.
        const std::int32_t iMode = kInfo.m_aiOptionValue3[i];
        const char cSign = iMode == 1 ? '*' : '+';
        const float fValue = FloatOfBits(kInfo.m_auiOptionValue4[i]);
        const std::string kName = GetStatName(iId);
        const std::string kLine = iMode == 1 && !IsDistanceOption(iId)
                                      ? FormatRateLine(kName, cSign, fValue)
                                      : Format("%s%c%d", kName.c_str(), cSign, Truncated(fValue));
        pkWindow->AddTextLine(kRect, kLine.c_str(), kOrange, true);
    }
}

// Picks the largest unit the time strictly exceeds. 129600 seconds gives 1.5 days, exactly 86400
// gives 24.0 hours, and exactly 3600 gives 60 minutes. From 60 down to 0 a fixed text stands in
// for a number, and below 0 the title is followed by the ended text.
std::string CAppItemExplainBuilder::FormatRemainingTime(const char* pcTitleKey, std::int64_t iSeconds)
{
    const std::string kTitle = Text(pcTitleKey);
    if (iSeconds > 86400)
        return Format("%s %.1f %s", kTitle.c_str(), double(iSeconds) / 86400.0, Text("DAY").c_str());
    if (iSeconds > 3600)
        return Format("%s %.1f %s", kTitle.c_str(), double(iSeconds) / 3600.0, Text("HOUR").c_str());
    // Minutes are cut to whole numbers, so 150 seconds shows 2.
    if (iSeconds > 60)
        return Format("%s %d %s", kTitle.c_str(), std::int32_t(iSeconds / 60), Text("MINUTE").c_str());
    if (iSeconds < 0)
        return Format("%s %s", kTitle.c_str(), Text("ITEMDATE_END").c_str());
    return Format("%s %s", kTitle.c_str(), Text("MARKET_LEFTDAY6").c_str());
}

void CAppItemExplainBuilder::AddDurationLines(UIExplainWindow* pkWindow, UIRect& kRect, const CAppIconItemInfo& kInfo)
{
    const std::int64_t iNow = CAppExplainServices::Get().GetCurrentTime();
    // End times are seconds kept in signed fields. Reading them as unsigned keeps values above
    // 2147483647 from turning negative; 0 and 0xFFFFFFFF both stand for no time limit.
    const std::uint32_t uiReset = static_cast<std::uint32_t>(kInfo.m_aiOptionExtra[0]);
    if (kInfo.m_ucAttribute >= 1 && kInfo.m_ucAttribute <= CAppIconItemInfo::OPTION_COUNT && uiReset != 0 &&
        uiReset != 0xFFFFFFFFu)
    {
        pkWindow->AddSpace(7, kRect);
        // The subtraction runs in 64 bits because iNow is 64-bit. A moment already past therefore
        // gives a negative result and the ended text instead of wrapping to a huge remainder.
        pkWindow->AddTextLine(kRect, FormatRemainingTime("OPTION_FUSION_RESET_TIME", uiReset - iNow).c_str(),
                              kFusionTime, true);
        pkWindow->AddTextBox(kRect, Text("TERM_TYPE_OF_MSG1").c_str(), kFusionTimeNote, TEXT_BOX_STYLE, true);
    }
    const std::uint32_t uiExpiry = static_cast<std::uint32_t>(kInfo.m_iTail3);
    if (uiExpiry != 0 && uiExpiry != 0xFFFFFFFFu)
    {
        pkWindow->AddSpace(7, kRect);
        pkWindow->AddTextLine(kRect, FormatRemainingTime("ITEMDATE_PERIOD", uiExpiry - iNow).c_str(), kExpiry, true);
        pkWindow->AddTextBox(kRect, Text("TERM_TYPE_ITEM_MSG1").c_str(), kExpiryNote, TEXT_BOX_STYLE, true);
    }
}

// Uses the same two marker values for no limit as the item terms, and a 64-bit difference so that
// an ended term comes out negative.
void CAppItemExplainBuilder::AddPetTermLines(UIExplainWindow* pkWindow, UIRect& kRect, std::uint32_t uiEnd)
{
    if (uiEnd == 0 || uiEnd == 0xFFFFFFFFu)
        return;
    const std::int64_t iLeft = std::int64_t(uiEnd) - CAppExplainServices::Get().GetCurrentTime();
    pkWindow->AddSpace(7, kRect);
    pkWindow->AddTextLine(kRect, FormatRemainingTime("PET_TERM_MSG1", iLeft).c_str(), kPetTerm, true);
    pkWindow->AddTextBox(kRect, Text("TERM_TYPE_PET_MSG1").c_str(), kPetTermNote, TEXT_BOX_STYLE, true);
}

// Works out both prices, applies the shop's rate and prints the one that fits the open shop
// window. With no shop open and a shop mode other than 2, nothing is added, not even the spacing.
void CAppItemExplainBuilder::AddPriceLines(UIExplainWindow* pkWindow, UIRect& kRect, const CAppIconItemInfo& kInfo,
                                           const CAppTableRecordHead* pkRecord, bool bBuyOpen, bool bSellOpen)
{
    const CAppExplainServices& kServices = CAppExplainServices::Get();
    const std::int32_t iKind = kInfo.m_iID;
    std::int64_t iBuy = 0;
    std::int64_t iSell = 0;
    // Commerce goods take their prices from the trade service by item code rather than from the
    // item table. Without a record both stay 0.
    if (iKind == item_tbl_commerce)
    {
        float fBuy = 0.0f;
        float fSell = 0.0f;
        if (pkRecord != nullptr)
        {
            const std::string kCode = Field(pkRecord->m_acCode, sizeof(pkRecord->m_acCode));
            kServices.GetTradeGoodPrices(kCode.c_str(), fBuy, fSell);
        }
        iBuy = std::llround(Finite(fBuy));
        iSell = std::llround(Finite(fSell));
    }
    else if (pkRecord != nullptr && iKind != item_tbl_ornament && iKind != item_tbl_quest && iKind != item_tbl_pet)
    {
        iBuy = Truncated(GetItemSalePrice(iKind, pkRecord));
        iSell = Truncated(GetItemDisposalPrice(iKind, pkRecord));
    }
    // The rate is added when buying and taken off when selling, and the fee is rounded up both
    // times, so rounding favours the shop. At a rate of 0.25 a price of 110 carries a fee of 28:
    // buying costs 138 and selling brings 82.
    const double dRate = Finite(kServices.GetShopRate());
    std::string kText;
    if (iKind == item_tbl_shell || iKind == item_tbl_bullet || iKind == item_tbl_bait)
    {
        // These kinds are priced by the full stack. Multiplying before the rate is applied rounds
        // the fee once per bundle: 3 each, 100 to a stack and a rate of 0.25 give 300 + 75 = 375.
        const std::int64_t iBundle = pkRecord != nullptr ? GetItemMaxStack(iKind, pkRecord) : 0;
        iBuy *= iBundle;
        iSell *= iBundle;
        iBuy += static_cast<std::int64_t>(std::ceil(double(iBuy) * dRate));
        iSell -= static_cast<std::int64_t>(std::ceil(double(iSell) * dRate));
        // Buying takes precedence if both windows are reported open.
        if (bBuyOpen)
            kText = FormatKey("BUYPRICE_BULLET", std::int32_t(iBundle), std::int32_t(iBuy));
        else if (bSellOpen)
            kText = FormatKey("SELLPRICE_BULLET", std::int32_t(iBundle), std::int32_t(iSell));
        if (!kText.empty())
            pkWindow->AddTextBox(kRect, kText.c_str(), kWhite, TEXT_BOX_STYLE, true);
        return;
    }
    // Shop mode 2 shows the buying price even when bBuyOpen is false.
    if (bBuyOpen || kServices.GetShopMode() == 2)
    {
        iBuy += static_cast<std::int64_t>(std::ceil(double(iBuy) * dRate));
        kText = Format("%s: %lld %s", Text("BUYPRICE").c_str(), static_cast<long long>(iBuy), Text("GELT").c_str());
    }
    else if (bSellOpen)
    {
        iSell -= static_cast<std::int64_t>(std::ceil(double(iSell) * dRate));
        kText = Format("%s: %lld %s", Text("SELLPRICE").c_str(), static_cast<long long>(iSell), Text("GELT").c_str());
    }
    if (kText.empty())
        return;
    pkWindow->AddSpace(7, kRect);
    pkWindow->AddTextLine(kRect, kText.c_str(), kWhite, true);
}

// Returns the formatted price of a list entry, or an empty string when there is nothing to show:
// the list is not at location 17, 18 or 19, the context is -1, or the price is 0. Callers test for
// the empty string. A negative price is shown as 0.
std::string CAppItemExplainBuilder::GetListEntryPrice(std::int32_t iContext)
{
    const CAppExplainServices& kServices = CAppExplainServices::Get();
    const std::int32_t iLocation = kServices.GetListLocation();
    if ((iLocation != 17 && iLocation != 18 && iLocation != 19) || iContext == -1)
        return std::string();
    const std::int64_t iPrice = kServices.GetMarketEntryPrice(iContext);
    if (iPrice == 0)
        return std::string();
    const NiRefString kMoney = MakeMoneyString(double(iPrice < 0 ? 0 : iPrice));
    return FormatKey("ONE_GELT", std::string(kMoney.GetText()));
}

void CAppItemExplainBuilder::AddListPriceLine(UIExplainWindow* pkWindow, UIRect& kRect, std::int32_t iKind,
                                              std::int32_t iContext)
{
    // Limits the line to kinds 0 to 46 and leaves out commerce goods and pets, whatever the list
    // reports for them.
    if (iKind < 0 || iKind > 46 || iKind == item_tbl_commerce || iKind == item_tbl_pet)
        return;
    const std::string kText = GetListEntryPrice(iContext);
    if (kText.empty())
        return;
    pkWindow->AddSpace(7, kRect);
    pkWindow->AddTextLine(kRect, kText.c_str(), kWhite, true);
}

// Matches the whole code, case included; cicrew030 gives C. A null or unlisted code gives an empty
// string.
std::string CAppItemExplainBuilder::GetCrewGradeLetter(const char* pcCode)
{
    static const char* const kCodes[][2] = {{"cicrew010", "F"},  {"cicrew015", "F+"}, {"cicrew020", "E"},
                                            {"cicrew025", "E+"}, {"cicrew030", "C"},  {"cicrew035", "C+"},
                                            {"cicrew040", "B"},  {"cicrew050", "B+"}, {"cicrew060", "A"}};
    if (pcCode == nullptr)
        return std::string();
    for (const auto& kEntry : kCodes)
        if (std::strcmp(pcCode, kEntry[0]) == 0)
            return kEntry[1];
    return std::string();
}

std::string CAppItemExplainBuilder::GetWeaponTypeList(const char* pcCode)
{
    std::string kText;
    SkillExplain::BuildWeaponList(pcCode, false, -1, kText);
    return kText;
}

// The result is a status as well as a count. -1 means this kind has no comparison, 0 that nothing
// suitable is equipped, 1 or 2 how many entries of akOut are filled, and 3 that akOut[0] holds a
// recipe's product. Rely on akOut only as far as the result says, since a rejected slot may
// already have written to it.
std::int32_t CAppItemExplainBuilder::FindComparedItems(const CAppIconItemInfo& kInfo,
                                                       const CAppTableRecordHead* pkRecord, CAppIconItemInfo akOut[2])
{
    const CAppExplainServices& kServices = CAppExplainServices::Get();
    const std::int32_t iKind = kInfo.m_iID;
    std::int32_t iFound = 0;
    if (IsWeaponKind(iKind))
    {
        // The current set's weapon when it is of the same class, else the first equipped weapon of that class.
        const std::int32_t iCurrent = 4 + 2 * kServices.GetCurrentWeaponSet();
        if (kServices.GetEquipSlotIcon(iCurrent, akOut[0]) && akOut[0].m_iID == iKind)
            iFound = 1;
        for (std::int32_t iSlot = 4; iFound == 0 && iSlot <= 8; iSlot += 2)
            if (kServices.GetEquipSlotIcon(iSlot, akOut[0]) && akOut[0].m_iID == iKind)
                iFound = 1;
        // A fishing item counts as having nothing to compare, even if one of its kind was found.
        return iFound == 1 && akOut[0].m_iID != item_tbl_fishing ? 1 : 0;
    }
    if (iKind == item_tbl_shield)
    {
        // The first of the three sets' shield slots that holds a shield, else the third set's shield slot.
        for (std::int32_t iSlot = 5; iSlot <= 9; iSlot += 2)
            if (kServices.GetEquipSlotIcon(iSlot, akOut[0]) && akOut[0].m_iID == item_tbl_shield)
                return 1;
        return kServices.GetEquipSlotIcon(9, akOut[0]) ? 1 : 0;
    }
    if (iKind >= item_tbl_hat && iKind <= item_tbl_cloak)
    {
        if (pkRecord == nullptr)
            return 0;
        // Worn pieces name their own slot in the record; the range test keeps a bad table value
        // from being used as a slot number.
        const std::int32_t iSlot = reinterpret_cast<const CAppEquipItemRecord*>(pkRecord)->m_iEquipSlot;
        return iSlot >= 0 && iSlot <= 17 && kServices.GetEquipSlotIcon(iSlot, akOut[0]) ? 1 : 0;
    }
    if (iKind == item_tbl_accessory)
    {
        if (pkRecord == nullptr)
            return 0;
        // Accessory slots: 14 necklace, 15 earring, 16 and 17 the rings.
        const std::int32_t iAccessory = reinterpret_cast<const CAppAccessoryItemRecord*>(pkRecord)->m_iClassCode;
        if (iAccessory == 2)
        {
            for (std::int32_t iSlot = 16; iSlot <= 17; ++iSlot)
                if (kServices.GetEquipSlotIcon(iSlot, akOut[iFound]))
                    ++iFound;
            return iFound;
        }
        if (iAccessory == 0 || iAccessory == 1)
            return kServices.GetEquipSlotIcon(14 + iAccessory, akOut[0]) ? 1 : 0;
        return 0;
    }
    if (iKind == item_tbl_recipe && pkRecord != nullptr)
    {
        const auto& kRecipe = *reinterpret_cast<const CAppRecipeItemRecord*>(pkRecord);
        const std::string kResult = Field(kRecipe.m_acResultCode, sizeof(kRecipe.m_acResultCode));
        // The product is not an equipped item, so its item info is built from the recipe's result
        // code through a temporary icon.
        CAppIconData kIcon(-1);
        FillItemIconData(kIcon, kResult.c_str(), -1, 0);
        akOut[0] = kIcon.GetItemInfo();
        return 3;
    }
    return -1;
}

// Fills the comparison icons and tells the manager which windows to show. The return value is the
// layout type that BuildText passes on.
std::int32_t CAppItemExplainBuilder::ChooseComparison(const CAppIconItemInfo& kInfo,
                                                      const CAppTableRecordHead* pkRecord)
{
    UIIconExplainManager* pkManager = UIIconExplainManager::GetInstancePointer();
    if (pkManager == nullptr)
        return 0;
    // Cleared before the search so that values from the previously shown item do not carry over.
    pkManager->ResetCompareValues();
    CAppIconItemInfo akFound[2] = {};
    const std::int32_t iFound = FindComparedItems(kInfo, pkRecord, akFound);
    // A kind without a comparison switches the shown state off explicitly. A result of 0 also
    // returns layout 0 but goes through the code below without showing a window.
    if (iFound < 0)
    {
        pkManager->SetCompareShown(false);
        return 0;
    }
    // The test against 2 keeps status 3 out of this loop: it is not a count, and akFound has room
    // for two entries.
    for (std::int32_t i = 0; iFound <= 2 && i < iFound; ++i)
    {
        // Icons are created on first use and then kept, so later tooltips just replace their item
        // info.
        if (!m_aspCompare[i])
            m_aspCompare[i] = new UIIcon("");
        m_aspCompare[i]->SetIconInfo(akFound[i]);
    }
    if (iFound == 3)
    {
        if (!m_aspCompare[0])
            m_aspCompare[0] = new UIIcon("");
        m_aspCompare[0]->SetIconInfo(akFound[0]);
        pkManager->ShowCompare3(m_aspCompare[0]);
    }
    else if (iFound >= 1)
    {
        // The second window is an addition to the first, used when two rings are worn.
        pkManager->ShowCompare1(m_aspCompare[0]);
        if (iFound == 2)
            pkManager->ShowCompare2(m_aspCompare[1]);
    }
    return iFound;
}

// Hands a new builder to the caller as the general handler type. No pointer to it is kept here, so
// its lifetime is up to the caller.
UIIconExplainHandler* CreateItemExplainBuilder()
{
    return new CAppItemExplainBuilder;
}
