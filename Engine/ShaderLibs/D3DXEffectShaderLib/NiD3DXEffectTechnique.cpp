/*
 * Takes a technique from its parsed description to a shader that can render. Initialize has to
 * come first, because BindHandle finds the technique by the stored name and GetD3DShader reads the
 * stored requirements. BindHandle ties it to a compiled effect and notes which passes have
 * shaders; GetD3DShader validates it on the device and keeps the shader it makes. ReleaseEffect
 * cuts the tie to the effect but keeps the shader object, while ReleaseShader drops the shader and
 * keeps the tie.
 */
#include "NiD3DXEffectTechnique.h"

#include "NiD3DXEffectFile.h"
#include "NiD3DXEffectParameter.h"
#include "NiD3DXEffectShader.h"
#include "NiD3DXEffectStateManager.h"
#include "NiDX9DeviceStateCache.h"
#include "NiDX9Renderer.h"

#include <algorithm>

NiD3DXEffectTechnique::NiD3DXEffectTechnique() = default;

NiD3DXEffectTechnique::~NiD3DXEffectTechnique() = default;

void NiD3DXEffectTechnique::Initialize(const NiD3DXEffectParser::TechniqueDesc& kDesc)
{
    m_kName = kDesc.kTechniqueName;
    m_spRequirements = new NiShaderDescription;
    m_spRequirements->SetName(kDesc.kShaderName.c_str());
    m_spRequirements->SetDescription(kDesc.kDescription.empty() ? nullptr : kDesc.kDescription.c_str());
    m_spRequirements->AddPixelShaderVersion(kDesc.uiPixelShaderVersion);
    m_spRequirements->AddVertexShaderVersion(kDesc.uiVertexShaderVersion);
    m_spRequirements->AddUserVersion(kDesc.uiUserVersion);
    m_spRequirements->SetSoftwareVPFallback(true);
    m_spRequirements->SetSoftwareVPRequired(true);
    m_spRequirements->SetBonesPerPartition(kDesc.uiBonesPerPartition);
    m_spRequirements->SetBinormalTangentMethod(kDesc.uiNBTMethod);
    m_spRequirements->SetBinormalTangentUVSource(std::uint16_t(kDesc.uiNBTSourceUV));
    m_uiImplementation = kDesc.uiImplementation;
    m_bUsesNiRenderState = kDesc.bUsesNiRenderState;
    m_bUsesNiLightState = kDesc.bUsesNiLightState;
    m_bSoftwareVPRequired = kDesc.bSoftwareVPRequired;
    m_bSoftwareVPFallback = kDesc.bSoftwareVPFallback;
}

const char* NiD3DXEffectTechnique::GetShaderName() const
{
    // Never null, so callers can use it as text directly; before Initialize it is empty.
    const char* pc = m_spRequirements ? m_spRequirements->GetName() : nullptr;
    return pc ? pc : "";
}

NiD3DXEffectShader* NiD3DXEffectTechnique::GetShader() const
{
    return m_spShader;
}

void NiD3DXEffectTechnique::AddParameter(NiD3DXEffectParameter* pkParameter)
{
    // Order counts, as GetD3DShader takes the first bone parameter that fits.
    if (pkParameter)
        m_kParameters.push_back(pkParameter);
}

bool NiD3DXEffectTechnique::ReleaseShader()
{
    const bool bHad = m_spShader != nullptr;
    // Other holders may keep the object alive; the next GetD3DShader validates again and makes a
    // new one.
    m_spShader = nullptr;
    return bHad;
}

