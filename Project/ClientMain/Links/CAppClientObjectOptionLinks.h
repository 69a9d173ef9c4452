// CAppClientObjectOptionLinks: the client's answers to what the actors, their head displays, the managers and the
// effects ask of the game options (CAppObjectOptionServices), from CAppGameOptions. The auto-loot option is not
// built yet: it answers through its named stand-in (CAppUnansweredServices). Installed with the other object links
// at start-up (CAppClientObjectLinks). Main thread.
#pragma once

#include "CAppObjectOptionServices.h"

class CAppClientObjectOptionLinks : public CAppObjectOptionServices
{
public:
    // The options' distance (10000 before the options exist).
    float GetActorCullingDistance() override;
    bool GetNameOption(const char* pcName) override;
    // The projectile tail's size from the game options (0 when not set).
    int32_t GetProjectileTracerLength() override;
    float GetProjectileTracerWidth() override;
    bool IsCameraShakeOn() override;
    // Not built yet: off.
    bool IsAutoLootOn() override;
};
