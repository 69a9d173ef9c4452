// NiSingleShaderMaterial: the material that always answers with one named shader from the shader factory.
//
// It stands behind every shader name that scene files, effects and game code give to geometry. The shader is
// asked of the factory (NiShaderRegistry) by name on each request unless the material holds a cached shader
// that fits; a material built around a shader may keep it across ReleaseCachedShaders (the renderer's
// default material does). Materials are obtained through Create, which answers the registered material of
// that name when one exists. Reference counted; main thread.
#pragma once

#include "NiMaterial.h"

class NiSingleShaderMaterial : public NiMaterial
{
    NiDeclareTypeRecord(NiSingleShaderMaterial, NiMaterial)

public:
    // Material name kName, shader name pcShaderName (null stays null), nothing cached. With bLoad set and a
    // factory present the shader is retrieved once so that it sits in the factory's cache.
    NiSingleShaderMaterial(const NiInternedString& kName, const char* pcShaderName, bool bLoad);
    // Built around pkShader (non-null): the shader name is the shader's, the shader is cached (initialised
    // here when it is not yet), and bKeepShader keeps it across ReleaseCachedShaders.
    NiSingleShaderMaterial(const NiInternedString& kName, NiShader* pkShader, bool bKeepShader);
    ~NiSingleShaderMaterial() override;

    // The registered material named pcShaderName (of any class), else a new single-shader material whose
    // material and shader names are both pcShaderName.
    static NiMaterial* Create(const char* pcShaderName, bool bLoad);
    // Null for a null shader; else the registered material named like the shader, else a new material built
    // around it.
    static NiMaterial* Create(NiShader* pkShader, bool bKeepShader);

    // True exactly when pkShader is non-null and carries the material's shader name.
    bool IsShaderCurrent(NiShader* pkShader, NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                         const NiActiveProperties* pkState, const NiEffectState* pkEffects,
                         std::uint32_t uiMaterialExtraData) override;
    // uiMaterialExtraData is the implementation asked for (NiShader::ANY_IMPLEMENTATION for any).
    NiShader* GetCurrentShader(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin, const NiActiveProperties* pkState,
                               const NiEffectState* pkEffects, std::uint32_t uiMaterialExtraData) override;
    void ReleaseCachedShaders() override;
    void SetProgramDirectory(const char* pcPath) override;

    void SetShader(NiShader* pkShader);

    // Read-back for checks and tests.
    const NiInternedString& GetShaderName() const { return m_kShaderName; }
    NiShader* GetCachedShader() const;
    bool GetKeepShader() const { return m_bKeepShader; }

private:
    NiInternedString m_kShaderName;
    NiRefPtr<NiShader> m_spCachedShader;
    bool m_bKeepShader = false;
};

typedef NiRefPtr<NiSingleShaderMaterial> NiSingleShaderMaterialPtr;
