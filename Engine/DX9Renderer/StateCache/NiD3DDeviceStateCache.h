// NiD3DDeviceStateCache: the renderer's mirror of the Direct3D 9 device state.
//
// Every render state, texture-stage state, sampler state, bound texture, shader, FVF or declaration and the
// material the engine sets goes through the one cache the renderer owns, which forwards a value to the device
// only when it differs from the mirrored one; each mirrored value also has one saved value that a pass's
// restore puts back (setters take a save flag: the value in force before the call becomes the saved one). The
// cache turns the engine's render-state properties into render states and owns the shader-constant shadow.
//
// The mirrors start at 0x7FFFFFFF, a value no state takes, so the first set of each state reaches the device.
// A state number outside 0..255, a stage outside 0..15, a stage state above 32 or a sampler index above 12 is
// refused: nothing is mirrored, the device is not called and a debug text names the call (they come from shader
// files). Getters never call the device; device results are not examined.
// This abstract class leaves the shaders, FVF, declaration, sampler states and ReadCaps to NiDX9DeviceStateCache.
// Main thread only; no lock.
#pragma once

#include <cstdint>

#include <d3d9types.h>

#include "NiColor.h"
#include "NiDX9MaterialCache.h"
#include "NiRefCountedBase.h"
#include "NiRefPtr.h"

struct IDirect3DDevice9;
struct IDirect3DBaseTexture9;
struct IDirect3DVertexDeclaration9;
struct IDirect3DPixelShader9;
struct IDirect3DVertexShader9;
class NiActiveProperties;
class NiAlphaProperty;
class NiDitherProperty;
class NiDX9Renderer;
class NiDX9ShaderConstantShadow;
class NiFogProperty;
class NiMaterialProperty;
class NiShadeProperty;
class NiSpatialTransform;
class NiSpecularProperty;
class NiStencilProperty;
class NiWireframeProperty;
class NiZBufferProperty;

class NiD3DDeviceStateCache : public NiRefCountedBase
{
public:
    static constexpr std::uint32_t RENDER_STATE_COUNT = 256;
    static constexpr std::uint32_t STAGE_COUNT = 16;
    static constexpr std::uint32_t STAGE_STATE_COUNT = 33;
    static constexpr std::uint32_t SAMPLER_STATE_COUNT = 13;
    // The value every mirror entry starts with; no state takes it.
    static constexpr std::uint32_t INVALID_STATE = 0x7FFFFFFF;

    // Capability flags (GetCapFlags).
    static constexpr std::uint32_t CAP_TABLE_FOG = 0x1;
    static constexpr std::uint32_t CAP_DEPTH_BUFFER = 0x2;
    static constexpr std::uint32_t CAP_INDEPENDENT_UV = 0x4;

    // One mirrored value and the value a restore puts back.
    struct StateEntry
    {
        std::uint32_t uiCurrent;
        std::uint32_t uiSaved;
    };

    ~NiD3DDeviceStateCache() override;

    // Applies wireframe, shade, alpha, z-buffer, dither, specular, stencil, material and fog, in that order.
    virtual void UpdateRenderState(const NiActiveProperties* pkState);
    virtual void ApplyAlphaProperty(const NiAlphaProperty* pkProperty);
    virtual void ApplyDitherProperty(const NiDitherProperty* pkProperty);
    virtual void ApplyFogProperty(const NiFogProperty* pkProperty);
    virtual void ApplyMaterialProperty(NiMaterialProperty* pkProperty);
    virtual void ApplyShadeProperty(const NiShadeProperty* pkProperty);
    virtual void ApplySpecularProperty(const NiSpecularProperty* pkProperty);
    virtual void ApplyStencilProperty(const NiStencilProperty* pkProperty);
    virtual void ApplyWireframeProperty(const NiWireframeProperty* pkProperty);
    virtual void ApplyZBufferProperty(const NiZBufferProperty* pkProperty);
    virtual void ApplyDefaultAlpha();
    // VERTEXBLEND for 0..4 bones (counts above 4 are refused).
    virtual void SetVertexBlend(std::uint32_t uiBoneCount);
    // NORMALIZENORMALS off only for a uniform scale within [0.99, 1.01] while neither force flag is set.
    virtual void SetNormalizeFromScale(const NiSpatialTransform& kTransform);

