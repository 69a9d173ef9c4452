/*
 * Runs the scene passes for a node of which one child is shown, and puts off work on the others. A
 * full or selective update bumps the node's stamp when only the active child is updated, handles
 * that child and records the stamp in its slot. Culling and bound updates later compare stamps and
 * bring a lagging child up to date with the remembered time and controller flag. Changes to the
 * child array therefore also have to maintain the stamps and, on removal, the active index.
 */
#include "NiSwitchNode.h"

#include "NiCloningProcess.h"
#include "NiDebugLines.h"
#include "NiFrustumCuller.h"
#include "NiObjectStream.h"

namespace
{
// Files from this version on carry the switch flags as their own word.
constexpr std::uint32_t SWITCH_VERSION_OWN_FLAGS = 0x0A000102;
} // namespace

// The node's stamp starts at 1 while a slot without a record reads as 0, so a child that was never
// updated counts as stale from the start.
NiSwitchNode::NiSwitchNode()
    : NiNode(0), m_usSwitchFlags(UPDATE_ONLY_ACTIVE_MASK | UPDATE_CONTROLLERS_MASK), m_iIndex(-1),
      m_fLastUpdateTime(0.0f), m_uiUpdateStamp(1), m_kChildUpdateStamps(0, 1)
{
}

NiSwitchNode::~NiSwitchNode() = default;

std::uint32_t NiSwitchNode::GetChildUpdateStamp(unsigned int uiIndex) const
{
    return uiIndex < m_kChildUpdateStamps.GetSize() ? m_kChildUpdateStamps.GetAt(static_cast<std::uint16_t>(uiIndex))
                                                    : 0u;
}

void NiSwitchNode::ResetStamps()
{
    m_uiUpdateStamp = 1;
}

// --- Children --------------------------------------------------------------------------------------------------------

namespace
{
// Stores a stamp for a child slot, growing the stamp array when needed.
void SwitchSetStamp(NiTArray<std::uint32_t>& kStamps, unsigned int uiIndex, std::uint32_t uiStamp)
{
    // The limit is tested before the index is narrowed to 16 bits. With room for 3 stamps, index 4
    // asks for 5 places; the second capacity test drops the stamp if the array did not grow.
    if (uiIndex >= NiNode::MAX_CHILD_SLOTS)
        return;
    if (uiIndex >= kStamps.GetAllocatedSize())
    {
        kStamps.SetSize(static_cast<std::uint16_t>(uiIndex + 1));
        if (uiIndex >= kStamps.GetAllocatedSize())
            return;
    }
    kStamps.SetAt(static_cast<std::uint16_t>(uiIndex), uiStamp);
}
} // namespace

void NiSwitchNode::ValidateIndex()
{
    // Just an index that names an empty slot is reset. With index 2 active, emptying slot 2 gives
    // -1, while emptying slot 0 leaves 2 in place.
    if (m_iIndex >= 0 && !GetAt(static_cast<unsigned int>(m_iIndex)))
        m_iIndex = -1;
}

void NiSwitchNode::AddChildNode(NiAVObject* pkChild, bool bFirstFree)
{
    NiNode::AddChildNode(pkChild, bFirstFree);
    ResetStamps();
    // The stamp belongs to the slot the child landed in (the first hole or the end).
    if (!pkChild || pkChild->GetParent() != this)
        return;
    // The base call does not report the slot it used, so the child is searched for. The parent
    // test above skips this when the child was not attached here.
    const unsigned int uiSize = GetArrayCount();
    for (unsigned int i = 0; i < uiSize; i++)
    {
        if (GetAt(i) == pkChild)
        {
            SwitchSetStamp(m_kChildUpdateStamps, i, 0);
            break;
        }
    }
}

NiRefPtr<NiAVObject> NiSwitchNode::RemoveChildNode(NiAVObject* pkChild)
{
    if (!pkChild)
        return nullptr;
    const unsigned int uiSize = GetArrayCount();
    for (unsigned int i = 0; i < uiSize; i++)
    {
        // Removal goes through the slot version, so that the stamp and the active index are
        // handled in one place.
        if (GetAt(i) == pkChild)
            return RemoveChildNodeAt(i);
    }
    return nullptr;
}

