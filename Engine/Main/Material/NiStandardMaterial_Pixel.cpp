// NiStandardMaterial: pixel program generation.
#include "NiStandardMaterial.h"

#include "NiMaterialNodeGraph.h"
#include "NiMaterialResourceConsumerNode.h"
#include "NiMaterialResourceProducerNode.h"
#include "NiShaderConstantLookup.h"

#include <cstdio>

// Thin entry point for the pixel stage. GenProgram does the work, and its result goes straight
// back to the caller, so a null from there has to be handled by whoever asked for the program.
NiGPUProgram* NiStandardMaterial::GeneratePixelProgram(const NiMaterialDescriptor& kDescriptor,
                                                       NiTObjectSet<NiMaterialResource>& kUniforms)
{
    return GenProgram(kDescriptor, kUniforms, 1);
}

// Finds the coordinate a texture kind samples with, in two steps: kind to slot, then slot to
// output index. If a kind sits in slot 2 and that slot reads output 1, the result is
// apkTexCoords[1]. A missing kind or an index out of range gives null, which the sampling methods
// reject, so a bad descriptor ends the build.
NiMaterialResource* NiStandardMaterial::GenTexCoordOfKind(const NiMaterialDescriptor& kDescriptor, std::uint32_t uiKind,
                                                          NiMaterialResource** apkTexCoords)
{
    using Bits = NiStandardMaterialDescriptorBits;
    std::uint32_t uiSlot = 0;
    if (!apkTexCoords || !Bits::GetPixelTextureSlot(kDescriptor, uiKind, uiSlot) || uiSlot >= MAX_TEXTURE_SLOTS)
        return nullptr;
    const std::uint32_t uiOutput = Bits::Get(kDescriptor, Bits::PPTextureSlotOutput(uiSlot));
    return uiOutput < MAX_TEXCOORD_OUTPUTS ? apkTexCoords[uiOutput] : nullptr;
}

// What the steps of the pixel graph hand on to each other.
struct NiStandardMaterial::PixelGraphValues
{
    // Values the vertex program hands over.
    NiMaterialResource* pkWorldPosition = nullptr;
    // Starts as the interpolated normal. BuildPreLightTextureStage replaces it with the
    // normal-mapped one, and the lights and the environment map then read that result.
    NiMaterialResource* pkWorldNormal = nullptr;
    NiMaterialResource* pkWorldBinormal = nullptr;
    NiMaterialResource* pkWorldTangent = nullptr;
    NiMaterialResource* pkWorldView = nullptr;
    // View vector in tangent space, read by the parallax step; it stays null unless the descriptor
    // asks for a parallax map.
    NiMaterialResource* pkTangentView = nullptr;
    // Indexed by output index, not by texture slot, so several slots can share one entry. The
    // parallax step overwrites an entry in place.
    NiMaterialResource* apkTexCoords[MAX_TEXCOORD_OUTPUTS] = {};
    // Indexed by the PROJECTED_ constants. An entry stays null until GenPixelTexCoordInputs
    // declares an input for it.
    NiMaterialResource* apkProjected[PROJECTED_TEXCOORD_SLOTS] = {};

    std::uint32_t uiPointLights = 0;
    std::uint32_t uiSpotLights = 0;
    std::uint32_t uiDirectionalLights = 0;
    // Sum of the point, spot and directional counts. With per-vertex lighting, a non-zero sum is
    // what makes GenPixelMaterialInputs declare the ambient input.
    std::uint32_t uiPixelLights = 0;
    bool bLighting = false;
    bool bPerVertex = false;
    bool bSpecular = false;
    // Zero makes GenPixelShadedColors drop the diffuse and ambient light sums before shading.
    std::uint32_t uiLightingMode = 0;

    // Material colours, light sums and the vertex-lit colours.
    NiMaterialResource* pkEmissive = nullptr;
    NiMaterialResource* pkDiffuse = nullptr;
    NiMaterialResource* pkAmbient = nullptr;
    NiMaterialResource* pkSpecular = nullptr;
    NiMaterialResource* pkSpecularPower = nullptr;
    // Comes from the material colours or from the alpha of the vertex-lit input, is multiplied by
    // the base map's opacity, and ends as the alpha of the final colour. No lighting step sets it
    // for an unlit material.
    NiMaterialResource* pkOpacity = nullptr;
    NiMaterialResource* pkAmbientAccum = nullptr;
    NiMaterialResource* pkDiffuseAccum = nullptr;
    NiMaterialResource* pkSpecularAccum = nullptr;
    // Filled from the vertex program's lit colour when lighting is per vertex, and null otherwise.
    NiMaterialResource* pkVertexLitColor = nullptr;
    NiMaterialResource* pkVertexSpecular = nullptr;

    // Texture results.
    std::uint32_t uiTextureCount = 0;
    // Can still be null after the texture stage: a base map used for opacity alone contributes no
    // colour, and GenPixelShadedColors then falls back to the lit colour.
    NiMaterialResource* pkTextureColor = nullptr;
    // Weights both the specular light and the environment reflection. Null means that no gloss was
    // supplied, and both steps then go without the weighting.
    NiMaterialResource* pkGloss = nullptr;
};

