// NiD3DXEffectStateManager: the effect state manager installed on every validated effect, so that the state an
// effect sets while it renders goes through the renderer's render-state and shader-constant caches (or, for the
// few states they do not track, straight to the device) and the caches stay the one record of device state.
//
// One process-wide COM object, created on the first validation with a renderer and shared by every effect;
// destroyed when the last effect lets go of it. Records the highest texture stage set since ResetHighestStage.
// Main thread only; answers S_OK, E_NOINTERFACE or D3DERR_INVALIDCALL as the interface does.
#pragma once

#include <d3dx9effect.h>

#include <atomic>
#include <cstdint>

class NiDX9DeviceStateCache;
class NiDX9Renderer;

class NiD3DXEffectStateManager final : public ID3DXEffectStateManager
{
public:
    // The instance; a new one when there is none and the renderer has a state cache and a device; else null.
    static NiD3DXEffectStateManager* GetInstance(NiDX9Renderer* pkRenderer);
    static NiD3DXEffectStateManager* GetExisting() { return ms_pkInstance; }

    void ResetHighestStage() { m_iHighestStage = -1; }
    std::int32_t GetHighestStage() const { return m_iHighestStage; }

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) override;
    HRESULT SetMaterial(const D3DMATERIAL9* pMaterial) override;
    HRESULT SetLight(DWORD Index, const D3DLIGHT9* pLight) override;
    HRESULT LightEnable(DWORD Index, BOOL Enable) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override;
    HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) override;
    HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) override;
    HRESULT SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value) override;
    HRESULT SetNPatchMode(FLOAT NumSegments) override;
    HRESULT SetFVF(DWORD FVF) override;
    HRESULT SetVertexShader(IDirect3DVertexShader9* pShader) override;
    HRESULT SetVertexShaderConstantF(UINT RegisterIndex, const FLOAT* pConstantData, UINT RegisterCount) override;
    HRESULT SetVertexShaderConstantI(UINT RegisterIndex, const INT* pConstantData, UINT RegisterCount) override;
    HRESULT SetVertexShaderConstantB(UINT RegisterIndex, const BOOL* pConstantData, UINT RegisterCount) override;
    HRESULT SetPixelShader(IDirect3DPixelShader9* pShader) override;
    HRESULT SetPixelShaderConstantF(UINT RegisterIndex, const FLOAT* pConstantData, UINT RegisterCount) override;
    HRESULT SetPixelShaderConstantI(UINT RegisterIndex, const INT* pConstantData, UINT RegisterCount) override;
    HRESULT SetPixelShaderConstantB(UINT RegisterIndex, const BOOL* pConstantData, UINT RegisterCount) override;

private:
    NiD3DXEffectStateManager(NiDX9Renderer* pkRenderer, NiDX9DeviceStateCache* pkCache, IDirect3DDevice9* pkDevice);
    ~NiD3DXEffectStateManager();

    std::atomic<ULONG> m_uiRefs{0};
    std::int32_t m_iHighestStage = -1;
    NiDX9Renderer* m_pkRenderer;
    NiDX9DeviceStateCache* m_pkCache;
    IDirect3DDevice9* m_pkDevice;

    static NiD3DXEffectStateManager* ms_pkInstance;
};
