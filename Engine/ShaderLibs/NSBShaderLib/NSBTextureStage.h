// NSBTextureStage: one texture stage of a pass of a binary shader: which texture it samples, its stage and
// sampler states and its texture transform. Owned by its NSBPass. Main thread only.
#pragma once

#include "NSBStateGroup.h"

#include <cstdint>
#include <memory>
#include <string>

class NiByteStream;
class NiD3DTexStage;

class NSBTextureStage : public NiHeapObject
{
public:
    // Texture-transform flags: the source in the top four bits.
    static constexpr std::uint32_t TRANSFORM_GLOBAL = 0x10000000u;
    static constexpr std::uint32_t TRANSFORM_CONSTANT = 0x20000000u;

    NSBTextureStage();

    const char* GetName() const { return m_kName.empty() ? nullptr : m_kName.c_str(); }
    void SetName(const char* pcName) { m_kName = pcName ? pcName : ""; }
    std::uint32_t GetStage() const { return m_uiStage; }
    void SetStage(std::uint32_t uiStage) { m_uiStage = uiStage; }
    std::uint32_t GetTextureFlags() const { return m_uiTextureFlags; }
    void SetTextureFlags(std::uint32_t uiFlags) { m_uiTextureFlags = uiFlags; }
    std::uint16_t GetObjTextureFlags() const { return m_usObjTextureFlags; }
    void SetObjTextureFlags(std::uint16_t usFlags) { m_usObjTextureFlags = usFlags; }
    bool GetUseTextureTransformation() const { return m_bUseTextureTransform; }
    void SetUseTextureTransformation(bool bUse) { m_bUseTextureTransform = bUse; }
    const float* GetTextureTransformation() const { return m_afTransform; }
    void SetTextureTransformation(const float* pfSixteen);
    std::uint32_t GetTextureTransformFlags() const { return m_uiTextureTransformFlags; }
    void SetTextureTransformFlags(std::uint32_t uiFlags) { m_uiTextureTransformFlags = uiFlags; }
    const char* GetGlobalName() const { return m_kGlobalName.empty() ? nullptr : m_kGlobalName.c_str(); }
    void SetGlobalName(const char* pcName) { m_kGlobalName = pcName ? pcName : ""; }

    // The groups, made on request when bCreate is set.
    NSBStateGroup* GetTextureStageGroup(bool bCreate = true);
    NSBStateGroup* GetSamplerStageGroup(bool bCreate = true);

    // Fills the Direct3D stage; false when a state group fails to apply.
    bool SetupTextureStage(NiD3DTexStage& kStage) const;

    bool LoadBinary(NiByteStream& kStream);
    bool SaveBinary(NiByteStream& kStream) const;

private:
    std::string m_kName;
    std::uint32_t m_uiStage = 0;
    std::uint32_t m_uiTextureFlags = 0;
    std::unique_ptr<NSBStateGroup> m_pkTextureStageGroup;
    std::unique_ptr<NSBStateGroup> m_pkSamplerStageGroup;
    std::uint16_t m_usObjTextureFlags = 0;
    bool m_bUseTextureTransform = false;
    float m_afTransform[16];
    std::uint32_t m_uiTextureTransformFlags = 0;
    std::string m_kGlobalName;
};
