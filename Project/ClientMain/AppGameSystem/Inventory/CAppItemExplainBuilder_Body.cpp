// The item tooltip's body by explain category and its use description.
#include "CAppItemExplainBuilder.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "AppCharacterTables.h"
#include "AppClassRules.h"
#include "AppDescriptionTables.h"
#include "AppItemKind.h"
#include "AppItemRules.h"
#include "AppItemTables.h"
#include "AppObjectDefine.h"
#include "AppSkillTables.h"
#include "AppTextUtil.h"
#include "CAppDataTable.h"
#include "CAppDataTableManager.h"
#include "CAppExplainServices.h"
#include "CAppExplainText.h"
#include "CAppPetRecord.h"
#include "CAppSkillExplainBuilder.h"
#include "UIExplainWindow.h"

using namespace ExplainText;

namespace
{
// A pet item's detail block holds the item's pet record.
CAppPetRecord PetRecordOf(const CAppIconItemInfo& kInfo)
{
    // Read receives only a pointer, so it has no length to check. This ties the block's size to
    // the record's at compile time, and a pet record that outgrows the detail block stops the
    // build instead of being read past its end.
    static_assert(sizeof(kInfo.m_kDetail.m_aucData) >= CAppPetRecord::SIZE, "the pet record fits the detail block");
    return CAppPetRecord::Read(kInfo.m_kDetail.m_aucData);
}

// Gives the record as a ship record only for kinds from item_tbl_ship_body to item_tbl_ship_flag,
// and null otherwise. The range test relies on the ship kinds being numbered without foreign kinds
// between those two. The cast itself checks nothing, so the record must come from the table that
// iKind names.
const CAppShipItemRecord* ShipRecord(const CAppTableRecordHead* pkRecord, std::int32_t iKind)
{
    return pkRecord != nullptr && iKind >= item_tbl_ship_body && iKind <= item_tbl_ship_flag
               ? reinterpret_cast<const CAppShipItemRecord*>(pkRecord)
               : nullptr;
}

// Draws a zero like any other value. Callers that want zeros hidden, as the ship power and
// resistance lines do, test before calling.
void StatLine(UIExplainWindow* pkWindow, UIRect& kRect, const char* pcKey, std::int32_t iValue)
{
    pkWindow->AddTextLine(kRect, Format("%s: %d", Text(pcKey).c_str(), iValue).c_str(), kWhite, true);
}

// Prints the value as given, with one decimal. Fields stored in tenths are divided by the caller:
// an acceleration of 35 arrives here as 3.5, while turning power is passed unscaled.
void TenthLine(UIExplainWindow* pkWindow, UIRect& kRect, const char* pcKey, float fValue)
{
    pkWindow->AddTextLine(kRect, Format("%s: %.1f", Text(pcKey).c_str(), double(fValue)).c_str(), kWhite, true);
}

// Experience of a combat level record, false when the record is missing.
bool LevelExperience(std::int32_t iLevel, double& dExp)
{
    // The level is used directly as the record number. The range test has to come before the cast
    // to 16 bits, because a level of -1 would otherwise turn into record 65535. On failure dExp is
    // left untouched, so callers set it beforehand.
    const CAppDataTable* pkTable = CAppDataTableManager::Get()->GetExpTable(0);
    if (pkTable == nullptr || iLevel < 0 || iLevel >= pkTable->GetRecordCount())
        return false;
    const auto* pkRecord = reinterpret_cast<const CAppExpRecord*>(pkTable->GetRecord(std::uint16_t(iLevel)));
    if (pkRecord == nullptr)
        return false;
    dExp = pkRecord->m_iNextLevelExp;
    return true;
}

// Trait grades count upwards through the messages: 0 gives PET_GRADE_MSG2 and 3 gives
// PET_GRADE_MSG5. This is the opposite direction to GradeKey, so the two tables cannot be merged.
// Outside 0 to 3 the result is null, which KeyText turns into an empty string.
const char* SubGradeKey(std::int32_t iGrade)
{
    static const char* const kKeys[] = {"PET_GRADE_MSG2", "PET_GRADE_MSG3", "PET_GRADE_MSG4", "PET_GRADE_MSG5"};
    return iGrade >= 0 && iGrade < 4 ? kKeys[iGrade] : nullptr;
}

// The overall grade counts downwards and has one step more than the trait grades: 0 gives
// PET_GRADE_MSG5 and 4 gives PET_GRADE_MSG1. Outside 0 to 4 the result is null.
const char* GradeKey(std::int32_t iGrade)
{
    static const char* const kKeys[] = {"PET_GRADE_MSG5", "PET_GRADE_MSG4", "PET_GRADE_MSG3", "PET_GRADE_MSG2",
                                        "PET_GRADE_MSG1"};
    return iGrade >= 0 && iGrade < 5 ? kKeys[iGrade] : nullptr;
}

// Lets a grade outside its table still draw its line, with the label and nothing after it, and
// keeps a null key away from Text.
std::string KeyText(const char* pcKey)
{
    return pcKey != nullptr ? Text(pcKey) : std::string();
}

// The use description keys formatted with the consumable's effect value, by explain category.
const char* EffectKeyOfCategory(std::int32_t iCategory)
{
    // AddUseDescription asks this first, and a key found here ends its work. The texts take the
    // consumable's m_iAmount, or 0 when the item is not a consumable with a record. A category
    // belongs either here, in PlainKeyOfCategory or in the switch of AddUseDescription; listed
    // here as well, it would hide its other entry.
    switch (iCategory)
    {
    case 5:
        return "PC_HP_RECOVERY_MSG1";
    case 6:
        return "PC_MP_RECOVERY_MSG1";
    case 15:
        return "INVENCOUNT_ADD_MSG";
    case 16:
        return "SHIP_HP_RECOVERY_MSG1";
    case 17:
        return "SHIP_EN_RECOVERY_MSG1";
    case 22:
        return "SHIPBOX_DESC_ITEM";
    case 69:
        return "PET_HP_RECOVERY_MSG1";
    case 70:
        return "PET_MP_RECOVERY_MSG1";
    case 71:
        return "PET_SATISFACTION_RECOVERY_MSG1";
    case 72:
        return "PET_SATISFACTION_RECOVERY_MSG2";
    default:
        return nullptr;
    }
}

// The plain use description keys, by explain category.
const char* PlainKeyOfCategory(std::int32_t iCategory)
{
    // These texts take no value, so they are drawn even when the item has no table record. Null
    // sends AddUseDescription on to its switch, which handles the categories that need more than
    // one fixed text.
    switch (iCategory)
    {
    case 18:
        return "NEARSAFETYZONE_GO";
    case 19:
        return "NEARCITY_GO";
    case 20:
        return "NEARPORT_GO";
    case 23:
        return "CURE_POISON";
    case 24:
        return "CURE_BLEEDING";
    case 25:
        return "CURE_DEATH";
    case 27:
        return "DESCRANDOMITEM";
    case 28:
        return "ITEMSKILL_DESC_MSG5";
    case 29:
        return "ITEMSKILL_DESC_MSG6";
    case 30:
        return "ITEMSKILL_DESC_MSG1";
    case 32:
        return "ITEMSKILL_DESC_MSG3";
    case 35:
        return "ITEMSKILL_DESC_MSG8";
    case 36:
        return "ITEMSKILL_DESC_MSG4";
    case 38:
        return "ITEMSKILL_DESC_MSG9";
    case 39:
        return "ITEMSKILL_DESC_MSG12";
    case 65:
        return "CLASSINIT_DESC_MSG1";
    case 67:
        return "PET_RENAME_MSG1";
    case 68:
        return "PET_REBIRTH_MSG1";
    default:
        return nullptr;
    }
}

const CAppConsumeItemRecord* ConsumeRecord(std::int32_t iKind, const CAppTableRecordHead* pkRecord)
{
    // The kind test is what makes the cast valid. Several categories can be carried by other kinds
    // too, so callers go by the null result rather than by the category.
    return iKind == item_tbl_consume && pkRecord != nullptr ? reinterpret_cast<const CAppConsumeItemRecord*>(pkRecord)
                                                            : nullptr;
}
} // namespace