NiRefPtr<NiAVObject> NiSwitchNode::RemoveChildNodeAt(unsigned int uiIndex)
{
    ResetStamps();
    if (uiIndex < m_kChildUpdateStamps.GetSize())
        m_kChildUpdateStamps.RemoveAt(static_cast<std::uint16_t>(uiIndex));
    // The returned reference keeps the removed child alive while the index is checked and until
    // the caller drops it.
    NiRefPtr<NiAVObject> spRemoved = NiNode::RemoveChildNodeAt(uiIndex);
    ValidateIndex();
    return spRemoved;
}

NiRefPtr<NiAVObject> NiSwitchNode::SetAt(unsigned int uiIndex, NiAVObject* pkChild)
{
    ResetStamps();
    SwitchSetStamp(m_kChildUpdateStamps, uiIndex, 0);
    // The active index is left as it is: links resolve slot by slot, so a later slot may not be filled yet.
    return NiNode::SetAt(uiIndex, pkChild);
}

// --- Passes ----------------------------------------------------------------------------------------------------------

void NiSwitchNode::UpdateChildIfStale(unsigned int uiIndex)
{
    NiAVObject* pkChild = GetAt(uiIndex);
    // With the node at stamp 6, a child at 3 is updated and set to 6; a second call in the same
    // state finds 6 and returns. Empty slots are skipped.
    if (!pkChild || GetChildUpdateStamp(uiIndex) == m_uiUpdateStamp)
        return;
    SwitchSetStamp(m_kChildUpdateStamps, uiIndex, m_uiUpdateStamp);
    pkChild->PropagateUpdateDown(m_fLastUpdateTime, (m_usSwitchFlags & UPDATE_CONTROLLERS_MASK) != 0);
}

void NiSwitchNode::UpdateStaleChildren()
{
    const unsigned int uiSize = GetArrayCount();
    for (unsigned int i = 0; i < uiSize; i++)
        UpdateChildIfStale(i);
}

void NiSwitchNode::PropagateUpdateDown(float fTime, bool bUpdateControllers)
{
    // The flag and time are remembered even when the base class does the whole pass, because a
    // child updated later needs the values of the latest update.
    m_usSwitchFlags = static_cast<std::uint16_t>(bUpdateControllers ? (m_usSwitchFlags | UPDATE_CONTROLLERS_MASK)
                                                                    : (m_usSwitchFlags & ~UPDATE_CONTROLLERS_MASK));
    m_fLastUpdateTime = fTime;
    if (!GetUpdateOnlyActiveChild())
    {
        NiNode::PropagateUpdateDown(fTime, bUpdateControllers);
        return;
    }

    m_uiUpdateStamp++;
    if (bUpdateControllers)
        RunControllers(fTime, true);
    // The node's own transform must be current before the child's update, which builds on it.
    UpdateWorldTransform();
    NiAVObject* pkChild = GetActiveChild();
    if (!pkChild)
        return;
    pkChild->PropagateUpdateDown(fTime, bUpdateControllers);
    // Recording the new stamp stops the next cull from updating this child again; the inactive
    // children keep their older stamps and so become stale.
    SwitchSetStamp(m_kChildUpdateStamps, static_cast<unsigned int>(m_iIndex), m_uiUpdateStamp);
    m_kWorldBound = pkChild->GetWorldBound();
}

void NiSwitchNode::PropagateSelectedUpdateToActiveChild(float fTime, bool bRigid)
{
    m_uiUpdateStamp++;
    RunControllers(fTime, GetBit(SELECTIVE_PROP_CONTROLLER_MASK));
    UpdateWorldTransform();
    NiAVObject* pkChild = GetActiveChild();
    if (!pkChild)
        return;
    const std::uint16_t usChildFlags = pkChild->GetFlags();
    if (usChildFlags & SELECTIVE_UPDATE_MASK)
    {
        if (bRigid || (usChildFlags & SELECTIVE_RIGID_MASK))
            pkChild->PropagateRigidUpdateDown(fTime);
        else
            pkChild->PropagateSelectedUpdateDown(fTime);
    }
    // The stamp is recorded even if the child's flags kept it out of the selective update, so
    // culling will not follow with a full update of it.
    SwitchSetStamp(m_kChildUpdateStamps, static_cast<unsigned int>(m_iIndex), m_uiUpdateStamp);
    m_kWorldBound = pkChild->GetWorldBound();
}

void NiSwitchNode::PropagateSelectedUpdateDown(float fTime)
{
    m_fLastUpdateTime = fTime;
    if (!GetUpdateOnlyActiveChild())
        NiNode::PropagateSelectedUpdateDown(fTime);
    else
        PropagateSelectedUpdateToActiveChild(fTime, false);
}

