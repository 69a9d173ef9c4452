#include "CAppOceanActor.h"

#include "NiNode.h"

void CAppOceanActor::SetModel(NiNode* pkModelRoot)
{
    if (!GetNode())
        SetNode(new NiNode(0));
    if (m_pkModelRoot)
        GetNode()->RemoveChildNode(m_pkModelRoot);
    m_pkModelRoot = pkModelRoot;
    if (pkModelRoot)
        GetNode()->AddChildNode(pkModelRoot);
}
