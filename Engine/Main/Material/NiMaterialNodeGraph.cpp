/*
 * Holds the nodes and links of a material graph and creates links only between resources whose
 * types fit. The Connect functions differ in what the caller already knows, resource objects or
 * variable names; each resolves the missing ends, then builds a link and passes it to AddLink,
 * which checks the types. Nodes have to be added before a connection that searches for a
 * resource's owner. Once linked, the graph can be walked from either end, and variable names can
 * be written onto all links that share a resource.
 */
#include "NiMaterialNodeGraph.h"

NiMaterialNodeGraph::NiMaterialNodeGraph(NiGPUProgramCache* pkCache)
    : m_kNodes(10, 10), m_kLinks(10, 10), m_spProgramCache(pkCache)
{
    // The platform is copied from the cache once, here; without a cache it is not set by this
    // constructor.
    if (pkCache)
        m_kPlatform = pkCache->GetPlatform();
}

NiMaterialNodeGraph::~NiMaterialNodeGraph()
{
    // Links hold nodes; drop them first so that nodes die with the graph's last reference in any order.
    m_kLinks.RemoveAll();
    m_kNodes.RemoveAll();
}

// Empties the graph for reuse while the program cache and platform stay as they are.
void NiMaterialNodeGraph::Clear()
{
    m_kLinks.RemoveAll();
    m_kNodes.RemoveAll();
}

// Allows equal types, or dropping trailing components of a float vector. float4 to float2 is
// accepted, float2 to float3 is refused because nothing would fill the third component. Any other
// type, such as a matrix or sampler, connects only to its own type.
bool NiMaterialNodeGraph::CanConvert(const NiInternedString& kSourceType,
                                     const NiInternedString& kDestinationType) const
{
    if (kSourceType == kDestinationType)
        return true;
    if (kSourceType == "float4")
        return kDestinationType == "float3" || kDestinationType == "float2" || kDestinationType == "float";
    if (kSourceType == "float3")
        return kDestinationType == "float2" || kDestinationType == "float";
    if (kSourceType == "float2")
        return kDestinationType == "float";
    return false;
}

bool NiMaterialNodeGraph::ValidateLink(const NiMaterialLink* pkLink) const
{
    if (!pkLink || !pkLink->GetSourceResource() || !pkLink->GetDestinationResource())
        return false;
    // Argument order matters, since the conversion rule is one-way: source type first, destination
    // type second.
    return CanConvert(pkLink->GetSourceResource()->GetType(), pkLink->GetDestinationResource()->GetType());
}

void NiMaterialNodeGraph::AddNode(NiMaterialNode* pkNode)
{
    m_kNodes.Add(pkNode);
}

// Nodes are searched in the order they were added, so if two nodes hold the same resource object
// the earlier one is taken as its owner.
NiMaterialNode* NiMaterialNodeGraph::FindNodeWithResource(const NiMaterialResource* pkResource) const
{
    for (std::uint16_t i = 0; i < m_kNodes.GetSize(); i++)
    {
        NiMaterialNode* pkNode = m_kNodes.GetAt(i);
        if (pkNode && pkNode->ContainsResource(pkResource))
            return pkNode;
    }
    return nullptr;
}

// The index counts only nodes with that name, from zero. With nodes named A, B, A, asking for A at
// index 1 returns the third node, and index 2 returns null.
NiMaterialNode* NiMaterialNodeGraph::FindNodeByName(const NiInternedString& kName, std::uint32_t uiIndex) const
{
    std::uint32_t uiFound = 0;
    for (std::uint16_t i = 0; i < m_kNodes.GetSize(); i++)
    {
        NiMaterialNode* pkNode = m_kNodes.GetAt(i);
        if (pkNode && pkNode->GetName() == kName)
        {
            if (uiFound == uiIndex)
                return pkNode;
            uiFound++;
        }
    }
    return nullptr;
}

// A refused link is neither stored nor released here, so its reference stays the caller's concern.
// Several links may end at the same resource; no duplicate check is made.
bool NiMaterialNodeGraph::AddLink(NiMaterialLink* pkLink)
{
    if (!ValidateLink(pkLink))
        return false;
    m_kLinks.Add(pkLink);
    return true;
}

namespace
{
// Makes a link and offers it to the graph; a refused link dies here.
bool NiMaterialNodeGraphLink(NiMaterialNodeGraph& kGraph, NiMaterialResource* pkSource, NiMaterialNode* pkSourceNode,
                             NiMaterialResource* pkDestination, NiMaterialNode* pkDestinationNode)
{
    // The counted pointer holds the link during the call. On success the graph's array has its own
    // reference, so the link outlives this scope.
    NiRefPtr<NiMaterialLink> spLink = new NiMaterialLink(pkSource, pkSourceNode, pkDestination, pkDestinationNode);
    return kGraph.AddLink(spLink);
}
} // namespace

// Both ends are found by resource identity, so each resource must belong to a node already added
// to this graph.
bool NiMaterialNodeGraph::Connect(NiMaterialResource* pkSource, NiMaterialResource* pkDestination)
{
    if (!pkSource || !pkDestination)
        return false;
    NiMaterialNode* pkSourceNode = FindNodeWithResource(pkSource);
    NiMaterialNode* pkDestinationNode = FindNodeWithResource(pkDestination);
    if (!pkSourceNode || !pkDestinationNode)
        return false;
    return NiMaterialNodeGraphLink(*this, pkSource, pkSourceNode, pkDestination, pkDestinationNode);
}

