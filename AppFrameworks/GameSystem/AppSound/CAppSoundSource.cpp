/*
 * Makes a source's volume follow its distance from the listener. SetDistanceRange and SetVolume
 * record the game's inputs, and ApplyDistanceVolume turns them into the volume handed to the base
 * class. UpdateSound runs that step before the base update, for positional sources that have a
 * handle. The value -1 stands for "not set yet", and as the last distance it forces a new
 * calculation.
 */
#include "CAppSoundSource.h"

#include "NiAudioListener.h"
#include "NiAudioSystem.h"

#include <cassert>

namespace
{
// The sound system's far distance for game sources: far beyond any map, so it never attenuates.
constexpr float SYSTEM_FAR_DISTANCE = 20000.0f;
} // namespace

CAppSoundSource::CAppSoundSource(std::uint32_t uiKind)
    : NiMilesSource(uiKind), m_fFarDistance(-1.0f), m_fNearDistance(-1.0f), m_fBaseVolume(-1.0f),
      m_fDistanceVolume(-1.0f), m_fLastDistance(-1.0f)
{
}

CAppSoundSource::~CAppSoundSource() = default;

bool CAppSoundSource::SetDistanceRange(float fNear, float fFar)
{
    m_fFarDistance = fFar;
    m_fNearDistance = fNear;
    return NiMilesSource::SetDistanceRange(fFar, SYSTEM_FAR_DISTANCE);
}

void CAppSoundSource::GetDistanceRange(float& fNear, float& fFar) const
{
    fNear = m_fNearDistance;
    fFar = m_fFarDistance;
}

bool CAppSoundSource::SetVolume(float fVolume)
{
    NiMilesSource::SetVolume(fVolume);
    if (m_fDistanceVolume == -1.0f || fVolume == m_fBaseVolume)
    {
        m_fBaseVolume = fVolume;
        return true;
    }
    m_fBaseVolume = fVolume;
    // A distance is never negative, so -1 gets past the unchanged-distance check and the new base
    // volume takes effect even if nothing has moved.
    m_fLastDistance = -1.0f;
    ApplyDistanceVolume();
    return true;
}

bool CAppSoundSource::Play()
{
    // Copied before the base call, so that the values set again afterwards are those from before
    // it, whatever that call does to the members.
    const float fNear = m_fNearDistance;
    const float fFar = m_fFarDistance;
    const float fBase = m_fBaseVolume;
    const bool bPlayed = NiMilesSource::Play();
    SetDistanceRange(fNear, fFar);
    SetVolume(fBase);
    return bPlayed;
}

bool CAppSoundSource::Stop()
{
    m_fDistanceVolume = 0.0f;
    return NiMilesSource::Stop();
}

void CAppSoundSource::UpdateSound(float fTime)
{
    if (IsPositional() && GetHandle())
        ApplyDistanceVolume();
    NiMilesSource::UpdateSound(fTime);
}

float CAppSoundSource::GetListenerDistance() const
{
    NiAudioSystem* pkSystem = NiAudioSystem::GetAudioSystem();
    NiAudioListener* pkListener = pkSystem ? pkSystem->GetListener() : nullptr;
    if (!pkListener)
        return 0.0f;
    return NiVector3::Distance(pkListener->GetWorldTranslate(), GetWorldTranslate());
}

void CAppSoundSource::ApplyDistanceVolume()
{
    const float fDistance = GetListenerDistance();
    if (fDistance == m_fLastDistance)
        return;
    float fVolume;
    // Testing far first means the division is reached only with near < distance < far, so its
    // divisor is positive even if near and far are set equal. With near 100, far 800 and base
    // volume 1, distance 450 gives 350 / 700 = 0.5.
    if (fDistance >= m_fFarDistance)
        fVolume = 0.0f;
    else if (fDistance <= m_fNearDistance)
        fVolume = m_fBaseVolume;
    else
        fVolume = m_fBaseVolume * (m_fFarDistance - fDistance) / (m_fFarDistance - m_fNearDistance);
    m_fDistanceVolume = fVolume;
    NiMilesSource::SetVolume(fVolume);
    if (m_fFadeStartTime != -1.0f)
        m_fFadeStartVolume = fVolume;
    m_fLastDistance = fDistance;
}

void CAppSoundSource::CopyMembers(CAppSoundSource* pkClone, NiCloningProcess& kCloning)
{
    NiMilesSource::CopyMembers(pkClone, kCloning);
    pkClone->m_fFarDistance = m_fFarDistance;
    pkClone->m_fNearDistance = m_fNearDistance;
    pkClone->m_fBaseVolume = m_fBaseVolume;
    pkClone->m_fDistanceVolume = m_fDistanceVolume;
    pkClone->m_fLastDistance = m_fLastDistance;
}

NiObject* CAppSoundSource::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkSource = new CAppSoundSource(SOURCE_3D);
    assert(pkSource);
    CopyMembers(pkSource, kCloning);
    return pkSource;
}
