/*
 * Collects the shader version ranges and platform bits a shader asks for and hands them back. The
 * three version adders share one helper, each on its own pair of fields, so a range only grows and
 * the order of calls does not matter. The platform calls work on a single bit mask, while the
 * remaining setters simply replace the earlier value.
 */
#include "NiShaderRequirementDescription.h"

namespace
{
// The two tests are independent, not if/else, because the first value added to an empty range has
// to set both ends. Adding 0xFFFE0200 gives the range 0xFFFE0200 to 0xFFFE0200; adding 0xFFFE0300
// afterwards moves only the maximum.
void WidenVersionRange(std::uint32_t& uiMin, std::uint32_t& uiMax, std::uint32_t uiVersion)
{
    if (uiVersion < uiMin)
        uiMin = uiVersion;
    if (uiVersion > uiMax)
        uiMax = uiVersion;
}
} // namespace

// Returns 0xFFFFFFFF until a version is added, so a minimum above the maximum marks an empty
// range.
std::uint32_t NiShaderRequirementDescription::GetMinVertexShaderVersion() const
{
    return m_uiMinVertexShaderVersion;
}

std::uint32_t NiShaderRequirementDescription::GetMaxVertexShaderVersion() const
{
    return m_uiMaxVertexShaderVersion;
}

std::uint32_t NiShaderRequirementDescription::GetMinPixelShaderVersion() const
{
    return m_uiMinPixelShaderVersion;
}

std::uint32_t NiShaderRequirementDescription::GetMaxPixelShaderVersion() const
{
    return m_uiMaxPixelShaderVersion;
}

std::uint32_t NiShaderRequirementDescription::GetMinUserVersion() const
{
    return m_uiMinUserVersion;
}

std::uint32_t NiShaderRequirementDescription::GetMaxUserVersion() const
{
    return m_uiMaxUserVersion;
}

std::uint32_t NiShaderRequirementDescription::GetPlatformFlags() const
{
    return m_uiPlatformFlags;
}

bool NiShaderRequirementDescription::SupportsDX9() const
{
    return (m_uiPlatformFlags & PLATFORM_DX9) != 0;
}

bool NiShaderRequirementDescription::SupportsXenon() const
{
    return (m_uiPlatformFlags & PLATFORM_XENON) != 0;
}

void NiShaderRequirementDescription::AddVertexShaderVersion(std::uint32_t uiVersion)
{
    WidenVersionRange(m_uiMinVertexShaderVersion, m_uiMaxVertexShaderVersion, uiVersion);
}

void NiShaderRequirementDescription::AddPixelShaderVersion(std::uint32_t uiVersion)
{
    WidenVersionRange(m_uiMinPixelShaderVersion, m_uiMaxPixelShaderVersion, uiVersion);
}

// Version 0 counts as a value too: added to an empty range it pulls the minimum down to 0 and
// leaves the maximum at 0.
void NiShaderRequirementDescription::AddUserVersion(std::uint32_t uiVersion)
{
    WidenVersionRange(m_uiMinUserVersion, m_uiMaxUserVersion, uiVersion);
}

void NiShaderRequirementDescription::AddPlatformFlags(std::uint32_t uiFlags)
{
    m_uiPlatformFlags |= uiFlags;
}

// Clears only the bits given: removing 0x2 from 0xA leaves 0x8.
void NiShaderRequirementDescription::RemovePlatformFlags(std::uint32_t uiFlags)
{
    m_uiPlatformFlags &= ~uiFlags;
}

void NiShaderRequirementDescription::SetSupportsDX9(bool bSupports)
{
    if (bSupports)
        AddPlatformFlags(PLATFORM_DX9);
    else
        RemovePlatformFlags(PLATFORM_DX9);
}

void NiShaderRequirementDescription::SetSupportsXenon(bool bSupports)
{
    if (bSupports)
        AddPlatformFlags(PLATFORM_XENON);
    else
        RemovePlatformFlags(PLATFORM_XENON);
}

void NiShaderRequirementDescription::SetBonesPerPartition(std::uint32_t uiBones)
{
    m_uiBonesPerPartition = uiBones;
}

void NiShaderRequirementDescription::SetBinormalTangentMethod(std::uint32_t uiMethod)
{
    m_uiBinormalTangentMethod = uiMethod;
}

void NiShaderRequirementDescription::SetBinormalTangentUVSource(std::uint16_t usSource)
{
    m_usBinormalTangentUVSource = usSource;
}

void NiShaderRequirementDescription::SetSoftwareVPFallback(bool bFallback)
{
    m_ucSoftwareVPFallback = bFallback ? 1 : 0;
}

void NiShaderRequirementDescription::SetSoftwareVPRequired(bool bRequired)
{
    m_ucSoftwareVPRequired = bRequired ? 1 : 0;
}