// The source name is looked up among outputs and the destination name among inputs, which fixes
// the direction of the link. The nodes come from the caller, so no search through the graph is
// needed.
bool NiMaterialNodeGraph::ConnectByName(const NiInternedString& kSourceVariable, NiMaterialNode* pkSourceNode,
                                        const NiInternedString& kDestinationVariable, NiMaterialNode* pkDestinationNode)
{
    if (!pkSourceNode || !pkDestinationNode)
        return false;
    NiMaterialResource* pkSource = pkSourceNode->FindOutput(kSourceVariable);
    NiMaterialResource* pkDestination = pkDestinationNode->FindInput(kDestinationVariable);
    if (!pkSource || !pkDestination)
        return false;
    return NiMaterialNodeGraphLink(*this, pkSource, pkSourceNode, pkDestination, pkDestinationNode);
}

bool NiMaterialNodeGraph::ConnectToInput(NiMaterialResource* pkSource, const NiInternedString& kDestinationVariable,
                                         NiMaterialNode* pkDestinationNode)
{
    if (!pkSource || !pkDestinationNode)
        return false;
    NiMaterialResource* pkDestination = pkDestinationNode->FindInput(kDestinationVariable);
    // Only the source's owner has to be searched for; the destination node is given and supplies
    // the input by name.
    NiMaterialNode* pkSourceNode = FindNodeWithResource(pkSource);
    if (!pkDestination || !pkSourceNode)
        return false;
    return NiMaterialNodeGraphLink(*this, pkSource, pkSourceNode, pkDestination, pkDestinationNode);
}

bool NiMaterialNodeGraph::ConnectFromOutput(const NiInternedString& kSourceVariable, NiMaterialNode* pkSourceNode,
                                            NiMaterialResource* pkDestination)
{
    if (!pkSourceNode || !pkDestination)
        return false;
    NiMaterialResource* pkSource = pkSourceNode->FindOutput(kSourceVariable);
    if (!pkSource)
        return false;
    return NiMaterialNodeGraphLink(*this, pkSource, pkSourceNode, pkDestination, FindNodeWithResource(pkDestination));
}

// The index selects among the links ending at this resource, in the order they were added. Callers
// can raise it from 0 until null comes back to visit them all.
NiMaterialLink* NiMaterialNodeGraph::FindLinkTo(const NiMaterialResource* pkDestination, std::uint32_t uiIndex) const
{
    std::uint32_t uiFound = 0;
    for (std::uint16_t i = 0; i < m_kLinks.GetSize(); i++)
    {
        NiMaterialLink* pkLink = m_kLinks.GetAt(i);
        if (pkLink && pkLink->GetDestinationResource() == pkDestination)
        {
            if (uiFound == uiIndex)
                return pkLink;
            uiFound++;
        }
    }
    return nullptr;
}

// The counterpart for outputs. One output can feed many inputs, so more than one match is normal
// here.
NiMaterialLink* NiMaterialNodeGraph::FindLinkFrom(const NiMaterialResource* pkSource, std::uint32_t uiIndex) const
{
    std::uint32_t uiFound = 0;
    for (std::uint16_t i = 0; i < m_kLinks.GetSize(); i++)
    {
        NiMaterialLink* pkLink = m_kLinks.GetAt(i);
        if (pkLink && pkLink->GetSourceResource() == pkSource)
        {
            if (uiFound == uiIndex)
                return pkLink;
            uiFound++;
        }
    }
    return nullptr;
}

// Without bForce only links that have no name yet are changed, so a name given earlier survives.
// With bForce every link into the resource gets the new name.
void NiMaterialNodeGraph::SetLinkNamesTo(const NiMaterialResource* pkDestination, const NiInternedString& kName,
                                         bool bForce)
{
    for (std::uint16_t i = 0; i < m_kLinks.GetSize(); i++)
    {
        NiMaterialLink* pkLink = m_kLinks.GetAt(i);
        if (pkLink && pkLink->GetDestinationResource() == pkDestination &&
            (bForce || pkLink->GetVariableName().GetLength() == 0))
            pkLink->SetVariableName(kName);
    }
}

// Naming by source gives all consumers of one output the same variable, under the same bForce rule
// as SetLinkNamesTo.
void NiMaterialNodeGraph::SetLinkNamesFrom(const NiMaterialResource* pkSource, const NiInternedString& kName,
                                           bool bForce)
{
    for (std::uint16_t i = 0; i < m_kLinks.GetSize(); i++)
    {
        NiMaterialLink* pkLink = m_kLinks.GetAt(i);
        if (pkLink && pkLink->GetSourceResource() == pkSource && (bForce || pkLink->GetVariableName().GetLength() == 0))
            pkLink->SetVariableName(kName);
    }
}

NiMaterialNode* NiMaterialNodeGraph::GetNode(std::uint32_t uiIndex) const
{
    // Checked at full width before the cast to 16 bits, so a large index yields null and does not
    // wrap round to an existing node.
    return uiIndex < m_kNodes.GetSize() ? m_kNodes.GetAt(static_cast<std::uint16_t>(uiIndex)).Get() : nullptr;
}

// Indices follow the order in which links were accepted; refused links leave no gap.
NiMaterialLink* NiMaterialNodeGraph::GetLink(std::uint32_t uiIndex) const
{
    return uiIndex < m_kLinks.GetSize() ? m_kLinks.GetAt(static_cast<std::uint16_t>(uiIndex)).Get() : nullptr;
}
