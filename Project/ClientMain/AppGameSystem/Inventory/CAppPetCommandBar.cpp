/*
 * Turns pet and player action ids into commands, and keeps the icons, cooldowns and quick-slot
 * links of those actions in step. The constructor only creates the four icon lists; the action
 * objects exist from BindUI until Clear, and many methods quietly do nothing for an action whose
 * object is missing. Quick slots must be remembered before BindUI runs, because that is where
 * their links are made. The selected and armed slots are stored apart from the icons, so icons
 * built later can be marked again. Changes made to an icon in place are followed by a Notify on
 * its list.
 */
#include "CAppPetCommandBar.h"

#include "CAppActionObjects.h"
#include "CAppIconData.h"
#include "CAppPetServices.h"
#include "CAppPetSystem.h"
#include "CAppQuickSlotSystem.h"

namespace
{
constexpr std::int32_t WORLD_LAND = 0;
constexpr std::int32_t WORLD_SEA = 2;
// The one action the sea allows.
constexpr std::int32_t AUTO_PICK_UP = 2;

// The actions that run a command by name (argument 0).
const char* CommandOf(std::int32_t iAction)
{
    // A null result tells UseAction that the action has no named command and must go through its
    // other branches.
    switch (iAction)
    {
    case 1:
        return "CID_PROCESSTARGETACT";
    case AUTO_PICK_UP:
        return "CID_AUTOPICKUPITEM";
    case 3:
        return "CID_TARGETCLOSESTENEMY";
    default:
        return nullptr;
    }
}
} // namespace

CAppPetCommandBar* CAppPetCommandBar::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppPetCommandBar;
    return ms_pkInstance;
}

CAppPetCommandBar::CAppPetCommandBar()
{
    m_pkNormalList = AddList(NORMAL_LIST);
    m_pkActList = AddList(PET_ACT_LIST);
    m_pkAIList = AddList(PET_AI_LIST);
    m_pkMgrList = AddList(PET_MGR_LIST);
}

CAppIconListData* CAppPetCommandBar::AddList(const char* pcName)
{
    CAppDataItem* pkItem = m_kItems.Add(pcName, eICONLIST);
    if (!pkItem)
        return nullptr;
    auto* pkList = static_cast<CAppIconListData*>(pkItem);
    // Each list has room for all 23 ids, so an action id serves directly as the index: action 22
    // fits the manager list although only 21 and 22 are filled there.
    pkList->SetSize(ACTION_CNT);
    return pkList;
}

CAppPetCommandBar::~CAppPetCommandBar()
{
    DeleteActions();
    for (CAppIconListData* pkList : {m_pkNormalList, m_pkActList, m_pkAIList, m_pkMgrList})
        if (pkList)
            pkList->RemoveAll();
}

CAppIconListData* CAppPetCommandBar::GetListOf(std::int32_t iAction) const
{
    if (iAction < 0 || iAction >= ACTION_CNT)
        return nullptr;
    // The ranges are tested from the top down, so each test needs only a lower bound: 17 fails the
    // first, passes the second and gets the AI list.
    if (iAction >= 21)
        return m_pkMgrList;
    if (iAction >= 16)
        return m_pkAIList;
    if (iAction >= FIRST_PET_ACTION)
        return m_pkActList;
    return m_pkNormalList;
}

void CAppPetCommandBar::DeleteActions()
{
    CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstancePointer();
    for (CAppNormalActionObject*& pkAction : m_apkActions)
    {
        // The bar's links must go while the object still exists, or the bar would keep links to a
        // deleted object.
        if (pkAction && pkBar)
            pkBar->DropLinksOf(pkAction);
        delete pkAction;
        // The loop variable is a reference, so this clears the array entry itself; GetAction then
        // returns null and a second call is harmless.
        pkAction = nullptr;
    }
}

