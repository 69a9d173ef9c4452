/*
 * Implements the inner nodes of the scene graph: an array of child slots, a list of dynamic
 * effects, and passes that recurse into the children. A child's slot and its parent pointer change
 * together, and an effect link is recorded both in the list here and in the effect. Update passes
 * refresh a node's world transform before its children and merge their bounds afterwards. The
 * selective passes read bits that SetUpdateSelectionFlags must have set before. Loading and
 * cloning take two steps: the objects first, then the links that need all of them to exist.
 */
#include "NiNode.h"

#include "NiActiveProperties.h"
#include "NiCloningProcess.h"
#include "NiDebugLines.h"
#include "NiDynamicEffect.h"
#include "NiEffectState.h"
#include "NiObjectStream.h"
#include "NiRenderer.h"
#include "NiSafeFormat.h"
#include "NiTimeController.h"

namespace
{
// Files from this version on list a node's effects head first.
constexpr std::uint32_t NODE_VERSION_EFFECTS_HEAD_FIRST = 0x04010008;

// Merges a child's bound into the node's; a radius of 0 means no extent and is skipped.
inline void NodeMergeChildBound(NiBoundSphere& kBound, const NiBoundSphere& kChild)
{
    if (kChild.m_fRadius == 0.0f)
        return;
    // An empty bound takes over the child's whole sphere; a merge would treat its leftover centre
    // as a point to enclose.
    if (kBound.m_fRadius == 0.0f)
        kBound = kChild;
    else
        kBound.Merge(kChild);
}
} // namespace

// The capacity is clamped before it is narrowed to 16 bits, where 65536 would become 0.
NiNode::NiNode(unsigned int uiCapacity)
    : m_kChildren(static_cast<std::uint16_t>(uiCapacity < MAX_CHILD_SLOTS ? uiCapacity : MAX_CHILD_SLOTS), 1)
{
}

NiNode::~NiNode()
{
    // Effects and children can outlive the node through other references, so both must forget it
    // here or they would keep a pointer to a destroyed node.
    RemoveAllEffects();
    for (unsigned int i = m_kChildren.GetSize(); i > 0; i--)
        RemoveChildNodeAt(i - 1);
}

// --- Children --------------------------------------------------------------------------------------------------------

NiRefPtr<NiAVObject> NiNode::EmptySlot(std::uint16_t usIndex)
{
    // Callers check the index first. The returned reference keeps the child alive after the slot
    // lets go of it, until the caller drops it.
    NiAVObject* pkChild = m_kChildren.GetAt(usIndex);
    if (pkChild)
        pkChild->m_pkParent = nullptr;
    return m_kChildren.RemoveAt(usIndex);
}

void NiNode::AddChildNode(NiAVObject* pkChild, bool bFirstFree)
{
    if (!pkChild)
        return;
    // Held: detaching from the present parent may drop the last other reference.
    NiRefPtr<NiAVObject> spChild = pkChild;
    pkChild->SetParent(this);
    const std::uint16_t usIndex = bFirstFree ? m_kChildren.AddFirstFree(spChild) : m_kChildren.Add(spChild);
    // Slots run 0 .. MAX_CHILD_SLOTS - 1, the same bound SetAt and the reader keep, so a full node saves a file
    // that loads.
    if (usIndex == decltype(m_kChildren)::INVALID_INDEX || usIndex >= MAX_CHILD_SLOTS)
    {
        // An index past the limit means the array did store the child, so that slot is emptied
        // again.
        if (usIndex != decltype(m_kChildren)::INVALID_INDEX)
            m_kChildren.RemoveAt(usIndex);
        // On failure the child has already left its former parent and ends up with none; spChild
        // may then be its last owner and destroy it on return.
        pkChild->m_pkParent = nullptr;
    }
}

NiRefPtr<NiAVObject> NiNode::RemoveChildNode(NiAVObject* pkChild)
{
    if (!pkChild)
        return nullptr;
    // The search is linear, and the first slot holding the pointer is the one emptied. A null
    // result means the child was not here.
    const std::uint16_t usSize = m_kChildren.GetSize();
    for (std::uint16_t i = 0; i < usSize; i++)
    {
        if (m_kChildren.GetAt(i) == pkChild)
            return EmptySlot(i);
    }
    return nullptr;
}

