/*
 * Caches the shader a material chose for a geometry and avoids asking the material again while
 * nothing it depends on has changed. GetCurrentShader returns the cached shader at once when the
 * state allows it, then tries the remembered keys, then the material's IsShaderCurrent, and only
 * then requests a shader. Remember stores the keys and global stamps after the material has
 * answered, and IsCheckCurrent compares them on later draws. GetShaderIfCurrent asks the same
 * question without changing the instance.
 */
#include "NiMaterialInstance.h"

#include "NiActiveProperties.h"
#include "NiEffectState.h"
#include "NiGeometry.h"
#include "NiGeometryData.h"
#include "NiMaterial.h"
#include "NiShader.h"
#include "NiSkinInstance.h"

// Starting in NEEDS_UPDATE with an invalid key means no stored answer can be used before a
// material has given one.
NiMaterialInstance::NiMaterialInstance()
    : m_uiState(NEEDS_UPDATE), m_uiGlobalStamp(0), m_uiLayoutStamp(0), m_bCheckKeyValid(false),
      m_uiMaterialExtraData(DEFAULT_EXTRA)
{
}

NiMaterialInstance::NiMaterialInstance(NiMaterial* pkMaterial, std::uint32_t uiExtraData)
    : m_uiState(NEEDS_UPDATE), m_uiGlobalStamp(0), m_uiLayoutStamp(0), m_bCheckKeyValid(false),
      m_spMaterial(pkMaterial), m_uiMaterialExtraData(uiExtraData)
{
}

NiMaterialInstance::NiMaterialInstance(const NiMaterialInstance& kOther) = default;
NiMaterialInstance& NiMaterialInstance::operator=(const NiMaterialInstance& kOther) = default;
NiMaterialInstance::~NiMaterialInstance() = default;

void NiMaterialInstance::ClearCachedShader()
{
    // The key describes an answer about this shader, so both go together. The state can stay as it
    // is, because both shader getters also test for a null cached shader.
    m_spCachedShader = nullptr;
    m_bCheckKeyValid = false;
}

void NiMaterialInstance::Reset()
{
    ClearCachedShader();
    m_spMaterial = nullptr;
}

// The unchanged path runs this on every draw: keep it inside GetCurrentShader.
[[gnu::always_inline]] inline NiMaterialInstance::QuickKey NiMaterialInstance::MakeQuickKey(
    const NiMaterial* pkMaterial, const NiGeometry* pkGeometry, const NiSkinInstance* pkSkin)
{
    // Holds the inputs that are compared on every key check, with no global stamp to skip them. A
    // null argument leaves its field at the default, so gaining or losing a skin partition shows
    // up as a difference.
    QuickKey kKey;
    if (pkMaterial)
        kKey.m_uiMaterialRevision = pkMaterial->GetSettingsRevision();
    if (pkSkin)
        kKey.m_pvSkinPartition = pkSkin->GetSkinPartition();
    if (pkGeometry)
        kKey.m_uiGeometryRevision = pkGeometry->GetMaterialInputRevision();
    return kKey;
}

NiMaterialInstance::DataKey NiMaterialInstance::MakeDataKey(const NiGeometry* pkGeometry)
{
    DataKey kKey;
    if (const NiGeometryData* pkData = pkGeometry ? pkGeometry->GetModelData() : nullptr)
    {
        // The vertex layout a material reads: which arrays exist, texture sets, binormal-tangent method, and the
        // renderer's data, which may supply further vertex data.
        kKey.m_pvDataRenderer = pkData->GetRendererData();
        // Only the presence of each array counts, not its address or contents. Data flags of 0x1
        // with normals, textures and vertices but no colors give 0xD0001.
        kKey.m_uiDataShape = static_cast<std::uint32_t>(pkData->GetDataFlags()) |
                             (pkData->GetNormals() ? 0x10000u : 0u) | (pkData->GetColors() ? 0x20000u : 0u) |
                             (pkData->GetTextures() ? 0x40000u : 0u) | (pkData->GetVertices() ? 0x80000u : 0u);
    }
    return kKey;
}

NiMaterialInstance::InputKey NiMaterialInstance::MakeInputKey(const NiGeometry* pkGeometry,
                                                              const NiSkinInstance* pkSkin,
                                                              const NiActiveProperties* pkState,
                                                              const NiEffectState* pkEffects)
{
    InputKey kKey;
    // Addresses are paired with revisions because neither is enough alone: an object can change in
    // place at the same address, and two different objects can carry the same revision.
    kKey.m_pvProperties = pkState;
    kKey.m_pvEffects = pkEffects;
    kKey.m_pvSkin = pkSkin;
    kKey.m_pvData = pkGeometry ? pkGeometry->GetModelData() : nullptr;
    kKey.m_uiGlobalRevision = NiGeometry::GetGlobalMaterialRevision();
    if (pkState)
    {
        kKey.m_uiStateRevision = pkState->GetRevision();
        kKey.m_uiPropertyContent = pkState->GetContentRevision();
    }
    if (pkEffects)
        kKey.m_uiEffectRevision = pkEffects->GetRevision();
    return kKey;
}