    // The fog end lies at camera far + depth range x fog depth x the end factor 1/max - 1.
    virtual float GetMaxFogValue() const { return m_fMaxFogValue; }
    virtual float GetFogEndFactor() const { return m_fFogEndFactor; }
    // A value <= 0 becomes 0.00001.
    virtual void SetMaxFogValue(float fValue);
    virtual void GetCameraNearAndFar(float& fNear, float& fFar) const;
    virtual void SetCameraNearAndFar(float fNear, float fFar);
    virtual bool GetCullSwap() const { return m_bCullSwap; }
    virtual void SetCullSwap(bool bSwap) { m_bCullSwap = bSwap; }
    virtual void PurgeMaterial(NiMaterialProperty* pkProperty);

    virtual void InitRenderStates();
    virtual void SaveRenderStates();
    virtual void RestoreRenderState(std::uint32_t uiState);
    virtual void RestoreRenderStates();
    virtual void SetRenderState(std::uint32_t uiState, std::uint32_t uiValue, bool bSave);
    // The mirrored value; INVALID_STATE for a state outside 0..255.
    virtual std::uint32_t GetRenderState(std::uint32_t uiState) const;

    virtual void InitShaderState() = 0;
    virtual void SaveShaderState() = 0;
    virtual void RestoreShaderState() = 0;
    virtual void SetPixelShader(IDirect3DPixelShader9* pkShader, bool bSave);
    virtual IDirect3DPixelShader9* GetPixelShader() const { return m_pkPixelShader; }
    virtual void RestorePixelShader();
    virtual void ClearPixelShader(IDirect3DPixelShader9* pkShader);
    virtual void SetVertexShader(IDirect3DVertexShader9* pkShader, bool bSave) = 0;
    virtual IDirect3DVertexShader9* GetVertexShader() const = 0;
    virtual void RestoreVertexShader() = 0;
    virtual void ClearVertexShader(IDirect3DVertexShader9* pkShader) = 0;
    virtual void SetFVF(std::uint32_t uiFVF, bool bSave) = 0;
    virtual std::uint32_t GetFVF() const = 0;
    virtual void RestoreFVF() = 0;
    virtual void ClearFVF(std::uint32_t uiFVF) = 0;
    virtual void SetVertexDeclaration(IDirect3DVertexDeclaration9* pkDecl, bool bSave) = 0;
    virtual IDirect3DVertexDeclaration9* GetVertexDeclaration() const = 0;
    virtual void RestoreVertexDeclaration() = 0;
    virtual void ClearVertexDeclaration(IDirect3DVertexDeclaration9* pkDecl) = 0;

    virtual void InitTextureStageStates();
    // Saved = current for every stage state and sampler state of the stages in use.
    virtual void SaveTextureStageStates();
    virtual void RestoreTextureStageState(std::uint32_t uiStage, std::uint32_t uiState);
    virtual void RestoreTextureStageStates();
    virtual void SetTextureStageState(std::uint32_t uiStage, std::uint32_t uiState, std::uint32_t uiValue, bool bSave);
    virtual std::uint32_t GetTextureStageState(std::uint32_t uiStage, std::uint32_t uiState) const;
    // Sampler states by the engine's index 0..12 (the Direct3D sampler state is the index + 1).
    virtual void SetSamplerState(std::uint32_t uiSampler, std::uint32_t uiIndex, std::uint32_t uiValue, bool bSave) = 0;
    virtual std::uint32_t GetSamplerState(std::uint32_t uiSampler, std::uint32_t uiIndex) const = 0;
    virtual void RestoreSamplerState(std::uint32_t uiSampler, std::uint32_t uiIndex) = 0;

    // Forgets every bound texture without calling the device.
    virtual void ClearTextures();
    virtual void SetTexture(std::uint32_t uiStage, IDirect3DBaseTexture9* pkTexture);
    virtual IDirect3DBaseTexture9* GetTexture(std::uint32_t uiStage) const;
    // Unbinds the texture from every stage that holds it.
    virtual void RemoveTexture(IDirect3DBaseTexture9* pkTexture);
    // The stages a pass leaves unused: blend stages uiFirst..uiBlendEnd-1 lose their texture and have colour,
    // alpha and texture transforms disabled, samplers up to uiSamplerEnd-1 lose their texture. A stage already in
    // that state is passed over without a call.
    void DisableStages(std::uint32_t uiFirst, std::uint32_t uiBlendEnd, std::uint32_t uiSamplerEnd);

    virtual void SetSoftwareVertexProcessing(bool) {}
    virtual bool GetSoftwareVertexProcessing() const { return false; }
    virtual void SetForceNormalizeNormals(bool bForce) { m_bForceNormalizeNormals = bForce; }
    virtual bool GetForceNormalizeNormals() const { return m_bForceNormalizeNormals; }
    virtual void SetInternalNormalizeNormals(bool bForce) { m_bInternalNormalizeNormals = bForce; }
    virtual bool GetInternalNormalizeNormals() const { return m_bInternalNormalizeNormals; }

