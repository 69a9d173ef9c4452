/*
 * Ties the social action objects and their icons to the quick-slot bar. Downloaded links only
 * collect in m_kQuickSlots; BuildActionList makes the objects and then replays those links onto
 * the bar, so a link recorded after it waits for the next build. DeleteActions leaves the recorded
 * links in place, which lets a rebuild replay them, while ClearActions forgets them too.
 * Performing an action needs no action object, just a valid number and the land world.
 */
#include "CAppSocialActionSystem.h"

#include "CAppActionObjects.h"
#include "CAppIconData.h"
#include "CAppItemUseSocialServices.h"
#include "CAppItemUseWorldServices.h"
#include "CAppQuickSlotSystem.h"

CAppSocialActionSystem* CAppSocialActionSystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppSocialActionSystem;
    return ms_pkInstance;
}

CAppSocialActionSystem::CAppSocialActionSystem()
{
    if (CAppDataItem* pkItem = m_kItems.Add(LIST_NAME, eICONLIST))
    {
        m_pkIcons = static_cast<CAppIconListData*>(pkItem);
        m_pkIcons->SetSize(ACTION_CNT);
    }
}

CAppSocialActionSystem::~CAppSocialActionSystem()
{
    if (m_pkIcons)
        m_pkIcons->RemoveAll();
    ClearActions();
}

void CAppSocialActionSystem::DeleteActions()
{
    // A missing bar is tolerated here: the objects are still deleted and only the dropping of
    // links is skipped.
    CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstancePointer();
    for (CAppItemSocialAction*& pkAction : m_apkActions)
    {
        if (pkAction && pkBar)
            pkBar->DropLinksOf(pkAction);
        delete pkAction;
        pkAction = nullptr;
    }
}

void CAppSocialActionSystem::BuildActionList()
{
    DeleteActions();
    for (std::int32_t i = 0; i < ACTION_CNT; ++i)
    {
        m_apkActions[i] = new CAppItemSocialAction(i);
        CAppIconData* pkIcon = m_apkActions[i]->CreateIcon();
        // The icon passes to the list only when SetAt succeeds; without a list or on a refusal it
        // is deleted here.
        if (pkIcon && !(m_pkIcons && m_pkIcons->SetAt(static_cast<std::uint32_t>(i), pkIcon)))
            delete pkIcon;
    }
    CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstance();
    for (const auto& [usSlot, iAction] : m_kQuickSlots)
        pkBar->SetSlotToSocialAction(iAction, usSlot);
}

void CAppSocialActionSystem::SetQuickSlotLink(std::int32_t iAction, std::uint16_t usSlot)
{
    if (iAction >= 0 && iAction < ACTION_CNT && usSlot < CAppQuickSlotSystem::SLOT_CNT)
        m_kQuickSlots[usSlot] = iAction;
}

CAppItemSocialAction* CAppSocialActionSystem::GetAction(std::int32_t iIndex) const
{
    return iIndex >= 0 && iIndex < ACTION_CNT ? m_apkActions[iIndex] : nullptr;
}

void CAppSocialActionSystem::ClearActions()
{
    DeleteActions();
    m_kQuickSlots.clear();
}

void CAppSocialActionSystem::AssignToQuickSlot(std::int32_t iAction, std::uint16_t usPosition)
{
    CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstancePointer();
    if (!pkBar || !GetAction(iAction))
        return;
    const std::uint16_t usSlot = pkBar->GetSlotIndex(usPosition);
    if (usSlot != CAppQuickSlotSystem::NO_SLOT)
        pkBar->RegisterSocialAction(iAction, usSlot);
}

bool CAppSocialActionSystem::PerformAction(std::int32_t iIndex)
{
    // Checked before the casts below, where -1 would turn into 65535.
    if (iIndex < 0 || iIndex >= ACTION_CNT)
        return false;
    if (CAppItemUseWorldServices::Get().GetWorld() != WORLD_LAND)
        return false;
    CAppItemUseSocialServices::Get().SendSocialAction(static_cast<std::uint16_t>(iIndex));
    CAppItemUseSocialServices::Get().PlayAvatarSocialAction(static_cast<std::uint16_t>(iIndex));
    return true;
}
