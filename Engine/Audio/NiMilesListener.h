// NiMilesListener: the listener on the sound system's 3D listener: face (0, 1, 0) and up (0, 0, 1) in its own
// space; position, orientation and velocity reach the sound system with z negated. Main thread only.
#pragma once

#include "NiAudioListener.h"

class NiMilesProvider;

class NiMilesListener : public NiAudioListener
{
    NiDeclareTypeRecord(NiMilesListener, NiAudioListener)

public:
    NiMilesListener();
    ~NiMilesListener() override;

    void Prepare() override {}
    void SetFaceVector(float fX, float fY, float fZ) override { m_kFace = NiVector3(fX, fY, fZ); }
    void SetUpVector(float fX, float fY, float fZ) override { m_kUp = NiVector3(fX, fY, fZ); }
    // Position, orientation and velocity from the world transform and the stored vectors; nothing when closed.
    void UpdateListener() override;
    NiVector3 GetSoundPosition() const override;
    NiVector3 GetSoundVelocity() const override;
    void GetSoundOrientation(NiVector3& kFace, NiVector3& kUp) const override;
    void CloseListener() override;
    // Opens the provider when needed, then the sound system's listener on it; the handle (null on failure).
    virtual void* OpenListener(NiMilesProvider* pkProvider);
    virtual NiVector3 GetStoredVelocity() const { return m_kVelocity; }
};
