/*
 * Holds one texture stage of a pass and puts it on the device: texture, stage and sampler states,
 * and texture coordinate transform. The setters mostly record into the stage's state set and
 * transform fields; ApplyStage later sends the set, binds the prepared texture, corrects states
 * that texture cannot use, and finishes with ApplyTransform on blend stages. Stages are pooled:
 * AcquireTexStage hands one out, and the last Release resets it and gives it back. SetRenderer
 * supplies the device and state cache shared by the stages; without a cache ApplyStage does
 * nothing.
 */
#include "NiD3DTexStage.h"

#include <cstring>

#include <d3d9.h>

#include "NiD3DPassLimits.h"
#include "NiD3DPool.h"
#include "NiD3DStageStateSet.h"
#include "NiDX9DeviceStateCache.h"
#include "NiDX9Renderer.h"
#include "NiDX9TextureBinder.h"
#include "NiDX9TextureDataBase.h"
#include "NiGlobalConstantEntry.h"
#include "NiShaderRegistry.h"
#include "NiTextureEffect.h"

NiDX9Renderer* NiD3DTexStage::ms_pkRenderer = nullptr;
IDirect3DDevice9* NiD3DTexStage::ms_pkDevice = nullptr;
NiDX9DeviceStateCache* NiD3DTexStage::ms_pkDeviceState = nullptr;
NiD3DTexStage::TexturePreparer NiD3DTexStage::ms_pfnPreparer = nullptr;
NiD3DPool<NiD3DTexStage>* NiD3DTexStage::ms_pkPool = nullptr;

namespace
{
// Sampler positions (Direct3D sampler state - 1) and the wrap render states.
constexpr std::uint32_t SAMPLER_ADDRESSU = 0;
constexpr std::uint32_t SAMPLER_ADDRESSV = 1;
// As positions are one below the Direct3D numbers, D3DSAMP_MAGFILTER (5) is 4 here.
constexpr std::uint32_t SAMPLER_MAGFILTER = 4;
constexpr std::uint32_t SAMPLER_MINFILTER = 5;
constexpr std::uint32_t SAMPLER_MIPFILTER = 6;
constexpr std::uint32_t WRAP0 = 128;
// Direct3D numbers the sixteen wrap states in two separate runs, 128 to 135 and 198 to 205, hence
// two bases.
constexpr std::uint32_t WRAP8 = 198;

bool IsPow2(std::uint32_t uiValue)
{
    // Clearing the lowest set bit leaves nothing of a power of two: 8 & 7 is 0, but 6 & 5 is 4.
    // Zero is ruled out first, as it would pass that test.
    return uiValue != 0 && (uiValue & (uiValue - 1)) == 0;
}

// The renderer's texture binder; without one, the texture's own renderer data.
NiD3DTexStage::PreparedTexture PrepareThroughBinder(NiDX9Renderer* pkRenderer, NiTexture* pkTexture)
{
    NiD3DTexStage::PreparedTexture kResult;
    if (NiDX9TextureBinder* pkBinder = pkRenderer ? pkRenderer->GetTextureBinder() : nullptr)
    {
        kResult.pkTexture =
            pkBinder->PrepareTextureForRendering(pkTexture, kResult.bChanged, kResult.bMipmapped, kResult.bNonPow2);
        return kResult;
    }
    NiTexture::RendererData* pkData = pkTexture ? pkTexture->GetRendererData() : nullptr;
    if (!pkData)
        return kResult;
    // This path reads what the texture already has and prepares nothing, so bChanged keeps its
    // initial value. The cast requires that the renderer data was made by the DX9 renderer.
    const NiDX9TextureDataBase* pkDX9Data = static_cast<const NiDX9TextureDataBase*>(pkData);
    kResult.pkTexture = pkDX9Data->GetD3DTexture();
    kResult.bMipmapped = pkDX9Data->GetLevelCount() > 1;
    kResult.bNonPow2 = !IsPow2(pkData->GetWidth()) || !IsPow2(pkData->GetHeight());
    return kResult;
}

// a x b over the upper-left 3x3 blocks.
void Multiply3(const D3DMATRIX& kA, const D3DMATRIX& kB, D3DMATRIX& kOut)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            kOut.m[r][c] = kA.m[r][0] * kB.m[0][c] + kA.m[r][1] * kB.m[1][c] + kA.m[r][2] * kB.m[2][c];
}
} // namespace

