/*
 * Drives a fixed number of slots, each pairing a transform blender with a scene object, and each
 * update writes the blended transforms to those objects. Allocate sets the slot count and gives
 * every slot a blender, which is why the other methods use blenders without a null test, while
 * targets may be null. Loading and cloning both work in two stages: first the slots are filled
 * with links or with the source's pointers, then these are resolved and checked against the
 * controller's own target. Most lookups go through GetInterpolatorTarget, which hides the pointers
 * once that target is gone.
 */
#include "NiMultiTargetTransformController.h"

#include "NiAVObject.h"
#include "NiCloningProcess.h"
#include "NiDebugLines.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "NiQuatTransform.h"
#include "NiSafeFormat.h"
#include "NiTArray.h"
#include "NiTransformController.h"
#include "NiTransformInterpolator.h"

#include <cfloat>
#include <cstring>

NiMultiTargetTransformController::~NiMultiTargetTransformController()
{
    // Deleting this array releases the blender references; the target array holds borrowed
    // pointers, so just the array itself goes.
    delete[] m_pkBlenders;
    delete[] m_ppkTargets;
}

void NiMultiTargetTransformController::Allocate(std::uint16_t usCount)
{
    delete[] m_pkBlenders;
    delete[] m_ppkTargets;
    m_pkBlenders = nullptr;
    m_ppkTargets = nullptr;
    // The count is set before the early return, so a count of 0 leaves null arrays that no loop
    // touches.
    m_usNumInterps = usCount;
    if (usCount == 0)
        return;
    m_pkBlenders = new NiRefPtr<NiBlendTransformInterpolator>[usCount];
    m_ppkTargets = new NiAVObject*[usCount];
    for (std::uint32_t i = 0; i < usCount; i++)
    {
        m_pkBlenders[i] = new NiBlendTransformInterpolator;
        m_ppkTargets[i] = nullptr;
    }
}

bool NiMultiTargetTransformController::IsBelowTarget(const NiAVObject* pkObject) const
{
    if (!pkObject || !m_pkTarget)
        return false;
    // The walk starts at the parent, so the controller's target does not count as being below
    // itself.
    for (const NiNode* pkWalk = pkObject->GetParent(); pkWalk; pkWalk = pkWalk->GetParent())
    {
        if (pkWalk == m_pkTarget)
            return true;
    }
    return false;
}

void NiMultiTargetTransformController::DropTargetsOutsideTarget()
{
    for (std::uint32_t i = 0; i < m_usNumInterps; i++)
    {
        // The slot becomes free again for AddInterpolatorTarget, but its blender stays with
        // whatever it holds.
        if (m_ppkTargets[i] && !IsBelowTarget(m_ppkTargets[i]))
            m_ppkTargets[i] = nullptr;
    }
}

std::uint16_t NiMultiTargetTransformController::AddInterpolatorTarget(NiAVObject* pkObject)
{
    // The controller's target must be set before bones are added, since without it every object is
    // refused.
    if (!IsBelowTarget(pkObject))
        return INVALID_INDEX;
    // Slots are not searched for the object first, so adding it twice fills two slots. At most
    // 65535 slots exist, the highest index being 65534, so 0xFFFF cannot be mistaken for a slot.
    for (std::uint16_t i = 0; i < m_usNumInterps; i++)
    {
        if (!m_ppkTargets[i])
        {
            m_ppkTargets[i] = pkObject;
            pkObject->SetSelectiveUpdateForceTransforms(true);
            return i;
        }
    }
    return INVALID_INDEX;
}

NiAVObject* NiMultiTargetTransformController::GetInterpolatorTarget(std::uint16_t usIndex) const
{
    // The bones live below the root: without it (destroyed before this controller) they are gone as well.
    return m_pkTarget && usIndex < m_usNumInterps ? m_ppkTargets[usIndex] : nullptr;
}

