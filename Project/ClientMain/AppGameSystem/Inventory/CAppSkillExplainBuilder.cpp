/*
 * Writes the texts of skill tooltips from the skill action tables. An icon's act type and record
 * index are resolved to one record, whose name box comes first, and then the builder adds its
 * requirement, cost and description lines in display order, passing one layout rectangle from call
 * to call. The upgrade tooltip starts instead from a skill tab and describes the record after the
 * current one. Nothing is stored between calls: records come from the data tables, and the
 * player's class, levels, weapon and ship are read when the text is built.
 */
#include "CAppSkillExplainBuilder.h"

#include <cstring>

#include "AppClassRules.h"
#include "AppDescriptionTables.h"
#include "AppSkillTables.h"
#include "CAppDataTableManager.h"
#include "CAppExplainServices.h"
#include "CAppExplainText.h"
#include "CAppIconData.h"
#include "UIExplainWindow.h"
#include "UIIcon.h"
#include "UIObjectBase.h"

using namespace ExplainText;

namespace
{
// The m_iTrigger value for which no cost and reuse lines are written.
constexpr std::int32_t kPassiveSkill = 1;
constexpr std::int32_t kPetActType = 10;

// Act types 2 and 3 are priced with the USEMP text and are the only ones that get a weapon line.
bool IsCharacterSkill(std::int32_t iActType)
{
    return iActType == 2 || iActType == 3;
}
// Act types 4 and 5 are priced with the USEEN text.
bool IsShipSkill(std::int32_t iActType)
{
    return iActType == 4 || iActType == 5;
}

// The weapon class index of a weapon letter, -1 for a letter with no weapon text.
std::int32_t WeaponLetterClass(char c, const char*& pcKey)
{
    switch (c)
    {
    case 'A':
        pcKey = "RAPIER";
        return 6;
    case 'C':
        pcKey = "CARIAD";
        return 7;
    case 'D':
        pcKey = "DAGGER";
        return 0;
    case 'P':
        pcKey = "TWOPISTOL";
        return 4;
    case 'R':
        pcKey = "RIFLE";
        return 5;
    case 'S':
        pcKey = "SWORD";
        return 1;
    case 'T':
        pcKey = "TWOHANDSWORD";
        return 2;
    default:
        // The null key is what makes BuildWeaponList skip a letter. The -1 alone would not do,
        // because it could equal the class passed in.
        pcKey = nullptr;
        return -1;
    }
}

// The code sits in a fixed-size char array, so its size is handed to Field along with the pointer.
std::string SkillCode(const CAppSkillActionRecord& kRecord)
{
    return Field(kRecord.m_kHead.m_acCode, sizeof(kRecord.m_kHead.m_acCode));
}

// A missing description and an empty one are treated alike: no box is added.
void AddDescription(UIExplainWindow* pkWindow, UIRect& kRect, std::int32_t iActType,
                    const CAppSkillActionRecord& kRecord)
{
    const char* pcDesc = CAppSkillActionDescTable::GetInstance()->GetText(iActType, SkillCode(kRecord).c_str());
    if (pcDesc != nullptr && pcDesc[0] != 0)
        pkWindow->AddTextBox(kRect, pcDesc, kWhite, TEXT_BOX_STYLE, true);
}

void AddWeaponLine(UIExplainWindow* pkWindow, UIRect& kRect, const CAppSkillActionRecord& kRecord)
{
    std::string kText;
    const std::string kCode = Field(kRecord.m_acWeaponType, sizeof(kRecord.m_acWeaponType));
    // The fit only picks the colour; whether there is a line at all depends on the text. An empty
    // weapon code leaves the text empty and returns false, and then nothing is written rather than
    // a blank red line.
    const bool bFits = GetSkillWeaponList(kCode.c_str(), kText);
    if (!kText.empty())
        pkWindow->AddTextLine(kRect, kText.c_str(), bFits ? kMet : kRed, true);
}
} // namespace