// The state set is taken once per object and stays with it through the pool; Reset only empties
// it, and the destructor gives it back.
NiD3DTexStage::NiD3DTexStage() : m_pkStateSet(NiD3DStageStateSet::AcquireStateSet()) {}

NiD3DTexStage::~NiD3DTexStage()
{
    NiD3DStageStateSet::ReleaseStateSet(m_pkStateSet);
    m_pkStateSet = nullptr;
}

void NiD3DTexStage::Release()
{
    // A count of 0 is a stage just acquired that nobody has referenced yet; returning here keeps
    // the decrement from wrapping round to a huge count.
    if (m_uiRefCount == 0 || --m_uiRefCount != 0)
        return;
    NiD3DPool<NiD3DTexStage>::ReleaseTo(ms_pkPool, this, [](NiD3DTexStage& kObject) { kObject.Reset(); });
}

void NiD3DTexStage::Reset()
{
    // Dropping the texture here keeps an idle stage in the pool from holding it. m_kMatrix may
    // stay as it is, since ApplyTransform does not read it while m_bUseTransform is false.
    m_spTexture = nullptr;
    if (m_pkStateSet)
    {
        m_pkStateSet->ClearStageStates();
        m_pkStateSet->ClearSamplerStates();
    }
    m_kGlobalName = nullptr;
    m_uiStage = 0;
    m_uiTextureMap = 0;
    m_usObjectMap = 0;
    m_uiTransformFlags = 0;
    m_bUseTransform = false;
}

void NiD3DTexStage::SetTextureTransformFlags(std::uint32_t uiFlags, const char* pcGlobalName)
{
    m_uiTransformFlags = uiFlags;
    if (uiFlags)
        m_bUseTransform = true;
    // The name is kept only when the source bits select a global; any other source clears it, so a
    // name from an earlier setting cannot linger.
    if (pcGlobalName && (uiFlags & TRANSFORM_SOURCE_MASK) == TRANSFORM_GLOBAL)
        m_kGlobalName = pcGlobalName;
    else
        m_kGlobalName = nullptr;
}

std::uint32_t NiD3DTexStage::GetTexCoordIndex() const
{
    std::uint32_t uiValue = 0;
    bool bSaved = false;
    // An index recorded in the state set wins; otherwise stage n uses coordinate set n, which is
    // also Direct3D's default.
    if (m_pkStateSet && m_pkStateSet->GetStageState(D3DTSS_TEXCOORDINDEX, uiValue, bSaved))
        return uiValue;
    return m_uiStage;
}

void NiD3DTexStage::SetClampMode(std::uint32_t uiClampMode)
{
    m_pkStateSet->SetSamplerState(SAMPLER_ADDRESSU, NiDX9Renderer::GetTextureAddress(uiClampMode, 0), false, false);
    m_pkStateSet->SetSamplerState(SAMPLER_ADDRESSV, NiDX9Renderer::GetTextureAddress(uiClampMode, 1), false, false);
}

void NiD3DTexStage::SetFilterMode(std::uint32_t uiFilterMode)
{
    // The selector passed to GetTextureFilter is 1 for magnification, 0 for minification and 2 for
    // mip, which does not follow the order of the sampler positions.
    m_pkStateSet->SetSamplerState(SAMPLER_MAGFILTER, NiDX9Renderer::GetTextureFilter(uiFilterMode, 1), false, false);
    m_pkStateSet->SetSamplerState(SAMPLER_MINFILTER, NiDX9Renderer::GetTextureFilter(uiFilterMode, 0), false, false);
    m_pkStateSet->SetSamplerState(SAMPLER_MIPFILTER, NiDX9Renderer::GetTextureFilter(uiFilterMode, 2), false, false);
}

