/*
 * Writes the text lines that describe an item into an explain window. The Add methods take the
 * window and a shared cursor rectangle, so the lines follow the order of the calls; they look
 * words up in the string table and pick a colour, often by whether the player meets a requirement.
 * Effect codes run through GetStatKey and GetStatName to a display name, which FormatOption joins
 * with a scaled value. Table records are read through Field and string table texts through Text,
 * both of which return copies.
 */
#include "UIIconExplainHandler.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "AppClassRules.h"
#include "AppItemKind.h"
#include "AppItemRules.h"
#include "AppItemTables.h"
#include "CAppStringTable.h"
#include "UIExplainWindow.h"
#include "UIRect.h"

const NiColorA UIIconExplainHandler::WHITE(1.0f, 1.0f, 1.0f, 1.0f);
// ALLOWED and REFUSED colour the class and gender lines. The level lines use WHITE in place of
// ALLOWED when the level is high enough.
const NiColorA UIIconExplainHandler::ALLOWED(0.77f, 0.93f, 0.69f, 1.0f);
const NiColorA UIIconExplainHandler::REFUSED(1.0f, 0.0f, 0.0f, 1.0f);
const NiColorA UIIconExplainHandler::OPTION(0.42f, 0.98f, 0.67f, 1.0f);
const NiColorA UIIconExplainHandler::QUEST_ITEM(237.0f / 255.0f, 151.0f / 255.0f, 40.0f / 255.0f, 1.0f);
const NiColorA UIIconExplainHandler::UPGRADE(0.6f, 0.8f, 0.0f, 1.0f);