std::uint16_t NiMultiTargetTransformController::IndexOfTarget(const NiAVObject* pkObject) const
{
    // The null test matters: a null object would otherwise match the first free slot.
    for (std::uint16_t i = 0; pkObject && i < m_usNumInterps; i++)
    {
        if (m_ppkTargets[i] == pkObject)
            return i;
    }
    return INVALID_INDEX;
}

NiBlendTransformInterpolator* NiMultiTargetTransformController::GetBlender(std::uint16_t usIndex) const
{
    return usIndex < m_usNumInterps ? m_pkBlenders[usIndex].Get() : nullptr;
}

void NiMultiTargetTransformController::Update(float fTime)
{
    // Without its root the bones are gone as well.
    if (!m_pkTarget)
        return;
    for (std::uint32_t i = 0; i < m_usNumInterps; i++)
    {
        NiAVObject* pkBone = m_ppkTargets[i];
        // A bone whose selective-update flag is off is skipped before its blender is evaluated, so
        // it keeps its present transform.
        if (!pkBone || !pkBone->GetSelectiveUpdate())
            continue;
        NiQuatTransform kValue;
        // When the blender yields nothing, the bone is left as it is and not reset.
        if (m_pkBlenders[i]->EvaluateTransform(fTime, pkBone, kValue))
            NiTransformController::ApplyTransform(pkBone, kValue);
    }
}

bool NiMultiTargetTransformController::HasRequiredTarget() const
{
    return NiIsKindOf(NiAVObject::ms_kTypeRecord, m_pkTarget);
}

const char* NiMultiTargetTransformController::InterpolatorIdAt(std::uint16_t usIndex) const
{
    // Gives null for a free slot, an index out of range or a lost root, so callers must expect a
    // null name.
    const NiAVObject* pkTarget = GetInterpolatorTarget(usIndex);
    return pkTarget ? pkTarget->GetName().GetString() : nullptr;
}

std::uint16_t NiMultiTargetTransformController::IndexOfInterpolatorId(const char* pcId) const
{
    if (!pcId)
        return INVALID_INDEX;
    for (std::uint16_t i = 0; i < m_usNumInterps; i++)
    {
        const NiAVObject* pkBone = GetInterpolatorTarget(i);
        const char* pcName = pkBone ? pkBone->GetName().GetString() : nullptr;
        // Unnamed bones cannot match. Where several bones share a name, the later ones cannot be
        // reached through this lookup.
        if (pcName && std::strcmp(pcName, pcId) == 0)
            return i;
    }
    return INVALID_INDEX;
}

NiInterpolator* NiMultiTargetTransformController::InterpolatorAt(std::uint16_t usIndex) const
{
    return GetBlender(usIndex);
}

void NiMultiTargetTransformController::PutInterpolatorAt(NiInterpolator*, std::uint16_t) {}

void NiMultiTargetTransformController::RecomputeKeyTimeRange()
{
    // The range of a managed controller is left untouched here.
    if (GetManagerControlled())
        return;
    // Starting from the opposite extremes lets the first real span replace both ends. Spans of 0
    // to 2, 0 to 0 and 1 to 5 give 0 to 5.
    m_fLoKeyTime = FLT_MAX;
    m_fHiKeyTime = -FLT_MAX;
    for (std::uint32_t i = 0; i < m_usNumInterps; i++)
    {
        float fBegin = 0.0f;
        float fEnd = 0.0f;
        m_pkBlenders[i]->ComputeTimeSpan(fBegin, fEnd);
        // Both ends at 0 mean that the blender has no span. Counting it would stretch a lone span
        // of 3 to 5 down to 0.
        if (fBegin == 0.0f && fEnd == 0.0f)
            continue;
        if (fBegin < m_fLoKeyTime)
            m_fLoKeyTime = fBegin;
        if (fEnd > m_fHiKeyTime)
            m_fHiKeyTime = fEnd;
    }
    // No blender had a span, so the extremes must not remain as key times.
    if (m_fLoKeyTime == FLT_MAX && m_fHiKeyTime == -FLT_MAX)
        m_fLoKeyTime = m_fHiKeyTime = 0.0f;
}