namespace SkillExplain
{
// Fills kText from scratch on each call, so whatever the caller had in it is lost. Whole-code
// matches are tried first, then the code is read letter by letter. With "DS" and class 1 the text
// is the DAGGER and SWORD texts joined by a comma, and the result is true because S maps to class
// 1.
bool BuildWeaponList(const char* pcWeaponCode, bool bCariad, std::int32_t iClass, std::string& kText)
{
    kText.clear();
    if (pcWeaponCode == nullptr)
        return false;
    // "X" fits whatever class is given. The group codes must match as a whole and in this letter
    // order; any other spelling falls through to the letter loop.
    if (std::strcmp(pcWeaponCode, "X") == 0)
    {
        kText = Text("COMMON");
        return true;
    }
    if (std::strcmp(pcWeaponCode, "DSTA") == 0)
    {
        kText = Text("SWORDTYPE");
        return iClass == 0 || iClass == 1 || iClass == 2 || iClass == 7;
    }
    if (std::strcmp(pcWeaponCode, "PR") == 0)
    {
        kText = Text("GUNTYPE");
        return iClass == 4 || iClass == 5;
    }
    bool bFits = false;
    for (const char* pc = pcWeaponCode; *pc != 0; ++pc)
    {
        if (!kText.empty())
            kText += ",";
        const char* pcKey = nullptr;
        const std::int32_t iLetterClass = WeaponLetterClass(*pc, pcKey);
        // A skipped letter adds no text and cannot make the weapon fit, so with bCariad false a
        // class 7 weapon never matches through C.
        if (pcKey == nullptr || (*pc == 'C' && !bCariad))
            continue;
        kText += Text(pcKey);
        if (iLetterClass == iClass)
            bFits = true;
    }
    return bFits;
}
} // namespace SkillExplain

// The skill form of the list: the cariad letter is included and the class compared is that of the
// weapon in use at the time of the call.
bool GetSkillWeaponList(const char* pcWeaponCode, std::string& kText)
{
    return SkillExplain::BuildWeaponList(pcWeaponCode, true, CAppExplainServices::Get().GetCurrentWeaponClass(), kText);
}

namespace SkillExplain
{
const char* GetSkillKindKey(std::int32_t iKind)
{
    switch (iKind)
    {
    case 1:
        return "PASSIVESKILL";
    case 2:
        return "TOGGLESKILL";
    case 3:
        return "RELOADSKILL";
    default:
        return "ACTIVESKILL";
    }
}

const char* GetElementKey(std::int32_t iElement)
{
    // Values 6 and 7 share one text. The bound of 8 in the check below has to follow the length of
    // this table.
    static const char* const kKeys[] = {"PHYSICAL", "POISON", "FIRE", "ICE", "LIGHTNING", "SACRED", "DARK", "DARK"};
    return iElement >= 0 && iElement < 8 ? kKeys[iElement] : nullptr;
}

// The cost label depends on the act type, the number on the record: act type 4 with m_iActUse 15
// gives the USEEN text followed by " 15". The pet type 10 shares the label of character skills.
void AddCostLines(UIExplainWindow* pkWindow, UIRect& kRect, const CAppSkillActionRecord& kRecord, std::int32_t iActType)
{
    std::string kCost;
    if (IsCharacterSkill(iActType) || iActType == kPetActType)
        kCost = Text("USEMP");
    else if (IsShipSkill(iActType))
        kCost = Text("USEEN");
    kCost += Format(" %d", kRecord.m_iActUse);
    pkWindow->AddTextLine(kRect, kCost.c_str(), kWhite, true);
    std::string kReuse;
    // The reuse time is kept in the record as m_iCoolMs and turned into readable text by the
    // shared icon handler.
    UIIconExplainHandler::FormatDuration(kRecord.m_iCoolMs, kReuse);
    pkWindow->AddTextLine(kRect, (Format("%s ", Text("DRIVEPOSSIBILITY").c_str()) + kReuse).c_str(), kWhite, true);
}

// The skill an icon names (act type in the icon's value, record index in its first word) with its name box shown
// first; false (nothing shown) without an icon, a window, the record or its name.
struct IconSkill
{
    // The info and record pointers are borrowed from the icon and the data tables; nothing here
    // releases them.
    const CAppIconItemInfo* m_pkInfo = nullptr;
    std::int32_t m_iActType = 0;
    const CAppSkillActionRecord* m_pkRecord = nullptr;
    // Set up by StartIconSkill and already used for the name box. The builders hold a reference to
    // it, so their lines go on with the same rectangle.
    UIRect m_kRect;
};

bool StartIconSkill(void* pvSource, UIExplainWindow* pkWindow, IconSkill& kSkill)
{
    const UIIcon* pkIcon = static_cast<const UIIcon*>(pvSource);
    if (pkIcon == nullptr || pkWindow == nullptr)
        return false;
    kSkill.m_pkInfo = pkIcon->GetIconInfo();
    kSkill.m_iActType = kSkill.m_pkInfo->m_iValue;
    CAppDataTableManager* pkTables = CAppDataTableManager::Get();
    // The same act type and index select both the record and its name. Both are checked before the
    // first box is added, so a failed lookup leaves the window untouched.
    kSkill.m_pkRecord = pkTables->GetSkillActionRecord(kSkill.m_iActType, kSkill.m_pkInfo->m_ausWords[0]);
    const char* pcName = pkTables->GetSkillActionName(kSkill.m_iActType, kSkill.m_pkInfo->m_ausWords[0]);
    if (kSkill.m_pkRecord == nullptr || pcName == nullptr)
        return false;
    const std::string kName = pcName;
    kSkill.m_kRect = LayoutRect(pkWindow->GetLoadedWidth(), 26);
    pkWindow->AddTextBox(kSkill.m_kRect, kName.c_str(), kSkillName, TEXT_BOX_STYLE, true);
    return true;
}
} // namespace SkillExplain