namespace
{
// Wrapped text boxes of the builders use this text style and fit their height to their lines.
constexpr std::int32_t kTextBoxStyle = 3;
// Space put before the first option line; an item without options gets none.
constexpr std::int32_t kOptionGap = 7;

// The position in this array is the effect code, so entries must not be sorted, removed or
// inserted in the middle. Repeated keys hold their own codes: char_alter_hp_3 stands at 127 and
// again at 150. The spellings are lookup keys, and correcting one here alone would break its
// lookup.
const char* const kStatKeys[] = {
    "char_max_hp", "char_max_mp", "char_rev_hp", "char_rev_mp", "char_ph_avd", "char_move_spd", "char_melee_max_attk",
    "char_melee_min_attk", "char_range_max_attk", "char_range_min_attk", "char_magic_max_attk", "char_magic_min_attk",
    "char_ph_defc", "char_magic_defc", "char_melee_hit", "char_range_hit", "char_magic_hit", "char_melee_spd",
    "char_range_spd", "char_magic_spd", "char_melee_dst", "char_range_dst", "char_magic_dst", "char_melee_cri_rate",
    "char_range_cri_rate", "char_magic_cri_rate", "char_view_range", "char_atk_elemental", "char_atk_illusion",
    "char_atk_holy", "char_atk_dark", "char_reg_elemental", "char_reg_illusion", "char_reg_holy", "char_reg_dark",
    "char_state_stun", "char_state_swoon", "char_state_silent", "char_state_bleed", "char_recovery_hp_3",
    "ship_damage_3", "ship_up_max_movespeed", "ship_updown_shell_throng_range", "ship_updown_all_attack",
    "ship_updown_range_attack", "ship_updown_melee_attack", "ship_updown_attribute_attack", "ship_updown_defence",
    "ship_up_turn_speed", "ship_impossible_turn", "ship_updown_collusion_damage", "ship_updown_cannon_attack_dist",
    "char_ice_shield", "ship_stun", "ship_down_max_movespeed", "ship_down_turn_speed",
    // The comma belongs to the key as the string tables spell it.
    "char_phdamage_decrease,", "char_damage_5", "char_poison_damage_8", "char_cannot_control", "char_ignore_damage",
    "char_cannot_attak", "char_resize", "char_continue_slave", "char_shield_specialize", "char_onehand_specialize",
    "char_twohand_specialize", "char_rifle_specialize", "char_pistol_specialize", "char_recovery_skill_up",
    "char_ignore_usemp", "char_half_damge", "char_half_castingtime", "char_skill_hitrate_up", "ship_up_balance",
    "ship_up_maxhp", "ship_up_hprecovery", "ship_up_maxmp", "ship_up_mprecovery", "ship_up_max_dura", "ship_up_defence",
    "ship_up_cannonproof", "ship_up_regbomb", "ship_up_regcrash", "ship_up_regpiercing", "ship_up_regdestroy",
    "ship_up_speed_squaresail", "ship_up_speed_foreaftsail", "ship_up_turnspeed", "ship_up_acceleration",
    "ship_up_retardation", "ship_up_bombatk", "ship_up_crashatk", "ship_up_piercingatk", "ship_up_destroyatk",
    "ship_up_cannonatk", "ship_up_cannonreload", "ship_up_cannonmaxdist", "ship_up_cannoneffectivedist",
    "ship_up_cannoncritical", "ship_up_cannonshellrange", "ship_up_cannonshellspeed", "ship_up_specialforceatk",
    "ship_up_specialmaxdist", "ship_up_specialcritical", "ship_up_specialshellspeed", "ship_up_gunatk",
    "ship_up_guncritial", "ship_up_gunmaxdist", "ship_up_gunreload", "ship_needenergy_specialweapon", "char_taunt",
    "char_damage_to_mp", "increate_rewardexp_land", "increate_rewardexp_sea", "char_pass_exppenalty",
    "ship_pass_exppenalty", "char_up_fishing_bait", "char_fishing_bait_performance", "char_regist_stun", "char_cridmg",
    "char_add_stun_prob", "char_damage_alter_mp", "char_when_attacking_damage", "char_mpcost", "char_damagex2",
    "char_allstatepoint", "char_alter_hp_3", "char_alter_mp_3", "char_all_attack_force", "char_all_defence_force",
    "char_all_attack_speed", "pet_ph_defc", "pet_magic_defc", "char_attribute_atk_physical",
    "char_attribute_atk_poison", "char_attribute_atk_fire", "char_attribute_atk_ice", "char_attribute_atk_lightning",
    "char_attribute_atk_holy", "char_attribute_atk_dark", "char_attribute_atk_absolute", "char_attribute_reg_physical",
    "char_attribute_reg_poison", "char_attribute_reg_fire", "char_attribute_reg_ice", "char_attribute_reg_lightning",
    "char_attribute_reg_holy", "char_attribute_reg_dark", "char_attribute_reg_absolute", "char_alter_hp_3",
    "char_alter_mp_3", "ship_up_hprecovery", "ship_up_mprecovery", "char_fishing_speedup", "CON", "STR", "INT", "DEX",
    "WIS", "VOL", "LUC", "SHIP_UP_HEADWINDRESIST", "SHIP_UP_NOSKILL", "SHIP_UP_NOSKILL", "SHIP_UP_HIDENOTARGET",
    "SHIP_UP_SHIPAVOID", "SHIP_UP_NOSKILL", "SHIP_UP_DURABILITYBLIND", "SHIP_UP_DOUBLEDAMAGE", "SHIP_UP_EFFECTDEFENCE",
    "SHIP_UP_NOSKILL", "SHIP_UP_DURABILITYFLASH", "HIT2"};
// Catches a lost or added key at compile time, but not two keys that changed places.
static_assert(std::size(kStatKeys) == UIIconExplainHandler::STAT_COUNT);

// Positions in kStatKeys: 154 is char_fishing_speedup, and 155 to 161 run from CON to LUC. They
// have to change together with the array.
constexpr std::int32_t kStatFishingSpeed = 154;
constexpr std::int32_t kStatFirstBase = 155;
constexpr std::int32_t kStatLastBase = 161;

// The string table's texts stay valid only until its next lookup: every text is copied at once.
std::string Text(const char* pcKey)
{
    const char* pcText = CAppStringTable::Get()->GetString(pcKey);
    // Building a std::string from a null pointer is undefined, so a key without a text gives an
    // empty string.
    return pcText != nullptr ? pcText : "";
}

template <class... Args> std::string Format(const char* pcFormat, Args... args)
{
    char acBuffer[512];
    // Text beyond 511 characters is cut off, since snprintf keeps one byte for the terminator. The
    // arguments pass through a C variadic call, so strings must come in as c_str() and not as
    // std::string.
    std::snprintf(acBuffer, sizeof(acBuffer), pcFormat, args...);
    return acBuffer;
}

bool IsDistanceStat(std::int32_t iCode)
{
    // Codes 20 to 22 are char_melee_dst, char_range_dst and char_magic_dst, which are shown in
    // metres.
    return iCode >= 20 && iCode <= 22;
}

bool IsUnusedGroup(std::int32_t iCode)
{
    // Covers each code that has no place in kStatKeys. Callers treat such a code as the end of an
    // item's option list.
    return iCode == -1 || iCode >= UIIconExplainHandler::STAT_COUNT || iCode < 0;
}

// Values that are not finite or do not fit an integer show as 0: the lines print them as whole numbers too.
float Printable(float fValue)
{
    // The upper test uses >= because a float cannot hold 2147483647; the nearest value is
    // 2147483648, which no longer fits. The lower limit itself does fit. FormatOption relies on
    // this when it casts the result to an integer.
    if (!std::isfinite(fValue) || fValue >= 2147483648.0f || fValue < -2147483648.0f)
        return 0.0f;
    return fValue;
}

// A text field of a table record, which need not end within its columns.
std::string Field(const char* pcField, std::size_t uiSize)
{
    // A field that fills all its columns has no terminator, so the search stops at the column
    // count: 8 letters in an 8-byte field give 8 characters.
    return std::string(pcField, strnlen(pcField, uiSize));
}
} // namespace