// Builds the graph in a fixed order, passing handles along in kValues: inputs, textures that shape
// the surface, lights, shading, textures laid over the lit result, fog, output. Each step replaces
// handles that later steps read, so reordering them changes the image or leaves a step without its
// input. A false from a step abandons the build, with the nodes added so far left in the graph.
bool NiStandardMaterial::GenBuildPixelGraph(ProgramContext& kContext, const NiMaterialDescriptor& kDescriptor)
{
    GenAddInput(kContext, "float4", "Position", "World", "PosProjected");
    // The output is declared up front but connected last, once colour and opacity have been joined
    // into one value.
    NiMaterialResource* pkColorOutput = kContext.m_spOutputs->AddInputResource("float4", "Color", nullptr, "Color");

    PixelGraphValues kValues;
    if (!GenPixelVectorInputs(kContext, kDescriptor, kValues) ||
        !GenPixelMaterialInputs(kContext, kDescriptor, kValues) ||
        !GenPixelTexCoordInputs(kContext, kDescriptor, kValues))
        return false;

    // Has to run before AppendLights, because a normal map replaces pkWorldNormal here and the
    // lights must see the new normal.
    if (!BuildPreLightTextureStage(kContext, kDescriptor, kValues.apkTexCoords, kValues.apkProjected,
                                   kValues.pkWorldPosition, kValues.pkWorldNormal, kValues.pkWorldBinormal,
                                   kValues.pkWorldTangent, kValues.pkTangentView, kValues.pkTextureColor,
                                   kValues.pkGloss, kValues.pkOpacity, kValues.uiTextureCount))
        return false;

    using Bits = NiStandardMaterialDescriptorBits;
    // The three accumulators are the light sums that GenPixelShadedColors combines with the
    // material colours. pkAmbientAccum may already hold a starting value from
    // GenPixelMaterialInputs.
    if (!AppendLights(kContext, kValues.bSpecular, kValues.uiPointLights, kValues.uiDirectionalLights,
                      kValues.uiSpotLights, Bits::Get(kDescriptor, Bits::PP_SHADOW_FLAGS), kValues.pkWorldPosition,
                      kValues.pkWorldNormal, kValues.pkWorldView, kValues.pkSpecularPower, kValues.pkAmbientAccum,
                      kValues.pkDiffuseAccum, kValues.pkSpecularAccum))
        return false;

    NiMaterialResource* pkDiffuseResult = nullptr;
    // Stays null for an unlit material unless the environment map later puts a reflection into it.
    NiMaterialResource* pkSpecularResult = nullptr;
    if (!GenPixelShadedColors(kContext, kValues, pkDiffuseResult, pkSpecularResult))
        return false;

    // Works on the shaded results, so the reflection and the glow are not scaled by the lights or
    // by the texture colour.
    if (!BuildPostLightTextureStage(kContext, kDescriptor, kValues.apkTexCoords, kValues.apkProjected,
                                    kValues.pkWorldNormal, kValues.pkWorldView, kValues.pkGloss, pkDiffuseResult,
                                    pkSpecularResult, kValues.uiTextureCount))
        return false;

    NiMaterialResource* pkColor =
        GenAddLinkedFragment(kContext, "CompositeFinalRGBColor",
                             {{pkDiffuseResult, "DiffuseColor"}, {pkSpecularResult, "SpecularColor"}}, "OutputColor");
    // Fog is applied to the colour after diffuse and specular are joined, so highlights fade with
    // distance too. Opacity is added afterwards and is not fogged.
    if (!pkColor || !AppendPixelFog(kContext, kDescriptor, pkColor))
        return false;

    NiMaterialResource* pkFinalColor =
        GenAddLinkedFragment(kContext, "CompositeFinalRGBAColor",
                             {{pkColor, "FinalColor"}, {kValues.pkOpacity, "FinalOpacity"}}, "OutputColor");
    return pkFinalColor && kContext.m_spGraph->Connect(pkFinalColor, pkColorOutput);
}

// Declares an input for each vector the descriptor asks for and leaves the other handles null.
// These declarations have to agree with what the matching vertex program writes, since both stages
// share the interpolators.
bool NiStandardMaterial::GenPixelVectorInputs(ProgramContext& kContext, const NiMaterialDescriptor& kDescriptor,
                                              PixelGraphValues& kValues)
{
    using Bits = NiStandardMaterialDescriptorBits;
    if (Bits::IsSet(kDescriptor, Bits::PP_WORLD_POSITION))
        kValues.pkWorldPosition = GenAddInput(kContext, "float4", "TexCoord", nullptr, "WorldPos");
    // A request for the normal, binormal and tangent set implies the normal, so either flag
    // declares it, and it is declared once even when both are set.
    if (Bits::IsSet(kDescriptor, Bits::PP_WORLD_NORMAL) || Bits::IsSet(kDescriptor, Bits::PP_WORLD_NBT))
        kValues.pkWorldNormal = GenAddInput(kContext, "float3", "TexCoord", nullptr, "WorldNormal");
    if (Bits::IsSet(kDescriptor, Bits::PP_WORLD_NBT))
    {
        kValues.pkWorldBinormal = GenAddInput(kContext, "float3", "TexCoord", nullptr, "WorldBinormal");
        kValues.pkWorldTangent = GenAddInput(kContext, "float3", "TexCoord", nullptr, "WorldTangent");
    }
    if (Bits::IsSet(kDescriptor, Bits::PP_WORLD_VIEW))
        kValues.pkWorldView = GenAddInput(kContext, "float3", "TexCoord", nullptr, "WorldView");
    if (Bits::IsSet(kDescriptor, Bits::PP_PARALLAX_MAP))
        kValues.pkTangentView = GenAddInput(kContext, "float3", "TexCoord", nullptr, "TangentSpaceView");
    // Interpolating unit vectors across a triangle shortens them, so they are normalized again per
    // pixel. The list holds addresses so that AppendNormalize is given the fields of kValues and
    // not copies. World position is left out because its length carries meaning.
    for (NiMaterialResource** ppkVector : {&kValues.pkWorldNormal, &kValues.pkWorldBinormal, &kValues.pkWorldTangent,
                                           &kValues.pkWorldView, &kValues.pkTangentView})
    {
        if (*ppkVector && !AppendNormalize(kContext, *ppkVector))
            return false;
    }
    return true;
}

// Reads the lighting setup and then takes one of three paths: unlit keeps the colour handles null,
// per-pixel lighting fetches material colours to shade with, and per-vertex lighting receives
// colours that are already lit.
bool NiStandardMaterial::GenPixelMaterialInputs(ProgramContext& kContext, const NiMaterialDescriptor& kDescriptor,
                                                PixelGraphValues& kValues)
{
    using Bits = NiStandardMaterialDescriptorBits;
    kValues.uiPointLights = Bits::Get(kDescriptor, Bits::PP_POINT_LIGHTS);
    kValues.uiSpotLights = Bits::Get(kDescriptor, Bits::PP_SPOT_LIGHTS);
    kValues.uiDirectionalLights = Bits::Get(kDescriptor, Bits::PP_DIRECTIONAL_LIGHTS);
    kValues.uiPixelLights = kValues.uiPointLights + kValues.uiSpotLights + kValues.uiDirectionalLights;
    kValues.bLighting = Bits::IsSet(kDescriptor, Bits::PP_LIGHTING);
    kValues.bPerVertex = Bits::IsSet(kDescriptor, Bits::PP_PER_VERTEX_LIGHTING);
    kValues.bSpecular = Bits::IsSet(kDescriptor, Bits::PP_SPECULAR);
    kValues.uiLightingMode = Bits::Get(kDescriptor, Bits::PP_LIGHTING_MODE);
    // The counts and flags above are filled in before this exit because later steps read them for
    // unlit materials as well.
    if (!kValues.bLighting)
        return true;
    if (!kValues.bPerVertex)
    {
        // The scene's ambient light is the starting value of the ambient sum, which is then handed
        // to AppendLights.
        if (Bits::IsSet(kDescriptor, Bits::PP_PIXEL_LIGHTING))
            kValues.pkAmbientAccum = GenAddPredefined(kContext, "AmbientLight");
        return AppendMaterialColors(kContext, kValues.bSpecular, Bits::Get(kDescriptor, Bits::PP_VERTEX_COLOR_SOURCE),
                                    kValues.uiLightingMode, kValues.pkEmissive, kValues.pkDiffuse, kValues.pkAmbient,
                                    kValues.pkSpecular, kValues.pkSpecularPower, kValues.pkOpacity);
    }
    // One float4 carries two values: the lit colour in its first three components and the opacity
    // in the fourth. The split below gives each its own handle.
    NiMaterialResource* pkLit = GenAddInput(kContext, "float4", "TexCoord", nullptr, "DiffuseAccum");
    if (!AppendSplitColorAndOpacity(kContext, pkLit, kValues.pkVertexLitColor, kValues.pkOpacity))
        return false;
    if (kValues.uiPixelLights > 0)
        kValues.pkAmbientAccum = GenAddInput(kContext, "float4", "TexCoord", nullptr, "AmbientAccum");
    if (kValues.bSpecular)
        kValues.pkVertexSpecular = GenAddInput(kContext, "float3", "TexCoord", nullptr, "SpecularAccum");
    return true;
}

