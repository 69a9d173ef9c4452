// NiFragmentMaterial: a material that writes its shaders instead of loading them.
//
// For every distinct render state that reaches it, the material reduces the state to a small descriptor
// (NiMaterialDescriptor), plans render passes, has the vertex and pixel program of each pass generated from a
// graph of code fragments and compiled by its GPU program caches, builds a shader from the programs and binds
// every uniform of the programs to a constant source of the pass's constant maps.
//
// This class is abstract and owns the framework: descriptor caches (shaders and failures remembered per
// descriptor, so each distinct descriptor is worked on once), the retry loop with fallback functions, program
// binding, uniform naming ("g_" + constant name), HLSL type names and the program caches. A subclass supplies
// what a descriptor means: BuildDescriptor, PlanPasses, GenerateVertexProgram, GeneratePixelProgram,
// CreateShader and SetupShaderDeclaration.
//
// Failures are results: null shaders, false, or the pass result codes below; nothing is logged. Rendering
// (main) thread only; the caches have no locks.
#pragma once

#include "NiGPUProgramCache.h"
#include "NiInternedString.h"
#include "NiMaterial.h"
#include "NiMaterialDescriptor.h"
#include "NiMaterialFragmentLibrary.h"
#include "NiMaterialNodeGraph.h"
#include "NiMaterialResource.h"
#include "NiMaterialResourceConsumerNode.h"
#include "NiMaterialResourceProducerNode.h"
#include "NiRefPtr.h"
#include "NiRenderPassDescriptor.h"
#include "NiTArray.h"
#include "NiTObjectSet.h"

#include <cstdint>

class NiShaderConstantMap;

class NiFragmentMaterial : public NiMaterial
{
    NiDeclareTypeRecord(NiFragmentMaterial, NiMaterial)

public:
    // Results of GeneratePassPrograms.
    enum PassResult : std::uint32_t
    {
        RC_SUCCESS = 0,
        RC_PIXEL_PROGRAM_FAILED = 1,
        RC_VERTEX_PROGRAM_FAILED = 2, // takes precedence over a pixel failure
        RC_SHADER_REFUSED = 8,        // the shader refused the pass or a program
        RC_BINDING_FAILED = 16,       // a constant map was missing or a uniform could not be bound
    };

    // Tried in registration order when a pass fails: (material descriptor, failing result code, index of the
    // failing pass, pass array, maximum passes, pass count, scratch word kept for this fallback). True when the
    // pass array was changed and the attempt is to be repeated with it; false when the fallback gives up.
    typedef bool (*ShaderFallbackFunc)(const NiMaterialDescriptor& kDescriptor, std::uint32_t uiResult,
                                       std::uint32_t uiFailedPass, NiRenderPassDescriptor* pkPasses,
                                       std::uint32_t uiMaxPasses, std::uint32_t* puiPassCount,
                                       std::uint32_t* puiScratch);

    // What the program generators of a subclass work on for one program: the graph made on the material's
    // program cache for the program type and its four interface nodes, all added to the graph.
    struct ProgramContext
    {
        NiRefPtr<NiMaterialNodeGraph> m_spGraph;
        NiRefPtr<NiMaterialResourceProducerNode> m_spInputs;
        NiRefPtr<NiMaterialResourceProducerNode> m_spUniforms;
        NiRefPtr<NiMaterialResourceProducerNode> m_spStatics;
        NiRefPtr<NiMaterialResourceConsumerNode> m_spOutputs;
    };

    static constexpr std::uint32_t HASH_BUCKETS = NiMaterialDescriptor::HASH_BUCKETS;
    static constexpr std::uint32_t DEFAULT_MAX_PASSES = 10;
    static constexpr std::uint32_t PROGRAM_TYPE_COUNT = 2;

    ~NiFragmentMaterial() override;

    bool IsShaderCurrent(NiShader* pkShader, NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                         const NiActiveProperties* pkState, const NiEffectState* pkEffects,
                         std::uint32_t uiMaterialExtraData) override;
    NiShader* GetCurrentShader(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin, const NiActiveProperties* pkState,
                               const NiEffectState* pkEffects, std::uint32_t uiMaterialExtraData) override;
    // Empties the shader cache and the program caches; the failure lists stay.
    void ReleaseCachedShaders() override;
    void SetProgramDirectory(const char* pcPath) override;

