/*
 * Keeps the techniques of one shader name in an array whose index is the implementation number,
 * with null in the unused slots. AddTechnique fills the array; GetShader picks a slot from it, and
 * GetBestShader scans upwards from slot 0 when the number asked for has no technique. Two results
 * are kept between calls: the best technique, as a plain pointer to an array element's object, and
 * the description, built on first request. Storing a technique clears the description, and clears
 * the best one if its slot is being replaced.
 */
#include "NiD3DXEffectTechniqueSet.h"

#include "NiD3DXEffectShader.h"
#include "NiShader.h"

NiD3DXEffectTechniqueSet::NiD3DXEffectTechniqueSet(const char* pcName) : m_kName(pcName ? pcName : "") {}

NiD3DXEffectTechniqueSet::~NiD3DXEffectTechniqueSet() = default;

void NiD3DXEffectTechniqueSet::AddTechnique(NiD3DXEffectTechnique* pkTechnique)
{
    if (!pkTechnique)
        return;
    const std::uint32_t ui = pkTechnique->GetImplementation();
    // Implementation numbers come from effect files: the array grows by what the file asks, within 16 bits.
    if (ui > 0xFFFFu)
        return;
    // Number 2 on an empty set makes three slots, with 0 and 1 left null; the other methods
    // therefore test each slot before using it.
    if (m_kTechniques.size() <= ui)
        m_kTechniques.resize(ui + 1);
    // m_pkBest holds no reference of its own, so it has to be cleared before the assignment below,
    // which may free the technique it points to.
    if (m_pkBest == m_kTechniques[ui])
        m_pkBest = nullptr;
    m_kTechniques[ui] = pkTechnique;
    m_spDescription = nullptr;
}

std::uint32_t NiD3DXEffectTechniqueSet::GetImplementationCount() const
{
    std::uint32_t uiCount = 0;
    for (const NiD3DXEffectTechniquePtr& sp : m_kTechniques)
        uiCount += sp ? 1 : 0;
    return uiCount;
}

NiD3DXEffectTechnique* NiD3DXEffectTechniqueSet::GetTechnique(std::uint32_t uiImplementation) const
{
    return uiImplementation < m_kTechniques.size() ? m_kTechniques[uiImplementation].Get() : nullptr;
}

NiD3DXEffectShader* NiD3DXEffectTechniqueSet::GetShader(NiDX9Renderer* pkRenderer, std::uint32_t uiImplementation)
{
    if (NiD3DXEffectTechnique* pkTechnique = GetTechnique(uiImplementation))
        return pkTechnique->GetD3DShader(pkRenderer);
    return GetBestShader(pkRenderer);
}

NiD3DXEffectShader* NiD3DXEffectTechniqueSet::GetBestShader(NiDX9Renderer* pkRenderer)
{
    if (m_pkBest)
        return m_pkBest->GetD3DShader(pkRenderer);
    for (const NiD3DXEffectTechniquePtr& sp : m_kTechniques)
    {
        NiD3DXEffectShader* pkShader = sp ? sp->GetD3DShader(pkRenderer) : nullptr;
        if (pkShader)
        {
            // Remembered only on success: while no technique yields a shader, each call scans the
            // whole array again.
            m_pkBest = sp;
            pkShader->SetEffectImplementation(NiShader::ANY_IMPLEMENTATION);
            return pkShader;
        }
    }
    return nullptr;
}

NiD3DShaderDescription* NiD3DXEffectTechniqueSet::GetShaderDesc(const NiD3DXEffectParameter::AttributeList& kAttributes)
{
    // The attributes matter only to the call that builds the description; later calls get the
    // stored one, whatever they pass, until AddTechnique clears it.
    if (m_spDescription)
        return m_spDescription;
    m_spDescription = new NiD3DShaderDescription;
    m_spDescription->SetName(m_kName.c_str());
    if (NiD3DXEffectTechnique* pkFirst = GetTechnique(0))
        m_spDescription->SetDescription(pkFirst->GetRequirements()->GetDescription());
    m_spDescription->SetImplementationCount(GetImplementationCount());
    for (const NiShaderAttributeDescriptionPtr& sp : kAttributes)
    {
        NiShaderAttributeDescriptionPtr spCopy = new NiShaderAttributeDescription;
        spCopy->CopyFrom(*sp);
        m_spDescription->AddAttributeDescription(spCopy);
    }
    for (std::uint32_t ui = 0; ui < m_kTechniques.size(); ++ui)
    {
        NiD3DXEffectTechnique* pkTechnique = m_kTechniques[ui];
        if (!pkTechnique)
            continue;
        const NiShaderDescription* pkReq = pkTechnique->GetRequirements();
        FoldRequirements(*m_spDescription, *pkReq);
        // Unlike the folded versions and flags, these four are overwritten on each round, so the
        // technique with the highest implementation number decides them.
        m_spDescription->SetBonesPerPartition(pkReq->GetBonesPerPartition());
        m_spDescription->SetBinormalTangentMethod(pkReq->GetBinormalTangentMethod());
        m_spDescription->SetSoftwareVPFallback(pkReq->GetSoftwareVPFallback());
        m_spDescription->SetSoftwareVPRequired(pkReq->GetSoftwareVPRequired());
        m_spDescription->SetImplementationDescription(ui, pkTechnique->GetRequirements());
    }
    return m_spDescription;
}

void NiD3DXEffectTechniqueSet::FoldRequirements(NiShaderRequirementDescription& kInto,
                                                const NiShaderRequirementDescription& kFrom)
{
    // Both ends of kFrom's range are fed in, so that kInto's range can stretch downwards as well
    // as upwards.
    for (std::uint32_t uiVersion : {kFrom.GetMinPixelShaderVersion(), kFrom.GetMaxPixelShaderVersion()})
        kInto.AddPixelShaderVersion(uiVersion);
    for (std::uint32_t uiVersion : {kFrom.GetMinVertexShaderVersion(), kFrom.GetMaxVertexShaderVersion()})
        kInto.AddVertexShaderVersion(uiVersion);
    for (std::uint32_t uiVersion : {kFrom.GetMinUserVersion(), kFrom.GetMaxUserVersion()})
        kInto.AddUserVersion(uiVersion);
    kInto.AddPlatformFlags(kFrom.GetPlatformFlags());
}

void NiD3DXEffectTechniqueSet::ReleaseEffect()
{
    for (const NiD3DXEffectTechniquePtr& sp : m_kTechniques)
        if (sp)
            sp->ReleaseEffect();
}
