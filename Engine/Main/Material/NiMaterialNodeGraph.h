// NiMaterialNodeGraph: the node graph of one GPU program, and its assembly into HLSL text.
//
// A program generator adds producer, fragment and consumer nodes, joins outputs to inputs with links (a link
// must convert between the two types: equal types, or a float vector narrowed to fewer components), and calls
// GenerateProgram once; the graph writes the program text and hands it to its GPU program cache for compiling.
// The graph holds its nodes, links and program cache by reference. Reference counted, not streamed; shader
// generation runs on one thread. Lookups and connections answer null or false on failure; nothing is logged.
#pragma once

#include "NiGPUProgram.h"
#include "NiGPUProgramCache.h"
#include "NiInternedString.h"
#include "NiMaterialLink.h"
#include "NiMaterialNode.h"
#include "NiMaterialResource.h"
#include "NiRefCountedBase.h"
#include "NiRefPtr.h"
#include "NiTArray.h"
#include "NiTObjectSet.h"

#include <cstdint>
#include <vector>

class NiRefString;

class NiMaterialNodeGraph : public NiRefCountedBase
{
public:
    // Takes a reference on the cache and copies its platform text.
    explicit NiMaterialNodeGraph(NiGPUProgramCache* pkCache);
    ~NiMaterialNodeGraph() override;

    // Writes the program text and asks the cache to compile it under the name. The uniform list is emptied and
    // receives the outputs of the "Uniform" producers in order. Null when the graph has no links, when its nodes
    // cannot be put in dependency order (a cycle, or a link from a node outside the graph), when a fragment has
    // no code block for the cache's language, platform and targets, or when the cache fails. The program type is
    // not used (the cache knows its own). The link names are written in the process: assemble a graph once.
    virtual NiGPUProgram* GenerateProgram(const char* pcName, std::uint32_t uiProgramType,
                                          NiTObjectSet<NiMaterialResource>& kUniforms);
    // Empties the node and link arrays.
    virtual void Clear();
    // True for equal type handles and for narrowing between float vectors (float4 to float3, float2 or float;
    // float3 to float2 or float; float2 to float).
    virtual bool CanConvert(const NiInternedString& kSourceType, const NiInternedString& kDestinationType) const;
    // False for a null link or a null resource; else CanConvert of the two resources' types.
    virtual bool ValidateLink(const NiMaterialLink* pkLink) const;

    void AddNode(NiMaterialNode* pkNode);
    // The first node in order whose inputs or outputs contain the resource.
    NiMaterialNode* FindNodeWithResource(const NiMaterialResource* pkResource) const;
    // The n-th node (0-based) with that name.
    NiMaterialNode* FindNodeByName(const NiInternedString& kName, std::uint32_t uiIndex = 0) const;

    // Validates the link and appends it; false leaves it out (the caller's reference decides its life).
    bool AddLink(NiMaterialLink* pkLink);
    // Both resources non-null and both nodes found in the graph.
    bool Connect(NiMaterialResource* pkSource, NiMaterialResource* pkDestination);
    // Source output and destination input looked up by variable on the given nodes; both must exist.
    bool ConnectByName(const NiInternedString& kSourceVariable, NiMaterialNode* pkSourceNode,
                       const NiInternedString& kDestinationVariable, NiMaterialNode* pkDestinationNode);
    // Destination input looked up by variable; the source's node found in the graph; all four must exist.
    bool ConnectToInput(NiMaterialResource* pkSource, const NiInternedString& kDestinationVariable,
                        NiMaterialNode* pkDestinationNode);
    // Source output looked up by variable; the destination's node is looked up but need not exist.
    bool ConnectFromOutput(const NiInternedString& kSourceVariable, NiMaterialNode* pkSourceNode,
                           NiMaterialResource* pkDestination);

    // The n-th link (0-based, link order) into or out of the resource.
    NiMaterialLink* FindLinkTo(const NiMaterialResource* pkDestination, std::uint32_t uiIndex = 0) const;
    NiMaterialLink* FindLinkFrom(const NiMaterialResource* pkSource, std::uint32_t uiIndex = 0) const;
    // Names every link into (or out of) the resource; without force, links that have a name keep it.
    void SetLinkNamesTo(const NiMaterialResource* pkDestination, const NiInternedString& kName, bool bForce);
    void SetLinkNamesFrom(const NiMaterialResource* pkSource, const NiInternedString& kName, bool bForce);

    std::uint32_t GetNodeCount() const { return m_kNodes.GetSize(); }
    NiMaterialNode* GetNode(std::uint32_t uiIndex) const;
    std::uint32_t GetLinkCount() const { return m_kLinks.GetSize(); }
    NiMaterialLink* GetLink(std::uint32_t uiIndex) const;

    const NiInternedString& GetPlatform() const { return m_kPlatform; }
    NiGPUProgramCache* GetProgramCache() const { return m_spProgramCache; }

private:
    // Steps of GenerateProgram. PlaceNodes puts the nodes in dependency order (false for a cycle or a link from
    // outside the graph). NameValues names the links of the placed nodes, collects the uniforms and the input and
    // output members, and writes one function per distinct code block (false when a fragment has no code block).
    bool PlaceNodes(std::vector<NiMaterialNode*>& kPlaced) const;
    bool NameValues(const std::vector<NiMaterialNode*>& kPlaced, NiTObjectSet<NiMaterialResource>& kUniforms,
                    std::vector<NiMaterialResource*>& kInputMembers, std::vector<NiMaterialResource*>& kOutputMembers,
                    NiRefString& kFunctions);

    NiTArray<NiRefPtr<NiMaterialNode>> m_kNodes;
    NiTArray<NiRefPtr<NiMaterialLink>> m_kLinks;
    NiInternedString m_kPlatform;
    NiRefPtr<NiGPUProgramCache> m_spProgramCache;
};
