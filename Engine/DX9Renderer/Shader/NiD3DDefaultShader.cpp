/*
 * Prepares device state for default-shader draws, sorts the texture effects of a draw by use, and
 * budgets the texture stages of the passes being built. BeginPipeline applies properties and
 * lights and notes the lighting state, which EndPipeline puts back. SortEffects keeps its lists
 * for as long as the same effect state comes in, so ResetEffectCache and PurgeEffect have to drop
 * them when they may be stale. NewPass opens a pass and sets the counters that HasRoom tests and
 * AddStage uses up; while one pass is open, no other can be opened.
 */
#include "NiD3DDefaultShader.h"

#include <d3d9.h>

#include "NiActiveProperties.h"
#include "NiD3DPassLimits.h"
#include "NiD3DRenderStateSet.h"
#include "NiD3DStageStateSet.h"
#include "NiD3DTexStage.h"
#include "NiDX9DeviceStateCache.h"
#include "NiDX9LightCache.h"
#include "NiDX9Renderer.h"
#include "NiDX9TextureBinder.h"
#include "NiEffectState.h"
#include "NiTexTransform.h"
#include "NiTextureEffect.h"
#include "NiVertexColorProperty.h"

NiD3DDefaultShader::NiD3DDefaultShader()
{
    m_kName = "Default Shader From Korvinth 2.1";
    m_bDefaultImplementation = true;
}

NiD3DDefaultShader::~NiD3DDefaultShader()
{
    // The lists hold plain pointers, so clearing them releases no effect.
    for (std::vector<NiTextureEffect*>& kList : m_akEffects)
        kList.clear();
    m_pkOpenPass = nullptr;
}

bool NiD3DDefaultShader::Initialize()
{
    // A repeated call succeeds at once without reading the device caps again.
    if (m_bInitialized)
        return true;
    if (!NiD3DShader::Initialize())
        return false;
    if (m_pkD3DRenderer)
    {
        // The caps decide which texture operations may be used. Bump mapping with luminance is
        // preferred to the plain form; if the device has neither, m_uiBumpOp keeps the value it
        // had.
        const DWORD uiOps = m_pkD3DRenderer->GetDeviceCaps().TextureOpCaps;
        m_bBlendTextureAlpha = (uiOps & D3DTEXOPCAPS_BLENDTEXTUREALPHA) != 0;
        if (uiOps & D3DTEXOPCAPS_BUMPENVMAPLUMINANCE)
            m_uiBumpOp = D3DTOP_BUMPENVMAPLUMINANCE;
        else if (uiOps & D3DTEXOPCAPS_BUMPENVMAP)
            m_uiBumpOp = D3DTOP_BUMPENVMAP;
    }
    return true;
}

std::uint32_t NiD3DDefaultShader::BeginPipeline(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                                NiGeometryData::RendererData* pkRendererData,
                                                const NiActiveProperties* pkState, const NiEffectState* pkEffects,
                                                const NiSpatialTransform& kWorld, const NiBoundSphere& kWorldBound)
{
    if (m_pkD3DDeviceState)
        m_pkD3DDeviceState->UpdateRenderState(pkState);
    if (NiDX9LightCache* pkLights = m_pkD3DRenderer ? m_pkD3DRenderer->GetLightManager() : nullptr)
        pkLights->SetLightingState(
            pkEffects,
            pkState ? static_cast<const NiTexturingProperty*>(pkState->GetProperty(NiProperty::TEXTURING)) : nullptr,
            pkState ? static_cast<const NiVertexColorProperty*>(pkState->GetProperty(NiProperty::VERTEX_COLOR))
                    : nullptr);
    const std::uint32_t uiResult =
        NiD3DShader::BeginPipeline(pkGeometry, pkSkin, pkRendererData, pkState, pkEffects, kWorld, kWorldBound);
    // Read after the base call, so that the saved value includes whatever the steps above did to
    // the lighting state.
    if (m_pkD3DDeviceState)
        m_uiSavedLighting = m_pkD3DDeviceState->GetRenderState(D3DRS_LIGHTING);
    return uiResult;
}

std::uint32_t NiD3DDefaultShader::EndPipeline(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                              NiGeometryData::RendererData* pkRendererData,
                                              const NiActiveProperties* pkState, const NiEffectState* pkEffects,
                                              const NiSpatialTransform& kWorld, const NiBoundSphere& kWorldBound)
{
    // Undoes changes the passes made to D3DRS_LIGHTING, so they do not leak into the next draw.
    if (m_pkD3DDeviceState)
        m_pkD3DDeviceState->SetRenderState(D3DRS_LIGHTING, m_uiSavedLighting, false);
    return NiD3DShader::EndPipeline(pkGeometry, pkSkin, pkRendererData, pkState, pkEffects, kWorld, kWorldBound);
}