void NiD3DXEffectTechnique::BindHandle(ID3DXEffect* pkEffect)
{
    D3DXHANDLE h = pkEffect ? pkEffect->GetTechniqueByName(m_kName.c_str()) : nullptr;
    // With the same handle the pass flags still hold. ReleaseEffect nulls the handle, so an effect
    // bound after it is read afresh.
    if (h == m_hTechnique)
        return;
    m_hTechnique = h;
    D3DXTECHNIQUE_DESC kDesc{};
    // The test of h comes first and protects the call, since pkEffect may be null here. Zero
    // passes then empty both flag lists and skip the loop.
    if (!h || pkEffect->GetTechniqueDesc(h, &kDesc) != D3D_OK)
        kDesc.Passes = 0;
    m_kVertexShaders.assign(kDesc.Passes, 0);
    m_kPixelShaders.assign(kDesc.Passes, 0);
    for (UINT ui = 0; ui < kDesc.Passes; ++ui)
    {
        D3DXPASS_DESC kPass{};
        // A pass that cannot be described keeps its zeros and counts as having neither shader.
        if (pkEffect->GetPassDesc(pkEffect->GetPass(h, ui), &kPass) != D3D_OK)
            continue;
        m_kVertexShaders[ui] = kPass.pVertexShaderFunction != nullptr;
        m_kPixelShaders[ui] = kPass.pPixelShaderFunction != nullptr;
    }
}

void NiD3DXEffectTechnique::ReleaseEffect()
{
    // The pass flags stay, so GetPassCount goes on answering for the effect bound last.
    m_hTechnique = nullptr;
    if (m_spShader)
        m_spShader->ReleaseEffectResources();
}

bool NiD3DXEffectTechnique::PassHasVertexShader(std::uint32_t uiPass) const
{
    return uiPass < m_kVertexShaders.size() && m_kVertexShaders[uiPass];
}

bool NiD3DXEffectTechnique::PassHasPixelShader(std::uint32_t uiPass) const
{
    return uiPass < m_kPixelShaders.size() && m_kPixelShaders[uiPass];
}

bool NiD3DXEffectTechnique::AllPassesHaveVertexShaders() const
{
    // Also true without any passes, where AnyPassHasVertexShader is false. Flags of 1 and 0 give
    // false here and true there.
    return std::all_of(m_kVertexShaders.begin(), m_kVertexShaders.end(), [](std::uint8_t u) { return u != 0; });
}

bool NiD3DXEffectTechnique::AnyPassHasVertexShader() const
{
    return std::any_of(m_kVertexShaders.begin(), m_kVertexShaders.end(), [](std::uint8_t u) { return u != 0; });
}

bool NiD3DXEffectTechnique::AllPassesHavePixelShaders() const
{
    return std::all_of(m_kPixelShaders.begin(), m_kPixelShaders.end(), [](std::uint8_t u) { return u != 0; });
}

bool NiD3DXEffectTechnique::AnyPassHasPixelShader() const
{
    return std::any_of(m_kPixelShaders.begin(), m_kPixelShaders.end(), [](std::uint8_t u) { return u != 0; });
}

