/*
 * Writes an interpolated three-component value to the target light as a colour whenever
 * EvaluateUpdate yields one. Bit 0 of m_usLightField steers the class: it picks the colours Update
 * writes, the one ReadTargetValue returns and the name GetBindingId gives. Loading runs
 * ReadFromStream first and ResolveLinks after it; both branch on the file version, since older
 * files link to key data, which is then wrapped in a new interpolator.
 */
#include "NiLightColorController.h"

#include "NiDebugLines.h"
#include "NiLight.h"
#include "NiObjectStream.h"
#include "NiPoint3Interpolator.h"
#include "NiTArray.h"

#include <algorithm>

namespace
{
constexpr std::uint32_t LIGHT_FIELD_VERSION = 0x0A000102;
}

NiLightColorController::~NiLightColorController() = default;

void NiLightColorController::Update(float fTime)
{
    NiVector3 kValue;
    if (!EvaluateUpdate(fTime, kValue))
        return;
    auto* pkLight = NiCastTo<NiLight>(m_pkTarget);
    if (!pkLight)
        return;
    const NiColor kColor(std::clamp(kValue.x, 0.0f, 1.0f), std::clamp(kValue.y, 0.0f, 1.0f),
                         std::clamp(kValue.z, 0.0f, 1.0f));
    const NiColor kBlack(0.0f, 0.0f, 0.0f);
    const bool bAmbient = (m_usLightField & AMBIENT_TARGET) != 0;
    // All three setters run on every successful update, so colours set elsewhere on the light are
    // overwritten. With the value (1.5, 0.5, -1) and bit 0 set, ambient becomes (1, 0.5, 0) while
    // diffuse and specular turn black.
    pkLight->SetAmbientColor(bAmbient ? kColor : kBlack);
    pkLight->SetDiffuseColor(bAmbient ? kBlack : kColor);
    pkLight->SetSpecularColor(bAmbient ? kBlack : kColor);
}

bool NiLightColorController::TargetFits(NiObjectNET* pkTarget) const
{
    return NiIsKindOf(NiLight::ms_kTypeRecord, pkTarget);
}

void NiLightColorController::ReadTargetValue(NiVector3& kValue) const
{
    kValue = NiVector3(0.0f, 0.0f, 0.0f);
    if (const auto* pkLight = NiCastTo<NiLight>(m_pkTarget))
    {
        const NiColor& kColor =
            (m_usLightField & AMBIENT_TARGET) ? pkLight->GetAmbientColor() : pkLight->GetDiffuseColor();
        kValue = NiVector3(kColor.r, kColor.g, kColor.b);
    }
}

const char* NiLightColorController::GetBindingId() const
{
    return (m_usLightField & AMBIENT_TARGET) ? "Ambient" : "Diffuse";
}

NiObject* NiLightColorController::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiLightColorController;
    CopyMembers(pkClone, kCloning);
    pkClone->m_usLightField = m_usLightField;
    return pkClone;
}

void NiLightColorController::ReadFromStream(NiObjectStream& kStream)
{
    NiPoint3InterpController::ReadFromStream(kStream);
    // Older files hold the field from bit 5 of the legacy flags word upwards: 0x0020 >> 5 gives 1,
    // the ambient target.
    if (kStream.GetFileVersion() >= LIGHT_FIELD_VERSION)
        kStream.ReadValue(m_usLightField);
    else
        m_usLightField = std::uint16_t((kStream.m_usControllerLegacyFlags >> 5) & 0x003F);
    // ResolveLinks takes this link back under the same version test; the two conditions must stay
    // alike.
    if (kStream.GetFileVersion() < INTERPOLATOR_LINK_VERSION)
        kStream.ReadLinkId();
}

void NiLightColorController::ResolveLinks(NiObjectStream& kStream)
{
    NiPoint3InterpController::ResolveLinks(kStream);
    if (kStream.GetFileVersion() >= INTERPOLATOR_LINK_VERSION)
        return;
    if (NiPosData* pkData = kStream.GetNextLinkedObjectAs<NiPosData>())
        AdoptLegacyInterpolator(new NiPoint3Interpolator(pkData));
}

void NiLightColorController::WriteToStream(NiObjectStream& kStream)
{
    NiPoint3InterpController::WriteToStream(kStream);
    kStream.WriteValue(m_usLightField);
}

bool NiLightColorController::EqualsObject(const NiObject* pkObject) const
{
    // Only bit 0 counts, so fields 1 and 3 compare equal. The cast runs only after the base
    // comparison has succeeded.
    return NiPoint3InterpController::EqualsObject(pkObject) &&
           (m_usLightField & 1) == (static_cast<const NiLightColorController*>(pkObject)->m_usLightField & 1);
}

void NiLightColorController::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiPoint3InterpController::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiLightColorController"));
}
