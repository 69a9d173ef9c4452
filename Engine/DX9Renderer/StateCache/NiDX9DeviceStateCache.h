// NiDX9DeviceStateCache: the device-state cache of the Direct3D 9 renderer (see NiD3DDeviceStateCache).
//
// Adds the FVF or vertex-declaration mode (only one is in force), the vertex shader, sampler states, the
// software-vertex-processing switch of mixed devices and the capability record taken at creation. Facts about
// the device (its vertex-processing kind) are read from the device's creation parameters.
// Main thread only; no lock.
#pragma once

#include <d3d9caps.h>

#include "NiD3DDeviceStateCache.h"

class NiDX9DeviceStateCache : public NiD3DDeviceStateCache
{
public:
    // A new cache for the renderer's device: reads the caps, sets the ZENABLE default (1 with a depth buffer)
    // and creates the shader-constant shadow. Null when the device is null or an allocation fails.
    static NiDX9DeviceStateCache* Create(NiDX9Renderer* pkRenderer, IDirect3DDevice9* pkDevice, const D3DCAPS9& kCaps,
                                         bool bHasDepthBuffer);
    ~NiDX9DeviceStateCache() override;

    // FVF mode; FVF current 0 and saved 1; declaration, vertex and pixel shader current null and saved a
    // non-null marker, so the first set of each reaches the device.
    void InitShaderState() override;
    void SaveShaderState() override;
    void RestoreShaderState() override;

    void SetVertexShader(IDirect3DVertexShader9* pkShader, bool bSave) override;
    IDirect3DVertexShader9* GetVertexShader() const override { return m_pkVertexShader; }
    void RestoreVertexShader() override;
    void ClearVertexShader(IDirect3DVertexShader9* pkShader) override;

    // A zero FVF is ignored; 0 is answered in declaration mode.
    void SetFVF(std::uint32_t uiFVF, bool bSave) override;
    std::uint32_t GetFVF() const override { return m_bDeclarationMode ? 0 : m_uiFVF; }
    void RestoreFVF() override;
    // The current FVF becomes XYZ (2) on the device when it is uiFVF.
    void ClearFVF(std::uint32_t uiFVF) override;
    // A null declaration is ignored; null is answered in FVF mode.
    void SetVertexDeclaration(IDirect3DVertexDeclaration9* pkDecl, bool bSave) override;
    IDirect3DVertexDeclaration9* GetVertexDeclaration() const override
    {
        return m_bDeclarationMode ? m_pkDecl : nullptr;
    }
    void RestoreVertexDeclaration() override;
    void ClearVertexDeclaration(IDirect3DVertexDeclaration9* pkDecl) override;

    void SetSamplerState(std::uint32_t uiSampler, std::uint32_t uiIndex, std::uint32_t uiValue, bool bSave) override;
    std::uint32_t GetSamplerState(std::uint32_t uiSampler, std::uint32_t uiIndex) const override;
    // The same as SetTextureStageState / SetSamplerState without save, with the check that the mirror already holds
    // the value (the set would change nothing) inline: for the stages a pass applies on every draw.
    void ApplyTextureStageState(std::uint32_t uiStage, std::uint32_t uiState, std::uint32_t uiValue)
    {
        if (uiStage >= STAGE_COUNT || uiState >= STAGE_STATE_COUNT ||
            m_aakStageStates[uiStage][uiState].uiCurrent != uiValue)
            SetTextureStageState(uiStage, uiState, uiValue, false);
    }
    void ApplySamplerState(std::uint32_t uiSampler, std::uint32_t uiIndex, std::uint32_t uiValue)
    {
        if (uiSampler >= STAGE_COUNT || uiIndex >= SAMPLER_STATE_COUNT ||
            m_aakSamplerStates[uiSampler][uiIndex].uiCurrent != uiValue)
            SetSamplerState(uiSampler, uiIndex, uiValue, false);
    }
    void RestoreSamplerState(std::uint32_t uiSampler, std::uint32_t uiIndex) override;

    // Only on a mixed-vertex-processing device: switches the device and drops the current vertex shader.
    void SetSoftwareVertexProcessing(bool bOn) override;
    bool GetSoftwareVertexProcessing() const override { return m_bSoftwareVertexProcessing; }

    // The states of a new device: default tables, shader state, no textures, the default material, then the
    // engine's own defaults for culling, blending, fog and normals.
    void ResetToDefaults() override;
    void ReadCaps() override;

    const D3DCAPS9& GetCaps() const { return m_kCaps; }
    bool IsDeclarationMode() const { return m_bDeclarationMode; }
    // Debug read-back of the saved values.
    std::uint32_t GetSavedFVF() const { return m_uiSavedFVF; }
    IDirect3DVertexDeclaration9* GetSavedVertexDeclaration() const { return m_pkSavedDecl; }
    IDirect3DVertexShader9* GetSavedVertexShader() const { return m_pkSavedVertexShader; }
    std::uint32_t GetSavedSamplerState(std::uint32_t uiSampler, std::uint32_t uiIndex) const;

    // The device's vertex processing is not hardware-only (software or mixed).
    static bool UsesSoftwareVertexProcessing(IDirect3DDevice9* pkDevice);
    // The device was created for mixed vertex processing.
    static bool IsMixedDevice(IDirect3DDevice9* pkDevice);

protected:
    NiDX9DeviceStateCache(NiDX9Renderer* pkRenderer, IDirect3DDevice9* pkDevice);

    bool m_bDeclarationMode = false;
    std::uint32_t m_uiFVF = 0;
    std::uint32_t m_uiSavedFVF = 0;
    IDirect3DVertexDeclaration9* m_pkDecl = nullptr;
    IDirect3DVertexDeclaration9* m_pkSavedDecl = nullptr;
    bool m_bSoftwareVertexProcessing = false;
    D3DCAPS9 m_kCaps{};
};
