/*
 * Owns the combat, naval and pet skill lists and keeps the UI data items, icons and quick slots in
 * step with them. InitLists fills the lists, and SetListMode picks the current one and tells the
 * use checker which side the world is on. Results come in through the On methods and the cooldown
 * and toggle methods, which change a list first and then redraw from it. The request methods only
 * send, leaving the lists as they are. The selection and the armed slot refer to objects the lists
 * own, so a removal hook clears them when a list frees one.
 */
#include "CAppSkillWindow.h"
#include "CAppIconData.h"

#include "AppDataItemUtil.h"
#include "AppSkillTables.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppIconData.h"
#include "CAppObjectBase.h"
#include "CAppReservedTarget.h"
#include "CAppScalarData.h"
#include "CAppSkillObjectBase.h"
#include "CAppSkillServices.h"
#include "CAppSkillUseChecker.h"
#include "CAppUIManager.h"
#include "NiColor.h"
#include "UIForm.h"

#include <cfloat>
#include <cstring>
#include <string>

namespace
{
// Index 0 is land and 1 is sea, the same side number used by the point arrays and by the use
// checker.
const char* const s_apcPointItems[2] = {"DID_LANDSKILLPOINT", "DID_SEASKILLPOINT"};
const char* const s_apcResetItems[2] = {"DID_LANDINITSKILLPOINT", "DID_SEAINITSKILLPOINT"};
const char* const s_apcGroupIconItems[CAppCombatSkillList::GROUP_COUNT] = {
    "DID_WARRIORSKILLICONSET", "DID_PIRATESKILLICONSET", "DID_EXPLORERSKILLICONSET", "DID_NOBILLITYSKILLICONSET",
    "DID_SOULARCHSKILLICONSET"};

// The tree words of "CID_SKILLLEVELUP" are told apart by this hash.
uint32_t TreeWordHash(const char* pcWord)
{
    // Each character multiplies the value by 33 and is added: "a" gives 5381 * 33 + 97 = 177670.
    // The arithmetic is unsigned, so overflow wraps, and the signed char cast gives bytes above
    // 127 the same result whatever the platform's plain char is. A null word hashes like an empty
    // one.
    uint32_t uiHash = 5381;
    for (const char* pc = pcWord; pc && *pc; ++pc)
        uiHash = uiHash * 33 + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*pc)));
    return uiHash;
}

// Compares the group code, not the record's own code; a null record matches nothing.
bool IsGroup(const CAppSkillActionRecord* pkRecord, const char* pcGroup)
{
    return pkRecord && std::strncmp(pkRecord->m_acPrototypeCode, pcGroup, sizeof pkRecord->m_acPrototypeCode) == 0;
}

std::string GroupOf(const CAppSkillActionRecord* pkRecord)
{
    return pkRecord ? std::string(pkRecord->m_acPrototypeCode,
                                  strnlen(pkRecord->m_acPrototypeCode, sizeof pkRecord->m_acPrototypeCode))
                    : std::string();
}

// An item that could not be made is null, and the write is then dropped. Every integer item here
// is written through this helper for that reason.
void SetIntItem(CAppIntData* pkItem, int32_t iValue)
{
    if (pkItem)
        pkItem->SetIntValue(static_cast<uint32_t>(iValue));
}
} // namespace

// Makes the named data items that the UI reads. The destructor removes them under the same names,
// so an item added here needs its counterpart there.
CAppSkillWindow::CAppSkillWindow()
{
    // A skill object that one of the lists frees takes the selection and the armed slot naming it along.
    for (CAppSkillList* pkList : {static_cast<CAppSkillList*>(&m_kCombatList),
                                  static_cast<CAppSkillList*>(&m_kNavalList), static_cast<CAppSkillList*>(&m_kPetList)})
        pkList->SetRemovalHook(&CAppSkillWindow::OnListFreesSkill, this);
    using namespace AppDataItemUtil;
    for (int32_t i = 0; i < 2; i++)
    {
        m_apkSkillPointItems[i] = Make<CAppIntData>(s_apcPointItems[i], eINT);
        m_apkResetPointItems[i] = Make<CAppIntData>(s_apcResetItems[i], eINT);
        SetIntItem(m_apkResetPointItems[i], 0);
    }
    m_pkTabIndex = Make<CAppIntData>("DID_SKILL_UITABINDEX", eINT);
    SetIntItem(m_pkTabIndex, 0);
    m_pkCastingTime = MakeFloat("DID_CASTINGTIME", 0.0f, 0.0f, 100.0f, 1.0f);
    m_pkLandIcons = Make<CAppIconListData>("DID_SKILLICONLISTDATA", eICONLIST);
    m_pkNavalIcons = Make<CAppIconListData>("DID_SEASKILLICONSET", eICONLIST);
    if (m_pkNavalIcons)
        m_pkNavalIcons->SetSize(NAVAL_ICON_COUNT);
    m_afCastAt[0] = m_afCastAt[1] = m_afCastAt[2] = FLT_MAX;
    for (int32_t i = 0; i < CAppCombatSkillList::GROUP_COUNT; ++i)
    {
        m_apkGroupIcons[i] = Make<CAppIconListData>(s_apcGroupIconItems[i], eICONLIST);
        if (m_apkGroupIcons[i])
            m_apkGroupIcons[i]->SetSize(static_cast<uint32_t>(CAppCombatSkillList::GetGroupSkillCount(i)));
    }
    m_pkPetIcons = Make<CAppIconListData>("DID_PETSKILL_ICONLIST", eICONLIST);
    if (m_pkPetIcons)
        m_pkPetIcons->SetSize(CAppPetSkillList::PET_SLOTS);
    m_pkPetItemName = Make<CAppStringData>("DID_PET_SKILL_ITEMNAME", eSTRING);
}

