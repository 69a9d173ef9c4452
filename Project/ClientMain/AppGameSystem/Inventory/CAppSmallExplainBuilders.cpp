/*
 * Writes the short tooltips: actions, item skills, crew, bonus skill, plain text, crew condition,
 * stats and the land and sea level gap. The icon builders read the icon's item information, where
 * the value selects a category or act type and the first word an index, look up the name and
 * texts, and add them to the window they are given. The control builders take window and target
 * from their base class and report through their result whether there is something to show. The
 * gap texts are computed from two percentage tables indexed by the level difference.
 */
#include "CAppSmallExplainBuilders.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "AppCharacterTables.h"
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
// One row per social action: name key, message key, command key. The column number of GetSocialKey
// indexes these three, and the action tooltip uses the first two.
const char* const kSocialKeys[14][3] = {
    {"GREET", "GREET_MSG", "GREET_COMMAND"},    {"SMILE", "SMILE_MSG", "SMILE_COMMAND"},
    {"SAD", "SAD_MSG", "SAD_COMMAND"},          {"HANDCLAP", "HANDCLAP_MSG", "HANDCLAP_COMMAND"},
    {"HAPPY", "HAPPY_MSG", "HAPPY_COMMAND"},    {"ANGRY", "ANGRY_MSG", "ANGRY_COMMAND"},
    {"AFFIRM", "AFFIRM_MSG", "AFFIRM_COMMAND"}, {"DENIAL", "DENIAL_MSG", "DENIAL_COMMAND"},
    {"KNEE", "KNEE_MSG", "KNEE_COMMAND"},       {"SHAME", "SHAME_MSG", "SHAME_COMMAND"},
    {"TEMPT", "TEMPT_MSG", "TEMPT_COMMAND"},    {"PRAY", "PRAY_MSG", "PRAY_COMMAND"},
    {"SALUTE", "SALUTE_MSG", "SALUTE_COMMAND"}, {"BOW", "BOW_MSG", "BOW_COMMAND"}};

// These two values are compared with the icon's m_iValue and decide how its first word is read: as
// a row of the social keys or as a normal action index.
constexpr std::int32_t kSocialActionCategory = 61;
constexpr std::int32_t kNormalActionCategory = 62;

// A null icon gives null information, so the builders need only one check for both.
const CAppIconItemInfo* InfoOf(void* pvSource)
{
    const UIIcon* pkIcon = static_cast<const UIIcon*>(pvSource);
    return pkIcon != nullptr ? pkIcon->GetIconInfo() : nullptr;
}

// Land table columns: attack, HP, MP, experience; sea table: speed, sea HP, EN, experience. Row min(gap, 10).
const float kLandGap[11][4] = {{0.03f, 0.30f, 0.28f, 0.0f}, {0.02f, 0.20f, 0.18f, 0.0f}, {0.0f, 0.10f, 0.10f, 0.0f},
                               {0.0f, 0.05f, 0.06f, 0.0f},  {0.0f, 0.0f, 0.03f, 0.0f},   {0.0f, 0.0f, 0.0f, 0.0f},
                               {0.0f, 0.0f, 0.0f, -0.07f},  {0.0f, 0.0f, 0.0f, -0.10f},  {0.0f, 0.0f, 0.0f, -0.17f},
                               {0.0f, 0.0f, 0.0f, -0.27f},  {0.0f, 0.0f, 0.0f, -0.40f}};
// In both tables the bonuses shrink as the gap grows and are gone at row 5, where the whole row is
// 0. The experience penalty begins at row 6, so no row holds a bonus and a penalty together.
const float kSeaGap[11][4] = {{0.05f, 0.04f, 0.04f, 0.0f}, {0.04f, 0.03f, 0.03f, 0.0f}, {0.03f, 0.02f, 0.02f, 0.0f},
                              {0.02f, 0.0f, 0.01f, 0.0f},  {0.01f, 0.0f, 0.0f, 0.0f},   {0.0f, 0.0f, 0.0f, 0.0f},
                              {0.0f, 0.0f, 0.0f, -0.07f},  {0.0f, 0.0f, 0.0f, -0.10f},  {0.0f, 0.0f, 0.0f, -0.17f},
                              {0.0f, 0.0f, 0.0f, -0.27f},  {0.0f, 0.0f, 0.0f, -0.40f}};