NiRefPtr<NiAVObject> NiNode::RemoveChildNodeAt(unsigned int uiIndex)
{
    // The range test comes before the narrowing cast, so index 65536 is refused instead of
    // wrapping to slot 0.
    if (uiIndex >= m_kChildren.GetSize())
        return nullptr;
    return EmptySlot(static_cast<std::uint16_t>(uiIndex));
}

// Puts a child, or null, into a chosen slot and returns the child that was there. Null comes back
// for an empty or new slot and also for a refused index or a failed growth, so it does not tell
// success from failure.
NiRefPtr<NiAVObject> NiNode::SetAt(unsigned int uiIndex, NiAVObject* pkChild)
{
    if (uiIndex >= MAX_CHILD_SLOTS)
        return nullptr;
    const auto usIndex = static_cast<std::uint16_t>(uiIndex);
    NiRefPtr<NiAVObject> spChild = pkChild;

    if (usIndex < m_kChildren.GetSize())
    {
        NiRefPtr<NiAVObject> spPrevious = m_kChildren.GetAt(usIndex);
        // The old child loses its parent before the new one gains it. In the other order, storing
        // the child a slot already holds would leave that child in the slot without a parent.
        if (spPrevious)
            spPrevious->m_pkParent = nullptr;
        if (pkChild)
            pkChild->SetParent(this);
        m_kChildren.SetAt(usIndex, spChild);
        return spPrevious;
    }

    if (usIndex >= m_kChildren.GetAllocatedSize())
    {
        const unsigned int uiGrowBy = m_kChildren.GetGrowBy() > 0 ? m_kChildren.GetGrowBy() : 1u;
        // Index 10 with a growth step of 1 gives size 11, just enough for slot 10. Clipping at the
        // limit still covers the index, which was checked to be below it.
        const unsigned int uiNewSize = uiIndex + uiGrowBy < MAX_CHILD_SLOTS ? uiIndex + uiGrowBy : MAX_CHILD_SLOTS;
        m_kChildren.SetSize(static_cast<std::uint16_t>(uiNewSize));
        // If the array could not grow, the return comes before SetParent, so the child keeps its
        // present parent.
        if (usIndex >= m_kChildren.GetAllocatedSize())
            return nullptr;
    }
    if (pkChild)
        pkChild->SetParent(this);
    m_kChildren.SetAt(usIndex, spChild);
    return nullptr;
}

// --- Effects ---------------------------------------------------------------------------------------------------------

void NiNode::AddEffect(NiDynamicEffect* pkEffect)
{
    // An effect is listed once per node: RemoveEffect takes out a single entry, so a second one
    // would stay behind after the detach.
    if (!pkEffect || m_kEffectList.FindPos(pkEffect))
        return;
    m_kEffectList.AddHead(pkEffect);
    pkEffect->AttachAffectedNode(this);
}

void NiNode::RemoveEffect(NiDynamicEffect* pkEffect)
{
    if (!pkEffect)
        return;
    EffectList::Pos kPos = m_kEffectList.FindPos(pkEffect);
    if (!kPos)
        return;
    m_kEffectList.RemovePos(kPos);
    pkEffect->DetachAffectedNode(this);
}

void NiNode::RemoveAllEffects()
{
    while (!m_kEffectList.IsEmpty())
    {
        // The head leaves the list before the null check, so the loop ends even if an entry is
        // null.
        NiDynamicEffect* pkEffect = m_kEffectList.RemoveHead();
        if (pkEffect)
            pkEffect->DetachAffectedNode(this);
    }
}

// Climbs to the root first and merges each node's effects on the way back, so ancestors are
// applied before descendants. No copy is requested because the state was built during this climb
// and is shared with nobody. The result is null if no node on the path has effects.
NiRefPtr<NiEffectState> NiNode::GatherEffectState()
{
    NiRefPtr<NiEffectState> spParentState = m_pkParent ? m_pkParent->GatherEffectState() : nullptr;
    return MergeEffects(spParentState, false);
}