void CAppItemExplainBuilder::AddSkillTeachLines(UIExplainWindow* pkWindow, UIRect& kRect, const char* pcSkillCode,
                                                bool bPetStone)
{
    // The code alone decides the action type, and the type then selects where the skill is looked
    // up. A code without a skill record draws nothing at all, not even the requirement lines.
    const std::int32_t iActType = GetActTypeByCode(pcSkillCode);
    const CAppSkillActionRecord* pkSkill = CAppDataTableManager::Get()->FindSkillActionRecord(iActType, pcSkillCode);
    if (pkSkill == nullptr)
        return;
    const CAppExplainServices& kServices = CAppExplainServices::Get();
    if (bPetStone)
    {
        // Type 10 is also the type under which AddPetBody looks up the skills in a pet's slots. A
        // stone whose skill has another type goes without the tag but still gets its level line.
        if (iActType == 10)
            pkWindow->AddTextLine(kRect, Format("[%s]", Text("PET").c_str()).c_str(), kWhite, true);
        // The stone is measured against the summoned pet's level, not the player's. A negative pet
        // level is drawn red whatever the skill asks for; the separate test for it matters only if
        // the required level is itself below 0. With a pet of level 20, a need of 20 is white and
        // 21 is red.
        const std::int32_t iPet = kServices.GetSummonedPetLevel();
        const std::int32_t iNeed = pkSkill->m_iLearnLandLevel;
        pkWindow->AddTextLine(kRect, (Text("PETLV") + Format(" %d ", iNeed)).c_str(),
                              iPet >= 0 && iPet >= iNeed ? kWhite : kRed, true);
    }
    else
    {
        // Action types 4 and 5 are the naval skills. This one flag switches the heading, the
        // required level, the player's level and the label together, so the sea requirement is not
        // compared with the land level. Only the first job entry is read for the class names, and
        // naval skills ignore it.
        const bool bShip = iActType == 4 || iActType == 5;
        const std::string kJobs = Field(pkSkill->m_aacJobs[0], sizeof(pkSkill->m_aacJobs[0]));
        const std::string kWho = bShip ? Text("NAVALCOMBAT") : std::string(GetClassNames(kJobs.c_str(), 4));
        pkWindow->AddTextLine(kRect, Format("[%s]", kWho.c_str()).c_str(), kWhite, true);
        const std::int32_t iNeed = bShip ? pkSkill->m_iLearnSeaLevel : pkSkill->m_iLearnLandLevel;
        // GetLevel takes 1 for the naval level and 0 for the combat level; the shell's level line
        // in AddItemBody uses the same numbering.
        const std::int32_t iHave = kServices.GetLevel(bShip ? 1 : 0);
        pkWindow->AddTextLine(kRect, (Text(bShip ? "NAVALCOMBATLEVEL" : "COMBATLEVEL") + Format(" %d ", iNeed)).c_str(),
                              iHave >= iNeed ? kWhite : kRed, true);
    }
    // Triggers 1, 2 and 3 have their own names. Any other value, 0 included, is shown as an active
    // skill.
    const std::int32_t iSkillKind = pkSkill->m_iTrigger;
    const char* pcKind = iSkillKind == 1   ? "PASSIVESKILL"
                         : iSkillKind == 2 ? "TOGGLESKILL"
                         : iSkillKind == 3 ? "RELOADSKILL"
                                           : "ACTIVESKILL";
    pkWindow->AddTextLine(kRect, Text(pcKind).c_str(), kWhite, true);
    if (!bPetStone)
    {
        // Only skill books list the weapons a skill needs. An empty list means there is nothing to
        // show, and the line is left out rather than drawn blank.
        const std::string kWeapon =
            GetWeaponTypeList(Field(pkSkill->m_acWeaponType, sizeof(pkSkill->m_acWeaponType)).c_str());
        if (!kWeapon.empty())
            pkWindow->AddTextLine(kRect, kWeapon.c_str(), kMet, true);
    }
}

void CAppItemExplainBuilder::AddShipBalanceLine(UIExplainWindow* pkWindow, UIRect& kRect,
                                                const CAppTableRecordHead* pkRecord)
{
    // The record is taken to be a ship record without looking at its kind, so a caller must have
    // established that first. Within AddShipBody the check was made through ShipRecord. Only null
    // is caught here.
    const auto* pkShip = reinterpret_cast<const CAppShipItemRecord*>(pkRecord);
    if (pkShip == nullptr)
        return;
    // A negative number brings its own minus sign, so a plus is added only above zero: 3 gives
    // "+3", -3 gives "-3" and 0 gives "0". Unlike the power and resistance lines, a balance of 0
    // is still drawn.
    const char* pcFormat = pkShip->m_iBalance > 0 ? "%s: +%d" : "%s: %d";
    pkWindow->AddTextLine(kRect, Format(pcFormat, Text("BALANCE").c_str(), pkShip->m_iBalance).c_str(), kWhite, true);
}

