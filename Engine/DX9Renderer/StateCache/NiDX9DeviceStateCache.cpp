/*
 * Records what was last sent to the Direct3D 9 device, so that setting a value already in force
 * costs no device call. Setters with bSave keep the replaced value for the matching Restore
 * method, one level deep, so a save has to come before its restore. The device is not read back: a
 * state changed directly on it leaves the record out of step. Create builds the cache together
 * with its shader constant shadow, and the Clear methods take an object out of the record and off
 * the device.
 */
#include "NiDX9DeviceStateCache.h"

#include <d3d9.h>

#include "NiDX9ShaderConstantShadow.h"

namespace
{
// The marker the saved shader state starts with: non-null and never a real object.
template <class T> T* SavedMarker()
{
    // Meant for comparing and not for dereferencing: it equals neither null nor a real object, so
    // the Clear methods leave a saved slot holding it alone.
    return reinterpret_cast<T*>(static_cast<std::uintptr_t>(1));
}

DWORD GetBehaviorFlags(IDirect3DDevice9* pkDevice)
{
    D3DDEVICE_CREATION_PARAMETERS kParameters{};
    if (!pkDevice || FAILED(pkDevice->GetCreationParameters(&kParameters)))
        return 0;
    return kParameters.BehaviorFlags;
}
} // namespace

bool NiDX9DeviceStateCache::UsesSoftwareVertexProcessing(IDirect3DDevice9* pkDevice)
{
    return pkDevice && !(GetBehaviorFlags(pkDevice) & D3DCREATE_HARDWARE_VERTEXPROCESSING);
}

bool NiDX9DeviceStateCache::IsMixedDevice(IDirect3DDevice9* pkDevice)
{
    return (GetBehaviorFlags(pkDevice) & D3DCREATE_MIXED_VERTEXPROCESSING) != 0;
}

NiDX9DeviceStateCache::NiDX9DeviceStateCache(NiDX9Renderer* pkRenderer, IDirect3DDevice9* pkDevice)
    : NiD3DDeviceStateCache(pkRenderer, pkDevice)
{
}

NiDX9DeviceStateCache::~NiDX9DeviceStateCache() = default;

NiDX9DeviceStateCache* NiDX9DeviceStateCache::Create(NiDX9Renderer* pkRenderer, IDirect3DDevice9* pkDevice,
                                                     const D3DCAPS9& kCaps, bool bHasDepthBuffer)
{
    if (!pkDevice)
        return nullptr;
    auto* pkCache = new NiDX9DeviceStateCache(pkRenderer, pkDevice);
    pkCache->m_kCaps = kCaps;
    pkCache->m_bSoftwareVertexProcessing = false;
    pkCache->ReadCaps();
    pkCache->m_uiDepthEnableDefault = bHasDepthBuffer ? 1 : 0;
    if (bHasDepthBuffer)
        pkCache->m_uiCapFlags |= CAP_DEPTH_BUFFER;
    pkCache->m_spConstantShadow = NiDX9ShaderConstantShadow::Create(pkRenderer, pkDevice, kCaps);
    // The half-built cache is deleted when the shadow cannot be made, so the caller gets both or
    // null.
    if (!pkCache->m_spConstantShadow)
    {
        delete pkCache;
        return nullptr;
    }
    pkCache->m_spConstantShadow->SetDeviceStateCache(pkCache);
    return pkCache;
}

void NiDX9DeviceStateCache::ReadCaps()
{
    constexpr DWORD uiFogCaps = D3DPRASTERCAPS_FOGTABLE | D3DPRASTERCAPS_WFOG;
    // Both bits are needed: a device that reports D3DPRASTERCAPS_FOGTABLE without
    // D3DPRASTERCAPS_WFOG loses the flag.
    if ((m_kCaps.RasterCaps & uiFogCaps) == uiFogCaps)
        m_uiCapFlags |= CAP_TABLE_FOG;
    else
        m_uiCapFlags &= ~CAP_TABLE_FOG;
    if (m_kCaps.TextureAddressCaps & D3DPTADDRESSCAPS_INDEPENDENTUV)
        m_uiCapFlags |= CAP_INDEPENDENT_UV;
    else
        m_uiCapFlags &= ~CAP_INDEPENDENT_UV;
    // A mixed device lacks the hardware flag too, so the first test alone would count it as
    // software. It starts as false here and is switched later by SetSoftwareVertexProcessing.
    m_bSoftwareVertexProcessing = UsesSoftwareVertexProcessing(m_pkDevice) && !IsMixedDevice(m_pkDevice);
}