CAppSkillWindow::~CAppSkillWindow()
{
    // The lists outlive this body (members): what they free from here on has no selection to clear.
    m_kCombatList.SetRemovalHook(nullptr, nullptr);
    m_kNavalList.SetRemovalHook(nullptr, nullptr);
    m_kPetList.SetRemovalHook(nullptr, nullptr);
    // The registry may already be gone when the window is destroyed, and then there is nothing to
    // remove the items from.
    if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
    {
        for (int32_t i = 0; i < 2; i++)
        {
            pkRegistry->RemoveNamed(s_apcPointItems[i], m_apkSkillPointItems[i]);
            pkRegistry->RemoveNamed(s_apcResetItems[i], m_apkResetPointItems[i]);
        }
        for (int32_t i = 0; i < CAppCombatSkillList::GROUP_COUNT; ++i)
            pkRegistry->RemoveNamed(s_apcGroupIconItems[i], m_apkGroupIcons[i]);
        pkRegistry->RemoveNamed("DID_SKILL_UITABINDEX", m_pkTabIndex);
        pkRegistry->RemoveNamed("DID_CASTINGTIME", m_pkCastingTime);
        pkRegistry->RemoveNamed("DID_PETSKILL_ICONLIST", m_pkPetIcons);
        pkRegistry->RemoveNamed("DID_PET_SKILL_ITEMNAME", m_pkPetItemName);
        pkRegistry->RemoveNamed("DID_SKILLICONLISTDATA", m_pkLandIcons);
        pkRegistry->RemoveNamed("DID_SEASKILLICONSET", m_pkNavalIcons);
    }
}

CAppSkillWindow* CAppSkillWindow::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new CAppSkillWindow;
    return ms_pkInstance;
}

// Gives null for the pet list as well as for no list, so the code that draws icons through this
// method must check the result.
CAppIconListData* CAppSkillWindow::IconsOfList(const CAppSkillList* pkList) const
{
    if (pkList == &m_kCombatList)
        return m_pkLandIcons;
    if (pkList == &m_kNavalList)
        return m_pkNavalIcons;
    return nullptr;
}

// Puts a blocked placeholder at a position inside the array and ignores any other position. The
// placeholder still carries the skill's index and table kind, with -1 for both when there is no
// skill.
void CAppSkillWindow::SetEmptyIcon(CAppIconListData* pkIcons, int32_t iPosition, const CAppSkillObjectBase* pkSkill)
{
    if (!pkIcons || iPosition < 0 || static_cast<uint32_t>(iPosition) >= pkIcons->GetSize())
        return;
    auto* pkIcon = new CAppIconData(-1);
    pkIcon->SetIcon("def02", 0, -1, 0);
    pkIcon->SetBlocked(true);
    CAppIconItemInfo kInfo;
    kInfo.Reset();
    kInfo.m_iKind = 2;
    kInfo.m_iID = pkSkill ? pkSkill->GetSkillIndex() : -1;
    kInfo.m_iValue = pkSkill ? pkSkill->GetSkillTableKind() : -1;
    pkIcon->SetItemInfo(kInfo);
    // The array takes the icon over only when SetAt succeeds; after a failure it still belongs to
    // this method and has to be deleted.
    if (!pkIcons->SetAt(static_cast<uint32_t>(iPosition), pkIcon))
        delete pkIcon;
}

