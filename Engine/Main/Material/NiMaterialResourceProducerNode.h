// NiMaterialResourceProducerNode: a graph node that stands for one side of the program's interface.
//
// A producer's outputs are the values the program receives: kind "Vertex" is the program's input structure,
// "Uniform" its uniforms and "Static" literal constants.
// Cloning one gives a plain NiMaterialNode without the kind. Reference counted, not streamed.
#pragma once

#include "NiMaterialNode.h"

class NiMaterialResourceProducerNode : public NiMaterialNode
{
    NiDeclareTypeRecord(NiMaterialResourceProducerNode, NiMaterialNode)

public:
    NiMaterialResourceProducerNode(const NiInternedString& kName, const NiInternedString& kKind);
    ~NiMaterialResourceProducerNode() override;

    const NiInternedString& GetKind() const { return m_kKind; }
    void SetKind(const NiInternedString& kKind) { m_kKind = kKind; }

private:
    NiInternedString m_kKind;
};
