// CAppEquipAppearance: how a player character is dressed: the item shown in each of the 19 equipment slots with
// its visible flag, and the active weapon set (the main-hand slot; the off hand is the next one). In this form it
// keeps the slot records and flags that the user actor sets; the part models, colour tables and morphs come with
// the avatar appearance.
//
// Owned by its user actor (made when the model is built). Main thread, or a loader thread under the global lock.
#pragma once

#include <cstdint>

class CAppEquipAppearance
{
public:
    static constexpr int32_t SLOT_COUNT = 19;

    struct Slot
    {
        int32_t m_iKind = -1;
        int32_t m_iIndex = -1;
        int32_t m_iModel = 0;
        int32_t m_iState = 0;
        bool m_bVisible = true;
    };

    void SetSlotItem(int32_t iSlot, int32_t iKind, int32_t iIndex, int32_t iModel, int32_t iState);
    void RemoveSlotItem(int32_t iSlot);
    void SetSlotVisible(int32_t iSlot, bool bVisible);
    // Null outside 0..18.
    const Slot* GetSlot(int32_t iSlot) const { return iSlot >= 0 && iSlot < SLOT_COUNT ? &m_akSlots[iSlot] : nullptr; }
    bool HasItem(int32_t iSlot) const { return GetSlot(iSlot) && GetSlot(iSlot)->m_iKind >= 0; }
    void SetActiveWeaponSet(int32_t iSlot) { m_iActiveSet = iSlot; }
    int32_t GetActiveWeaponSet() const { return m_iActiveSet; }
    void ResetDefaultBody();

private:
    Slot m_akSlots[SLOT_COUNT];
    int32_t m_iActiveSet = -1;
};