// Keeps the sign and drops any fraction, so 0.28 becomes 28 and -0.10 becomes -10.
std::int32_t Percent(float fValue)
{
    return static_cast<std::int32_t>(fValue * 100.0f);
}

// The heading, then the key formatted with the percentage; empty for a value of 0.
std::string GapLine(const char* pcHeading, const char* pcKey, float fValue)
{
    if (fValue == 0.0f)
        return std::string();
    // The sign is dropped because the key already tells an increase from a decrease: -0.17 is
    // shown as 17.
    return Format("%s\n", Text(pcHeading).c_str()) + FormatKey(pcKey, std::abs(Percent(fValue)));
}
} // namespace

// Accepts indices 0 to 19 although the table has 14 rows; 14 to 19 use row 0, so index 16 with
// column 1 gives "GREET_MSG". The mapping keeps the table access in range.
const char* CAppActionExplainBuilder::GetSocialKey(std::int32_t iIndex, std::int32_t iColumn)
{
    if (iIndex < 0 || iIndex >= 20 || iColumn < 0 || iColumn > 2)
        return nullptr;
    return kSocialKeys[iIndex < 14 ? iIndex : 0][iColumn];
}

// Gives the message key of a pet order, AI mode or call action, and null for an index without one,
// which the caller shows as an empty box.
const char* CAppActionExplainBuilder::GetNormalActionKey(std::int32_t iIndex)
{
    static const char* const kSkillKeys[] = {"PET_UI_ACTION_ORDER_SKILL1_MSG1", "PET_UI_ACTION_ORDER_SKILL2_MSG1",
                                             "PET_UI_ACTION_ORDER_SKILL3_MSG1", "PET_UI_ACTION_ORDER_SKILL4_MSG1",
                                             "PET_UI_ACTION_ORDER_SKILL5_MSG1"};
    switch (iIndex)
    {
    case 8:
        return "PET_UI_ACTION_ORDER_ATTACK_MSG1";
    case 9:
        return "PET_UI_ACTION_ORDER_PULL_OUT_MSG1";
    case 10:
        return "PET_UI_ACTION_ORDER_STANDBY_MSG1";
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
        // Indices 11 to 15 map to entries 0 to 4, so 13 gives the third skill key. Adding a case
        // above needs a matching entry in the table.
        return kSkillKeys[iIndex - 11];
    case 16:
        return "PET_UI_AI_PASSIVE_MSG1";
    case 17:
        return "PET_UI_AI_BATTLE_MSG1";
    case 18:
        return "PET_UI_AI_AUTO_LOOTING_MSG1";
    case 19:
        return "PET_UI_AI_DEFENSE_MSG1";
    case 20:
        return "PET_UI_AI_AGGRESSIVE_MSG1";
    case 21:
        return "PET_CALL_MSG1";
    case 22:
        return "PET_RECALL_MSG1";
    default:
        return nullptr;
    }
}

void CAppActionExplainBuilder::BuildText(void* pvSource, UIExplainWindow* pkWindow, std::int32_t)
{
    const CAppIconItemInfo* pkInfo = InfoOf(pvSource);
    if (pkInfo == nullptr || pkWindow == nullptr)
        return;
    UIRect kRect = LayoutRect(pkWindow->GetLoadedWidth());
    const std::int32_t iIndex = pkInfo->m_ausWords[0];
    if (pkInfo->m_iValue == kSocialActionCategory)
    {
        const char* pcName = GetSocialKey(iIndex, 0);
        // Whether a key exists depends only on the index here, so once the name key is found the
        // message key in column 1 cannot be null.
        if (pcName == nullptr)
            return;
        AddItemNameLine(pkWindow, kRect, Text(pcName).c_str(), -1);
        pkWindow->AddTextLine(kRect, Text(GetSocialKey(iIndex, 1)).c_str(), kWhite, true);
    }
    else if (pkInfo->m_iValue == kNormalActionCategory)
    {
        AddItemNameLine(pkWindow, kRect, CAppExplainServices::Get().GetActionName(iIndex).c_str(), -1);
        const char* pcKey = GetNormalActionKey(iIndex);
        // The box is added even without a key. The temporary string from Text lives until the end
        // of the whole statement, so its pointer is valid during the call.
        pkWindow->AddTextBox(kRect, pcKey != nullptr ? Text(pcKey).c_str() : "", kWhite, TEXT_BOX_STYLE, true);
    }
}