NiColorA UIIconExplainHandler::GetGradeColor(std::int32_t iGrade)
{
    switch (iGrade)
    {
    case 1:
        return NiColorA(0.6f, 0.9f, 0.5f, 1.0f);
    case 2:
        return NiColorA(0.9f, 0.8f, 0.6f, 1.0f);
    case 3:
        return NiColorA(1.0f, 0.74f, 0.56f, 1.0f);
    case 4:
        return NiColorA(1.0f, 0.61f, 0.97f, 1.0f);
    case 5:
        return NiColorA(0.5f, 0.9f, 0.9f, 1.0f);
    // Takes 0, negative grades and grades above 5.
    default:
        return NiColorA(0.6f, 0.8f, 1.0f, 1.0f);
    }
}

std::string UIIconExplainHandler::GetWeaponTypeText(const char* pcWeaponType)
{
    if (pcWeaponType == nullptr)
        return std::string();
    // Only the first letter decides. An empty string has the terminator there and ends in the
    // default case.
    switch (pcWeaponType[0])
    {
    case 'A':
        return Text("RAPIER");
    case 'C':
        return Text("CARIAD");
    case 'D':
        return Text("DAGGER");
    case 'P':
        return Text("TWOPISTOL");
    case 'R':
        return Text("RIFLE");
    case 'S':
        return Text("SWORD");
    case 'T':
        return Text("TWOHANDSWORD");
    default:
        return std::string();
    }
}

void UIIconExplainHandler::FormatDuration(std::int32_t iMs, std::string& kOut)
{
    const std::string kSecond = Text("SECOND");
    // Set before any test, so a duration of 0 leaves with "0.0" and the word for seconds.
    kOut = Format("0.0 %s", kSecond.c_str());
    if (iMs == 0)
        return;
    const float fSeconds = static_cast<float>(iMs) * 0.001f;
    // Fractions of a second are dropped: 1500 ms shows as 1 second. 90000 ms gives 90 seconds,
    // split into 1 minute and a rest of 30.
    const std::int32_t iSeconds = static_cast<std::int32_t>(fSeconds);
    const std::int32_t iMinutes = iSeconds / 60;
    const std::int32_t iRest = iSeconds % 60;
    if (fSeconds < 60.0f)
    {
        kOut = Format("%d %s", iSeconds, kSecond.c_str());
        return;
    }
    const std::string kMinute = Text("MINUTE");
    // Full minutes leave the seconds out: 120000 ms prints 2 minutes alone, 90000 ms prints 1
    // minute 30 seconds.
    if (iRest == 0)
        kOut = Format("%d %s", iMinutes, kMinute.c_str());
    else if (iRest > 0)
        kOut = Format("%d %s %d %s", iMinutes, kMinute.c_str(), iRest, kSecond.c_str());
}