void CAppSkillWindow::RebuildIconArrays()
{
    // A negative count becomes 0, because the cast to unsigned would turn -1 into 4294967295.
    if (m_pkLandIcons)
        m_pkLandIcons->SetSize(static_cast<uint32_t>(m_kCombatList.GetCount() < 0 ? 0 : m_kCombatList.GetCount()));
    if (m_pkNavalIcons)
        m_pkNavalIcons->SetSize(NAVAL_ICON_COUNT);
    // Each list gets two passes: placeholders first, then RefreshSkillIcon, which returns early
    // for unlearnt skills and so replaces only the learnt ones. In the other order the
    // placeholders would cover the learnt icons.
    for (CAppSkillList* pkList :
         {static_cast<CAppSkillList*>(&m_kCombatList), static_cast<CAppSkillList*>(&m_kNavalList)})
    {
        CAppIconListData* pkIcons = IconsOfList(pkList);
        for (int32_t i = 0; pkIcons && i < pkList->GetCount(); ++i)
        {
            const CAppSkillObjectBase* pkSkill = pkList->GetAt(i);
            if (pkSkill && pkSkill->GetSkillData() && pkSkill->GetResData())
                SetEmptyIcon(pkIcons, i, pkSkill);
        }
        for (int32_t i = 0; i < pkList->GetCount(); ++i)
            RefreshSkillIcon(pkList->GetAt(i));
    }
}

// Redraws one learnt skill by putting a new icon in its place. It does nothing for null, an
// unlearnt skill, a table kind outside 2 to 5 or a position outside the icon array, so callers can
// pass the result of FindBySlot straight in.
void CAppSkillWindow::RefreshSkillIcon(CAppSkillObjectBase* pkSkill)
{
    if (!pkSkill || !pkSkill->IsLearnt())
        return;
    // The skill's level is its record's.
    if (const CAppSkillActionRecord* pkRecord = pkSkill->GetSkillData())
        pkSkill->SetLevel(pkRecord->m_iLevel);
    const int32_t iKind = pkSkill->GetSkillTableKind();
    const CAppSkillList* pkList = iKind == 2 || iKind == 3   ? static_cast<const CAppSkillList*>(&m_kCombatList)
                                  : iKind == 4 || iKind == 5 ? static_cast<const CAppSkillList*>(&m_kNavalList)
                                                             : nullptr;
    CAppIconListData* pkIcons = IconsOfList(pkList);
    const int32_t iPosition = pkSkill->GetListPosition();
    if (!pkIcons || iPosition < 0 || static_cast<uint32_t>(iPosition) >= pkIcons->GetSize())
        return;
    const int32_t iLevel = pkSkill->GetLevel();
    if (pkList == &m_kCombatList && iPosition < MAX_BUTTONS && m_aspLandButtons[iPosition])
        m_aspLandButtons[iPosition]->SetShow(true);
    float fR = 1.0f, fG = 1.0f, fB = 1.0f;
    IconShade(pkSkill, fR, fG, fB);
    pkSkill->SetIconColour(fR, fG, fB);
    auto* pkIcon = new CAppIconData(-1);
    pkIcon->SetIcon(pkSkill->GetIconName().c_str(), 0, iLevel, 0);
    pkIcon->SetColor(NiColor(fR, fG, fB));
    CAppIconItemInfo kInfo;
    kInfo.Reset();
    kInfo.m_iKind = 2;
    kInfo.m_iID = pkSkill->GetSkillIndex();
    kInfo.m_iValue = iKind;
    pkIcon->SetItemInfo(kInfo);
    // The icon is new, so a cooldown already under way has to be copied into it, with its elapsed
    // part, or a redraw in the middle would lose it.
    float fTotal = 0.0f, fElapsed = 0.0f;
    pkSkill->GetCooldown(fTotal, fElapsed);
    if (fTotal > 0.0f)
        pkIcon->SetCoolTime(fTotal, fElapsed);
    pkIcon->SetBlocked(iLevel == 0);
    // Passive skills carry the in-use mark, except the one every class group holds (at any of its levels).
    const CAppSkillActionRecord* pkRecord = pkSkill->GetSkillData();
    pkIcon->SetMarked(pkSkill->GetSkillType() == 1 && !(pkRecord && IsGroup(pkRecord, "ck500000")));
    // The armed skill of the current list shows the toggle mark until it fires or is disarmed.
    pkIcon->SetToggled(pkList == m_pkCurrentList && pkSkill->GetListIndex() == m_ucArmedSlot);
    if (!pkIcons->SetAt(static_cast<uint32_t>(iPosition), pkIcon))
        delete pkIcon;
}

