// CAppClientObjectFishingLinks: the client's answers to what the actors' fishing steps, the escape key and the pet
// bar ask of the fishing system (CAppObjectFishingServices): its flag and toggle, its floats, lines and catch models.
// What the fishing system itself asks of the client is CAppClientFishingLinks. Installed with the other object links
// at start-up (CAppClientObjectLinks). Main thread.
#pragma once

#include "CAppObjectFishingServices.h"

class CAppClientObjectFishingLinks : public CAppObjectFishingServices
{
public:
    bool IsFishingActive() override;
    void RemoveFishingLine(uint32_t uiObjectID) override;
    void RemoveFishingFloat(uint32_t uiObjectID) override;
    NiNode* CreateFishingFloat(int32_t iKind, uint32_t uiObjectID, const NiVector3& kSpot) override;
    void SetFishingLine(uint32_t uiObjectID, const NiVector3& kRod, const NiVector3& kEnd) override;
    NiRefPtr<NiAVObject> LoadFishingCatch(int32_t iModel) override;
    void EndFishing() override;
    void ClearFishingFlag() override;
    void ToggleFishing() override;
};
