/*
 * Writes (0, 0, water height) as the target's local translation, replacing any x or y it had.
 */
#include "CAppWaveFloat.h"

#include "CAppWaterManager.h"

void CAppWaveFloat::Update(float fTime)
{
    if (!m_spModelNode || !m_pkTarget || !m_bEnabled)
        return;
    const float fHeight = CAppWaterManager::GetInstance()->GetWaterHeight(m_spModelNode->GetWorldTranslate(), fTime);
    m_pkTarget->SetTranslate(NiVector3(0.0f, 0.0f, fHeight));
}