void CAppPetCommandBar::BindUI()
{
    CAppPetServices& kServices = CAppPetServices::Get();
    kServices.SetIconArrayStart("UID_PETACTCMD_ICONARRAY", FIRST_PET_ACTION);
    kServices.SetIconArrayStart("UID_PETAICMD_ICONARRAY", 16);
    kServices.SetIconArrayStart("UID_PETMGRCMD_ICONARRAY", 21);
    // Binding again starts from no objects, so the old ones are neither leaked nor left linked in
    // the bar.
    DeleteActions();
    for (std::int32_t i = 0; i < ACTION_CNT; ++i)
    {
        m_apkActions[i] = new CAppNormalActionObject(i);
        // Actions 19 and 20 are used only through commands: they have no icon.
        CAppIconListData* pkList = i == 19 || i == 20 ? nullptr : GetListOf(i);
        CAppIconData* pkIcon = pkList ? m_apkActions[i]->CreateIcon() : nullptr;
        // The list takes the icon over only when SetAt succeeds; a refused icon is still owned
        // here and has to be deleted.
        if (pkIcon && !pkList->SetAt(static_cast<std::uint32_t>(i), pkIcon))
            delete pkIcon;
    }
    CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstance();
    // This comes after the loop above because the links need the action objects to exist.
    for (const auto& [usSlot, iAction] : m_kQuickSlots)
        pkBar->SetSlotToPetCommand(iAction, usSlot);
}

void CAppPetCommandBar::Clear()
{
    DeleteActions();
    for (CAppIconListData* pkList : {m_pkNormalList, m_pkActList, m_pkAIList, m_pkMgrList})
        if (pkList)
            pkList->RemoveAll();
    m_kQuickSlots.clear();
    // 255 is outside the slots 0-4, so IsMarkedSlot is false for every action.
    m_ucSelectedSlot = m_ucArmedSlot = 255;
}

void CAppPetCommandBar::Update(float fTime, float fDelta)
{
    for (CAppNormalActionObject* pkAction : m_apkActions)
        if (pkAction)
            pkAction->Update(fTime, fDelta);
    for (CAppIconListData* pkList : {m_pkActList, m_pkAIList, m_pkMgrList})
        if (pkList)
            pkList->Update(fTime, fDelta);
}

void CAppPetCommandBar::RefreshSkillIcons()
{
    if (!m_pkActList)
        return;
    for (std::int32_t i = 11; i <= 15; ++i)
    {
        if (!m_apkActions[i])
            continue;
        // A slot whose skill is gone shows no icon rather than the old one.
        CAppIconData* pkIcon = m_apkActions[i]->CreateIcon();
        if (!pkIcon)
        {
            m_pkActList->RemoveAt(static_cast<std::uint32_t>(i));
            continue;
        }
        // A fresh icon replaces the marked one, so both marks are applied again from the stored
        // slots.
        pkIcon->SetSelected(IsActionSelected(i));
        pkIcon->SetToggled(IsActionToggled(i));
        if (!m_pkActList->SetAt(static_cast<std::uint32_t>(i), pkIcon))
            delete pkIcon;
    }
}

CAppNormalActionObject* CAppPetCommandBar::GetAction(std::int32_t iAction) const
{
    return iAction >= 0 && iAction < ACTION_CNT ? m_apkActions[iAction] : nullptr;
}

void CAppPetCommandBar::SetManagerCooldown(std::uint32_t uiMilliseconds)
{
    // The cast comes before the division to keep fractions: 1500 ms gives 1.5 s, not 1.
    const float fSeconds = static_cast<float>(uiMilliseconds) / 1000.0f;
    for (std::int32_t i : {21, 22})
    {
        if (CAppNormalActionObject* pkAction = m_apkActions[i])
            pkAction->SetTimer(fSeconds, 0.0f);
        if (CAppIconData* pkIcon = m_pkMgrList ? m_pkMgrList->GetAt(static_cast<std::uint32_t>(i)) : nullptr)
        {
            pkIcon->SetCoolTime(fSeconds, 0.0f);
            m_pkMgrList->Notify(0, static_cast<std::uint32_t>(i), nullptr);
        }
    }
    if (CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstancePointer())
        pkBar->RefreshSlots();
}