void CAppItemExplainBuilder::AddShipPowerLines(UIExplainWindow* pkWindow, UIRect& kRect,
                                               const CAppTableRecordHead* pkRecord)
{
    const auto* pkShip = reinterpret_cast<const CAppShipItemRecord*>(pkRecord);
    if (pkShip == nullptr)
        return;
    // Pairs each label with its value so that one loop can skip the zeros. The test is for zero
    // and not for positive, so a negative power is drawn. The order here is the order on screen.
    const std::pair<const char*, std::int32_t> akLines[] = {{"EXPLOSION_POWER", pkShip->m_iExplosive},
                                                            {"IMPACT_POWER", pkShip->m_iRamming},
                                                            {"TOROUGH_POWER", pkShip->m_iPiercing},
                                                            {"DESTROY_POWER", pkShip->m_iDestruction}};
    for (const auto& kLine : akLines)
        if (kLine.second != 0)
            StatLine(pkWindow, kRect, kLine.first, kLine.second);
}

void CAppItemExplainBuilder::AddShipResistanceLines(UIExplainWindow* pkWindow, UIRect& kRect,
                                                    const CAppTableRecordHead* pkRecord)
{
    const auto* pkShip = reinterpret_cast<const CAppShipItemRecord*>(pkRecord);
    if (pkShip == nullptr)
        return;
    // Follows the same order as the power lines, so a part's resistances read in step with its
    // powers. Zeros are left out and negative values are drawn.
    const std::pair<const char*, std::int32_t> akLines[] = {{"EXPLOSIONRESISTANCE", pkShip->m_iExplosionResistance},
                                                            {"IMPACTRESISTANCE", pkShip->m_iRammingResistance},
                                                            {"THROUGHRESISTANCE", pkShip->m_iPiercingResistance},
                                                            {"DESTROYRESISTANCE", pkShip->m_iDestructionResistance}};
    for (const auto& kLine : akLines)
        if (kLine.second != 0)
            StatLine(pkWindow, kRect, kLine.first, kLine.second);
}

// The category, not the item kind, picks the layout. The record is dereferenced without a null
// test and must be a ship record, which AddItemBody settles through ShipRecord before calling.
// Fusion options are read from m_kCurrent, so AddItemBody must have stored the item there first.
void CAppItemExplainBuilder::AddShipBody(UIExplainWindow* pkWindow, UIRect& kRect, std::int32_t iCategory,
                                         const CAppTableRecordHead* pkRecord)
{
    const auto& kShip = *reinterpret_cast<const CAppShipItemRecord*>(pkRecord);
    // The class and size columns are turned into strings once. The lambdas below capture them by
    // reference, which holds because they are used only within this call.
    const std::string kClass = Field(kShip.m_acClass, sizeof(kShip.m_acClass));
    const std::string kSizes = Field(kShip.m_acType, sizeof(kShip.m_acType));
    const auto ClassAndSize = [&]
    {
        const std::string kName = GetShipClassName(kClass.c_str());
        const std::string kSizeNames = GetShipSizeNames(kSizes.c_str());
        pkWindow->AddTextLine(kRect, Format("%s %s", kName.c_str(), kSizeNames.c_str()).c_str(), kMet, true);
    };
    const auto Levels = [&] { AddLevelRequirementLines(pkWindow, kRect, kShip.m_iLandLevel, kShip.m_iSeaLevel); };
    // Closes the stat block with balance, powers and resistances. Where a layout also has fusion
    // options, they are drawn after this, so the item's own options stay below the fixed values of
    // its table record.
    const auto Tail = [&]
    {
        AddShipBalanceLine(pkWindow, kRect, pkRecord);
        AddShipPowerLines(pkWindow, kRect, pkRecord);
        AddShipResistanceLines(pkWindow, kRect, pkRecord);
    };
    // The stats shared by categories 53 and 54. Each layout adds its own lines after these and
    // before Tail.
    const auto Weapon = [&]
    {
        StatLine(pkWindow, kRect, "PHATTACK", kShip.m_iAttack);
        pkWindow->AddTextLine(kRect, Format("%s: %d%%", Text("CRITICAL").c_str(), kShip.m_iCritical).c_str(), kWhite,
                              true);
        // The reload value is held in thousandths of a second: 2500 is shown as 2.5.
        pkWindow->AddTextLine(kRect,
                              Format("%s: %.1f%s", Text("BULLETLINKSPEED").c_str(),
                                     double(kShip.m_iReloadSpeed) / 1000.0, Text("SECOND").c_str())
                                  .c_str(),
                              kWhite, true);
        // Ranges are held in tenths of a metre and shown without decimals: 1250 becomes "125m".
        // HITRANGE below uses the same scale.
        pkWindow->AddTextLine(
            kRect, Format("%s: %.0fm", Text("RANGE").c_str(), double(kShip.m_iMaxRange) / 10.0).c_str(), kWhite, true);
    };
    switch (iCategory)
    {
    // Category 47 is category 48 with gun and crew lines in front. It writes its own heading and
    // levels, then falls through for the rest, so a line added to case 48 shows up for 47 as well.
    case 47:
        ClassAndSize();
        Levels();
        StatLine(pkWindow, kRect, "FRONTSHIPGUN", kShip.m_iBowGuns);
        StatLine(pkWindow, kRect, "SIDESHIPGUN", kShip.m_iBroadsideGuns);
        StatLine(pkWindow, kRect, "CREWPERSONS", kShip.m_iCrewNeeded);
        pkWindow->AddSpace(7, kRect);
        [[fallthrough]];
    case 48:
        // Category 47 arrives here with class, size and levels already written. Without this test
        // they would appear twice.
        if (iCategory == 48)
        {
            ClassAndSize();
            Levels();
        }
        StatLine(pkWindow, kRect, "HP", kShip.m_iHP);
        StatLine(pkWindow, kRect, "PHDEFENCE", kShip.m_iPhysicalDefence);
        StatLine(pkWindow, kRect, "PROTECTION", kShip.m_iArmour);
        Tail();
        // AddShipBody receives the table record but not the item information, and the fusion
        // options belong to the single item. They therefore come from the copy AddItemBody made at
        // its start.
        AddFusionOptionLines(pkWindow, kRect, m_kCurrent);
        break;
    // The one layout with stats that draws no fusion options; it also has no PROTECTION line,
    // unlike 47 and 48.
    case 49:
        ClassAndSize();
        Levels();
        StatLine(pkWindow, kRect, "HP", kShip.m_iHP);
        StatLine(pkWindow, kRect, "PHDEFENCE", kShip.m_iPhysicalDefence);
        Tail();
        break;
    // Three layouts share the sail lines and differ in the movement values: 50 adds turning power,
    // 51 adds acceleration, and 52 adds turning power, acceleration and deceleration. Acceleration
    // and deceleration are stored in tenths, turning power is not.
    case 50:
    case 51:
    case 52:
        ClassAndSize();
        Levels();
        StatLine(pkWindow, kRect, "ACROSSSAIL", kShip.m_iSquareSail);
        StatLine(pkWindow, kRect, "VERTICALSAIL", kShip.m_iForeAftSail);
        if (iCategory != 51)
            TenthLine(pkWindow, kRect, "TURNPOWER", kShip.m_fTurning);
        if (iCategory != 50)
            TenthLine(pkWindow, kRect, "ACCELERATION", kShip.m_fAcceleration / 10.0f);
        if (iCategory == 52)
            TenthLine(pkWindow, kRect, "DECELERATION", kShip.m_fStopping / 10.0f);
        Tail();
        AddFusionOptionLines(pkWindow, kRect, m_kCurrent);
        break;
    case 53:
        // Each letter of the class column is a ship class of its own here and gets its own line,
        // so a column with three letters draws three lines and an empty one draws none. The other
        // layouts that show a class look up the whole column at once.
        for (char c : kClass)
        {
            // GetShipClassName expects a terminated string, so the single letter is given its own
            // terminator.
            const char acLetter[2] = {c, 0};
            pkWindow->AddTextLine(kRect, GetShipClassName(acLetter), kMet, true);
        }
        Levels();
        Weapon();
        pkWindow->AddTextLine(
            kRect, Format("%s: %.0fm", Text("HITRANGE").c_str(), double(kShip.m_iEffectiveRange) / 10.0).c_str(),
            kWhite, true);
        pkWindow->AddTextLine(
            kRect, Format("%s: %.0f", Text("SHIPGUNSPEED").c_str(), double(kShip.m_iShotSpeed) / 10.0).c_str(), kWhite,
            true);
        Tail();
        AddFusionOptionLines(pkWindow, kRect, m_kCurrent);
        break;
    case 54:
        pkWindow->AddTextLine(kRect, GetShipClassName(kClass.c_str()), kMet, true);
        Levels();
        Weapon();
        // The gun count is shown only when the class column is exactly "M". It reads the same
        // field that category 47 shows as side guns.
        if (kClass == "M")
            StatLine(pkWindow, kRect, "SHIPGUNNUMBER", kShip.m_iBroadsideGuns);
        StatLine(pkWindow, kRect, "USEEN", kShip.m_iENUse);
        Tail();
        AddFusionOptionLines(pkWindow, kRect, m_kCurrent);
        break;
    case 55:
        Levels();
        // The label is written out here and does not come from the text table, so it stays the
        // same in each language.
        pkWindow->AddTextLine(kRect, Format("EN: %d", kShip.m_iEN).c_str(), kWhite, true);
        StatLine(pkWindow, kRect, "ENRECOVERY", kShip.m_iENRegen);
        Tail();
        AddFusionOptionLines(pkWindow, kRect, m_kCurrent);
        break;
    case 58:
        // This layout names only the ship sizes, without a class, and draws them in white where
        // the class lines of the other layouts use kMet.
        pkWindow->AddTextLine(kRect, GetShipSizeNames(kSizes.c_str()), kWhite, true);
        Levels();
        StatLine(pkWindow, kRect, "PROTECTION", kShip.m_iArmour);
        Tail();
        AddFusionOptionLines(pkWindow, kRect, m_kCurrent);
        break;
    case 59:
        Levels();
        TenthLine(pkWindow, kRect, "TURNPOWER", kShip.m_fTurning);
        TenthLine(pkWindow, kRect, "DECELERATION", kShip.m_fStopping / 10.0f);
        Tail();
        AddFusionOptionLines(pkWindow, kRect, m_kCurrent);
        break;
    // Only the item's fusion options are drawn; no levels and no stats. An item without any gets
    // whatever AddFusionOptionLines does for none.
    case 60:
        AddFusionOptionLines(pkWindow, kRect, m_kCurrent);
        break;
    // A ship part with any other category has an empty body, because AddItemBody returns after
    // this call and does not try its own switch.
    default:
        break;
    }
}

