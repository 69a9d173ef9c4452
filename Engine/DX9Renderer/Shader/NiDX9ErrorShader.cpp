/*
 * Draws an object in a flat random colour at a jittered position. The constructor builds the one
 * pass, whose stage outputs the texture factor for colour and alpha, and Initialize adds a
 * declaration that needs positions only. For each draw RefreshPipeline puts a new colour into the
 * pass's render states, and SetupTransforms hands the base class a displaced world transform. The
 * pass pointer is shared by these steps but owned by the pass array.
 */
#include "NiDX9ErrorShader.h"

#include <d3d9types.h>

#include "NiBoundSphere.h"
#include "NiD3DRenderStateSet.h"
#include "NiD3DShaderDeclaration.h"
#include "NiD3DStageStateSet.h"
#include "NiD3DTexStage.h"
#include "NiSpatialTransform.h"
#include "win32crt.h"

namespace
{
// Sampler states sit in the stage state set at their Direct3D value minus one.
constexpr std::uint32_t SamplerPosition(D3DSAMPLERSTATETYPE eState)
{
    // D3DSAMP_ADDRESSU (1) goes to position 0 and D3DSAMP_MIPFILTER (7) to position 6. Stage
    // states are passed with their Direct3D value unshifted.
    return static_cast<std::uint32_t>(eState) - 1;
}
} // namespace

NiDX9ErrorShader::NiDX9ErrorShader()
{
    m_pkErrorPass = NiD3DRenderPass::AcquirePass();
    NiD3DTexStage* pkStage = NiD3DTexStage::AcquireTexStage();
    if (pkStage)
    {
        pkStage->SetStage(0);
        pkStage->SetTexture(nullptr);
        NiD3DStageStateSet* pkStates = pkStage->GetStageStateSet();
        if (pkStates)
        {
            // SELECTARG1 passes its first argument through unchanged, so colour and alpha both
            // come from D3DRS_TEXTUREFACTOR and neither a texture nor vertex colours affect the
            // result.
            pkStates->SetStageState(D3DTSS_COLOROP, D3DTOP_SELECTARG1, false);
            pkStates->SetStageState(D3DTSS_COLORARG1, D3DTA_TFACTOR, false);
            pkStates->SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1, false);
            pkStates->SetStageState(D3DTSS_ALPHAARG1, D3DTA_TFACTOR, false);
            pkStates->SetStageState(D3DTSS_TEXCOORDINDEX, 0, false);
            pkStates->SetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE, false);
            pkStates->SetSamplerState(SamplerPosition(D3DSAMP_ADDRESSU), D3DTADDRESS_CLAMP, false, false);
            pkStates->SetSamplerState(SamplerPosition(D3DSAMP_ADDRESSV), D3DTADDRESS_CLAMP, false, false);
            pkStates->SetSamplerState(SamplerPosition(D3DSAMP_MAGFILTER), D3DTEXF_LINEAR, false, false);
            pkStates->SetSamplerState(SamplerPosition(D3DSAMP_MINFILTER), D3DTEXF_LINEAR, false, false);
            pkStates->SetSamplerState(SamplerPosition(D3DSAMP_MIPFILTER), D3DTEXF_NONE, false, false);
        }
    }
    if (m_pkErrorPass)
    {
        // The pass holds its stage; the pass array holds the pass.
        if (pkStage)
            m_pkErrorPass->SetStage(m_pkErrorPass->GetStageCount(), pkStage);
        AppendPass(m_pkErrorPass);
    }
    else if (pkStage)
    {
        // A stage from AcquireTexStage starts with a count of zero. With no pass to hold it,
        // taking one reference and releasing it brings the count back to zero, which returns the
        // stage to its pool.
        pkStage->AddRef();
        pkStage->Release();
    }
    m_kName = "NiDX9ErrorShader";
    SetDefaultImplementation(true);
}

NiDX9ErrorShader::~NiDX9ErrorShader()
{
    // Clearing the array drops its hold on the pass, so the raw pointer is reset afterwards and
    // not used again.
    ClearPasses();
    m_pkErrorPass = nullptr;
}

