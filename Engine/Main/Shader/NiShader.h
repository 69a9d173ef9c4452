// NiShader: the abstract shader a material hands to the renderer for each geometry.
//
// A shader is named (interned name plus an implementation index within that name), reference counted and
// shared by the shader factory's cache, materials and the renderer. The renderer drives it through one fixed
// protocol per draw:
//   BeginPipeline (a nonzero result ends the draw and is the draw's result), RefreshPipeline,
//   then, when FirstPass answers nonzero, per pass: SetupPass, SetupTransforms, PrepareGeometryData (the
//   renderer data to draw), SetupPrograms, the draw calls, FinishPass, until NextPass answers 0;
//   and last EndPipeline.
// The base class draws nothing (FirstPass answers 0). Concrete shaders come from the shader libraries and
// the Direct3D 9 shader core. The build-up operations (SupportsPassPrograms .. GetInstanceDescriptor) let a
// fragment material assemble passes from generated programs; the base refuses them all.
// Main thread (the factory's cache may hand shaders out to loader threads; the counts are atomic).
#pragma once

#include "NiAlphaProperty.h"
#include "NiGeometryData.h"
#include "NiInternedString.h"
#include "NiRefCountedBase.h"
#include "NiRefPtr.h"
#include "NiSkinPartition.h"
#include "NiTypeRecord.h"

#include <cstdint>

class NiActiveProperties;
class NiBoundSphere;
class NiEffectState;
class NiGeometry;
class NiGPUProgram;
class NiShaderConstantMap;
class NiShaderDeclaration;
class NiSkinInstance;
class NiSpatialTransform;

class NiShader : public NiRefCountedBase
{
    NiDeclareRootTypeRecord(NiShader)

public:
    // What a built shader keeps to tell which request it was built for; fragment shaders embed a derived
    // descriptor. Kind-of tests work on it through its own type records.
    class NiShaderInstanceDescriptor
    {
        NiDeclareRootTypeRecord(NiShaderInstanceDescriptor)

    public:
        virtual ~NiShaderInstanceDescriptor();
    };

    // Callers pass this implementation to mean "any implementation".
    static constexpr std::uint32_t ANY_IMPLEMENTATION = 0xFFFFFFFF;

    NiShader();
    ~NiShader() override;

    NiShader(const NiShader&) = delete;
    NiShader& operator=(const NiShader&) = delete;

    const NiInternedString& GetName() const { return m_kName; }
    std::uint32_t GetImplementation() const { return m_uiImplementation; }

    virtual bool IsInitialized();
    // Marks the shader initialised; always true in the base.
    virtual bool Initialize();

    // Attaches what the shader's constant maps need to the geometry; true in the base.
    virtual bool SetupGeometry(NiGeometry* pkGeometry);

    virtual std::uint32_t BeginPipeline(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                        NiGeometryData::RendererData* pkRendererData, const NiActiveProperties* pkState,
                                        const NiEffectState* pkEffects, const NiSpatialTransform& kWorld,
                                        const NiBoundSphere& kWorldBound);
    virtual std::uint32_t RefreshPipeline(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                          NiGeometryData::RendererData* pkRendererData,
                                          const NiActiveProperties* pkState, const NiEffectState* pkEffects,
                                          const NiSpatialTransform& kWorld, const NiBoundSphere& kWorldBound);
    virtual std::uint32_t SetupPass(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                    NiGeometryData::RendererData* pkRendererData, const NiActiveProperties* pkState,
                                    const NiEffectState* pkEffects, const NiSpatialTransform& kWorld,
                                    const NiBoundSphere& kWorldBound);
    virtual std::uint32_t SetupTransforms(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                          const NiSkinPartition::Partition* pkPartition,
                                          NiGeometryData::RendererData* pkRendererData,
                                          const NiActiveProperties* pkState, const NiEffectState* pkEffects,
                                          const NiSpatialTransform& kWorld, const NiBoundSphere& kWorldBound);
    virtual std::uint32_t SetupPrograms(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                        const NiSkinPartition::Partition* pkPartition,
                                        NiGeometryData::RendererData* pkRendererData, const NiActiveProperties* pkState,
                                        const NiEffectState* pkEffects, const NiSpatialTransform& kWorld,
                                        const NiBoundSphere& kWorldBound);
    // The renderer data the pass draws with; null in the base.
    virtual NiGeometryData::RendererData* PrepareGeometryData(NiGeometry* pkGeometry,
                                                              const NiSkinPartition::Partition* pkPartition,
                                                              NiGeometryData::RendererData* pkRendererData,
                                                              const NiActiveProperties* pkState);
    virtual std::uint32_t FinishPass(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                     const NiSkinPartition::Partition* pkPartition,
                                     NiGeometryData::RendererData* pkRendererData, const NiActiveProperties* pkState,
                                     const NiEffectState* pkEffects, const NiSpatialTransform& kWorld,
                                     const NiBoundSphere& kWorldBound);
    virtual std::uint32_t EndPipeline(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                      NiGeometryData::RendererData* pkRendererData, const NiActiveProperties* pkState,
                                      const NiEffectState* pkEffects, const NiSpatialTransform& kWorld,
                                      const NiBoundSphere& kWorldBound);
    // Selects the first pass and answers the pass count (0 in the base: nothing is drawn).
    virtual std::uint32_t FirstPass();
    // Advances to the next pass and answers the number of passes left; 0 ends the pass loop.
    virtual std::uint32_t NextPass();

    virtual bool SupportsPassPrograms();
    virtual NiShaderDeclaration* CreateShaderDeclaration(std::uint32_t uiEntryCount, std::uint32_t uiStreamCount);
    virtual bool AppendRenderPass(std::uint32_t& uiPassIndex);
    virtual bool SetPassAlphaBlend(std::uint32_t uiPass, bool bAlphaBlend, bool bKeepSrcBlend,
                                   NiAlphaProperty::AlphaFunction eSrcBlend, bool bKeepDestBlend,
                                   NiAlphaProperty::AlphaFunction eDestBlend);
    virtual bool SetPipelineSwitch(bool bSwitch);
    // Program types: 0 vertex, 1 pixel. The shader may rewrite the type it was given.
    virtual bool SetPassProgram(std::uint32_t uiPass, NiGPUProgram* pkProgram, std::uint32_t& uiProgramType);
    virtual NiShaderConstantMap* GetPassConstantMap(std::uint32_t uiPass, std::uint32_t uiProgramType);
    virtual bool AssignPassSampler(std::uint32_t uiPass, std::uint32_t& uiStage, const char* pcSemantic,
                                   const char* pcVariable, std::uint32_t uiIndex);
    virtual NiShaderInstanceDescriptor* GetInstanceDescriptor();

protected:
    NiInternedString m_kName;
    std::uint32_t m_uiImplementation = 0;
    bool m_bInitialized = false;
};

typedef NiRefPtr<NiShader> NiShaderPtr;
