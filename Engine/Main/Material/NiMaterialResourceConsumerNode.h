// NiMaterialResourceConsumerNode: a graph node that stands for one side of the program's interface.
//
// A consumer's inputs are the values the program returns (kind "Vertex" for a vertex program's output
// structure, "Pixel" for a pixel program's).
// Cloning one gives a plain NiMaterialNode without the kind. Reference counted, not streamed.
#pragma once

#include "NiMaterialNode.h"

class NiMaterialResourceConsumerNode : public NiMaterialNode
{
    NiDeclareTypeRecord(NiMaterialResourceConsumerNode, NiMaterialNode)

public:
    NiMaterialResourceConsumerNode(const NiInternedString& kName, const NiInternedString& kKind);
    ~NiMaterialResourceConsumerNode() override;

    const NiInternedString& GetKind() const { return m_kKind; }
    void SetKind(const NiInternedString& kKind) { m_kKind = kKind; }

private:
    NiInternedString m_kKind;
};
