/*
 * Holds what one rendering pass needs, namely programs, constant maps, render states and texture
 * stages, and puts it on the device through the shared state cache. BindProgramsAndConstants sets
 * the shaders and their constants, ApplyStatesAndStages sets the states and textures, and
 * RestoreSavedStates undoes the render states afterwards. The renderer, device, cache and pool are
 * static and shared by all passes, so SetRenderer must have supplied a cache before a pass can
 * have any effect. Passes come from the pool and go back to it when their last reference is
 * released.
 */
#include "NiD3DRenderPass.h"

#include <d3d9.h>

#include "NiBoundSphere.h"
#include "NiD3DPassLimits.h"
#include "NiD3DPool.h"
#include "NiD3DRenderStateSet.h"
#include "NiD3DShaderTools.h"
#include "NiD3DStageStateSet.h"
#include "NiDX9DeviceStateCache.h"
#include "NiDX9MeshStreamData.h"
#include "NiDX9Renderer.h"
#include "NiEngineAlloc.h"
#include "NiGeometry.h"
#include "NiSpatialTransform.h"

NiDX9Renderer* NiD3DRenderPass::ms_pkRenderer = nullptr;
IDirect3DDevice9* NiD3DRenderPass::ms_pkDevice = nullptr;
NiDX9DeviceStateCache* NiD3DRenderPass::ms_pkDeviceState = nullptr;
NiD3DPool<NiD3DRenderPass>* NiD3DRenderPass::ms_pkPool = nullptr;

// Sized for the blend stages; SetStage grows the array for sampler indices beyond them.
NiD3DRenderPass::NiD3DRenderPass()
    : m_kStages(static_cast<std::uint16_t>(NiD3DPassLimits::GetMaxTextureBlendStages()), 4)
{
}

NiD3DRenderPass::~NiD3DRenderPass()
{
    Reset();
}

// Brings a pass back to its empty condition, both for reuse through the pool and for destruction.
// Pointers and sizes are cleared along with what they refer to, so a second Reset finds nothing
// left to free.
void NiD3DRenderPass::Reset()
{
    m_spPixelConstantMap = nullptr;
    m_spVertexConstantMap = nullptr;
    m_spPixelShader = nullptr;
    m_spVertexShader = nullptr;
    NiD3DRenderStateSet::ReleaseRenderStateSet(m_pkRenderStates);
    m_pkRenderStates = nullptr;
    for (std::uint32_t ui = 0; ui < STRING_COUNT; ++ui)
    {
        NiEngineFree(m_apcStrings[ui]);
        m_apcStrings[ui] = nullptr;
        m_auiStringSizes[ui] = 0;
    }
    m_kStages.RemoveAll();
    m_uiCurrentStage = m_uiStageCount = m_uiTexturedStageCount = 0;
    m_bSoftwareVertexProcessing = false;
}

// A count already at zero is left alone, so it cannot wrap round. The last release hands the pass
// to the pool with Reset as its cleanup, instead of deleting it here.
void NiD3DRenderPass::Release()
{
    if (m_uiRefCount == 0 || --m_uiRefCount != 0)
        return;
    NiD3DPool<NiD3DRenderPass>::ReleaseTo(ms_pkPool, this, [](NiD3DRenderPass& kObject) { kObject.Reset(); });
}

void NiD3DRenderPass::SetStringField(StringField eField, const char* pcText)
{
    m_auiStringSizes[eField] = NiD3DShaderTools::SetString(m_apcStrings[eField], m_auiStringSizes[eField], pcText);
}

void NiD3DRenderPass::SetPixelProgramFile(const char* pcText)
{
    SetStringField(PIXEL_FILE, pcText);
}
void NiD3DRenderPass::SetPixelEntryPoint(const char* pcText)
{
    SetStringField(PIXEL_ENTRY, pcText);
}
void NiD3DRenderPass::SetPixelTarget(const char* pcText)
{
    SetStringField(PIXEL_TARGET, pcText);
}
void NiD3DRenderPass::SetVertexProgramFile(const char* pcText)
{
    SetStringField(VERTEX_FILE, pcText);
}
void NiD3DRenderPass::SetVertexEntryPoint(const char* pcText)
{
    SetStringField(VERTEX_ENTRY, pcText);
}
void NiD3DRenderPass::SetVertexTarget(const char* pcText)
{
    SetStringField(VERTEX_TARGET, pcText);
}

// The old set is released but no reference is added for the new one, so the pass takes over the
// caller's. Setting the same set again must return early, or the set being kept would be released.
void NiD3DRenderPass::SetRenderStateSet(NiD3DRenderStateSet* pkSet)
{
    if (pkSet == m_pkRenderStates)
        return;
    NiD3DRenderStateSet::ReleaseRenderStateSet(m_pkRenderStates);
    m_pkRenderStates = pkSet;
}