// Changes the record without a device call, so it fits a device with nothing bound: afterwards
// SetVertexShader(nullptr) counts as no change and is not sent.
void NiDX9DeviceStateCache::InitShaderState()
{
    m_bDeclarationMode = false;
    m_uiFVF = 0;
    m_uiSavedFVF = 1;
    m_pkDecl = nullptr;
    m_pkSavedDecl = SavedMarker<IDirect3DVertexDeclaration9>();
    m_pkVertexShader = nullptr;
    m_pkSavedVertexShader = SavedMarker<IDirect3DVertexShader9>();
    m_pkPixelShader = nullptr;
    m_pkSavedPixelShader = SavedMarker<IDirect3DPixelShader9>();
}

void NiDX9DeviceStateCache::SaveShaderState()
{
    m_uiSavedFVF = m_uiFVF;
    m_pkSavedDecl = m_pkDecl;
}

void NiDX9DeviceStateCache::RestoreShaderState()
{
    // The declaration is restored second, so it decides the final mode when both were saved. A
    // saved FVF of 0 or a null saved declaration is ignored by its setter.
    RestoreFVF();
    RestoreVertexDeclaration();
}

void NiDX9DeviceStateCache::SetVertexShader(IDirect3DVertexShader9* pkShader, bool bSave)
{
    if (bSave)
        m_pkSavedVertexShader = m_pkVertexShader;
    if (pkShader != m_pkVertexShader)
    {
        m_pkVertexShader = pkShader;
        m_pkDevice->SetVertexShader(pkShader);
    }
}

void NiDX9DeviceStateCache::RestoreVertexShader()
{
    SetVertexShader(m_pkSavedVertexShader, false);
}

// The record holds plain pointers, so a shader about to be destroyed has to be cleared from it;
// otherwise a new one at the same address would pass for the bound one and not be sent.
void NiDX9DeviceStateCache::ClearVertexShader(IDirect3DVertexShader9* pkShader)
{
    if (pkShader == m_pkVertexShader)
    {
        m_pkVertexShader = nullptr;
        m_pkDevice->SetVertexShader(nullptr);
    }
    if (pkShader == m_pkSavedVertexShader)
        m_pkSavedVertexShader = nullptr;
}

void NiDX9DeviceStateCache::SetFVF(std::uint32_t uiFVF, bool bSave)
{
    // A vertex format and a declaration replace each other on the device, so the recorded FVF
    // counts just outside declaration mode. After FVF A, a declaration and A again, the last call
    // is sent although m_uiFVF still holds A.
    if (uiFVF == 0 || (!m_bDeclarationMode && uiFVF == m_uiFVF))
        return;
    m_bDeclarationMode = false;
    if (bSave)
        m_uiSavedFVF = m_uiFVF;
    m_uiFVF = uiFVF;
    m_pkDevice->SetFVF(uiFVF);
}

void NiDX9DeviceStateCache::RestoreFVF()
{
    SetFVF(m_uiSavedFVF, false);
}

void NiDX9DeviceStateCache::ClearFVF(std::uint32_t uiFVF)
{
    if (uiFVF == 0 || m_bDeclarationMode)
        return;
    if (uiFVF == m_uiFVF)
    {
        // D3DFVF_XYZ is recorded instead of 0 because SetFVF ignores 0, which could then not be
        // restored.
        m_uiFVF = D3DFVF_XYZ;
        m_pkDevice->SetFVF(D3DFVF_XYZ);
    }
    if (uiFVF == m_uiSavedFVF)
        m_uiSavedFVF = D3DFVF_XYZ;
}

void NiDX9DeviceStateCache::SetVertexDeclaration(IDirect3DVertexDeclaration9* pkDecl, bool bSave)
{
    if (!pkDecl || (m_bDeclarationMode && pkDecl == m_pkDecl))
        return;
    m_bDeclarationMode = true;
    if (bSave)
        m_pkSavedDecl = m_pkDecl;
    m_pkDecl = pkDecl;
    m_pkDevice->SetVertexDeclaration(pkDecl);
}

void NiDX9DeviceStateCache::RestoreVertexDeclaration()
{
    SetVertexDeclaration(m_pkSavedDecl, false);
}

void NiDX9DeviceStateCache::ClearVertexDeclaration(IDirect3DVertexDeclaration9* pkDecl)
{
    if (!pkDecl || !m_bDeclarationMode)
        return;
    if (pkDecl == m_pkDecl)
    {
        // Declaration mode stays on with a null record, so the next non-null declaration differs
        // from it and is sent.
        m_pkDecl = nullptr;
        m_pkDevice->SetVertexDeclaration(nullptr);
    }
    if (pkDecl == m_pkSavedDecl)
        m_pkSavedDecl = nullptr;
}