bool NiDX9ErrorShader::Initialize()
{
    if (m_bInitialized)
        return true;
    // The base class must succeed first, because the declaration below is created with the
    // renderer pointer.
    if (!NiD3DShader::Initialize())
        return false;
    // Objects drawn with it need nothing but their positions: three floats of stream 0 into register 0.
    NiD3DShaderDeclaration* pkDeclaration = NiD3DShaderDeclaration::CreateDeclaration(m_pkD3DRenderer, 1, 1);
    if (pkDeclaration)
    {
        SetDeclaration(pkDeclaration);
        pkDeclaration->SetEntryForInput(0, 0, NiD3DShaderDeclaration::INPUT_POSITION, D3DDECLTYPE_FLOAT3, 0);
    }
    return true;
}

std::uint32_t NiDX9ErrorShader::RefreshPipeline(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                                NiGeometryData::RendererData* pkRendererData,
                                                const NiActiveProperties* pkState, const NiEffectState* pkEffects,
                                                const NiSpatialTransform& kWorld, const NiBoundSphere& kWorldBound)
{
    // Each channel 128 plus rand() scaled to 0..127 (truncated): never darker than half.
    std::uint32_t auiChannels[3];
    for (std::uint32_t& uiChannel : auiChannels)
        uiChannel = 128 + static_cast<std::uint32_t>(static_cast<float>(rand()) * (127.0f / 32767.0f));
    // Alpha is fixed at 255. A rand() of 16384 scales to 63.5, is cut to 63 and gives a channel of
    // 191; 0 gives 128 and 32767 gives 255.
    m_uiColor = 0xFF000000u | (auiChannels[0] << 16) | (auiChannels[1] << 8) | auiChannels[2];
    if (m_pkErrorPass)
    {
        NiD3DRenderStateSet* pkStates = m_pkErrorPass->GetRenderStateSet();
        // The state set is acquired on the first draw and then stays with the pass. It is read
        // back through the pass and tested again, since there may be none to acquire.
        if (!pkStates)
        {
            m_pkErrorPass->SetRenderStateSet(NiD3DRenderStateSet::AcquireRenderStateSet());
            pkStates = m_pkErrorPass->GetRenderStateSet();
        }
        if (pkStates)
        {
            // Specular would be added to the flat colour, and blending, alpha test or stencil
            // could hide the object, so all four are switched off.
            pkStates->SetRenderState(D3DRS_TEXTUREFACTOR, m_uiColor, true);
            pkStates->SetRenderState(D3DRS_SPECULARENABLE, FALSE, true);
            pkStates->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE, true);
            pkStates->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE, true);
            pkStates->SetRenderState(D3DRS_STENCILENABLE, FALSE, true);
        }
    }
    return NiD3DShader::RefreshPipeline(pkGeometry, pkSkin, pkRendererData, pkState, pkEffects, kWorld, kWorldBound);
}

std::uint32_t NiDX9ErrorShader::SetupTransforms(NiGeometry* pkGeometry, const NiSkinInstance*,
                                                const NiSkinPartition::Partition*,
                                                NiGeometryData::RendererData* pkRendererData,
                                                const NiActiveProperties* pkState, const NiEffectState* pkEffects,
                                                const NiSpatialTransform& kWorld, const NiBoundSphere& kWorldBound)
{
    NiSpatialTransform kShaken = kWorld;
    const float fRange = kWorldBound.m_fRadius * 0.1f;
    // Each axis gets its own random factor from -1 to 1 times a tenth of the radius. With a radius
    // of 50 the range is 5, so a rand() of 0 moves the axis by -5 and 32767 by +5. Only the copy
    // is changed; the caller's transform stays as it was.
    for (float* pfValue : {&kShaken.m_kTranslate.x, &kShaken.m_kTranslate.y, &kShaken.m_kTranslate.z})
        *pfValue += (static_cast<float>(rand()) * (2.0f / 32767.0f) - 1.0f) * fRange;
    // Null skin and partition make the base class treat the object as unskinned.
    return NiD3DShader::SetupTransforms(pkGeometry, nullptr, nullptr, pkRendererData, pkState, pkEffects, kShaken,
                                        kWorldBound);
}