void NiD3DDefaultShader::ResetEffectCache()
{
    // The lists fill only while an effect state is sorted (SortEffects sets it first): without one they are empty.
    // Called at every frame begin.
    if (!m_pkLastEffects)
        return;
    for (std::vector<NiTextureEffect*>& kList : m_akEffects)
        kList.clear();
    // With no remembered state the next SortEffects must rebuild. Otherwise a new effect state at
    // the same address would match and reuse the old lists.
    m_pkLastEffects = nullptr;
}

void NiD3DDefaultShader::PurgeEffect(NiDynamicEffect* pkEffect)
{
    // Only texture effects ever enter the lists, so other effects need no reset. The whole cache
    // goes rather than one element, since SortEffects fills it again.
    if (pkEffect && pkEffect->GetEffectType() == NiDynamicEffect::TEXTURE_EFFECT)
        ResetEffectCache();
}

void NiD3DDefaultShader::SortEffect(NiDynamicEffect* pkEffect, bool bUsePlane)
{
    // The type test also makes the static_cast below valid. Effects that are switched off are
    // skipped.
    if (!pkEffect || pkEffect->GetEffectType() != NiDynamicEffect::TEXTURE_EFFECT || !pkEffect->GetSwitch())
        return;
    NiTextureEffect* pkTextureEffect = static_cast<NiTextureEffect*>(pkEffect);
    NiTexture* pkTexture = pkTextureEffect->GetEffectTexture();
    if (!pkTexture)
        return;
    NiDX9TextureBinder* pkBinder = m_pkD3DRenderer ? m_pkD3DRenderer->GetTextureBinder() : nullptr;
    // A texture for which the binder has no format is left out; without a binder this test is
    // skipped.
    if (pkBinder && pkBinder->GetTextureFormatSlot(pkTexture) == NiDX9Renderer::TEXTURE_FORMAT_NONE)
        return;
    // Projected lights and shadows with an active clipping plane go to lists of their own.
    // Environment and fog maps are sorted with bUsePlane false and have one list each.
    const bool bPlane = bUsePlane && pkTextureEffect->GetClippingPlaneEnable();
    switch (pkTextureEffect->GetTextureType())
    {
    case NiTextureEffect::PROJECTED_LIGHT:
        m_akEffects[bPlane ? PROJ_LIGHTS_PLANE : PROJ_LIGHTS].push_back(pkTextureEffect);
        break;
    case NiTextureEffect::PROJECTED_SHADOW:
        m_akEffects[bPlane ? PROJ_SHADOWS_PLANE : PROJ_SHADOWS].push_back(pkTextureEffect);
        break;
    case NiTextureEffect::ENVIRONMENT_MAP:
        m_akEffects[ENV_MAPS].push_back(pkTextureEffect);
        break;
    case NiTextureEffect::FOG_MAP:
        m_akEffects[FOG_MAPS].push_back(pkTextureEffect);
        break;
    default:
        break;
    }
}

void NiD3DDefaultShader::SortEffects(const NiEffectState* pkEffects)
{
    // Compares the pointer only: changes inside the same effect state show up after
    // ResetEffectCache. Null never counts as a match, so it always empties the lists.
    if (pkEffects == m_pkLastEffects && pkEffects)
        return;
    for (std::vector<NiTextureEffect*>& kList : m_akEffects)
        kList.clear();
    // Set before the lists fill, because ResetEffectCache takes a null pointer here to mean that
    // they are empty.
    m_pkLastEffects = pkEffects;
    if (!pkEffects)
        return;
    ++m_uiSortCount;
    // The loop has no step of its own: GetNextProjLight advances kIter, and a null iterator ends
    // it.
    for (NiEffectState::ListIter kIter = pkEffects->GetProjLightHeadPos(); kIter;)
        SortEffect(pkEffects->GetNextProjLight(kIter), true);
    for (NiEffectState::ListIter kIter = pkEffects->GetProjShadowHeadPos(); kIter;)
        SortEffect(pkEffects->GetNextProjShadow(kIter), true);
    SortEffect(pkEffects->GetEnvironmentMap(), false);
    SortEffect(pkEffects->GetFogMap(), false);
}

// --- Pass budget ---

void NiD3DDefaultShader::SetPassState(std::uint32_t uiState, std::uint32_t uiValue, bool bSave)
{
    // States can be set only between opening and closing a pass; without an open pass the call
    // does nothing.
    if (!m_pkOpenPass)
        return;
    NiD3DRenderStateSet* pkSet = m_pkOpenPass->GetRenderStateSet();
    // The state set is acquired on first use, so a pass that changes no state carries none.
    if (!pkSet)
    {
        pkSet = NiD3DRenderStateSet::AcquireRenderStateSet();
        m_pkOpenPass->SetRenderStateSet(pkSet);
    }
    if (pkSet)
        pkSet->SetRenderState(uiState, uiValue, bSave);
}

