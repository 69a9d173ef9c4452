// NiD3DXEffectTechnique: one technique of an effect file, the implementation of its shader name with the number
// its "implementation" annotation gives. It knows the file's parameters it uses, which passes have vertex and
// pixel shaders, its requirements, and it validates itself against the device to create the NiD3DXEffectShader
// that renders with it.
//
// Lives in its technique set (reference counted); holds one reference to its shader. Main thread only.
#pragma once

#include "NiD3DXEffectParser.h"
#include "NiRefCountedBase.h"
#include "NiRefPtr.h"
#include "NiShaderDescription.h"

#include <d3dx9effect.h>

#include <cstdint>
#include <string>
#include <vector>

class NiD3DXEffectFile;
class NiD3DXEffectParameter;
class NiD3DXEffectShader;
class NiDX9Renderer;

class NiD3DXEffectTechnique : public NiRefCountedBase
{
public:
    NiD3DXEffectTechnique();
    ~NiD3DXEffectTechnique() override;

    void Initialize(const NiD3DXEffectParser::TechniqueDesc& kDesc);
    void AddParameter(NiD3DXEffectParameter* pkParameter);
    // The shader for the renderer: the one made before, or a new one when the technique validates on the device;
    // null when it does not (it is tried again next time) or the technique has no handle.
    NiD3DXEffectShader* GetD3DShader(NiDX9Renderer* pkRenderer);
    // Drops the shader reference; true when there was one.
    bool ReleaseShader();
    // Looks the technique up in the effect by name and reads its passes when the handle changed.
    void BindHandle(ID3DXEffect* pkEffect);
    // The effect went away: no handle, and the shader lets go of its effect resources.
    void ReleaseEffect();

    bool PassHasVertexShader(std::uint32_t uiPass) const;
    bool PassHasPixelShader(std::uint32_t uiPass) const;
    bool AllPassesHaveVertexShaders() const;
    bool AnyPassHasVertexShader() const;
    bool AllPassesHavePixelShaders() const;
    bool AnyPassHasPixelShader() const;

    const std::string& GetTechniqueName() const { return m_kName; }
    const char* GetShaderName() const;
    std::uint32_t GetImplementation() const { return m_uiImplementation; }
    D3DXHANDLE GetHandle() const { return m_hTechnique; }
    NiD3DXEffectFile* GetFile() const { return m_pkFile; }
    void SetFile(NiD3DXEffectFile* pkFile) { m_pkFile = pkFile; }
    NiD3DXEffectShader* GetShader() const;
    const std::vector<NiD3DXEffectParameter*>& GetParameters() const { return m_kParameters; }
    bool UsesTime() const { return m_bUsesTime; }
    void SetUsesTime() { m_bUsesTime = true; }
    bool GetUsesNiRenderState() const { return m_bUsesNiRenderState; }
    bool GetUsesNiLightState() const { return m_bUsesNiLightState; }
    bool GetSoftwareVPRequired() const { return m_bSoftwareVPRequired; }
    bool GetSoftwareVPFallback() const { return m_bSoftwareVPFallback; }
    std::uint32_t GetPassCount() const { return std::uint32_t(m_kVertexShaders.size()); }
    NiShaderDescription* GetRequirements() const { return m_spRequirements; }

private:
    std::string m_kName;
    std::uint32_t m_uiImplementation = 0;
    D3DXHANDLE m_hTechnique = nullptr;
    NiD3DXEffectFile* m_pkFile = nullptr;
    NiRefPtr<NiD3DXEffectShader> m_spShader;
    std::vector<NiD3DXEffectParameter*> m_kParameters; // the file's, not owned
    std::vector<std::uint8_t> m_kVertexShaders;
    std::vector<std::uint8_t> m_kPixelShaders;
    bool m_bUsesTime = false;
    bool m_bUsesNiRenderState = false;
    bool m_bUsesNiLightState = false;
    bool m_bSoftwareVPRequired = false;
    bool m_bSoftwareVPFallback = false;
    NiShaderDescriptionPtr m_spRequirements;
};

typedef NiRefPtr<NiD3DXEffectTechnique> NiD3DXEffectTechniquePtr;