// Works without a table record, since state, level, grades, skills and term come from the pet
// record inside the item information. Only the form needs the table.
void CAppItemExplainBuilder::AddPetBody(UIExplainWindow* pkWindow, UIRect& kRect, const CAppIconItemInfo& kInfo,
                                        const CAppTableRecordHead* pkRecord)
{
    pkWindow->AddSpace(7, kRect);
    pkWindow->AddTextLine(kRect, Text("PET_INFORMATION").c_str(), kWhite, true);
    // -1 stands for an unknown form: the record is missing or the item is not of the pet kind. The
    // form line and the whole combat block are then skipped, while state and term are still drawn.
    const std::int32_t iForm = pkRecord != nullptr && kInfo.m_iID == item_tbl_pet
                                   ? reinterpret_cast<const CAppPetItemRecord*>(pkRecord)->m_iType
                                   : -1;
    static const char* const kForms[] = {"PET_SOUL_PET", "PET_FORM_AUTO_LOOTING", "PET_FORM_COMBAT"};
    if (iForm >= 0 && iForm < 3)
        pkWindow->AddTextLine(kRect, Text(kForms[iForm]).c_str(), kWhite, true);
    static const char* const kStates[] = {"PET_NO_SUMMONS", "PET_CONDITION_SUMMONS", "PET_CONDITION_DIE",
                                          "PET_CONDITION_SEAL"};
    const CAppPetRecord kPet = PetRecordOf(kInfo);
    const std::int32_t iState = kPet.m_iCondition;
    // The state is used as an index, so the range is tested first and an unknown state draws no
    // line. States 2 and 3, dead and sealed, are red.
    if (iState >= 0 && iState < 4)
        pkWindow->AddTextLine(kRect, Format("%s: %s", Text("STATE").c_str(), Text(kStates[iState]).c_str()).c_str(),
                              iState >= 2 ? kRed : kWhite, true);
    // Level, experience, grades and skill icons are drawn for form 2 only, the combat form.
    if (iForm == 2)
    {
        const std::int32_t iLevel = kPet.m_ucLevel;
        // Levels outside 1 to 99 drop the level and experience lines but not the grades below. The
        // lower limit also keeps iLevel - 1 from going under record 0.
        if (iLevel > 0 && iLevel < 100)
        {
            pkWindow->AddTextLine(kRect, Format("%s: %d", "LV", iLevel).c_str(), kWhite, true);
            // 0 when the two level records are missing or equal, rather than a division by zero.
            const double dExp = kPet.m_dExperience;
            // The percentage is the progress between two level records. At level 5, with 1000 in
            // record 4, 1500 in record 5 and an experience of 1200, it is 200 * 100 / 500 =
            // 40.00%. An experience of exactly 0 skips the formula, which would give -200.00% with
            // these records. The two lookups must stand before the comparison, because they fill
            // the values it compares.
            double dThis = 0.0;
            double dPrevious = 0.0;
            double dPercent = 0.0;
            if (std::isfinite(dExp) && dExp != 0.0 && LevelExperience(iLevel, dThis) &&
                LevelExperience(iLevel - 1, dPrevious) && dThis != dPrevious)
                dPercent = (dExp - dPrevious) * 100.0 / (dThis - dPrevious);
            pkWindow->AddTextLine(kRect, Format("%s: %.2f%%", "EXP", dPercent).c_str(), kWhite, true);
        }
        static const char* const kSubKeys[] = {"PET_GRADE1", "PET_GRADE2", "PET_GRADE3"};
        // The three trait lines are always drawn for this form. A grade outside 0 to 3 leaves only
        // the trait's label.
        for (std::uint32_t i = 0; i < 3; ++i)
        {
            const std::int32_t iSub = kPet.m_aiTraitGrades[i];
            pkWindow->AddTextLine(
                kRect, Format("%s %s", Text(kSubKeys[i]).c_str(), KeyText(SubGradeKey(iSub)).c_str()).c_str(), kWhite,
                true);
        }
        const std::int32_t iGrade = kPet.m_iGrade;
        pkWindow->AddTextLine(
            kRect, Format("%s %s", Text("PET_GRADE").c_str(), KeyText(GradeKey(iGrade)).c_str()).c_str(), kWhite, true);
        bool bIcons = false;
        CAppDataTableManager* pkTables = CAppDataTableManager::Get();
        for (std::uint32_t i = 0; i < 5; ++i)
        {
            const std::uint16_t usSkill = kPet.m_ausSkillSlots[i];
            // 0xFFFF marks an empty slot. Empty slots and skills without a resource record are
            // passed over, so the icons of the remaining skills stand side by side in slot order
            // without gaps.
            if (usSkill == 0xFFFF)
                continue;
            const CAppSkillActionResRecord* pkRes = pkTables->GetSkillActionResRecord(10, usSkill);
            if (pkRes == nullptr)
                continue;
            pkWindow->AddIconBeside(kRect, Field(pkRes->m_acIconCode, sizeof(pkRes->m_acIconCode)).c_str(), true);
            bIcons = true;
        }
        if (bIcons)
        {
            // After the row of icons the left edge goes back to 15 and one icon height is
            // reserved, so the term lines start below the icons and not beside or under them. When
            // no icon was drawn, neither step is wanted.
            kRect.m_sLeft = 15;
            pkWindow->AddSpace(UIExplainWindow::ICON_SIZE, kRect);
        }
    }
    // Drawn for each form, whether known or not, and whatever the state.
    AddPetTermLines(pkWindow, kRect, kPet.m_uiTermEnd);
}

