/*
 * Turns the condition window's switches, typed amounts and macro choices into GM commands. The
 * constructor ties each switch to the command its change sends and prepares the macro list item;
 * BindUI then supplies the controls, whose pointers are null until then and are checked before
 * use. LoadMacros and BindUI both rebuild the list from the store in name order, so the selected
 * row number is also the group index that RunSelectedMacro looks up.
 */
#include "CAppConditionCheatSystem.h"

#include <cstring>

#include "AppDataItemUtil.h"
#include "CAppBoolCheat.h"
#include "CAppGMLine.h"
#include "CAppStructData.h"
#include "UIEditBox.h"
#include "UIListControl.h"

namespace
{
constexpr const char* CONDITION_MACRO_LIST = "DID_CGM_MACROCHEATLIST";
} // namespace

CAppConditionCheatSystem* CAppConditionCheatSystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppConditionCheatSystem;
    return ms_pkInstance;
}

CAppConditionCheatSystem::CAppConditionCheatSystem()
    : m_akAmounts{{"speedup", "UID_SPEEDUPCOUNT_EDIT", nullptr}, {"landlv", "UID_LANDLVCOUNT_EDIT", nullptr},
                  {"sealv", "UID_SEALVCOUNT_EDIT", nullptr},     {"money", "UID_MONEYCOUNT_EDIT", nullptr},
                  {"hp", "UID_HPCOUNT_EDIT", nullptr},           {"mp", "UID_MPCOUNT_EDIT", nullptr},
                  {"exp", "UID_EXPCOUNT_EDIT", nullptr}}
{
    m_akSwitches[0] = std::make_unique<CAppBoolCheat>("DID_CGM_NEVERDIE", false);
    m_akSwitches[0]->Attach([](bool bOn) { CAppGMLine::SendCheatCommand(bOn ? "neverdie" : "neverdiefree", nullptr); });
    m_akSwitches[1] = std::make_unique<CAppBoolCheat>("DID_CGM_OBSERVER", false);
    m_akSwitches[1]->Attach([](bool bOn) { CAppGMLine::SendCheatCommand("observer", bOn ? "1" : "0"); });
    m_akSwitches[2] = std::make_unique<CAppBoolCheat>("DID_CGM_INVENCLEAR", false);
    // The handler ignores the new state, so whichever way the switch changes it sends the same
    // word; the critical switch works alike.
    m_akSwitches[2]->Attach([](bool) { CAppGMLine::SendCheatCommand("clearinven", nullptr); });
    m_akSwitches[3] = std::make_unique<CAppBoolCheat>("DID_CGM_ONEKILL", false);
    m_akSwitches[3]->Attach([](bool bOn) { CAppGMLine::SendCheatCommand(bOn ? "onekill" : "onekillfree", nullptr); });
    m_akSwitches[4] = std::make_unique<CAppBoolCheat>("DID_CGM_CRITICAL", false);
    m_akSwitches[4]->Attach([](bool) { CAppGMLine::SendCheatCommand("critical", nullptr); });

    m_pkMacroList = AppDataItemUtil::Make<CAppStructListData>(CONDITION_MACRO_LIST, eSTRUCTLIST);
    // An item that already has a layout keeps it; a new one gets a single string column for the
    // group name.
    if (m_pkMacroList && !m_pkMacroList->GetLayout())
    {
        auto* pkLayout = new CAppStructLayout;
        pkLayout->AddMember(eSTRING);
        m_pkMacroList->SetLayout(pkLayout);
    }
}

CAppConditionCheatSystem::~CAppConditionCheatSystem()
{
    // Released here, not with the other members, so that the switches are gone before the list
    // item is removed.
    for (auto& spSwitch : m_akSwitches)
        spSwitch.reset();
    const CAppDataItem* pkList = m_pkMacroList;
    AppDataItemUtil::RemoveItems(&CONDITION_MACRO_LIST, &pkList, 1);
}

