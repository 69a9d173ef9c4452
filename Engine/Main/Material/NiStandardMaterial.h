// NiStandardMaterial: the fragment material that draws every mesh that carries no shader of its own.
//
// It reduces a geometry's render state (vertex data, skinning, the effective properties, the lights and texture
// effects that reach it) to a material descriptor (words W0-W3, see NiStandardMaterialDescriptorBits), plans
// render passes with a vertex program descriptor (V0-V3) and a pixel program descriptor (P0-P3) each, declares
// the vertex layout and generates both programs from the standard fragment library. Program generation is a
// chain of virtual steps that work on a NiFragmentMaterial::ProgramContext; values are output resources of the
// context's graph (null for "none"); out-values are written only on success.
//
// Source files: NiStandardMaterial.cpp (descriptor, passes, declaration, binding), NiStandardMaterial_Vertex.cpp
// (vertex programs), NiStandardMaterial_Pixel.cpp (pixel programs), NiStandardMaterial_Lights.cpp (lights,
// material colours, shading, fallbacks), NiStandardMaterial_Values.cpp (typed value operations).
//
// Reference counted, not streamed. Rendering (main) thread only.
#pragma once

#include "NiFragmentMaterial.h"
#include "NiInternedString.h"
#include "NiStandardMaterialDescriptorBits.h"

#include <cstdint>
#include <initializer_list>

class NiDynamicEffect;
class NiGPUProgram;
class NiMaterialFragmentLibrary;
class NiMaterialResource;
class NiShader;
class NiShaderConstantMap;

class NiStandardMaterial : public NiFragmentMaterial
{
    NiDeclareTypeRecord(NiStandardMaterial, NiFragmentMaterial)

public:
    // Texture kinds, in texture-slot order.
    enum TextureKind : std::uint32_t
    {
        TEXTURE_PARALLAX = 0,
        TEXTURE_BASE = 1,
        TEXTURE_NORMAL = 2,
        TEXTURE_DARK = 3,
        TEXTURE_DETAIL = 4,
        TEXTURE_BUMP = 5,
        TEXTURE_GLOSS = 6,
        TEXTURE_GLOW = 7,
        TEXTURE_SHADER_0 = 8, // shader maps 0-4: kinds 8-12
        TEXTURE_DECAL_0 = 13, // decal maps 0-2: kinds 13-15
        TEXTURE_KIND_COUNT = 16,
        TEXTURE_KIND_NONE = 23, // matches no kind
    };

    // Light type constants inside the programs ("LightType" of the "Light" fragment).
    enum LightType : std::uint32_t
    {
        LIGHT_DIRECTIONAL = 0,
        LIGHT_POINT = 1,
        LIGHT_SPOT = 2,
    };

    // Sample modes of SampleNamedTexture.
    enum SampleMode : std::uint32_t
    {
        SAMPLE_RGBA = 0,
        SAMPLE_RGB = 1,
        SAMPLE_PROJECTED = 2,
        SAMPLE_CUBE = 3,
        SAMPLE_OPACITY_ONLY = 4,
    };

    // Combine operations of SampleNamedTexture.
    enum CombineOperation : std::uint32_t
    {
        COMBINE_MULTIPLY = 0,
        COMBINE_ADD = 1,
        COMBINE_LERP = 2,
    };

    static constexpr std::uint32_t MAX_LIGHTS = 8;
    static constexpr std::uint32_t MAX_PROJECTED_MAPS = 3;
    static constexpr std::uint32_t MAX_DECALS = 3;
    static constexpr std::uint32_t MAX_SHADER_MAPS = 5;
    static constexpr std::uint32_t MAX_TEXTURE_SLOTS = 12;
    static constexpr std::uint32_t MAX_TEXCOORD_OUTPUTS = 12;
    static constexpr std::uint32_t MAX_TEXCOORD_SETS = 8;
    static constexpr std::uint32_t DECLARATION_ENTRIES = 15;

    // The renderer makes one with the standard fragment library and false, then calls AddDefaultFallbacks.
    NiStandardMaterial(NiMaterialFragmentLibrary* pkLibrary, bool bAttachDefaultCaches);
    ~NiStandardMaterial() override;

