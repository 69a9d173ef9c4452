// CAppEnvironmentSoundManager: the sound source factory. It turns a sound name into a ready source: it finds
// the sound file (the Sound folder as .mp3, then .wav, then the name in the BGM folder), makes one loaded
// prototype per name, keeps it in its prototype group, and hands out clones that share the prototype's decoded
// sound. Nothing is made while the sound manager has sound disabled. Main thread only; failures answer null.
#pragma once

#include "AppSingletonBase.h"
#include "NiRefPtr.h"

#include <cstdint>

class CAppEnvironmentSound;
class CAppSoundSource;
class NiNode;

class CAppEnvironmentSoundManager : public AppSingletonBase<CAppEnvironmentSoundManager>
{
public:
    enum : int32_t
    {
        CLASS_SOUND_SOURCE = 0,
        CLASS_ENVIRONMENT_SOUND = 1
    };

    CAppEnvironmentSoundManager();
    ~CAppEnvironmentSoundManager() override;

    static CAppEnvironmentSoundManager* GetInstance();

    NiRefPtr<CAppSoundSource> CreateSound(const char* pcName, std::uint32_t uiKind, float fVolume,
                                          std::int32_t iLoopCount, float fX, float fY, float fZ, float fNear,
                                          float fFar);
    // A positional sound that loops for ever, not started.
    NiRefPtr<CAppEnvironmentSound> CreateEnvironmentSound(const char* pcName, float fVolume, float fX, float fY,
                                                          float fZ, float fNear, float fFar);
    // A clone of the first registered source of that object name and class (kind not compared), or null.
    NiRefPtr<CAppSoundSource> FindAndClone(const char* pcName, std::int32_t iClass);
    // A new prototype of the name kept in the prototype group; answers a clone of it, or null.
    NiRefPtr<CAppSoundSource> CreatePrototype(const char* pcName, std::uint32_t uiKind, std::int32_t iClass);

    void SetEffectsLevel(float fLevel) { m_fEffectsLevel = fLevel; }
    float GetEffectsLevel() const { return m_fEffectsLevel; }
    NiNode* GetPrototypeGroup() const { return m_spPrototypes.Get(); }
    // Releases every prototype (the map loader does so for a map with other sounds).
    void ClearPrototypes();

private:
    float m_fEffectsLevel;
    NiRefPtr<NiNode> m_spPrototypes;
};