// Declares the plain UV inputs first and the projected ones directly after them, numbering both in
// one sequence. That numbering is the contract with the vertex program: a set skipped or added on
// one side shifts the ones after it.
bool NiStandardMaterial::GenPixelTexCoordInputs(ProgramContext& kContext, const NiMaterialDescriptor& kDescriptor,
                                                PixelGraphValues& kValues)
{
    using Bits = NiStandardMaterialDescriptorBits;
    // Texture-coordinate inputs, by the output index the texture slots read.
    const std::uint32_t uiSlots = Bits::CountPixelTextures(kDescriptor);
    // Checked before the loop because the count is used to walk the descriptor's slot fields.
    if (uiSlots > MAX_TEXTURE_SLOTS)
        return false;
    std::uint32_t uiInputCount = 0;
    for (std::uint32_t uiSlot = 0; uiSlot < uiSlots; ++uiSlot)
    {
        const std::uint32_t uiOutput = Bits::Get(kDescriptor, Bits::PPTextureSlotOutput(uiSlot));
        if (uiOutput >= MAX_TEXCOORD_OUTPUTS)
            return false;
        // Keeps the highest output index plus one, not the number of slots. Slots reading outputs
        // 0, 2 and 0 give 3, so sets 0 to 2 are declared, including set 1 that no slot reads, and
        // the first projected input gets number 3.
        if (uiOutput + 1 > uiInputCount)
            uiInputCount = uiOutput + 1;
    }
    for (std::uint32_t ui = 0; ui < uiInputCount; ++ui)
    {
        NiInternedString kName;
        GetUVSetName(kName, ui);
        kValues.apkTexCoords[ui] = GenAddInput(kContext, "float2", "TexCoord", nullptr, kName);
    }

    // Projected texture coordinates, in the order the vertex program writes them.
    std::uint32_t uiNextInput = uiInputCount;
    // Takes the next free set number and files the input under its PROJECTED_ index, so the order
    // of the calls below fixes the numbering. With two UV sets, an environment map and one
    // projected light, the environment gets set 2 and the light set 3.
    auto AddProjectedInput = [&](std::uint32_t uiSlot)
    {
        NiInternedString kName;
        GetUVSetName(kName, uiNextInput++);
        kValues.apkProjected[uiSlot] = GenAddInput(kContext, "float3", "TexCoord", nullptr, kName);
    };
    // With a normal map the environment coordinate depends on the per-pixel normal, so no input is
    // declared and BuildPostLightTextureStage computes the coordinate instead. The two conditions
    // have to stay in step.
    if (Bits::Get(kDescriptor, Bits::PP_ENVIRONMENT_MAP) != 0 && !Bits::IsSet(kDescriptor, Bits::PP_NORMAL_MAP))
        AddProjectedInput(PROJECTED_ENVIRONMENT);
    const std::uint32_t uiProjLights = Bits::Get(kDescriptor, Bits::PP_PROJ_LIGHT_COUNT);
    const std::uint32_t uiProjShadows = Bits::Get(kDescriptor, Bits::PP_PROJ_SHADOW_COUNT);
    // Rejects counts that would index past the light or shadow entries of apkProjected in the
    // loops below.
    if (uiProjLights > MAX_PROJECTED_MAPS || uiProjShadows > MAX_PROJECTED_MAPS)
        return false;
    for (std::uint32_t ui = 0; ui < uiProjLights; ++ui)
        AddProjectedInput(PROJECTED_LIGHT_0 + ui);
    for (std::uint32_t ui = 0; ui < uiProjShadows; ++ui)
        AddProjectedInput(PROJECTED_SHADOW_0 + ui);
    // UV sets and projected coordinates draw on the same limited number of outputs, so their total
    // is checked once both are known.
    return uiNextInput <= MAX_TEXCOORD_OUTPUTS;
}

// Joins lighting and texture colour. The lit colour comes from the light sums or straight from the
// vertex program, the texture colour multiplies it, and gloss weights the specular part. The
// caller must pass both results in as null, because an unlit material leaves pkSpecularResult
// untouched.
bool NiStandardMaterial::GenPixelShadedColors(ProgramContext& kContext, PixelGraphValues& kValues,
                                              NiMaterialResource*& pkDiffuseResult,
                                              NiMaterialResource*& pkSpecularResult)
{
    NiMaterialResource* pkDiffuseColor = nullptr;
    NiMaterialResource* pkSpecularColor = nullptr;
    if (kValues.bLighting && (!kValues.bPerVertex || kValues.uiPixelLights > 0))
    {
        // Mode 0 hides the diffuse and ambient sums from the shading step, while the specular sum
        // is still passed on.
        if (kValues.uiLightingMode == 0)
        {
            kValues.pkDiffuseAccum = nullptr;
            kValues.pkAmbientAccum = nullptr;
        }
        if (!AppendShadingCoefficients(kContext, kValues.pkEmissive, kValues.pkDiffuse, kValues.pkAmbient,
                                       kValues.pkSpecular, kValues.pkSpecularAccum, kValues.pkDiffuseAccum,
                                       kValues.pkAmbientAccum, pkDiffuseColor, pkSpecularColor))
            return false;
    }
    else if (kValues.bLighting)
    {
        pkDiffuseColor = kValues.pkVertexLitColor;
        pkSpecularColor = kValues.pkVertexSpecular;
    }

    // Light and texture multiply: a lit value of 0.5 and a texel of 0.8 give 0.4. When just one of
    // them exists it is used unchanged, so an unlit material shows its texture colour directly.
    if (pkDiffuseColor && kValues.pkTextureColor)
    {
        if (!AppendMultiply(kContext, pkDiffuseColor, kValues.pkTextureColor, pkDiffuseResult))
            return false;
        // Lit colours can exceed 1 when several lights add up, so the product is clamped when
        // texture results are to be saturated.
        if (m_bSaturateTextures && !AppendSaturate(kContext, pkDiffuseResult, pkDiffuseResult))
            return false;
    }
    else if (pkDiffuseColor)
    {
        pkDiffuseResult = pkDiffuseColor;
    }
    else if (kValues.pkTextureColor)
    {
        pkDiffuseResult = kValues.pkTextureColor;
    }
    else
    {
        // Neither lighting nor a texture gave a colour, for example when an unlit material's base
        // map is used for opacity alone. There is nothing to output, so the build fails.
        return false;
    }

    if (kValues.bLighting)
    {
        pkSpecularResult = pkSpecularColor;
        // Without a gloss value the specular colour assigned above passes through at full
        // strength.
        if (pkSpecularColor && kValues.pkGloss &&
            !AppendMultiply(kContext, pkSpecularColor, kValues.pkGloss, pkSpecularResult))
            return false;
    }
    return true;
}

