/*
 * Guards a concrete renderer's device operations with shared frame and group state. Beginning a
 * group takes the renderer lock and sets m_bRenderTargetGroupActive; ending it undoes both.
 * IsDrawingAllowed combines that flag with the frame state, and the drawing calls reach their Do_
 * counterparts only while it holds. The order is BeginFrame, begin a group, draw or batch, end the
 * group, EndFrame, DisplayFrame. Dying engine objects reach the same renderer through static hooks
 * and ms_pkRenderer.
 */
#include "NiRenderer.h"

#include "Ni2DBuffer.h"
#include "NiAccumulator.h"
#include "NiCamera.h"
#include "NiDebugLines.h"
#include "NiMaterial.h"
#include "NiRenderTargetGroup.h"
#include "NiShader.h"
#include "NiStandardFragmentLibrary.h"
#include "NiStandardMaterial.h"
#include "NiTArray.h"
#include "NiTriShape.h"
#include "NiTriStrips.h"

#include "winbase.h"

// A plain pointer without a reference: it does not keep the renderer alive, so the destructor has
// to clear it.
NiRenderer* NiRenderer::ms_pkRenderer = nullptr;

const char* const NiRenderer::ms_pcNullRenderTargetText =
    "NiRenderer::BeginUsingRenderTargetGroup> Failed - NULL pointer for render target. Call "
    "BeginUsingDefaultRenderTargetGroup if you intended to use the backbuffer instead.";

NiRenderer::NiRenderer()
{
    ms_pkRenderer = this;

    // Geometry without a material of its own is drawn with the standard material over the standard fragments;
    // the concrete renderer's initialisation may replace it (UseLegacyPipelineAsDefaultMaterial).
    NiRefPtr<NiMaterialFragmentLibrary> spLibrary = NiStandardFragmentLibrary::Create();
    NiRefPtr<NiStandardMaterial> spDefault = new NiStandardMaterial(spLibrary, false);
    spDefault->AddDefaultFallbacks();
    SetDefaultMaterial(spDefault);
}

NiRenderer::~NiRenderer()
{
    // A renderer constructed later has already taken over the pointer, and destroying this one
    // must not unset it. When this one is current, clearing comes before the releases below, so
    // purge hooks they set off find no renderer instead of calling pure virtual operations on an
    // object whose derived part is gone.
    if (ms_pkRenderer == this)
        ms_pkRenderer = nullptr;
    m_spErrorShader = nullptr;
    m_spCurrentDefaultMaterial = nullptr;
    m_spInitialDefaultMaterial = nullptr;
    m_spAccum = nullptr;
}

// Static, so a dying object needs no renderer of its own; one that outlives the renderer skips the
// call. The other hooks work the same way.
void NiRenderer::PurgeGeometryDataHook(NiGeometryData* pkData)
{
    if (ms_pkRenderer)
        ms_pkRenderer->PurgeGeometryData(pkData);
}

void NiRenderer::PurgeMaterialHook(NiMaterialProperty* pkMaterial)
{
    if (ms_pkRenderer)
        ms_pkRenderer->PurgeMaterial(pkMaterial);
}

void NiRenderer::PurgeEffectHook(NiDynamicEffect* pkEffect)
{
    if (ms_pkRenderer)
        ms_pkRenderer->PurgeEffect(pkEffect);
}

void NiRenderer::PurgeScreenTextureHook(NiScreenTexture* pkScreenTexture)
{
    if (ms_pkRenderer)
        ms_pkRenderer->PurgeScreenTextureRendererData(pkScreenTexture);
}

void NiRenderer::PurgeSkinPartitionHook(NiSkinPartition* pkPartition)
{
    if (ms_pkRenderer)
        ms_pkRenderer->PurgeSkinPartitionRendererData(pkPartition);
}

void NiRenderer::PurgeSkinInstanceHook(NiSkinInstance* pkSkinInstance)
{
    if (ms_pkRenderer)
        ms_pkRenderer->PurgeSkinInstance(pkSkinInstance);
}

