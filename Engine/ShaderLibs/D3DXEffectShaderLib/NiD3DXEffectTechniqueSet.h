// NiD3DXEffectTechniqueSet: the techniques of one effect file that share a shader name, indexed by their
// implementation numbers; what the effect library hands out under that name. Builds the shader's engine
// description once and remembers the best technique (the first that yields a shader when no valid implementation
// was asked for).
//
// Reference counted: held by its file's map and by the library's name map. Main thread only.
#pragma once

#include "NiD3DShaderDescription.h"
#include "NiD3DXEffectParameter.h"
#include "NiD3DXEffectTechnique.h"
#include "NiRefCountedBase.h"

#include <cstdint>
#include <string>
#include <vector>

class NiD3DXEffectShader;
class NiDX9Renderer;

class NiD3DXEffectTechniqueSet : public NiRefCountedBase
{
public:
    explicit NiD3DXEffectTechniqueSet(const char* pcName);
    ~NiD3DXEffectTechniqueSet() override;

    const std::string& GetName() const { return m_kName; }
    // Stores the technique at its implementation number (a later one of the same number replaces the earlier).
    void AddTechnique(NiD3DXEffectTechnique* pkTechnique);
    std::uint32_t GetArraySize() const { return std::uint32_t(m_kTechniques.size()); }
    std::uint32_t GetImplementationCount() const;
    NiD3DXEffectTechnique* GetTechnique(std::uint32_t uiImplementation) const;

    // The technique's shader at that implementation (null included, no fallback); for an index outside the set or
    // an empty slot, the best shader, whose implementation is set to "any".
    NiD3DXEffectShader* GetShader(NiDX9Renderer* pkRenderer, std::uint32_t uiImplementation);
    NiD3DXEffectShader* GetBestShader(NiDX9Renderer* pkRenderer);
    NiD3DShaderDescription* GetShaderDesc(const NiD3DXEffectParameter::AttributeList& kAttributes);
    // The effect went away: every technique drops its handle and its shader's effect resources.
    void ReleaseEffect();

    // Widens kInto's lowest and highest pixel, vertex and user versions to kFrom's and adds its platform flags.
    static void FoldRequirements(NiShaderRequirementDescription& kInto, const NiShaderRequirementDescription& kFrom);

private:
    std::string m_kName;
    std::vector<NiD3DXEffectTechniquePtr> m_kTechniques;
    NiD3DXEffectTechnique* m_pkBest = nullptr;
    NiD3DShaderDescriptionPtr m_spDescription;
};

typedef NiRefPtr<NiD3DXEffectTechniqueSet> NiD3DXEffectTechniqueSetPtr;