// Adds the textures that define the surface before lighting. Work is done on local handles that
// are copied to the reference parameters at the end, so a failure leaves those unchanged; the
// exception is apkTexCoords, where the parallax step writes directly. uiTextureCount grows by one
// for each map applied.
bool NiStandardMaterial::BuildPreLightTextureStage(
    ProgramContext& kContext, const NiMaterialDescriptor& kDescriptor, NiMaterialResource** apkTexCoords,
    NiMaterialResource** apkProjected, NiMaterialResource* pkWorldPosition, NiMaterialResource*& pkWorldNormal,
    NiMaterialResource* pkWorldBinormal, NiMaterialResource* pkWorldTangent, NiMaterialResource* pkTangentView,
    NiMaterialResource*& pkTextureColor, NiMaterialResource*& pkGloss, NiMaterialResource*& pkOpacity,
    std::uint32_t& uiTextureCount)
{
    using Bits = NiStandardMaterialDescriptorBits;
    if (!apkTexCoords || !apkProjected)
        return false;
    // Null means that no texture has given a colour yet. The first map to supply one becomes the
    // colour as it is, and later maps combine with it.
    NiMaterialResource* pkColor = nullptr;
    NiMaterialResource* pkNormal = pkWorldNormal;
    NiMaterialResource* pkGlossValue = nullptr;
    NiMaterialResource* pkOpacityValue = pkOpacity;
    std::uint32_t uiCount = uiTextureCount;

    // Comes before the other maps because they must sample with the shifted coordinate; a map
    // sampled earlier would not line up with the relief.
    if (Bits::IsSet(kDescriptor, Bits::PP_PARALLAX_MAP))
    {
        // The offset coordinate replaces the input itself, so every texture reading that output is offset.
        std::uint32_t uiSlot = 0;
        if (!Bits::GetPixelTextureSlot(kDescriptor, TEXTURE_PARALLAX, uiSlot))
            return false;
        const std::uint32_t uiOutput = Bits::Get(kDescriptor, Bits::PPTextureSlotOutput(uiSlot));
        if (uiOutput >= MAX_TEXCOORD_OUTPUTS || !AppendParallaxMap(kContext, apkTexCoords[uiOutput], pkTangentView))
            return false;
        ++uiCount;
    }
    // Needs the binormal and tangent inputs, so a descriptor that sets the normal map flag without
    // PP_WORLD_NBT fails here.
    if (Bits::IsSet(kDescriptor, Bits::PP_NORMAL_MAP))
    {
        if (!AppendNormalMap(kContext, GenTexCoordOfKind(kDescriptor, TEXTURE_NORMAL, apkTexCoords),
                             Bits::Get(kDescriptor, Bits::PP_NORMAL_MAP_TYPE), pkNormal, pkWorldBinormal,
                             pkWorldTangent))
            return false;
        ++uiCount;
    }
    // The dark map and the projected lights are gathered before the base map, so the base colour
    // multiplies their sum. A dark texel of 0.3 plus a projected light of 0.2 gives 0.5, and a
    // base texel of 0.8 turns that into 0.4.
    if (Bits::IsSet(kDescriptor, Bits::PP_DARK_MAP))
    {
        if (!AppendDarkMap(kContext, GenTexCoordOfKind(kDescriptor, TEXTURE_DARK, apkTexCoords), pkColor))
            return false;
        ++uiCount;
    }
    const std::uint32_t uiProjLights = Bits::Get(kDescriptor, Bits::PP_PROJ_LIGHT_COUNT);
    for (std::uint32_t ui = 0; ui < uiProjLights && ui < MAX_PROJECTED_MAPS; ++ui)
    {
        // The perspective and clipping fields hold one bit per projected map. A perspective value
        // of 2, binary 10, makes map 0 plain and map 1 perspective.
        if (!AppendProjectedLightMap(kContext, apkProjected[PROJECTED_LIGHT_0 + ui], ui,
                                     ((Bits::Get(kDescriptor, Bits::PP_PROJ_LIGHT_PERSPECTIVE) >> ui) & 1u) != 0,
                                     ((Bits::Get(kDescriptor, Bits::PP_PROJ_LIGHT_CLIPPING) >> ui) & 1u) != 0,
                                     pkWorldPosition, pkColor))
            return false;
        ++uiCount;
    }
    if (Bits::IsSet(kDescriptor, Bits::PP_BASE_MAP))
    {
        if (!AppendBaseMap(kContext, GenTexCoordOfKind(kDescriptor, TEXTURE_BASE, apkTexCoords), pkColor,
                           pkOpacityValue, Bits::IsSet(kDescriptor, Bits::PP_BASE_OPACITY_ONLY)))
            return false;
        ++uiCount;
    }
    else if (!pkColor)
    {
        // White is neutral under multiplication, so a material without a base map, dark map or
        // projected light keeps its lit colour, and an unlit one comes out white.
        pkColor = GenAddStatic(kContext, "float3", "(1.0f, 1.0f, 1.0f)");
    }
    if (Bits::IsSet(kDescriptor, Bits::PP_DETAIL_MAP))
    {
        if (!AppendDetailMap(kContext, GenTexCoordOfKind(kDescriptor, TEXTURE_DETAIL, apkTexCoords), pkColor))
            return false;
        ++uiCount;
    }
    // Decals are blended in index order, so a decal with a higher index covers the lower ones
    // where it is opaque.
    const std::uint32_t uiDecals = Bits::Get(kDescriptor, Bits::PP_DECAL_COUNT);
    for (std::uint32_t ui = 0; ui < uiDecals && ui < MAX_DECALS; ++ui)
    {
        if (!AppendDecalMap(kContext, GenTexCoordOfKind(kDescriptor, TEXTURE_DECAL_0 + ui, apkTexCoords), ui, pkColor))
            return false;
        ++uiCount;
    }
    // Extension point between the decals and the projected shadows. It receives the running
    // colour, opacity, gloss and count by reference, so maps added here still go through the
    // shadow step below.
    if (!CustomMapsHook(kContext, kDescriptor, uiCount, apkTexCoords, pkColor, pkOpacityValue, pkGlossValue))
        return false;
    // Shadows follow the decals and custom maps so that those are shadowed together with the base
    // colour.
    const std::uint32_t uiProjShadows = Bits::Get(kDescriptor, Bits::PP_PROJ_SHADOW_COUNT);
    for (std::uint32_t ui = 0; ui < uiProjShadows && ui < MAX_PROJECTED_MAPS; ++ui)
    {
        if (!AppendProjectedShadowMap(kContext, apkProjected[PROJECTED_SHADOW_0 + ui], ui,
                                      ((Bits::Get(kDescriptor, Bits::PP_PROJ_SHADOW_PERSPECTIVE) >> ui) & 1u) != 0,
                                      ((Bits::Get(kDescriptor, Bits::PP_PROJ_SHADOW_CLIPPING) >> ui) & 1u) != 0,
                                      pkWorldPosition, pkColor))
            return false;
        ++uiCount;
    }
    if (Bits::IsSet(kDescriptor, Bits::PP_GLOSS_MAP))
    {
        if (!AppendGlossMap(kContext, GenTexCoordOfKind(kDescriptor, TEXTURE_GLOSS, apkTexCoords), pkGlossValue))
            return false;
        ++uiCount;
    }

    // Results are handed back only after the whole stage has succeeded.
    pkWorldNormal = pkNormal;
    pkTextureColor = pkColor;
    pkGloss = pkGlossValue;
    pkOpacity = pkOpacityValue;
    uiTextureCount = uiCount;
    return true;
}