const char* UIIconExplainHandler::GetStatKey(std::int32_t iIndex)
{
    // The range test guards the array access. The returned key is a literal and stays valid,
    // unlike a text from the string table.
    return iIndex >= 0 && iIndex < STAT_COUNT ? kStatKeys[iIndex] : nullptr;
}

std::string UIIconExplainHandler::GetStatName(std::int32_t iIndex)
{
    const char* pcKey = GetStatKey(iIndex);
    return pcKey != nullptr ? Text(pcKey) : std::string();
}

void UIIconExplainHandler::AddWeaponTypeLine(UIExplainWindow* pkWindow, UIRect& kCursor,
                                             const CAppEquipItemRecord& kRecord)
{
    const std::string kType = Field(kRecord.m_acWeaponType, sizeof(kRecord.m_acWeaponType));
    // A type letter without a name still adds a line, with empty text. A nonzero quest field
    // changes the colour only.
    pkWindow->AddTextLine(kCursor, GetWeaponTypeText(kType.c_str()).c_str(), kRecord.m_iQuest != 0 ? QUEST_ITEM : WHITE,
                          true);
}

void UIIconExplainHandler::AddClassLine(UIExplainWindow* pkWindow, UIRect& kCursor, const CAppTableRecordHead* pkRecord,
                                        std::int32_t iPlayerClass)
{
    if (pkRecord == nullptr)
        return;
    const std::string kCode = Field(pkRecord->m_acCode, sizeof(pkRecord->m_acCode));
    // The item code gives the kind and the kind gives the category, which tells what record the
    // head pointer really belongs to. The casts below depend on that chain, so a new category
    // needs its own case with the matching record type.
    const std::int32_t iKind = GetItemKindByCode(kCode.c_str());
    std::string kJob;
    switch (GetItemCategoryOfKind(iKind))
    {
    case item_cat_equip:
    {
        const auto* pkEquip = reinterpret_cast<const CAppEquipItemRecord*>(pkRecord);
        kJob = Field(pkEquip->m_acJob, sizeof(pkEquip->m_acJob));
        break;
    }
    case item_cat_accessory:
    {
        const auto* pkAccessory = reinterpret_cast<const CAppAccessoryItemRecord*>(pkRecord);
        kJob = Field(pkAccessory->m_acJob, sizeof(pkAccessory->m_acJob));
        break;
    }
    // Other categories have no class field to show here, so no line is added.
    default:
        return;
    }
    const std::string kNames = GetClassNames(kJob.c_str(), 4);
    // The colour comes from the kind and the whole record, not from the names just listed.
    pkWindow->AddTextBox(kCursor, kNames.c_str(), CanClassUseItem(iKind, pkRecord, iPlayerClass) ? ALLOWED : REFUSED,
                         kTextBoxStyle, true);
}

void UIIconExplainHandler::AddGenderLine(UIExplainWindow* pkWindow, UIRect& kCursor, std::int32_t iRequired,
                                         std::int32_t iPlayer)
{
    // -1 stands for no requirement and adds no line. Below, 0 picks the first text and any other
    // value the second.
    if (iRequired == -1)
        return;
    const std::string kText = Text(iRequired == 0 ? "EQUIPTYPE_MAIL" : "EQUIPTYPE_FEMAIL");
    pkWindow->AddTextBox(kCursor, kText.c_str(), iRequired == iPlayer ? ALLOWED : REFUSED, kTextBoxStyle, true);
}