    bool GetForcePerPixelLighting() const { return m_bForcePerPixelLighting; }
    void SetForcePerPixelLighting(bool bForce)
    {
        m_bForcePerPixelLighting = bForce;
        MarkSettingsChanged();
    }
    bool GetSaturateShading() const { return m_bSaturateShading; }
    void SetSaturateShading(bool bSaturate)
    {
        m_bSaturateShading = bSaturate;
        MarkSettingsChanged();
    }
    bool GetSaturateTextures() const { return m_bSaturateTextures; }
    void SetSaturateTextures(bool bSaturate)
    {
        m_bSaturateTextures = bSaturate;
        MarkSettingsChanged();
    }
    const NiInternedString& GetDescriptorIdentifier() const { return m_kDescriptorIdentifier; }

    // The texture-kind table: map name and instance of the kind's texture, and its texture-transform constant
    // (name and index); null / false outside 0-15.
    static const char* GetTextureKindMapName(std::uint32_t uiKind);
    static std::uint32_t GetTextureKindInstance(std::uint32_t uiKind);
    static bool GetTextureKindTransform(std::uint32_t uiKind, const char*& pcConstant, std::uint32_t& uiIndex);

    // Assigns texture-coordinate outputs to texture slots: slots without a transform share one output per
    // distinct set (numbered in increasing set order), slots with one get their own, numbered after the shared
    // ones. Writes the output count and the outputs (source set, transform flag) into the vertex program
    // descriptor and each slot's output into the pixel program descriptor; the previous assignment is cleared.
    static void AssignTextureCoordinates(const std::uint32_t* puiSets, const bool* pbTransforms,
                                         std::uint32_t uiSlotCount, NiMaterialDescriptor& kVertexDescriptor,
                                         NiMaterialDescriptor& kPixelDescriptor);

    // Overrides of the framework.
    void AddDefaultFallbacks() override;
    bool BuildDescriptor(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin, const NiActiveProperties* pkState,
                         const NiEffectState* pkEffects, NiMaterialDescriptor& kDescriptor) override;
    NiGPUProgram* GeneratePixelProgram(const NiMaterialDescriptor& kDescriptor,
                                       NiTObjectSet<NiMaterialResource>& kUniforms) override;
    NiGPUProgram* GenerateVertexProgram(const NiMaterialDescriptor& kDescriptor,
                                        NiTObjectSet<NiMaterialResource>& kUniforms) override;
    // 0 with one pass planned; 4 for a descriptor of another material.
    std::uint32_t PlanPasses(const NiMaterialDescriptor& kDescriptor, NiRenderPassDescriptor* pkPasses,
                             std::uint32_t uiMaxPasses, std::uint32_t& uiPassCount) override;
    bool BindResource(NiShader* pkShader, NiShaderConstantMap* pkMap, NiMaterialResource* pkResource,
                      const NiMaterialDescriptor& kVertexDescriptor, const NiMaterialDescriptor& kPixelDescriptor,
                      const NiRenderPassDescriptor::ObjectOffsets& kObjectOffsets, std::uint32_t uiPass,
                      std::uint32_t uiProgramType) override;
    NiShader* CreateShader(const NiMaterialDescriptor& kDescriptor) override;
    bool SetupShaderDeclaration(NiShader* pkShader, const NiMaterialDescriptor& kDescriptor,
                                const NiRenderPassDescriptor* pkPasses, std::uint32_t uiPassCount) override;
    NiMaterialResource* AddPredefinedUniform(NiMaterialNode* pkNode, std::uint32_t uiID, std::uint32_t uiArgument,
                                             std::uint32_t uiCount, std::uint32_t uiExtra) override;

    // Light admission of BuildDescriptor: counts one light of the effect state into W1 (at most MAX_LIGHTS;
    // spot before point, since a spot light is a kind of point light; ambient and other lights are refused).
    static bool AdmitLight(const NiDynamicEffect* pkLight, NiMaterialDescriptor& kDescriptor);

