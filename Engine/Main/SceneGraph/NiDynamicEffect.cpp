/*
 * Links an effect to the nodes it acts on and to those it must spare, and saves, clones and
 * compares that state. The affected list is two-sided: each change here is passed to the node
 * through AddEffect or RemoveEffect. The unaffected list is one-sided: nodes are not told, so the
 * link watch reports their destruction to ForgetLinkedObject. Only the unaffected list is
 * streamed, as link ids in ReadFromStream that ResolveLinks later turns into nodes.
 */
#include "NiDynamicEffect.h"

#include "NiDebugLines.h"
#include "NiGeometry.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "NiSafeFormat.h"
#include "NiTArray.h"

namespace
{
// File versions at which the effect layout changed.
constexpr std::uint32_t EFFECT_VERSION_OBSOLETE_LIST_END = 0x04010000;
constexpr std::uint32_t EFFECT_VERSION_UNAFFECTED_NODES = 0x0A00010E;
constexpr std::uint32_t EFFECT_VERSION_SWITCH = 0x0A010066;

// Same length and, position by position, the same pattern of null and non-null entries.
bool EffectNodeListsMatch(const NiDynamicEffect::NodeList& kA, const NiDynamicEffect::NodeList& kB)
{
    // Identity of the nodes plays no part: two lists of three non-null nodes match even if they
    // share none. With equal counts both walks end together.
    if (kA.GetCount() != kB.GetCount())
        return false;
    NiDynamicEffect::NodeList::Pos kPosB = kB.GetHeadPos();
    for (NiDynamicEffect::NodeList::Pos kPosA = kA.GetHeadPos(); kPosA && kPosB;)
    {
        if ((kA.GetNext(kPosA) == nullptr) != (kB.GetNext(kPosB) == nullptr))
            return false;
    }
    return true;
}
} // namespace

std::atomic<std::uint32_t> NiDynamicEffect::ms_uiNextIndex{1};

// fetch_add returns the value before the addition, so the first effect computes 1 + 1 = 2 and the
// next 2 + 1 = 3. Being atomic, it gives effects constructed on different threads different
// indices.
NiDynamicEffect::NiDynamicEffect(std::uint8_t ucEffectType)
    : m_bOn(true), m_ucEffectType(ucEffectType), m_uiIndex(ms_uiNextIndex.fetch_add(1) + 1), m_uiRendererWord(0),
      m_uiRevisionID(1)
{
}

NiDynamicEffect::~NiDynamicEffect()
{
    // Both calls belong in the destructor body, as the list members are destroyed after it.
    DetachAllAffectedNodes();
    DetachAllUnaffectedNodes();
}

int NiDynamicEffect::GetTextureTypeForState() const
{
    return -1;
}

// --- Affected and unaffected nodes ---------------------------------------------------------------------------------

void NiDynamicEffect::SetSwitch(bool bOn)
{
    // The invalidation below is not limited to this effect, so setting the present value again
    // must not trigger it.
    if (m_bOn == bOn)
        return;
    m_bOn = bOn;
    NiGeometry::InvalidateMaterialChecks();
}

void NiDynamicEffect::AttachAffectedNode(NiNode* pkNode)
{
    if (!pkNode || m_kAffectedNodeList.FindPos(pkNode))
        return;
    // The node is listed before it is told, so a nested call for the same node would find it and
    // stop.
    m_kAffectedNodeList.AddHead(pkNode);
    pkNode->AddEffect(this);
}

void NiDynamicEffect::DetachAffectedNode(NiNode* pkNode)
{
    if (!pkNode)
        return;
    NodeList::Pos kPos = m_kAffectedNodeList.FindPos(pkNode);
    if (!kPos)
        return;
    // Removal comes before the node is told, so a nested detach of the same node finds nothing
    // left to do.
    m_kAffectedNodeList.RemovePos(kPos);
    pkNode->RemoveEffect(this);
}

void NiDynamicEffect::DetachAllAffectedNodes()
{
    // The head is taken afresh on each pass and no position is held across RemoveEffect, so the
    // loop tolerates changes to the list during that call.
    while (!m_kAffectedNodeList.IsEmpty())
    {
        NiNode* pkNode = m_kAffectedNodeList.RemoveHead();
        if (pkNode)
            pkNode->RemoveEffect(this);
    }
}

void NiDynamicEffect::AttachUnaffectedNode(NiNode* pkNode)
{
    if (pkNode && !m_kUnaffectedNodeList.FindPos(pkNode))
    {
        // Each listed node has one Watch call, matched by one Unwatch in the detach methods; the
        // duplicate test above keeps this pairing.
        m_kUnaffectedNodeList.AddHead(pkNode);
        NiLinkWatch::Watch(this, pkNode);
    }
}

void NiDynamicEffect::DetachUnaffectedNode(NiNode* pkNode)
{
    NodeList::Pos kPos = pkNode ? m_kUnaffectedNodeList.FindPos(pkNode) : nullptr;
    if (kPos)
    {
        m_kUnaffectedNodeList.RemovePos(kPos);
        NiLinkWatch::Unwatch(this, pkNode);
    }
}

void NiDynamicEffect::DetachAllUnaffectedNodes()
{
    while (!m_kUnaffectedNodeList.IsEmpty())
        NiLinkWatch::Unwatch(this, m_kUnaffectedNodeList.RemoveHead());
}

void NiDynamicEffect::ForgetLinkedObject(const NiAVObject* pkObject)
{
    // A destroyed unaffected node leaves the list; affected nodes remove themselves (NiNode's destructor).
    NodeList::Pos kPos = m_kUnaffectedNodeList.GetHeadPos();
    while (kPos)
    {
        // The successor is read first, because the item must not be used once RemovePos has taken
        // it out.
        NodeList::Pos kNext = kPos->m_pkNext;
        if (kPos->m_element == pkObject)
            m_kUnaffectedNodeList.RemovePos(kPos);
        kPos = kNext;
    }
}

