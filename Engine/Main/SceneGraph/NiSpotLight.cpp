/*
 * Keeps a point light's cone settings and derives its world direction from the node's rotation.
 * The direction is refreshed by the transform update, whereas the angles and exponent are set
 * directly and streamed. Loading, saving, cloning and comparison extend the NiPointLight steps,
 * which run first.
 */
#include "NiSpotLight.h"

#include "NiDebugLines.h"
#include "NiMath.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

namespace
{
// Files from this version on store the inner spot angle.
constexpr std::uint32_t SPOT_VERSION_INNER_ANGLE = 0x14020005;
} // namespace

NiSpotLight::NiSpotLight()
    : NiPointLight(SPOT_LIGHT), m_kWorldDir(1.0f, 0.0f, 0.0f), m_fOuterSpotAngle(0.0f), m_fInnerSpotAngle(0.0f),
      m_fSpotExponent(1.0f)
{
}

NiSpotLight::~NiSpotLight() = default;

void NiSpotLight::UpdateWorldTransform()
{
    NiPointLight::UpdateWorldTransform();
    // Column 0 of the rotation is its product with (1, 0, 0), so an unrotated light points along
    // +x, as the constructor sets it. The base call must come first because it brings m_kWorld up
    // to date.
    m_kWorldDir = m_kWorld.m_kRotate.GetColumn(0);
    IncRevisionID();
}

NiObject* NiSpotLight::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiSpotLight;
    CopyMembers(pkClone, kCloning);
    // Copied so that the clone has a usable direction before its own first transform update.
    pkClone->m_kWorldDir = m_kWorldDir;
    pkClone->m_fOuterSpotAngle = m_fOuterSpotAngle;
    pkClone->m_fInnerSpotAngle = m_fInnerSpotAngle;
    pkClone->m_fSpotExponent = m_fSpotExponent;
    return pkClone;
}

void NiSpotLight::ReadFromStream(NiObjectStream& kStream)
{
    NiPointLight::ReadFromStream(kStream);
    kStream.ReadValue(m_fOuterSpotAngle);
    // In older files the exponent follows the outer angle directly; the inner angle then keeps its
    // present value, 0 in a new light.
    if (kStream.GetFileVersion() >= SPOT_VERSION_INNER_ANGLE)
        kStream.ReadValue(m_fInnerSpotAngle);
    kStream.ReadValue(m_fSpotExponent);
}

void NiSpotLight::WriteToStream(NiObjectStream& kStream)
{
    NiPointLight::WriteToStream(kStream);
    // Snapping works on copies, leaving the live light unchanged. The array order must match the
    // order of reading.
    float afValues[3] = {m_fOuterSpotAngle, m_fInnerSpotAngle, m_fSpotExponent};
    for (float& fValue : afValues)
        NiSnapToZero(fValue);
    kStream.WriteArray(afValues, 3);
}

bool NiSpotLight::EqualsObject(const NiObject* pkObject) const
{
    if (!NiPointLight::EqualsObject(pkObject))
        return false;
    const NiSpotLight* pkOther = NiCastTo<NiSpotLight>(pkObject);
    return pkOther && m_fOuterSpotAngle == pkOther->m_fOuterSpotAngle && m_fSpotExponent == pkOther->m_fSpotExponent &&
           m_fInnerSpotAngle == pkOther->m_fInnerSpotAngle;
}

void NiSpotLight::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiPointLight::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiSpotLight"));
    pkStrings->Add(m_kWorldDir.GetViewerString("m_kWorldDir"));
    pkStrings->Add(NiDebugFloatLine("m_fOuterSpotAngle", m_fOuterSpotAngle));
    pkStrings->Add(NiDebugFloatLine("m_fInnerSpotAngle", m_fInnerSpotAngle));
    pkStrings->Add(NiDebugFloatLine("m_fSpotExponent", m_fSpotExponent));
}