    // Fallbacks (NiFragmentMaterial::ShaderFallbackFunc), registered by AddDefaultFallbacks in this order.
    static bool SplitPerPixelLights(const NiMaterialDescriptor& kDescriptor, std::uint32_t uiResult,
                                    std::uint32_t uiFailedPass, NiRenderPassDescriptor* pkPasses,
                                    std::uint32_t uiMaxPasses, std::uint32_t* puiPassCount, std::uint32_t* puiScratch);
    static bool SplitPerVertexLights(const NiMaterialDescriptor& kDescriptor, std::uint32_t uiResult,
                                     std::uint32_t uiFailedPass, NiRenderPassDescriptor* pkPasses,
                                     std::uint32_t uiMaxPasses, std::uint32_t* puiPassCount, std::uint32_t* puiScratch);
    static bool SplitAdditivePass(const NiMaterialDescriptor& kDescriptor, std::uint32_t uiResult,
                                  std::uint32_t uiFailedPass, NiRenderPassDescriptor* pkPasses,
                                  std::uint32_t uiMaxPasses, std::uint32_t* puiPassCount, std::uint32_t* puiScratch);
    static bool DropParallaxMap(const NiMaterialDescriptor& kDescriptor, std::uint32_t uiResult,
                                std::uint32_t uiFailedPass, NiRenderPassDescriptor* pkPasses, std::uint32_t uiMaxPasses,
                                std::uint32_t* puiPassCount, std::uint32_t* puiScratch);
    static bool DropParallaxThenSplitLights(const NiMaterialDescriptor& kDescriptor, std::uint32_t uiResult,
                                            std::uint32_t uiFailedPass, NiRenderPassDescriptor* pkPasses,
                                            std::uint32_t uiMaxPasses, std::uint32_t* puiPassCount,
                                            std::uint32_t* puiScratch);

    // Generation steps, in their fixed order. Each answers false when the program cannot be made.