void NiD3DTexStage::SetEffectCoordinates(const NiTextureEffect& kEffect, std::uint32_t uiProjectedFlags)
{
    // The coordinate generator: the effect's world projection, re-expressed for camera-space input by the stage
    // when it is applied (the camera's world rotation and, for positions, its world position).
    std::uint32_t uiIndex = 0, uiFlags = D3DTTFF_DISABLE, uiType = TT_NONE;
    switch (kEffect.GetTextureCoordGen())
    {
    case NiTextureEffect::WORLD_PARALLEL:
        uiIndex = D3DTSS_TCI_CAMERASPACEPOSITION;
        uiFlags = D3DTTFF_COUNT2;
        uiType = TT_WORLD_PARALLEL;
        break;
    case NiTextureEffect::WORLD_PERSPECTIVE:
        uiIndex = D3DTSS_TCI_CAMERASPACEPOSITION;
        uiFlags = uiProjectedFlags;
        // Without a coordinate count there is nothing to transform: 0 and D3DTTFF_PROJECTED alone
        // give TT_NONE, while D3DTTFF_COUNT3 | D3DTTFF_PROJECTED gives TT_WORLD_PERSPECTIVE.
        uiType = (uiFlags == 0 || uiFlags == D3DTTFF_PROJECTED) ? TT_NONE : TT_WORLD_PERSPECTIVE;
        break;
    case NiTextureEffect::SPHERE_MAP:
        uiIndex = D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR;
        uiFlags = D3DTTFF_COUNT2;
        uiType = TT_WORLD_SPHERE_MAP;
        break;
    case NiTextureEffect::SPECULAR_CUBE_MAP:
        uiIndex = D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR;
        uiFlags = D3DTTFF_COUNT3;
        uiType = TT_SPECULAR_CUBE_MAP;
        break;
    case NiTextureEffect::DIFFUSE_CUBE_MAP:
        uiIndex = D3DTSS_TCI_CAMERASPACENORMAL;
        uiFlags = D3DTTFF_COUNT3;
        uiType = TT_DIFFUSE_CUBE_MAP;
        break;
    default:
        // A mode no generator knows (a file value): the effect is drawn with the stage's own coordinates.
        break;
    }
    m_pkStateSet->SetStageState(D3DTSS_TEXCOORDINDEX, uiIndex, false);
    m_pkStateSet->SetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, uiFlags, false);
    if (uiType != TT_NONE)
    {
        const NiMatrix3x3& kProjection = kEffect.GetWorldProjectionMatrix();
        const NiVector3& kTranslation = kEffect.GetWorldProjectionTranslation();
        D3DMATRIX kMatrix{};
        for (std::uint32_t r = 0; r < 3; ++r)
            for (std::uint32_t c = 0; c < 3; ++c)
                kMatrix.m[r][c] = kProjection.GetEntry(c, r);
        kMatrix.m[3][0] = kTranslation.x;
        kMatrix.m[3][1] = kTranslation.y;
        kMatrix.m[3][2] = kTranslation.z;
        kMatrix.m[3][3] = 1.0f;
        SetTextureTransformation(kMatrix);
        SetTextureTransformFlags(TRANSFORM_CONSTANT | uiType, nullptr);
    }
}