// Combines the inherited state with this node's own effects, copying only when needed. With no
// exclusions and no own effects the parent's state itself is returned, so whole subtrees can share
// one object. If bCopy is false, own effects may be added straight into pkParentState, so the
// caller must own that state.
NiRefPtr<NiEffectState> NiNode::MergeEffects(NiEffectState* pkParentState, bool bCopy)
{
    NiRefPtr<NiEffectState> spState = pkParentState;
    bool bCopied = false;

    if (pkParentState)
    {
        auto RemoveExcluded = [&](NiDynamicEffect* pkEffect)
        {
            // The null test also covers a state without an environment map or fog map.
            if (!pkEffect || !pkEffect->IsUnaffectedNode(this))
                return;
            if (!bCopied)
            {
                spState = pkParentState->Copy();
                bCopied = true;
            }
            spState->RemoveEffect(pkEffect);
        };
        // The loops walk pkParentState while removals act on the copy, so the iterators stay
        // valid.
        for (NiEffectState::ListIter kIter = pkParentState->GetLightHeadPos(); kIter;)
            RemoveExcluded(pkParentState->GetNextLight(kIter));
        for (NiEffectState::ListIter kIter = pkParentState->GetProjLightHeadPos(); kIter;)
            RemoveExcluded(pkParentState->GetNextProjLight(kIter));
        for (NiEffectState::ListIter kIter = pkParentState->GetProjShadowHeadPos(); kIter;)
            RemoveExcluded(pkParentState->GetNextProjShadow(kIter));
        RemoveExcluded(pkParentState->GetEnvironmentMap());
        RemoveExcluded(pkParentState->GetFogMap());
    }

    // Take a parent state with lights L1 and L2, a node unaffected by L1 and an own light L3: the
    // copy starts as L1, L2, drops L1 and gains L3, while the parent's state still holds L1 and
    // L2.
    if (!m_kEffectList.IsEmpty())
    {
        if (!pkParentState)
            spState = new NiEffectState;
        else if (!bCopied && bCopy)
            spState = pkParentState->Copy();
        for (EffectList::Pos kPos = m_kEffectList.GetHeadPos(); kPos;)
            spState->AddEffect(m_kEffectList.GetNext(kPos));
    }
    return spState;
}

// --- Passes ----------------------------------------------------------------------------------------------------------

void NiNode::MergeChildBounds()
{
    // A zero radius marks the bound as empty; it stays so if no child has extent.
    m_kWorldBound.m_fRadius = 0.0f;
    const std::uint16_t usSize = m_kChildren.GetSize();
    for (std::uint16_t i = 0; i < usSize; i++)
    {
        const NiAVObject* pkChild = m_kChildren.GetAt(i).Get();
        if (pkChild)
            NodeMergeChildBound(m_kWorldBound, pkChild->m_kWorldBound);
    }
}

void NiNode::PropagateUpdateUp()
{
    // Only the children's stored world bounds are merged, so those must be current before the walk
    // to the root begins.
    RecomputeWorldBound();
    if (m_pkParent)
        m_pkParent->PropagateUpdateUp();
}

void NiNode::UpdateSubtreeControllers(float fTime)
{
    // No world transform or bound is recomputed in this pass; that is left to a later update.
    RunControllers(fTime, true);
    const std::uint16_t usSize = m_kChildren.GetSize();
    for (std::uint16_t i = 0; i < usSize; i++)
    {
        if (NiAVObject* pkChild = m_kChildren.GetAt(i).Get())
            pkChild->UpdateSubtreeControllers(fTime);
    }
}

void NiNode::UpdateBound()
{
    const std::uint16_t usSize = m_kChildren.GetSize();
    for (std::uint16_t i = 0; i < usSize; i++)
    {
        if (NiAVObject* pkChild = m_kChildren.GetAt(i).Get())
            pkChild->UpdateBound();
    }
    // The world bound is taken as it stands and carried into model space, so transform and bound
    // must both be current. PropagateRigidUpdateDown later turns m_kModelBound back into a world
    // bound without merging the children.
    NiSpatialTransform kInverse;
    m_kWorld.Invert(kInverse);
    m_kModelBound.Update(m_kWorldBound, kInverse);
}