void UIIconExplainHandler::AddLevelLines(UIExplainWindow* pkWindow, UIRect& kCursor, std::uint8_t ucLandRequired,
                                         std::uint8_t ucSeaRequired, std::uint8_t ucLandLevel, std::uint8_t ucSeaLevel)
{
    // A requirement of 0 adds no line, and land and sea are judged separately. Reaching the level
    // is enough: with 10 required, level 10 shows white and level 9 red.
    if (ucLandRequired != 0)
    {
        // The byte is promoted to int in the variadic call, so %d prints it as a number.
        const std::string kText = Format("%s %d", Text("COMBATLEVEL").c_str(), ucLandRequired);
        pkWindow->AddTextLine(kCursor, kText.c_str(), ucLandLevel < ucLandRequired ? REFUSED : WHITE, true);
    }
    if (ucSeaRequired != 0)
    {
        const std::string kText = Format("%s %d", Text("NAVALCOMBATLEVEL").c_str(), ucSeaRequired);
        pkWindow->AddTextLine(kCursor, kText.c_str(), ucSeaLevel < ucSeaRequired ? REFUSED : WHITE, true);
    }
}

void UIIconExplainHandler::AddEquipSlotLine(UIExplainWindow* pkWindow, UIRect& kCursor, std::int32_t iKind)
{
    const char* pcKey = nullptr;
    switch (iKind)
    {
    case item_tbl_hat:
        pcKey = "HAT";
        break;
    case item_tbl_upper:
        pcKey = "COAT";
        break;
    case item_tbl_lower:
        pcKey = "PANTS";
        break;
    case item_tbl_gauntlet:
        pcKey = "GAUNTLET";
        break;
    case item_tbl_shield:
        pcKey = "SHIELD";
        break;
    case item_tbl_shoe:
        pcKey = "SHOES";
        break;
    case item_tbl_cloak:
        pcKey = "CLOAK";
        break;
    case 36:
        pcKey = "FISHING";
        break;
    default:
        break;
    }
    // A kind without a key still adds a line, with empty text.
    const std::string kText = pcKey != nullptr ? Text(pcKey) : std::string();
    pkWindow->AddTextLine(kCursor, kText.c_str(), WHITE, true);
}

std::string UIIconExplainHandler::FormatOption(std::int32_t iCode, const char* pcOperator, float fValue)
{
    if (IsUnusedGroup(iCode))
        return std::string();
    const std::string kName = GetStatName(iCode);
    float fV = fValue;
    // Distances are stored in hundredths of a metre: 250 with code 20 becomes 2.5 and prints as
    // "+2.50m" after the name.
    if (IsDistanceStat(iCode) && fV != 0.0f)
        fV = fV * 0.01f;
    const char* pcSuffix = "";
    // The operator "*" marks a factor that is shown as a percentage: 0.25 becomes 25 and prints as
    // "+25%".
    if (pcOperator != nullptr && std::strcmp(pcOperator, "*") == 0)
    {
        pcSuffix = "%";
        fV = fV * 100.0f;
    }
    // Has to follow the scaling, which can push a value out of range, and come before the cast to
    // a whole number below.
    fV = Printable(fV);

    // Decided on the scaled value, so 0.25 shown as 25% needs no decimals while a distance of 2.5
    // gets two. The plus sign is added for positive values only; a negative number brings its own
    // minus and 0 has no sign.
    const bool bFraction = std::trunc(fV) != fV;
    std::string kText;
    if (bFraction)
        kText = Format(fV > 0.0f ? "%s +%.2f" : "%s %.2f", kName.c_str(), static_cast<double>(fV));
    else
        kText = Format(fV > 0.0f ? "%s +%.0f" : "%s %.0f", kName.c_str(), static_cast<double>(fV));
    // A distance code ends in "m" whatever the operator is.
    kText += IsDistanceStat(iCode) ? "m" : pcSuffix;

    const std::int32_t iWhole = static_cast<std::int32_t>(fV);
    if (iCode == kStatFishingSpeed)
    {
        // Here the table's text is itself a format that takes the whole number. It replaces the
        // line built above and is copied at once, as in Text.
        const char* pcText = CAppStringTable::Get()->FormatString("char_fishing_speedup", iWhole);
        kText = pcText != nullptr ? pcText : "";
    }
    else if (iCode >= kStatFirstBase && iCode <= kStatLastBase)
    {
        // These stats drop fraction and suffix and use a colon: 3 gives "name : +3", 0 gives "name
        // : 0" and -2 gives "name : -2".
        kText =
            iWhole >= 1 ? Format("%s : %s%d", kName.c_str(), "+", iWhole) : Format("%s : %d", kName.c_str(), iWhole);
    }
    return kText;
}

