#include "CAppGrassObserver.h"

#include "CAppScalarData.h"
#include "NiInternedString.h"
#include "NiShaderRegistry.h"

void CAppGrassObserver::OnNotify(int32_t iEvent, uint32_t uiIndex, void* pvExtra)
{
    (void)iEvent;
    (void)uiIndex;
    (void)pvExtra;
    // Subject 1 is the scale and bias; the switch alone changes nothing in the constant.
    const auto* pkScaleBias = static_cast<const CAppPoint3Data*>(GetSubject(1));
    if (!pkScaleBias || !pkScaleBias->IsDataType(eNIPOINT3))
        return;
    const float afValue[4] = {pkScaleBias->m_afValue[0], pkScaleBias->m_afValue[1], pkScaleBias->m_afValue[2], 0.0f};
    NiShaderRegistry::SetGlobalShaderConstant(NiInternedString("g_GrassLightScaleBias"), sizeof(afValue), afValue);
}
