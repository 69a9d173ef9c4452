// NiSwitchNode: a node that shows exactly one child, the active one.
//
// With update-only-active set (the default) the update passes touch only the active child; every pass bumps an
// update stamp and each child slot remembers the stamp of its last update, so a child that becomes active later
// is brought up to date once, lazily, before it is culled or its bound is used. The active index is written by
// the application or, for LOD nodes, chosen at cull time. Main thread.
#pragma once

#include "NiNode.h"
#include "NiTArray.h"

#include <cstdint>

class NiSwitchNode : public NiNode
{
    NiDeclareTypeRecord(NiSwitchNode, NiNode)

public:
    enum : std::uint16_t
    {
        UPDATE_ONLY_ACTIVE_MASK = 0x0001,
        UPDATE_CONTROLLERS_MASK = 0x0002,
    };

    NiSwitchNode();
    ~NiSwitchNode() override;

    // The active child's index, -1 for none.
    int GetIndex() const { return m_iIndex; }
    void SetIndex(int iIndex) { m_iIndex = iIndex; }
    // The active child, null for none.
    NiAVObject* GetActiveChild() const { return m_iIndex < 0 ? nullptr : GetAt(static_cast<unsigned int>(m_iIndex)); }

    bool GetUpdateOnlyActiveChild() const { return (m_usSwitchFlags & UPDATE_ONLY_ACTIVE_MASK) != 0; }
    void SetUpdateOnlyActiveChild(bool bSet)
    {
        m_usSwitchFlags = static_cast<std::uint16_t>(bSet ? (m_usSwitchFlags | UPDATE_ONLY_ACTIVE_MASK)
                                                          : (m_usSwitchFlags & ~UPDATE_ONLY_ACTIVE_MASK));
    }
    std::uint16_t GetSwitchFlags() const { return m_usSwitchFlags; }

    // Debug read-back of the lazy-update bookkeeping.
    std::uint32_t GetUpdateStamp() const { return m_uiUpdateStamp; }
    // The stamp of the child slot's last update, 0 when never (or beyond the stamp array).
    std::uint32_t GetChildUpdateStamp(unsigned int uiIndex) const;
    float GetLastUpdateTime() const { return m_fLastUpdateTime; }

    // --- NiNode children ---
    void AddChildNode(NiAVObject* pkChild, bool bFirstFree = false) override;
    NiRefPtr<NiAVObject> RemoveChildNode(NiAVObject* pkChild) override;
    NiRefPtr<NiAVObject> RemoveChildNodeAt(unsigned int uiIndex) override;
    NiRefPtr<NiAVObject> SetAt(unsigned int uiIndex, NiAVObject* pkChild) override;

    // --- NiAVObject passes ---
    void PropagateUpdateDown(float fTime, bool bUpdateControllers) override;
    void PropagateSelectedUpdateDown(float fTime) override;
    void PropagateRigidUpdateDown(float fTime) override;
    void UpdateSubtreeControllers(float fTime) override;
    void UpdateBound() override;
    void RecomputeWorldBound() override;
    void CullContents(NiFrustumCuller& kCuller) override;

    // --- NiObject operations ---
    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

    // Brings every child whose stamp is stale up to date (with the last update time and controller flag).
    void UpdateStaleChildren();

protected:
    void CopyMembers(NiSwitchNode* pkClone, NiCloningProcess& kCloning);
    // Updates the child in the slot when its stamp differs from the node's update stamp.
    void UpdateChildIfStale(unsigned int uiIndex);
    // Fixes the active index after the child array changed: -1 when it names no child.
    void ValidateIndex();
    // The children's stamps all become stale.
    void ResetStamps();
    // The selective update of a node that updates only its active child: the controllers (when selected), the own
    // transform, then the active child when it takes selective updates (rigidly when bRigid or when the child is
    // marked rigid); the child's stamp and bound are taken over.
    void PropagateSelectedUpdateToActiveChild(float fTime, bool bRigid);

    std::uint16_t m_usSwitchFlags;
    int m_iIndex;
    float m_fLastUpdateTime;
    std::uint32_t m_uiUpdateStamp;
    NiTArray<std::uint32_t> m_kChildUpdateStamps;
};
