/*
 * Carries the listener's world position, orientation and velocity to a Miles 3D listener and reads
 * them back. OpenListener creates the handle on a provider, and until then updates do nothing and
 * the position and velocity getters answer zero. Both directions negate z, and velocities are also
 * rescaled.
 */
#include "NiMilesListener.h"

#include "NiAudioSystem.h"
#include "NiMilesProvider.h"
#include "mss.h"

namespace
{
float VelocityScale()
{
    NiAudioSystem* pkSystem = NiAudioSystem::GetAudioSystem();
    // With 50 units per meter the scale is 50000, so a stored velocity of 100 goes out as 0.002;
    // GetSoundVelocity multiplies by the same scale to undo it.
    return (pkSystem ? pkSystem->GetUnitsPerMeter() : 1.0f) * 1000.0f;
}
} // namespace

NiMilesListener::NiMilesListener()
{
    m_kFace = NiVector3(0.0f, 1.0f, 0.0f);
    m_kUp = NiVector3(0.0f, 0.0f, 1.0f);
    SetTranslate(NiVector3(0.0f, 0.0f, 0.0f));
    SetRotate(NiMatrix3x3::IDENTITY);
}

NiMilesListener::~NiMilesListener()
{
    CloseListener();
}

void* NiMilesListener::OpenListener(NiMilesProvider* pkProvider)
{
    // The listener can only be made on an open provider; a failed open also clears the stored
    // handle.
    if (!pkProvider || (!pkProvider->IsOpen() && !pkProvider->Open()))
        return m_pvHandle = nullptr;
    m_pvHandle = AIL_open_3D_listener(pkProvider->GetHandle());
    return m_pvHandle;
}

void NiMilesListener::CloseListener()
{
    if (!m_pvHandle)
        return;
    AIL_close_3D_listener(static_cast<H3DPOBJECT>(m_pvHandle));
    m_pvHandle = nullptr;
}

void NiMilesListener::UpdateListener()
{
    if (!m_pvHandle)
        return;
    auto hListener = static_cast<H3DPOBJECT>(m_pvHandle);
    const NiVector3& kPos = GetWorldTranslate();
    // Negating one axis switches between left-handed and right-handed space, so every vector sent
    // or read here needs the same flip.
    AIL_set_3D_position(hListener, kPos.x, kPos.y, -kPos.z);
    const NiVector3 kFace = GetWorldRotate() * m_kFace;
    const NiVector3 kUp = GetWorldRotate() * m_kUp;
    AIL_set_3D_orientation(hListener, kFace.x, kFace.y, -kFace.z, kUp.x, kUp.y, -kUp.z);
    const float fScale = 1.0f / VelocityScale();
    AIL_set_3D_velocity_vector(hListener, m_kVelocity.x * fScale, m_kVelocity.y * fScale, -m_kVelocity.z * fScale);
}

NiVector3 NiMilesListener::GetSoundPosition() const
{
    if (!m_pvHandle)
        return NiVector3(0.0f, 0.0f, 0.0f);
    F32 fX = 0, fY = 0, fZ = 0;
    AIL_3D_position(static_cast<H3DPOBJECT>(m_pvHandle), &fX, &fY, &fZ);
    return NiVector3(fX, fY, -fZ);
}

NiVector3 NiMilesListener::GetSoundVelocity() const
{
    if (!m_pvHandle)
        return NiVector3(0.0f, 0.0f, 0.0f);
    F32 fX = 0, fY = 0, fZ = 0;
    AIL_3D_velocity(static_cast<H3DPOBJECT>(m_pvHandle), &fX, &fY, &fZ);
    const float fScale = VelocityScale();
    return NiVector3(fX * fScale, fY * fScale, -fZ * fScale);
}

void NiMilesListener::GetSoundOrientation(NiVector3& kFace, NiVector3& kUp) const
{
    if (!m_pvHandle)
        return;
    // The first three values are the face vector, the last three the up vector.
    F32 af[6] = {};
    AIL_3D_orientation(static_cast<H3DPOBJECT>(m_pvHandle), &af[0], &af[1], &af[2], &af[3], &af[4], &af[5]);
    kFace = NiVector3(af[0], af[1], -af[2]);
    kUp = NiVector3(af[3], af[4], -af[5]);
}
