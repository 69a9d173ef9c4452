#include "CAppEquipAppearance.h"

void CAppEquipAppearance::SetSlotItem(int32_t iSlot, int32_t iKind, int32_t iIndex, int32_t iModel, int32_t iState)
{
    if (iSlot < 0 || iSlot >= SLOT_COUNT)
        return;
    Slot& kSlot = m_akSlots[iSlot];
    kSlot.m_iKind = iKind;
    kSlot.m_iIndex = iIndex;
    kSlot.m_iModel = iModel;
    kSlot.m_iState = iState;
}

void CAppEquipAppearance::RemoveSlotItem(int32_t iSlot)
{
    if (iSlot >= 0 && iSlot < SLOT_COUNT)
        m_akSlots[iSlot] = Slot{-1, -1, 0, 0, m_akSlots[iSlot].m_bVisible};
}

void CAppEquipAppearance::SetSlotVisible(int32_t iSlot, bool bVisible)
{
    if (iSlot >= 0 && iSlot < SLOT_COUNT)
        m_akSlots[iSlot].m_bVisible = bVisible;
}

void CAppEquipAppearance::ResetDefaultBody()
{
    for (Slot& kSlot : m_akSlots)
        kSlot = Slot();
}
