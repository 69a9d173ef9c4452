/*
 * Gives interpolator controllers their shared defaults and update gate, and restores the manager
 * flag from files that store it separately. PassesUpdateGate reaches the interpolators through the
 * derived class's CountInterpolators and InterpolatorAt, so it works for any number of slots.
 */
#include "NiInterpController.h"

#include "NiDebugLines.h"
#include "NiInterpolator.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

#include <cfloat>

NiInterpController::NiInterpController()
{
    SetManagerControlled(false);
}

void NiInterpController::RecomputeKeyTimeRange()
{
    if (GetManagerControlled())
        return;
    m_fLoKeyTime = 0.0f;
    m_fHiKeyTime = 0.0f;
}

const char* NiInterpController::GetBindingId() const
{
    return nullptr;
}

bool NiInterpController::PassesUpdateGate(float fTime)
{
    if (GetManagerControlled())
    {
        m_fScaledTime = -FLT_MAX;
        return true;
    }
    if (!SkipUpdate(fTime))
        return true;
    // One interpolator that needs every frame is enough to let the whole controller run; empty
    // slots are passed over.
    const std::uint16_t usCount = CountInterpolators();
    for (std::uint16_t i = 0; i < usCount; i++)
    {
        const NiInterpolator* pkInterp = InterpolatorAt(i);
        if (pkInterp && pkInterp->NeedsEveryFrameUpdate())
            return true;
    }
    return false;
}

void NiInterpController::ReadFromStream(NiObjectStream& kStream)
{
    NiTimeController::ReadFromStream(kStream);
    const std::uint32_t uiVersion = kStream.GetFileVersion();
    // Outside this range no byte is present, and reading one would shift every later field.
    if (uiVersion >= MANAGER_BYTE_FIRST_VERSION && uiVersion <= MANAGER_BYTE_LAST_VERSION)
    {
        bool bManager = false;
        kStream.ReadBool(bManager);
        SetManagerControlled(bManager);
    }
}

void NiInterpController::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiTimeController::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiInterpController"));
    pkStrings->Add(NiDebugBoolLine("IsManagerControlled", GetManagerControlled()));
}
