// NiShaderRequirementDescription: the hardware a shader (or every shader of a library) needs.
//
// Three version ranges (vertex shader, pixel shader, user) start empty (minimum 0xFFFFFFFF above maximum 0)
// and only grow; version codes are the shader factory's (0xFFFE0000 | major << 8 | minor for vertex,
// 0xFFFF0000 | ... for pixel shaders). Platform flags: PLATFORM_DX9 0x2, PLATFORM_XENON 0x8. Plus the bones
// per partition, the binormal/tangent method and texture-coordinate source, and the software vertex
// processing switches the shader's file selects. Reference counted; main thread.
#pragma once

#include "NiShaderDescriptionBase.h"

#include <cstdint>

class NiShaderRequirementDescription : public NiShaderDescriptionBase
{
public:
    static constexpr std::uint32_t PLATFORM_DX9 = 0x2;
    static constexpr std::uint32_t PLATFORM_XENON = 0x8;
    // Binormal/tangent texture-coordinate source meaning "the default set".
    static constexpr std::uint16_t DEFAULT_UV_SOURCE = 0xFFFF;

    NiShaderRequirementDescription() = default;

    virtual std::uint32_t GetMinVertexShaderVersion() const;
    virtual std::uint32_t GetMaxVertexShaderVersion() const;
    virtual std::uint32_t GetMinPixelShaderVersion() const;
    virtual std::uint32_t GetMaxPixelShaderVersion() const;
    virtual std::uint32_t GetMinUserVersion() const;
    virtual std::uint32_t GetMaxUserVersion() const;
    virtual std::uint32_t GetPlatformFlags() const;
    virtual bool SupportsDX9() const;
    virtual bool SupportsXenon() const;

    // Widen a range to include the value (unsigned comparisons).
    virtual void AddVertexShaderVersion(std::uint32_t uiVersion);
    virtual void AddPixelShaderVersion(std::uint32_t uiVersion);
    virtual void AddUserVersion(std::uint32_t uiVersion);

    virtual void AddPlatformFlags(std::uint32_t uiFlags);
    virtual void RemovePlatformFlags(std::uint32_t uiFlags);
    virtual void SetSupportsDX9(bool bSupports);
    virtual void SetSupportsXenon(bool bSupports);
    virtual void SetBonesPerPartition(std::uint32_t uiBones);
    virtual void SetBinormalTangentMethod(std::uint32_t uiMethod);
    virtual void SetBinormalTangentUVSource(std::uint16_t usSource);
    virtual void SetSoftwareVPFallback(bool bFallback);
    virtual void SetSoftwareVPRequired(bool bRequired);

    std::uint32_t GetBonesPerPartition() const { return m_uiBonesPerPartition; }
    std::uint32_t GetBinormalTangentMethod() const { return m_uiBinormalTangentMethod; }
    std::uint16_t GetBinormalTangentUVSource() const { return m_usBinormalTangentUVSource; }
    bool GetSoftwareVPFallback() const { return m_ucSoftwareVPFallback != 0; }
    bool GetSoftwareVPRequired() const { return m_ucSoftwareVPRequired != 0; }

private:
    std::uint32_t m_uiMinVertexShaderVersion = 0xFFFFFFFF;
    std::uint32_t m_uiMaxVertexShaderVersion = 0;
    std::uint32_t m_uiMinPixelShaderVersion = 0xFFFFFFFF;
    std::uint32_t m_uiMaxPixelShaderVersion = 0;
    std::uint32_t m_uiMinUserVersion = 0xFFFFFFFF;
    std::uint32_t m_uiMaxUserVersion = 0;
    std::uint32_t m_uiPlatformFlags = 0;
    std::uint32_t m_uiBonesPerPartition = 0;
    std::uint32_t m_uiBinormalTangentMethod = 0;
    std::uint16_t m_usBinormalTangentUVSource = DEFAULT_UV_SOURCE;
    std::uint8_t m_ucSoftwareVPFallback = 0;
    std::uint8_t m_ucSoftwareVPRequired = 0;
};

typedef NiRefPtr<NiShaderRequirementDescription> NiShaderRequirementDescriptionPtr;
