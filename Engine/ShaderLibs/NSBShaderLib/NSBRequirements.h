// NSBRequirements: the hardware an implementation of a binary shader needs (shader versions, user version,
// platform flags, skinning and binormal-tangent needs, software vertex processing). Owned by its implementation.
#pragma once

#include "NiHeapObject.h"

#include <cstdint>

class NiByteStream;

class NSBRequirements : public NiHeapObject
{
public:
    static constexpr std::uint32_t PLATFORM_DX9 = 2;
    static constexpr std::uint32_t PLATFORM_XENON = 8;

    std::uint32_t m_uiPSVersion = 0;
    std::uint32_t m_uiVSVersion = 0;
    std::uint32_t m_uiUserVersion = 0;
    std::uint32_t m_uiPlatformFlags = 0;
    bool m_bUsesNiRenderState = false;
    bool m_bUsesNiLightState = false;
    std::uint32_t m_uiBonesPerPartition = 0;
    std::uint32_t m_uiBoneMatrixRegisters = 0;
    std::uint32_t m_uiBoneCalcMethod = 0;
    std::uint32_t m_uiBinormalTangentMethod = 0;
    std::uint32_t m_uiBinormalTangentUVSource = 0xFFFF;
    bool m_bSoftwareVPFallback = false;
    bool m_bSoftwareVPRequired = false;

    bool LoadBinary(NiByteStream& kStream);
    bool SaveBinary(NiByteStream& kStream) const;
};
