// CAppSkillWindow's view: the class trees, the level-up buttons beside the skill icons, the reset buttons and the
// icon tints.
#include "CAppSkillWindow.h"

#include "AppClassRules.h"
#include "AppSkillTables.h"
#include "CAppCommandManager.h"
#include "CAppIconData.h"
#include "CAppSkillObjectBase.h"
#include "CAppSkillServices.h"
#include "CAppSkillUseChecker.h"
#include "CAppUIManager.h"
#include "NiColor.h"
#include "UIForm.h"
#include "UIIDRegistry.h"
#include "UIIconSet.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// This table is only walked, to hide every tree before one is shown, so its order does not matter.
const char* const s_apcClassTrees[] = {"UID_WARRIOR_COMBATSKILL_TREE", "UID_EXPLORER_COMBATSKILL_TREE",
                                       "UID_NOBILLITY_COMBATSKILL_TREE", "UID_SOULARCHER_COMBATSKILL_TREE"};
// Indexed by the combat list's class group, so the order must follow the group numbers. It has its
// own entry for each group and does not line up with the tree table above.
const char* const s_apcGroupIconSets[CAppCombatSkillList::GROUP_COUNT] = {
    "UID_WARRIOR_COMBATSKILL_ICONSET", "UID_PIRATE_COMBATSKILL_ICONSET", "UID_EXPLORER_COMBATSKILL_ICONSET",
    "UID_NOBILLITY_COMBATSKILL_ICONSET", "UID_SOULARCH_COMBATSKILL_ICONSET"};
// The level-up button sits right of its skill's cell, one pixel above it.
constexpr int32_t BUTTON_OFFSET_X = 34;
constexpr int32_t BUTTON_OFFSET_Y = -1;

// The runtime type is tested before the cast, so an object of another kind comes back as null,
// just like a missing one.
UIForm* AsForm(UIObjectBase* pkObject)
{
    return pkObject && NiIsKindOf(UIForm::ms_kTypeRecord, pkObject) ? static_cast<UIForm*>(pkObject) : nullptr;
}

// The record's text fields have a fixed size, and strnlen keeps the read inside one that is filled
// to the end without a terminator.
std::string ViewFieldText(const char* pcField, std::size_t stSize)
{
    return std::string(pcField, strnlen(pcField, stSize));
}

// The record is at its maximum level (no further level-up).
bool IsAtMaxLevel(const CAppSkillActionRecord& kRecord)
{
    return kRecord.m_iLevel == kRecord.m_iMasterLevel;
}

void ShowObject(UIObjectBase* pkObject, bool bShow)
{
    if (pkObject)
        pkObject->SetShow(bShow);
}
} // namespace

// Binds the window to its layout and can be called again. When the UI manager or the form is
// missing it returns false before any member is changed.
bool CAppSkillWindow::Create()
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    UIForm* pkView = pkUI ? pkUI->FindForm("UID_SKILLVIEW") : nullptr;
    if (!pkView)
        return false;
    // A view made again (a reloaded layout) drops the buttons cloned into the old one.
    if (m_spView != pkView)
        ReleaseButtons();
    m_spView = pkView;
    m_spLevelUpTemplate = pkView->FindChildByUID("UID_SKILLUPBTN_BASE");
    m_spLandReset = pkView->FindChildByUID("UID_COMBATRESET_BT");
    m_spNavalReset = pkView->FindChildByUID("UID_NAVALCOMBATRESET_BT");
    // Replaces the land tree pointer, so it must come after ReleaseButtons, which needs the old
    // tree to take its buttons out of.
    BindTrees(pkView);
    // The pet part starts empty; the pet's slots fill it when they change.
    ClearPetView();

    m_spCastingBar = pkUI->FindObject("UID_CASTINGBAR_VIEW");
    // The casting bar is optional. Without it the end animation is not looked up either, and
    // Create still succeeds.
    if (m_spCastingBar)
    {
        m_spCastingBar->SetShow(false);
        m_spCastingBar->Lock();
        m_spCastEnd = pkUI->FindObject("UID_CASTEND_ANI");
        if (m_spCastEnd)
            m_spCastEnd->SetShow(false);
    }
    RebuildIconArrays();
    BuildLandButtons();
    BindNavalButtons();
    SetActiveTab(0);
    RefreshResetButtons();
    // Has to follow BindNavalButtons, which shows every sea button it finds; this call then hides
    // those that cannot be used.
    RefreshLevelUpButtons();
    RefreshUsableTint();
    ShowCastingBar(false);
    return true;
}