void CAppPetCommandBar::MarkSkillSlot(std::int32_t iMark, std::uint8_t ucSlot)
{
    (iMark == 0 ? m_ucSelectedSlot : m_ucArmedSlot) = ucSlot < 5 ? ucSlot : 255;
    if (!m_pkActList)
        return;
    for (std::int32_t i = 11; i <= 15; ++i)
    {
        CAppIconData* pkIcon = m_pkActList->GetAt(static_cast<std::uint32_t>(i));
        if (!pkIcon)
            continue;
        // Slot 2 marks action 13 and unmarks the other four. A slot of 5 or more gives at least
        // 16, which matches none, so the loop clears every mark.
        const bool bOn = i == 11 + ucSlot;
        if (iMark == 0)
            pkIcon->SetSelected(bOn);
        else
            pkIcon->SetToggled(bOn);
        m_pkActList->Notify(0, static_cast<std::uint32_t>(i), nullptr);
    }
    // The quick-slot bar mirrors the mark on the links of that action (slot 255: on none).
    CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstancePointer();
    if (!pkBar)
        return;
    const std::int32_t iAction = ucSlot < 5 ? 11 + ucSlot : -1;
    if (iMark == 0)
        pkBar->SetPetCommandSelected(iAction, iAction >= 0);
    else
        pkBar->SetPetCommandToggled(iAction, iAction >= 0);
}

void CAppPetCommandBar::SetSkillSlotCooldown(std::uint8_t ucSlot, float fTotal)
{
    // The slot is checked before the lookup, so a number above 4 cannot reach the icons of other
    // actions.
    CAppIconData* pkIcon = m_pkActList && ucSlot < 5 ? m_pkActList->GetAt(11u + ucSlot) : nullptr;
    if (!pkIcon)
        return;
    pkIcon->SetCoolTime(fTotal, 0.0f);
    m_pkActList->Notify(0, 11u + ucSlot, nullptr);
}

void CAppPetCommandBar::UseAction(std::int32_t iAction)
{
    // Stops ids outside 0-22 and any use before BindUI or after Clear.
    if (!GetAction(iAction))
        return;
    CAppPetServices& kServices = CAppPetServices::Get();
    const std::int32_t iWorld = kServices.GetWorldType();
    if (iWorld != WORLD_LAND && !(iWorld == WORLD_SEA && iAction == AUTO_PICK_UP))
    {
        // The icon still shows its use.
        if (CAppIconListData* pkList = GetListOf(iAction))
            pkList->Notify(3, static_cast<std::uint32_t>(iAction), nullptr);
        return;
    }
    // Actions 1-3 are handled here; of the rest, 4-6 become weapon sets 0-2, so action 5 requests
    // set 1.
    if (const char* pcCommand = CommandOf(iAction))
        kServices.PostCommand(pcCommand);
    else if (iAction == 0)
        kServices.ToggleSit();
    else if (iAction >= 4 && iAction <= 6)
        kServices.RequestWeaponSet(iAction - 4);
    else if (iAction == 7)
        kServices.ToggleFishing();
    else if (iAction >= FIRST_PET_ACTION)
        CAppPetSystem::GetInstance()->ExecuteCommand(iAction);
    if (CAppIconListData* pkList = GetListOf(iAction))
        pkList->Notify(3, static_cast<std::uint32_t>(iAction), nullptr);
}

void CAppPetCommandBar::PlaceInQuickSlot(std::int32_t iAction, std::uint16_t usPosition)
{
    CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstance();
    const std::uint16_t usSlot = pkBar->GetSlotIndex(usPosition);
    // Both checks come before the slot is emptied, so a failed request leaves its content alone.
    if (!GetAction(iAction) || usSlot == CAppQuickSlotSystem::NO_SLOT)
        return;
    if (pkBar->GetSlotObject(usSlot))
        pkBar->ClearSlot(usSlot);
    pkBar->RegisterPetCommand(iAction, usSlot);
}

void CAppPetCommandBar::RememberQuickSlot(std::int32_t iAction, std::uint16_t usSlot)
{
    // Only stores the pair; BindUI makes the link. A later call for the same slot replaces the
    // earlier action, while one action may be held by several slots.
    if (iAction >= 0 && iAction < ACTION_CNT && usSlot < CAppQuickSlotSystem::SLOT_CNT)
        m_kQuickSlots[usSlot] = iAction;
}