// Adds the bump, environment and glow maps to the shaded colours. As in the stage before lighting,
// the reference parameters are written only on success. The bump map has to come first, because
// its offset shifts the environment coordinate.
bool NiStandardMaterial::BuildPostLightTextureStage(ProgramContext& kContext, const NiMaterialDescriptor& kDescriptor,
                                                    NiMaterialResource** apkTexCoords,
                                                    NiMaterialResource** apkProjected,
                                                    NiMaterialResource* pkWorldNormal, NiMaterialResource* pkWorldView,
                                                    NiMaterialResource* pkGloss, NiMaterialResource*& pkDiffuse,
                                                    NiMaterialResource*& pkSpecular, std::uint32_t& uiTextureCount)
{
    using Bits = NiStandardMaterialDescriptorBits;
    if (!apkTexCoords || !apkProjected)
        return false;
    NiMaterialResource* pkDiffuseValue = pkDiffuse;
    NiMaterialResource* pkSpecularValue = pkSpecular;
    std::uint32_t uiCount = uiTextureCount;

    // Stays null without a bump map, and AppendEnvironmentMap then samples with the unshifted
    // coordinate.
    NiMaterialResource* pkBumpOffset = nullptr;
    if (Bits::IsSet(kDescriptor, Bits::PP_BUMP_MAP))
    {
        if (!AppendBumpMap(kContext, GenTexCoordOfKind(kDescriptor, TEXTURE_BUMP, apkTexCoords), pkBumpOffset))
            return false;
        ++uiCount;
    }

    const std::uint32_t uiEnvironment = Bits::Get(kDescriptor, Bits::PP_ENVIRONMENT_MAP);
    if (uiEnvironment != 0)
    {
        NiMaterialResource* pkTexCoord = nullptr;
        // The test looks for the node that AppendNormalMap adds, by its name, so renaming that
        // fragment would send normal-mapped materials down the other branch, where no projected
        // input was declared.
        if (pkWorldNormal && kContext.m_spGraph->FindNodeByName("CalculateNormalFromColor"))
        {
            // The normal map changed the normal, so the coordinate is computed here from the new one.
            NiMaterialResource* pkReflection = nullptr;
            // Types 3 and 5 look up the map by reflection vector, which needs the view vector as
            // well as the normal. For the other types pkReflection stays null.
            if ((uiEnvironment == 3 || uiEnvironment == 5) &&
                !AppendReflection(kContext, pkWorldNormal, pkWorldView, pkReflection))
                return false;
            if (!AppendProjectedTexCoords(kContext, nullptr, pkWorldNormal, pkReflection,
                                          NiShaderConstantLookup::OBJECT_ENVIRONMENT_MAP, uiEnvironment, 0, pkTexCoord))
                return false;
        }
        else
        {
            pkTexCoord = apkProjected[PROJECTED_ENVIRONMENT];
        }
        if (!AppendEnvironmentMap(kContext, uiEnvironment, pkTexCoord, pkDiffuseValue, pkSpecularValue, pkBumpOffset,
                                  pkGloss))
            return false;
        ++uiCount;
    }

    if (Bits::IsSet(kDescriptor, Bits::PP_GLOW_MAP))
    {
        // Glow adds to the diffuse result after lighting, so it stays visible where no light
        // reaches the surface.
        if (!AppendGlowMap(kContext, GenTexCoordOfKind(kDescriptor, TEXTURE_GLOW, apkTexCoords), pkDiffuseValue))
            return false;
        ++uiCount;
    }

    pkDiffuse = pkDiffuseValue;
    pkSpecular = pkSpecularValue;
    uiTextureCount = uiCount;
    return true;
}

// Samples a height with the original coordinate, turns it into a shifted coordinate along the view
// direction, and stores that back through pkTexCoord. The caller passes the array entry itself,
// which is how the maps that share it pick up the shift.
bool NiStandardMaterial::AppendParallaxMap(ProgramContext& kContext, NiMaterialResource*& pkTexCoord,
                                           NiMaterialResource* pkTangentView)
{
    NiMaterialResource* pkHeight = nullptr;
    NiMaterialResource* pkUnused = nullptr;
    if (!SampleTextureKind(kContext, TEXTURE_PARALLAX, 0, COMBINE_MULTIPLY, SAMPLE_RGB, pkTexCoord, nullptr, nullptr,
                           pkHeight, pkUnused))
        return false;
    NiMaterialResource* pkResult = GenAddLinkedFragment(kContext, "CalculateParallaxOffset",
                                                        {{pkTexCoord, "TexCoord"},
                                                         {pkHeight, "Height"},
                                                         {GenAddPredefined(kContext, "ParallaxOffset"), "OffsetScale"},
                                                         {pkTangentView, "TangentSpaceEyeVec"}},
                                                        "ParallaxOffsetUV");
    if (!pkResult)
        return false;
    pkTexCoord = pkResult;
    return true;
}

// Multiplies the base texture into the colour and its alpha into the opacity. Both references are
// written at the end, so a failure changes neither.
bool NiStandardMaterial::AppendBaseMap(ProgramContext& kContext, NiMaterialResource* pkTexCoord,
                                       NiMaterialResource*& pkColor, NiMaterialResource*& pkOpacity, bool bOpacityOnly)
{
    // Starts as the old colour because sampling for opacity alone never writes its colour
    // argument; without this the colour gathered so far would be lost.
    NiMaterialResource* pkNewColor = pkColor;
    NiMaterialResource* pkSampleOpacity = nullptr;
    if (!SampleTextureKind(kContext, TEXTURE_BASE, 0, COMBINE_MULTIPLY,
                           bOpacityOnly ? SAMPLE_OPACITY_ONLY : SAMPLE_RGBA, pkTexCoord, pkColor, nullptr, pkNewColor,
                           pkSampleOpacity))
        return false;
    NiMaterialResource* pkNewOpacity = pkOpacity;
    if (pkSampleOpacity && !AppendMultiply(kContext, pkOpacity, pkSampleOpacity, pkNewOpacity))
        return false;
    pkColor = pkNewColor;
    pkOpacity = pkNewOpacity;
    return true;
}