// The pointer must lead to OPTION_GROUPS records or to an unused one before that, because the loop
// has no other limit.
void UIIconExplainHandler::AddOptionLines(UIExplainWindow* pkWindow, UIRect& kCursor, const CAppItemEffect* pkGroups)
{
    if (pkGroups == nullptr)
        return;
    for (std::int32_t i = 0; i < OPTION_GROUPS; ++i)
    {
        const CAppItemEffect& kGroup = pkGroups[i];
        // Groups are filled from the front: the first unused one ends the list, and whatever
        // follows it is not shown.
        if (IsUnusedGroup(kGroup.m_iCode))
            break;
        const std::string kOperator = Field(kGroup.m_acOperator, sizeof(kGroup.m_acOperator));
        const std::string kText = FormatOption(kGroup.m_iCode, kOperator.c_str(), kGroup.m_fValue);
        if (i == 0)
            pkWindow->AddSpace(kOptionGap, kCursor);
        pkWindow->AddTextLine(kCursor, kText.c_str(), OPTION, true);
    }
}

// Differs from AddOptionLines in that the operator is not read and values are not scaled. Numbers
// are rounded to whole ones, so 2.7 prints as "+3".
void UIIconExplainHandler::AddShipOptionLines(UIExplainWindow* pkWindow, UIRect& kCursor,
                                              const CAppShipItemRecord& kRecord)
{
    for (std::int32_t i = 0; i < OPTION_GROUPS; ++i)
    {
        const std::int32_t iCode = kRecord.m_akEffects[i].m_iCode;
        if (IsUnusedGroup(iCode))
            break;
        const float fV = Printable(kRecord.m_akEffects[i].m_fValue);
        // The codes tested below are ship_up_cannoncritical, ship_up_specialcritical and
        // ship_up_guncritial. Their values already count in percent, so 5 prints as "+5%".
        std::string kText =
            Format(fV > 0.0f ? "%s +%.0f" : "%s %.0f", GetStatName(iCode).c_str(), static_cast<double>(fV));
        // The three critical chances.
        if (iCode == 99 || iCode == 104 || iCode == 107)
            kText += "%";
        if (i == 0)
            pkWindow->AddSpace(kOptionGap, kCursor);
        pkWindow->AddTextLine(kCursor, kText.c_str(), OPTION, true);
    }
}

void UIIconExplainHandler::AddItemNameLine(UIExplainWindow* pkWindow, UIRect& kCursor, const char* pcName,
                                           std::int32_t iGrade)
{
    // A null name is taken as empty, so the line is still added. In modes 1 and 2 the extra word
    // follows the name directly, and any space between them has to come from the string table.
    std::string kText = pcName != nullptr ? pcName : "";
    if (m_iMode == 1 || m_iMode == 2)
        kText += Text("EQUIP_ITEM");
    pkWindow->AddTextBox(kCursor, kText.c_str(), GetGradeColor(iGrade), kTextBoxStyle, true);
}

void UIIconExplainHandler::AddUpgradeLevelLine(UIExplainWindow* pkWindow, UIRect& kCursor, std::int8_t cUpgradeLevel)
{
    // Levels of 0 and below, which the signed type allows, add no line.
    if (cUpgradeLevel < 1)
        return;
    // Level 3 prints as the looked-up word followed by ": 3"; the signed byte is promoted to int
    // for %d.
    const std::string kText = Format("%s: %d", Text("ITEMUPGRADE_LV").c_str(), cUpgradeLevel);
    pkWindow->AddTextLine(kCursor, kText.c_str(), UPGRADE, true);
}