// Hides all class trees and then shows the one the combat list names, so a change of class leaves
// no old tree visible. A null or empty name leaves the land tree null, and BuildLandButtons then
// does nothing.
void CAppSkillWindow::BindTrees(UIForm* pkView)
{
    for (const char* pcTree : s_apcClassTrees)
        ShowObject(pkView->FindChildByUID(pcTree), false);
    const char* pcLandTree = m_kCombatList.GetTreeName();
    m_spLandTree = pcLandTree && *pcLandTree ? AsForm(pkView->FindChildByUID(pcLandTree)) : nullptr;
    ShowObject(m_spLandTree, true);
    m_spNavalTree = AsForm(pkView->FindChildByUID("UID_SEA_COMBATSKILL_TREE"));
    ShowObject(m_spNavalTree, true);
}

// Clones one level-up button per land skill and places it beside the skill's cell. Positions that
// already have a button keep it, so repeated calls add no duplicates.
void CAppSkillWindow::BuildLandButtons()
{
    const int32_t iGroup = m_kCombatList.GetClassGroup();
    if (iGroup < 0 || iGroup >= CAppCombatSkillList::GROUP_COUNT || !m_spLandTree)
        return;
    UIObjectBase* pkCells = m_spLandTree->FindChildByUID(s_apcGroupIconSets[iGroup]);
    // If the icon set is missing or of another kind, no buttons are made, but the loop still
    // refreshes the skill icons.
    UIIconSet* pkSet =
        pkCells && NiIsKindOf(UIIconSet::ms_kTypeRecord, pkCells) ? static_cast<UIIconSet*>(pkCells) : nullptr;
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstancePointer();
    const int32_t iCommand = pkCommands ? pkCommands->GetCommandID("CID_SKILLLEVELUP") : -1;
    UIIDRegistry* pkIDs = UIIDRegistry::GetInstance();
    // The button array holds MAX_BUTTONS entries, so skills beyond that get neither a button nor
    // an icon refresh here.
    const int32_t iCount = m_kCombatList.GetCount() < MAX_BUTTONS ? m_kCombatList.GetCount() : MAX_BUTTONS;
    for (int32_t i = 0; i < iCount; ++i)
    {
        CAppSkillObjectBase* pkSkill = m_kCombatList.GetAt(i);
        if (!pkSkill)
            continue;
        const UIRect* pkCell = pkSet ? pkSet->GetSlotRect(static_cast<uint32_t>(i)) : nullptr;
        if (!m_aspLandButtons[i] && pkCell && m_spLevelUpTemplate)
        {
            NiRefPtr<UIObjectBase> spButton;
            m_spLevelUpTemplate->Clone(spButton);
            if (spButton)
            {
                char acText[48];
                // The clone may carry the template's command links, so they are removed before its
                // own is added.
                spButton->ClearCommandLinks();
                // The command text carries the side and the list position, "land,3" for the fourth
                // skill.
                std::snprintf(acText, sizeof acText, "land,%d", i);
                if (iCommand >= 0)
                    spButton->AddCommandLink(iCommand, acText);
                spButton->SetExplainType(1);
                std::snprintf(acText, sizeof acText, "%d", i);
                spButton->SetName(acText);
                std::snprintf(acText, sizeof acText, "UID_SKILLUPBTN_NEW_%d", i);
                // A name registered by an earlier build keeps its number; only an unknown name,
                // reported as -1, is registered.
                const int32_t iKnown = pkIDs->GetID(acText);
                spButton->SetID(iKnown != -1 ? iKnown : pkIDs->RegisterID(acText));
                // Cells are relative to the icon set; the button lives in the tree beside it.
                const UIRect& kSet = pkSet->GetRect();
                // For a set at left 100 and top 50 with a cell at 40 and 10, the button lands at
                // 100 + 40 + 34 = 174 and 50 + 10 - 1 = 59.
                spButton->SetPos(static_cast<int16_t>(kSet.m_sLeft + pkCell->m_sLeft + BUTTON_OFFSET_X),
                                 static_cast<int16_t>(kSet.m_sTop + pkCell->m_sTop + BUTTON_OFFSET_Y));
                // The button is kept only if the tree took it. Otherwise the local reference lets
                // go of the clone and the entry stays empty, so a later call can try again.
                if (m_spLandTree->AddChildNode(spButton))
                    m_aspLandButtons[i] = spButton;
            }
        }
        RefreshSkillIcon(pkSkill);
    }
    // Done once after the loop, when all new buttons are in the tree.
    m_spLandTree->UpdateRect();
}