// Samples the map, decodes it with the tangent frame and puts the new world normal in place of the
// old. It wires the nodes by hand because the texel is a direction for the decode fragment and not
// a colour to combine.
bool NiStandardMaterial::AppendNormalMap(ProgramContext& kContext, NiMaterialResource* pkTexCoord, std::uint32_t uiType,
                                         NiMaterialResource*& pkWorldNormal, NiMaterialResource* pkWorldBinormal,
                                         NiMaterialResource* pkWorldTangent)
{
    if (!pkTexCoord || !pkWorldNormal || !pkWorldBinormal || !pkWorldTangent)
        return false;
    NiMaterialResource* pkSampler = AddTextureSampler(kContext, "Normal", 0);
    NiMaterialNode* pkSample = GenAddFragment(kContext, "TextureRGBASample");
    NiMaterialNode* pkDecode = GenAddFragment(kContext, "CalculateNormalFromColor");
    if (!pkSampler || !pkSample || !pkDecode)
        return false;
    GenConnect(kContext, pkTexCoord, "TexCoord", pkSample);
    GenConnect(kContext, pkSampler, "Sampler", pkSample);
    GenConnect(kContext, GenAddStatic(kContext, "bool", "(false)"), "Saturate", pkSample);

    char acType[16];
    // The type becomes a constant in the shader text, so 1 is written as "(1)". The largest 32-bit
    // value has ten digits, which with two brackets and the terminator takes 13 of the 16
    // characters.
    std::snprintf(acType, sizeof(acType), "(%u)", uiType);
    GenConnect(kContext, GenOutput(pkSample, "ColorOut"), "NormalMap", pkDecode);
    GenConnect(kContext, pkWorldNormal, "WorldNormalIn", pkDecode);
    GenConnect(kContext, pkWorldBinormal, "WorldBinormalIn", pkDecode);
    GenConnect(kContext, pkWorldTangent, "WorldTangentIn", pkDecode);
    GenConnect(kContext, GenAddStatic(kContext, "int", acType), "NormalMapType", pkDecode);
    NiMaterialResource* pkNormal = GenOutput(pkDecode, "WorldNormalOut");
    if (!pkNormal)
        return false;
    pkWorldNormal = pkNormal;
    return true;
}

// In the stage before lighting this runs while the colour is still null, so the sample itself
// becomes the colour and the combine mode is not reached.
bool NiStandardMaterial::AppendDarkMap(ProgramContext& kContext, NiMaterialResource* pkTexCoord,
                                       NiMaterialResource*& pkColor)
{
    NiMaterialResource* pkUnused = nullptr;
    return SampleTextureKind(kContext, TEXTURE_DARK, 0, COMBINE_ADD, SAMPLE_RGB, pkTexCoord, pkColor, nullptr, pkColor,
                             pkUnused);
}

bool NiStandardMaterial::AppendDetailMap(ProgramContext& kContext, NiMaterialResource* pkTexCoord,
                                         NiMaterialResource*& pkColor)
{
    NiMaterialResource* pkUnused = nullptr;
    return SampleTextureKind(kContext, TEXTURE_DETAIL, 0, COMBINE_MULTIPLY, SAMPLE_RGB, pkTexCoord, pkColor,
                             GenAddStatic(kContext, "float", "(2.0)"), pkColor, pkUnused);
}

// If a custom map has already set a gloss value, this sample multiplies it; otherwise the sample
// becomes the gloss value.
bool NiStandardMaterial::AppendGlossMap(ProgramContext& kContext, NiMaterialResource* pkTexCoord,
                                        NiMaterialResource*& pkGloss)
{
    NiMaterialResource* pkUnused = nullptr;
    return SampleTextureKind(kContext, TEXTURE_GLOSS, 0, COMBINE_MULTIPLY, SAMPLE_RGB, pkTexCoord, pkGloss, nullptr,
                             pkGloss, pkUnused);
}

// The sample is an offset and not a colour. BumpMatrix transforms it into the shift that
// AppendEnvironmentMap adds to its coordinate, and the surface colour is not touched.
bool NiStandardMaterial::AppendBumpMap(ProgramContext& kContext, NiMaterialResource* pkTexCoord,
                                       NiMaterialResource*& pkBumpOffset)
{
    NiMaterialResource* pkDuDv = nullptr;
    NiMaterialResource* pkUnused = nullptr;
    if (!SampleTextureKind(kContext, TEXTURE_BUMP, 0, COMBINE_MULTIPLY, SAMPLE_RGB, pkTexCoord, nullptr, nullptr,
                           pkDuDv, pkUnused))
        return false;
    NiMaterialResource* pkResult = GenAddLinkedFragment(
        kContext, "CalculateBumpOffset", {{pkDuDv, "DuDv"}, {GenAddPredefined(kContext, "BumpMatrix"), "BumpMatrix"}},
        "BumpOffset");
    if (!pkResult)
        return false;
    pkBumpOffset = pkResult;
    return true;
}

bool NiStandardMaterial::AppendGlowMap(ProgramContext& kContext, NiMaterialResource* pkTexCoord,
                                       NiMaterialResource*& pkDiffuse)
{
    NiMaterialResource* pkUnused = nullptr;
    return SampleTextureKind(kContext, TEXTURE_GLOW, 0, COMBINE_ADD, SAMPLE_RGB, pkTexCoord, pkDiffuse, nullptr,
                             pkDiffuse, pkUnused);
}

// This version adds no maps and reports success, leaving the arguments as they were. A replacement
// that returns false would abort the whole pixel program.
bool NiStandardMaterial::CustomMapsHook(ProgramContext&, const NiMaterialDescriptor&, std::uint32_t&,
                                        NiMaterialResource**, NiMaterialResource*&, NiMaterialResource*&,
                                        NiMaterialResource*&)
{
    return true;
}