// Drops the selection and the armed skills before the lists are cleared, while the objects they
// refer to still exist. The data items themselves stay until the destructor. With m_pkCurrentList
// null, the calls that look a slot up in the current list do nothing until SetListMode picks one
// again.
void CAppSkillWindow::Release()
{
    ClearSelectedSkill();
    DisarmSkill();
    DisarmPetSkill();
    m_ucSelectedPetSlot = NO_SLOT;
    m_pkSelectedPetSkill = nullptr;
    if (m_pkPetIcons)
        m_pkPetIcons->RemoveAll();
    ReleaseButtons();
    if (m_pkLandIcons)
        m_pkLandIcons->RemoveAll();
    m_spLandTree = nullptr;
    m_spNavalTree = nullptr;
    m_spLandReset = nullptr;
    m_spNavalReset = nullptr;
    m_spLevelUpTemplate = nullptr;
    m_spView = nullptr;
    m_kCombatList.Clear();
    m_kNavalList.Clear();
    m_kPetList.Clear();
    m_pkCurrentList = nullptr;
    m_iListMode = -1;
    m_spCastingBar = nullptr;
    m_spCastEnd = nullptr;
    m_ucDeferredToggleSlot = 0;
    m_ucDeferredToggleOn = 0;
}

// Only the combat list depends on the class; the naval and pet lists load the same way for every
// class.
void CAppSkillWindow::InitLists(int32_t iClassId)
{
    m_kCombatList.InitForClass(iClassId);
    m_kNavalList.InitNavalSkills();
    m_kPetList.LoadPetSkills();
}

// Modes 0 and 2 take the combat list, 1 and 3 the naval list, and any other value leaves no
// current list. Only 0 and 1 go on to set the world side, refresh the icons and apply a waiting
// toggle; for these two the mode number is also the side number.
void CAppSkillWindow::SetListMode(int32_t iMode)
{
    CAppSkillUseChecker* pkChecker = CAppSkillUseChecker::GetInstance();
    switch (iMode)
    {
    case 0:
    case 2:
        m_pkCurrentList = &m_kCombatList;
        break;
    case 1:
    case 3:
        m_pkCurrentList = &m_kNavalList;
        break;
    default:
        m_pkCurrentList = nullptr;
        m_iListMode = iMode;
        return;
    }
    m_iListMode = iMode;
    if (iMode > 1)
        return;
    pkChecker->SetWorldSide(iMode);
    if (iMode == 0)
        RefreshUsableTint();
    else
        RefreshNavalIcons(); // at sea the current ship's class tints the naval icons
    // SetToggleFromServer stores a toggle here when it arrives with no current list. It can be
    // applied only now, because SetToggleState looks the slot up in the current list.
    if (m_ucDeferredToggleOn)
    {
        SetToggleState(m_ucDeferredToggleSlot, m_ucDeferredToggleOn != 0);
        m_ucDeferredToggleSlot = 0;
        m_ucDeferredToggleOn = 0;
    }
}

// The combat list is asked first, so its skill is returned if both lists hold the slot.
CAppSkillObjectBase* CAppSkillWindow::FindSkill(uint8_t ucSlot) const
{
    if (CAppSkillObjectBase* pkSkill = m_kCombatList.FindBySlot(ucSlot))
        return pkSkill;
    return m_kNavalList.FindBySlot(ucSlot);
}

// The code may be a group code, which finds the skill at whatever level it is held, or a record's
// own code, which finds it only on that record. Combat skills are searched before naval ones, and
// unlearnt ones are passed over.
CAppSkillObjectBase* CAppSkillWindow::FindLearntSkill(const char* pcCode) const
{
    if (!pcCode)
        return nullptr;
    for (const CAppSkillList* pkList :
         {static_cast<const CAppSkillList*>(&m_kCombatList), static_cast<const CAppSkillList*>(&m_kNavalList)})
        for (int32_t i = 0; i < pkList->GetCount(); i++)
        {
            CAppSkillObjectBase* pkSkill = pkList->GetAt(i);
            const CAppSkillActionRecord* pkRecord = pkSkill ? pkSkill->GetSkillData() : nullptr;
            if (pkRecord && pkSkill->IsLearnt() &&
                (IsGroup(pkRecord, pcCode) ||
                 std::strncmp(pkRecord->m_kHead.m_acCode, pcCode, sizeof pkRecord->m_kHead.m_acCode) == 0))
                return pkSkill;
        }
    return nullptr;
}