// The sea buttons are looked up by name in the layout, "UID_SKILLUPBTN_0" for the first skill, and
// nothing is cloned. Without a sea tree the entries become null.
void CAppSkillWindow::BindNavalButtons()
{
    const int32_t iCount = m_kNavalList.GetCount() < MAX_BUTTONS ? m_kNavalList.GetCount() : MAX_BUTTONS;
    for (int32_t i = 0; i < iCount; ++i)
    {
        CAppSkillObjectBase* pkSkill = m_kNavalList.GetAt(i);
        if (!pkSkill)
            continue;
        RefreshSkillIcon(pkSkill);
        char acName[32];
        std::snprintf(acName, sizeof acName, "UID_SKILLUPBTN_%d", i);
        m_aspNavalButtons[i] = m_spNavalTree ? m_spNavalTree->FindChildByUID(acName) : nullptr;
        ShowObject(m_aspNavalButtons[i], true);
    }
}

// Takes the cloned land buttons out of the tree they were added to, so it must run while
// m_spLandTree still points to that tree. The sea entries are only forgotten, not removed.
void CAppSkillWindow::ReleaseButtons()
{
    for (NiRefPtr<UIObjectBase>& spButton : m_aspLandButtons)
    {
        if (spButton && m_spLandTree)
        {
            // Receives the removed button and holds it until the end of this block.
            NiRefPtr<UIObjectBase> spGone;
            m_spLandTree->RemoveChildNode(spGone, spButton);
        }
        spButton = nullptr;
    }
    // The sea buttons belong to the layout.
    for (NiRefPtr<UIObjectBase>& spButton : m_aspNavalButtons)
        spButton = nullptr;
}

// Side 0 is land and side 1 is sea; another side or a position outside the array gives null.
UIObjectBase* CAppSkillWindow::GetLevelUpButton(int32_t iSide, int32_t iPosition) const
{
    if (iPosition < 0 || iPosition >= MAX_BUTTONS)
        return nullptr;
    return iSide == 0 ? m_aspLandButtons[iPosition].Get() : iSide == 1 ? m_aspNavalButtons[iPosition].Get() : nullptr;
}

CAppIconListData* CAppSkillWindow::GetGroupIcons(int32_t iGroup) const
{
    return iGroup >= 0 && iGroup < CAppCombatSkillList::GROUP_COUNT ? m_apkGroupIcons[iGroup] : nullptr;
}

// The skill must not be null. The base shade is full for a level above 0 and half otherwise, and
// the ship class tint replaces it altogether, so an unlearnt skill of another ship class shows
// 1.0, 0.5, 0.5 rather than grey.
void CAppSkillWindow::IconShade(const CAppSkillObjectBase* pkSkill, float& fR, float& fG, float& fB) const
{
    fR = fG = fB = pkSkill->GetLevel() > 0 ? 1.0f : 0.5f;
    const CAppSkillActionRecord* pkRecord = pkSkill->GetSkillData();
    if (!pkRecord)
        return;
    // A skill of another ship class than the current ship's shows light red; a record whose text names no ship
    // class (empty, "#" for any, or no class letter) is not tinted.
    const std::string kShipType = ViewFieldText(pkRecord->m_acShipType, sizeof pkRecord->m_acShipType);
    if (kShipType.empty())
        return;
    const char* pcClass = GetShipClassName(kShipType.c_str());
    // GetShipClassName(nullptr) gives the name that stands for no class; a text that resolves to
    // it is left with its base shade.
    if (pcClass && *pcClass && std::strcmp(pcClass, GetShipClassName(nullptr)) != 0 &&
        CAppSkillShipServices::Get().GetCurrentShipClassName() != pcClass)
    {
        fR = 1.0f;
        fG = fB = 0.5f;
    }
}

void CAppSkillWindow::RefreshNavalIcons()
{
    for (int32_t i = 0; i < m_kNavalList.GetCount(); ++i)
        RefreshSkillIcon(m_kNavalList.GetAt(i));
}

