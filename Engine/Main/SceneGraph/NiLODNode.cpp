/*
 * Chooses the visible child of a switch node at each cull and leaves the culling itself to the
 * base class. The LOD data object makes the choice from world-space values that
 * UpdateWorldTransform refreshes, so a moved node must be updated before it is culled. On loading,
 * the data comes either from a link that ResolveLinks fetches or, in older files, from ranges
 * turned into a new object during the read.
 */
#include "NiLODNode.h"

#include "NiCamera.h"
#include "NiCloningProcess.h"
#include "NiDebugLines.h"
#include "NiEngineAlloc.h"
#include "NiFrustumCuller.h"
#include "NiObjectStream.h"
#include "NiRangeLODData.h"

#include <cstring>

namespace
{
// Files from this version on link a LOD data object; older ones carry the ranges inline.
constexpr std::uint32_t LOD_VERSION_DATA_LINK = 0x0A00010C;

const NiCamera* LODCullCamera(NiFrustumCuller& kCuller)
{
    return kCuller.GetCamera();
}
} // namespace

NiLODNode::NiLODNode() : m_bLODActive(true)
{
    // Child 0 stays selected until a cull with LOD data or the application picks another.
    m_iIndex = 0;
}

NiLODNode::~NiLODNode() = default;

void NiLODNode::UpdateWorldTransform()
{
    // The base call comes first because the data works from the node's new world transform.
    NiAVObject::UpdateWorldTransform();
    if (m_spLODData)
        m_spLODData->UpdateWorldData(this);
}

void NiLODNode::CullContents(NiFrustumCuller& kCuller)
{
    if (m_bLODActive && m_spLODData)
    {
        int iIndex = m_spLODData->GetLODLevel(LODCullCamera(kCuller), this);
        // A level beyond the children, or an empty slot, falls back to the next coarser child below it.
        while (iIndex >= 0 && !GetAt(static_cast<unsigned int>(iIndex)))
            iIndex--;
        // With children only in slots 0 and 2, level 3 ends at 2 and level 1 ends at 0; if no slot
        // at or below the level is filled, -1 is stored.
        m_iIndex = iIndex;
    }
    NiSwitchNode::CullContents(kCuller);
}

// --- Streaming -------------------------------------------------------------------------------------------------------

void NiLODNode::ReadFromStream(NiObjectStream& kStream)
{
    NiSwitchNode::ReadFromStream(kStream);
    if (kStream.GetFileVersion() >= LOD_VERSION_DATA_LINK)
    {
        // ResolveLinks takes this link back under the same version test; the two tests must agree,
        // or the later links shift.
        kStream.ReadLinkId();
        return;
    }

    // Older files: the centre and the ranges inline, turned into range data.
    float afCenter[3] = {0.0f, 0.0f, 0.0f};
    kStream.ReadArray(afCenter, 3);
    std::uint32_t uiCount = 0;
    kStream.ReadValue(uiCount);
    // A range is two 4-byte floats. The count is widened first, because 0x20000000 * 8 would wrap
    // to 0 in 32 bits.
    if (!kStream.CheckInputHolds(std::uint64_t(uiCount) * 8))
        uiCount = 0;
    NiRefPtr<NiRangeLODData> spData = new NiRangeLODData;
    spData->SetCenter(NiVector3(afCenter[0], afCenter[1], afCenter[2]));
    spData->SetRangeCount(uiCount);
    for (std::uint32_t i = 0; i < spData->GetRangeCount(); i++)
    {
        float afRange[2] = {0.0f, 0.0f};
        kStream.ReadArray(afRange, 2);
        spData->SetRange(i, afRange[0], afRange[1]);
    }
    m_spLODData = spData.Get();
}

void NiLODNode::ResolveLinks(NiObjectStream& kStream)
{
    NiSwitchNode::ResolveLinks(kStream);
    if (kStream.GetFileVersion() >= LOD_VERSION_DATA_LINK)
        m_spLODData = kStream.GetNextLinkedObjectAs<NiLODData>();
}

bool NiLODNode::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiSwitchNode::RegisterWithStream(kStream))
        return false;
    if (m_spLODData)
        m_spLODData->RegisterWithStream(kStream);
    return true;
}

void NiLODNode::WriteToStream(NiObjectStream& kStream)
{
    NiSwitchNode::WriteToStream(kStream);
    kStream.WriteLinkId(m_spLODData.Get());
}

// --- Cloning, equality, viewer strings -----------------------------------------------------------------------------

NiObject* NiLODNode::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiLODNode;
    CopyMembers(pkClone, kCloning);
    pkClone->m_bLODActive = m_bLODActive;
    // The data keeps world-space values for one node, so a shared object would be overwritten by
    // whichever node updated last.
    if (m_spLODData)
        pkClone->m_spLODData = m_spLODData->Duplicate();
    return pkClone;
}

bool NiLODNode::EqualsObject(const NiObject* pkObject) const
{
    if (!NiSwitchNode::EqualsObject(pkObject))
        return false;
    const NiLODNode* pkOther = NiCastTo<NiLODNode>(pkObject);
    if (!pkOther)
        return false;
    const NiLODData* pkMine = m_spLODData.Get();
    const NiLODData* pkTheirs = pkOther->m_spLODData.Get();
    // Past this test both pointers are null or both are set, so checking pkMine alone is enough
    // below.
    if ((pkMine == nullptr) != (pkTheirs == nullptr))
        return false;
    // Data of different classes do not make the nodes unequal.
    if (pkMine && pkMine->GetTypeRecord() == pkTheirs->GetTypeRecord())
        return pkMine->EqualsObject(pkTheirs);
    return true;
}

void NiLODNode::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiSwitchNode::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiLODNode"));
    if (m_spLODData)
        m_spLODData->AddDebugStrings(pkStrings);
    else
    {
        static constexpr char acNoData[] = "NULL LOD Data";
        // sizeof counts the terminating zero, so the copy is a complete string; a failed
        // allocation adds a null entry.
        char* pcLine = static_cast<char*>(NiEngineAlloc(sizeof(acNoData)));
        if (pcLine)
            std::memcpy(pcLine, acNoData, sizeof(acNoData));
        pkStrings->Add(pcLine);
    }
}