// Returns 0 when stored and 1 when the index is beyond the device's samplers. m_uiCurrentStage is
// the next slot in an unbroken run: filling 0, 1 and 2 makes it 3, clearing 2 makes it 2, and
// filling 5 while it is 3 leaves it at 3.
std::uint32_t NiD3DRenderPass::SetStage(std::uint32_t uiIndex, NiD3DTexStage* pkStage)
{
    if (uiIndex >= NiD3DPassLimits::GetMaxSamplers())
        return 1;
    // Grows a little past the index: index 8 gives a size of 12.
    if (uiIndex >= m_kStages.GetAllocatedSize())
        m_kStages.SetSize(static_cast<std::uint16_t>(uiIndex + 4));
    m_kStages.SetAt(static_cast<std::uint16_t>(uiIndex), pkStage);
    if (pkStage)
    {
        pkStage->SetStage(uiIndex);
        if (uiIndex == m_uiCurrentStage)
            m_uiCurrentStage = uiIndex + 1;
        ++m_uiStageCount;
        if (pkStage->GetTexture())
            ++m_uiTexturedStageCount;
    }
    else if (m_uiCurrentStage != 0 && m_uiCurrentStage == uiIndex + 1)
    {
        --m_uiCurrentStage;
    }
    return 0;
}

// Any index may be asked for; one beyond the array gives null, like an empty slot.
NiD3DTexStage* NiD3DRenderPass::GetStage(std::uint32_t uiIndex) const
{
    return uiIndex < m_kStages.GetAllocatedSize() ? m_kStages.GetAt(static_cast<std::uint16_t>(uiIndex)).Get()
                                                  : nullptr;
}

// Textures are checked both against those already counted and against the next free slot. With 3
// stages, 2 of them textured, and a limit of 4 textures, adding 2 textures passes the first check
// (4) but fails the second (5).
bool NiD3DRenderPass::HasRoomFor(std::uint32_t uiExtraStages, std::uint32_t uiExtraTextures) const
{
    return m_uiCurrentStage + uiExtraStages <= NiD3DPassLimits::GetMaxTextureBlendStages() &&
           m_uiTexturedStageCount + uiExtraTextures <= NiD3DPassLimits::GetMaxSimultaneousTextures() &&
           m_uiCurrentStage + uiExtraTextures <= NiD3DPassLimits::GetMaxSimultaneousTextures();
}

// Each path returns 0, even without a state cache. A missing pixel or vertex program is set as
// null, so the one left by an earlier pass does not stay bound.
std::uint32_t NiD3DRenderPass::BindProgramsAndConstants(
    NiGeometry* pkGeometry, const NiSkinInstance* pkSkin, const NiSkinPartition::Partition* pkPartition,
    NiGeometryData::RendererData* pkRendererData, const NiActiveProperties* pkState, const NiEffectState* pkEffects,
    const NiSpatialTransform& kWorld, const NiBoundSphere& kWorldBound, std::uint32_t uiPass)
{
    NiDX9DeviceStateCache* pkCache = ms_pkDeviceState;
    if (!pkCache)
        return 0;
    if (m_spPixelShader)
    {
        pkCache->SetPixelShader(m_spPixelShader->GetShaderHandle(), false);
        if (m_spPixelConstantMap)
            m_spPixelConstantMap->SetShaderConstants(m_spPixelShader, pkGeometry, pkSkin, pkPartition, pkRendererData,
                                                     pkState, pkEffects, kWorld, kWorldBound, uiPass, false);
    }
    else
    {
        pkCache->SetPixelShader(nullptr, false);
    }

    // With no vertex program the fixed pipeline needs the vertex layout instead. It is taken from
    // the renderer data passed in, else from the partition's buffers, else from the model data,
    // but the last only when there is no partition.
    if (!m_spVertexShader)
    {
        pkCache->SetVertexShader(nullptr, false);
        NiGeometryData::RendererData* pkData = pkRendererData;
        if (!pkData && pkPartition)
            pkData = pkPartition->m_pkBuffData;
        if (!pkData && !pkPartition && pkGeometry && pkGeometry->GetModelData())
            pkData = pkGeometry->GetModelData()->GetRendererData();
        if (const NiDX9MeshStreamData* pkStreams = static_cast<const NiDX9MeshStreamData*>(pkData))
        {
            // A nonzero FVF code wins over the vertex declaration.
            if (pkStreams->GetFVF())
                pkCache->SetFVF(pkStreams->GetFVF(), false);
            else
                pkCache->SetVertexDeclaration(pkStreams->GetVertexDeclaration(), false);
        }
        return 0;
    }

    pkCache->SetVertexShader(m_spVertexShader->GetShaderHandle(), false);
    if (m_spVertexConstantMap)
        m_spVertexConstantMap->SetShaderConstants(m_spVertexShader, pkGeometry, pkSkin, pkPartition, pkRendererData,
                                                  pkState, pkEffects, kWorld, kWorldBound, uiPass, false);
    // Vertex programs make their own texture coordinates; only the projection divide stays with the pipeline.
    for (std::uint32_t ui = 0; ui < NiD3DPassLimits::GetMaxTextureBlendStages(); ++ui)
    {
        pkCache->SetTextureStageState(ui, D3DTSS_TEXCOORDINDEX, ui, false);
        std::uint32_t uiFlags = D3DTTFF_DISABLE;
        const NiD3DTexStage* pkStage = GetStage(ui);
        // Only the projected bit is kept from the stage's own flags: a value of D3DTTFF_COUNT3 |
        // D3DTTFF_PROJECTED (3 + 256) is sent as 256. Stages without that bit, or without a state
        // set, get their transform disabled.
        std::uint32_t uiValue = 0;
        bool bSaved = false;
        if (pkStage && pkStage->GetStageStateSet() &&
            pkStage->GetStageStateSet()->GetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, uiValue, bSaved) &&
            (uiValue & D3DTTFF_PROJECTED))
            uiFlags = D3DTTFF_PROJECTED;
        pkCache->SetTextureStageState(ui, D3DTSS_TEXTURETRANSFORMFLAGS, uiFlags, false);
    }
    return 0;
}