// Builds the matrix for camera-space input from kV, the inverse view (camera to world), and kM,
// the world projection. The result is cleared first, so entries no case sets are 0; an unknown
// type answers false and the caller then sets no transform.
bool NiD3DTexStage::ComputeTransform(std::uint32_t uiType, const D3DMATRIX& kV, const D3DMATRIX& kM, D3DMATRIX& kResult)
{
    std::memset(&kResult, 0, sizeof(kResult));
    switch (uiType)
    {
    case TT_WORLD_PARALLEL:
    case TT_WORLD_PERSPECTIVE:
        Multiply3(kV, kM, kResult);
        // Positions also need the camera's place in the world. With no rotation, an identity
        // projection block, the camera at x = 10 and a projection translation of 1, m[3][0] is 10
        // + 1 = 11.
        for (int c = 0; c < 3; ++c)
            kResult.m[3][c] = kV.m[3][0] * kM.m[0][c] + kV.m[3][1] * kM.m[1][c] + kV.m[3][2] * kM.m[2][c] + kM.m[3][c];
        return true;
    case TT_WORLD_SPHERE_MAP:
    case TT_SPECULAR_CUBE_MAP:
    case TT_DIFFUSE_CUBE_MAP:
        Multiply3(kV, kM, kResult);
        // Normals and reflection vectors are directions, so the camera's position must not shift
        // them; only the projection's own translation is kept (1, not 11, with the numbers above).
        for (int c = 0; c < 3; ++c)
            kResult.m[3][c] = kM.m[3][c];
        return true;
    case TT_CAMERA_SPHERE_MAP:
        // Neither input matrix is used. A row vector (x, y, z, 1) gives u = 0.5z + 0.5 and v =
        // 0.5y + 0.5, which takes components from -1..1 to 0..1.
        kResult.m[1][1] = 0.5f;
        kResult.m[2][0] = 0.5f;
        kResult.m[3][0] = 0.5f;
        kResult.m[3][1] = 0.5f;
        return true;
    default:
        return false;
    }
}

void NiD3DTexStage::ApplyTransform()
{
    if (!m_bUseTransform)
    {
        // Switched off explicitly, since the device would otherwise go on using the transform
        // flags an earlier pass left on this stage.
        ms_pkDeviceState->ApplyTextureStageState(m_uiStage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
        return;
    }
    if (!ms_pkDevice)
        return;
    // The texture transforms are numbered in a row from D3DTS_TEXTURE0 (16), so stage 2 sets state
    // 18.
    const D3DTRANSFORMSTATETYPE eState = static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + m_uiStage);
    const std::uint32_t uiSource = m_uiTransformFlags & TRANSFORM_SOURCE_MASK;
    const std::uint32_t uiType = m_uiTransformFlags & TRANSFORM_TYPE_MASK;
    D3DMATRIX kSource;
    // With no source bits the stage's own matrix goes to the device as it is, and the type bits
    // are not looked at.
    if (uiSource == 0)
    {
        ms_pkDevice->SetTransform(eState, &m_kMatrix);
        return;
    }
    if (uiSource == TRANSFORM_GLOBAL)
    {
        // Only a global that holds a 4x4 matrix is a transform.
        const NiGlobalConstantEntry* pkGlobal =
            m_kGlobalName.Exists() ? NiShaderRegistry::GetGlobalShaderConstantEntry(m_kGlobalName) : nullptr;
        // The size check keeps the copy below from reading past the global's data. When the global
        // does not qualify, the device keeps the transform it had.
        if (!pkGlobal || pkGlobal->GetType() != 9 || pkGlobal->GetDataSize() < sizeof(D3DMATRIX) ||
            !pkGlobal->GetData())
            return;
        std::memcpy(&kSource, pkGlobal->GetData(), sizeof(D3DMATRIX));
    }
    else if (uiSource == TRANSFORM_CONSTANT)
        kSource = m_kMatrix;
    else
        return;

    if (uiType == TT_NONE)
    {
        ms_pkDevice->SetTransform(eState, &kSource);
        return;
    }
    static D3DMATRIX s_kResult;
    const D3DMATRIX kView = ms_pkRenderer ? ms_pkRenderer->GetInverseViewMatrix() : D3DMATRIX{};
    if (ComputeTransform(uiType, kView, kSource, s_kResult))
        ms_pkDevice->SetTransform(eState, &s_kResult);
}

