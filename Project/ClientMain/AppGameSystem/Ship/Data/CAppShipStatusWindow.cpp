/*
 * Keeps the fleet's slot table: a ship record and a shown flag per slot, the number of opened
 * slots and the selected slot. Records are created and looked up against the fixed table of ten,
 * not the opened count, so a slot that is not open yet can already hold one. A gauge value goes
 * into the ship's record here and then on to the display methods, which write the data items for
 * the selected slot. A ship has to be created before it can be shown or selected.
 */
#include "CAppShipStatusWindow.h"

#include "CAppShipObject.h"

namespace
{
bool IsShipSlot(int32_t iSlot)
{
    return iSlot >= 0 && iSlot < CAppShipStatusWindow::SLOT_COUNT;
}
} // namespace

CAppShipStatusWindow::CAppShipStatusWindow()
{
    // Set here because GetInstance drops the result of its new and returns this pointer.
    ms_pkInstance = this;
    CreateDataItems();
}

CAppShipStatusWindow::~CAppShipStatusWindow() = default;

CAppShipStatusWindow* CAppShipStatusWindow::GetInstance()
{
    if (!ms_pkInstance)
        new CAppShipStatusWindow();
    return ms_pkInstance;
}

int32_t CAppShipStatusWindow::OpenNextSlot()
{
    if (m_iOpenSlots < SLOT_COUNT)
        ++m_iOpenSlots;
    return m_iOpenSlots;
}

void CAppShipStatusWindow::ResetSlots(int32_t iOpenSlots)
{
    for (int32_t i = 0; i < SLOT_COUNT; ++i)
        RemoveShip(i);
    m_ucSelected = NO_SLOT;
    // Clamped to the table size, since the counting loops index the table up to this number: -3
    // gives 0, 12 gives 10.
    m_iOpenSlots = iOpenSlots < 0 ? 0 : (iOpenSlots > SLOT_COUNT ? SLOT_COUNT : iOpenSlots);
}

CAppShipData* CAppShipStatusWindow::GetOrCreateShip(int32_t iSlot)
{
    if (!IsShipSlot(iSlot))
        return nullptr;
    if (!m_aspShips[iSlot])
    {
        m_aspShips[iSlot] = new CAppShipData;
        m_aspShips[iSlot]->SetSlotIndex(static_cast<uint8_t>(iSlot));
    }
    return m_aspShips[iSlot];
}

CAppShipData* CAppShipStatusWindow::GetShip(int32_t iSlot) const
{
    return IsShipSlot(iSlot) ? static_cast<CAppShipData*>(m_aspShips[iSlot]) : nullptr;
}

void CAppShipStatusWindow::ShowShip(int32_t iSlot)
{
    if (IsShipSlot(iSlot) && m_aspShips[iSlot])
        m_abShown[iSlot] = true;
}

void CAppShipStatusWindow::RemoveShip(int32_t iSlot)
{
    if (!IsShipSlot(iSlot))
        return;
    m_aspShips[iSlot] = nullptr;
    m_abShown[iSlot] = false;
    // NO_SLOT is 255, so it can't equal a checked slot number.
    if (m_ucSelected == iSlot)
        m_ucSelected = NO_SLOT;
}

bool CAppShipStatusWindow::IsShown(int32_t iSlot) const
{
    return IsShipSlot(iSlot) && m_abShown[iSlot];
}

void CAppShipStatusWindow::ShowFirstShip()
{
    m_ucSelected = NO_SLOT;
    for (int32_t i = 0; i < SLOT_COUNT; ++i)
        if (m_aspShips[i] && m_abShown[i])
        {
            m_ucSelected = static_cast<uint8_t>(i);
            return;
        }
}

void CAppShipStatusWindow::SelectShip(int32_t iSlot)
{
    if (IsShipSlot(iSlot) && m_aspShips[iSlot])
        m_ucSelected = static_cast<uint8_t>(iSlot);
}

bool CAppShipStatusWindow::HasShipWithHull() const
{
    for (const NiRefPtr<CAppShipData>& spShip : m_aspShips)
        if (spShip && spShip->GetPartItem(0) != CAppShipData::EMPTY_ITEM)
            return true;
    return false;
}

void CAppShipStatusWindow::SetCurrentDurability(int32_t iSlot, int32_t iValue)
{
    // Written directly as well, because SetDurability returns early when the slot is not open or
    // no ship is selected; the record then still has the value.
    if (CAppShipData* pkShip = GetShip(iSlot))
        pkShip->SetCurDurability(iValue);
    SetDurability(iSlot, iValue);
}

void CAppShipStatusWindow::SetRPDurability(int32_t iSlot, int32_t iValue)
{
    if (CAppShipData* pkShip = GetShip(iSlot))
        pkShip->SetRPDurability(iValue);
    SetRepairPoints(iSlot, iValue);
}

void CAppShipStatusWindow::SetMaxDurability(int32_t iSlot, int32_t iValue)
{
    if (CAppShipData* pkShip = GetShip(iSlot))
        pkShip->SetMaxDurability(iValue);
    // SetShownMaxDurability works on the selected ship whatever the slot, so other slots stop at
    // their record.
    if (iSlot == m_ucSelected)
        SetShownMaxDurability(iValue);
}

void CAppShipStatusWindow::ClearGauges()
{
    if (CAppShipData* pkShip = GetCurrentShip())
    {
        pkShip->SetCurDurability(0);
        pkShip->SetCurEnergy(0);
    }
}

void CAppShipStatusWindow::EquipPart(int32_t iSlot, uint16_t usSerial)
{
    if (GetShip(iSlot))
        m_kFittedSerials.push_back(usSerial);
}

void CAppShipStatusWindow::DisjointPart(int32_t iSlot, uint16_t, uint16_t, uint16_t, int32_t iPartSlot)
{
    if (CAppShipData* pkShip = GetShip(iSlot))
    {
        pkShip->SetPartItem(iPartSlot, CAppShipData::EMPTY_ITEM);
        pkShip->SetPartKey(iPartSlot, CAppShipData::EMPTY_ITEM);
    }
}

CAppIconData* CAppShipStatusWindow::CreateSlotIcon(int32_t iSlot) const
{
    // A new slot object starts locked and SetShipData opens it. With three open slots, slot 3
    // stays locked, while slot 2 without a ship gets a null record and so the empty icon.
    CAppShipObject kSlot;
    if (iSlot >= 0 && iSlot < m_iOpenSlots)
        kSlot.SetShipData(IsSlotWithoutShip(iSlot) ? nullptr : GetShip(iSlot));
    return kSlot.CreateIcon();
}