// The result is that of the last stage applied, so an earlier stage's failure does not show in it,
// and a pass without stages returns false.
bool NiD3DRenderPass::ApplyStatesAndStages()
{
    NiDX9DeviceStateCache* pkCache = ms_pkDeviceState;
    if (!pkCache)
        return false;
    // A vertex program's own setting takes the place of the pass's flag.
    pkCache->SetSoftwareVertexProcessing(m_spVertexShader ? m_spVertexShader->GetSoftwareVertexProcessing()
                                                          : m_bSoftwareVertexProcessing);
    if (m_pkRenderStates)
        m_pkRenderStates->Apply();

    bool bResult = false;
    std::uint32_t ui = 0;
    for (; ui < m_kStages.GetSize(); ++ui)
    {
        // The first empty slot ends the run: with stages 0, 1 and 3 filled, only 0 and 1 are
        // applied and disabling starts at 2.
        NiD3DTexStage* pkStage = m_kStages.GetAt(static_cast<std::uint16_t>(ui));
        if (!pkStage)
            break;
        bResult = pkStage->ApplyStage();
    }

    // Turns off what an earlier pass may have left on; with every sampler slot in use there is
    // nothing to disable.
    if (ui < NiD3DPassLimits::GetMaxSamplers())
        pkCache->DisableStages(ui, NiD3DPassLimits::GetMaxTextureBlendStages(), NiD3DPassLimits::GetMaxSamplers());
    return bResult;
}

// Restores the render states only; the texture stages are not touched, and the argument is
// ignored.
std::uint32_t NiD3DRenderPass::RestoreSavedStates(std::uint32_t)
{
    if (m_pkRenderStates)
        m_pkRenderStates->Restore();
    return 0;
}

// Only the device is reference counted here; the renderer and its state cache are plain pointers,
// so null must be passed before they go away. The new device is referenced before the old is
// released, which matters when both are the same.
void NiD3DRenderPass::SetRenderer(NiDX9Renderer* pkRenderer)
{
    IDirect3DDevice9* pkDevice = pkRenderer ? pkRenderer->GetD3DDevice() : nullptr;
    if (pkDevice)
        pkDevice->AddRef();
    if (ms_pkDevice)
        ms_pkDevice->Release();
    ms_pkDevice = pkDevice;
    ms_pkRenderer = pkRenderer;
    ms_pkDeviceState = pkRenderer ? pkRenderer->GetDeviceState() : nullptr;
}

void NiD3DRenderPass::CreatePassPool()
{
    NiD3DPool<NiD3DRenderPass>::Create(ms_pkPool, 8);
}

void NiD3DRenderPass::DestroyPassPool()
{
    NiD3DPool<NiD3DRenderPass>::Destroy(ms_pkPool);
}

// The pass comes back with a count of zero, so the caller must take a reference: Release does
// nothing at zero and would not return it to the pool.
NiD3DRenderPass* NiD3DRenderPass::AcquirePass()
{
    NiD3DRenderPass* pkPass = NiD3DPool<NiD3DRenderPass>::AcquireFrom(ms_pkPool);
    pkPass->m_uiRefCount = 0;
    return pkPass;
}