    // Vertex program steps
    virtual bool AppendPositionTransform(ProgramContext& kContext, std::uint32_t uiSkinning,
                                         NiMaterialResource*& pkWorldPosition, NiMaterialResource*& pkWorldMatrix);
    virtual bool AppendNormalTransform(ProgramContext& kContext, std::uint32_t uiNormals,
                                       NiMaterialResource* pkWorldMatrix, NiMaterialResource*& pkWorldNormal,
                                       NiMaterialResource*& pkWorldBinormal, NiMaterialResource*& pkWorldTangent);
    virtual bool PostWorldTransformHook(ProgramContext& kContext, const NiMaterialDescriptor& kVertexDescriptor,
                                        NiMaterialResource* pkWorldPosition, NiMaterialResource* pkWorldNormal);
    virtual bool AppendProjection(ProgramContext& kContext, bool bFogNeedsViewPosition,
                                  NiMaterialResource* pkWorldPosition, NiMaterialResource*& pkProjectedPosition,
                                  NiMaterialResource*& pkViewPosition);
    virtual bool AppendViewVector(ProgramContext& kContext, NiMaterialResource* pkWorldPosition,
                                  NiMaterialResource* pkWorldNormal, NiMaterialResource* pkWorldBinormal,
                                  NiMaterialResource* pkWorldTangent, bool bTangentSpace,
                                  NiMaterialResource*& pkWorldView, NiMaterialResource*& pkTangentView);
    virtual bool AppendReflection(ProgramContext& kContext, NiMaterialResource* pkWorldNormal,
                                  NiMaterialResource* pkWorldView, NiMaterialResource*& pkReflection);
    virtual bool BuildTransformStage(ProgramContext& kContext, NiMaterialResource* pkProjectedOutput,
                                     const NiMaterialDescriptor& kVertexDescriptor, bool bNeedsViewVector,
                                     bool bFogNeedsViewPosition, NiMaterialResource*& pkWorldPosition,
                                     NiMaterialResource*& pkViewPosition, NiMaterialResource*& pkWorldNormal,
                                     NiMaterialResource*& pkWorldView);
    // (lights file) Material colours by specular, vertex-colour source and lighting mode.
    virtual bool AppendMaterialColors(ProgramContext& kContext, bool bSpecular, std::uint32_t uiVertexColorSource,
                                      std::uint32_t uiLightingMode, NiMaterialResource*& pkEmissive,
                                      NiMaterialResource*& pkDiffuse, NiMaterialResource*& pkAmbient,
                                      NiMaterialResource*& pkSpecular, NiMaterialResource*& pkSpecularPower,
                                      NiMaterialResource*& pkOpacity);
    virtual bool AppendVertexFog(ProgramContext& kContext, NiMaterialResource* pkViewPosition, std::uint32_t uiFog);
    // apkValues holds MAX_TEXCOORD_OUTPUTS entries.
    virtual bool BuildTexCoordOutputs(ProgramContext& kContext, const NiMaterialDescriptor& kVertexDescriptor,
                                      NiMaterialResource** apkValues, std::uint32_t& uiCount);
    virtual bool BuildProjectedTexCoordOutputs(ProgramContext& kContext, NiMaterialResource** apkValues,
                                               std::uint32_t uiCapacity, NiMaterialResource* pkWorldPosition,
                                               NiMaterialResource* pkWorldNormal, NiMaterialResource* pkReflection,
                                               std::uint32_t uiEnvironmentType, std::uint32_t uiProjLightCount,
                                               std::uint32_t uiProjLightPerspective, std::uint32_t uiProjShadowCount,
                                               std::uint32_t uiProjShadowPerspective, std::uint32_t& uiCount);
    virtual bool AppendProjectedTexCoords(ProgramContext& kContext, NiMaterialResource* pkWorldPosition,
                                          NiMaterialResource* pkWorldNormal, NiMaterialResource* pkReflection,
                                          std::uint32_t uiObjectKind, std::uint32_t uiMode, std::uint32_t uiIndex,
                                          NiMaterialResource*& pkValue);
    // Pixel program steps
    // apkTexCoords: the texture-coordinate inputs by output index (MAX_TEXCOORD_OUTPUTS); apkProjected: the
    // projected texture-coordinate inputs (PROJECTED_TEXCOORD_SLOTS, laid out as ProjectedTexCoord says).
    virtual bool BuildPreLightTextureStage(ProgramContext& kContext, const NiMaterialDescriptor& kPixelDescriptor,
                                           NiMaterialResource** apkTexCoords, NiMaterialResource** apkProjected,
                                           NiMaterialResource* pkWorldPosition, NiMaterialResource*& pkWorldNormal,
                                           NiMaterialResource* pkWorldBinormal, NiMaterialResource* pkWorldTangent,
                                           NiMaterialResource* pkTangentView, NiMaterialResource*& pkTextureColor,
                                           NiMaterialResource*& pkGloss, NiMaterialResource*& pkOpacity,
                                           std::uint32_t& uiTextureCount);
    // (lights file) The "ComputeShadingCoefficients" fragment.
    virtual bool AppendShadingCoefficients(ProgramContext& kContext, NiMaterialResource* pkEmissive,
                                           NiMaterialResource* pkDiffuse, NiMaterialResource* pkAmbient,
                                           NiMaterialResource* pkSpecular, NiMaterialResource* pkSpecularAccum,
                                           NiMaterialResource* pkDiffuseAccum, NiMaterialResource* pkAmbientAccum,
                                           NiMaterialResource*& pkDiffuseColor, NiMaterialResource*& pkSpecularColor);
    virtual bool BuildPostLightTextureStage(ProgramContext& kContext, const NiMaterialDescriptor& kPixelDescriptor,
                                            NiMaterialResource** apkTexCoords, NiMaterialResource** apkProjected,
                                            NiMaterialResource* pkWorldNormal, NiMaterialResource* pkWorldView,
                                            NiMaterialResource* pkGloss, NiMaterialResource*& pkDiffuse,
                                            NiMaterialResource*& pkSpecular, std::uint32_t& uiTextureCount);
    virtual bool AppendTextureTransform(ProgramContext& kContext, NiMaterialResource* pkInput,
                                        NiMaterialResource*& pkValue, const NiInternedString& kName,
                                        std::uint32_t uiNumber, bool bTransform);
    virtual bool AppendParallaxMap(ProgramContext& kContext, NiMaterialResource*& pkTexCoord,
                                   NiMaterialResource* pkTangentView);
    virtual bool AppendBaseMap(ProgramContext& kContext, NiMaterialResource* pkTexCoord, NiMaterialResource*& pkColor,
                               NiMaterialResource*& pkOpacity, bool bOpacityOnly);
    virtual bool AppendNormalMap(ProgramContext& kContext, NiMaterialResource* pkTexCoord, std::uint32_t uiType,
                                 NiMaterialResource*& pkWorldNormal, NiMaterialResource* pkWorldBinormal,
                                 NiMaterialResource* pkWorldTangent);
    virtual bool AppendDarkMap(ProgramContext& kContext, NiMaterialResource* pkTexCoord, NiMaterialResource*& pkColor);
    virtual bool AppendDetailMap(ProgramContext& kContext, NiMaterialResource* pkTexCoord,
                                 NiMaterialResource*& pkColor);
    virtual bool AppendGlossMap(ProgramContext& kContext, NiMaterialResource* pkTexCoord, NiMaterialResource*& pkGloss);
    virtual bool AppendBumpMap(ProgramContext& kContext, NiMaterialResource* pkTexCoord,
                               NiMaterialResource*& pkBumpOffset);
    virtual bool AppendGlowMap(ProgramContext& kContext, NiMaterialResource* pkTexCoord,
                               NiMaterialResource*& pkDiffuse);
    virtual bool CustomMapsHook(ProgramContext& kContext, const NiMaterialDescriptor& kPixelDescriptor,
                                std::uint32_t& uiTextureCount, NiMaterialResource** apkTexCoords,
                                NiMaterialResource*& pkColor, NiMaterialResource*& pkOpacity,
                                NiMaterialResource*& pkGloss);
    virtual bool AppendEnvironmentMap(ProgramContext& kContext, std::uint32_t uiType, NiMaterialResource* pkTexCoord,
                                      NiMaterialResource*& pkDiffuse, NiMaterialResource*& pkSpecular,
                                      NiMaterialResource* pkBumpOffset, NiMaterialResource* pkGloss);
    virtual bool AppendDecalMap(ProgramContext& kContext, NiMaterialResource* pkTexCoord, std::uint32_t uiIndex,
                                NiMaterialResource*& pkColor);
    virtual bool AppendProjectedLightMap(ProgramContext& kContext, NiMaterialResource* pkTexCoord,
                                         std::uint32_t uiIndex, bool bPerspective, bool bClipping,
                                         NiMaterialResource* pkWorldPosition, NiMaterialResource*& pkColor);
    virtual bool AppendProjectedShadowMap(ProgramContext& kContext, NiMaterialResource* pkTexCoord,
                                          std::uint32_t uiIndex, bool bPerspective, bool bClipping,
                                          NiMaterialResource* pkWorldPosition, NiMaterialResource*& pkColor);
    // (lights file) The light chain: point lights, then directional, then spot, each through AppendLight; the
    // accumulators are in/out (null: none yet).
    virtual bool AppendLights(ProgramContext& kContext, bool bSpecular, std::uint32_t uiPointLights,
                              std::uint32_t uiDirectionalLights, std::uint32_t uiSpotLights,
                              std::uint32_t uiShadowFlags, NiMaterialResource* pkWorldPosition,
                              NiMaterialResource* pkWorldNormal, NiMaterialResource* pkViewVector,
                              NiMaterialResource* pkSpecularPower, NiMaterialResource*& pkAmbientAccum,
                              NiMaterialResource*& pkDiffuseAccum, NiMaterialResource*& pkSpecularAccum);
    // (lights file) Hook for a shadow term of light number uiLightNumber; answers false.
    virtual bool ShadowHook(ProgramContext& kContext, std::uint32_t uiLightNumber, std::uint32_t uiLightType,
                            std::uint32_t uiIndex, NiMaterialResource* pkWorldPosition,
                            NiMaterialResource* pkWorldNormal, NiMaterialResource*& pkShadow);
    // (lights file) One "Light" fragment.
    virtual bool AppendLight(ProgramContext& kContext, std::uint32_t uiLightType, std::uint32_t uiIndex,
                             NiMaterialResource* pkWorldPosition, NiMaterialResource* pkWorldNormal,
                             NiMaterialResource* pkViewVector, NiMaterialResource* pkSpecularPower,
                             NiMaterialResource*& pkAmbientAccum, NiMaterialResource*& pkDiffuseAccum,
                             NiMaterialResource*& pkSpecularAccum, bool bSpecular, NiMaterialResource* pkShadow);
    virtual bool AppendPixelFog(ProgramContext& kContext, const NiMaterialDescriptor& kPixelDescriptor,
                                NiMaterialResource*& pkColor);
    // (values file) Typed value operations.
    virtual bool AppendNormalize(ProgramContext& kContext, NiMaterialResource*& pkValue);
    virtual bool AppendAdd(ProgramContext& kContext, NiMaterialResource* pkV1, NiMaterialResource* pkV2,
                           NiMaterialResource*& pkResult);
    virtual bool AppendMultiply(ProgramContext& kContext, NiMaterialResource* pkV1, NiMaterialResource* pkV2,
                                NiMaterialResource*& pkResult);
    virtual bool AppendMultiplyAdd(ProgramContext& kContext, NiMaterialResource* pkV1, NiMaterialResource* pkV2,
                                   NiMaterialResource* pkV3, NiMaterialResource*& pkResult);
    virtual bool AppendLerp(ProgramContext& kContext, NiMaterialResource* pkV1, NiMaterialResource* pkV2,
                            NiMaterialResource* pkAmount, NiMaterialResource*& pkResult);
    virtual bool AppendScale(ProgramContext& kContext, NiMaterialResource* pkVector, NiMaterialResource* pkScale,
                             NiMaterialResource*& pkResult);
    virtual bool AppendSaturate(ProgramContext& kContext, NiMaterialResource* pkValue, NiMaterialResource*& pkResult);
    virtual bool AppendMultiplyScalarSatAdd(ProgramContext& kContext, NiMaterialResource* pkV1,
                                            NiMaterialResource* pkV2, NiMaterialResource* pkScalar,
                                            NiMaterialResource*& pkResult);
    // Texture sampling (pixel program).
    virtual bool SampleNamedTexture(ProgramContext& kContext, const char* pcMapName, std::uint32_t uiInstance,
                                    std::uint32_t uiCombine, std::uint32_t uiSampleMode, NiMaterialResource* pkTexCoord,
                                    NiMaterialResource* pkBase, NiMaterialResource* pkScale,
                                    NiMaterialResource*& pkColor, NiMaterialResource*& pkOpacity);
    virtual bool SampleTextureKind(ProgramContext& kContext, std::uint32_t uiKind, std::uint32_t uiInstance,
                                   std::uint32_t uiCombine, std::uint32_t uiSampleMode, NiMaterialResource* pkTexCoord,
                                   NiMaterialResource* pkBase, NiMaterialResource* pkScale,
                                   NiMaterialResource*& pkColor, NiMaterialResource*& pkOpacity);
    // Layout of the projected texture-coordinate array of the pixel program steps: the environment map, then
    // projected lights 0-2, then projected shadows 0-2 (null where absent).
    enum ProjectedTexCoord : std::uint32_t
    {
        PROJECTED_ENVIRONMENT = 0,
        PROJECTED_LIGHT_0 = 1,
        PROJECTED_SHADOW_0 = 4,
        PROJECTED_TEXCOORD_SLOTS = 7,
    };

protected:
    // Helpers of the program generators; everything they make belongs to the context's graph.
    // Makes the graph on the program cache of the type and its four interface nodes; false without a cache.
    bool GenCreateContext(ProgramContext& kContext, std::uint32_t uiProgramType);
    // The program of that type for the descriptor: from the cache, or null when it failed before, or built with
    // GenBuildVertexGraph / GenBuildPixelGraph (a failure is remembered).
    NiGPUProgram* GenProgram(const NiMaterialDescriptor& kDescriptor, NiTObjectSet<NiMaterialResource>& kUniforms,
                             std::uint32_t uiProgramType);
    bool GenBuildVertexGraph(ProgramContext& kContext, const NiMaterialDescriptor& kVertexDescriptor);
    bool GenBuildPixelGraph(ProgramContext& kContext, const NiMaterialDescriptor& kPixelDescriptor);
    // Steps of GenBuildPixelGraph: the vector, material and texture-coordinate inputs, and the lit colours
    // combined with the texture colour. PixelGraphValues carries what one step hands the next.
    struct PixelGraphValues;
    bool GenPixelVectorInputs(ProgramContext& kContext, const NiMaterialDescriptor& kPixelDescriptor,
                              PixelGraphValues& kValues);
    bool GenPixelMaterialInputs(ProgramContext& kContext, const NiMaterialDescriptor& kPixelDescriptor,
                                PixelGraphValues& kValues);
    bool GenPixelTexCoordInputs(ProgramContext& kContext, const NiMaterialDescriptor& kPixelDescriptor,
                                PixelGraphValues& kValues);
    bool GenPixelShadedColors(ProgramContext& kContext, PixelGraphValues& kValues, NiMaterialResource*& pkDiffuseResult,
                              NiMaterialResource*& pkSpecularResult);
    // A fresh clone of the fragment, added to the graph; null when no library has it.
    NiMaterialNode* GenAddFragment(ProgramContext& kContext, const char* pcName);
    // A member of the program's input structure (the member already declared under the variable, if any).
    NiMaterialResource* GenAddInput(ProgramContext& kContext, const char* pcType, const char* pcSemantic,
                                    const char* pcLabel, const char* pcVariable);
    // A member of the output structure, fed by the value (a null type takes the value's type).
    NiMaterialResource* GenAddOutput(ProgramContext& kContext, NiMaterialResource* pkValue, const char* pcType,
                                     const char* pcSemantic, const char* pcLabel, const char* pcVariable);
    // The predefined uniform of the constant name (the one already declared with that count, if any).
    NiMaterialResource* GenAddPredefined(ProgramContext& kContext, const char* pcName, std::uint32_t uiCount = 1);
    NiMaterialResource* GenAddObject(ProgramContext& kContext, const char* pcName, std::uint32_t uiKind,
                                     std::uint32_t uiIndex, const char* pcPrefix);
    NiMaterialResource* GenAddStatic(ProgramContext& kContext, const char* pcType, const char* pcValue);
    // Links the value to the fragment input of that variable; false (the input stays unlinked) when either is
    // missing or the graph refuses the link.
    bool GenConnect(ProgramContext& kContext, NiMaterialResource* pkSource, const char* pcInput,
                    NiMaterialNode* pkNode);
    static NiMaterialResource* GenOutput(NiMaterialNode* pkNode, const char* pcOutput);
    // One input of a fragment added by GenAddLinkedFragment: the value and the fragment input it feeds.
    struct FragmentInput
    {
        NiMaterialResource* m_pkSource;
        const char* m_pcInput;
    };
    // Adds a fresh clone of the fragment, links the values to its inputs in order (a null value leaves its input
    // unlinked, as GenConnect does) and returns the named output; null when the fragment or the output is missing.
    NiMaterialResource* GenAddLinkedFragment(ProgramContext& kContext, const char* pcFragment,
                                             std::initializer_list<FragmentInput> kInputs, const char* pcOutput);
    // The texture-coordinate input that the texture slot of the kind reads; null when the kind is absent.
    static NiMaterialResource* GenTexCoordOfKind(const NiMaterialDescriptor& kPixelDescriptor, std::uint32_t uiKind,
                                                 NiMaterialResource** apkTexCoords);
    // "ClippingPlaneTest" of the world position against a projected map's clipping plane; its "Scalar".
    bool GenClippingTest(ProgramContext& kContext, NiMaterialResource* pkWorldPosition, std::uint32_t uiObjectKind,
                         const char* pcPrefix, std::uint32_t uiIndex, bool bInvert, NiMaterialResource*& pkScalar);

public:
    // End of pixel program steps
    virtual bool AppendSplitColorAndOpacity(ProgramContext& kContext, NiMaterialResource* pkColorAndOpacity,
                                            NiMaterialResource*& pkColor, NiMaterialResource*& pkOpacity);
    virtual bool AppendSplitRGBA(ProgramContext& kContext, NiMaterialResource* pkColorAndOpacity,
                                 NiMaterialResource*& pkRed, NiMaterialResource*& pkGreen, NiMaterialResource*& pkBlue,
                                 NiMaterialResource*& pkAlpha);
    virtual bool ConnectWithConversion(ProgramContext& kContext, NiMaterialResource* pkSource,
                                       NiMaterialResource* pkDestination);

protected:
    NiInternedString m_kDescriptorIdentifier;
    bool m_bForcePerPixelLighting = false;
    bool m_bSaturateShading = false;
    bool m_bSaturateTextures = false;
};

typedef NiRefPtr<NiStandardMaterial> NiStandardMaterialPtr;
