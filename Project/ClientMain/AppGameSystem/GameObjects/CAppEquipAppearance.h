// CAppEquipAppearance: how a player character is dressed. It keeps the 13 named part nodes of the body model (made
// under the model root where the model lacks them), what is worn in each of the 18 equipment slots (item kind,
// index, upgrade state, model, table records, visible flag), the active weapon set (the main-hand slot 4, 6 or 8;
// its off hand is the next slot), and builds what shows: body parts, hair, face, head item, robe, weapons by
// weapon kind (which also sets the owner's weapon motion class) and the glow of upgraded weapons.
//
// Owned by its user actor (made when the model is built). Main thread, or a loader thread under the global lock.
// Every missing node, model or record ends an operation silently, leaving what was attached before.
#pragma once

#include "NiRefPtr.h"

#include <cstdint>

class CAppCommandBase;
class CAppUserActor;
class NiAVObject;
class NiNode;
struct CAppTableRecordHead;

class CAppEquipAppearance
{
public:
    static constexpr int32_t SLOT_COUNT = 18;
    static constexpr int32_t PART_NODE_COUNT = 13;
    static constexpr int32_t EMPTY_KIND = 48;
    static constexpr uint16_t EMPTY_INDEX = 0xFFFF;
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

    // Where a main-hand weapon of a weapon kind goes and the motion class it gives; null for an unknown kind.
    struct WeaponPlacement
    {
        int32_t m_iNode;
        const char* m_pcGlowFamily; // null: no glow
        int32_t m_iMotionClass;
    };
    static const WeaponPlacement* GetWeaponPlacement(int32_t iWeaponKind);
    // The glow file number of an upgrade level: 4-5 -> 1, 6-7 -> 2, 8 -> 3, 9 -> 4, 10 -> 5; 0 for no glow.
    static int32_t GetUpgradeFileNumber(int32_t iLevel);

    CAppEquipAppearance();
    ~CAppEquipAppearance();
    CAppEquipAppearance(const CAppEquipAppearance&) = delete;
    CAppEquipAppearance& operator=(const CAppEquipAppearance&) = delete;

    // The owner gives the class information, the weapon motion class and the attach points; may stay null.
    void SetOwner(CAppUserActor* pkOwner) { m_pkOwner = pkOwner; }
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
    // The body-part model's "hair" or "face" node into part node 0 or 1; false without that model.
    bool SetHairStyle(int32_t iClass, int32_t iSex, int32_t iStyle);
    // The face part: the body's eyelids take the new face's morph data, the face goes into part node 1 and the
    // owner's sequences bind their morph controllers again.
    bool SetFace(int32_t iClass, int32_t iSex, int32_t iFace);
    // Default part 0-5 (hair, face, upper, lower, glove, shoes) of the owner's class and sex, number 0.
    void SetDefaultPart(int32_t iPart);
    // The default face (number 1), hair (style 0), upper, lower, glove and shoes.
    void ResetDefaultBody();

    struct Slot
    {
        int32_t m_iKind = EMPTY_KIND;
        uint16_t m_usIndex = EMPTY_INDEX;
        uint16_t m_usState = 0; // high byte: upgrade level
        bool m_bVisible = true;
        NiRefPtr<NiAVObject> m_spModel;
        const CAppTableRecordHead* m_pkRecord = nullptr;
        const CAppTableRecordHead* m_pkResRecord = nullptr;
    };

    // Shows the model as the slot's item where the slot shows (head item, body parts, the active set's weapon and
    // off hand, robe), then records it. Slots outside 0..17 are ignored.
    void SetSlotItem(int32_t iSlot, int32_t iKind, int32_t iIndex, NiAVObject* pkModel, int32_t iState);
    void RemoveSlotItem(int32_t iSlot);
    // Main-hand slot 4, 6 or 8: its weapon and off hand are shown again (others only stored).
    void SelectWeaponSet(int32_t iMainHandSlot);
    int32_t GetActiveWeaponSet() const { return m_iActiveSet; }
    // The active set's weapon has that weapon kind.
    bool IsActiveWeaponKind(int32_t iWeaponKind) const;
    // Null outside 0..17.
    const Slot* GetSlot(int32_t iSlot) const { return iSlot >= 0 && iSlot < SLOT_COUNT ? &m_akSlots[iSlot] : nullptr; }
    bool HasItem(int32_t iSlot) const { return GetSlot(iSlot) && GetSlot(iSlot)->m_usIndex != EMPTY_INDEX; }
    void SetSlotVisible(int32_t iSlot, bool bVisible);
    void SetSlotState(int32_t iSlot, uint16_t usState);
    bool IsRobeHidingBody() const { return m_bRobeHidesBody; }

    // Loads the slot's item again in the background: the local player's to lane 0 of the command queue, anyone
    // else's to the low lane of the object command queue; the slot index is forgotten until the command runs. An
    // empty slot (or one outside 0..17) takes the default part at once.
    void QueueSlotReload(uint32_t uiActorID, int32_t iPartKind, int32_t iSex, int32_t iSlot, int32_t iClassIndex,
                         int32_t iDefaultPart);
    // Part nodes 6 to 11 take |scale|.
    void SetHandNodeScale(float fScale);
    // The glow of a glow family ("sword", "shild", ...) for an upgrade level on a weapon node; a level without a
    // glow file removes it.
    void SetUpgradeEffect(NiNode* pkWeapon, const char* pcFamily, int32_t iLevel);
    void RemoveUpgradeEffect(NiNode* pkWeapon);

private:
    // Moves the source's geometry (or its first level-of-detail node) and texture effects into the destination
    // part node, in the source's frame, with an optional effect node hung under the body node its parent names.
    void AttachPart(NiNode* pkSource, NiNode* pkDestination, NiAVObject* pkEffect);
    void AttachNamedPart(NiAVObject* pkModel, int32_t iPartNode);
    void AttachWeapon(int32_t iSlot);
    void ClearWeaponNodes();
    void ApplyRobe(NiAVObject* pkModel);
    void TakeOffRobe();
    void ApplyHeadItem(NiAVObject* pkModel);
    void RestoreHair();
    void UpdateNode(NiNode* pkNode);
    NiNode* FindBodyNode(const char* pcName) const;
    // The body's eyelid meshes take the name and morph data of the face model's eyelids.
    void CopyEyelidMorphs(NiAVObject* pkFaceModel);
    int32_t ClassIndex() const;
    int32_t Sex() const;
    uint32_t LooksWord() const;

    NiRefPtr<NiNode> m_spRoot;
    NiRefPtr<NiNode> m_aspPartNodes[PART_NODE_COUNT];
    CAppUserActor* m_pkOwner = nullptr;
    Slot m_akSlots[SLOT_COUNT];
    int32_t m_iActiveSet = 4;
    bool m_bRobeHidesBody = false;
};