void NiSwitchNode::PropagateRigidUpdateDown(float fTime)
{
    m_fLastUpdateTime = fTime;
    if (!GetUpdateOnlyActiveChild())
        NiNode::PropagateRigidUpdateDown(fTime);
    else
        PropagateSelectedUpdateToActiveChild(fTime, true);
}

void NiSwitchNode::UpdateSubtreeControllers(float fTime)
{
    if (!GetUpdateOnlyActiveChild())
    {
        NiNode::UpdateSubtreeControllers(fTime);
        return;
    }
    // With no active index the node's own controllers do not run either. An index that names an
    // empty slot still runs them, but nothing below.
    if (m_iIndex < 0)
        return;
    RunControllers(fTime, true);
    if (NiAVObject* pkChild = GetActiveChild())
        pkChild->UpdateSubtreeControllers(fTime);
}

void NiSwitchNode::UpdateBound()
{
    // This covers inactive children too, so the base bound update does not work from outdated
    // child bounds.
    UpdateStaleChildren();
    NiNode::UpdateBound();
}

void NiSwitchNode::RecomputeWorldBound()
{
    if (!GetUpdateOnlyActiveChild())
    {
        NiNode::RecomputeWorldBound();
        return;
    }
    // The bound is that of the shown child alone, not a union over the children; without one the
    // radius becomes 0 and the centre stays.
    if (NiAVObject* pkChild = GetActiveChild())
        m_kWorldBound = pkChild->GetWorldBound();
    else
        m_kWorldBound.m_fRadius = 0.0f;
}

void NiSwitchNode::CullContents(NiFrustumCuller& kCuller)
{
    NiAVObject* pkChild = GetActiveChild();
    if (!pkChild)
        return;
    // The update has to precede the cull, as the child may have become active since the last pass
    // and would be tested with old world data. A non-null child implies an index of at least 0, so
    // the cast is valid.
    UpdateChildIfStale(static_cast<unsigned int>(m_iIndex));
    pkChild->Cull(kCuller);
}

// --- Streaming -------------------------------------------------------------------------------------------------------

void NiSwitchNode::ReadFromStream(NiObjectStream& kStream)
{
    NiNode::ReadFromStream(kStream);
    // Older files keep the switch flags in the high byte of the general flags: 0x0100 gives
    // 0x0001, update only the active child.
    if (kStream.GetFileVersion() >= SWITCH_VERSION_OWN_FLAGS)
        kStream.ReadValue(m_usSwitchFlags);
    else
        m_usSwitchFlags = static_cast<std::uint16_t>(kStream.m_usAVObjectLegacyFlags >> 8);
    std::int32_t iIndex = -1;
    kStream.ReadValue(iIndex);
    m_iIndex = iIndex;
    // Set whatever the file holds, so a child updated before the first full pass also runs its
    // controllers.
    m_usSwitchFlags |= UPDATE_CONTROLLERS_MASK;
}

void NiSwitchNode::WriteToStream(NiObjectStream& kStream)
{
    NiNode::WriteToStream(kStream);
    kStream.WriteValue(m_usSwitchFlags);
    kStream.WriteValue(static_cast<std::int32_t>(m_iIndex));
}

// --- Cloning, equality, viewer strings -----------------------------------------------------------------------------

NiObject* NiSwitchNode::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiSwitchNode;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiSwitchNode::CopyMembers(NiSwitchNode* pkClone, NiCloningProcess& kCloning)
{
    NiNode::CopyMembers(pkClone, kCloning);
    // The stamp, the last update time and the slot stamps are not copied here; they describe
    // updates of the source's children.
    pkClone->m_usSwitchFlags = m_usSwitchFlags;
    pkClone->m_iIndex = m_iIndex;
}

bool NiSwitchNode::EqualsObject(const NiObject* pkObject) const
{
    if (!NiNode::EqualsObject(pkObject))
        return false;
    const NiSwitchNode* pkOther = NiCastTo<NiSwitchNode>(pkObject);
    // The controller flag is left out because each full update overwrites it; it reflects the last
    // pass, not a setting.
    return pkOther && m_iIndex == pkOther->m_iIndex &&
           GetUpdateOnlyActiveChild() == pkOther->GetUpdateOnlyActiveChild();
}

void NiSwitchNode::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiNode::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiSwitchNode"));
    pkStrings->Add(NiDebugIntLine("m_iIndex", m_iIndex));
    pkStrings->Add(NiDebugBoolLine("m_bUpdateOnlyActive", GetUpdateOnlyActiveChild()));
}
