// NiNode: the interior node of the scene graph.
//
// A node holds an ordered array of children (one reference each; slots may be empty) and a list of the dynamic
// effects it spreads over its subtree (not referenced: each effect lists the node among its affected nodes and
// the two lists are kept in step, so destroying either side detaches it from the other). Every pass of
// NiAVObject is carried on to the children, and the node's world bound is the merge of its children's bounds.
// Switch, LOD, billboard, sort-adjust, BSP, room and wall nodes derive from it.
//
// Main thread. Child indices are 16-bit: at most 65534 slots. Scene files whose child lists exceed that, or
// that link a node below itself, fail to load.
#pragma once

#include "NiAVObject.h"
#include "NiBoundSphere.h"
#include "NiRefPtr.h"
#include "NiTArray.h"
#include "NiTPointerList.h"

#include <cstdint>

class NiDynamicEffect;
class NiEffectState;

class NiNode : public NiAVObject
{
    NiDeclareTypeRecord(NiNode, NiAVObject)

public:
    using EffectList = NiTPointerList<NiDynamicEffect*>;

    // The largest number of child slots a node can hold.
    static constexpr unsigned int MAX_CHILD_SLOTS = 0xFFFE;

    explicit NiNode(unsigned int uiCapacity = 0);
    ~NiNode() override;

    // --- Children ---
    // One past the highest slot filled so far (holes below it included).
    unsigned int GetArrayCount() const { return m_kChildren.GetSize(); }
    // The number of filled slots.
    unsigned int GetChildCount() const { return m_kChildren.GetEffectiveSize(); }
    // The child in a slot, null for a hole or an index at or beyond the used size.
    NiAVObject* GetAt(unsigned int uiIndex) const
    {
        return uiIndex < m_kChildren.GetSize() ? m_kChildren.GetAt(static_cast<std::uint16_t>(uiIndex)).Get() : nullptr;
    }
    // Detaches the child from its present parent and stores it in the first hole (bFirstFree) or at the end.
    // Null is ignored; a child that cannot be stored (array full) is left without a parent.
    virtual void AddChildNode(NiAVObject* pkChild, bool bFirstFree = false);
    // Empties the child's slot and clears its parent; the child (kept alive by the result) or null.
    virtual NiRefPtr<NiAVObject> RemoveChildNode(NiAVObject* pkChild);
    virtual NiRefPtr<NiAVObject> RemoveChildNodeAt(unsigned int uiIndex);
    // Stores the child (or a hole) at the index, growing the array when needed; the child that was there or null.
    // An index beyond MAX_CHILD_SLOTS changes nothing.
    virtual NiRefPtr<NiAVObject> SetAt(unsigned int uiIndex, NiAVObject* pkChild);

    // --- Effects ---
    // Attaches the effect (at the head of the list) and lists this node in the effect's affected nodes.
    void AddEffect(NiDynamicEffect* pkEffect);
    void RemoveEffect(NiDynamicEffect* pkEffect);
    void RemoveAllEffects();
    const EffectList& GetEffectList() const { return m_kEffectList; }
    // The effect state reaching this node's children: the ancestors' gathered state with this node's effects.
    NiRefPtr<NiEffectState> GatherEffectState();
    // The parent state without the effects that exclude this node, with this node's own effects added: the
    // state itself when nothing changes, a copy when bCopy is set or an effect is removed, null for no state.
    NiRefPtr<NiEffectState> MergeEffects(NiEffectState* pkParentState, bool bCopy);

    // --- Bounds ---
    const NiBoundSphere& GetModelBound() const { return m_kModelBound; }
    // Merges the children's bounds into this node's and then walks up to the root.
    virtual void PropagateUpdateUp();

    // --- NiAVObject passes ---
    void UpdateSubtreeControllers(float fTime) override;
    void UpdateBound() override;
    void TransformBy(const NiMatrix3x3& kRotate, const NiVector3& kTranslate, bool bAtThisNode) override;
    void MarkMaterialsForUpdate(bool bUpdate) override;
    void MarkDefaultMaterialForUpdate(bool bUpdate) override;
    NiAVObject* FindObjectNamed(const NiInternedString& kName) override;
    void SetUpdateSelectionFlags(bool& bSelectiveUpdate, bool bSelectiveTransforms, bool& bRigid) override;
    void PropagateUpdateDown(float fTime, bool bUpdateControllers) override;
    void PropagateSelectedUpdateDown(float fTime) override;
    void PropagateRigidUpdateDown(float fTime) override;
    void PushPropertiesDown(NiActiveProperties* pkState) override;
    void PushEffectsDown(NiEffectState* pkState) override;
    void RecomputeWorldBound() override;
    void CullContents(NiFrustumCuller& kCuller) override;
    void PurgeRendererData(NiRenderer* pkRenderer) override;

    // --- NiObject operations ---
    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
    void FinishClone(NiCloningProcess& kCloning) override;
    // The children; dropping them detaches every child.
    void VisitHeldLinks(NiHeldLinkVisitor& kVisitor) const override;
    void DropHeldLinks() override;

protected:
    // The transform TransformBy hands to the children: (R, T) itself, or, at this node, (R, T) given in the
    // parent's space re-expressed in this node's space.
    void GetChildTransform(const NiMatrix3x3& kRotate, const NiVector3& kTranslate, bool bAtThisNode,
                           NiMatrix3x3& kChildRotate, NiVector3& kChildTranslate) const;
    // The NiNode part of a clone: the NiAVObject part and clones of the children at the same indices.
    void CopyMembers(NiNode* pkClone, NiCloningProcess& kCloning);
    // Clears the child's parent and empties the slot (the used size drops only for the last slot).
    NiRefPtr<NiAVObject> EmptySlot(std::uint16_t usIndex);
    // World bound := the merge of the children's non-empty bounds.
    void MergeChildBounds();

    NiTArray<NiRefPtr<NiAVObject>> m_kChildren;
    EffectList m_kEffectList;
    NiBoundSphere m_kModelBound;
};