void CAppItemExplainBuilder::AddItemBody(UIExplainWindow* pkWindow, UIRect& kRect, const CAppIconItemInfo& kInfo,
                                         const CAppTableRecordHead* pkRecord)
{
    // Must stay ahead of the dispatch: AddShipBody reads the fusion options from this copy, and a
    // stale one would show another item's options. The comparison windows go through the same
    // builder, so the copy is replaced on each call.
    m_kCurrent = kInfo;
    const std::int32_t iCategory = kInfo.m_iValue;
    const std::int32_t iKind = kInfo.m_iID;
    const CAppExplainServices& kServices = CAppExplainServices::Get();
    // Categories 66 and 64 come before the null test on the record. The pet body can do without a
    // table record, and 64 makes its own test.
    if (iCategory == 66)
    {
        AddPetBody(pkWindow, kRect, kInfo, pkRecord);
        return;
    }
    if (iCategory == 64)
    {
        // Shows the amount against the largest stack, for example "3 / 20". With an amount of 0 or
        // less, or without a record, the body stays empty; in either case nothing further is
        // drawn.
        const std::int32_t iAmount = kInfo.m_iTail1;
        if (iAmount > 0 && pkRecord != nullptr)
            pkWindow->AddTextLine(kRect,
                                  Format("%d / %d", iAmount, std::int32_t(GetItemMaxStack(iKind, pkRecord))).c_str(),
                                  kWhite, true);
        return;
    }
    // From here on the record is cast and dereferenced, so a missing one ends the body.
    if (pkRecord == nullptr)
        return;
    // Ship kinds are sorted out by kind before the category is looked at, and leave here for good.
    // The cases below therefore deal only with items that are not ship parts.
    if (const CAppShipItemRecord* pkShip = ShipRecord(pkRecord, iKind))
    {
        (void)pkShip;
        AddShipBody(pkWindow, kRect, iCategory, pkRecord);
        return;
    }
    switch (iCategory)
    {
    case 0:
    case 1:
    case 2:
    case 3:
    {
        // The category alone does not prove the record's layout. Kinds from item_tbl_hat to
        // item_tbl_cloak are the ones read as equipment records here; any other kind is left
        // without a body.
        if (iKind < item_tbl_hat || iKind > item_tbl_cloak)
            return;
        const auto& kEquip = *reinterpret_cast<const CAppEquipItemRecord*>(pkRecord);
        // The level is signed but kept in an unsigned byte. Without the cast a stored 0xFF would
        // be read as 255 instead of -1.
        AddUpgradeLevelLine(pkWindow, kRect, static_cast<std::int8_t>(kInfo.m_aucInfo[0]));
        AddClassLine(pkWindow, kRect, pkRecord, kServices.GetClassType());
        AddGenderLine(pkWindow, kRect, kEquip.m_iGender, kServices.GetGender());
        AddLevelRequirementLines(pkWindow, kRect, kEquip.m_iLandLevel, kEquip.m_iSeaLevel);
        pkWindow->AddSpace(7, kRect);
        // The table's stats with upgrade bonuses come first, then what was added to this one item
        // (seals and fusion options), then the fixed effects of the table record.
        AddEquipmentStats(pkWindow, kRect, kInfo, pkRecord);
        AddSealLines(pkWindow, kRect, kInfo);
        AddFusionOptionLines(pkWindow, kRect, kInfo);
        AddOptionLines(pkWindow, kRect, kEquip.m_akEffects);
        return;
    }
    case 4:
    {
        // Accessories have their own record layout, hence the exact kind test. They show no
        // upgrade level, gender or stat lines, but do show seals, fusion options and fixed
        // effects.
        if (iKind != item_tbl_accessory)
            return;
        const auto& kAccessory = *reinterpret_cast<const CAppAccessoryItemRecord*>(pkRecord);
        AddClassLine(pkWindow, kRect, pkRecord, kServices.GetClassType());
        AddLevelRequirementLines(pkWindow, kRect, kAccessory.m_iLandLevel, kAccessory.m_iSeaLevel);
        AddSealLines(pkWindow, kRect, kInfo);
        AddFusionOptionLines(pkWindow, kRect, kInfo);
        AddOptionLines(pkWindow, kRect, kAccessory.m_akEffects);
        return;
    }
    case 42:
    {
        if (iKind != item_tbl_fishing)
            return;
        // A fishing rod uses the equipment record, but only its class, land level and effects are
        // shown. 0 is passed in place of a naval level.
        const auto& kRod = *reinterpret_cast<const CAppEquipItemRecord*>(pkRecord);
        AddClassLine(pkWindow, kRect, pkRecord, kServices.GetClassType());
        AddLevelRequirementLines(pkWindow, kRect, kRod.m_iLandLevel, 0);
        AddOptionLines(pkWindow, kRect, kRod.m_akEffects);
        return;
    }
    case 41:
    {
        if (iKind != item_tbl_bait)
            return;
        const auto& kBait = *reinterpret_cast<const CAppAmmoItemRecord*>(pkRecord);
        // One number serves as both the bait's class and the fishing skill it needs. A class of 3
        // prints "3" and asks for skill 3, since the cast back to an integer below returns the
        // same value.
        const float fClass = static_cast<float>(kBait.m_iAttributeType);
        pkWindow->AddSpace(5, kRect);
        pkWindow->AddTextLine(kRect, Format("%s: %.0f", Text("ITEMCLASS").c_str(), double(fClass)).c_str(), kWhite,
                              true);
        AddLevelRequirementLines(pkWindow, kRect, kBait.m_iLevelLimit, 0);
        const std::int32_t iNeed = static_cast<std::int32_t>(fClass);
        const std::int32_t iSkill = kServices.GetFishingSkillLevel();
        // A negative skill level is drawn red even if the bait asks for 0 or less. Having exactly
        // the needed level is enough for white.
        pkWindow->AddTextLine(kRect, Format("%s %d", Text("NEED_FISHINGSKILL").c_str(), iNeed).c_str(),
                              iSkill >= 0 && iSkill >= iNeed ? kWhite : kRed, true);
        return;
    }
    case 56:
    {
        if (iKind != item_tbl_shell)
            return;
        const auto& kShell = *reinterpret_cast<const CAppAmmoItemRecord*>(pkRecord);
        // A level limit of 0 means no requirement, so the line is left out. At the limit the line
        // is white, and one level below it is red.
        if (kShell.m_iLevelLimit != 0)
            pkWindow->AddTextLine(kRect,
                                  Format("%s %d", Text("NAVALCOMBATLEVEL").c_str(), kShell.m_iLevelLimit).c_str(),
                                  kServices.GetLevel(1) < kShell.m_iLevelLimit ? kRed : kWhite, true);
        pkWindow->AddSpace(7, kRect);
        StatLine(pkWindow, kRect, "PHATTACK", kShell.m_iPhysicalAttack);
        // The radius is stored in tenths of a metre: 35 is shown as "3.5m".
        pkWindow->AddTextLine(
            kRect,
            Format("%s: %.1fm", Text("EXPLOSIONARANGE").c_str(), double(kShell.m_iExplosionRadius) / 10.0).c_str(),
            kWhite, true);
        return;
    }
    case 11:
    case 74:
    {
        const bool bStone = iCategory == 74;
        // Books and pet stones keep the skill code in different record types, so each category
        // accepts only its own kind before the cast.
        if ((bStone && iKind != item_tbl_pet_skillstone) || (!bStone && iKind != item_tbl_skillbook))
            return;
        // The column width of 12 is written out for both record types. If m_acTargetCode changes
        // its size in either, this and the same expression in AddUseDescription must follow.
        const std::string kCode =
            bStone ? Field(reinterpret_cast<const CAppPetSkillStoneItemRecord*>(pkRecord)->m_acTargetCode, 12)
                   : Field(reinterpret_cast<const CAppBookItemRecord*>(pkRecord)->m_acTargetCode, 12);
        AddSkillTeachLines(pkWindow, kRect, kCode.c_str(), bStone);
        return;
    }
    case 21:
    {
        const CAppConsumeItemRecord* pkConsume = ConsumeRecord(iKind, pkRecord);
        // The grade letter is worked out from the item's own code, not from a column of its own.
        // Without a letter the grade line is left out, while the message below is drawn either
        // way.
        const std::string kLetter = GetCrewGradeLetter(Field(pkRecord->m_acCode, sizeof(pkRecord->m_acCode)).c_str());
        if (!kLetter.empty())
            pkWindow->AddTextLine(kRect, Format("%s %s", Text("CLASS1").c_str(), kLetter.c_str()).c_str(), kWhite,
                                  true);
        pkWindow->AddTextBox(kRect, Text("CREWCONDITION_UP_MSG").c_str(), kWhite, TEXT_BOX_STYLE, true);
        (void)pkConsume;
        return;
    }
    case 27:
    {
        if (iKind != item_tbl_randombox)
            return;
        const auto& kBox = *reinterpret_cast<const CAppRandomBoxItemRecord*>(pkRecord);
        // -1 means the box sets no requirement for that level. If only one of the two is set, the
        // other is passed as 1: land 30 and sea -1 give 30 and 1. With both at -1 no level lines
        // are drawn.
        const bool bLand = kBox.m_iLandLevel != -1;
        const bool bSea = kBox.m_iSeaLevel != -1;
        if (bLand || bSea)
            AddLevelRequirementLines(pkWindow, kRect, bLand ? kBox.m_iLandLevel : 1, bSea ? kBox.m_iSeaLevel : 1);
        return;
    }
    case 43:
    {
        if (iKind != item_tbl_recipe)
            return;
        const auto& kRecipe = *reinterpret_cast<const CAppRecipeItemRecord*>(pkRecord);
        CAppDataTableManager* pkTables = CAppDataTableManager::Get();
        // Names the recipe's result and adds the count only above 1, so a single item shows its
        // bare name. A code the tables do not know gives an empty name instead of a null pointer.
        const auto NameCount = [&](const char* pcCode, std::int32_t iCount)
        {
            const char* pcName = pkTables->GetItemNameByCode(pcCode);
            const std::string kName = pcName != nullptr ? pcName : "";
            return iCount > 1 ? FormatKey("MSG_ITEMNAMECOUNT", kName, iCount) : kName;
        };
        pkWindow->AddSpace(7, kRect);
        pkWindow->AddTextLine(kRect, Text("RECIPE_RESULT").c_str(), kLightBlue, true);
        const std::string kResult = Field(kRecipe.m_acResultCode, sizeof(kRecipe.m_acResultCode));
        pkWindow->AddTextBox(kRect, NameCount(kResult.c_str(), kRecipe.m_iResultCount).c_str(), kWhite, TEXT_BOX_STYLE,
                             true);
        pkWindow->AddSpace(7, kRect);
        pkWindow->AddTextLine(kRect, Text("RECIPE_MATERIAL").c_str(), kLightBlue, true);
        for (const auto& kMaterial : kRecipe.m_akMaterials)
        {
            const std::string kCode = Field(kMaterial.m_acCode, sizeof(kMaterial.m_acCode));
            // "#" ends the material list. Entries after it are not drawn, so the materials must
            // fill the array from the front.
            if (kCode == "#")
                break;
            const char* pcName = pkTables->GetItemNameByCode(kCode.c_str());
            // Materials show their count even when it is 1, unlike the result above. The count is
            // cut to 16 unsigned bits, so a stored -1 would print as 65535.
            pkWindow->AddTextBox(kRect,
                                 FormatKey("MSG_ITEMNAMECOUNT", std::string(pcName != nullptr ? pcName : ""),
                                           std::int32_t(std::uint16_t(kMaterial.m_iCount)))
                                     .c_str(),
                                 kWhite, TEXT_BOX_STYLE, true);
        }
        return;
    }
    default:
        break;
    }
    // The consumables' step: levels, the named skill's description and whether it works after death.
    const CAppConsumeItemRecord* pkConsume = ConsumeRecord(iKind, pkRecord);
    // Lets through 5 to 40 without 10 to 13, 21 and 27, and also 57, 61, 62, 65, 67 to 73 and 75
    // to 81. Categories with a case in the switch above have already returned. Even a listed
    // category stops here unless the item is a consumable, because the columns read next exist
    // only in that record.
    const bool bReaches = iCategory == 8 || iCategory == 9 || iCategory == 14 || iCategory == 57 || iCategory == 61 ||
                          iCategory == 62 || (iCategory >= 67 && iCategory <= 73) ||
                          (iCategory >= 5 && iCategory <= 40 && iCategory != 10 && iCategory != 11 && iCategory != 12 &&
                           iCategory != 13 && iCategory != 21 && iCategory != 27) ||
                          iCategory == 65 || (iCategory >= 75 && iCategory <= 81);
    if (pkConsume == nullptr || !bReaches)
        return;
    // Drawn before the skill lookup, so a consumable that names no known skill still shows its
    // level requirements.
    AddLevelRequirementLines(pkWindow, kRect, pkConsume->m_iMinLandLevel, pkConsume->m_iMinSeaLevel);
    const std::string kSkill = Field(pkConsume->m_acSkillCode, sizeof(pkConsume->m_acSkillCode));
    const std::int32_t iActType = GetActTypeByCode(kSkill.c_str());
    const CAppSkillActionRecord* pkSkill = CAppDataTableManager::Get()->FindSkillActionRecord(iActType, kSkill.c_str());
    if (pkSkill == nullptr)
        return;
    const char* pcDesc = CAppSkillActionDescTable::GetInstance()->GetText(iActType, kSkill.c_str());
    // A text of one space counts as no description, like an empty one, and draws no box. The null
    // test has to come first because strcmp must not be given a null pointer.
    if (pcDesc != nullptr && std::strcmp(pcDesc, " ") != 0 && pcDesc[0] != 0)
        pkWindow->AddTextBox(kRect, pcDesc, kWhite, TEXT_BOX_STYLE, true);
    pkWindow->AddSpace(7, kRect);
    // Any value other than 0 means the effect outlasts death. The gap above is added as soon as a
    // skill was found, with or without this text.
    if (pkSkill->m_iKeepAfterDeath != 0)
        pkWindow->AddTextBox(kRect, Text("DIE_EFFECT_OK").c_str(), kWhite, TEXT_BOX_STYLE, true);
}