int32_t CAppSkillWindow::GetActiveTab() const
{
    // The tab controls write the item; without the registries the last value set here counts.
    return m_pkTabIndex ? m_pkTabIndex->GetInt() : m_iActiveTab;
}

void CAppSkillWindow::SetActiveTab(int32_t iTab)
{
    // The member is written along with the item, so GetActiveTab has a value to return when the
    // item is null.
    m_iActiveTab = iTab;
    SetIntItem(m_pkTabIndex, iTab);
}

// Searches all three lists, pets included. An index counts only together with its table kind, so
// both must match; a negative index finds nothing.
CAppSkillObjectBase* CAppSkillWindow::FindSkillOfAction(int32_t iActType, int32_t iSkillIndex)
{
    if (iSkillIndex < 0)
        return nullptr;
    for (CAppSkillList* pkList : {static_cast<CAppSkillList*>(&m_kCombatList),
                                  static_cast<CAppSkillList*>(&m_kNavalList), static_cast<CAppSkillList*>(&m_kPetList)})
        for (int32_t i = 0; i < pkList->GetCount(); i++)
        {
            CAppSkillObjectBase* pkSkill = pkList->GetAt(i);
            if (pkSkill && pkSkill->GetSkillTableKind() == iActType && pkSkill->GetSkillIndex() == iSkillIndex)
                return pkSkill;
        }
    return nullptr;
}

// Covers kinds 2 to 5 only. Pet skills, kind 10, and all others give null, which callers have to
// check.
CAppSkillList* CAppSkillWindow::ListOfActType(int32_t iActType)
{
    if (iActType == 2 || iActType == 3)
        return &m_kCombatList;
    if (iActType == 4 || iActType == 5)
        return &m_kNavalList;
    return nullptr;
}

void CAppSkillWindow::SetSkillPoints(int32_t iSide, int32_t iValue)
{
    // Other sides are ignored, which keeps the index inside the two-element arrays.
    if (iSide != 0 && iSide != 1)
        return;
    m_aiSkillPoints[iSide] = iValue;
    SetIntItem(m_apkSkillPointItems[iSide], iValue);
    RefreshLevelUpButtons();
}

void CAppSkillWindow::SetResetPoints(int32_t iSide, int32_t iValue)
{
    if (iSide != 0 && iSide != 1)
        return;
    m_aiResetPoints[iSide] = iValue;
    SetIntItem(m_apkResetPointItems[iSide], iValue);
    RefreshResetButtons();
}

// Asks for one more level without changing the list or the points here; OnSkillLevelUp and
// SetSkillPoints do that. It is refused with a message while a cast runs or a skill is selected.
void CAppSkillWindow::RequestLevelUp(const char* pcTreeWord, int32_t iPosition)
{
    if (m_ucCasting || m_pkSelectedSkill)
    {
        CAppSkillWorldServices::Get().ShowMessage("NOTSKILLUPGRADSTATE");
        return;
    }
    const uint32_t uiHash = TreeWordHash(pcTreeWord);
    CAppSkillList* pkList = nullptr;
    int32_t iSide = 0;
    if (uiHash == TreeWordHash("sea"))
    {
        pkList = &m_kNavalList;
        iSide = 1;
    }
    else if (uiHash == TreeWordHash("land"))
        pkList = &m_kCombatList;
    else
        return;
    // A position outside the list is ignored.
    CAppSkillObjectBase* pkSkill = pkList->GetAt(iPosition);
    const CAppSkillActionRecord* pkRecord = pkSkill ? pkSkill->GetSkillData() : nullptr;
    if (!pkRecord)
        return;
    // The list chosen by the tree word is passed on, so parents are searched in the same tree. The
    // check also demands that the skill itself is learnt.
    if (!CAppSkillUseChecker::GetInstance()->CheckParentsLearnt(pkSkill, pkList))
    {
        CAppSkillWorldServices::Get().ShowMessage("LEARN_SKILL_FAIL_BY_PARENT");
        return;
    }
    // The points must cover the cost and also be above zero, so a skill that costs 0 still cannot
    // be raised with 0 points. With 3 points a cost of 3 is sent, while a cost of 4 sends nothing
    // and shows no message.
    if (m_aiSkillPoints[iSide] >= pkRecord->m_iLearnSP && m_aiSkillPoints[iSide] > 0)
        CAppSkillNetServices::Get().SendLevelUp(pkSkill->GetListIndex(),
                                                static_cast<uint8_t>(pkSkill->GetSkillTableKind()),
                                                static_cast<uint16_t>(pkSkill->GetSkillIndex()));
}

