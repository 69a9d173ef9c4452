/*
 * Keeps a light's three attenuation factors through cloning, streaming and comparison. Each step
 * runs the NiLight part first and its own three values after it, so the stream order is light
 * data, then factors 0, 1 and 2. A world transform update also gives the light a new revision ID.
 */
#include "NiPointLight.h"

#include "NiDebugLines.h"
#include "NiMath.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

// Passes the point light kind on; the protected constructor lets a derived class pass its own kind
// and still get the defaults 0, 1, 0.
NiPointLight::NiPointLight() : NiPointLight(POINT_LIGHT) {}

NiPointLight::NiPointLight(std::uint8_t ucEffectType)
    : NiLight(ucEffectType), m_fAtten0(0.0f), m_fAtten1(1.0f), m_fAtten2(0.0f)
{
}

NiPointLight::~NiPointLight() = default;

void NiPointLight::UpdateWorldTransform()
{
    NiLight::UpdateWorldTransform();
    IncRevisionID();
}

NiObject* NiPointLight::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiPointLight;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiPointLight::CopyMembers(NiPointLight* pkClone, NiCloningProcess& kCloning)
{
    NiLight::CopyMembers(pkClone, kCloning);
    pkClone->m_fAtten0 = m_fAtten0;
    pkClone->m_fAtten1 = m_fAtten1;
    pkClone->m_fAtten2 = m_fAtten2;
}

void NiPointLight::ReadFromStream(NiObjectStream& kStream)
{
    NiLight::ReadFromStream(kStream);
    kStream.ReadValue(m_fAtten0);
    kStream.ReadValue(m_fAtten1);
    kStream.ReadValue(m_fAtten2);
}

void NiPointLight::WriteToStream(NiObjectStream& kStream)
{
    // The order must match ReadFromStream. Snapping works on a copy, so saving leaves the live
    // factors unchanged.
    NiLight::WriteToStream(kStream);
    float afAtten[3] = {m_fAtten0, m_fAtten1, m_fAtten2};
    for (float& fValue : afAtten)
        NiSnapToZero(fValue);
    kStream.WriteArray(afAtten, 3);
}

bool NiPointLight::EqualsObject(const NiObject* pkObject) const
{
    if (!NiLight::EqualsObject(pkObject))
        return false;
    const NiPointLight* pkOther = NiCastTo<NiPointLight>(pkObject);
    return pkOther && m_fAtten0 == pkOther->m_fAtten0 && m_fAtten1 == pkOther->m_fAtten1 &&
           m_fAtten2 == pkOther->m_fAtten2;
}

void NiPointLight::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiLight::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPointLight"));
    pkStrings->Add(NiDebugFloatLine("m_fAtten0", m_fAtten0));
    pkStrings->Add(NiDebugFloatLine("m_fAtten1", m_fAtten1));
    pkStrings->Add(NiDebugFloatLine("m_fAtten2", m_fAtten2));
}
