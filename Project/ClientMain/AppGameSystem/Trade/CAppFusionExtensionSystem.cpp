/*
 * Carries a one-slot attempt from choosing an item to sending its request. Open stores the
 * ticket's serial, PlaceFromBag checks an item and hands it to SetSlot, and StartAnimation arms a
 * countdown that Update advances until SendRequest writes out m_kRequest. The busy flag ties these
 * steps together: while it is set the slot can be neither filled nor emptied, so code that ends an
 * attempt has to clear it before calling RemoveSlot.
 */
#include "CAppFusionExtensionSystem.h"

#include <string>
#include <vector>

#include "CAppFuseOptionSystem.h"
#include "CAppIconData.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemServiceHost.h"

namespace
{
void ExtensionMessage(const char* pcKey, const std::vector<std::string>& kArgs = {})
{
    if (CAppItemServiceHost* pkHost = CAppItemServiceHost::Get())
        pkHost->ShowMessage(pcKey, kArgs);
}
} // namespace

void CAppFusionExtensionRequest::Write(std::uint8_t (&aucOut)[SIZE]) const
{
    // The position goes out as two 16-bit halves, low half first: bag position 18 becomes the
    // bytes 18, 0, 0, 0.
    const std::uint32_t uiPosition = static_cast<std::uint32_t>(m_iPosition);
    PutRequestU16(aucOut, static_cast<std::uint16_t>(uiPosition));
    PutRequestU16(aucOut + 2, static_cast<std::uint16_t>(uiPosition >> 16));
    PutRequestU16(aucOut + 4, m_usSerial);
    PutRequestU16(aucOut + 6, m_usTicket);
}

CAppFusionExtensionSystem* CAppFusionExtensionSystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppFusionExtensionSystem;
    return ms_pkInstance;
}

CAppFusionExtensionSystem::CAppFusionExtensionSystem() : m_kFrame(CAppItemServiceFrame::eFusionExtension)
{
    if (CAppDataItem* pkList = m_kItems.Add(ICON_LIST, eICONLIST))
    {
        m_pkIcons = static_cast<CAppIconListData*>(pkList);
        m_pkIcons->SetSize(1);
    }
}

CAppFusionExtensionSystem::~CAppFusionExtensionSystem()
{
    Close();
}

bool CAppFusionExtensionSystem::Open(const CAppItemBase& kTicket)
{
    if (!m_kFrame.Open())
        return false;
    m_kFrame.EnableOk(false);
    m_ucOpen = 1;
    m_ucBusy = 0;
    m_kFrame.HideFrames();
    m_kRequest.m_usTicket = kTicket.GetSerial();
    return true;
}

void CAppFusionExtensionSystem::Close()
{
    // A zero duration stops Update, so a countdown cut short by closing sends no request.
    m_fDuration = 0.0f;
    if (!m_ucOpen)
        return;
    // RemoveSlot does nothing while busy or closed, so busy is cleared before it and m_ucOpen
    // after it. In another order a bag item would keep its in-use mark.
    m_ucBusy = 0;
    RemoveSlot(0);
    m_ucOpen = 0;
    m_kFrame.Close();
}

CAppItemBase* CAppFusionExtensionSystem::GetItem() const
{
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    return m_usItem != NO_SERIAL && pkInven ? pkInven->FindItemBySerial(m_usItem) : nullptr;
}

void CAppFusionExtensionSystem::PlaceFromBag(std::int32_t iIndex, std::int32_t iSlot, bool bFromBag)
{
    if (m_ucBusy || !m_ucOpen || !m_pkIcons)
        return;
    CAppItemBase* pkItem = CAppItemServiceFrame::FindGivenItem(iIndex, bFromBag);
    if (!pkItem || !CheckItem(pkItem))
        return;
    if (iSlot != 0 && iSlot != ANY_SLOT)
        return ExtensionMessage("ITEMUPGRADE_WRONG_SLOT", {pkItem->GetName() ? pkItem->GetName() : ""});
    SetSlot(pkItem, bFromBag);
}

bool CAppFusionExtensionSystem::CheckItem(const CAppItemBase* pkItem)
{
    if (!pkItem)
        return false;
    if (!CAppFuseOptionSystem::CanFuse(pkItem) || pkItem->GetFusionOptionCount() < 1)
    {
        ExtensionMessage("FUSION_IMPOSSIBLE");
        return false;
    }
    return true;
}

