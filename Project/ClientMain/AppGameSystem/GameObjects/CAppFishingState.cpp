#include "CAppFishingState.h"

#include "CAppCallbackActor.h"

void CAppFishingState::SetFishing(bool bOn)
{
    m_bFishing = bOn;
    if (m_pkOwner)
        m_pkOwner->ForceActionState(bOn ? 16 : 0, 0, 0);
}