// Reads the icon like a skill icon, value as act type and first word as record index, but shows
// only name, description and the note about death. Without a record or a name nothing is written.
void CAppItemSkillExplainBuilder::BuildText(void* pvSource, UIExplainWindow* pkWindow, std::int32_t)
{
    const CAppIconItemInfo* pkInfo = InfoOf(pvSource);
    if (pkInfo == nullptr || pkWindow == nullptr)
        return;
    CAppDataTableManager* pkTables = CAppDataTableManager::Get();
    const CAppSkillActionRecord* pkRecord = pkTables->GetSkillActionRecord(pkInfo->m_iValue, pkInfo->m_ausWords[0]);
    const char* pcName = pkTables->GetSkillActionName(pkInfo->m_iValue, pkInfo->m_ausWords[0]);
    if (pkRecord == nullptr || pcName == nullptr)
        return;
    UIRect kRect = LayoutRect(pkWindow->GetLoadedWidth(), 26);
    AddItemNameLine(pkWindow, kRect, pcName, -1);
    const std::string kCode = Field(pkRecord->m_kHead.m_acCode, sizeof(pkRecord->m_kHead.m_acCode));
    const char* pcDesc = CAppSkillActionDescTable::GetInstance()->GetText(pkInfo->m_iValue, kCode.c_str());
    if (pcDesc != nullptr)
        pkWindow->AddTextBox(kRect, pcDesc, kWhite, TEXT_BOX_STYLE, true);
    pkWindow->AddSpace(7, kRect);
    // Only skills whose m_iKeepAfterDeath is set get this closing note.
    if (pkRecord->m_iKeepAfterDeath != 0)
        pkWindow->AddTextBox(kRect, Text("DIE_EFFECT_OK").c_str(), kWhite, TEXT_BOX_STYLE, true);
}

// Only a missing crew record stops the tooltip. A missing name or description is replaced by an
// empty string, so the layout keeps the same steps.
void CAppCrewExplainBuilder::BuildText(void* pvSource, UIExplainWindow* pkWindow, std::int32_t)
{
    const CAppIconItemInfo* pkInfo = InfoOf(pvSource);
    if (pkInfo == nullptr || pkWindow == nullptr)
        return;
    CAppDataTableManager* pkTables = CAppDataTableManager::Get();
    const CAppCrewRecord* pkRecord = pkTables->GetCrewRecord(pkInfo->m_ausWords[0]);
    if (pkRecord == nullptr)
        return;
    UIRect kRect = LayoutRect(pkWindow->GetLoadedWidth());
    const char* pcName = pkTables->GetCrewName(pkInfo->m_ausWords[0]);
    AddItemNameLine(pkWindow, kRect, pcName != nullptr ? pcName : "", -1);
    pkWindow->AddSpace(1, kRect);
    const std::string kCode = Field(pkRecord->m_kHead.m_acCode, sizeof(pkRecord->m_kHead.m_acCode));
    const char* pcDesc = CAppCrewDescTable::GetInstance()->GetDescription(kCode.c_str());
    pkWindow->AddTextBox(kRect, pcDesc != nullptr ? pcDesc : "", kWhite, TEXT_BOX_STYLE, true);
}