    virtual void ResetToDefaults() = 0;
    virtual void ReadCaps() = 0;

    std::uint32_t GetCapFlags() const { return m_uiCapFlags; }
    NiDX9ShaderConstantShadow* GetShaderConstantShadow() const { return m_spConstantShadow; }
    IDirect3DDevice9* GetDevice() const { return m_pkDevice; }
    NiDX9Renderer* GetRenderer() const { return m_pkRenderer; }
    const NiDX9MaterialCache& GetMaterialCache() const { return m_kMaterialCache; }
    // The Direct3D blend factor of an engine alpha function (functions past the table take its last entry).
    std::uint32_t GetBlendFactor(std::uint32_t uiFunction) const
    {
        return m_auiBlendFactor[uiFunction < 11 ? uiFunction : 10];
    }
    // The packed fog colour (0xFF alpha, clamped channels).
    std::uint32_t GetPackedFogColor() const { return m_uiPackedFogColor; }

    // Debug read-back of the saved values (INVALID_STATE outside the mirrors).
    std::uint32_t GetSavedRenderState(std::uint32_t uiState) const;
    std::uint32_t GetSavedTextureStageState(std::uint32_t uiStage, std::uint32_t uiState) const;
    IDirect3DPixelShader9* GetSavedPixelShader() const { return m_pkSavedPixelShader; }

    // The render-state default table: (state, value) pairs in the order InitRenderStates applies them, 103 of
    // them. Its ZENABLE value is 0; each cache applies its own (1 when created with a depth buffer).
    static const StateEntry* GetRenderStateDefaults(std::uint32_t& uiCount);

protected:
    // SetRenderState without save, with the check that the mirror already holds the value (the set would change
    // nothing) inline: the property appliers run for every object drawn.
    void ApplyRenderState(std::uint32_t uiState, std::uint32_t uiValue)
    {
        if (uiState >= RENDER_STATE_COUNT || m_akRenderStates[uiState].uiCurrent != uiValue)
            SetRenderState(uiState, uiValue, false);
    }

    // Keeps the renderer (plain pointer) and one reference to the device.
    NiD3DDeviceStateCache(NiDX9Renderer* pkRenderer, IDirect3DDevice9* pkDevice);

    // A debug text for a refused call.
    static void ReportRefused(const char* pcOperation, std::uint32_t uiFirst, std::uint32_t uiSecond);
    void PackFogColor(const NiColor& kColor);

    std::uint32_t m_uiCapFlags = 0;
    std::uint32_t m_auiVertexBlend[5];
    std::uint32_t m_auiBlendFactor[11];
    std::uint32_t m_auiAlphaTest[8];
    NiRefPtr<NiAlphaProperty> m_spDefaultAlpha;
    float m_fCameraNear = 0.0f;
    float m_fCameraFar = 0.0f;
    float m_fDepthRange = 0.0f;
    float m_fFogEndFactor = 0.0f;
    float m_fMaxFogValue = 1.0f;
    NiColor m_kFogColor;
    std::uint32_t m_uiPackedFogColor = 0;
    std::uint32_t m_auiStencilCompare[8];
    std::uint32_t m_auiStencilAction[6];
    std::uint32_t m_auiCull[8];
    bool m_bCullSwap = false;
    NiDX9MaterialCache m_kMaterialCache;
    std::uint32_t m_auiDepthCompare[8];
    StateEntry m_akRenderStates[RENDER_STATE_COUNT];
    StateEntry m_aakStageStates[STAGE_COUNT][STAGE_STATE_COUNT];
    StateEntry m_aakSamplerStates[STAGE_COUNT][SAMPLER_STATE_COUNT];
    IDirect3DBaseTexture9* m_apkTextures[STAGE_COUNT] = {};
    IDirect3DVertexShader9* m_pkVertexShader = nullptr;
    IDirect3DVertexShader9* m_pkSavedVertexShader = nullptr;
    IDirect3DPixelShader9* m_pkPixelShader = nullptr;
    IDirect3DPixelShader9* m_pkSavedPixelShader = nullptr;
    NiRefPtr<NiDX9ShaderConstantShadow> m_spConstantShadow;
    bool m_bForceNormalizeNormals = false;
    bool m_bInternalNormalizeNormals = false;
    // The ZENABLE value InitRenderStates applies.
    std::uint32_t m_uiDepthEnableDefault = 0;
    IDirect3DDevice9* m_pkDevice = nullptr;
    NiDX9Renderer* m_pkRenderer = nullptr;
};
