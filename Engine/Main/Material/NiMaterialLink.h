// NiMaterialLink: an edge of a material node graph, from an output resource of one node to an input resource of
// another. The link holds both resources and both nodes by reference; the variable name that carries the value
// in the generated code is filled in while the program is assembled. Reference counted, not streamed.
#pragma once

#include "NiInternedString.h"
#include "NiMaterialNode.h"
#include "NiMaterialResource.h"
#include "NiRefCountedBase.h"
#include "NiRefPtr.h"

class NiMaterialLink : public NiRefCountedBase
{
public:
    NiMaterialLink(NiMaterialResource* pkSourceResource, NiMaterialNode* pkSourceNode,
                   NiMaterialResource* pkDestinationResource, NiMaterialNode* pkDestinationNode);
    ~NiMaterialLink() override;

    NiMaterialResource* GetSourceResource() const { return m_spSourceResource; }
    NiMaterialResource* GetDestinationResource() const { return m_spDestinationResource; }
    NiMaterialNode* GetSourceNode() const { return m_spSourceNode; }
    NiMaterialNode* GetDestinationNode() const { return m_spDestinationNode; }

    const NiInternedString& GetVariableName() const { return m_kVariableName; }
    void SetVariableName(const NiInternedString& kName) { m_kVariableName = kName; }

private:
    NiRefPtr<NiMaterialResource> m_spSourceResource;
    NiRefPtr<NiMaterialResource> m_spDestinationResource;
    NiRefPtr<NiMaterialNode> m_spSourceNode;
    NiRefPtr<NiMaterialNode> m_spDestinationNode;
    NiInternedString m_kVariableName;
};