// Rewrites a motion given in the parent's space as the equal motion in the space of this node's
// children. A child point x sits at p = s*L*x + T; solving s*L*x' + T = R*p + t gives the rotation
// and translation below. With L the identity, T zero and scale 2, a translation of 4 becomes 2.
// When bAtThisNode is false the input already is in child space and passes unchanged.
void NiNode::GetChildTransform(const NiMatrix3x3& kRotate, const NiVector3& kTranslate, bool bAtThisNode,
                               NiMatrix3x3& kChildRotate, NiVector3& kChildTranslate) const
{
    kChildRotate = kRotate;
    kChildTranslate = kTranslate;
    if (bAtThisNode)
    {
        const NiMatrix3x3& kL = m_kLocal.m_kRotate;
        const NiVector3& kT = m_kLocal.m_kTranslate;
        // The transpose stands in for the inverse, which holds only for an orthonormal rotation;
        // the local scale must not be zero.
        const NiMatrix3x3 kLT = kL.Transpose();
        kChildRotate = kLT * (kRotate * kL);
        kChildTranslate = (kLT * (kRotate * kT + kTranslate - kT)) * (1.0f / m_kLocal.m_fScale);
    }
}

void NiNode::TransformBy(const NiMatrix3x3& kRotate, const NiVector3& kTranslate, bool bAtThisNode)
{
    NiMatrix3x3 kChildRotate;
    NiVector3 kChildTranslate;
    GetChildTransform(kRotate, kTranslate, bAtThisNode, kChildRotate, kChildTranslate);
    const std::uint16_t usSize = m_kChildren.GetSize();
    for (std::uint16_t i = 0; i < usSize; i++)
    {
        // The converted motion is in this node's space, which is the parent space of each child,
        // hence true. The node's own local transform is not touched; the motion is handed on to
        // the children.
        if (NiAVObject* pkChild = m_kChildren.GetAt(i).Get())
            pkChild->TransformBy(kChildRotate, kChildTranslate, true);
    }
}

void NiNode::MarkMaterialsForUpdate(bool bUpdate)
{
    const std::uint16_t usSize = m_kChildren.GetSize();
    for (std::uint16_t i = 0; i < usSize; i++)
    {
        if (NiAVObject* pkChild = m_kChildren.GetAt(i).Get())
            pkChild->MarkMaterialsForUpdate(bUpdate);
    }
}

void NiNode::MarkDefaultMaterialForUpdate(bool bUpdate)
{
    const std::uint16_t usSize = m_kChildren.GetSize();
    for (std::uint16_t i = 0; i < usSize; i++)
    {
        if (NiAVObject* pkChild = m_kChildren.GetAt(i).Get())
            pkChild->MarkDefaultMaterialForUpdate(bUpdate);
    }
}

NiAVObject* NiNode::FindObjectNamed(const NiInternedString& kName)
{
    // The node itself is tested before its children, and children in slot order with their whole
    // subtrees, so the first match in depth-first order wins when names repeat.
    if (NiAVObject::FindObjectNamed(kName))
        return this;
    if (!kName.Exists())
        return nullptr;
    const std::uint16_t usSize = m_kChildren.GetSize();
    for (std::uint16_t i = 0; i < usSize; i++)
    {
        NiAVObject* pkChild = m_kChildren.GetAt(i).Get();
        if (!pkChild)
            continue;
        if (NiAVObject* pkFound = pkChild->FindObjectNamed(kName))
            return pkFound;
    }
    return nullptr;
}