// The source is ignored: the texts are fixed, so this works for an icon without any information.
void CAppBonusSkillExplainBuilder::BuildText(void*, UIExplainWindow* pkWindow, std::int32_t)
{
    if (pkWindow == nullptr)
        return;
    UIRect kRect = LayoutRect(pkWindow->GetLoadedWidth());
    AddItemNameLine(pkWindow, kRect, Text("BONUS_SKILLICON").c_str(), -1);
    pkWindow->AddSpace(1, kRect);
    pkWindow->AddTextLine(kRect, Text("BONUS_SKILLDESC").c_str(), kWhite, true);
}

// The text is carried by the icon itself, and the window is fitted to it. Measuring therefore has
// to come before the window rectangle is set and the line is added.
void CAppTextExplainBuilder::BuildText(void* pvSource, UIExplainWindow* pkWindow, std::int32_t)
{
    const CAppIconItemInfo* pkInfo = InfoOf(pvSource);
    if (pkInfo == nullptr || pkWindow == nullptr)
        return;
    const std::string kText = Field(pkInfo->m_acText, sizeof(pkInfo->m_acText));
    std::int32_t iWidth = 0;
    std::int32_t iHeight = 0;
    CAppExplainServices::Get().MeasureText(kText.c_str(), iWidth, iHeight);
    UIRect kRect;
    // The measured size is widened by 30 and heightened by 13: a text of 100 by 12 gives the
    // values 15, 13, 130 and 25. The results are narrowed to 16 bits.
    kRect.Set(15, 13, static_cast<std::int16_t>(iWidth + 30), static_cast<std::int16_t>(iHeight + 13));
    // The window gets a copy taken before the name line is laid out with kRect.
    const UIRect kWindowRect = kRect;
    pkWindow->SetRect(kWindowRect);
    AddItemNameLine(pkWindow, kRect, kText.c_str(), 3);
}

// Having no crew condition is a result worth showing, so that branch returns true as well; only a
// missing window gives false.
bool CAppCrewConditionExplainBuilder::Build(std::int32_t)
{
    UIExplainWindow* pkWindow = GetWindow();
    if (pkWindow == nullptr)
        return false;
    UIRect kRect = LayoutRect(GetWindowWidth());
    const CAppExplainCrewCondition kCondition = CAppExplainServices::Get().GetCrewCondition();
    if (!kCondition.m_bPresent)
    {
        pkWindow->AddTextLine(kRect, Format("%s: %s", Text("CREWCONDITION").c_str(), Text("NONE1").c_str()).c_str(),
                              kWhite, true);
        pkWindow->AddTextLine(kRect, FormatKey("SPEEDINCREASE", 0).c_str(), kWhite, true);
        return true;
    }
    pkWindow->AddTextLine(kRect, Format("%s: %s", Text("CREWCONDITION").c_str(), kCondition.m_kName.c_str()).c_str(),
                          kWhite, true);
    const std::int32_t iSpeed = kCondition.m_iSpeedModifier;
    std::string kLine;
    // The sign of the modifier picks the key, and 0 has a text of its own without a number.
    if (iSpeed == 0)
        kLine = Text("INEGGECTIVE");
    else if (iSpeed > 0)
        kLine = FormatKey("SPEEDINCREASE", iSpeed);
    else
        kLine = FormatKey("SPEEDDECREASE", iSpeed);
    pkWindow->AddTextLine(kRect, kLine.c_str(), kWhite, true);
    return true;
}

bool CAppStatStateExplainBuilder::Build(std::int32_t)
{
    // m_iStat indexes this table directly, so the order of the keys is part of the contract with
    // whoever sets it. The check below rejects values outside 0 to 7 before the lookup.
    static const char* const kKeys[] = {"STATE_STR_MSG", "STATE_INT_MSG", "STATE_DEX_MSG", "STATE_WIS_MSG",
                                        "STATE_CON_MSG", "STATE_VOL_MSG", "STATE_LUC_MSG", "STATE_BAL_MSG"};
    UIExplainWindow* pkWindow = GetWindow();
    if (pkWindow == nullptr || m_iStat < 0 || m_iStat >= 8)
        return false;
    UIRect kRect = LayoutRect(GetWindowWidth());
    pkWindow->AddTextBox(kRect, Text(kKeys[m_iStat]).c_str(), kWhite, TEXT_BOX_STYLE, true);
    return true;
}

