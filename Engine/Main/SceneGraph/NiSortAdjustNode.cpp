/*
 * Lets one node decide whether the geometry found below it is sorted. Culling runs the normal node
 * walk first and then rewrites the sort mark on what that walk appended to the visible set. The
 * mode travels through streaming, cloning and comparison, and older files carry an additional link
 * that has to be consumed in both loading passes.
 */
#include "NiSortAdjustNode.h"

#include "NiCloningProcess.h"
#include "NiDebugLines.h"
#include "NiFrustumCuller.h"
#include "NiGeometry.h"
#include "NiObjectStream.h"
#include "NiVisibleArray.h"

namespace
{
// Files below this version follow the mode with a link (an accumulator) that is read and dropped.
constexpr std::uint32_t SORT_ADJUST_VERSION_NO_ACCUMULATOR = 0x14000004;
} // namespace

NiSortAdjustNode::NiSortAdjustNode() : NiNode(0), m_eSortingMode(SORTING_INHERIT) {}

NiSortAdjustNode::~NiSortAdjustNode() = default;

void NiSortAdjustNode::CullContents(NiFrustumCuller& kCuller)
{
    NiVisibleArray* pkVisible = kCuller.GetVisibleSet();
    // The count before the walk marks where this subtree's entries begin. If 10 entries exist and
    // the walk adds 3, just entries 10 to 12 are touched.
    const std::uint32_t uiFirst = pkVisible ? pkVisible->GetCount() : 0;
    NiNode::CullContents(kCuller);
    if (!pkVisible)
        return;
    const bool bMark = m_eSortingMode == SORTING_OFF;
    const std::uint32_t uiCount = pkVisible->GetCount();
    for (std::uint32_t i = uiFirst; i < uiCount; i++)
    {
        // The mark is written in both modes, so one set while the mode was SORTING_OFF is cleared
        // once it changes.
        if (NiGeometry* pkGeometry = pkVisible->GetAt(i))
            pkGeometry->SetSortObject(bMark);
    }
}

void NiSortAdjustNode::ReadFromStream(NiObjectStream& kStream)
{
    NiNode::ReadFromStream(kStream);
    std::int32_t iMode = 0;
    kStream.ReadValue(iMode);
    // Values other than 1 load as SORTING_INHERIT; a stored 2 becomes 0.
    m_eSortingMode = iMode == SORTING_OFF ? SORTING_OFF : SORTING_INHERIT;
    if (kStream.GetFileVersion() < SORT_ADJUST_VERSION_NO_ACCUMULATOR)
        kStream.ReadLinkId();
}

void NiSortAdjustNode::ResolveLinks(NiObjectStream& kStream)
{
    NiNode::ResolveLinks(kStream);
    // Takes the link whose id was read above, under the same version test; otherwise later links
    // would go to the wrong owners.
    if (kStream.GetFileVersion() < SORT_ADJUST_VERSION_NO_ACCUMULATOR)
        kStream.GetNextLinkedObject();
}

void NiSortAdjustNode::WriteToStream(NiObjectStream& kStream)
{
    NiNode::WriteToStream(kStream);
    kStream.WriteValue(static_cast<std::int32_t>(m_eSortingMode));
}

NiObject* NiSortAdjustNode::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiSortAdjustNode;
    CopyMembers(pkClone, kCloning);
    pkClone->m_eSortingMode = m_eSortingMode;
    return pkClone;
}

bool NiSortAdjustNode::EqualsObject(const NiObject* pkObject) const
{
    if (!NiNode::EqualsObject(pkObject))
        return false;
    const NiSortAdjustNode* pkOther = NiCastTo<NiSortAdjustNode>(pkObject);
    return pkOther && m_eSortingMode == pkOther->m_eSortingMode;
}

void NiSortAdjustNode::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiNode::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiSortAdjustNode"));
}
