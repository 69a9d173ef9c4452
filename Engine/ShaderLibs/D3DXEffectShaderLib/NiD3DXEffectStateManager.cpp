/*
 * Receives the state calls an effect makes while it renders and routes them: render, texture,
 * sampler and shader settings go to the device state cache, shader constants to the shadow that
 * cache holds, and transforms, materials and lights to the device. GetInstance builds the single
 * object, which starts without references; the effects it is installed on keep it alive, and the
 * last Release deletes it. The constant setters report a refusal, while the other setters answer
 * S_OK whatever the cache or device did.
 */
#include "NiD3DXEffectStateManager.h"

#include "NiD3DPassLimits.h"
#include "NiDX9DeviceStateCache.h"
#include "NiDX9Renderer.h"
#include "NiDX9ShaderConstantShadow.h"

#include <d3d9.h>

#include <algorithm>

NiD3DXEffectStateManager* NiD3DXEffectStateManager::ms_pkInstance = nullptr;

NiD3DXEffectStateManager* NiD3DXEffectStateManager::GetInstance(NiDX9Renderer* pkRenderer)
{
    // Once the object exists the argument is not looked at: the first renderer's cache and device
    // serve until the object is destroyed.
    if (ms_pkInstance)
        return ms_pkInstance;
    NiDX9DeviceStateCache* pkCache = pkRenderer ? pkRenderer->GetDeviceState() : nullptr;
    IDirect3DDevice9* pkDevice = pkRenderer ? pkRenderer->GetD3DDevice() : nullptr;
    if (!pkCache || !pkDevice)
        return nullptr;
    ms_pkInstance = new NiD3DXEffectStateManager(pkRenderer, pkCache, pkDevice);
    return ms_pkInstance;
}

NiD3DXEffectStateManager::NiD3DXEffectStateManager(NiDX9Renderer* pkRenderer, NiDX9DeviceStateCache* pkCache,
                                                   IDirect3DDevice9* pkDevice)
    : m_pkRenderer(pkRenderer), m_pkCache(pkCache), m_pkDevice(pkDevice)
{
    // The device is held by this reference until the destructor; the renderer and its cache are
    // plain pointers and have to outlive the object.
    m_pkDevice->AddRef();
}

NiD3DXEffectStateManager::~NiD3DXEffectStateManager()
{
    m_pkDevice->Release();
    // Lets the next GetInstance build a fresh object instead of handing out a deleted one.
    if (ms_pkInstance == this)
        ms_pkInstance = nullptr;
}

HRESULT NiD3DXEffectStateManager::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_ID3DXEffectStateManager)
    {
        *ppv = static_cast<ID3DXEffectStateManager*>(this);
        // By the COM rules the pointer handed out carries its own reference, which the caller
        // gives back through Release.
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG NiD3DXEffectStateManager::AddRef()
{
    return ++m_uiRefs;
}

ULONG NiD3DXEffectStateManager::Release()
{
    // The first AddRef takes the count from 0 to 1, and the matching Release brings it back to 0
    // and deletes the object. The result is copied because the member is gone after the delete.
    const ULONG ui = --m_uiRefs;
    if (ui == 0)
        delete this;
    return ui;
}

HRESULT NiD3DXEffectStateManager::SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix)
{
    // The device's own result is dropped, so the effect is told S_OK even when the device refuses
    // the matrix.
    m_pkDevice->SetTransform(State, pMatrix);
    return S_OK;
}

HRESULT NiD3DXEffectStateManager::SetMaterial(const D3DMATERIAL9* pMaterial)
{
    m_pkDevice->SetMaterial(pMaterial);
    return S_OK;
}

HRESULT NiD3DXEffectStateManager::SetLight(DWORD Index, const D3DLIGHT9* pLight)
{
    m_pkDevice->SetLight(Index, pLight);
    return S_OK;
}

HRESULT NiD3DXEffectStateManager::LightEnable(DWORD Index, BOOL Enable)
{
    m_pkDevice->LightEnable(Index, Enable);
    return S_OK;
}

HRESULT NiD3DXEffectStateManager::SetRenderState(D3DRENDERSTATETYPE State, DWORD Value)
{
    m_pkCache->SetRenderState(State, Value, false);
    return S_OK;
}

HRESULT NiD3DXEffectStateManager::SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture)
{
    m_pkCache->SetTexture(Stage, pTexture);
    // A running maximum from -1: stages 0, 3 and 1 leave 3. A null texture counts too, as only the
    // stage number is looked at.
    m_iHighestStage = std::max(m_iHighestStage, std::int32_t(Stage));
    return S_OK;
}

HRESULT NiD3DXEffectStateManager::SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value)
{
    m_pkCache->SetTextureStageState(Stage, Type, Value, false);
    return S_OK;
}

// Direct3D numbers sampler states from 1 and the cache from 0, so D3DSAMP_ADDRESSU, which is 1,
// goes to slot 0. The lower bound on Type keeps the subtraction from going below the first slot.
HRESULT NiD3DXEffectStateManager::SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value)
{
    // The cache keeps one value per sampler and state and calls the device only on a change; vertex samplers and
    // states it does not track go to the device.
    if (Sampler < NiD3DDeviceStateCache::STAGE_COUNT && Type >= 1 && Type <= NiD3DDeviceStateCache::SAMPLER_STATE_COUNT)
        m_pkCache->SetSamplerState(Sampler, Type - 1, Value, false);
    else
        m_pkDevice->SetSamplerState(Sampler, Type, Value);
    return S_OK;
}

