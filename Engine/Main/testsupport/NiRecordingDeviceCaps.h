// NiRecordingDeviceCaps: the device capabilities a test sets, for code that asks the device what it supports.
//
// It answers the vertex and pixel shader versions in the device's own encoding (vertex 0xFFFE0000 and pixel
// 0xFFFF0000, each or'ed with major << 8 | minor), the number of vertex streams and of vertex blend matrices,
// and records each question by name. Defaults: shader model 3.0, 16 streams, 4 blend matrices. It renders
// nothing. Test thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class NiRecordingDeviceCaps
{
public:
    static constexpr std::uint32_t VertexShaderVersion(std::uint32_t uiMajor, std::uint32_t uiMinor)
    {
        return 0xFFFE0000u | (uiMajor << 8) | uiMinor;
    }
    static constexpr std::uint32_t PixelShaderVersion(std::uint32_t uiMajor, std::uint32_t uiMinor)
    {
        return 0xFFFF0000u | (uiMajor << 8) | uiMinor;
    }

    void SetVertexShaderVersion(std::uint32_t uiMajor, std::uint32_t uiMinor)
    {
        m_uiVertexShaderVersion = VertexShaderVersion(uiMajor, uiMinor);
    }
    void SetPixelShaderVersion(std::uint32_t uiMajor, std::uint32_t uiMinor)
    {
        m_uiPixelShaderVersion = PixelShaderVersion(uiMajor, uiMinor);
    }
    void SetMaxStreams(std::uint32_t uiStreams) { m_uiMaxStreams = uiStreams; }
    void SetMaxVertexBlendMatrices(std::uint32_t uiMatrices) { m_uiMaxBlendMatrices = uiMatrices; }

    std::uint32_t GetVertexShaderVersion() const;
    std::uint32_t GetPixelShaderVersion() const;
    std::uint32_t GetMaxStreams() const;
    std::uint32_t GetMaxVertexBlendMatrices() const;

    // The questions asked so far, oldest first.
    const std::vector<std::string>& GetLog() const { return m_kLog; }
    void ClearLog() { m_kLog.clear(); }

private:
    std::uint32_t m_uiVertexShaderVersion = VertexShaderVersion(3, 0);
    std::uint32_t m_uiPixelShaderVersion = PixelShaderVersion(3, 0);
    std::uint32_t m_uiMaxStreams = 16;
    std::uint32_t m_uiMaxBlendMatrices = 4;
    mutable std::vector<std::string> m_kLog;
};
