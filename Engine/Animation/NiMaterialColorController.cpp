/*
 * Writes an interpolated colour, clamped to [0, 1], into one of four colours of a material
 * property. The low two bits of m_usMaterialField choose among ambient, diffuse, specular and
 * emittance, and ReadTargetValue and GetBindingId index their tables with the same bits. If bit 2
 * is set, the field names no colour and the controller leaves the material alone. Older files
 * supply the field through the legacy flags word and the keys through a separate data link.
 */
#include "NiMaterialColorController.h"

#include "NiDebugLines.h"
#include "NiMaterialProperty.h"
#include "NiObjectStream.h"
#include "NiPoint3Interpolator.h"
#include "NiTArray.h"

#include <algorithm>

namespace
{
// Files before 10.0.1.2 keep the field in the controller's flags word.
constexpr std::uint32_t OWN_FIELD_VERSION = 0x0A000102;

// Limits each component on its own: (1.5, -0.2, 0.5) becomes (1, 0, 0.5).
NiColor ClampedColor(const NiVector3& kValue)
{
    return NiColor(std::clamp(kValue.x, 0.0f, 1.0f), std::clamp(kValue.y, 0.0f, 1.0f),
                   std::clamp(kValue.z, 0.0f, 1.0f));
}
} // namespace

void NiMaterialColorController::Update(float fTime)
{
    NiVector3 kValue;
    if (!EvaluateUpdate(fTime, kValue))
        return;
    auto* pkMaterial = NiCastTo<NiMaterialProperty>(m_pkTarget);
    // Fields with bit 2 set (4 to 7 in the low three bits) stop here, so the default case below is
    // reached only by 3, the emittance.
    if (!pkMaterial || (m_usMaterialField & 4))
        return;
    const NiColor kColor = ClampedColor(kValue);
    switch (m_usMaterialField & 7)
    {
    case AMBIENT:
        pkMaterial->SetAmbientColor(kColor);
        break;
    case DIFFUSE:
        pkMaterial->SetDiffuseColor(kColor);
        break;
    case SPECULAR:
        pkMaterial->SetSpecularColor(kColor);
        break;
    default:
        pkMaterial->SetEmittance(kColor);
        break;
    }
}

bool NiMaterialColorController::TargetFits(NiObjectNET* pkTarget) const
{
    return NiIsKindOf(NiMaterialProperty::ms_kTypeRecord, pkTarget);
}

void NiMaterialColorController::ReadTargetValue(NiVector3& kValue) const
{
    // Black is the answer for a wrong target type or a field that names no colour.
    kValue = NiVector3(0.0f, 0.0f, 0.0f);
    const auto* pkMaterial = NiCastTo<NiMaterialProperty>(m_pkTarget);
    if (!pkMaterial || (m_usMaterialField & 4))
        return;
    // The order must match the field values used in Update and the names in GetBindingId: index 2
    // is specular here and "SPEC" there.
    const NiColor* apkColors[4] = {&pkMaterial->GetAmbientColor(), &pkMaterial->GetDiffuseColor(),
                                   &pkMaterial->GetSpecularColor(), &pkMaterial->GetEmittance()};
    const NiColor& kColor = *apkColors[m_usMaterialField & 3];
    kValue = NiVector3(kColor.r, kColor.g, kColor.b);
}

const char* NiMaterialColorController::GetBindingId() const
{
    static const char* const s_apcIds[4] = {"AMB", "DIFF", "SPEC", "SELF_ILLUM"};
    // Returns null when bit 2 is set, so callers must be ready for a missing name.
    return (m_usMaterialField & 4) ? nullptr : s_apcIds[m_usMaterialField & 3];
}

NiObject* NiMaterialColorController::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiMaterialColorController;
    CopyMembers(pkClone, kCloning);
    pkClone->m_usMaterialField = m_usMaterialField;
    return pkClone;
}

void NiMaterialColorController::ReadFromStream(NiObjectStream& kStream)
{
    NiPoint3InterpController::ReadFromStream(kStream);
    // From the legacy word the field is taken at bit 5: 0x0040 >> 5 gives 2, the specular colour.
    if (kStream.GetFileVersion() >= OWN_FIELD_VERSION)
        kStream.ReadValue(m_usMaterialField);
    else
        m_usMaterialField = std::uint16_t((kStream.m_usControllerLegacyFlags >> 5) & 0x00FF);
    if (kStream.GetFileVersion() < INTERPOLATOR_LINK_VERSION)
        kStream.ReadLinkId();
}

void NiMaterialColorController::ResolveLinks(NiObjectStream& kStream)
{
    NiPoint3InterpController::ResolveLinks(kStream);
    if (kStream.GetFileVersion() >= INTERPOLATOR_LINK_VERSION)
        return;
    // Old files link to the position keys themselves, so an interpolator is created around them;
    // without such data none is adopted.
    if (NiPosData* pkData = kStream.GetNextLinkedObjectAs<NiPosData>())
        AdoptLegacyInterpolator(new NiPoint3Interpolator(pkData));
}

void NiMaterialColorController::WriteToStream(NiObjectStream& kStream)
{
    NiPoint3InterpController::WriteToStream(kStream);
    kStream.WriteValue(m_usMaterialField);
}

bool NiMaterialColorController::EqualsObject(const NiObject* pkObject) const
{
    // Compares the low three bits only, the ones the class acts on: fields 2 and 10 count as
    // equal.
    return NiPoint3InterpController::EqualsObject(pkObject) &&
           (m_usMaterialField & 7) == (static_cast<const NiMaterialColorController*>(pkObject)->m_usMaterialField & 7);
}

void NiMaterialColorController::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiPoint3InterpController::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiMaterialColorController"));
}