// Tests run from cheap to costly, and a global stamp that has not moved spares building the key
// behind it. A false result only means that the material must be asked; it does not mean that the
// shader is wrong.
[[gnu::always_inline]] inline bool NiMaterialInstance::IsCheckCurrent(NiGeometry* pkGeometry,
                                                                      const NiSkinInstance* pkSkin,
                                                                      const NiActiveProperties* pkState,
                                                                      const NiEffectState* pkEffects)
{
    if (!m_bCheckKeyValid || !(MakeQuickKey(m_spMaterial, pkGeometry, pkSkin) == m_kQuickKey))
        return false;
    // No data anywhere changed its layout since the last confirmation.
    const std::uint32_t uiLayout = NiGeometryData::GetLayoutStamp();
    if (uiLayout != m_uiLayoutStamp)
    {
        if (!(MakeDataKey(pkGeometry) == m_kDataKey))
            return false;
        // The change was in some other data, so the new stamp is taken over and the next draw can
        // skip this comparison again.
        m_uiLayoutStamp = uiLayout;
    }
    // No property, property state or effect state changed anywhere since the last confirmation.
    const std::uint32_t uiStamp = NiProperty::GetGlobalRevision();
    // This return bypasses the input key altogether, so whatever that key covers must also advance
    // the global revision when it changes.
    if (uiStamp == m_uiGlobalStamp)
        return true;
    if (!(MakeInputKey(pkGeometry, pkSkin, pkState, pkEffects) == m_kInputKey))
        return false;
    // For example, with 7 stored, a property change on another object moves the revision to 8. The
    // keys still match, 8 is stored, and the next draw returns at the stamp test.
    m_uiGlobalStamp = uiStamp;
    return true;
}

void NiMaterialInstance::Remember(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                  const NiActiveProperties* pkState, const NiEffectState* pkEffects)
{
    // Keys and stamps are taken together so that they describe the same moment; a stamp newer than
    // its key would hide a change. Call this only after the material has confirmed or supplied the
    // cached shader.
    m_kQuickKey = MakeQuickKey(m_spMaterial, pkGeometry, pkSkin);
    m_kDataKey = MakeDataKey(pkGeometry);
    m_uiLayoutStamp = NiGeometryData::GetLayoutStamp();
    m_kInputKey = MakeInputKey(pkGeometry, pkSkin, pkState, pkEffects);
    m_uiGlobalStamp = NiProperty::GetGlobalRevision();
    m_bCheckKeyValid = true;
}

// Unlike GetCurrentShader, this asks the material every time, ignores the remembered keys, and
// never fetches a replacement. Without a material, the cached shader passes on its state alone.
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
    // With no material to ask, the cached shader is the answer whatever the state; it is null
    // after Reset.
    if (!m_spMaterial)
        return m_spCachedShader;

    const bool bDefaultDirty = pkGeometry && pkGeometry->GetDefaultMaterialNeedsUpdateFlag();
    // The default-material flag casts doubt only on an entry in state CURRENT, while NEEDS_UPDATE
    // is never accepted here whatever the flag says.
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
        if (m_uiState == CURRENT && IsCheckCurrent(pkGeometry, pkSkin, pkState, pkEffects))
            return m_spCachedShader;
        // Reached in NEEDS_UPDATE or when the keys differ. If the material still accepts the
        // shader, it is kept and SetupGeometry is not run again.
        if (m_spMaterial->IsShaderCurrent(m_spCachedShader, pkGeometry, pkSkin, pkState, pkEffects,
                                          m_uiMaterialExtraData))
        {
            m_uiState = CURRENT;
            Remember(pkGeometry, pkSkin, pkState, pkEffects);
            return m_spCachedShader;
        }
    }

    NiShader* pkShader = m_spMaterial->GetCurrentShader(pkGeometry, pkSkin, pkState, pkEffects, m_uiMaterialExtraData);
    // On failure the old shader, state and keys stay untouched, so a later draw goes through the
    // checks again.
    if (!pkShader)
        return nullptr;
    m_spCachedShader = pkShader;
    pkShader->SetupGeometry(pkGeometry);
    m_uiState = CURRENT;
    // Comes after SetupGeometry so that any revision moved by that call is already part of the
    // stored keys.
    Remember(pkGeometry, pkSkin, pkState, pkEffects);
    return pkShader;
}