// Colours learnt land skills white when weapon and class allow them and red when not. It does
// nothing outside list mode 0, without an avatar or without land icons, and then the quick slots
// are not refreshed either.
void CAppSkillWindow::RefreshUsableTint()
{
    if (m_iListMode != 0 || !CAppSkillAvatarServices::Get().HasAvatar() || !m_pkLandIcons)
        return;
    CAppSkillUseChecker* pkChecker = CAppSkillUseChecker::GetInstance();
    const int32_t iClass = CAppSkillCharacterServices::Get().GetCharacterClass();
    for (int32_t i = 0; i < m_kCombatList.GetCount(); ++i)
    {
        CAppSkillObjectBase* pkSkill = m_kCombatList.GetAt(i);
        // Icons and skills share the same positions. The icon array may be shorter than the list,
        // so the index is checked before it is read.
        CAppIconData* pkIcon = i < static_cast<int32_t>(m_pkLandIcons->GetSize())
                                   ? m_pkLandIcons->GetAt(static_cast<uint32_t>(i))
                                   : nullptr;
        const CAppSkillActionRecord* pkRecord = pkSkill ? pkSkill->GetSkillData() : nullptr;
        // Skills without a level are passed over and keep the shade they already have.
        if (!pkIcon || !pkRecord || !pkSkill->IsLearnt() || pkSkill->GetLevel() <= 0)
            continue;
        const bool bUsable = pkChecker->CheckWeapon(pkSkill) && CanClassUseSkill(pkRecord, iClass);
        const NiColor kColour = bUsable ? NiColor(1.0f, 1.0f, 1.0f) : NiColor(0.9f, 0.3f, 0.3f);
        // The colour is stored on the skill as well as on the icon, so the two agree.
        pkSkill->SetIconColour(kColour.r, kColour.g, kColour.b);
        pkIcon->SetColor(kColour);
        m_pkLandIcons->SetAt(static_cast<uint32_t>(i), pkIcon);
    }
    CAppSkillQuickSlotServices::Get().RefreshQuickSlotTints();
}

void CAppSkillWindow::RefreshLevelUpButtons()
{
    // Each side on its own: a class without land buttons still hides the sea buttons when it has no sea points.
    const CAppSkillList* apkLists[2] = {&m_kCombatList, &m_kNavalList};
    const NiRefPtr<UIObjectBase>* apspButtons[2] = {m_aspLandButtons, m_aspNavalButtons};
    for (int32_t iSide = 0; iSide < 2; ++iSide)
        for (int32_t i = 0; i < MAX_BUTTONS; ++i)
        {
            // The whole array is walked, and positions that never got a button are null.
            UIObjectBase* pkButton = apspButtons[iSide][i];
            if (!pkButton)
                continue;
            // Without points on this side no level-up is possible, so the button is hidden
            // whatever the skill's state.
            if (m_aiSkillPoints[iSide] <= 0)
            {
                pkButton->SetShow(false);
                continue;
            }
            const CAppSkillObjectBase* pkSkill = apkLists[iSide]->GetAt(i);
            const CAppSkillActionRecord* pkRecord = pkSkill ? pkSkill->GetSkillData() : nullptr;
            // With points left, a learnt skill at level 3 of 5 shows its button and one at 5 of 5
            // hides it. A position without a record leaves the button as it was.
            if (pkRecord)
                pkButton->SetShow(pkSkill->IsLearnt() && !IsAtMaxLevel(*pkRecord));
        }
}

// A reset button works only if its side has at least one learnt skill above level 0 and its reset
// points are not zero. The button stays visible but disabled otherwise.
void CAppSkillWindow::RefreshResetButtons()
{
    const CAppSkillList* apkLists[2] = {&m_kCombatList, &m_kNavalList};
    UIObjectBase* apkButtons[2] = {m_spLandReset, m_spNavalReset};
    for (int32_t iSide = 0; iSide < 2; ++iSide)
    {
        if (!apkButtons[iSide])
            continue;
        bool bAnyLearnt = false;
        // The search stops at the first learnt skill, since one is enough to make a reset
        // worthwhile.
        for (int32_t i = 0; i < apkLists[iSide]->GetCount() && !bAnyLearnt; ++i)
        {
            const CAppSkillObjectBase* pkSkill = apkLists[iSide]->GetAt(i);
            bAnyLearnt = pkSkill && pkSkill->IsLearnt() && pkSkill->GetLevel() > 0;
        }
        apkButtons[iSide]->SetDisable(!bAnyLearnt || m_aiResetPoints[iSide] == 0);
    }
}
