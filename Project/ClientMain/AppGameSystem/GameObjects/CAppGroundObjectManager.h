// CAppGroundObjectManager: owns the items lying on the ground of the current map in its group "GroundObjectRoot",
// gives each item its model when the server sends the item's look, and keeps the ground-item dummy ("g_dummy.nif"
// of the ground-item folder) that weapons and armour are mounted on: knives and guns centred on "g_arms", shields
// centred on "g_arms_s" (both scaled 0.7), everything else on "g_armor". Placed models turn by 0.05 radians each,
// wrapping at a full turn.
//
// Created on first use; a missing dummy file shows one message box then and every mount attaches the model
// directly (as money is). Main thread; the group's add takes the global lock.
#pragma once

#include "AppSingletonBase.h"
#include "CAppObjectGroup.h"
#include "NiRefPtr.h"

class CAppGroundObject;
class NiAVObject;

class CAppGroundObjectManager : public AppSingletonBase<CAppGroundObjectManager>
{
public:
    static constexpr float YAW_STEP = 0.05f;
    static constexpr float FULL_TURN = 6.2831855f;

    ~CAppGroundObjectManager() override;
    static CAppGroundObjectManager* GetInstance();

    // The group's root goes under the scene's node.
    void AttachToScene(NiNode* pkSceneNode);
    // The group adds the object (false when its id is held) and its node goes under the root.
    bool Add(CAppObjectBase* pkObject) { return m_kGroup.Add(pkObject); }
    CAppObjectBase* Find(AppObjectID uiObjectID) const { return m_kGroup.Find(uiObjectID); }
    void Update(float fTime, float fElapsed) { m_kGroup.Update(fTime, fElapsed); }
    // Unregisters the id (held or not), then detaches and deletes a held object; always true.
    bool RemoveObject(AppObjectID uiObjectID);
    void RemoveAll() { m_kGroup.Clear(); }
    // The server's look of an item: money attached directly, anything else placed on the dummy. An id not held
    // is ignored.
    void UpdateItemVisual(AppObjectID uiObjectID, int32_t iItemKind, uint16_t usItemIndex, bool bMoney);
    // The server's drop message: kind 255 (as drop entries mark money) or a money amount shows the money model.
    void ApplyDropItemInfo(AppObjectID uiObjectID, int32_t iItemKind, uint16_t usItemIndex, uint32_t uiMoney);
    // A dropped item lying at the position: held, under the root and registered. Null when the id is held already.
    CAppGroundObject* CreateDropItem(AppObjectID uiObjectID, const NiVector3& kPosition);
    // The item's model turned by the next yaw step, named "GroundModel", mounted on a dummy clone when asked.
    void PlaceItemModel(CAppGroundObject* pkObject, int32_t iItemKind, uint16_t usItemIndex, bool bUseDummy);
    // A dummy clone with the model on the attach node of its item kind; the model itself when there is no dummy or
    // the dummy lacks that node.
    NiRefPtr<NiAVObject> MountModel(NiAVObject* pkModel, int32_t iItemKind);
    NiRefPtr<NiAVObject> CloneDummy() const;
    bool HasDummy() const { return m_spDummy != nullptr; }
    float GetYaw() const { return m_fYaw; }
    CAppObjectGroup* GetGroup() { return &m_kGroup; }

    // The current scene lights the node with its nearest point light (dungeons).
    static void AttachPointLight(NiAVObject* pkNode);

private:
    CAppGroundObjectManager();
    void LoadGroundItemDummy();

    CAppObjectGroup m_kGroup;
    NiRefPtr<NiAVObject> m_spDummy;
    float m_fYaw = 0.0f;
};