// Picks the sampling fragment from the map type, shifts the coordinate when there is a bump
// offset, and adds the reflection to the specular colour. Type 0 means no map and is filtered out
// by the caller; here it fails like any unknown type.
bool NiStandardMaterial::AppendEnvironmentMap(ProgramContext& kContext, std::uint32_t uiType,
                                              NiMaterialResource* pkTexCoord, NiMaterialResource*&,
                                              NiMaterialResource*& pkSpecular, NiMaterialResource* pkBumpOffset,
                                              NiMaterialResource* pkGloss)
{
    std::uint32_t uiMode = 0;
    switch (uiType)
    {
    case 1:
    case 3:
        uiMode = SAMPLE_RGB;
        break;
    case 2:
        uiMode = SAMPLE_PROJECTED;
        break;
    case 4:
    case 5:
        uiMode = SAMPLE_CUBE;
        break;
    default:
        return false;
    }
    if (!pkTexCoord)
        return false;

    NiMaterialResource* pkCoordinate = pkTexCoord;
    if (pkBumpOffset)
    {
        const char* pcOffset = nullptr;
        // The shift fragment has to match the size of the coordinate, which depends on where it
        // came from: the interpolated input is a float3, while a computed one has the type its
        // node gives it. A type outside these three fails the build.
        if (pkCoordinate->GetType() == "float2")
            pcOffset = "OffsetUVFloat2";
        else if (pkCoordinate->GetType() == "float3")
            pcOffset = "OffsetUVFloat3";
        else if (pkCoordinate->GetType() == "float4")
            pcOffset = "OffsetUVFloat4";
        pkCoordinate = pcOffset ? GenAddLinkedFragment(kContext, pcOffset,
                                                       {{pkCoordinate, "TexCoordIn"}, {pkBumpOffset, "TexCoordOffset"}},
                                                       "TexCoordOut")
                                : nullptr;
        if (!pkCoordinate)
            return false;
    }

    // The reflection, weighted by the gloss value, adds to the specular result.
    NiMaterialResource* pkReflected = nullptr;
    NiMaterialResource* pkUnused = nullptr;
    // Gloss is passed as the base colour, so the multiply mode does the weighting: a reflection of
    // 0.8 with gloss 0.5 gives 0.4, and a specular value of 0.3 then rises to 0.7. With a null
    // gloss the reflection is used in full.
    if (!SampleNamedTexture(kContext, "EnvironmentMap", 0, COMBINE_MULTIPLY, uiMode, pkCoordinate, pkGloss, nullptr,
                            pkReflected, pkUnused))
        return false;
    NiMaterialResource* pkResult = nullptr;
    if (!AppendAdd(kContext, pkSpecular, pkReflected, pkResult))
        return false;
    if (m_bSaturateTextures && !AppendSaturate(kContext, pkResult, pkResult))
        return false;
    pkSpecular = pkResult;
    return true;
}

// Blends the decal over the colour using the decal's own alpha as the weight, which is why it must
// be sampled as RGBA; the RGB modes yield no opacity to blend with.
bool NiStandardMaterial::AppendDecalMap(ProgramContext& kContext, NiMaterialResource* pkTexCoord, std::uint32_t uiIndex,
                                        NiMaterialResource*& pkColor)
{
    if (uiIndex >= MAX_DECALS)
        return false;
    NiMaterialResource* pkUnused = nullptr;
    return SampleTextureKind(kContext, TEXTURE_DECAL_0 + uiIndex, uiIndex, COMBINE_LERP, SAMPLE_RGBA, pkTexCoord,
                             pkColor, nullptr, pkColor, pkUnused);
}

// Builds a factor from the pixel's side of a projector's clipping plane. World position is
// required, so a descriptor that turns on clipping must also request PP_WORLD_POSITION. pkScalar
// is written only on success.
bool NiStandardMaterial::GenClippingTest(ProgramContext& kContext, NiMaterialResource* pkWorldPosition,
                                         std::uint32_t uiObjectKind, const char* pcPrefix, std::uint32_t uiIndex,
                                         bool bInvert, NiMaterialResource*& pkScalar)
{
    if (!pkWorldPosition)
        return false;
    NiMaterialResource* pkResult = GenAddLinkedFragment(
        kContext, "ClippingPlaneTest",
        {{pkWorldPosition, "WorldPos"},
         {GenAddObject(kContext, "WorldClippingPlane", uiObjectKind, uiIndex, pcPrefix), "WorldClipPlane"},
         {bInvert ? GenAddStatic(kContext, "bool", "(true)") : nullptr, "InvertClip"}},
        "Scalar");
    if (!pkResult)
        return false;
    pkScalar = pkResult;
    return true;
}

// Without clipping pkClip stays null and SampleNamedTexture skips the scaling, so the projected
// light adds at full strength on both sides of the plane.
bool NiStandardMaterial::AppendProjectedLightMap(ProgramContext& kContext, NiMaterialResource* pkTexCoord,
                                                 std::uint32_t uiIndex, bool bPerspective, bool bClipping,
                                                 NiMaterialResource* pkWorldPosition, NiMaterialResource*& pkColor)
{
    NiMaterialResource* pkClip = nullptr;
    if (bClipping && !GenClippingTest(kContext, pkWorldPosition, NiShaderConstantLookup::OBJECT_PROJECTED_LIGHT_MAP,
                                      "ProjLightMap", uiIndex, false, pkClip))
        return false;
    // The sample, scaled by the clipping result, adds to the colour.
    NiMaterialResource* pkUnused = nullptr;
    return SampleNamedTexture(kContext, "ProjectedLight", uiIndex, COMBINE_ADD,
                              bPerspective ? SAMPLE_PROJECTED : SAMPLE_RGB, pkTexCoord, pkColor, pkClip, pkColor,
                              pkUnused);
}

// Wires its sampler by hand because the shadow is combined through AppendMultiplyScalarSatAdd,
// which SampleNamedTexture does not offer.
bool NiStandardMaterial::AppendProjectedShadowMap(ProgramContext& kContext, NiMaterialResource* pkTexCoord,
                                                  std::uint32_t uiIndex, bool bPerspective, bool bClipping,
                                                  NiMaterialResource* pkWorldPosition, NiMaterialResource*& pkColor)
{
    if (!pkTexCoord)
        return false;
    NiMaterialResource* pkSampler = AddTextureSampler(kContext, "ProjectedShadow", uiIndex);
    NiMaterialNode* pkSample = GenAddFragment(kContext, bPerspective ? "TextureRGBProjectSample" : "TextureRGBSample");
    if (!pkSampler || !pkSample)
        return false;
    GenConnect(kContext, pkTexCoord, "TexCoord", pkSample);
    GenConnect(kContext, pkSampler, "Sampler", pkSample);
    NiMaterialResource* pkClip = nullptr;
    // Asks for the inverted test, unlike the projected light, because here the scalar goes into
    // the shadow factor that multiplies the colour instead of scaling a sample that is added.
    if (bClipping && !GenClippingTest(kContext, pkWorldPosition, NiShaderConstantLookup::OBJECT_PROJECTED_SHADOW_MAP,
                                      "ProjShadowMap", uiIndex, true, pkClip))
        return false;
    NiMaterialResource* pkResult = nullptr;
    if (!AppendMultiplyScalarSatAdd(kContext, pkColor, GenOutput(pkSample, "ColorOut"), pkClip, pkResult))
        return false;
    pkColor = pkResult;
    return true;
}

