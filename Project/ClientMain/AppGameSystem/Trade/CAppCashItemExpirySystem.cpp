/*
 * Two paths run through this code. Before the end, ScheduleWarning asks ComputeWarning for the
 * next step still ahead of a slot's item and hands a named timer to the timer manager, where the
 * name built from storage and slot is what lets CancelWarning find it again. After the end,
 * ShowExpiryNotice copies what it needs from the item into a notice, has the client open a form
 * for it and keeps it in m_kNotices until CloseExpiryNotice is called with its id. Both paths find
 * items through the inventory and reach the client through the shared services pointer, which may
 * be null.
 */
#include "CAppCashItemExpirySystem.h"

#include <cstdio>

#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemDateServices.h"
#include "CAppItemDateWarningTimer.h"
#include "CTimerCommandMgr.h"

CAppCashItemExpirySystem* CAppCashItemExpirySystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppCashItemExpirySystem;
    return ms_pkInstance;
}

CAppCashItemExpirySystem::CAppCashItemExpirySystem() = default;

CAppCashItemExpirySystem::~CAppCashItemExpirySystem()
{
    // Each call erases the entry it is given, so the loop takes the first one afresh every time;
    // an iterator kept across the call would be invalid. Closing this way also takes down the
    // client's form for each notice still open.
    while (!m_kNotices.empty())
        CloseExpiryNotice(m_kNotices.begin()->first);
}

// The range of a slot depends on its storage, so each storage checks its own limit before the
// inventory is asked. A missing inventory, another storage and a slot out of range all give null,
// which callers treat as no item.
const CAppItemBase* CAppCashItemExpirySystem::SlotItem(std::int32_t iStorage, std::uint16_t usSlot)
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    if (!pkInventory)
        return nullptr;
    if (iStorage == 0 && usSlot < CAppInventorySystem::BAG_SLOT_CNT)
        return pkInventory->GetBagItem(usSlot);
    if (iStorage == 1 && usSlot < CAppInventorySystem::EQUIP_SLOT_CNT)
        return pkInventory->GetEquipItem(usSlot);
    return nullptr;
}

float CAppCashItemExpirySystem::ComputeWarning(std::int32_t iStorage, std::uint16_t usSlot,
                                               std::string& kTimeText) const
{
    kTimeText.clear();
    const CAppItemBase* pkItem = SlotItem(iStorage, usSlot);
    if (!pkItem || pkItem->GetExpiryTime() == 0 || pkItem->GetExpiryTime() == -1)
        return 0.0f;
    // Widened to 64 bits before the subtraction; the result is negative once the item's time is
    // over, and then no step matches.
    const std::int64_t iLeft = std::int64_t(pkItem->GetExpiryTime()) - CAppItemBase::Now();
    struct Step
    {
        // Seconds that must be left when the warning shows; the amount and unit beside it are the
        // same time in words, so the three have to be changed together.
        std::int64_t m_iAbove;
        std::int32_t m_iAmount;
        const char* m_pcUnit;
    };
    // Each warning says how much is left at the moment it shows.
    static const Step s_akSteps[] = {{21600, 6, "ITEMDATE_HOUR"},
                                     {10800, 3, "ITEMDATE_HOUR"},
                                     {3600, 1, "ITEMDATE_HOUR"},
                                     {1800, 30, "MINUTE"},
                                     {600, 10, "MINUTE"}};
    // The steps run from longest to shortest, so the first one below the time left is the next to
    // come. With 12000 seconds left, 21600 is passed over and 10800 matches: the text says 3 hours
    // and the delay is 1200.
    for (const Step& kStep : s_akSteps)
    {
        // A time left equal to a step counts as past it, which keeps a found delay above 0, the
        // value that means no warning. With exactly 10800 left the 1 hour step is taken, 7200
        // seconds away.
        if (iLeft <= kStep.m_iAbove)
            continue;
        const std::string kUnit = ms_pkServices ? ms_pkServices->GetText(kStep.m_pcUnit) : kStep.m_pcUnit;
        kTimeText = std::to_string(kStep.m_iAmount) + " " + kUnit;
        return static_cast<float>(iLeft - kStep.m_iAbove);
    }
    return 0.0f;
}