// The begin of a group once the state checks passed.
inline bool NiRenderer::BeginUsingCheckedGroup(NiRenderTargetGroup* pkTarget, std::uint32_t uiClearFlags)
{
    if (!pkTarget)
    {
        OutputDebugStringA(ms_pcNullRenderTargetText);
        return false;
    }
    // The lock is taken before the device is touched and stays held after a successful return,
    // until EndUsingRenderTargetGroup gives it back. Each successful begin therefore needs a
    // successful end.
    LockRenderer();
    if (!Do_BeginUsingRenderTargetGroup(pkTarget, uiClearFlags))
    {
        UnlockRenderer();
        return false;
    }
    // Set only after Do_BeginUsingRenderTargetGroup succeeds, so drawing calls made inside it are
    // still refused.
    m_bRenderTargetGroupActive = true;
    return true;
}

bool NiRenderer::BeginUsingRenderTargetGroup(NiRenderTargetGroup* pkTarget, std::uint32_t uiClearFlags)
{
    if (m_eFrameState != FRAMESTATE_INSIDE_FRAME || m_bRenderTargetGroupActive)
        return false;
    return BeginUsingCheckedGroup(pkTarget, uiClearFlags);
}

bool NiRenderer::BeginUsingDefaultRenderTargetGroup(std::uint32_t uiClearFlags)
{
    // The state checks come first so that a call outside a frame does not reach the device.
    if (m_eFrameState != FRAMESTATE_INSIDE_FRAME || m_bRenderTargetGroupActive)
        return false;
    return BeginUsingCheckedGroup(GetDefaultRenderTargetGroup(), uiClearFlags);
}

bool NiRenderer::EndUsingRenderTargetGroup()
{
    if (m_eFrameState != FRAMESTATE_INSIDE_FRAME || !m_bRenderTargetGroupActive)
        return false;
    if (!Do_EndUsingRenderTargetGroup())
        return false;

    UnlockRenderer();
    m_bRenderTargetGroupActive = false;
    return true;
}

// A second begin before EndBatch is ignored and leaves the first batch's states in place. EndBatch
// must come before EndUsingRenderTargetGroup: once no group is in use it returns early and the
// batch stays open.
void NiRenderer::BeginBatch(NiActiveProperties* pkProperties, NiEffectState* pkEffects)
{
    if (!IsDrawingAllowed() || m_bBatchRendering)
        return;
    Do_BeginBatch(pkProperties, pkEffects);
    m_bBatchRendering = true;
}

void NiRenderer::EndBatch()
{
    if (!IsDrawingAllowed() || !m_bBatchRendering)
        return;
    Do_EndBatch();
    m_bBatchRendering = false;
}

void NiRenderer::BatchRenderShape(NiTriShape* pkShape)
{
    // A shape passed without an open batch is dropped, not drawn at once.
    if (IsDrawingAllowed() && m_bBatchRendering)
        Do_BatchRenderShape(pkShape);
}

void NiRenderer::BatchRenderStrips(NiTriStrips* pkStrips)
{
    if (IsDrawingAllowed() && m_bBatchRendering)
        Do_BatchRenderStrips(pkStrips);
}

void NiRenderer::RenderShape(NiTriShape* pkShape)
{
    if (IsDrawingAllowed())
        Do_RenderShape(pkShape);
}

void NiRenderer::RenderTristrips(NiTriStrips* pkStrips)
{
    if (IsDrawingAllowed())
        Do_RenderTristrips(pkStrips);
}

void NiRenderer::RenderPoints(NiParticles* pkParticles)
{
    if (IsDrawingAllowed())
        Do_RenderPoints(pkParticles);
}

void NiRenderer::RenderLines(NiLines* pkLines)
{
    if (IsDrawingAllowed())
        Do_RenderLines(pkLines);
}

void NiRenderer::RenderScreenTexture(NiScreenTexture* pkScreenTexture)
{
    if (IsDrawingAllowed())
        Do_RenderScreenTexture(pkScreenTexture);
}

void NiRenderer::SetCameraData(const NiCamera* pkCamera)
{
    if (!pkCamera || !IsDrawingAllowed())
        return;
    const NiMatrix3x3& kRotate = pkCamera->GetWorldRotate();
    Do_SetCameraData(pkCamera->GetWorldTranslate(), kRotate.GetColumn(0), kRotate.GetColumn(1), kRotate.GetColumn(2),
                     pkCamera->GetViewFrustum(), pkCamera->GetViewPort());
}

NiAccumulator* NiRenderer::GetSorter() const
{
    return m_spAccum;
}

void NiRenderer::SetSorter(NiAccumulator* pkSorter)
{
    m_spAccum = pkSorter;
}