// Blends the colour towards the fog colour by the interpolated fog depth. Returning true with
// pkColor unchanged means that no fog is needed in the program and is not a failure.
bool NiStandardMaterial::AppendPixelFog(ProgramContext& kContext, const NiMaterialDescriptor& kDescriptor,
                                        NiMaterialResource*& pkColor)
{
    using Bits = NiStandardMaterialDescriptorBits;
    // Below pixel shader 3.0 the device applies fog after the pixel program.
    NiGPUProgramCache* pkCache = kContext.m_spGraph ? kContext.m_spGraph->GetProgramCache() : nullptr;
    // A missing program cache counts as a profile below 3.0. This test comes before the
    // descriptor's fog flag, so on such a device the flag adds nothing to the pixel program.
    if (kContext.m_spGraph && kContext.m_spGraph->GetPlatform() == "DX9" &&
        (!pkCache || pkCache->GetProfile() != "ps_3_0"))
        return true;
    if (!Bits::IsSet(kDescriptor, Bits::PP_FOG))
        return true;
    if (!pkColor)
        return false;
    NiMaterialResource* pkResult =
        GenAddLinkedFragment(kContext, "ApplyFog",
                             {{GenAddInput(kContext, "float", "Fog", nullptr, "FogDepth"), "FogAmount"},
                              {pkColor, "UnfoggedColor"},
                              {GenAddPredefined(kContext, "FogColor"), "FogColor"}},
                             "FoggedColor");
    if (!pkResult)
        return false;
    pkColor = pkResult;
    return true;
}

// Shared core of the texture steps: sample, split off the opacity, scale, combine with pkBase,
// clamp. The outputs are written last and pkBase is taken by value, so callers can pass one handle
// as both base and result.
bool NiStandardMaterial::SampleNamedTexture(ProgramContext& kContext, const char* pcMapName, std::uint32_t uiInstance,
                                            std::uint32_t uiCombine, std::uint32_t uiSampleMode,
                                            NiMaterialResource* pkTexCoord, NiMaterialResource* pkBase,
                                            NiMaterialResource* pkScale, NiMaterialResource*& pkColor,
                                            NiMaterialResource*& pkOpacity)
{
    // Indexed directly by the sample mode, so the order must follow the SAMPLE_ constants.
    // Sampling for opacity alone uses the RGBA fragment too, since the alpha has to be fetched
    // before it can be split off.
    static const char* const s_apcFragments[] = {"TextureRGBASample", "TextureRGBSample", "TextureRGBProjectSample",
                                                 "TextureRGBCubeSample", "TextureRGBASample"};
    if (!pcMapName || !pkTexCoord || uiSampleMode > SAMPLE_OPACITY_ONLY)
        return false;
    NiMaterialResource* pkSampler = AddTextureSampler(kContext, pcMapName, uiInstance);
    NiMaterialNode* pkSample = GenAddFragment(kContext, s_apcFragments[uiSampleMode]);
    if (!pkSampler || !pkSample)
        return false;
    GenConnect(kContext, pkTexCoord, "TexCoord", pkSample);
    GenConnect(kContext, pkSampler, "Sampler", pkSample);
    GenConnect(kContext, GenAddStatic(kContext, "bool", "(false)"), "Saturate", pkSample);
    NiMaterialResource* pkSampled = GenOutput(pkSample, "ColorOut");
    if (!pkSampled)
        return false;

    NiMaterialResource* pkSampleColor = pkSampled;
    NiMaterialResource* pkSampleOpacity = nullptr;
    // The split applies to float4 results; the other modes leave pkSampleOpacity null and use the
    // sample directly as the colour.
    if ((uiSampleMode == SAMPLE_RGBA || uiSampleMode == SAMPLE_OPACITY_ONLY) && pkSampled->GetType() == "float4" &&
        !AppendSplitColorAndOpacity(kContext, pkSampled, pkSampleColor, pkSampleOpacity))
        return false;
    if (uiSampleMode == SAMPLE_OPACITY_ONLY)
    {
        // Leaves before scaling and combining and does not touch pkColor, so the caller's colour
        // handle keeps its value.
        pkOpacity = pkSampleOpacity;
        return true;
    }

    NiMaterialResource* pkResult = pkSampleColor;
    // The scale acts on the sample alone. Applied after the combine it would change the base
    // colour as well.
    if (pkScale && !AppendScale(kContext, pkSampleColor, pkScale, pkResult))
        return false;
    // Without a base there is nothing to combine with, so the scaled sample is returned as it is
    // and the clamp below is skipped.
    if (pkBase)
    {
        NiMaterialResource* pkCombined = nullptr;
        bool bCombined = false;
        switch (uiCombine)
        {
        case COMBINE_MULTIPLY:
            bCombined = AppendMultiply(kContext, pkBase, pkResult, pkCombined);
            break;
        case COMBINE_ADD:
            bCombined = AppendAdd(kContext, pkBase, pkResult, pkCombined);
            break;
        case COMBINE_LERP:
            // The sample's own opacity is the blend weight, so 0 keeps the base and 1 replaces it
            // with the sample.
            bCombined = AppendLerp(kContext, pkBase, pkResult, pkSampleOpacity, pkCombined);
            break;
        default:
            break;
        }
        // An unknown combine mode leaves bCombined false and fails here too, so it cannot silently
        // drop the base colour.
        if (!bCombined)
            return false;
        if (m_bSaturateTextures && !AppendSaturate(kContext, pkCombined, pkCombined))
            return false;
        pkResult = pkCombined;
    }
    pkColor = pkResult;
    // Overwrites the caller's handle even when the mode yields no opacity, so an opacity that must
    // survive has to be kept in a separate variable, as AppendBaseMap does.
    pkOpacity = pkSampleOpacity;
    return true;
}

bool NiStandardMaterial::SampleTextureKind(ProgramContext& kContext, std::uint32_t uiKind, std::uint32_t,
                                           std::uint32_t uiCombine, std::uint32_t uiSampleMode,
                                           NiMaterialResource* pkTexCoord, NiMaterialResource* pkBase,
                                           NiMaterialResource* pkScale, NiMaterialResource*& pkColor,
                                           NiMaterialResource*& pkOpacity)
{
    // Keeps the kind within the range of the lookups below. AppendDecalMap computes its kind by
    // adding an index to TEXTURE_DECAL_0, so the value is not always a named constant.
    if (uiKind >= TEXTURE_KIND_COUNT)
        return false;
    // The kind's own table entry names the map and its instance (decals and shader maps carry their index).
    return SampleNamedTexture(kContext, GetTextureKindMapName(uiKind), GetTextureKindInstance(uiKind), uiCombine,
                              uiSampleMode, pkTexCoord, pkBase, pkScale, pkColor, pkOpacity);
}