// Decides what the selective passes may skip. The need to recompute transforms passes down, from a
// node with a transform controller to everything below it. The need to visit a node passes up from
// any selective child. Rigidity also passes up: a node is rigid if no child moves relative to it.
void NiNode::SetUpdateSelectionFlags(bool& bSelectiveUpdate, bool bSelectiveTransforms, bool& bRigid)
{
    const bool bOwnTransformController = HasTransformController();
    // A value of true from above is kept, since a moving ancestor moves this node too.
    if (!bSelectiveTransforms)
        bSelectiveTransforms = bOwnTransformController || GetBit(FORCE_SELECTIVE_XFORMS_MASK);
    bSelectiveUpdate = bSelectiveTransforms;
    bRigid = true;

    const std::uint16_t usSize = m_kChildren.GetSize();
    for (std::uint16_t i = 0; i < usSize; i++)
    {
        NiAVObject* pkChild = m_kChildren.GetAt(i).Get();
        if (!pkChild)
            continue;
        bool bChildSelective = false;
        bool bChildRigid = true;
        pkChild->SetUpdateSelectionFlags(bChildSelective, bSelectiveTransforms, bChildRigid);
        if (bChildSelective)
            bSelectiveUpdate = true;
        if (!bChildRigid)
            bRigid = false;
    }

    // These controllers require a visit but do not make the transforms selective.
    const bool bPropertyControllers = HasPropertyControllers();
    if (bPropertyControllers || GetControllers())
        bSelectiveUpdate = true;
    SetBit(bSelectiveUpdate, SELECTIVE_UPDATE_MASK);
    SetBit(bSelectiveTransforms, SELECTIVE_XFORMS_MASK);
    SetBit(bPropertyControllers, SELECTIVE_PROP_CONTROLLER_MASK);
    SetBit(bRigid, SELECTIVE_RIGID_MASK);

    // The node's own bit is stored before this line: its children keep still relative to it, but
    // its parent sees it move. If a root without controllers has one child with a transform
    // controller over plain leaves, the child stores rigid as true and reports false, so the root
    // is marked for visiting but not as rigid.
    if (bOwnTransformController)
        bRigid = false;
}

void NiNode::PropagateUpdateDown(float fTime, bool bUpdateControllers)
{
    if (bUpdateControllers)
        RunControllers(fTime, true);
    // Controllers run before this because they may change the local transform, and the children
    // follow because they build on this world transform.
    UpdateWorldTransform();

    m_kWorldBound.m_fRadius = 0.0f;
    const std::uint16_t usSize = m_kChildren.GetSize();
    for (std::uint16_t i = 0; i < usSize; i++)
    {
        NiAVObject* pkChild = m_kChildren.GetAt(i).Get();
        if (!pkChild)
            continue;
        pkChild->PropagateUpdateDown(fTime, bUpdateControllers);
        // The child's bound can be merged only after its own update has returned.
        NodeMergeChildBound(m_kWorldBound, pkChild->m_kWorldBound);
    }
}

void NiNode::PropagateSelectedUpdateDown(float fTime)
{
    RunControllers(fTime, GetBit(SELECTIVE_PROP_CONTROLLER_MASK));
    // Without the bit neither this node nor an ancestor has a driven transform, so the stored
    // world transform still holds.
    if (GetBit(SELECTIVE_XFORMS_MASK))
        UpdateWorldTransform();

    m_kWorldBound.m_fRadius = 0.0f;
    const std::uint16_t usSize = m_kChildren.GetSize();
    for (std::uint16_t i = 0; i < usSize; i++)
    {
        NiAVObject* pkChild = m_kChildren.GetAt(i).Get();
        if (!pkChild)
            continue;
        if (pkChild->GetBit(SELECTIVE_UPDATE_MASK))
        {
            // A rigid child can move its saved model bound along instead of merging its subtree
            // again.
            if (pkChild->GetBit(SELECTIVE_RIGID_MASK))
                pkChild->PropagateRigidUpdateDown(fTime);
            else
                pkChild->PropagateSelectedUpdateDown(fTime);
        }
        // Children that were skipped are merged too; the bound was reset above and would otherwise
        // lose their extent.
        NodeMergeChildBound(m_kWorldBound, pkChild->m_kWorldBound);
    }
}

void NiNode::PropagateRigidUpdateDown(float fTime)
{
    RunControllers(fTime, GetBit(SELECTIVE_PROP_CONTROLLER_MASK));
    if (GetBit(SELECTIVE_XFORMS_MASK))
    {
        UpdateWorldTransform();
        // The children's arrangement has not changed, so moving the model bound is enough. This
        // relies on UpdateBound having stored m_kModelBound for the present arrangement.
        m_kWorldBound.Update(m_kModelBound, m_kWorld);
    }
    const std::uint16_t usSize = m_kChildren.GetSize();
    for (std::uint16_t i = 0; i < usSize; i++)
    {
        NiAVObject* pkChild = m_kChildren.GetAt(i).Get();
        // A node counts as rigid only if each child reported itself rigid, so the rigid pass fits
        // the children without testing their own bit.
        if (pkChild && pkChild->GetBit(SELECTIVE_UPDATE_MASK))
            pkChild->PropagateRigidUpdateDown(fTime);
    }
}

