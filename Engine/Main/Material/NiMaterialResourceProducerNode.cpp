/*
 * Sets up a producer node; its kind later decides how the assembly names and declares its outputs.
 */
#include "NiMaterialResourceProducerNode.h"

NiMaterialResourceProducerNode::NiMaterialResourceProducerNode(const NiInternedString& kName,
                                                               const NiInternedString& kKind)
    : m_kKind(kKind)
{
    m_kName = kName;
}

NiMaterialResourceProducerNode::~NiMaterialResourceProducerNode() = default;