void CAppSkillWindow::RequestSkillReset(int32_t iSide)
{
    if (iSide != 0 && iSide != 1)
        return;
    if (m_aiResetPoints[iSide] > 0)
        CAppSkillNetServices::Get().SendSkillReset(static_cast<uint8_t>(iSide));
    else
        CAppSkillWorldServices::Get().ShowMessage("SKILLRESETPOINT_NOTHING");
}

// A row that the tables do not know ends the call before the list or the points change. piPoints
// may be null; otherwise it must hold two values, land first and then sea.
void CAppSkillWindow::OnSkillLearnt(int32_t iActType, uint8_t ucSlot, uint16_t usRow, const int32_t* piPoints)
{
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (!pkTables || !pkTables->GetSkillActionRecord(iActType, usRow))
        return;
    if (CAppSkillList* pkList = ListOfActType(iActType))
    {
        // Learning comes before the redraw, because RefreshSkillIcon skips a skill that is not
        // learnt yet.
        pkList->LearnSkill(iActType, ucSlot, usRow);
        RefreshSkillIcon(pkList->FindBySlot(ucSlot));
    }
    if (piPoints)
    {
        SetSkillPoints(0, piPoints[0]);
        SetSkillPoints(1, piPoints[1]);
    }
    RefreshResetButtons();
    RefreshLevelUpButtons();
    RefreshUsableTint();
    CAppSkillQuickSlotServices::Get().RefreshInventoryAndQuickSlots();
}

void CAppSkillWindow::OnSkillLevelUp(uint8_t ucSlot, uint16_t usRow)
{
    CAppSkillList* pkList = m_kCombatList.FindBySlot(ucSlot)  ? static_cast<CAppSkillList*>(&m_kCombatList)
                            : m_kNavalList.FindBySlot(ucSlot) ? static_cast<CAppSkillList*>(&m_kNavalList)
                                                              : nullptr;
    if (!pkList)
        return;
    // The skill is looked up again by its slot after LevelUp, so no pointer from before the change
    // is used.
    pkList->LevelUp(ucSlot, usRow);
    RefreshSkillIcon(pkList->FindBySlot(ucSlot));
    CAppSkillQuickSlotServices::Get().RefreshInventoryAndQuickSlots();
    RefreshResetButtons();
    RefreshLevelUpButtons();
    RefreshUsableTint();
}

// The constructor registers this with the window as pvWindow. The skill must still be readable
// when it runs, since its list index is compared with the armed slot.
void CAppSkillWindow::OnListFreesSkill(void* pvWindow, const CAppSkillObjectBase* pkSkill)
{
    auto* pkWindow = static_cast<CAppSkillWindow*>(pvWindow);
    if (pkSkill == pkWindow->m_pkSelectedSkill)
        pkWindow->ClearSelectedSkill();
    // NO_SLOT is ruled out first, so a skill whose list index equals that value does not disarm a
    // window with nothing armed.
    if (pkWindow->m_ucArmedSlot != NO_SLOT && pkSkill->GetListIndex() == pkWindow->m_ucArmedSlot)
        pkWindow->DisarmSkill();
    if (pkSkill == pkWindow->m_pkSelectedPetSkill)
        pkWindow->ClearPetSkillSelection();
    // A reservation of the freed skill goes with it.
    if (CAppReservedTarget* pkReserved = CAppReservedTarget::GetInstancePointer())
        pkReserved->ForgetSkill(pkSkill);
}

void CAppSkillWindow::OnSkillRemoved(uint8_t ucSlot)
{
    if (m_pkSelectedSkill && m_pkSelectedSkill->GetListIndex() == ucSlot)
        ClearSelectedSkill();
    if (m_ucArmedSlot == ucSlot)
        DisarmSkill();
    // The freed place shows the empty icon again.
    int32_t iPosition = m_kCombatList.RemoveBySlot(ucSlot);
    CAppSkillList* pkList = &m_kCombatList;
    // RemoveBySlot answers -1 when the list does not hold the slot, so the naval list is tried
    // only after the combat list had nothing to remove. If neither held it, the icons and buttons
    // stay as they are.
    if (iPosition == -1)
    {
        iPosition = m_kNavalList.RemoveBySlot(ucSlot);
        pkList = &m_kNavalList;
    }
    if (iPosition == -1)
        return;
    if (pkList == &m_kCombatList && iPosition < MAX_BUTTONS && m_aspLandButtons[iPosition])
        m_aspLandButtons[iPosition]->SetShow(false);
    SetEmptyIcon(IconsOfList(pkList), iPosition, pkList->GetAt(iPosition));
    RefreshResetButtons();
    RefreshLevelUpButtons();
    RefreshUsableTint();
}