void NiNode::PushPropertiesDown(NiActiveProperties* pkState)
{
    // The smart pointer keeps the merged state alive while the children work with it.
    NiRefPtr<NiActiveProperties> spMerged = MergeProperties(pkState, true);
    const std::uint16_t usSize = m_kChildren.GetSize();
    for (std::uint16_t i = 0; i < usSize; i++)
    {
        if (NiAVObject* pkChild = m_kChildren.GetAt(i).Get())
            pkChild->PushPropertiesDown(spMerged);
    }
}

void NiNode::PushEffectsDown(NiEffectState* pkState)
{
    // A copy is requested because this node's siblings receive the same pkState and must not see
    // the effects added here.
    NiRefPtr<NiEffectState> spMerged = MergeEffects(pkState, true);
    const std::uint16_t usSize = m_kChildren.GetSize();
    for (std::uint16_t i = 0; i < usSize; i++)
    {
        if (NiAVObject* pkChild = m_kChildren.GetAt(i).Get())
            pkChild->PushEffectsDown(spMerged);
    }
}

void NiNode::RecomputeWorldBound()
{
    MergeChildBounds();
}

void NiNode::CullContents(NiFrustumCuller& kCuller)
{
    // No child has extent, so there is nothing to cull. After children are added, the bound must
    // be updated before they are reached here.
    if (m_kWorldBound.m_fRadius == 0.0f)
        return;
    const std::uint16_t usSize = m_kChildren.GetSize();
    for (std::uint16_t i = 0; i < usSize; i++)
    {
        if (NiAVObject* pkChild = m_kChildren.GetAt(i).Get())
            pkChild->Cull(kCuller);
    }
}

void NiNode::PurgeRendererData(NiRenderer* pkRenderer)
{
    NiAVObject::PurgeRendererData(pkRenderer);
    // Effects need a renderer to be purged from, while the children get the call even when it is
    // null.
    if (pkRenderer)
    {
        for (EffectList::Pos kPos = m_kEffectList.GetHeadPos(); kPos;)
        {
            NiDynamicEffect* pkEffect = m_kEffectList.GetNext(kPos);
            if (pkEffect)
                pkRenderer->PurgeEffect(pkEffect);
        }
    }
    const std::uint16_t usSize = m_kChildren.GetSize();
    for (std::uint16_t i = 0; i < usSize; i++)
    {
        if (NiAVObject* pkChild = m_kChildren.GetAt(i).Get())
            pkChild->PurgeRendererData(pkRenderer);
    }
}

// --- Streaming -------------------------------------------------------------------------------------------------------

void NiNode::ReadFromStream(NiObjectStream& kStream)
{
    NiAVObject::ReadFromStream(kStream);

    // The child count sizes the array: checked against the slot limit and the bytes left before use.
    std::uint32_t uiCount = 0;
    kStream.ReadValue(uiCount);
    if (uiCount > MAX_CHILD_SLOTS || !kStream.CheckInputHolds(std::uint64_t(uiCount) * 4))
    {
        kStream.SetMalformed();
        uiCount = 0;
    }
    // The count is queued even when it was reset to zero, because ResolveLinks takes one child
    // count and then one effect count in the same order.
    kStream.QueueLinkCount(uiCount);
    for (std::uint32_t i = 0; i < uiCount; i++)
        kStream.ReadLinkId();

    kStream.ReadLinkIdList();
}

void NiNode::ResolveLinks(NiObjectStream& kStream)
{
    NiAVObject::ResolveLinks(kStream);

    const std::uint32_t uiCount = kStream.GetNextLinkCount();
    // Sizing the array once here spares SetAt from growing it slot by slot.
    if (uiCount > m_kChildren.GetAllocatedSize() && uiCount <= MAX_CHILD_SLOTS)
        m_kChildren.SetSize(static_cast<std::uint16_t>(uiCount));
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        // A child that closes a cycle is found by the stream's structure check once every link is resolved.
        SetAt(i, kStream.GetNextLinkedObjectAs<NiAVObject>());
    }

    const std::uint32_t uiEffects = kStream.GetNextLinkCount();
    for (std::uint32_t i = 0; i < uiEffects; i++)
    {
        // The link is taken before the null and duplicate tests, so a skipped effect does not
        // shift the links that follow.
        NiDynamicEffect* pkEffect = kStream.GetNextLinkedObjectAs<NiDynamicEffect>();
        if (!pkEffect || m_kEffectList.FindPos(pkEffect))
            continue;
        // Effects E1, E2, E3 are saved as E3, E2, E1, and adding each at the head brings back E1,
        // E2, E3. Older files keep their stored order through the tail.
        if (kStream.GetFileVersion() >= NODE_VERSION_EFFECTS_HEAD_FIRST)
            m_kEffectList.AddHead(pkEffect);
        else
            m_kEffectList.AddTail(pkEffect);
        pkEffect->AttachAffectedNode(this);
    }
}

