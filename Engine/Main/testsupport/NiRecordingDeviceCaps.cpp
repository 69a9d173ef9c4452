/*
 * Each getter appends its own name to the mutable log before returning the stored value, so a test
 * can check which capabilities were asked for and in what order.
 */
#include "NiRecordingDeviceCaps.h"

std::uint32_t NiRecordingDeviceCaps::GetVertexShaderVersion() const
{
    m_kLog.emplace_back("GetVertexShaderVersion");
    return m_uiVertexShaderVersion;
}

std::uint32_t NiRecordingDeviceCaps::GetPixelShaderVersion() const
{
    m_kLog.emplace_back("GetPixelShaderVersion");
    return m_uiPixelShaderVersion;
}

std::uint32_t NiRecordingDeviceCaps::GetMaxStreams() const
{
    m_kLog.emplace_back("GetMaxStreams");
    return m_uiMaxStreams;
}

std::uint32_t NiRecordingDeviceCaps::GetMaxVertexBlendMatrices() const
{
    m_kLog.emplace_back("GetMaxVertexBlendMatrices");
    return m_uiMaxBlendMatrices;
}
