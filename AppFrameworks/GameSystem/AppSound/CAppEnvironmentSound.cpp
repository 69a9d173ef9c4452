/*
 * Switches a placed sound by its handle: while it has one it is only checked for silence, and
 * without one it waits for the listener to come into range.
 */
#include "CAppEnvironmentSound.h"

#include <cassert>

CAppEnvironmentSound::CAppEnvironmentSound(std::uint32_t uiKind) : CAppSoundSource(uiKind) {}

CAppEnvironmentSound::~CAppEnvironmentSound() = default;

void CAppEnvironmentSound::UpdateSound(float fTime)
{
    CAppSoundSource::UpdateSound(fTime);
    if (GetHandle())
    {
        // Out of range: the handle goes back to the sound system.
        if (GetVolume() == 0.0f)
            Stop();
        // A source stopped just above is not tested for a restart before the next update.
        return;
    }
    if (GetListenerDistance() < m_fFarDistance)
        Play();
}

NiObject* CAppEnvironmentSound::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkSource = new CAppEnvironmentSound(SOURCE_3D);
    assert(pkSource);
    CopyMembers(pkSource, kCloning);
    return pkSource;
}