void NiNode::VisitHeldLinks(NiHeldLinkVisitor& kVisitor) const
{
    // The links reported here and those released by DropHeldLinks are the same, the base part and
    // the children, so the two methods should change together.
    NiAVObject::VisitHeldLinks(kVisitor);
    const std::uint16_t usSize = m_kChildren.GetSize();
    for (std::uint16_t i = 0; i < usSize; i++)
    {
        if (NiAVObject* pkChild = m_kChildren.GetAt(i).Get())
            kVisitor.Visit(pkChild);
    }
}

void NiNode::DropHeldLinks()
{
    NiAVObject::DropHeldLinks();
    // Emptying the slots breaks a ring of nodes that hold references to one another and would
    // otherwise never be freed.
    for (unsigned int i = m_kChildren.GetSize(); i > 0; i--)
        RemoveChildNodeAt(i - 1);
}

bool NiNode::RegisterWithStream(NiObjectStream& kStream)
{
    // A false from the base ends the descent here, so neither children nor effects are registered
    // through this call.
    if (!NiAVObject::RegisterWithStream(kStream))
        return false;
    const std::uint16_t usSize = m_kChildren.GetSize();
    for (std::uint16_t i = 0; i < usSize; i++)
    {
        if (NiAVObject* pkChild = m_kChildren.GetAt(i).Get())
            pkChild->RegisterWithStream(kStream);
    }
    for (EffectList::Pos kPos = m_kEffectList.GetHeadPos(); kPos;)
    {
        if (NiDynamicEffect* pkEffect = m_kEffectList.GetNext(kPos))
            pkEffect->RegisterWithStream(kStream);
    }
    return true;
}

void NiNode::WriteToStream(NiObjectStream& kStream)
{
    NiAVObject::WriteToStream(kStream);
    const std::uint16_t usSize = m_kChildren.GetSize();
    kStream.WriteValue(static_cast<std::uint32_t>(usSize));
    // Empty slots are written too, which keeps the number of ids equal to the count and gives each
    // child its old index on loading.
    for (std::uint16_t i = 0; i < usSize; i++)
        kStream.WriteLinkId(m_kChildren.GetAt(i).Get());

    // Tail first, so that reading with head insertion restores the order.
    kStream.WriteValue(m_kEffectList.GetCount());
    for (EffectList::Pos kPos = m_kEffectList.GetTailPos(); kPos; kPos = kPos->m_pkPrev)
        kStream.WriteLinkId(kPos->m_element);
}

// --- Cloning, equality, viewer strings -----------------------------------------------------------------------------