// Starts with StartIconSkill, then adds level, kind, cost, next-level needs, class, ship, weapon,
// element and description. The order of the calls is the order of the lines, and the requirement
// lines compare the record with the player's present state.
void CAppSkillExplainBuilder::BuildText(void* pvSource, UIExplainWindow* pkWindow, std::int32_t)
{
    SkillExplain::IconSkill kSkill;
    if (!SkillExplain::StartIconSkill(pvSource, pkWindow, kSkill))
        return;
    const CAppIconItemInfo& kInfo = *kSkill.m_pkInfo;
    const std::int32_t iActType = kSkill.m_iActType;
    const CAppSkillActionRecord* pkRecord = kSkill.m_pkRecord;
    UIRect& kRect = kSkill.m_kRect;
    CAppDataTableManager* pkTables = CAppDataTableManager::Get();
    const CAppExplainServices& kServices = CAppExplainServices::Get();
    pkWindow->AddTextLine(
        kRect, Format("%s: %d/%d", Text("SKILLLEVEL").c_str(), pkRecord->m_iLevel, pkRecord->m_iMasterLevel).c_str(),
        kWhite, true);
    pkWindow->AddTextLine(kRect, Text(SkillExplain::GetSkillKindKey(pkRecord->m_iTrigger)).c_str(), kWhite, true);
    // A record of level 0 stands for a skill not learnt yet, so it shows no cost, and neither does
    // a passive one.
    if (pkRecord->m_iLevel > 0 && pkRecord->m_iTrigger != kPassiveSkill)
        SkillExplain::AddCostLines(pkWindow, kRect, *pkRecord, iActType);

    // At the top level there is no next step to describe. Otherwise the following record is
    // consulted; index 0xFFFF is excluded first because adding 1 would wrap it to 0 and fetch an
    // unrelated record.
    if (pkRecord->m_iLevel == pkRecord->m_iMasterLevel)
        pkWindow->AddTextLine(kRect, Text("MASTERSKILL").c_str(), kWhite, true);
    else if (kInfo.m_ausWords[0] != 0xFFFF)
    {
        const CAppSkillActionRecord* pkNext =
            pkTables->GetSkillActionRecord(iActType, static_cast<std::uint16_t>(kInfo.m_ausWords[0] + 1));
        // The levels of a skill lie in consecutive records, but the last one is followed by a
        // different skill. Equality of the first 9 code characters confirms that the next record
        // still belongs to this skill.
        if (pkNext != nullptr && std::strncmp(pkNext->m_kHead.m_acCode, pkRecord->m_kHead.m_acCode, 9) == 0)
        {
            // The needs come from the next record in both cases; only the wording changes between
            // learning at level 0 and upgrading from level 1 on. A need of 0 gets no line.
            const bool bLearnt = pkRecord->m_iLevel >= 1;
            if (pkNext->m_iLearnLandLevel > 0)
                pkWindow->AddTextLine(kRect,
                                      Format("%s %d", Text(bLearnt ? "UPGRADESKILL_GLV" : "COMBATLEVEL").c_str(),
                                             pkNext->m_iLearnLandLevel)
                                          .c_str(),
                                      kWhite, true);
            if (pkNext->m_iLearnSeaLevel > 0)
                pkWindow->AddTextLine(kRect,
                                      Format("%s %d", Text(bLearnt ? "UPGRADESKILL_SLV" : "NAVALCOMBATLEVEL").c_str(),
                                             pkNext->m_iLearnSeaLevel)
                                          .c_str(),
                                      kWhite, true);
        }
    }

    const std::int32_t iClass = kServices.GetClassType();
    // For class values of 21 and above the class line is left out entirely.
    if (iClass < 21)
    {
        const std::string kJobs = Field(pkRecord->m_aacJobs[0], sizeof(pkRecord->m_aacJobs[0]));
        const std::string kClasses = GetClassNames(kJobs.c_str(), 4);
        pkWindow->AddTextLine(kRect, kClasses.c_str(), CanClassUseSkill(pkRecord, iClass) ? kMet : kRed, true);
    }
    const std::string kShipType = Field(pkRecord->m_acShipType, sizeof(pkRecord->m_acShipType));
    // The ship requirement is compared by its displayed name, not by its code, so both sides must
    // come from the same text source. A skill without a ship class name gets no line.
    const std::string kShipClass = GetShipClassName(kShipType.c_str());
    if (!kShipClass.empty())
        pkWindow->AddTextLine(kRect, kShipClass.c_str(),
                              kShipClass == kServices.GetCurrentShipClassName() ? kMet : kRed, true);
    if (IsCharacterSkill(iActType))
    {
        AddWeaponLine(pkWindow, kRect, *pkRecord);
        // The element line appears only for attribute codes 0 to 7, since the key is null for
        // others.
        if (const char* pcElement = SkillExplain::GetElementKey(pkRecord->m_iAttributeCode))
            pkWindow->AddTextLine(kRect, Text(pcElement).c_str(), kMet, true);
    }
    pkWindow->AddSpace(5, kRect);
    AddDescription(pkWindow, kRect, iActType, *pkRecord);
}

