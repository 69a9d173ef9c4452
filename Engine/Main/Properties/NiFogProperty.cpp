/*
 * Keeps the fog state of a property and moves it between memory, streams, clones and debug
 * listings. Reading, writing, comparing and listing each run the base class step first and then
 * handle the fog members. The range fog class calls these same methods before its own members, so
 * a change to the order or the stream layout here reaches it too.
 */
#include "NiFogProperty.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

NiRefPtr<NiFogProperty> NiFogProperty::ms_spDefault;

namespace
{
// Indexed by the FogFunction value, so the order must follow the enum. The two-bit field can also
// hold 3, which equals FOG_MAX_MODES and is listed as UNKNOWN!!!.
const char* const s_apcFogFunctionTexts[] = {"FOG_Z_LINEAR", "FOG_RANGE_SQ", "FOG_VERTEX_ALPHA"};
// Up to this version the legacy word holds the switch in bit 1 and the function in bits 3-4.
constexpr std::uint32_t FOG_OLD_LEGACY_LAYOUT_LAST_VERSION = 0x05000015;
} // namespace

NiFogProperty::NiFogProperty() : m_usFlags(0), m_fDepth(1.0f), m_kColor(0.0f, 0.0f, 0.0f) {}

NiFogProperty::~NiFogProperty() = default;

void NiFogProperty::CreateDefault()
{
    ms_spDefault = new NiFogProperty;
}

void NiFogProperty::ReleaseDefault()
{
    ms_spDefault = nullptr;
}

void NiFogProperty::CopyMembers(NiFogProperty* pkClone, NiCloningProcess& kCloning)
{
    NiObjectNET::CopyMembers(pkClone, kCloning);
    pkClone->m_usFlags = m_usFlags;
    pkClone->m_fDepth = m_fDepth;
    pkClone->m_kColor = m_kColor;
}

NiObject* NiFogProperty::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiFogProperty;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiFogProperty::ReadFromStream(NiObjectStream& kStream)
{
    NiProperty::ReadFromStream(kStream);
    const std::uint32_t uiVersion = kStream.GetFileVersion();
    if (uiVersion > LEGACY_FLAGS_LAST_VERSION)
    {
        kStream.ReadValue(m_usFlags);
    }
    else
    {
        // The base read above has just stored this word on the stream, so it has to run first. The
        // newer layout already matches bits 0-2 of m_usFlags. In the older one 0x000A gives switch
        // 1 and function 1, repacked as 1 | (1 << 1) = 3: fog on with FOG_RANGE_SQ.
        const std::uint16_t usLegacy = kStream.m_usPropertyLegacyFlags;
        if (uiVersion > FOG_OLD_LEGACY_LAYOUT_LAST_VERSION)
            m_usFlags = static_cast<std::uint16_t>(usLegacy & 7);
        else
            m_usFlags = static_cast<std::uint16_t>(((usLegacy >> 1) & 1) | (((usLegacy >> 3) & 3) << 1));
    }
    kStream.ReadValue(m_fDepth);
    float afColor[3] = {0.0f, 0.0f, 0.0f};
    kStream.ReadArray(afColor, 3);
    m_kColor = NiColor(afColor[0], afColor[1], afColor[2]);
}

void NiFogProperty::WriteToStream(NiObjectStream& kStream)
{
    NiProperty::WriteToStream(kStream);
    kStream.WriteValue(m_usFlags);
    kStream.WriteValue(m_fDepth);
    const float afColor[3] = {m_kColor.r, m_kColor.g, m_kColor.b};
    kStream.WriteArray(afColor, 3);
}

bool NiFogProperty::EqualsObject(const NiObject* pkObject) const
{
    if (!NiProperty::EqualsObject(pkObject))
        return false;
    const NiFogProperty* pkOther = NiCastTo<NiFogProperty>(pkObject);
    // Compares the decoded switch and function, so flag bits above bit 2 do not make two
    // properties differ.
    return pkOther && GetFog() == pkOther->GetFog() && m_fDepth == pkOther->m_fDepth &&
           GetFogFunction() == pkOther->GetFogFunction() && m_kColor == pkOther->m_kColor;
}

void NiFogProperty::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiProperty::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiFogProperty"));
    pkStrings->Add(NiDebugBoolLine("Enable", GetFog()));
    pkStrings->Add(NiDebugFloatLine("Depth", m_fDepth));
    AddEnumLine(pkStrings, "Function", GetFogFunction(), s_apcFogFunctionTexts, FOG_MAX_MODES);
    pkStrings->Add(m_kColor.GetViewerString("Color"));
}
