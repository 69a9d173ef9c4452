// CAppClientObjectWorldLinks: the client's answers to what the actors, their callbacks, the effects, the shots and the
// maps ask of the world around them (CAppObjectWorldServices): the stage manager's states and world type, the frame
// timer, the game message dispatcher, the engine camera, the water manager and the sound managers. Installed with
// the other object links at start-up (CAppClientObjectLinks). Main thread.
#pragma once

#include "CAppObjectWorldServices.h"

class CAppClientObjectWorldLinks : public CAppObjectWorldServices
{
public:
    // The current stage's state of the id.
    bool StageHasState(int32_t iStateID) override;
    // The frame timer's accumulated time.
    float GetGlobalTime() override;
    // The string table's entry of the key, through the game message dispatcher.
    void DispatchMessage(const char* pcKey) override;
    // The stage manager's world type.
    bool IsSeaWorldStage() override;
    bool GetCameraPosition(NiVector3& kPosition) override;
    // The water manager's surface height now (the point's own height without water).
    float GetWaterHeight(const NiVector3& kPosition) override;
    // A looping positional sound of the sound manager (null without it or the file).
    std::unique_ptr<CAppLoopSound> StartLoopSound(const char* pcFile, const NiVector3& kPosition, bool bMuted) override;
    void PlaySoundAt(const char* pcFile, const NiVector3& kPosition) override;
    bool PlayFootstepKey(const char* pcKey, const NiVector3& kPosition) override;
};