bool NiDynamicEffect::IsUnaffectedNode(const NiNode* pkNode) const
{
    // Only the listed nodes themselves match; a node below a listed one answers false.
    for (NodeList::Pos kPos = m_kUnaffectedNodeList.GetHeadPos(); kPos; kPos = kPos->m_pkNext)
    {
        if (kPos->m_element == pkNode)
            return true;
    }
    return false;
}

// --- Streaming -------------------------------------------------------------------------------------------------------

void NiDynamicEffect::ReadFromStream(NiObjectStream& kStream)
{
    NiAVObject::ReadFromStream(kStream);
    const std::uint32_t uiVersion = kStream.GetFileVersion();
    // Files below this version hold no switch, so the object keeps the value it has, which is true
    // after construction.
    if (uiVersion >= EFFECT_VERSION_SWITCH)
        kStream.ReadBool(m_bOn);
    if (uiVersion < EFFECT_VERSION_OBSOLETE_LIST_END)
    {
        // An obsolete list of u32 values, passed over; its count is checked against the bytes left.
        std::uint32_t uiCount = 0;
        // The count is widened before the multiplication: 0x40000000 entries of 4 bytes make 2^32,
        // which would wrap to 0 in 32 bits. If the bytes are not there, no entry is read.
        kStream.ReadValue(uiCount);
        if (kStream.CheckInputHolds(std::uint64_t(uiCount) * 4))
        {
            for (std::uint32_t i = 0; i < uiCount; i++)
            {
                std::uint32_t uiDiscard = 0;
                kStream.ReadValue(uiDiscard);
            }
        }
    }
    if (uiVersion >= EFFECT_VERSION_UNAFFECTED_NODES)
        kStream.ReadLinkIdList();
}

void NiDynamicEffect::ResolveLinks(NiObjectStream& kStream)
{
    NiAVObject::ResolveLinks(kStream);
    // This must be the same version test as in ReadFromStream: asking for a link count when no
    // list was read would put the link sequence out of step.
    if (kStream.GetFileVersion() < EFFECT_VERSION_UNAFFECTED_NODES)
        return;
    // AttachUnaffectedNode drops null links and duplicates, so the list may end up shorter than
    // this count.
    const std::uint32_t uiCount = kStream.GetNextLinkCount();
    for (std::uint32_t i = 0; i < uiCount; i++)
        AttachUnaffectedNode(kStream.GetNextLinkedObjectAs<NiNode>());
}

bool NiDynamicEffect::RegisterWithStream(NiObjectStream& kStream)
{
    // The listed nodes are saved through the scene graph that holds them.
    return NiAVObject::RegisterWithStream(kStream);
}

void NiDynamicEffect::WriteToStream(NiObjectStream& kStream)
{
    NiAVObject::WriteToStream(kStream);
    kStream.WriteBool(m_bOn);
    // Tail first, so that reading with head insertion restores the order.
    kStream.WriteValue(m_kUnaffectedNodeList.GetCount());
    // For a list A, B, C from the head, C, B, A is written; inserting each at the head on reading
    // gives C, then B, C, then A, B, C.
    for (NodeList::Pos kPos = m_kUnaffectedNodeList.GetTailPos(); kPos; kPos = kPos->m_pkPrev)
        kStream.WriteLinkId(kPos->m_element);
}

// --- Cloning, equality, viewer strings -----------------------------------------------------------------------------

void NiDynamicEffect::CopyMembers(NiDynamicEffect* pkClone, NiCloningProcess& kCloning)
{
    NiAVObject::CopyMembers(pkClone, kCloning);
    pkClone->m_bOn = m_bOn;
    pkClone->m_uiRendererWord = m_uiRendererWord;
    pkClone->m_uiRevisionID = m_uiRevisionID;
}

bool NiDynamicEffect::EqualsObject(const NiObject* pkObject) const
{
    if (!NiAVObject::EqualsObject(pkObject))
        return false;
    const NiDynamicEffect* pkOther = NiCastTo<NiDynamicEffect>(pkObject);
    // Kind, switch, index and revision are not compared here, so effects differing only in those
    // pass this part.
    return pkOther && EffectNodeListsMatch(m_kAffectedNodeList, pkOther->m_kAffectedNodeList) &&
           EffectNodeListsMatch(m_kUnaffectedNodeList, pkOther->m_kUnaffectedNodeList);
}

void NiDynamicEffect::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiAVObject::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiDynamicEffect"));
    // The index runs on across both loops: after affected nodes 0 and 1, the first unaffected node
    // is labelled 2.
    int iIndex = 0;
    char acLabel[64];
    for (NodeList::Pos kPos = m_kAffectedNodeList.GetHeadPos(); kPos; iIndex++)
    {
        const NiNode* pkNode = m_kAffectedNodeList.GetNext(kPos);
        NiSafeFormat(acLabel, sizeof(acLabel), "affected node[%d]", iIndex);
        pkStrings->Add(NiDebugTextLine(acLabel, pkNode ? pkNode->GetName().GetString() : nullptr));
    }
    for (NodeList::Pos kPos = m_kUnaffectedNodeList.GetHeadPos(); kPos; iIndex++)
    {
        const NiNode* pkNode = m_kUnaffectedNodeList.GetNext(kPos);
        NiSafeFormat(acLabel, sizeof(acLabel), "unaffected node[%d]", iIndex);
        pkStrings->Add(NiDebugTextLine(acLabel, pkNode ? pkNode->GetName().GetString() : nullptr));
    }
}