void CAppConditionCheatSystem::BindUI(const CAppDevUIFinder& kFinder)
{
    m_pkView = kFinder ? kFinder("UID_CONDITIONCHEAT_VIEW") : nullptr;
    m_pkMacroControl = kFinder ? NiCastTo<UIListControl>(kFinder("UID_MACROSCRIPT_LISTCONTROL")) : nullptr;
    for (AmountPair& kPair : m_akAmounts)
        kPair.m_pkEdit = kFinder ? NiCastTo<UIEditBox>(kFinder(kPair.m_pcEditName)) : nullptr;
    RefillMacroList();
}

bool CAppConditionCheatSystem::LoadMacros(const char* pcPath)
{
    // Loading empties the store before reading, so even a failed load changes the groups. The old
    // selection could then point at another macro or none, so it and the rows are renewed whatever
    // the result.
    const bool bLoaded = m_kMacros.Load(pcPath);
    m_iSelectedMacro = -1;
    RefillMacroList();
    return bLoaded;
}

void CAppConditionCheatSystem::RefillMacroList()
{
    if (!m_pkMacroList)
        return;
    m_pkMacroList->RemoveAll();
    for (std::int32_t i = 0; i < m_kMacros.GetGroupCount(); ++i)
        if (CAppStructData* pkRow = m_pkMacroList->AddStruct())
        {
            pkRow->SetString(0, m_kMacros.GetGroupName(i));
            pkRow->SetUserData(i);
        }
    m_pkMacroList->Notify(0, 0, nullptr);
}

bool CAppConditionCheatSystem::IsShown() const
{
    return m_pkView && m_pkView->IsShow();
}

void CAppConditionCheatSystem::Toggle()
{
    if (!m_pkView)
        return;
    if (m_pkView->IsShow())
    {
        m_pkView->SetShow(false);
        return;
    }
    m_pkView->SetShow(true);
    // Hiding leaves the selection alone, so it is dropped here for the window to open with none.
    SelectMacro(-1);
}

void CAppConditionCheatSystem::Hide()
{
    if (m_pkView)
        m_pkView->SetShow(false);
}

void CAppConditionCheatSystem::SelectMacro(std::int32_t iIndex)
{
    // Without the list item there are zero rows, so only -1 has an effect.
    const std::int32_t iRows = m_pkMacroList ? m_pkMacroList->GetCount() : 0;
    if (iIndex == -1)
    {
        m_iSelectedMacro = -1;
        if (m_pkMacroControl)
            m_pkMacroControl->SelectRow(-1, -1);
    }
    else if (iIndex >= 0 && iIndex < iRows)
        m_iSelectedMacro = iIndex;
}

bool CAppConditionCheatSystem::RunSelectedMacro()
{
    if (m_iSelectedMacro < 0)
        return false;
    // The null override makes each entry go out with its own data.
    const char* pcName = m_kMacros.GetGroupName(m_iSelectedMacro);
    return pcName && m_kMacros.RunByName(pcName, nullptr);
}

bool CAppConditionCheatSystem::IsSignedAmount(const char* pcKeyword)
{
    // Money, hit points, mana and experience can be taken away as well as given.
    for (const char* pcSigned : {"money", "hp", "mp", "exp"})
        if (pcKeyword && std::strcmp(pcKeyword, pcSigned) == 0)
            return true;
    return false;
}

bool CAppConditionCheatSystem::SendAmount(const char* pcKeyword)
{
    if (!pcKeyword)
        return false;
    // With "money" the text "-500" is accepted, while "speedup" refuses "-5" because its keyword
    // is not a signed one.
    for (const AmountPair& kPair : m_akAmounts)
        if (std::strcmp(kPair.m_pcKeyword, pcKeyword) == 0)
        {
            // A box that was not found counts as empty text and goes through the same check.
            const char* pcText = kPair.m_pkEdit ? kPair.m_pkEdit->GetText() : "";
            if (!CAppGMLine::IsCount(pcText, IsSignedAmount(pcKeyword)))
                return false;
            return CAppGMLine::SendCheatCommand(kPair.m_pcKeyword, pcText);
        }
    return false;
}

bool CAppConditionCheatSystem::SendTargetDie()
{
    return CAppGMLine::SendCheatCommand("targetdie", nullptr);
}