NiObject* NiNode::MakeCloneCopy(NiCloningProcess& kCloning)
{
    // The array starts with no capacity; SetAt grows it as CopyMembers stores the children.
    auto* pkClone = new NiNode(0);
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiNode::CopyMembers(NiNode* pkClone, NiCloningProcess& kCloning)
{
    NiAVObject::CopyMembers(pkClone, kCloning);
    const std::uint16_t usSize = m_kChildren.GetSize();
    for (std::uint16_t i = 0; i < usSize; i++)
    {
        NiAVObject* pkChild = m_kChildren.GetAt(i).Get();
        if (!pkChild)
            continue;
        // spClone owns the new child until the slot takes its own reference. The index is kept, so
        // a child in slot 2 lands in slot 2 of the clone even if slot 1 is empty.
        NiRefPtr<NiObject> spClone = pkChild->MakeCloneCopy(kCloning);
        pkClone->SetAt(i, NiCastTo<NiAVObject>(spClone.Get()));
    }
}

void NiNode::FinishClone(NiCloningProcess& kCloning)
{
    NiAVObject::FinishClone(kCloning);

    NiObject* pkCloneObject = nullptr;
    // Effects wait until this second step because the map can then tell whether an effect was
    // cloned as well.
    kCloning.GetCloneMap().GetAt(this, pkCloneObject);
    NiNode* pkClone = NiCastTo<NiNode>(pkCloneObject);
    if (pkClone)
    {
        // Tail to head, each added at the head: the copy keeps this order.
        for (EffectList::Pos kPos = m_kEffectList.GetTailPos(); kPos; kPos = kPos->m_pkPrev)
        {
            NiDynamicEffect* pkEffect = kPos->m_element;
            if (!pkEffect)
                continue;
            NiObject* pkEffectClone = nullptr;
            NiDynamicEffect* pkAttach = pkEffect;
            // An effect cloned in the same process is replaced by its clone; one outside the
            // cloned part stays shared, and the original effect then affects both nodes.
            if (kCloning.GetCloneMap().GetAt(pkEffect, pkEffectClone) && NiCastTo<NiDynamicEffect>(pkEffectClone))
                pkAttach = static_cast<NiDynamicEffect*>(pkEffectClone);
            pkClone->AddEffect(pkAttach);
        }
    }

    const std::uint16_t usSize = m_kChildren.GetSize();
    for (std::uint16_t i = 0; i < usSize; i++)
    {
        // The walk follows the original's children, since the clone map is looked up by original
        // object.
        if (NiAVObject* pkChild = m_kChildren.GetAt(i).Get())
            pkChild->FinishClone(kCloning);
    }
}

bool NiNode::EqualsObject(const NiObject* pkObject) const
{
    if (!NiAVObject::EqualsObject(pkObject))
        return false;
    const NiNode* pkOther = NiCastTo<NiNode>(pkObject);
    if (!pkOther || m_kChildren.GetSize() != pkOther->m_kChildren.GetSize())
        return false;
    const std::uint16_t usSize = m_kChildren.GetSize();
    for (std::uint16_t i = 0; i < usSize; i++)
    {
        const NiAVObject* pkMine = m_kChildren.GetAt(i).Get();
        const NiAVObject* pkTheirs = pkOther->m_kChildren.GetAt(i).Get();
        // Children are compared slot by slot, so the same children in another order are unequal.
        // The first half ensures that pkTheirs is set whenever pkMine is.
        if ((pkMine == nullptr) != (pkTheirs == nullptr) || (pkMine && !pkMine->EqualsObject(pkTheirs)))
            return false;
    }

    // With equal counts both lists end together in the loop below, which compares effects by
    // content and position.
    if (m_kEffectList.GetCount() != pkOther->m_kEffectList.GetCount())
        return false;
    EffectList::Pos kOtherPos = pkOther->m_kEffectList.GetHeadPos();
    for (EffectList::Pos kPos = m_kEffectList.GetHeadPos(); kPos && kOtherPos;)
    {
        const NiDynamicEffect* pkMine = m_kEffectList.GetNext(kPos);
        const NiDynamicEffect* pkTheirs = pkOther->m_kEffectList.GetNext(kOtherPos);
        if ((pkMine == nullptr) != (pkTheirs == nullptr) || (pkMine && !pkMine->EqualsObject(pkTheirs)))
            return false;
    }
    return true;
}

void NiNode::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiAVObject::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiNode"));
    // This line is derived from the same radius test that CullContents uses to skip the node.
    pkStrings->Add(NiDebugBoolLine("m_bVisual", m_kWorldBound.m_fRadius != 0.0f));
    int iIndex = 0;
    for (EffectList::Pos kPos = m_kEffectList.GetHeadPos(); kPos; iIndex++)
    {
        const NiDynamicEffect* pkEffect = m_kEffectList.GetNext(kPos);
        char acLabel[64];
        // Null effects are listed as well, so the number is the position from the head. Even an
        // 11-character number needs only 20 bytes with the terminator.
        NiSafeFormat(acLabel, sizeof(acLabel), "effect[%d]", iIndex);
        pkStrings->Add(NiDebugPointerLine(acLabel, pkEffect));
    }
}