NiRefPtr<NiInterpolator> NiMultiTargetTransformController::MakePoseInterpolator(std::uint16_t usIndex)
{
    const NiAVObject* pkTarget = GetInterpolatorTarget(usIndex);
    if (!pkTarget)
        return nullptr;
    // Built from the bone's local transform at the moment of the call; RefreshPoseInterpolator
    // does nothing to bring it up to date later.
    return NiRefPtr<NiInterpolator>(new NiTransformInterpolator(NiTransformController::LocalTransformOf(pkTarget)));
}

void NiMultiTargetTransformController::RefreshPoseInterpolator(NiInterpolator*, std::uint16_t) {}

NiRefPtr<NiBlendInterpolator> NiMultiTargetTransformController::MakeBlendInterpolator(std::uint16_t usIndex, bool, bool,
                                                                                      float, std::uint8_t)
{
    // All callers for one slot share the same blender, and the requested settings are ignored. An
    // index out of range gives null.
    return NiRefPtr<NiBlendInterpolator>(GetBlender(usIndex));
}

void NiMultiTargetTransformController::CoverInterpolatorSpans(float fBegin, float fEnd)
{
    // Every blender gets the same range, including those whose slot has no target.
    for (std::uint32_t i = 0; i < m_usNumInterps; i++)
        m_pkBlenders[i]->CoverTimeSpan(fBegin, fEnd);
}

bool NiMultiTargetTransformController::InterpolatorFits(NiInterpolator* pkInterp, std::uint16_t) const
{
    // The slot index plays no part, since all slots blend transforms.
    return pkInterp && pkInterp->ProducesTransform();
}

NiObject* NiMultiTargetTransformController::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiMultiTargetTransformController;
    CopyMembers(pkClone, kCloning);
    // Provides the arrays; the blenders it creates are replaced at once by copies of this
    // controller's blenders.
    pkClone->Allocate(m_usNumInterps);
    for (std::uint32_t i = 0; i < m_usNumInterps; i++)
    {
        pkClone->m_pkBlenders[i] = static_cast<NiBlendTransformInterpolator*>(m_pkBlenders[i]->MakeCloneCopy(kCloning));
        // Still the source's bone: its copy may not exist yet, so FinishClone swaps the pointer
        // later.
        pkClone->m_ppkTargets[i] = m_ppkTargets[i];
    }
    return pkClone;
}

void NiMultiTargetTransformController::FinishClone(NiCloningProcess& kCloning)
{
    NiInterpController::FinishClone(kCloning);
    for (std::uint32_t i = 0; i < m_usNumInterps; i++)
        m_pkBlenders[i]->FinishClone(kCloning);
    NiObject* pkClone = nullptr;
    // This runs on the source, and the clone map leads to the copy. Without a separate copy there
    // is nothing to patch.
    if (!kCloning.GetCloneMap().GetAt(this, pkClone) || !pkClone || pkClone == this)
        return;
    auto* pkCopy = static_cast<NiMultiTargetTransformController*>(pkClone);
    // Each pointer to a source bone is exchanged for that bone's clone, if there is one. This must
    // precede the subtree check below, which would otherwise judge the old bones against the
    // copy's target and drop them.
    for (std::uint32_t i = 0; i < pkCopy->m_usNumInterps; i++)
    {
        NiObject* pkTargetClone = nullptr;
        if (pkCopy->m_ppkTargets[i] && kCloning.GetCloneMap().GetAt(pkCopy->m_ppkTargets[i], pkTargetClone))
            pkCopy->m_ppkTargets[i] = NiCastTo<NiAVObject>(pkTargetClone);
    }
    // A bone that was not cloned stays with the original root: the copy lets it go.
    pkCopy->DropTargetsOutsideTarget();
}

