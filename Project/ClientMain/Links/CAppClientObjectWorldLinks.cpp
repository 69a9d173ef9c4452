/*
 * Gives world objects access to the stage, the frame clock, game messages, the camera, the water
 * and the sounds. Most calls look up a manager and fall back to a neutral answer when it is
 * missing. Loop sounds are the exception in ownership: the caller receives an object that controls
 * the playing source, and destroying that object ends the sound.
 */
#include "CAppClientObjectWorldLinks.h"

#include <memory>
#include <utility>

#include "CAppEventSound.h"
#include "CAppFrameTimer.h"
#include "CAppGameMessageDispatcher.h"
#include "CAppSoundManager.h"
#include "CAppSoundSource.h"
#include "CAppStageBase.h"
#include "CAppStageManager.h"
#include "CAppStringTable.h"
#include "CAppTracerEffect.h"
#include "CAppWaterManager.h"
#include "NiCamera.h"
#include "NiVector3.h"

namespace
{
// A looping source of the sound manager; muting sets its volume to 0, deleting it stops it and takes it out.
class CAppManagedLoopSound : public CAppLoopSound
{
public:
    // The source must not be null, since the other methods use it untested; StartLoopSound checks
    // it first. The volume is the one to return to on unmuting and stays as it was when the loop
    // started.
    CAppManagedLoopSound(NiRefPtr<CAppSoundSource> spSource, float fVolume)
        : m_spSource(std::move(spSource)), m_fVolume(fVolume)
    {
    }
    ~CAppManagedLoopSound() override
    {
        // Stopping the source directly ends the sound even when the manager is already gone. The
        // reference held here keeps the source alive through both steps.
        m_spSource->Stop();
        if (CAppSoundManager* pkSounds = CAppSoundManager::GetInstancePointer())
            pkSounds->StopSound3D(m_spSource);
    }
    void SetMuted(bool bMuted) override { m_spSource->SetVolume(bMuted ? 0.0f : m_fVolume); }

private:
    NiRefPtr<CAppSoundSource> m_spSource;
    float m_fVolume;
};
} // namespace

bool CAppClientObjectWorldLinks::StageHasState(int32_t iStateID)
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    const CAppStageBase* pkStage = pkStages ? pkStages->GetCurrentStage() : nullptr;
    return pkStage && pkStage->FindState(iStateID) != nullptr;
}

float CAppClientObjectWorldLinks::GetGlobalTime()
{
    return CAppFrameTimer::GetGlobal().GetAccumTime();
}

void CAppClientObjectWorldLinks::DispatchMessage(const char* pcKey)
{
    // The key is resolved to a string table entry first, so without the table no message is
    // dispatched.
    if (CAppStringTable* pkTable = CAppStringTable::GetInstancePointer())
        CAppGameMessageDispatcher::GetInstance()->Dispatch(pkTable->GetEntry(pcKey));
}

bool CAppClientObjectWorldLinks::IsSeaWorldStage()
{
    CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    return pkStages && pkStages->IsSeaWorld();
}

bool CAppClientObjectWorldLinks::GetCameraPosition(NiVector3& kPosition)
{
    NiCamera* pkCamera = CAppTracerEffect::GetCamera();
    // Without a camera kPosition keeps the caller's value, so the result has to be tested before
    // it is used.
    if (!pkCamera)
        return false;
    kPosition = pkCamera->GetWorldTranslate();
    return true;
}

float CAppClientObjectWorldLinks::GetWaterHeight(const NiVector3& kPosition)
{
    CAppWaterManager* pkWater = CAppWaterManager::GetInstancePointer();
    // The height depends on the time as well as the place, so the global time goes in. Without a
    // water manager the position's own z comes back, which puts the surface level with the asker.
    return pkWater ? pkWater->GetWaterHeight(kPosition, GetGlobalTime()) : kPosition.z;
}

std::unique_ptr<CAppLoopSound> CAppClientObjectWorldLinks::StartLoopSound(const char* pcFile,
                                                                          const NiVector3& kPosition, bool bMuted)
{
    CAppSoundManager* pkSounds = CAppSoundManager::GetInstancePointer();
    // Null is a normal answer here: no sound manager, no file name, an empty name, or a source
    // that could not be started.
    if (!pkSounds || !pcFile || !pcFile[0])
        return nullptr;
    NiRefPtr<CAppSoundSource> spSource = pkSounds->PlayLoopSound3D(pcFile, kPosition.x, kPosition.y, kPosition.z);
    if (!spSource)
        return nullptr;
    // The source reference moves into the new object, so spSource must not be used after this
    // line.
    auto spSound = std::make_unique<CAppManagedLoopSound>(std::move(spSource), pkSounds->GetEffectVolume());
    // The loop is already playing at this point, as the play call takes no mute flag; muting sets
    // its volume to 0 and leaves it running, so it can be unmuted later.
    if (bMuted)
        spSound->SetMuted(true);
    return spSound;
}

void CAppClientObjectWorldLinks::PlaySoundAt(const char* pcFile, const NiVector3& kPosition)
{
    if (CAppSoundManager* pkSounds = CAppSoundManager::GetInstancePointer())
        pkSounds->PlaySound3D(pcFile, kPosition.x, kPosition.y, kPosition.z);
}

bool CAppClientObjectWorldLinks::PlayFootstepKey(const char* pcKey, const NiVector3& kPosition)
{
    CAppFootstepSound* pkFootsteps = CAppFootstepSound::GetInstancePointer();
    // False means either that there is no footstep sound object or that it did not accept the key.
    return pkFootsteps && pkFootsteps->OnTextKey(pcKey, kPosition);
}