    // True when a shader exists or could be made for the descriptor.
    virtual bool PrepareShader(const NiMaterialDescriptor& kDescriptor);
    virtual bool PrepareShaderForGeometry(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                          const NiActiveProperties* pkState, const NiEffectState* pkEffects);
    // Program type 0 vertex, 1 pixel. A cache other than the held one empties the shader cache first.
    virtual void SetProgramCache(NiGPUProgramCache* pkCache, std::uint32_t uiProgramType);
    virtual NiGPUProgramCache* GetProgramCache(std::uint32_t uiProgramType) const;
    virtual void LoadProgramCaches();
    virtual void AddDefaultFallbacks();
    virtual std::uint32_t HashProgramDescriptor(const NiMaterialDescriptor& kDescriptor) const;
    virtual std::uint32_t HashShaderDescriptor(const NiMaterialDescriptor& kDescriptor) const;
    // HLSL type text to shader attribute type (NiShaderAttributeDescription) and back; 0 / null when unknown.
    virtual std::uint32_t AttributeTypeFromTypeName(const char* pcTypeName) const;
    virtual void TypeNameFromAttributeType(NiInternedString& kTypeName, std::uint32_t uiAttributeType) const;

    virtual bool BuildDescriptor(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                 const NiActiveProperties* pkState, const NiEffectState* pkEffects,
                                 NiMaterialDescriptor& kDescriptor) = 0;
    // The cached shader of the descriptor, or a new one made with the pass planner, the program generators and
    // the fallbacks; null when the descriptor failed now or before.
    virtual NiShader* GenerateShader(const NiMaterialDescriptor& kDescriptor);
    // Makes both programs of one pass, gives them to the shader's pass and binds their uniforms (PassResult).
    virtual std::uint32_t GeneratePassPrograms(const NiMaterialDescriptor& kVertexDescriptor,
                                               const NiMaterialDescriptor& kPixelDescriptor,
                                               const NiRenderPassDescriptor::ObjectOffsets& kObjectOffsets,
                                               NiShader* pkShader, std::uint32_t uiPass);
    virtual NiGPUProgram* GeneratePixelProgram(const NiMaterialDescriptor& kDescriptor,
                                               NiTObjectSet<NiMaterialResource>& kUniforms) = 0;
    virtual NiGPUProgram* GenerateVertexProgram(const NiMaterialDescriptor& kDescriptor,
                                                NiTObjectSet<NiMaterialResource>& kUniforms) = 0;
    // Fills up to uiMaxPasses records; 0 on success, else an error code.
    virtual std::uint32_t PlanPasses(const NiMaterialDescriptor& kDescriptor, NiRenderPassDescriptor* pkPasses,
                                     std::uint32_t uiMaxPasses, std::uint32_t& uiPassCount) = 0;
    // Adds the constant-map entry (or the pass sampler) that feeds one uniform.
    virtual bool BindResource(NiShader* pkShader, NiShaderConstantMap* pkMap, NiMaterialResource* pkResource,
                              const NiMaterialDescriptor& kVertexDescriptor,
                              const NiMaterialDescriptor& kPixelDescriptor,
                              const NiRenderPassDescriptor::ObjectOffsets& kObjectOffsets, std::uint32_t uiPass,
                              std::uint32_t uiProgramType);
    virtual NiShader* CreateShader(const NiMaterialDescriptor& kDescriptor) = 0;
    virtual bool SetupShaderDeclaration(NiShader* pkShader, const NiMaterialDescriptor& kDescriptor,
                                        const NiRenderPassDescriptor* pkPasses, std::uint32_t uiPassCount) = 0;
    // "UVSet%d" of the index.
    virtual void GetUVSetName(NiInternedString& kName, std::uint32_t uiIndex) const;