void NiMultiTargetTransformController::ReadFromStream(NiObjectStream& kStream)
{
    NiInterpController::ReadFromStream(kStream);
    std::uint16_t usCount = 0;
    kStream.ReadValue(usCount);
    // Each link takes 4 bytes, so 60 slots need 240 bytes; the test comes before Allocate so that
    // a bad count allocates nothing.
    if (!kStream.CheckInputHolds(std::uint64_t(usCount) * 4))
        return;
    Allocate(usCount);
    // The ids are consumed in slot order, and ResolveLinks has to fetch the objects in that same
    // order.
    for (std::uint32_t i = 0; i < usCount; i++)
        kStream.ReadLinkId();
}

void NiMultiTargetTransformController::ResolveLinks(NiObjectStream& kStream)
{
    NiInterpController::ResolveLinks(kStream);
    // One fetch per slot, even for a null link: skipping one would shift all links that follow.
    for (std::uint32_t i = 0; i < m_usNumInterps; i++)
        m_ppkTargets[i] = kStream.GetNextLinkedObjectAs<NiAVObject>();
}

void NiMultiTargetTransformController::AfterResolveLinks(NiObjectStream& kStream)
{
    NiInterpController::AfterResolveLinks(kStream);
    // The check follows parent pointers, which may not all be linked while ResolveLinks is still
    // running, so it waits for this later pass.
    DropTargetsOutsideTarget();
}

void NiMultiTargetTransformController::WriteToStream(NiObjectStream& kStream)
{
    NiInterpController::WriteToStream(kStream);
    kStream.WriteValue(m_usNumInterps);
    // Going through the getter writes null links once the root is gone, instead of following
    // dangling pointers. Free slots are written too, so that the links match the count.
    for (std::uint32_t i = 0; i < m_usNumInterps; i++)
        kStream.WriteLinkId(GetInterpolatorTarget(static_cast<std::uint16_t>(i)));
}

bool NiMultiTargetTransformController::EqualsObject(const NiObject* pkObject) const
{
    if (!NiInterpController::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiMultiTargetTransformController*>(pkObject);
    if (m_usNumInterps != pkOther->m_usNumInterps)
        return false;
    for (std::uint32_t i = 0; i < m_usNumInterps; i++)
    {
        // Targets compare by name: a bone's own subtree may lead back to this controller through the sequences
        // of another manager, and a deep comparison would not end.
        const NiAVObject* pkA = GetInterpolatorTarget(static_cast<std::uint16_t>(i));
        const NiAVObject* pkB = pkOther->GetInterpolatorTarget(static_cast<std::uint16_t>(i));
        // Two free slots are equal, and a free slot differs from a used one. Blenders are not
        // compared.
        if (!pkA != !pkB || (pkA && !(pkA->GetName() == pkB->GetName())))
            return false;
    }
    return true;
}

void NiMultiTargetTransformController::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiInterpController::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiMultiTargetTransformController"));
    pkStrings->Add(NiDebugUShortLine("m_usNumInterps", m_usNumInterps));
    for (std::uint32_t i = 0; i < m_usNumInterps; i++)
    {
        if (!m_ppkTargets[i])
            continue;
        char acLabel[32];
        NiSafeFormat(acLabel, sizeof(acLabel), "Target%u", i);
        pkStrings->Add(NiDebugPointerLine(acLabel, m_ppkTargets[i]));
    }
}

void NiMultiTargetTransformController::VisitHeldLinks(NiHeldLinkVisitor& kVisitor) const
{
    NiInterpController::VisitHeldLinks(kVisitor);
    // Targets are not reported because the controller holds no reference to them.
    for (std::uint32_t i = 0; i < m_usNumInterps; i++)
        kVisitor.Visit(m_pkBlenders[i]);
}

void NiMultiTargetTransformController::DropHeldLinks()
{
    NiInterpController::DropHeldLinks();
    for (std::uint32_t i = 0; i < m_usNumInterps; i++)
    {
        // The blender itself stays in its slot and just lets go of its own links, so array and
        // count remain usable afterwards.
        m_pkBlenders[i]->DropHeldLinks();
        m_ppkTargets[i] = nullptr;
    }
}
