// NiD3DXEffectFile: one compiled D3DX effect and what the engine learned from it: its parameters (as
// NiD3DXEffectParameter), its techniques grouped into technique sets by shader name, and the shader attribute
// descriptions built from the parameters.
//
// Made by the effect factory's compile and reference counted: every library that loaded the path holds one
// reference (the factory maps it without one); its destructor takes it out of the factory's file map. Parameters and
// techniques are parsed once however often the effect is re-created; a file compiled without a device keeps its parsed
// data and a parse-only effect (the compiler object) until a renderer is set. Main thread only.
#pragma once

#include "NiD3DXEffectParameter.h"
#include "NiD3DXEffectTechniqueSet.h"
#include "NiRefCountedBase.h"
#include "NiRefPtr.h"

#include <d3dx9effect.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class NiDX9Renderer;

class NiD3DXEffectFile : public NiRefCountedBase
{
public:
    explicit NiD3DXEffectFile(const char* pcName);
    ~NiD3DXEffectFile() override;
    NiD3DXEffectFile(const NiD3DXEffectFile&) = delete;
    NiD3DXEffectFile& operator=(const NiD3DXEffectFile&) = delete;

    // Adopts a newly created effect (one reference taken): the one before is released, parameters and techniques
    // are parsed once, and with a device the handles are bound. False for the same effect again or a failed parse.
    bool SetEffect(ID3DXBaseEffect* pkEffect, IDirect3DDevice9* pkDevice);
    bool Parse();
    bool BindHandles();
    void ReleaseEffect();
    // For a shader whose effect is gone: the factory compiles the file again for the renderer.
    bool Reload(NiDX9Renderer* pkRenderer);

    const std::string& GetName() const { return m_kName; }
    NiD3DXEffectTechniqueSet* FindTechniqueSet(const char* pcName) const;
    const std::map<std::string, NiD3DXEffectTechniqueSetPtr>& GetTechniqueSets() const { return m_kSets; }
    const std::vector<std::unique_ptr<NiD3DXEffectParameter>>& GetParameters() const { return m_kParameters; }
    const NiD3DXEffectParameter::AttributeList& GetAttributes() const { return m_kAttributes; }
    // The effect for drawing: null unless it was made on a device and bound.
    ID3DXEffect* GetEffect() const { return m_bBound ? m_pkEffect : nullptr; }
    ID3DXBaseEffect* GetBaseEffect() const { return m_pkBase; }
    bool IsBound() const { return m_bBound; }
    bool IsParsed() const { return m_bParsed; }
    void SetLoaded() { m_bLoaded = true; }

private:
    void AddTechnique(NiD3DXEffectTechnique* pkTechnique);

    std::string m_kName;
    std::map<std::string, NiD3DXEffectTechniqueSetPtr> m_kSets;
    std::vector<std::unique_ptr<NiD3DXEffectParameter>> m_kParameters;
    NiD3DXEffectParameter::AttributeList m_kAttributes;
    ID3DXBaseEffect* m_pkBase = nullptr; // one reference
    ID3DXEffect* m_pkEffect = nullptr;   // the same object as an effect, when it is one
    bool m_bBound = false;
    bool m_bParsed = false;
    bool m_bLoaded = false;
};

typedef NiRefPtr<NiD3DXEffectFile> NiD3DXEffectFilePtr;