void CAppSkillWindow::OnSkillReset(int32_t iSide, int32_t iPoints, uint32_t uiCount, const uint8_t* pucEntries)
{
    if (iSide != 0 && iSide != 1)
        return;
    SetSkillPoints(iSide, iPoints);
    CAppSkillList* pkList = iSide == 0 ? static_cast<CAppSkillList*>(&m_kCombatList) : &m_kNavalList;
    // A rebuilt skill replaces the object the selection may point at.
    ClearSelectedSkill();
    // Each entry takes four bytes with the slot in the last one: entry 0 has it at byte 3 and
    // entry 2 at byte 11. The buffer must therefore hold uiCount * 4 bytes. A slot that the list
    // does not hold is skipped.
    for (uint32_t i = 0; pucEntries && i < uiCount; i++)
        if (CAppSkillObjectBase* pkSkill = pkList->FindBySlot(pucEntries[i * 4 + 3]))
        {
            // The position is read before RebuildAt, because the rebuild replaces the object that
            // pkSkill points at. From then on the skill is fetched by position.
            const int32_t iPosition = pkSkill->GetListPosition();
            pkList->RebuildAt(iPosition);
            SetEmptyIcon(IconsOfList(pkList), iPosition, pkList->GetAt(iPosition));
            RefreshSkillIcon(pkList->GetAt(iPosition));
        }
    pkList->ClearRunning();
    RefreshResetButtons();
    RefreshLevelUpButtons();
    RefreshUsableTint();
}

// Starts the cooldown from the beginning, with milliseconds turned into seconds: 2500 becomes a
// total of 2.5 with 0 elapsed. Only the current list is searched, so without one nothing happens.
void CAppSkillWindow::StartCooldownBySlot(uint8_t ucSlot, int32_t iMilliseconds)
{
    CAppSkillObjectBase* pkSkill = m_pkCurrentList ? m_pkCurrentList->FindBySlot(ucSlot) : nullptr;
    if (!pkSkill)
        return;
    pkSkill->SetCooldown(static_cast<float>(iMilliseconds) / 1000.0f, 0.0f);
    m_pkCurrentList->AddRunning(pkSkill);
    // Only the modes with icons show it; the quick-slot bar copies it to the skill's slots.
    if (m_iListMode == 0 || m_iListMode == 1)
        RefreshSkillIcon(pkSkill);
    ShowOnQuickSlots(CAppSkillQuickSlotServices::QuickSlotSkillState::eCooldown, pkSkill, false);
}

// States that describe a single skill are dropped when there is none, so callers can pass the
// result of a failed FindBySlot.
void CAppSkillWindow::ShowOnQuickSlots(CAppSkillQuickSlotServices::QuickSlotSkillState eState,
                                       const CAppSkillObjectBase* pkSkill, bool bOn, float fTotal)
{
    // The marks that move between skills are also cleared with no skill.
    if (pkSkill || eState == CAppSkillQuickSlotServices::QuickSlotSkillState::eCooldownAll ||
        eState == CAppSkillQuickSlotServices::QuickSlotSkillState::eSelected ||
        eState == CAppSkillQuickSlotServices::QuickSlotSkillState::eToggled)
        CAppSkillQuickSlotServices::Get().ShowSkillOnQuickSlots(eState, pkSkill, bOn, fTotal);
}

// Tries both lists whichever is current, unlike StartCooldownBySlot. The refresh calls accept the
// null that comes from a list without the slot.
void CAppSkillWindow::ApplyCooldown(uint8_t ucSlot, int32_t iRemainingMs)
{
    m_kCombatList.StartCooldown(ucSlot, iRemainingMs);
    m_kNavalList.StartCooldown(ucSlot, iRemainingMs);
    RefreshSkillIcon(m_kCombatList.FindBySlot(ucSlot));
    RefreshSkillIcon(m_kNavalList.FindBySlot(ucSlot));
    ShowOnQuickSlots(CAppSkillQuickSlotServices::QuickSlotSkillState::eCooldown, m_kCombatList.FindBySlot(ucSlot),
                     false);
    ShowOnQuickSlots(CAppSkillQuickSlotServices::QuickSlotSkillState::eCooldown, m_kNavalList.FindBySlot(ucSlot),
                     false);
}