void CAppItemExplainBuilder::AddUseDescription(UIExplainWindow* pkWindow, UIRect& kRect, const CAppIconItemInfo& kInfo,
                                               const CAppTableRecordHead* pkRecord)
{
    const std::int32_t iCategory = kInfo.m_iValue;
    const std::int32_t iKind = kInfo.m_iID;
    const CAppConsumeItemRecord* pkConsume = ConsumeRecord(iKind, pkRecord);
    // 0 stands in when the item is not a consumable with a record, so the formatted texts below
    // still have a value to show.
    const std::int32_t iEffect = pkConsume != nullptr ? pkConsume->m_iAmount : 0;
    const auto Box = [&](const std::string& kText)
    { pkWindow->AddTextBox(kRect, kText.c_str(), kWhite, TEXT_BOX_STYLE, true); };

    // The two key tables are tried before the switch and each ends the call. A category added to
    // one of them no longer reaches its case below.
    if (const char* pcKey = EffectKeyOfCategory(iCategory))
    {
        Box(FormatKey(pcKey, iEffect));
        return;
    }
    if (const char* pcKey = PlainKeyOfCategory(iCategory))
    {
        Box(Text(pcKey));
        return;
    }
    switch (iCategory)
    {
    case 11:
    case 74:
    {
        const bool bStone = iCategory == 74;
        if (pkRecord == nullptr || (bStone && iKind != item_tbl_pet_skillstone) ||
            (!bStone && iKind != item_tbl_skillbook))
            return;
        // The same code from which AddItemBody draws the learning requirements; here it yields the
        // skill's description. The kind test above again guards the cast.
        const std::string kCode =
            bStone ? Field(reinterpret_cast<const CAppPetSkillStoneItemRecord*>(pkRecord)->m_acTargetCode, 12)
                   : Field(reinterpret_cast<const CAppBookItemRecord*>(pkRecord)->m_acTargetCode, 12);
        const char* pcDesc =
            CAppSkillActionDescTable::GetInstance()->GetText(GetActTypeByCode(kCode.c_str()), kCode.c_str());
        if (pcDesc != nullptr)
            Box(pcDesc);
        return;
    }
    case 13:
    {
        if (pkRecord == nullptr)
            return;
        const std::string kCode = Field(pkRecord->m_acCode, sizeof(pkRecord->m_acCode));
        const char* pcText = nullptr;
        // The kind chooses one of three description tables, each searched by kind and code. A kind
        // not listed here, or a code without a text, leaves pcText null and draws nothing.
        if (iKind == item_tbl_upgrade_stone || iKind == item_tbl_upgrade_must || iKind == item_tbl_upgrade_help)
            pcText = CAppUpgradeItemDescTable::GetInstance()->GetText(iKind, kCode.c_str());
        else if (iKind == item_tbl_sealhelp)
            pcText = CAppSealHelpItemDescTable::GetInstance()->GetText(iKind, kCode.c_str());
        else if (iKind == item_tbl_fusehelp)
            pcText = CAppFusionHelpItemDescTable::GetInstance()->GetText(iKind, kCode.c_str());
        else if (iKind == item_tbl_pet_combine || iKind == item_tbl_pet_combine_help)
        {
            // The combine item's grade (effect code 0-3) and count (least increase); the help's rate.
            const auto& kCombine = *reinterpret_cast<const CAppPetCombineItemRecord*>(pkRecord);
            static const char* const kGrades[] = {"PET_GRADE1", "PET_GRADE2", "PET_GRADE3", "PET_GRADE4"};
            // Tested before it is used as an index. A grade outside 0 to 3 leaves the name empty,
            // and the sentence is still drawn with its count.
            const std::int32_t iGrade = kCombine.m_iEffectCode;
            if (iKind == item_tbl_pet_combine)
                Box(FormatKey("PET_COMBINEITEM_USETYPE", iGrade >= 0 && iGrade < 4 ? Text(kGrades[iGrade]) : std::string(),
                              kCombine.m_iIncreaseMin));
            else
                Box(FormatKey("PET_COMBINE_RATEHELP", kCombine.m_iSuccessCorrection));
            return;
        }
        if (pcText != nullptr)
            Box(pcText);
        return;
    }
    case 26:
        Box(Text("PCFREEMARKET_LICENSE_INFO"));
        Box(FormatKey("MARKET_LEFTDAY5", iEffect));
        return;
    case 31:
        pkWindow->AddTextLine(kRect, Text("ITEMSKILL_DESC_MSG2").c_str(), kWhite, true);
        return;
    case 37:
    {
        // Only a consumable of type 26 deals with the sea area. Any other type, and an item
        // without a consumable record, takes the land text. The same flag picks the saved area
        // below, so text and area name match.
        const bool bSea = pkConsume != nullptr && pkConsume->m_iType == 26;
        Box(Text(bSea ? "SAVE_SEAAREAITEM_MSG1" : "SAVE_LANDAREAITEM_MSG1"));
        const CAppExplainServices& kServices = CAppExplainServices::Get();
        // The saved area's name is added only while no shop window is open for buying or selling
        // and the trade state is 0. During those, the tooltip stops after the general text.
        if (!kServices.IsShopBuyOpen() && !kServices.IsShopSellOpen() && kServices.GetTradeState() == 0)
        {
            pkWindow->AddSpace(7, kRect);
            pkWindow->AddTextLine(kRect, Text("SAVE_AREANAME").c_str(), kLightBlue, true);
            Box(kServices.GetSavedAreaName(bSea));
        }
        return;
    }
    case 40:
    {
        // The map's key is "map_" followed by the item code in lower case: a code AB01 becomes
        // "map_ab01". The cast to unsigned char is needed because tolower is undefined for
        // negative char values.
        std::string kMap = "map_";
        if (pkRecord != nullptr)
            for (char c : Field(pkRecord->m_acCode, sizeof(pkRecord->m_acCode)))
                kMap += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::string kName = CAppExplainServices::Get().GetMapDisplayName(kMap.c_str());
        // A map without a display name still draws a box, with empty text, instead of a sentence
        // with a hole in it.
        Box(kName.empty() ? std::string() : FormatKey("ITEMSKILL_DESC_MSG10", kName));
        return;
    }
    case 63:
    {
        const std::int32_t iAmount = kInfo.m_iTail1;
        const std::string kGelt = Text("GELT");
        // A non-zero amount is shown as formatted money; at 0 the number comes from the item index
        // word instead, so an index of 500 prints " 500" and the currency. The text pointer taken
        // from MakeMoneyString's temporary stays valid until this full expression ends, so it must
        // not be stored for later use.
        const std::string kLine = iAmount != 0
                                      ? Format(" %s %s", MakeMoneyString(double(iAmount)).GetText(), kGelt.c_str())
                                      : Format(" %d %s", std::int32_t(kInfo.m_ausWords[0]), kGelt.c_str());
        pkWindow->AddTextLine(kRect, kLine.c_str(), kWhite, true);
        return;
    }
    case 73:
    {
        // The effect value is in minutes and is shown in one unit, with the remainder dropped:
        // 2000 gives 1 day. The limits are strict, so 1440 is still 24 hours and 60 is still 60
        // minutes, while 61 becomes 1 hour. A value of 1 or less draws no text at all.
        const std::int32_t iMinutes = iEffect;
        std::string kTime;
        if (iMinutes > 1440)
            kTime = Format("%s %d %s", "", iMinutes / 1440, Text("DAY").c_str());
        else if (iMinutes > 60)
            kTime = Format("%s %d %s", "", iMinutes / 60, Text("HOUR").c_str());
        else if (iMinutes > 1)
            kTime = Format("%s %d %s", "", iMinutes, Text("MINUTE").c_str());
        else
            return;
        Box(FormatKey("PET_LIFE_RECOVERY_MSG1", kTime));
        return;
    }
    case 76:
    case 77:
    case 78:
    case 79:
    case 80:
    case 81:
        // Categories 76 to 81 map onto STYLE_CHANGE_MSG0 to STYLE_CHANGE_MSG5, for example 78 to
        // STYLE_CHANGE_MSG2. The texts must stay in the order of the categories.
        Box(Text(Format("STYLE_CHANGE_MSG%d", iCategory - 76).c_str()));
        return;
    default:
        break;
    }
}
