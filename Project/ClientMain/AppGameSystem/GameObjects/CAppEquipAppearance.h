// CAppEquipAppearance: how a player character is dressed: the item shown in each of the 19 equipment slots with
// its visible flag, the active weapon set (the main-hand slot; the off hand is the next one), the 13 named part
// nodes of the body model (made under the model root where the model lacks them), and the hair and eye colours
// from the appearance tables. The part models and weapon attachment come with the rest of the avatar appearance.
//
// Owned by its user actor (made when the model is built). Main thread, or a loader thread under the global lock.
#pragma once

#include "NiRefPtr.h"

#include <cstdint>

class NiNode;

class CAppEquipAppearance
{
public:
    static constexpr int32_t SLOT_COUNT = 19;
    static constexpr int32_t PART_NODE_COUNT = 13;
    enum ePartNode
    {
        NODE_HAIR,
        NODE_FACE,
        NODE_UPPER,
        NODE_LOWER,
        NODE_GLOVE,
        NODE_SHOES,
        NODE_R_HAND,
        NODE_R_HAND_PISTOL,
        NODE_L_HAND,
        NODE_L_HAND_PISTOL,
        NODE_SHIELD,
        NODE_CARIAD,
        NODE_ROBE
    };

    CAppEquipAppearance();
    ~CAppEquipAppearance();
    CAppEquipAppearance(const CAppEquipAppearance&) = delete;
    CAppEquipAppearance& operator=(const CAppEquipAppearance&) = delete;

    // Finds the part nodes under the model root by name, making each missing one as an empty node under the root,
    // then refreshes the root. Null unbinds.
    void BindModel(NiNode* pkRoot, float fTime);
    // Null outside 0..12 or before a model is bound.
    NiNode* GetPartNode(int32_t iIndex) const;
    // The table colour on the hair ("hair:0" under the hair node gets a new material; without it the hair's first
    // child takes the colour on its own material) or on the eyes ("face:1", "face1:1" .. "face3:1" under the face
    // node, each a copy of its material). False, and nothing changes, for a class, sex or index outside the tables.
    bool SetHairColor(int32_t iClass, int32_t iSex, int32_t iColor);
    bool SetEyeColor(int32_t iClass, int32_t iSex, int32_t iColor);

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
    NiRefPtr<NiNode> m_spRoot;
    NiRefPtr<NiNode> m_aspPartNodes[PART_NODE_COUNT];
    Slot m_akSlots[SLOT_COUNT];
    int32_t m_iActiveSet = -1;
};
