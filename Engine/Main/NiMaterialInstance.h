// NiMaterialInstance: one entry of a geometry's material list.
//
// A value record (copying adds references): the material, the extra data handed to it with every request, the
// shader last obtained from it for the geometry, and a state (1 needs update, 2 current, 0 current but rebuilt
// when the shader is missing). While a geometry's default-material-needs-update flag is set, a current entry is
// normally re-checked by the material on every draw; the entry remembers what that check read (property and
// effect state, skin, model data and revision counters) so that an unchanged draw costs one comparison.
// Main thread.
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

    // What a material's shader check reads; equal keys give the same answer.
    struct CheckKey
    {
        const void* m_pvProperties = nullptr;
        const void* m_pvEffects = nullptr;
        const void* m_pvSkin = nullptr;
        const void* m_pvData = nullptr;
        std::uint32_t m_uiDataShape = 0;
        std::uint32_t m_uiGeometryRevision = 0;
        std::uint32_t m_uiGlobalRevision = 0;
        bool operator==(const CheckKey& kOther) const = default;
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
    static CheckKey MakeKey(const NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                            const NiActiveProperties* pkState, const NiEffectState* pkEffects);
    void Remember(const CheckKey& kKey);

    NiRefPtr<NiShader> m_spCachedShader;
    NiRefPtr<NiMaterial> m_spMaterial;
    std::uint32_t m_uiMaterialExtraData;
    std::uint32_t m_uiState;
    CheckKey m_kCheckKey;
    bool m_bCheckKeyValid;
};
