// CAppSoundSource: the game's sound source. It computes its own volume from the listener's distance, linearly
// between a near and a far distance, and gives the sound system (far, 20000) as its distances, so that the
// sound system adds no attenuation inside that range and only places the sound. Main thread only.
#pragma once

#include "NiMilesSource.h"

class CAppSoundSource : public NiMilesSource
{
    NiDeclareTypeRecord(CAppSoundSource, NiMilesSource)

public:
    explicit CAppSoundSource(std::uint32_t uiKind = SOURCE_3D);
    ~CAppSoundSource() override;

    // The game's near and far distances; the sound system gets (far, 20000).
    bool SetDistanceRange(float fNear, float fFar) override;
    void GetDistanceRange(float& fNear, float& fFar) const override;
    // The base volume; once a distance volume exists, a new base volume is applied by distance at once.
    bool SetVolume(float fVolume) override;
    bool Play() override;
    bool Stop() override;
    void UpdateSound(float fTime) override;
    // Volume from the listener's distance (unchanged distance: nothing).
    void ApplyDistanceVolume();

    float GetBaseVolume() const { return m_fBaseVolume; }
    float GetDistanceVolume() const { return m_fDistanceVolume; }
    float GetLastDistance() const { return m_fLastDistance; }
    // The distance between the listener and this source's world position (0 without a listener).
    float GetListenerDistance() const;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;

protected:
    void CopyMembers(CAppSoundSource* pkClone, NiCloningProcess& kCloning);

    float m_fFarDistance;
    float m_fNearDistance;
    float m_fBaseVolume;
    float m_fDistanceVolume;
    float m_fLastDistance;
};
