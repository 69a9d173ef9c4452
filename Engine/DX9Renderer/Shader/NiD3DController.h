// NiD3DController: the time controller base of the Direct3D shader core (begin and end times -FLT_MAX and FLT_MAX).
// Main thread.
#pragma once

#include "NiTimeController.h"

class NiD3DController : public NiTimeController
{
    NiDeclareTypeRecord(NiD3DController, NiTimeController)

public:
    NiD3DController();
    ~NiD3DController() override;
};