bool CAppLevelGapExplainBuilder::IsLevelGapActive(std::int32_t)
{
    const CAppExplainServices& kServices = CAppExplainServices::Get();
    (void)kServices.GetLevel(0);
    (void)kServices.GetLevel(1);
    return false;
}

// The distance between land and sea level, whichever is higher: levels 50 and 43 give 7. The
// narrowing to 8 bits holds only while the difference stays below 256.
std::uint8_t CAppLevelGapExplainBuilder::GetLevelGap()
{
    const CAppExplainServices& kServices = CAppExplainServices::Get();
    return static_cast<std::uint8_t>(std::abs(kServices.GetLevel(0) - kServices.GetLevel(1)));
}

// The side is recognised by "LEFT" anywhere in the target's name. Without a target or a name the
// right page is used.
std::int32_t CAppLevelGapExplainBuilder::GetStatusPage(std::int32_t iLeftPage, std::int32_t iRightPage) const
{
    const UIObjectBase* pkTarget = GetTarget();
    const char* pcName = pkTarget != nullptr ? pkTarget->GetName().GetText() : nullptr;
    return pcName != nullptr && std::strstr(pcName, "LEFT") != nullptr ? iLeftPage : iRightPage;
}

// Turns an explain type, a gap and the open pages into the tooltip text; it reads no player state
// itself, so the caller must pass values that belong together. An empty result means there is
// nothing to show, either because the page does not suit the type or because the table value is 0.
std::string CAppLevelGapExplainBuilder::BuildGapText(std::int32_t iExplainType, std::uint8_t ucGap,
                                                     std::int32_t iStatusPage, std::int32_t iShipPage, bool bSeaWorld,
                                                     std::int32_t iLand, std::int32_t iSea)
{
    // Gaps above 10 share the last row, so a gap of 37 reads the same values as 10.
    const std::int32_t iRow = ucGap < 10 ? ucGap : 10;
    const float* pfLand = kLandGap[iRow];
    const float* pfSea = kSeaGap[iRow];
    switch (iExplainType)
    {
    case 10:
    {
        static const char* const kAttackKeys[] = {"MELEEATTACKINCREASE", "DISTANCEATTACKINCREASE",
                                                  "MAGICATTACKINCREASE"};
        // The status page doubles as the index of the attack key, so only pages 0 to 2 have a
        // text. All three use the same attack percentage.
        if (iStatusPage < 0 || iStatusPage >= 3)
            return std::string();
        return GapLine("LANDSEAADVANTAGE", kAttackKeys[iStatusPage], pfLand[0]);
    }
    case 11:
    case 15:
        // Types 11 and 15 are bound to status page 3 and then share the line below with 13 and 17,
        // which have no page condition. Type 15 on page 3 with gap 1 falls through and gives
        // "MPUPINCREASE" with 18.
        if (iStatusPage != 3)
            return std::string();
        [[fallthrough]];
    case 13:
    case 17:
        return iExplainType == 11 || iExplainType == 13 ? GapLine("LANDSEAADVANTAGE", "HPUPINCREASE", pfLand[1])
                                                        : GapLine("LANDSEAADVANTAGE", "MPUPINCREASE", pfLand[2]);
    case 12:
    case 16:
        // The sea counterpart is bound to ship page 3: types 12 and 14 give the sea HP line, 16
        // and 18 the EN line.
        if (iShipPage != 3)
            return std::string();
        [[fallthrough]];
    case 14:
    case 18:
        return iExplainType == 12 || iExplainType == 14 ? GapLine("LANDSEAADVANTAGE", "SEA_HPUPINCREASE", pfSea[1])
                                                        : GapLine("LANDSEAADVANTAGE", "ENUPINCREASE", pfSea[2]);
    case 19:
        return GapLine("LANDSEAADVANTAGE", "SPEEDINCREASE", pfSea[0]);
    case 20:
    {
        // From gap 5 on every bonus is 0, and the summary would consist of headings alone.
        if (ucGap >= 5)
            return std::string();
        std::string kText = Format("%s\n \n", Text("LANDSEAADVANTAGE").c_str()) + Text("COMBATRELATION");
        const char* const kLandKeys[] = {"MELEEATTACKINCREASE", "HPUPINCREASE", "MPUPINCREASE"};
        // Values of 0 are left out. At gap 3 the land part lists HP 5 and MP 6 without an attack
        // entry, and the sea part below lists speed 2 and EN 1 without sea HP.
        for (int i = 0; i < 3; ++i)
            if (pfLand[i] != 0.0f)
                kText += FormatKey(kLandKeys[i], Percent(pfLand[i]));
        kText += " \n" + Text("NAVALCOMBATRELATION");
        const char* const kSeaKeys[] = {"SPEEDINCREASE", "SEA_HPUPINCREASE", "ENUPINCREASE"};
        for (int i = 0; i < 3; ++i)
            if (pfSea[i] != 0.0f)
                kText += FormatKey(kSeaKeys[i], Percent(pfSea[i]));
        return kText;
    }
    case 21:
        // The penalty shows only in the world where the player is level with or ahead of the other
        // side. On land with land 30 and sea 22 the gap is 8 and the text carries 17. Equal levels
        // pass the test too, but gap 0 has no penalty, so the text is empty.
        if (!bSeaWorld && iLand >= iSea)
            return GapLine("LANDSEAPENALTY", "LANDEXPDECREASE", pfLand[3]);
        if (bSeaWorld && iSea >= iLand)
            return GapLine("LANDSEAPENALTY", "SEAEXPIDEREASE", pfSea[3]);
        return std::string();
    case 22:
        // Unlike type 21 this ignores the current world and names the higher side. Equal levels
        // take the sea branch, where gap 0 gives an empty text.
        return iLand > iSea ? GapLine("LANDSEAPENALTY", "LANDEXPDECREASE", pfLand[3])
                            : GapLine("LANDSEAPENALTY", "SEAEXPIDEREASE", pfSea[3]);
    default:
        return std::string();
    }
}

