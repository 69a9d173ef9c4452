/*
 * Holds the device-independent part of the listener: its default axes, and how it is cloned,
 * saved, read and compared. Face and up vectors travel through the stream in that order; the
 * handle and velocity are neither saved nor compared.
 */
#include "NiAudioListener.h"

#include "NiAudioSystem.h"
#include "NiObjectStream.h"

NiAudioListener::NiAudioListener()
    : m_kFace(1.0f, 0.0f, 0.0f), m_kUp(0.0f, 1.0f, 0.0f), m_pvHandle(nullptr), m_kVelocity(0.0f, 0.0f, 0.0f)
{
}

NiAudioListener::~NiAudioListener() = default;

NiObject* NiAudioListener::MakeCloneCopy(NiCloningProcess& kCloning)
{
    return NiObject::MakeCloneCopy(kCloning);
}

void NiAudioListener::ReadFromStream(NiObjectStream& kStream)
{
    NiAVObject::ReadFromStream(kStream);
    float afFace[3] = {0.0f, 0.0f, 0.0f};
    float afUp[3] = {0.0f, 0.0f, 0.0f};
    // Both vectors are taken or neither: if one read fails, the listener keeps the pair it had, so
    // it cannot mix an old axis with a new one.
    if (kStream.ReadArray(afFace, 3) && kStream.ReadArray(afUp, 3))
    {
        m_kFace = NiVector3(afFace[0], afFace[1], afFace[2]);
        m_kUp = NiVector3(afUp[0], afUp[1], afUp[2]);
    }
}

bool NiAudioListener::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiAVObject::RegisterWithStream(kStream))
        return false;
    // The system's own answer is ignored, because the result tells only whether the listener
    // itself was registered.
    if (NiAudioSystem* pkSystem = NiAudioSystem::GetAudioSystem())
        pkSystem->RegisterWithStream(kStream);
    return true;
}

void NiAudioListener::WriteToStream(NiObjectStream& kStream)
{
    NiAVObject::WriteToStream(kStream);
    const float afFace[3] = {m_kFace.x, m_kFace.y, m_kFace.z};
    const float afUp[3] = {m_kUp.x, m_kUp.y, m_kUp.z};
    kStream.WriteArray(afFace, 3);
    kStream.WriteArray(afUp, 3);
}

bool NiAudioListener::EqualsObject(const NiObject* pkObject) const
{
    if (!NiAVObject::EqualsObject(pkObject))
        return false;
    const NiAudioListener* pkOther = NiCastTo<NiAudioListener>(pkObject);
    return pkOther && pkOther->m_kFace == m_kFace && pkOther->m_kUp == m_kUp;
}
