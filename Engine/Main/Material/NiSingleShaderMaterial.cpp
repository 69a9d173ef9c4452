/*
 * Answers shader requests for one shader name, from the held shader when its implementation fits
 * and otherwise from the shader registry. Both Create functions look for a registered material of
 * that name first, so bLoad and bKeepShader have no effect when one is found. The held shader
 * comes from the second constructor or from SetShader; a shader retrieved from the registry is
 * returned without being stored here.
 */
#include "NiSingleShaderMaterial.h"

#include "NiShader.h"
#include "NiShaderRegistry.h"

NiSingleShaderMaterial::NiSingleShaderMaterial(const NiInternedString& kName, const char* pcShaderName, bool bLoad)
    : NiMaterial(kName), m_kShaderName(pcShaderName)
{
    NiShaderRegistry* pkFactory = NiShaderRegistry::GetInstance();
    if (bLoad && pkFactory)
    {
        // Only to have the factory build and cache it; the material does not keep it.
        NiShaderPtr spShader = pkFactory->RetrieveShader(m_kShaderName, NiShader::ANY_IMPLEMENTATION, false);
    }
}

NiSingleShaderMaterial::NiSingleShaderMaterial(const NiInternedString& kName, NiShader* pkShader, bool bKeepShader)
    : NiMaterial(kName), m_spCachedShader(pkShader), m_bKeepShader(bKeepShader)
{
    if (pkShader)
    {
        // Taking the name over lets GetCurrentShader go on through the registry after
        // ReleaseCachedShaders has dropped the pointer.
        m_kShaderName = pkShader->GetName();
        if (!pkShader->IsInitialized())
            pkShader->Initialize();
    }
}

NiSingleShaderMaterial::~NiSingleShaderMaterial() = default;

NiMaterial* NiSingleShaderMaterial::Create(const char* pcShaderName, bool bLoad)
{
    const NiInternedString kName(pcShaderName);
    NiMaterial* pkMaterial = FindByName(kName);
    return pkMaterial ? pkMaterial : new NiSingleShaderMaterial(kName, pcShaderName, bLoad);
}

NiMaterial* NiSingleShaderMaterial::Create(NiShader* pkShader, bool bKeepShader)
{
    if (!pkShader)
        return nullptr;
    NiMaterial* pkMaterial = FindByName(pkShader->GetName());
    return pkMaterial ? pkMaterial : new NiSingleShaderMaterial(pkShader->GetName(), pkShader, bKeepShader);
}

bool NiSingleShaderMaterial::IsShaderCurrent(NiShader* pkShader, NiGeometry*, const NiSkinInstance*,
                                             const NiActiveProperties*, const NiEffectState*, std::uint32_t)
{
    // The test is on the name, not the pointer, so another shader object with the same name also
    // counts as current.
    return pkShader && pkShader->GetName() == m_kShaderName;
}

NiShader* NiSingleShaderMaterial::GetCurrentShader(NiGeometry*, const NiSkinInstance*, const NiActiveProperties*,
                                                   const NiEffectState*, std::uint32_t uiMaterialExtraData)
{
    const std::uint32_t uiImplementation = uiMaterialExtraData;
    NiShaderRegistry* pkFactory = NiShaderRegistry::GetInstance();

    if (m_spCachedShader)
    {
        // An exact implementation match needs no registry. A request for any implementation also
        // accepts the held shader, but only while the registry calls it valid.
        if (m_spCachedShader->GetImplementation() == uiImplementation)
            return m_spCachedShader;
        if (uiImplementation == NiShader::ANY_IMPLEMENTATION)
        {
            if (!pkFactory)
                return nullptr;
            if (pkFactory->IsValidShader(m_spCachedShader))
                return m_spCachedShader;
        }
    }

    if (!pkFactory)
        return nullptr;

    // The factory's cache keeps the shader; the material does not.
    NiShader* pkShader = pkFactory->RetrieveShader(m_kShaderName, uiImplementation, true);
    // A shader that is not initialised yet is initialised on this request; if that fails the
    // caller gets null.
    if (pkShader && (pkShader->IsInitialized() || pkShader->Initialize()))
        return pkShader;
    return nullptr;
}

void NiSingleShaderMaterial::ReleaseCachedShaders()
{
    if (!m_bKeepShader)
        m_spCachedShader = nullptr;
}

void NiSingleShaderMaterial::SetProgramDirectory(const char*) {}

void NiSingleShaderMaterial::SetShader(NiShader* pkShader)
{
    // m_kShaderName stays as it was, so IsShaderCurrent and registry lookups go on using the
    // earlier name.
    m_spCachedShader = pkShader;
}

NiShader* NiSingleShaderMaterial::GetCachedShader() const
{
    return m_spCachedShader;
}
