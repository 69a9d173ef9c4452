// CAppGroundObject: an item lying on the ground (drop or loot item). Its scene node carries the item's model, its
// head display the item's name 30 units above the node. It is picked through the fixed 25-unit cube built when it
// is first placed. Main thread, or a loader thread under the global lock.
#pragma once

#include "CAppObjectBase.h"

class NiAVObject;

class CAppGroundObject : public CAppObjectBase
{
    NiDeclareTypeRecord(CAppGroundObject, CAppObjectBase)

public:
    static constexpr int32_t NO_ITEM = 255;

    CAppGroundObject(AppObjectID uiObjectID, int32_t iTableType) : CAppObjectBase(uiObjectID, iTableType) {}

    // Places the object; the first placing also builds its pick cube on the scene node.
    int32_t SetupAt(const NiVector3& kPosition) override;
    // Only for an item the data tables can name (else a log line and no display).
    void CreateHeadInfo() override;
    // The node's local translation raised by 30.
    NiVector3 GetHeadPosition() const override;

    // The model goes under the object's node; the item kind and index are kept.
    void AttachModel(NiAVObject* pkModel, int32_t iItemKind, uint16_t usItemIndex);
    // Moves a directly attached model ("GroundModel") onto a clone of the ground-item dummy; nothing when it is
    // already mounted ("g_Dummy01" below the node) or there is no such model.
    void MountOnDummy();
    int32_t GetItemKind() const { return m_iItemKind; }
    uint16_t GetItemIndex() const { return m_usItemIndex; }

private:
    int32_t m_iItemKind = NO_ITEM;
    uint16_t m_usItemIndex = 0;
};
