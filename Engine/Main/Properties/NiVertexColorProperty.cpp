/*
 * Keeps two vertex colour modes packed in one flags word and carries it through cloning, loading,
 * saving, comparison and debug output. Loading converts the older layouts to the packed form, so
 * the other methods need no version cases. The shared default instance exists between
 * CreateDefault and ReleaseDefault.
 */
#include "NiVertexColorProperty.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

NiRefPtr<NiVertexColorProperty> NiVertexColorProperty::ms_spDefault;

namespace
{
// Indexed by mode value, so both tables must keep the order of their enums.
const char* const s_apcVertexSourceTexts[] = {"SOURCE_IGNORE", "SOURCE_EMISSIVE", "SOURCE_AMB_DIFF"};
const char* const s_apcVertexLightingTexts[] = {"LIGHTING_E", "LIGHTING_E_A_D"};
// Bits 0-2 carry no meaning and take no part in comparisons.
constexpr std::uint16_t VERTEX_COLOR_COMPARED_BITS = 0x0038;
} // namespace

NiVertexColorProperty::NiVertexColorProperty() : m_usFlags(DEFAULT_FLAGS) {}

NiVertexColorProperty::~NiVertexColorProperty() = default;

void NiVertexColorProperty::CreateDefault()
{
    ms_spDefault = new NiVertexColorProperty;
}

void NiVertexColorProperty::ReleaseDefault()
{
    ms_spDefault = nullptr;
}

NiObject* NiVertexColorProperty::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiVertexColorProperty;
    CopyMembers(pkClone, kCloning);
    // The new clone starts with DEFAULT_FLAGS; this replaces the whole word, bits 0-2 included.
    pkClone->m_usFlags = m_usFlags;
    return pkClone;
}

void NiVertexColorProperty::ReadFromStream(NiObjectStream& kStream)
{
    NiProperty::ReadFromStream(kStream);
    const std::uint32_t uiVersion = kStream.GetFileVersion();
    if (uiVersion > LEGACY_FLAGS_LAST_VERSION)
        kStream.ReadValue(m_usFlags);
    else
        m_usFlags = static_cast<std::uint16_t>(kStream.m_usPropertyLegacyFlags & 7);
    // The source mode comes first, then the lighting mode. Their fields replace whatever the flags
    // word held there: source mode 2 belongs in bits 4-5 as 0x0020 and lighting mode 1 in bit 3 as
    // 0x0008, together 0x0028.
    if (uiVersion < 0x14010002)
    {
        std::uint32_t uiValue = 0;
        kStream.ReadValue(uiValue);
        PackLegacyField(m_usFlags, uiValue, VERTEXMODE_MASK, VERTEXMODE_POS);
        kStream.ReadValue(uiValue);
        PackLegacyField(m_usFlags, uiValue, LIGHTINGMODE_MASK, LIGHTINGMODE_POS);
    }
}

void NiVertexColorProperty::WriteToStream(NiObjectStream& kStream)
{
    NiProperty::WriteToStream(kStream);
    kStream.WriteValue(m_usFlags);
}

bool NiVertexColorProperty::EqualsObject(const NiObject* pkObject) const
{
    if (!NiProperty::EqualsObject(pkObject))
        return false;
    const NiVertexColorProperty* pkOther = NiCastTo<NiVertexColorProperty>(pkObject);
    // Words 0x0008 and 0x000F compare equal, as they differ only in bits 0-2.
    return pkOther && (m_usFlags & VERTEX_COLOR_COMPARED_BITS) == (pkOther->m_usFlags & VERTEX_COLOR_COMPARED_BITS);
}

void NiVertexColorProperty::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiProperty::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiVertexColorProperty"));
    AddEnumLine(pkStrings, "Source Mode", GetSourceMode(), s_apcVertexSourceTexts, SOURCE_NUM_MODES);
    AddEnumLine(pkStrings, "Lighting Mode", GetLightingMode(), s_apcVertexLightingTexts, LIGHTING_NUM_MODES);
}