void CAppFusionExtensionSystem::SetSlot(CAppItemBase* pkItem, bool bFromBag)
{
    // The icon is made before the old item is removed, so a failure here leaves the slot as it
    // was.
    CAppIconData* pkIcon = pkItem->CreateIcon();
    if (!pkIcon)
        return;
    RemoveSlot(0);
    m_usItem = pkItem->GetSerial();
    m_bFromBag = bFromBag;
    // Worn items get no mark. m_bFromBag remembers the difference, so RemoveSlot releases a mark
    // just where one was set.
    if (bFromBag)
        CAppInventorySystem::GetInstance()->MarkInUse(SERVICE, m_usItem);
    pkIcon->SetIconIndex(1);
    const std::uint8_t* pucSeal = pkItem->GetSealOptionCount() > 0 ? pkItem->GetSealOption(0) : nullptr;
    if (pucSeal && pucSeal[0] == 0xFF && pucSeal[1] == 0xFF)
        pkIcon->SetOutline(true);
    if (!m_pkIcons->SetAt(0, pkIcon))
        delete pkIcon;
    // RemoveSlot has just reset the request's serial to NO_SERIAL, so a real serial differs here
    // and the position is renewed along with it.
    if (m_kRequest.m_usSerial != m_usItem)
    {
        m_kRequest.m_usSerial = m_usItem;
        m_kRequest.m_iPosition = bFromBag ? BAG_POSITION : pkItem->GetParts();
    }
    m_kFrame.EnableOk(m_kRequest.m_usSerial != NO_SERIAL && pkItem->GetFusionOptionCount() >= 1);
}

void CAppFusionExtensionSystem::RemoveSlot(std::int32_t iSlot)
{
    if (m_ucBusy || !m_ucOpen || iSlot != 0)
        return;
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    if (m_usItem != NO_SERIAL && m_bFromBag && pkInven)
        pkInven->UnmarkInUse(SERVICE, m_usItem);
    m_usItem = NO_SERIAL;
    m_bFromBag = false;
    m_kRequest.m_usSerial = NO_SERIAL;
    m_kFrame.EnableOk(false);
    if (m_pkIcons)
        m_pkIcons->RemoveAt(0);
}

void CAppFusionExtensionSystem::StartAnimation(float fSeconds)
{
    m_fDuration = fSeconds;
    m_fInterval = fSeconds / FRAME_COUNT;
    m_fElapsed = 0.0f;
    m_fSinceFrame = 0.0f;
    m_iNextFrame = 0;
    m_ucBusy = 1;
    m_kFrame.HideFrames();
}

void CAppFusionExtensionSystem::Update(float fDeltaTime)
{
    if (m_fDuration <= 0.0f)
        return;
    m_fElapsed += fDeltaTime;
    m_fSinceFrame += fDeltaTime;
    // One call shows at most one frame and drops the overshoot: at an interval of 0.2 s, a delta
    // of 0.5 s shows one frame and counting restarts from 0.
    if (m_fInterval <= m_fSinceFrame)
    {
        m_fSinceFrame = 0.0f;
        if (m_iNextFrame < FRAME_COUNT)
        {
            m_kFrame.ShowFrame(m_iNextFrame + 1, true);
            ++m_iNextFrame;
            if (CAppItemServiceHost* pkHost = CAppItemServiceHost::Get())
                pkHost->PlaySound(TICK_SOUND);
        }
    }
    if (m_fElapsed > m_fDuration + SEND_DELAY)
    {
        // Cleared before sending, so the next Update returns at once instead of sending a second
        // request.
        m_fDuration = 0.0f;
        m_fElapsed = 0.0f;
        // Busy stays set until the answer.
        SendRequest();
    }
}

void CAppFusionExtensionSystem::SendRequest()
{
    // The item is looked up again by serial because it was chosen before the countdown and may
    // have changed since.
    const CAppItemBase* pkItem = GetItem();
    CAppItemServiceHost* pkHost = CAppItemServiceHost::Get();
    if (m_kRequest.m_usSerial == NO_SERIAL || !pkItem || pkItem->GetFusionOptionCount() < 1)
    {
        ExtensionMessage("ITEMSEAL_NOT_READY");
        // Nothing goes out, so no answer will end the attempt.
        m_ucBusy = 0;
        return;
    }
    std::uint8_t aucRequest[CAppFusionExtensionRequest::SIZE];
    m_kRequest.Write(aucRequest);
    // A failed send brings no answer, so busy is released here. After a successful send it stays
    // set and keeps the slot fixed.
    if (!pkHost || !pkHost->SendFusionExtension(aucRequest))
        m_ucBusy = 0;
}

void CAppFusionExtensionSystem::SetTarget(const CAppItemBase& kItem)
{
    m_kRequest.m_usSerial = kItem.GetSerial();
    m_kRequest.m_usTicket = NO_SERIAL;
    m_kFrame.EnableOk(false);
}