bool CAppLevelGapExplainBuilder::Build(std::int32_t iExtra)
{
    if (!IsLevelGapActive(iExtra))
        return false;
    // Unreachable while the gap is inactive; the status pages are not known here, so the page-bound variants
    // show nothing.
    const CAppExplainServices& kServices = CAppExplainServices::Get();
    const std::string kText =
        BuildGapText(m_iExplainType, GetLevelGap(), -1, -1, false, kServices.GetLevel(0), kServices.GetLevel(1));
    if (kText.empty() || GetWindow() == nullptr)
        return false;
    UIRect kRect = LayoutRect(GetWindowWidth(), 25, 40);
    GetWindow()->AddTextBox(kRect, kText.c_str(), kWhite, TEXT_BOX_STYLE, true);
    return true;
}

// Like the factories below, this allocates a new builder per call and keeps no pointer to it.
UIIconExplainHandler* CreateActionExplainBuilder()
{
    return new CAppActionExplainBuilder;
}
UIIconExplainHandler* CreateItemSkillExplainBuilder()
{
    return new CAppItemSkillExplainBuilder;
}
UIIconExplainHandler* CreateCrewExplainBuilder()
{
    return new CAppCrewExplainBuilder;
}
UIIconExplainHandler* CreateBonusSkillExplainBuilder()
{
    return new CAppBonusSkillExplainBuilder;
}
UIIconExplainHandler* CreateTextExplainBuilder()
{
    return new CAppTextExplainBuilder;
}
// Returns the control handler type, not the icon one: this builder gets its window from the base
// class instead of as an argument.
UIObjectExplainHandler* CreateCrewConditionExplainBuilder()
{
    return new CAppCrewConditionExplainBuilder;
}
