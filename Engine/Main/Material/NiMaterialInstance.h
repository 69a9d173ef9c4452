// NiMaterialInstance: one entry of a geometry's material list.
//
// A value record (copying adds references): the material, the extra data handed to it with every request, the
// shader last obtained from it for the geometry, and a state (1 needs update, 2 current, 0 current but rebuilt
// when the shader is missing). While a geometry's default-material-needs-update flag is set, a current entry is
// normally re-checked by the material on every draw. The entry remembers what that check read instead: the
// identities of property state, effect state, skin, skin partition and model data, the data's vertex layout,
// and the revision counters that the setters of those objects and of the material's own settings advance. An unchanged
// draw then costs a few integer comparisons; the property contents are summed only after some property somewhere has
// changed. Main thread.
#pragma once

#include "NiRefPtr.h"

#include <cstdint>

class NiActiveProperties;
class NiEffectState;
class NiGeometry;
class NiGeometryData;
class NiMaterial;
class NiShader;
class NiSkinInstance;

class NiMaterialInstance
{
public:
    enum State : std::uint32_t
    {
        CLEAN = 0,
        NEEDS_UPDATE = 1,
        CURRENT = 2
    };
    static constexpr std::uint32_t DEFAULT_EXTRA = 0xFFFFFFFFu;

    // What a material's shader check reads, in three parts. The quick part is compared on every call: the
    // skin's partition (no counter notices it change), the geometry's own revision and the material's settings
    // revision (NiMaterial::GetSettingsRevision). The data part (the data's
    // vertex layout and renderer data) is compared only after NiGeometryData's layout stamp has moved, and the
    // input part only after NiProperty's global revision has moved, which every change of a property, a property
    // state or an effect state makes it do.
    struct QuickKey
    {
        const void* m_pvSkinPartition = nullptr;
        std::uint32_t m_uiGeometryRevision = 0;
        std::uint32_t m_uiMaterialRevision = 0;
        bool operator==(const QuickKey& kOther) const = default;
    };
    struct DataKey
    {
        const void* m_pvDataRenderer = nullptr;
        std::uint32_t m_uiDataShape = 0;
        bool operator==(const DataKey& kOther) const = default;
    };
    struct InputKey
    {
        const void* m_pvProperties = nullptr;
        const void* m_pvEffects = nullptr;
        const void* m_pvSkin = nullptr;
        const void* m_pvData = nullptr;
        std::uint32_t m_uiGlobalRevision = 0;
        std::uint32_t m_uiStateRevision = 0;
        std::uint32_t m_uiEffectRevision = 0;
        // The sum of the property revisions (NiActiveProperties::GetContentRevision).
        std::uint32_t m_uiPropertyContent = 0;
        bool operator==(const InputKey& kOther) const = default;
    };

    NiMaterialInstance();
    NiMaterialInstance(NiMaterial* pkMaterial, std::uint32_t uiExtraData);
    NiMaterialInstance(const NiMaterialInstance& kOther);
    NiMaterialInstance& operator=(const NiMaterialInstance& kOther);
    ~NiMaterialInstance();

    NiMaterial* GetMaterial() const { return m_spMaterial; }
    NiShader* GetCachedShader() const { return m_spCachedShader; }
    std::uint32_t GetMaterialExtraData() const { return m_uiMaterialExtraData; }
    std::uint32_t GetState() const { return m_uiState; }
    void SetState(std::uint32_t uiState) { m_uiState = uiState; }
    // Lets go of the cached shader (renderer purge); the state is kept.
    void ClearCachedShader();
    // Lets go of shader and material.
    void Reset();

    // The cached shader when it may be used without building one; never builds.
    NiShader* GetShaderIfCurrent(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                 const NiActiveProperties* pkState, const NiEffectState* pkEffects);
    // The shader for the draw: the cached one when still current, else a new one from the material.
    NiShader* GetCurrentShader(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin, const NiActiveProperties* pkState,
                               const NiEffectState* pkEffects);

private:
    static QuickKey MakeQuickKey(const NiMaterial* pkMaterial, const NiGeometry* pkGeometry,
                                 const NiSkinInstance* pkSkin);
    static DataKey MakeDataKey(const NiGeometry* pkGeometry);
    static InputKey MakeInputKey(const NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                 const NiActiveProperties* pkState, const NiEffectState* pkEffects);
    // True when the remembered check still holds for these inputs.
    bool IsCheckCurrent(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin, const NiActiveProperties* pkState,
                        const NiEffectState* pkEffects);
    void Remember(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin, const NiActiveProperties* pkState,
                  const NiEffectState* pkEffects);

    // What an unchanged call reads comes first.
    NiRefPtr<NiShader> m_spCachedShader;
    std::uint32_t m_uiState;
    // NiProperty's global revision when the remembered check was last confirmed.
    std::uint32_t m_uiGlobalStamp;
    // NiGeometryData's layout stamp when the data part was last confirmed.
    std::uint32_t m_uiLayoutStamp;
    QuickKey m_kQuickKey;
    bool m_bCheckKeyValid;
    NiRefPtr<NiMaterial> m_spMaterial;
    std::uint32_t m_uiMaterialExtraData;
    DataKey m_kDataKey;
    InputKey m_kInputKey;
};