    // Uniforms of a program: output resources of the context's (or the given) uniform producer.
    virtual NiMaterialResource* AddTextureSampler(ProgramContext& kContext, const char* pcName, std::uint32_t uiIndex);
    // Type and name of the predefined constant; variable "g_" + name.
    virtual NiMaterialResource* AddPredefinedUniform(NiMaterialNode* pkNode, std::uint32_t uiID,
                                                     std::uint32_t uiArgument, std::uint32_t uiCount,
                                                     std::uint32_t uiExtra);
    // Variable "g_" + prefix + name, with the index appended unless it is 1; null for an unknown object id.
    virtual NiMaterialResource* AddObjectUniform(NiMaterialNode* pkNode, std::uint32_t uiID, std::uint32_t uiKind,
                                                 std::uint32_t uiIndex, const char* pcPrefix, std::uint32_t uiCount);
    virtual NiMaterialResource* AddGlobalUniform(NiMaterialNode* pkNode, const char* pcName,
                                                 std::uint32_t uiAttributeType, std::uint32_t uiCount);
    virtual NiMaterialResource* AddAttributeUniform(NiMaterialNode* pkNode, const char* pcName,
                                                    std::uint32_t uiAttributeType, std::uint32_t uiCount);
    // A clone of the first fragment of that name in the libraries (library order); null when none has it.
    virtual NiMaterialFragmentNode* FindFragment(const char* pcName) const;

    // Vertex (0) or pixel (1) program version << 16, plus the versions of all libraries.
    std::uint32_t GetProgramVersion(std::uint32_t uiProgramType) const;
    // Appends the fallback (growing one slot at a time) and answers its index.
    std::uint16_t AddFallback(ShaderFallbackFunc pfnFallback);
    // Walks the passes from uiPassCount - 1 down, taking the largest first index of the object kind, and stops
    // after the first pass that starts a group; 0 when none is recorded.
    static std::uint32_t GetMaximumFirstIndex(std::uint32_t uiObjectKind, const NiRenderPassDescriptor* pkPasses,
                                              std::uint32_t uiPassCount);

    std::uint32_t GetMaxPasses() const { return m_uiMaxPasses; }

    // The failure list of program descriptors, kept for the program generators of the subclass.
    bool IsFailedProgramDescriptor(const NiMaterialDescriptor& kDescriptor, std::uint32_t uiProgramType) const;
    void AddFailedProgramDescriptor(const NiMaterialDescriptor& kDescriptor, std::uint32_t uiProgramType);

    // Read-back for checks and tests.
    std::uint32_t GetCachedShaderCount() const;
    bool IsFailedDescriptor(const NiMaterialDescriptor& kDescriptor) const;

protected:
    // Registers the material under its name. With bAttachDefaultCaches and a current renderer, the renderer
    // gives the material its program caches (PrepareFragmentMaterial).
    NiFragmentMaterial(NiMaterialFragmentLibrary* pkLibrary, const NiInternedString& kName,
                       std::uint16_t usVertexVersion, std::uint16_t usPixelVersion, bool bAttachDefaultCaches);

    void ClearShaderCache();
    // A uniform whose semantic and variable are its name, of that attribute type and source.
    NiMaterialResource* AddNamedUniform(NiMaterialNode* pkNode, const char* pcName, std::uint32_t uiAttributeType,
                                        std::uint32_t uiCount, NiMaterialResource::Source eSource) const;
    NiShader* FindCachedShader(const NiMaterialDescriptor& kDescriptor) const;
    void AddFailedDescriptor(const NiMaterialDescriptor& kDescriptor);

    NiTObjectSet<NiMaterialFragmentLibrary> m_kLibraries;
    NiRefPtr<NiGPUProgramCache> m_aspProgramCaches[PROGRAM_TYPE_COUNT];
    NiTObjectSet<NiShader> m_akShaderCache[HASH_BUCKETS];
    NiTArray<NiMaterialDescriptor> m_akFailedDescriptors[HASH_BUCKETS];
    NiTArray<NiMaterialDescriptor> m_akFailedProgramDescriptors[HASH_BUCKETS * PROGRAM_TYPE_COUNT];
    NiTArray<ShaderFallbackFunc> m_kFallbacks;
    std::uint32_t m_uiMaxPasses = DEFAULT_MAX_PASSES;
    std::uint16_t m_usVertexVersion;
    std::uint16_t m_usPixelVersion;
};

typedef NiRefPtr<NiFragmentMaterial> NiFragmentMaterialPtr;