// Shares the opening and the cost lines with the skill icons, but shows no maximum level,
// next-level needs or player requirements. Its cost does not depend on the level being above 0.
void CAppPetSkillExplainBuilder::BuildText(void* pvSource, UIExplainWindow* pkWindow, std::int32_t)
{
    SkillExplain::IconSkill kSkill;
    if (!SkillExplain::StartIconSkill(pvSource, pkWindow, kSkill))
        return;
    const CAppIconItemInfo& kInfo = *kSkill.m_pkInfo;
    const std::int32_t iActType = kSkill.m_iActType;
    const CAppSkillActionRecord* pkRecord = kSkill.m_pkRecord;
    UIRect& kRect = kSkill.m_kRect;
    pkWindow->AddTextLine(kRect, Format("%s: %d", Text("SKILLLEVEL").c_str(), pkRecord->m_iLevel).c_str(), kWhite,
                          true);
    pkWindow->AddTextLine(kRect, Text(SkillExplain::GetSkillKindKey(pkRecord->m_iTrigger)).c_str(), kWhite, true);
    // The pet act type is passed instead of the icon's own, so the cost always carries the USEMP
    // label.
    if (pkRecord->m_iTrigger != kPassiveSkill)
        SkillExplain::AddCostLines(pkWindow, kRect, *pkRecord, kPetActType);
    pkWindow->AddTextLine(kRect, Text("PET").c_str(), kMet, true);
    if (iActType == kPetActType)
    {
        if (const char* pcElement = SkillExplain::GetElementKey(pkRecord->m_iAttributeCode))
            pkWindow->AddTextLine(kRect, Text(pcElement).c_str(), kMet, true);
    }
    pkWindow->AddSpace(5, kRect);
    AddDescription(pkWindow, kRect, iActType, *pkRecord);
    pkWindow->AddSpace(5, kRect);
    // The pet skill's deletable flag.
    if (kInfo.m_aucInfo[0] == 1)
        pkWindow->AddTextBox(kRect, Format("%s ", Text("PET_SKILL_DELETE_TOOLTIP").c_str()).c_str(), kDeletableNote,
                             TEXT_BOX_STYLE, true);
}