bool CAppCashItemExpirySystem::ScheduleWarning(std::int32_t iStorage, std::uint16_t usSlot)
{
    const CAppItemBase* pkItem = SlotItem(iStorage, usSlot);
    if (!pkItem || !ms_pkServices)
        return false;
    std::string kText;
    const float fDelay = ComputeWarning(iStorage, usSlot, kText);
    // The delay, not the text, tells whether a warning is due; leaving here means no timer is made
    // for an item without a step ahead.
    if (fDelay <= 0.0f)
        return false;
    const std::string kName = CAppItemDateWarningTimer::TimerName(iStorage, usSlot);
    // One warning a slot: scheduling again (the item placed, then its time learnt) replaces the one running.
    CancelWarning(iStorage, usSlot);
    // A full timer manager deletes the warning; the slot then goes unwarned.
    CTimerCommandMgr::GetInstance()->Add(
        new CAppItemDateWarningTimer(iStorage, usSlot, pkItem->GetName() ? pkItem->GetName() : "", kText),
        kName.c_str(), ms_pkServices->GetClientTime(), fDelay);
    return true;
}

void CAppCashItemExpirySystem::CancelWarning(std::int32_t iStorage, std::uint16_t usSlot)
{
    // The manager is only looked up, not created, since without one there is no timer to remove.
    // The name must come from the same TimerName call that ScheduleWarning uses, or the running
    // timer would not be found.
    if (CTimerCommandMgr* pkTimers = CTimerCommandMgr::GetInstancePointer())
        pkTimers->Remove(CAppItemDateWarningTimer::TimerName(iStorage, usSlot).c_str());
}

std::int32_t CAppCashItemExpirySystem::ShowExpiryNotice(std::uint16_t usSerial)
{
    auto pkNotice = std::make_unique<CAppItemDateNotice>();
    pkNotice->m_iID = ++m_iLastID;
    std::int32_t iX = 0, iY = 0, iWidth = 0, iHeight = 0, iScreenW = 0, iScreenH = 0;
    if (ms_pkServices)
    {
        ms_pkServices->GetNoticeTemplateRect(iX, iY, iWidth, iHeight);
        ms_pkServices->GetScreenSize(iScreenW, iScreenH);
    }
    // Each open notice moves the next one by (10, 20), pulled back inside the right and bottom edges.
    const std::int32_t iOpen = static_cast<std::int32_t>(m_kNotices.size());
    // With the template at (100, 80) and two notices open, the place is (120, 120). If the form is
    // 300 wide on a screen of 400, its right edge at 420 is too far and x becomes 100.
    std::int32_t iPlaceX = static_cast<std::int16_t>(iX + 10 * iOpen);
    std::int32_t iPlaceY = static_cast<std::int16_t>(iY + 20 * iOpen);
    if (iPlaceX + iWidth > iScreenW)
        iPlaceX = iScreenW - iWidth;
    if (iPlaceY + iHeight > iScreenH)
        iPlaceY = iScreenH - iHeight;
    pkNotice->m_iX = iPlaceX;
    pkNotice->m_iY = iPlaceY;
    pkNotice->m_iWidth = iWidth;
    pkNotice->m_iHeight = iHeight;
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    // The item's data is copied, so the notice does not depend on the item once this returns. For
    // an unknown serial the notice still opens, with its item fields left at their defaults.
    if (const CAppItemBase* pkItem = pkInventory ? pkInventory->FindItemBySerial(usSerial) : nullptr)
    {
        pkNotice->m_bHasItem = true;
        pkNotice->m_iItemType = pkItem->GetItemType();
        pkNotice->m_usItemIndex = pkItem->GetItemIndex();
        const char* pcCode = pkItem->GetItemCode();
        pkNotice->m_kItemCode = pcCode ? pcCode : "";
        pkNotice->m_kItemName = pkItem->GetName() ? pkItem->GetName() : "";
        pkNotice->m_iExpiryTime = pkItem->GetExpiryTime();
    }
    const std::int32_t iID = pkNotice->m_iID;
    // The form is opened before the notice goes into the map because the move leaves pkNotice
    // null; the id was copied out beforehand for the same reason.
    if (ms_pkServices)
        ms_pkServices->OpenNoticeForm(*pkNotice);
    m_kNotices[iID] = std::move(pkNotice);
    return iID;
}

void CAppCashItemExpirySystem::CloseExpiryNotice(std::int32_t iID)
{
    auto kIt = m_kNotices.find(iID);
    if (kIt == m_kNotices.end())
        return;
    // The entry goes before the form is closed, so a further call for the same id during the close
    // finds nothing and returns.
    m_kNotices.erase(kIt);
    if (ms_pkServices)
        ms_pkServices->CloseNoticeForm(iID);
}

const CAppItemDateNotice* CAppCashItemExpirySystem::FindNotice(std::int32_t iID) const
{
    auto kIt = m_kNotices.find(iID);
    return kIt == m_kNotices.end() ? nullptr : kIt->second.get();
}