// The order matters: the state set goes first, because the later steps override single states it
// may have set. Each path answers true, also when there is no texture to draw with.
bool NiD3DTexStage::ApplyStage()
{
    if (!ms_pkDeviceState)
        return true;
    const std::uint32_t uiStage = m_uiStage;
    const bool bBlendStage = uiStage < NiD3DPassLimits::GetMaxTextureBlendStages();
    if (m_pkStateSet)
        m_pkStateSet->Apply(uiStage);
    // Stages at or above the blend stage limit are used as samplers only, so they get neither a
    // coordinate index nor a transform.
    if (bBlendStage)
        ms_pkDeviceState->ApplyTextureStageState(uiStage, D3DTSS_TEXCOORDINDEX, GetTexCoordIndex());

    PreparedTexture kPrepared;
    if (m_spTexture)
        kPrepared = (ms_pfnPreparer ? ms_pfnPreparer : &PrepareThroughBinder)(ms_pkRenderer, m_spTexture);
    // Called with a null texture too, so that a texture bound by an earlier pass does not stay on
    // the stage. Sampler corrections and the transform are then skipped.
    ms_pkDeviceState->SetTexture(uiStage, kPrepared.pkTexture);
    if (!kPrepared.pkTexture)
        return true;

    // A texture with a single level has no mips to filter, whatever mip filter the state set asked
    // for.
    if (!kPrepared.bMipmapped)
        ms_pkDeviceState->ApplySamplerState(uiStage, SAMPLER_MIPFILTER, D3DTEXF_NONE);
    const std::uint32_t uiFlags = ms_pkRenderer ? ms_pkRenderer->GetFlags() : 0;
    // Hardware with only conditional support takes sizes such as 640x480 only with clamped
    // addressing and no texture wrapping. Full support makes the override needless, so the second
    // flag rules it out.
    if (kPrepared.bNonPow2 && (uiFlags & NiRenderer::CAPS_NONPOW2_CONDITIONAL_TEXT) &&
        !(uiFlags & NiRenderer::CAPS_NONPOW2_TEXT))
    {
        ms_pkDeviceState->SetSamplerState(uiStage, SAMPLER_ADDRESSU, D3DTADDRESS_CLAMP, false);
        ms_pkDeviceState->SetSamplerState(uiStage, SAMPLER_ADDRESSV, D3DTADDRESS_CLAMP, false);
        for (std::uint32_t k = 0; k < 8; ++k)
        {
            ms_pkDeviceState->SetRenderState(WRAP0 + k, 0, false);
            ms_pkDeviceState->SetRenderState(WRAP8 + k, 0, false);
        }
    }
    if (bBlendStage)
        ApplyTransform();
    return true;
}

void NiD3DTexStage::SetRenderer(NiDX9Renderer* pkRenderer)
{
    IDirect3DDevice9* pkDevice = pkRenderer ? pkRenderer->GetD3DDevice() : nullptr;
    if (pkDevice)
        pkDevice->AddRef();
    if (ms_pkDevice)
        ms_pkDevice->Release();
    // Only the device is held by reference; the renderer and its state cache are plain pointers,
    // so this must be called with null before they are destroyed.
    ms_pkDevice = pkDevice;
    ms_pkRenderer = pkRenderer;
    ms_pkDeviceState = pkRenderer ? pkRenderer->GetDeviceState() : nullptr;
}

NiD3DTexStage::TexturePreparer NiD3DTexStage::SetTexturePreparer(TexturePreparer pfnPreparer)
{
    // The previous preparer is answered so that a caller can put it back later; setting null
    // returns ApplyStage to PrepareThroughBinder.
    TexturePreparer pfnPrevious = ms_pfnPreparer;
    ms_pfnPreparer = pfnPreparer;
    return pfnPrevious;
}

void NiD3DTexStage::CreateTexStagePool()
{
    NiD3DPool<NiD3DTexStage>::Create(ms_pkPool, 8);
}

void NiD3DTexStage::DestroyTexStagePool()
{
    NiD3DPool<NiD3DTexStage>::Destroy(ms_pkPool);
}

NiD3DTexStage* NiD3DTexStage::AcquireTexStage()
{
    NiD3DTexStage* pkStage = NiD3DPool<NiD3DTexStage>::AcquireFrom(ms_pkPool);
    // The stage is handed out with no reference, and the caller must take one: Release does
    // nothing at a count of 0, so an unreferenced stage would not get back to the pool.
    pkStage->m_uiRefCount = 0;
    return pkStage;
}
