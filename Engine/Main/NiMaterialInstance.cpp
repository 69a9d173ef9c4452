#include "NiMaterialInstance.h"

#include "NiGeometry.h"
#include "NiGeometryData.h"
#include "NiMaterial.h"
#include "NiShader.h"
#include "NiSkinInstance.h"

NiMaterialInstance::NiMaterialInstance()
    : m_uiMaterialExtraData(DEFAULT_EXTRA), m_uiState(NEEDS_UPDATE), m_bCheckKeyValid(false)
{
}

NiMaterialInstance::NiMaterialInstance(NiMaterial* pkMaterial, std::uint32_t uiExtraData)
    : m_spMaterial(pkMaterial), m_uiMaterialExtraData(uiExtraData), m_uiState(NEEDS_UPDATE), m_bCheckKeyValid(false)
{
}

NiMaterialInstance::NiMaterialInstance(const NiMaterialInstance& kOther) = default;
NiMaterialInstance& NiMaterialInstance::operator=(const NiMaterialInstance& kOther) = default;
NiMaterialInstance::~NiMaterialInstance() = default;

void NiMaterialInstance::ClearCachedShader()
{
    m_spCachedShader = nullptr;
    m_bCheckKeyValid = false;
}

void NiMaterialInstance::Reset()
{
    ClearCachedShader();
    m_spMaterial = nullptr;
}

NiMaterialInstance::CheckKey NiMaterialInstance::MakeKey(const NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                                         const NiActiveProperties* pkState,
                                                         const NiEffectState* pkEffects)
{
    CheckKey kKey;
    kKey.m_pvProperties = pkState;
    kKey.m_pvEffects = pkEffects;
    kKey.m_pvSkin = pkSkin;
    kKey.m_uiGlobalRevision = NiGeometry::GetGlobalMaterialRevision();
    if (pkGeometry)
    {
        kKey.m_uiGeometryRevision = pkGeometry->GetMaterialInputRevision();
        if (const NiGeometryData* pkData = pkGeometry->GetModelData())
        {
            // The vertex layout a material reads: which arrays exist, texture sets, binormal-tangent method.
            kKey.m_pvData = pkData;
            kKey.m_uiDataShape = static_cast<std::uint32_t>(pkData->GetDataFlags()) |
                                 (pkData->GetNormals() ? 0x10000u : 0u) | (pkData->GetColors() ? 0x20000u : 0u) |
                                 (pkData->GetTextures() ? 0x40000u : 0u);
        }
    }
    return kKey;
}

void NiMaterialInstance::Remember(const CheckKey& kKey)
{
    m_kCheckKey = kKey;
    m_bCheckKeyValid = true;
}

NiShader* NiMaterialInstance::GetShaderIfCurrent(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                                 const NiActiveProperties* pkState, const NiEffectState* pkEffects)
{
    if (!m_spCachedShader || m_uiState == NEEDS_UPDATE)
        return nullptr;
    if (m_uiState == CURRENT && pkGeometry && pkGeometry->GetDefaultMaterialNeedsUpdateFlag())
        return nullptr;
    if (m_spMaterial &&
        !m_spMaterial->IsShaderCurrent(m_spCachedShader, pkGeometry, pkSkin, pkState, pkEffects, m_uiMaterialExtraData))
        return nullptr;
    return m_spCachedShader;
}

NiShader* NiMaterialInstance::GetCurrentShader(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                               const NiActiveProperties* pkState, const NiEffectState* pkEffects)
{
    if (!m_spMaterial)
        return m_spCachedShader;

    const bool bDefaultDirty = pkGeometry && pkGeometry->GetDefaultMaterialNeedsUpdateFlag();
    const bool bMaybeCurrent = m_uiState != NEEDS_UPDATE && !(m_uiState == CURRENT && bDefaultDirty);
    if (bMaybeCurrent && m_spCachedShader)
    {
        m_uiState = CURRENT;
        return m_spCachedShader;
    }

    if (m_spCachedShader)
    {
        // A current entry re-checked only because of the default-material flag: the material's answer depends
        // on nothing but the key, so an unchanged key gives the answer it gave last time.
        const CheckKey kKey = MakeKey(pkGeometry, pkSkin, pkState, pkEffects);
        if (m_uiState == CURRENT && m_bCheckKeyValid && m_kCheckKey == kKey)
            return m_spCachedShader;
        if (m_spMaterial->IsShaderCurrent(m_spCachedShader, pkGeometry, pkSkin, pkState, pkEffects,
                                          m_uiMaterialExtraData))
        {
            m_uiState = CURRENT;
            Remember(kKey);
            return m_spCachedShader;
        }
    }

    NiShader* pkShader = m_spMaterial->GetCurrentShader(pkGeometry, pkSkin, pkState, pkEffects, m_uiMaterialExtraData);
    if (!pkShader)
        return nullptr;
    m_spCachedShader = pkShader;
    pkShader->SetupGeometry(pkGeometry);
    m_uiState = CURRENT;
    Remember(MakeKey(pkGeometry, pkSkin, pkState, pkEffects));
    return pkShader;
}