HRESULT NiD3DXEffectStateManager::SetNPatchMode(FLOAT)
{
    return S_OK; // the device draws no N-patches; the segment count changes nothing
}

HRESULT NiD3DXEffectStateManager::SetFVF(DWORD FVF)
{
    m_pkCache->SetFVF(FVF, false);
    return S_OK;
}

HRESULT NiD3DXEffectStateManager::SetVertexShader(IDirect3DVertexShader9* pShader)
{
    // A null shader goes to the cache as well, but then the texture stage settings below keep
    // their values.
    m_pkCache->SetVertexShader(pShader, false);
    if (pShader)
    {
        // A vertex shader computes the texture coordinates: every stage reads its own set, untransformed unless
        // projected.
        const std::uint32_t uiStages =
            std::min<std::uint32_t>(NiD3DPassLimits::GetMaxTextureBlendStages(), NiD3DDeviceStateCache::STAGE_COUNT);
        // The bound is the smaller of the stage limit and the cache's stage count, so the index
        // stays inside the cache. Stage 2, for example, gets coordinate set 2.
        for (std::uint32_t ui = 0; ui < uiStages; ++ui)
        {
            m_pkCache->SetTextureStageState(ui, D3DTSS_TEXCOORDINDEX, ui, false);
            if (m_pkCache->GetTextureStageState(ui, D3DTSS_TEXTURETRANSFORMFLAGS) != D3DTTFF_PROJECTED)
                m_pkCache->SetTextureStageState(ui, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE, false);
        }
    }
    return S_OK;
}

namespace
{
// Gives the effect the shadow's yes or no as an HRESULT. A cache without a constant shadow ends in
// D3DERR_INVALIDCALL as well, since the setters test the pointer first.
HRESULT Result(bool bAccepted)
{
    return bAccepted ? S_OK : D3DERR_INVALIDCALL;
}
} // namespace

// A float register holds four values: index 10 with a count of 3 reads 12 floats and covers c10 to
// c12.
HRESULT NiD3DXEffectStateManager::SetVertexShaderConstantF(UINT RegisterIndex, const FLOAT* pConstantData,
                                                           UINT RegisterCount)
{
    NiDX9ShaderConstantShadow* pk = m_pkCache->GetShaderConstantShadow();
    return Result(pk && pk->SetVertexShaderConstantF(RegisterIndex, pConstantData, RegisterCount, false));
}

HRESULT NiD3DXEffectStateManager::SetVertexShaderConstantI(UINT RegisterIndex, const INT* pConstantData,
                                                           UINT RegisterCount)
{
    NiDX9ShaderConstantShadow* pk = m_pkCache->GetShaderConstantShadow();
    return Result(pk && pk->SetVertexShaderConstantI(RegisterIndex, pConstantData, RegisterCount, false));
}

// A boolean register is a single BOOL, so a count of 3 reads three values, not twelve.
HRESULT NiD3DXEffectStateManager::SetVertexShaderConstantB(UINT RegisterIndex, const BOOL* pConstantData,
                                                           UINT RegisterCount)
{
    NiDX9ShaderConstantShadow* pk = m_pkCache->GetShaderConstantShadow();
    return Result(pk && pk->SetVertexShaderConstantB(RegisterIndex, pConstantData, RegisterCount, false));
}

// Unlike SetVertexShader, this leaves the texture stage settings alone.
HRESULT NiD3DXEffectStateManager::SetPixelShader(IDirect3DPixelShader9* pShader)
{
    m_pkCache->SetPixelShader(pShader, false);
    return S_OK;
}

// Pixel shader constants are a register file of their own: c0 here and c0 of the vertex shader are
// different registers.
HRESULT NiD3DXEffectStateManager::SetPixelShaderConstantF(UINT RegisterIndex, const FLOAT* pConstantData,
                                                          UINT RegisterCount)
{
    NiDX9ShaderConstantShadow* pk = m_pkCache->GetShaderConstantShadow();
    return Result(pk && pk->SetPixelShaderConstantF(RegisterIndex, pConstantData, RegisterCount, false));
}

HRESULT NiD3DXEffectStateManager::SetPixelShaderConstantI(UINT RegisterIndex, const INT* pConstantData,
                                                          UINT RegisterCount)
{
    NiDX9ShaderConstantShadow* pk = m_pkCache->GetShaderConstantShadow();
    return Result(pk && pk->SetPixelShaderConstantI(RegisterIndex, pConstantData, RegisterCount, false));
}

HRESULT NiD3DXEffectStateManager::SetPixelShaderConstantB(UINT RegisterIndex, const BOOL* pConstantData,
                                                          UINT RegisterCount)
{
    NiDX9ShaderConstantShadow* pk = m_pkCache->GetShaderConstantShadow();
    return Result(pk && pk->SetPixelShaderConstantB(RegisterIndex, pConstantData, RegisterCount, false));
}
