/*
 * Drives one item service window from its row in a static table. The constructor only picks the
 * row. Open tests the level gate, looks the controls up by name, shows the form beside the
 * inventory window and raises the row's service flag, and Close takes these steps back. The
 * control pointers are null until Open has run, and a control missing from the layout stays null,
 * so the methods test each pointer before use. Dock, EnableOk and the frame methods work on
 * whatever the last lookup found.
 */
#include "CAppItemServiceFrame.h"

#include <cstdio>
#include <string>

#include "CAppInventorySystem.h"
#include "CAppItemServiceHost.h"
#include "CAppUIManager.h"
#include "UIObjectBase.h"
#include "UIStateImage.h"

namespace
{
using Frame = CAppItemServiceFrame;

// The rows are indexed by eWindow, so their order must follow that enum. A frame count may not
// exceed MAX_FRAMES, because GetFrame indexes the pointer array up to it, and each frame name must
// hold exactly one %d for FindControls to fill.
const Frame::Spec s_akItemServiceSpecs[Frame::eWindowCount] = {
    {"UID_ITEMUPGRADE_VIEW", "UID_ITEMUPGADE_OK_BT", 5, 10, Frame::eDockA, 230, "UID_ITEMUPGADE_ING_ANI_%d", 4, true},
    {"UID_SEALEDITEM_VIEW", "UID_SEALEDITEM_OK_BT", 6, 7, Frame::eDockA, 230, "UID_SEALEDITEM_ING_ANI_%d", 4, false},
    {"UID_RESEALITEM_VIEW", "UID_OK_RESEALITEM", 10, 7, Frame::eDockA, 500, "UID_RESEALITEM_ANI_%d", 8, false},
    {"UID_CHANGEITEM_VIEW", "UID_CHANGEITEM_OK", 4, 0, Frame::eDockB, 0, "UID_ITEM_CHANGEING_ANI_%d", 8, false},
    {"UID_FUSEOPTION_VIEW", "UID_FUSEOPTION_OK_BT", 8, 0, Frame::eDockA, 230, "UID_FUSEOPTION_ING_ANI_%d", 4, false},
    {"UID_FUSIONEXTENSION_VIEW", "UID_FUSIONEXTENSION_OK", 9, 0, Frame::eDockB, 0, "UID_FUSIONEXTENSION_ANI_%d", 8,
     false},
    {"UID_PETCOMBINE_VIEW", "UID_PETCOMBINE_OK_BT", 11, 0, Frame::eDockA, 230, "UID_PETCOMBINE_ING_ANI_%d", 4, false},
};

UIObjectBase* FindServiceControl(const char* pcName)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    return pkUI ? pkUI->FindObject(pcName) : nullptr;
}

void ShowServiceForm(const char* pcName, UIObjectBase* pkForm, bool bShow)
{
    ShowUIByName(pcName, bShow);
    // A form the UI manager does not list still follows.
    if (pkForm)
        pkForm->SetShow(bShow);
}
} // namespace

const CAppItemServiceFrame::Spec* CAppItemServiceFrame::GetSpec(std::int32_t iWindow)
{
    return iWindow >= 0 && iWindow < eWindowCount ? &s_akItemServiceSpecs[iWindow] : nullptr;
}

// The range is tested before the cast to 16 bits; otherwise an index of 65536 would wrap to bag
// slot 0 and return a wrong item.
CAppItemBase* CAppItemServiceFrame::FindGivenItem(std::int32_t iIndex, bool bFromBag)
{
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    if (!pkInven || iIndex < 0)
        return nullptr;
    if (bFromBag)
        return iIndex < CAppInventorySystem::BAG_SLOT_CNT ? pkInven->GetBagItem(static_cast<std::uint16_t>(iIndex))
                                                          : nullptr;
    return iIndex < EQUIP_SLOTS ? pkInven->GetEquipItem(iIndex) : nullptr;
}

// The index is not checked here, so eWhich must be a real window and not eWindowCount.
CAppItemServiceFrame::CAppItemServiceFrame(eWindow eWhich) : m_pkSpec(&s_akItemServiceSpecs[eWhich]) {}

void CAppItemServiceFrame::FindControls()
{
    m_pkForm = FindServiceControl(m_pkSpec->m_pcForm);
    m_pkInventory = FindServiceControl(INVENTORY_FORM);
    m_pkOk = FindServiceControl(m_pkSpec->m_pcOkButton);
    // The loop runs over the whole array and not just the row's count, so unused entries are null.
    // Names count from 1: entry 0 of the upgrade window looks for "UID_ITEMUPGADE_ING_ANI_1".
    for (std::int32_t i = 0; i < MAX_FRAMES; ++i)
    {
        m_apkFrames[i] = nullptr;
        if (i >= m_pkSpec->m_iFrameCount)
            continue;
        char acName[64];
        std::snprintf(acName, sizeof acName, m_pkSpec->m_pcFrames, i + 1);
        // A control of another class counts as absent.
        m_apkFrames[i] = NiCastTo<UIAniStateImage>(FindServiceControl(acName));
    }
}