bool CAppSkillUpExplainBuilder::Build(std::int32_t)
{
    UIExplainWindow* pkWindow = GetWindow();
    const UIObjectBase* pkTarget = GetTarget();
    if (pkWindow == nullptr || pkTarget == nullptr)
        return true;
    const CAppExplainServices& kServices = CAppExplainServices::Get();
    std::int32_t iActType = 0;
    std::uint16_t usIndex = 0;
    // The target control's name is read as the tab number. Index 0xFFFF is rejected here because
    // the increment below would wrap it to 0.
    if (!kServices.GetSkillAtTab(std::atoi(pkTarget->GetName().GetText()), iActType, usIndex) || usIndex == 0xFFFF)
        return true;
    CAppDataTableManager* pkTables = CAppDataTableManager::Get();
    const std::uint16_t usNext = static_cast<std::uint16_t>(usIndex + 1);
    // From here on everything shown, cost and weapon included, is taken from the next level's
    // record, not from the current one.
    const CAppSkillActionRecord* pkNext = pkTables->GetSkillActionRecord(iActType, usNext);
    const char* pcName = pkTables->GetSkillActionName(iActType, usNext);
    if (pkNext == nullptr || pcName == nullptr)
        return true;
    const std::string kName = pcName;
    UIRect kRect = LayoutRect(GetWindowWidth(), 26);
    pkWindow->AddTextBox(kRect, kName.c_str(), kSkillName, TEXT_BOX_STYLE, true);
    pkWindow->AddTextLine(kRect, FormatKey("SPPOINTUSE", pkNext->m_iLearnSP).c_str(), kWhite, true);

    std::string kNeed = Format("%s: ", Text("REQUARELEVEL").c_str());
    bool bCombat = false;
    if (pkNext->m_iLearnLandLevel > 0)
    {
        kNeed += Format("%s %d", Text("COMBATLEVEL").c_str(), pkNext->m_iLearnLandLevel);
        bCombat = true;
    }
    if (pkNext->m_iLearnSeaLevel > 0)
    {
        // The slash separates the two needs only when the land part was written. Land 20 and sea
        // 15 read "COMBATLEVEL 20/NAVALCOMBATLEVEL 15" with the keys' texts, while sea 15 alone
        // has no slash.
        if (bCombat)
            kNeed += "/";
        kNeed += Format("%s %d", Text("NAVALCOMBATLEVEL").c_str(), pkNext->m_iLearnSeaLevel);
    }
    // One shortfall colours the whole line: a player with land 22 and sea 10 sees the 20/15 need
    // in red. A need of 0 does not count against any level of 0 or more.
    const bool bShort =
        kServices.GetLevel(0) < pkNext->m_iLearnLandLevel || kServices.GetLevel(1) < pkNext->m_iLearnSeaLevel;
    pkWindow->AddTextLine(kRect, kNeed.c_str(), bShort ? kRed : kWhite, true);
    if (pkNext->m_iLevel > 0 && pkNext->m_iTrigger != kPassiveSkill)
        SkillExplain::AddCostLines(pkWindow, kRect, *pkNext, iActType);
    if (IsCharacterSkill(iActType))
        AddWeaponLine(pkWindow, kRect, *pkNext);
    pkWindow->AddSpace(5, kRect);
    pkWindow->AddTextLine(kRect, Text("SKILLUPEFFECT_DESC").c_str(), kWhite, true);
    AddDescription(pkWindow, kRect, iActType, *pkNext);
    return true;
}

// The three factories allocate a new builder on each call and keep no pointer to it, so its
// lifetime is up to the caller.
UIIconExplainHandler* CreateSkillExplainBuilder()
{
    return new CAppSkillExplainBuilder;
}
UIIconExplainHandler* CreatePetSkillExplainBuilder()
{
    return new CAppPetSkillExplainBuilder;
}
UIObjectExplainHandler* CreateSkillUpExplainBuilder()
{
    return new CAppSkillUpExplainBuilder;
}
