#include "CAppPetCommandBar.h"

#include "CAppActionObjects.h"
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

CAppPetCommandBar::~CAppPetCommandBar()
{
    DeleteActions();
}

void CAppPetCommandBar::DeleteActions()
{
    CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstancePointer();
    for (CAppNormalActionObject*& pkAction : m_apkActions)
    {
        if (pkAction && pkBar)
            pkBar->DropLinksOf(pkAction);
        delete pkAction;
        pkAction = nullptr;
    }
}

void CAppPetCommandBar::BindUI()
{
    DeleteActions();
    for (std::int32_t i = 0; i < ACTION_CNT; ++i)
        m_apkActions[i] = new CAppNormalActionObject(i);
    CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstance();
    for (const auto& [usSlot, iAction] : m_kQuickSlots)
        pkBar->SetSlotToPetCommand(iAction, usSlot);
}

void CAppPetCommandBar::Clear()
{
    DeleteActions();
    m_kQuickSlots.clear();
}

void CAppPetCommandBar::Update(float fTime, float fDelta)
{
    for (CAppNormalActionObject* pkAction : m_apkActions)
        if (pkAction)
            pkAction->Update(fTime, fDelta);
}

CAppNormalActionObject* CAppPetCommandBar::GetAction(std::int32_t iAction) const
{
    return iAction >= 0 && iAction < ACTION_CNT ? m_apkActions[iAction] : nullptr;
}

void CAppPetCommandBar::UseAction(std::int32_t iAction)
{
    if (!GetAction(iAction))
        return;
    CAppPetServices& kServices = CAppPetServices::Get();
    const std::int32_t iWorld = kServices.GetWorldType();
    if (iWorld != WORLD_LAND && !(iWorld == WORLD_SEA && iAction == AUTO_PICK_UP))
        return;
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
}

void CAppPetCommandBar::PlaceInQuickSlot(std::int32_t iAction, std::uint16_t usPosition)
{
    CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstance();
    const std::uint16_t usSlot = pkBar->GetSlotIndex(usPosition);
    if (!GetAction(iAction) || usSlot == CAppQuickSlotSystem::NO_SLOT)
        return;
    if (pkBar->GetSlotObject(usSlot))
        pkBar->ClearSlot(usSlot);
    pkBar->RegisterPetCommand(iAction, usSlot);
}

void CAppPetCommandBar::RememberQuickSlot(std::int32_t iAction, std::uint16_t usSlot)
{
    if (iAction >= 0 && iAction < ACTION_CNT && usSlot < CAppQuickSlotSystem::SLOT_CNT)
        m_kQuickSlots[usSlot] = iAction;
}
