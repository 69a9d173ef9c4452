#include "CPostProcessEffect.h"

CPostProcessEffect::CPostProcessEffect(bool bEnabled, int32_t iID)
    : m_bCreated(false), m_bSupported(false), m_bEnabled(bEnabled), m_iID(iID)
{
}

CPostProcessEffect::~CPostProcessEffect() = default;

void CPostProcessEffect::SetEnabled(bool bEnabled)
{
    if (bEnabled && !m_bCreated)
        Initialize();
    // An effect whose resources could not be made stays off: the chain would otherwise point the scene at a
    // target that does not exist and the frame would lose it.
    m_bEnabled = bEnabled && m_bCreated;
}