void NiDX9DeviceStateCache::SetSamplerState(std::uint32_t uiSampler, std::uint32_t uiIndex, std::uint32_t uiValue,
                                            bool bSave)
{
    if (uiSampler >= STAGE_COUNT || uiIndex >= SAMPLER_STATE_COUNT)
    {
        ReportRefused("SetSamplerState", uiSampler, uiIndex);
        return;
    }
    StateEntry& kEntry = m_aakSamplerStates[uiSampler][uiIndex];
    if (kEntry.uiCurrent == uiValue)
        return;
    // Indices start at 0 and Direct3D's sampler states at 1, so index 0 is D3DSAMP_ADDRESSU.
    // Setting 3 over a current 1 with bSave leaves 1 saved and 3 current; RestoreSamplerState then
    // sends 1 and keeps it saved.
    m_pkDevice->SetSamplerState(uiSampler, static_cast<D3DSAMPLERSTATETYPE>(uiIndex + 1), uiValue);
    if (bSave)
        kEntry.uiSaved = kEntry.uiCurrent;
    kEntry.uiCurrent = uiValue;
}

std::uint32_t NiDX9DeviceStateCache::GetSamplerState(std::uint32_t uiSampler, std::uint32_t uiIndex) const
{
    if (uiSampler >= STAGE_COUNT || uiIndex >= SAMPLER_STATE_COUNT)
        return INVALID_STATE;
    return m_aakSamplerStates[uiSampler][uiIndex].uiCurrent;
}

std::uint32_t NiDX9DeviceStateCache::GetSavedSamplerState(std::uint32_t uiSampler, std::uint32_t uiIndex) const
{
    if (uiSampler >= STAGE_COUNT || uiIndex >= SAMPLER_STATE_COUNT)
        return INVALID_STATE;
    return m_aakSamplerStates[uiSampler][uiIndex].uiSaved;
}

void NiDX9DeviceStateCache::RestoreSamplerState(std::uint32_t uiSampler, std::uint32_t uiIndex)
{
    // The range is checked before the saved value is read, since the check inside SetSamplerState
    // would come after that read.
    if (uiSampler >= STAGE_COUNT || uiIndex >= SAMPLER_STATE_COUNT)
    {
        ReportRefused("RestoreSamplerState", uiSampler, uiIndex);
        return;
    }
    SetSamplerState(uiSampler, uiIndex, m_aakSamplerStates[uiSampler][uiIndex].uiSaved, false);
}

void NiDX9DeviceStateCache::SetSoftwareVertexProcessing(bool bOn)
{
    // Direct3D 9 allows this switch at run time on a mixed device alone.
    if (bOn == m_bSoftwareVertexProcessing || !IsMixedDevice(m_pkDevice))
        return;
    m_bSoftwareVertexProcessing = bOn;
    m_pkDevice->SetSoftwareVertexProcessing(bOn ? TRUE : FALSE);
    // With the shader unbound, the next SetVertexShader reaches the device in the new mode; the
    // same pointer would otherwise count as unchanged.
    ClearVertexShader(m_pkVertexShader);
}

void NiDX9DeviceStateCache::ResetToDefaults()
{
    InitRenderStates();
    InitShaderState();
    InitTextureStageStates();
    ClearTextures();
    m_kMaterialCache.Reset();

    const bool bTableFog = (m_uiCapFlags & CAP_TABLE_FOG) != 0;
    // StateEntry serves here as a pair of state number and value: the loop below passes uiCurrent
    // as the state and uiSaved as the value. Depth testing is on, but with D3DCMP_ALWAYS and
    // writes off it rejects no pixel and leaves the depth buffer as it is.
    const StateEntry akStates[] = {
        {D3DRS_CULLMODE, D3DCULL_CW},
        {D3DRS_FILLMODE, D3DFILL_SOLID},
        {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
        {D3DRS_ALPHABLENDENABLE, 0},
        {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
        {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
        {D3DRS_ALPHATESTENABLE, 0},
        {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
        {D3DRS_ALPHAREF, 0},
        {D3DRS_ZFUNC, D3DCMP_ALWAYS},
        {D3DRS_ZWRITEENABLE, 0},
        {D3DRS_DITHERENABLE, 0},
        {D3DRS_SPECULARENABLE, 0},
        {D3DRS_FOGENABLE, 0},
        {D3DRS_FOGTABLEMODE, static_cast<std::uint32_t>(bTableFog ? D3DFOG_LINEAR : D3DFOG_NONE)},
        {D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR},
        {D3DRS_RANGEFOGENABLE, 0},
        {D3DRS_FOGCOLOR, 0},
        {D3DRS_NORMALIZENORMALS, 1},
        {D3DRS_ZENABLE, 1},
        {D3DRS_COLORVERTEX, 1},
    };
    for (const StateEntry& kState : akStates)
        SetRenderState(kState.uiCurrent, kState.uiSaved, false);
    PackFogColor(NiColor(0.0f, 0.0f, 0.0f));
}