void NiD3DDefaultShader::NewPass(std::uint32_t uiSrc, std::uint32_t uiDest, bool bReserve, bool bFirstStage)
{
    // The open pass must be closed first; until then a request for another is ignored.
    if (m_pkOpenPass)
        return;
    NiD3DRenderPass* pkPass = NiD3DRenderPass::AcquirePass();
    if (!pkPass)
        return;
    // The count before appending is the new pass's index, and an unchanged count afterwards shows
    // that the pass was not stored.
    const std::uint32_t uiIndex = GetPassCount();
    AppendPass(pkPass);
    if (GetPassCount() == uiIndex)
    {
        // Not stored (no room for another pass): let it go again.
        pkPass->AddRef();
        pkPass->Release();
        return;
    }
    m_pkOpenPass = pkPass;
    // The blend factors are kept per pass index, so that OpenPassBlends can compare them later.
    m_kPassSrc.resize(uiIndex + 1);
    m_kPassDest.resize(uiIndex + 1);
    m_kPassSrc[uiIndex] = uiSrc;
    m_kPassDest[uiIndex] = uiDest;
    // The first pass keeps the blending already set for the draw. Later passes set their own: ONE
    // and ZERO simply replace the target, so blending is turned off instead.
    if (uiIndex > 0)
    {
        if (uiSrc == D3DBLEND_ONE && uiDest == D3DBLEND_ZERO)
        {
            SetPassState(D3DRS_ALPHABLENDENABLE, FALSE, true);
        }
        else
        {
            SetPassState(D3DRS_SRCBLEND, uiSrc, false);
            SetPassState(D3DRS_DESTBLEND, uiDest, false);
            SetPassState(D3DRS_ALPHABLENDENABLE, TRUE, true);
        }
    }
    m_bReserveAlphaStage = bReserve;
    m_bFirstStage = bFirstStage;
    // A reserved stage comes off both budgets up front: with 8 stages and 8 textures, 7 of each
    // remain.
    m_iStagesLeft = static_cast<std::int32_t>(NiD3DPassLimits::GetMaxTextureBlendStages()) - (bReserve ? 1 : 0);
    m_iTexturesLeft = static_cast<std::int32_t>(NiD3DPassLimits::GetMaxSimultaneousTextures()) - (bReserve ? 1 : 0);
}

bool NiD3DDefaultShader::OpenPassBlends(std::uint32_t uiSrc, std::uint32_t uiDest) const
{
    // Until a pass has been closed, or while none is open, any blend is accepted. After that the
    // factors must equal those of the open pass, which is the last one appended.
    if (m_uiClosedPasses == 0 || !m_pkOpenPass)
        return true;
    const std::uint32_t uiIndex = GetPassCount() - 1;
    return m_kPassSrc[uiIndex] == uiSrc && m_kPassDest[uiIndex] == uiDest;
}

bool NiD3DDefaultShader::HasRoom(bool bTexture) const
{
    // Two limits apply: the budget counted here, which leaves out a reserved stage, and the pass's
    // own room.
    if (!m_pkOpenPass || m_iStagesLeft <= 0 || (bTexture && m_iTexturesLeft <= 0))
        return false;
    return m_pkOpenPass->HasRoomFor(1, bTexture ? 1 : 0);
}

bool NiD3DDefaultShader::IsFirstStageOfPass() const
{
    return m_pkOpenPass && m_pkOpenPass->GetCurrentStage() == 0;
}

NiD3DTexStage* NiD3DDefaultShader::AddStage(NiTexture* pkTexture)
{
    // Null tells the caller that nothing was added; the budget is unchanged then.
    if (!HasRoom(pkTexture != nullptr))
        return nullptr;
    NiD3DTexStage* pkStage = NiD3DTexStage::AcquireTexStage();
    if (!pkStage)
        return nullptr;
    pkStage->SetTexture(pkTexture);
    // The result goes to the current register, where the next stage can read it as D3DTA_CURRENT.
    SetStageState(pkStage, D3DTSS_RESULTARG, D3DTA_CURRENT);
    // Anything but 0 means the pass did not take the stage, so it is let go and no budget is
    // spent.
    if (m_pkOpenPass->SetStage(m_pkOpenPass->GetCurrentStage(), pkStage) != 0)
    {
        pkStage->AddRef();
        pkStage->Release();
        return nullptr;
    }
    --m_iStagesLeft;
    // A stage without a texture uses up a texture slot too while any are left, but does not push
    // the count below zero: from 1 it goes to 0 and stays there.
    if (pkTexture || m_iTexturesLeft > 0)
        --m_iTexturesLeft;
    return pkStage;
}

void NiD3DDefaultShader::SetStageState(NiD3DTexStage* pkStage, std::uint32_t uiState, std::uint32_t uiValue)
{
    // A stage without a state set is passed over silently.
    if (pkStage && pkStage->GetStageStateSet())
        pkStage->GetStageStateSet()->SetStageState(uiState, uiValue, false);
}
