/*
 * Records whether an effect is hidden and at once passes that to its root's cull flag, if it has a
 * root.
 */
#include "CAppEffectBase.h"

#include "NiNode.h"

void CAppEffectBase::SetHidden(bool bHidden)
{
    m_bHidden = bHidden;
    if (NiNode* pkRoot = GetRoot())
        pkRoot->SetAppCulled(bHidden);
}
