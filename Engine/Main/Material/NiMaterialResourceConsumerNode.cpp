/*
 * Sets up a consumer node: the kind is stored here, the name in the base class's member.
 */
#include "NiMaterialResourceConsumerNode.h"

NiMaterialResourceConsumerNode::NiMaterialResourceConsumerNode(const NiInternedString& kName,
                                                               const NiInternedString& kKind)
    : m_kKind(kKind)
{
    m_kName = kName;
}

NiMaterialResourceConsumerNode::~NiMaterialResourceConsumerNode() = default;