void NiRenderer::SetScreenSpaceCameraData(const NiViewportRect* pkPort)
{
    if (IsDrawingAllowed())
        Do_SetScreenSpaceCameraData(pkPort);
}

bool NiRenderer::MapPixelToViewport(std::uint32_t uiX, std::uint32_t uiY, float& fU, float& fV,
                                    const NiRenderTargetGroup* pkTarget) const
{
    if (!pkTarget)
        pkTarget = GetDefaultRenderTargetGroup();
    if (!pkTarget)
        return false;

    // A missing buffer 0 also gives 0 here, so one test covers it and prevents a division by zero;
    // fU and fV are then left untouched.
    const std::uint32_t uiWidth = pkTarget->GetWidth(0);
    const std::uint32_t uiHeight = pkTarget->GetHeight(0);
    if (uiWidth == 0 || uiHeight == 0)
        return false;

    // Pixel rows count downwards while v grows upwards, hence the flip: in an 800 by 600 target,
    // pixel (200, 150) gives u = 0.25 and v = 1 - 0.25 = 0.75.
    fU = static_cast<float>(uiX) / static_cast<float>(uiWidth);
    fV = 1.0f - static_cast<float>(uiY) / static_cast<float>(uiHeight);
    return true;
}

void NiRenderer::SetDefaultMaterial(NiMaterial* pkMaterial)
{
    m_spInitialDefaultMaterial = pkMaterial;
    m_spCurrentDefaultMaterial = pkMaterial;
}

void NiRenderer::SetCurrentDefaultMaterial(NiMaterial* pkMaterial)
{
    // The initial material is left alone, so GetDefaultMaterial still returns it after a
    // replacement.
    m_spCurrentDefaultMaterial = pkMaterial;
}

void NiRenderer::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiObject::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiRenderer"));
}

const NiTexelFormat* NiRenderer::FindClosestDepthStencilFormat(const NiTexelFormat* pkFrontBufferFormat) const
{
    return FindClosestDepthStencilFormat(pkFrontBufferFormat, 32, 8);
}

bool NiRenderer::PrecacheGeometry(NiGeometry*, std::uint32_t, std::uint32_t)
{
    return false;
}

NiShader* NiRenderer::GetErrorShader() const
{
    return m_spErrorShader;
}

void NiRenderer::SetErrorShader(NiShader* pkShader)
{
    if (pkShader)
        m_spErrorShader = pkShader;
}

bool NiRenderer::QueryRendererOption(std::uint32_t)
{
    return true;
}

void NiRenderer::PrepareFragmentMaterial(NiFragmentMaterial* pkMaterial)
{
    SetGPUProgramCaches(pkMaterial, NiMaterial::GetProgramCacheOption2(), NiMaterial::GetProgramCacheOption3(),
                        NiMaterial::GetProgramCacheOption1(), NiMaterial::GetProgramCacheOption4(),
                        NiMaterial::GetDefaultProgramDirectory());
}

// LockRenderer calls this after taking the lock, and UnlockRenderer calls the counterpart before
// releasing it, so an override of either runs with the lock held. Nested locking does not repeat
// them: only depth 1 triggers a call.
void NiRenderer::OnRendererLocked() {}

void NiRenderer::OnRendererUnlocked() {}

void NiRenderer::Do_BeginBatch(NiActiveProperties* pkProperties, NiEffectState* pkEffects)
{
    m_pkCurrProp = pkProperties;
    m_pkCurrEffects = pkEffects;
}

void NiRenderer::Do_EndBatch() {}

void NiRenderer::Do_BatchRenderShape(NiTriShape* pkShape)
{
    // A renderer that does not collect batches draws each object at once with its own states.
    if (!pkShape)
        return;
    // Replaces the states Do_BeginBatch stored, so each object is drawn with its own. They stay
    // current after the draw.
    m_pkCurrProp = pkShape->GetPropertyState();
    m_pkCurrEffects = pkShape->GetEffectState();
    // Matters for direct calls; BatchRenderShape has already made this check.
    if (IsDrawingAllowed())
        Do_RenderShape(pkShape);
}

void NiRenderer::Do_BatchRenderStrips(NiTriStrips* pkStrips)
{
    if (!pkStrips)
        return;
    m_pkCurrProp = pkStrips->GetPropertyState();
    m_pkCurrEffects = pkStrips->GetEffectState();
    if (IsDrawingAllowed())
        Do_RenderTristrips(pkStrips);
}
