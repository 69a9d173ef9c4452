/*
 * Builds a link whose four reference-counted members keep both resources and both nodes alive
 * until the link itself is destroyed.
 */
#include "NiMaterialLink.h"

NiMaterialLink::NiMaterialLink(NiMaterialResource* pkSourceResource, NiMaterialNode* pkSourceNode,
                               NiMaterialResource* pkDestinationResource, NiMaterialNode* pkDestinationNode)
    : m_spSourceResource(pkSourceResource), m_spDestinationResource(pkDestinationResource),
      m_spSourceNode(pkSourceNode), m_spDestinationNode(pkDestinationNode)
{
}

NiMaterialLink::~NiMaterialLink() = default;