NiD3DXEffectShader* NiD3DXEffectTechnique::GetD3DShader(NiDX9Renderer* pkRenderer)
{
    if (m_spShader)
        return m_spShader;
    // A file parsed without a device is compiled for the renderer the first time a shader is asked of it.
    if (!m_hTechnique && m_pkFile && !m_pkFile->GetEffect() && pkRenderer)
        m_pkFile->Reload(pkRenderer);
    // The reload helps only if it led to BindHandle, which is what sets m_hTechnique; otherwise
    // the next check ends the attempt.
    ID3DXEffect* pkEffect = m_pkFile ? m_pkFile->GetEffect() : nullptr;
    if (!m_hTechnique || !pkEffect || !pkRenderer)
        return nullptr;

    // The bone layout: the first used bone-matrix parameter large enough for the partitions.
    std::uint32_t uiRowsPerBone = 4;
    bool bWorldSpaceBones = false;
    const std::uint32_t uiBones = m_spRequirements->GetBonesPerPartition();
    if (uiBones > 0)
    {
        for (NiD3DXEffectParameter* pkParameter : m_kParameters)
        {
            // Mappings 33 and 34 are world-space, 35 and 36 are not; the odd ones have 3 rows per
            // bone, the even ones 4. With 20 bones per partition an array of 16 is passed over. If
            // nothing fits, the layout stays at 4 rows, not world-space.
            const std::uint32_t uiMapping = pkParameter->GetPredefinedMapping();
            if (uiMapping < 33 || uiMapping > 36 || pkParameter->GetArrayCount() < uiBones ||
                !pkEffect->IsParameterUsed(pkParameter->GetHandle(), m_hTechnique))
                continue;
            uiRowsPerBone = (uiMapping == 33 || uiMapping == 35) ? 3 : 4;
            bWorldSpaceBones = uiMapping == 33 || uiMapping == 34;
            break;
        }
    }

    // The vertex processing the technique needs, switched to for the validation.
    NiDX9DeviceStateCache* pkState = pkRenderer->GetDeviceState();
    const bool bWasSoftware =
        pkState ? pkState->GetSoftwareVertexProcessing() : pkRenderer->IsSoftwareVertexProcessing();
    const bool bSwitchable = pkRenderer->IsMixedVertexProcessing();
    const bool bSoftwareCapable = bSwitchable || pkRenderer->IsSoftwareVertexProcessing();
    bool bNeedSoftware = bWasSoftware;
    bool bSwitched = false;
    auto Switch = [&](bool bSoftware)
    {
        if (pkState)
            pkState->SetSoftwareVertexProcessing(bSoftware);
        bSwitched = true;
    };
    // A mixed device is switched to software, one already in software stays there, and a
    // hardware-only device gives null. The early returns of both branches come before any switch,
    // so they have nothing to restore.
    if (m_bSoftwareVPRequired)
    {
        if (!bSoftwareCapable || (!bWasSoftware && !bSwitchable))
            return nullptr;
        if (!bWasSoftware)
            Switch(true);
        bNeedSoftware = true;
    }
    else if (m_bSoftwareVPFallback && bWasSoftware)
    {
        if (!bSwitchable)
            return nullptr;
        // A technique with a software fallback gets its hardware try first, even if the renderer
        // is in software mode now.
        Switch(false);
        bNeedSoftware = false;
    }

    // Has to come before the validation, which judges the technique with the device state of that
    // moment.
    NiD3DXEffectShader::ResetTextureStages(pkState);
    HRESULT hr = pkEffect->ValidateTechnique(m_hTechnique);
    if (FAILED(hr) && m_bSoftwareVPFallback && bSwitchable)
    {
        // Second try. On a mixed device in hardware mode, a failure there and a success here give
        // the shader bNeedSoftware true, and the device goes back to hardware below.
        Switch(true);
        hr = pkEffect->ValidateTechnique(m_hTechnique);
        bNeedSoftware = true;
    }
    // Stands before the failure check so that a failed validation also puts the old mode back.
    if (bSwitched && pkState)
        pkState->SetSoftwareVertexProcessing(bWasSoftware);
    if (FAILED(hr))
        return nullptr;

    // Reached only after a successful validation. The effect belongs to the file, so its other
    // techniques install the same shared manager again.
    pkEffect->SetStateManager(NiD3DXEffectStateManager::GetInstance(pkRenderer));
    m_spShader = new NiD3DXEffectShader;
    m_spShader->SetTechnique(this);
    m_spShader->SetShaderName(GetShaderName());
    m_spShader->SetEffectImplementation(m_uiImplementation);
    m_spShader->SetUsesNiRenderState(m_bUsesNiRenderState);
    m_spShader->SetUsesNiLightState(m_bUsesNiLightState);
    m_spShader->SetSoftwareVertexProcessing(bNeedSoftware);
    if (uiBones > 0)
        m_spShader->SetBoneLayout(uiRowsPerBone, bWorldSpaceBones);
    return m_spShader;
}