bool CAppItemServiceFrame::Open()
{
    CAppItemServiceHost* pkHost = CAppItemServiceHost::Get();
    if (m_pkSpec->m_iLevelGate > 0)
    {
        // Without a host the level counts as 0, so a gated window stays shut, while a row with
        // gate 0 opens even then. With the gate at 10, level 9 is refused and level 10 passes.
        const std::int32_t iLevel = pkHost ? pkHost->GetCombatLevel() : 0;
        if (iLevel < m_pkSpec->m_iLevelGate)
        {
            if (pkHost)
            {
                pkHost->ResetPortraitStage();
                pkHost->ShowMessage("IMPOSSIBLELEVEL_MSG2", {std::to_string(m_pkSpec->m_iLevelGate)});
            }
            return false;
        }
    }
    FindControls();
    if (!m_pkForm)
        return false;
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    // The window state is saved before the inventory is shown and docked, since those steps change
    // what Close later restores. A missing form has already returned by now, so a failed Open
    // leaves the inventory untouched.
    if (pkInven)
        pkInven->SaveOrRestoreWindow(false);
    if (m_pkSpec->m_bInventoryFirst)
    {
        ShowServiceForm(INVENTORY_FORM, m_pkInventory, true);
        ShowServiceForm(m_pkSpec->m_pcForm, m_pkForm, true);
    }
    else
    {
        ShowServiceForm(m_pkSpec->m_pcForm, m_pkForm, true);
        ShowServiceForm(INVENTORY_FORM, m_pkInventory, true);
    }
    EnableOk(false);
    if (pkInven)
    {
        pkInven->BeginServiceView();
        pkInven->SetServiceFlag(m_pkSpec->m_iServiceFlag, 1);
    }
    Dock();
    HideFrames();
    return true;
}

void CAppItemServiceFrame::Close()
{
    if (!IsOpen())
        return;
    ShowServiceForm(INVENTORY_FORM, m_pkInventory, false);
    ShowServiceForm(m_pkSpec->m_pcForm, m_pkForm, false);
    HideFrames();
    if (CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer())
    {
        pkInven->SaveOrRestoreWindow(true);
        pkInven->EndServiceView();
        pkInven->SetServiceFlag(m_pkSpec->m_iServiceFlag, 0);
    }
    if (CAppItemServiceHost* pkHost = CAppItemServiceHost::Get())
        pkHost->ResetPortraitStage();
}

bool CAppItemServiceFrame::IsOpen() const
{
    return m_pkForm && m_pkForm->IsShow();
}

// Example for rule A on a 1024x768 screen with a form 300 high, an inventory 200 wide and offset
// 230: y is 768 - 300 - 230 = 238, the form sits at x 512 and the inventory at 312.
void CAppItemServiceFrame::Dock() const
{
    if (!m_pkForm)
        return;
    const std::int32_t iHalfWidth = UIObjectBase::GetScreenWidth() / 2;
    const std::int32_t iHeight = UIObjectBase::GetScreenHeight();
    const std::int32_t iInvenWidth = m_pkInventory ? m_pkInventory->GetSize().x : 0;
    if (m_pkSpec->m_eDock == eDockA)
    {
        const std::int32_t iY = iHeight - m_pkForm->GetSize().y - m_pkSpec->m_iDockOffset;
        m_pkForm->SetPos(static_cast<std::int16_t>(iHalfWidth), static_cast<std::int16_t>(iY));
        if (m_pkInventory)
            m_pkInventory->SetPos(static_cast<std::int16_t>(iHalfWidth - iInvenWidth), static_cast<std::int16_t>(iY));
        return;
    }
    // Without an inventory window its height counts as 0 and the form is placed from the screen's
    // bottom edge. With height 768 and an inventory 400 high, iE is 368, which puts the inventory
    // at y 226 and the form at 276.
    const std::int32_t iE = iHeight - (m_pkInventory ? m_pkInventory->GetSize().y : 0);
    if (m_pkInventory)
        m_pkInventory->SetPos(static_cast<std::int16_t>(iHalfWidth - iInvenWidth),
                              static_cast<std::int16_t>(iE - DOCK_B_INVENTORY_RISE));
    m_pkForm->SetPos(static_cast<std::int16_t>(iHalfWidth), static_cast<std::int16_t>(iE - DOCK_B_FORM_RISE));
}

void CAppItemServiceFrame::EnableOk(bool bEnable) const
{
    if (m_pkOk)
        m_pkOk->SetDisable(!bEnable);
}

bool CAppItemServiceFrame::IsOkEnabled() const
{
    return m_pkOk && !m_pkOk->IsDisable();
}

UIAniStateImage* CAppItemServiceFrame::GetFrame(std::int32_t iNumber) const
{
    return iNumber >= 1 && iNumber <= m_pkSpec->m_iFrameCount ? m_apkFrames[iNumber - 1] : nullptr;
}

void CAppItemServiceFrame::HideFrames() const
{
    for (UIAniStateImage* pkFrame : m_apkFrames)
        if (pkFrame)
            pkFrame->SetShow(false);
}

// A frame restarts at time 0 whenever it is shown; hiding it only clears its visibility.
void CAppItemServiceFrame::ShowFrame(std::int32_t iNumber, bool bShow) const
{
    UIAniStateImage* pkFrame = GetFrame(iNumber);
    if (!pkFrame)
        return;
    pkFrame->SetShow(bShow);
    if (bShow)
        pkFrame->Play(0.0f);
}
