/*
 * Opens the key time range so wide that no finite time falls outside it.
 */
#include "NiD3DController.h"

#include <cfloat>

NiD3DController::NiD3DController()
{
    m_fLoKeyTime = -FLT_MAX;
    m_fHiKeyTime = FLT_MAX;
}

NiD3DController::~NiD3DController() = default;