// Writes the skill's timers back with the values just read, so the skill keeps its times while its
// links receive them. The repeat timer is passed on for combat skills only.
void CAppSkillWindow::RefreshLinkedTimers(uint8_t ucSlot)
{
    CAppSkillList* pkList = &m_kCombatList;
    CAppSkillObjectBase* pkSkill = m_kCombatList.FindBySlot(ucSlot);
    if (!pkSkill)
    {
        pkList = &m_kNavalList;
        pkSkill = m_kNavalList.FindBySlot(ucSlot);
    }
    if (!pkSkill)
        return;
    // Setting a timer pushes it into the skill's links.
    float fTotal = 0.0f, fElapsed = 0.0f;
    pkSkill->GetCooldown(fTotal, fElapsed);
    pkSkill->SetCooldown(fTotal, fElapsed);
    if (pkList == &m_kCombatList)
    {
        pkSkill->GetRepeatTimer(fTotal, fElapsed);
        pkSkill->SetRepeatTimer(fTotal, fElapsed);
    }
    pkList->AddRunning(pkSkill);
}

// Puts half a second on the timer that CheckSecondTimer tests, for each learnt skill of one list
// except the passive ones. The list follows the checker's world side and not m_pkCurrentList, so
// showing another list does not change which skills are held back.
void CAppSkillWindow::StartGlobalCooldown()
{
    CAppSkillList* pkList = CAppSkillUseChecker::GetInstance()->GetWorldSide() == 0
                                ? static_cast<CAppSkillList*>(&m_kCombatList)
                                : &m_kNavalList;
    for (int32_t i = 0; i < pkList->GetCount(); i++)
    {
        CAppSkillObjectBase* pkSkill = pkList->GetAt(i);
        if (!pkSkill || !pkSkill->IsLearnt() || CAppSkillList::SkillTypeOf(pkSkill->GetSkillData()) == 1)
            continue;
        pkSkill->SetSecondCooldown(0.5f, 0.0f);
        pkList->AddRunning(pkSkill);
    }
    ShowOnQuickSlots(CAppSkillQuickSlotServices::QuickSlotSkillState::eCooldownAll, nullptr, false, 0.5f);
}

// Works on the current list only and does nothing without one; SetToggleFromServer stores the
// state for later in that case.
void CAppSkillWindow::SetToggleState(uint8_t ucSlot, bool bOn)
{
    CAppSkillObjectBase* pkSkill = m_pkCurrentList ? m_pkCurrentList->FindBySlot(ucSlot) : nullptr;
    if (!pkSkill)
        return;
    pkSkill->SetToggled(bOn);
    // The links keep the state byte, so the quick slots show it again after any refresh.
    pkSkill->SetLinkToggle(bOn);
    // Switching on starts a repeat timer of 2 seconds with nothing elapsed, and switching off sets
    // its total to 0.
    pkSkill->SetRepeatTimer(bOn ? 2.0f : 0.0f, 0.0f);
    m_pkCurrentList->AddRunning(pkSkill);
    ShowOnQuickSlots(CAppSkillQuickSlotServices::QuickSlotSkillState::eUsable, pkSkill, bOn);
}

// Takes a table row instead of a slot. The row gives the group and the group finds the skill in
// the list, so the skill is found even if it is held at another level than the row's. Only records
// of type 2, the toggles, held as active skill objects are accepted.
void CAppSkillWindow::SetToggleFromServer(int32_t iActType, uint16_t usRow, bool bOn)
{
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    // Types above 11 are not looked up at all and end the call just as an unknown row does.
    const CAppSkillActionRecord* pkRecord =
        pkTables && iActType <= 11 ? pkTables->GetSkillActionRecord(iActType, usRow) : nullptr;
    if (!pkRecord || CAppSkillList::SkillTypeOf(pkRecord) != 2)
        return;
    CAppSkillList* pkList =
        iActType == 4 || iActType == 5 ? static_cast<CAppSkillList*>(&m_kNavalList) : &m_kCombatList;
    CAppSkillObjectBase* pkSkill = pkList->GetAt(pkList->FindIndexByGroupCode(GroupOf(pkRecord).c_str()));
    if (!pkSkill || !NiIsKindOf(CAppActiveSkillObject::ms_kTypeRecord, pkSkill))
        return;
    // The object takes the state at once. Its links, repeat timer and quick slots are handled by
    // SetToggleState, which needs a current list, so without one the slot and the state are stored
    // instead.
    pkSkill->SetToggled(bOn);
    if (m_pkCurrentList)
        SetToggleState(pkSkill->GetListIndex(), bOn);
    else
    {
        m_ucDeferredToggleSlot = pkSkill->GetListIndex();
        m_ucDeferredToggleOn = bOn ? 1 : 0;
    }
}
