// NiStandardMaterial: vertex program generation, and the graph helpers shared by both program generators.
#include "NiStandardMaterial.h"

#include "NiMaterialFragmentNode.h"
#include "NiMaterialNodeGraph.h"
#include "NiMaterialResourceConsumerNode.h"
#include "NiMaterialResourceProducerNode.h"
#include "NiShaderConstantLookup.h"

#include <cstdio>

// Builds the empty graph for one program: type 0 is the vertex program, the other accepted types
// the pixel side. The four resource nodes go into the graph before a fragment is added, and the
// GenAdd helpers look for them in the context. A vertex program writes the structure "VertexOut"
// and a pixel program reads its inputs from that same name, so the two strings have to stay equal.
bool NiStandardMaterial::GenCreateContext(ProgramContext& kContext, std::uint32_t uiProgramType)
{
    NiGPUProgramCache* pkCache = GetProgramCache(uiProgramType);
    if (!pkCache || uiProgramType >= PROGRAM_TYPE_COUNT)
        return false;
    const bool bVertex = uiProgramType == 0;
    kContext.m_spGraph = new NiMaterialNodeGraph(pkCache);
    kContext.m_spInputs = new NiMaterialResourceProducerNode(bVertex ? "VertexIn" : "VertexOut", "Vertex");
    kContext.m_spUniforms = new NiMaterialResourceProducerNode("Uniforms", "Uniform");
    kContext.m_spStatics = new NiMaterialResourceProducerNode("Statics", "Static");
    kContext.m_spOutputs =
        new NiMaterialResourceConsumerNode(bVertex ? "VertexOut" : "PixelOut", bVertex ? "Vertex" : "Pixel");
    kContext.m_spGraph->AddNode(kContext.m_spInputs);
    kContext.m_spGraph->AddNode(kContext.m_spUniforms);
    kContext.m_spGraph->AddNode(kContext.m_spStatics);
    kContext.m_spGraph->AddNode(kContext.m_spOutputs);
    return true;
}

// Adds the named fragment as a new node of the graph and hands back a plain pointer, which stays
// usable through the graph's reference, not the caller's. One graph may take the same fragment
// several times, as AppendProjectedTexCoords does for each projected map. Null means the fragment
// was not found or the context has no graph.
NiMaterialNode* NiStandardMaterial::GenAddFragment(ProgramContext& kContext, const char* pcName)
{
    // The clone is held here until the graph takes its own reference.
    NiRefPtr<NiMaterialNode> spFragment = FindFragment(pcName);
    if (!spFragment || !kContext.m_spGraph)
        return nullptr;
    kContext.m_spGraph->AddNode(spFragment);
    return spFragment;
}

// Declares a member of the program's input structure. The variable name alone is the key, so type,
// semantic and label of a repeated request are ignored; two different inputs therefore need two
// different variable names.
NiMaterialResource* NiStandardMaterial::GenAddInput(ProgramContext& kContext, const char* pcType,
                                                    const char* pcSemantic, const char* pcLabel, const char* pcVariable)
{
    if (!kContext.m_spInputs)
        return nullptr;
    // One structure member per variable: a second request answers the member already made.
    if (NiMaterialResource* pkExisting = kContext.m_spInputs->FindOutput(pcVariable))
        return pkExisting;
    return kContext.m_spInputs->AddOutputResource(pcType, pcSemantic, pcLabel, pcVariable);
}

// Declares a member of the output structure and feeds it from pkValue. A null pkValue declares
// nothing and returns null, so a caller may pass on an optional value unchecked. The sequence of
// the TexCoord calls matters, because the other program expects its texture coordinates in the
// same sequence.
NiMaterialResource* NiStandardMaterial::GenAddOutput(ProgramContext& kContext, NiMaterialResource* pkValue,
                                                     const char* pcType, const char* pcSemantic, const char* pcLabel,
                                                     const char* pcVariable)
{
    // The graph needs no test of its own: GenCreateContext makes it before it makes the output
    // node.
    if (!kContext.m_spOutputs || !pkValue)
        return nullptr;
    // A null pcType means the output takes the type of the value; a given pcType overrides it, as
    // for the world position, which is written as float4.
    NiMaterialResource* pkOutput = kContext.m_spOutputs->AddInputResource(
        pcType ? NiInternedString(pcType) : pkValue->GetType(), pcSemantic, pcLabel, pcVariable);
    kContext.m_spGraph->Connect(pkValue, pkOutput);
    return pkOutput;
}

// Resolves a predefined shader constant by name and returns its uniform, or null when the lookup
// does not know the name. The name is then read back from the ID, so the variable is built from
// the lookup's own spelling and not from the caller's string.
NiMaterialResource* NiStandardMaterial::GenAddPredefined(ProgramContext& kContext, const char* pcName,
                                                         std::uint32_t uiCount)
{
    std::uint32_t uiID = 0;
    std::uint32_t uiIndex = 0;
    if (!kContext.m_spUniforms || !NiShaderConstantLookup::FindPredefinedByName(pcName, uiID, uiIndex))
        return nullptr;
    NiInternedString kName;
    NiShaderConstantLookup::GetPredefinedName(uiID, kName);
    // A uniform already declared under the same variable is shared instead of being declared twice.
    char acVariable[NiShaderConstantLookup::NAME_BUFFER_SIZE + 8];
    // This has to format the same text as AddPredefinedUniform does for an extra number of 0, or
    // the search below misses uniforms that exist. A constant named World gives g_World in both
    // places.
    std::snprintf(acVariable, sizeof(acVariable), "g_%s", kName.Exists() ? kName.GetString() : "");
    if (NiMaterialResource* pkExisting = kContext.m_spUniforms->FindOutput(acVariable))
    {
        if (pkExisting->GetCount() == uiCount)
            return pkExisting;
    }
    return AddPredefinedUniform(kContext.m_spUniforms, uiID, 0, uiCount, 0);
}

// Declares a constant that belongs to a scene object instead of the predefined set. The name
// yields the ID, while uiKind and uiIndex tell which object it is read from, for example the
// second projected light map with index 1.
NiMaterialResource* NiStandardMaterial::GenAddObject(ProgramContext& kContext, const char* pcName, std::uint32_t uiKind,
                                                     std::uint32_t uiIndex, const char* pcPrefix)
{
    std::uint32_t uiID = 0;
    if (!kContext.m_spUniforms || !NiShaderConstantLookup::FindObjectByName(pcName, uiID))
        return nullptr;
    return AddObjectUniform(kContext.m_spUniforms, uiID, uiKind, uiIndex, pcPrefix, 1);
}

// Declares a constant whose value is written into the program text. The value is passed as a
// string in parentheses, such as "(true)" or "(3)" in AppendVertexFog.
NiMaterialResource* NiStandardMaterial::GenAddStatic(ProgramContext& kContext, const char* pcType, const char* pcValue)
{
    if (!kContext.m_spStatics)
        return nullptr;
    return kContext.m_spStatics->AddStaticOutput(pcType, pcValue);
}

// Links a resource to a named input of a node. Null ends are answered with false and no link,
// which lets callers nest a GenAdd call directly as the source argument.
bool NiStandardMaterial::GenConnect(ProgramContext& kContext, NiMaterialResource* pkSource, const char* pcInput,
                                    NiMaterialNode* pkNode)
{
    if (!pkSource || !pkNode || !kContext.m_spGraph)
        return false;
    return kContext.m_spGraph->ConnectToInput(pkSource, pcInput, pkNode);
}

NiMaterialResource* NiStandardMaterial::GenOutput(NiMaterialNode* pkNode, const char* pcOutput)
{
    return pkNode ? pkNode->FindOutput(pcOutput) : nullptr;
}

// Adds a fragment, links its inputs and returns one named output, for the common case of a node
// with a single result. The braces of kInputs are evaluated before the call, so uniforms requested
// inside them are declared before the fragment node joins the graph. Null is returned when the
// fragment or the output is not found.
NiMaterialResource* NiStandardMaterial::GenAddLinkedFragment(ProgramContext& kContext, const char* pcFragment,
                                                             std::initializer_list<FragmentInput> kInputs,
                                                             const char* pcOutput)
{
    NiMaterialNode* pkNode = GenAddFragment(kContext, pcFragment);
    if (!pkNode)
        return nullptr;
    for (const FragmentInput& kInput : kInputs)
        GenConnect(kContext, kInput.m_pkSource, kInput.m_pcInput, pkNode);
    return GenOutput(pkNode, pcOutput);
}

// Program type 0 selects the vertex cache, the vertex node names and GenBuildVertexGraph on the
// shared path below.
NiGPUProgram* NiStandardMaterial::GenerateVertexProgram(const NiMaterialDescriptor& kDescriptor,
                                                        NiTObjectSet<NiMaterialResource>& kUniforms)
{
    return GenProgram(kDescriptor, kUniforms, 0);
}

// Returns the program for a descriptor, building it on first use. The order is cache, then the
// list of failed descriptors, then a new graph. kUniforms is handed to the cache lookup as well as
// to the generation, so the caller passes the same set whichever path answers.
NiGPUProgram* NiStandardMaterial::GenProgram(const NiMaterialDescriptor& kDescriptor,
                                             NiTObjectSet<NiMaterialResource>& kUniforms, std::uint32_t uiProgramType)
{
    NiGPUProgramCache* pkCache = GetProgramCache(uiProgramType);
    if (!pkCache)
        return nullptr;
    // The name made from the descriptor is the cache key and also the name the new program is
    // generated under, so both uses have to come from the same buffer.
    char acName[NiMaterialDescriptor::NAME_SIZE];
    kDescriptor.GetName(acName);
    if (NiGPUProgram* pkProgram = pkCache->FindProgram(acName, kUniforms))
        return pkProgram;
    // A descriptor that failed once is turned away here, which avoids building and compiling the
    // same failing graph at each request.
    if (IsFailedProgramDescriptor(kDescriptor, uiProgramType))
        return nullptr;

    // Declared outside the block so that the result outlives the context, which is destroyed
    // before a failure is recorded.
    NiGPUProgram* pkProgram = nullptr;
    {
        ProgramContext kContext;
        const bool bBuilt = GenCreateContext(kContext, uiProgramType) &&
                            (uiProgramType == 0 ? GenBuildVertexGraph(kContext, kDescriptor)
                                                : GenBuildPixelGraph(kContext, kDescriptor));
        if (bBuilt)
            pkProgram = kContext.m_spGraph->GenerateProgram(acName, uiProgramType, kUniforms);
    }
    // Reached with null when the context, the graph or the generation failed; all three are
    // remembered alike for this program type.
    if (!pkProgram)
        AddFailedProgramDescriptor(kDescriptor, uiProgramType);
    return pkProgram;
}

// Turns the descriptor's vertex bits into a graph in fixed stages: transform, reflection, lighting
// or vertex colours, texture coordinates, projected coordinates, fog. Later stages consume
// resources of earlier ones, and the stages also set the sequence of the TexCoord outputs, so
// moving a stage changes what the pixel program reads. Returning false makes GenProgram record the
// descriptor as failed.
bool NiStandardMaterial::GenBuildVertexGraph(ProgramContext& kContext, const NiMaterialDescriptor& kDescriptor)
{
    using Bits = NiStandardMaterialDescriptorBits;
    // The position output is declared before anything that could feed it; BuildTransformStage
    // links the projected position to it later.
    NiMaterialResource* pkPosProjected =
        kContext.m_spOutputs->AddInputResource("float4", "Position", "World", "PosProjected");

    const std::uint32_t uiPointLights = Bits::Get(kDescriptor, Bits::VP_POINT_LIGHTS);
    const std::uint32_t uiSpotLights = Bits::Get(kDescriptor, Bits::VP_SPOT_LIGHTS);
    const std::uint32_t uiDirectionalLights = Bits::Get(kDescriptor, Bits::VP_DIRECTIONAL_LIGHTS);
    // Counts the lights evaluated per vertex. With one point, no spot and two directional lights
    // this is 3, which is enough to enter the lighting branch even without vertex shading.
    const std::uint32_t uiVertexLights = uiPointLights + uiSpotLights + uiDirectionalLights;
    const std::uint32_t uiEnvironment = Bits::Get(kDescriptor, Bits::VP_ENVIRONMENT_MAP);
    // Environment modes 3 and 5 are the two that AppendProjectedTexCoords feeds from the
    // reflection vector; mode 4 reads the normal, and 1 and 2 read the world position.
    const bool bReflection = uiEnvironment == 3 || uiEnvironment == 5;
    const bool bSpecular = Bits::IsSet(kDescriptor, Bits::VP_SPECULAR);
    // The view vector is needed to reflect it about the normal and to light with specular. Without
    // either reason it is left out, unless the descriptor asks for it as an output of its own.
    const bool bNeedsViewVector = bReflection || (uiVertexLights > 0 && bSpecular);
    // Any fog value other than 0 selects the two-step projection, since the fog fragment works
    // from the view-space position that the combined matrix does not expose.
    const bool bFogNeedsViewPosition = Bits::Get(kDescriptor, Bits::VP_FOG) != 0;

    // A pointer that is still null after the transform stage means the descriptor did not call for
    // that vector: no normal for normal mode 0, no view position without fog, no view vector when
    // nothing uses one.
    NiMaterialResource* pkWorldPosition = nullptr;
    NiMaterialResource* pkViewPosition = nullptr;
    NiMaterialResource* pkWorldNormal = nullptr;
    NiMaterialResource* pkWorldView = nullptr;
    if (!BuildTransformStage(kContext, pkPosProjected, kDescriptor, bNeedsViewVector, bFogNeedsViewPosition,
                             pkWorldPosition, pkViewPosition, pkWorldNormal, pkWorldView))
        return false;

    NiMaterialResource* pkReflection = nullptr;
    // Fails for a reflecting environment map on a mesh without normals, because AppendReflection
    // needs both vectors.
    if (bReflection && !AppendReflection(kContext, pkWorldNormal, pkWorldView, pkReflection))
        return false;

    if (Bits::IsSet(kDescriptor, Bits::VP_LIGHTING))
    {
        const bool bShading = Bits::IsSet(kDescriptor, Bits::VP_VERTEX_SHADING);
        // When neither vertex lights nor vertex shading are on, this decides whether the colours
        // are passed through: source 1 passes them in any lighting mode, source 2 in mode 1 alone,
        // other values not at all.
        const std::uint32_t uiSource = Bits::Get(kDescriptor, Bits::VP_VERTEX_COLOR_SOURCE);
        const std::uint32_t uiLightingMode = Bits::Get(kDescriptor, Bits::VP_LIGHTING_MODE);
        if (uiVertexLights > 0 || bShading)
        {
            // These stay null when bShading is off. The lights then run without a specular power
            // from the vertex program, and the raw accumulators are written out for the pixel
            // program to combine.
            NiMaterialResource* pkEmissive = nullptr;
            NiMaterialResource* pkDiffuse = nullptr;
            NiMaterialResource* pkAmbient = nullptr;
            NiMaterialResource* pkSpecular = nullptr;
            NiMaterialResource* pkSpecularPower = nullptr;
            NiMaterialResource* pkOpacity = nullptr;
            if (bShading && !AppendMaterialColors(kContext, bSpecular, uiSource, uiLightingMode, pkEmissive, pkDiffuse,
                                                  pkAmbient, pkSpecular, pkSpecularPower, pkOpacity))
                return false;

            // The accumulators are filled in lighting mode 1 alone. In another mode they reach the
            // shading step as null, and without shading no accumulator output is declared.
            NiMaterialResource* pkAmbientAccum = nullptr;
            NiMaterialResource* pkDiffuseAccum = nullptr;
            NiMaterialResource* pkSpecularAccum = nullptr;
            if (uiLightingMode == 1)
            {
                // The ambient sum starts from the scene's AmbientLight constant, whereas diffuse
                // and specular start out null, so ambient exists even when there are no lights.
                pkAmbientAccum = GenAddPredefined(kContext, "AmbientLight");
                // A mesh without normals reaches this with no lights; only the vectors that exist are normalised.
                NiMaterialResource* pkNormal = pkWorldNormal;
                // Normal and view are normalised through local copies. The outer pkWorldNormal
                // keeps pointing at the transformed normal, which the projected coordinates read
                // further down.
                NiMaterialResource* pkView = pkWorldView;
                if (pkNormal && !AppendNormalize(kContext, pkNormal))
                    return false;
                if (pkView && !AppendNormalize(kContext, pkView))
                    return false;
                // The counts go in as point, directional, spot, which is not the sequence they
                // were read in above. All three have the same integer type, so the compiler does
                // not notice a swap.
                if (!AppendLights(kContext, bSpecular, uiPointLights, uiDirectionalLights, uiSpotLights, 0,
                                  pkWorldPosition, pkNormal, pkView, pkSpecularPower, pkAmbientAccum, pkDiffuseAccum,
                                  pkSpecularAccum))
                    return false;
            }

            if (bShading)
            {
                // With vertex shading the light sums and the material colours are combined here,
                // so what leaves the program is a finished colour.
                NiMaterialResource* pkDiffuseColor = nullptr;
                NiMaterialResource* pkSpecularColor = nullptr;
                if (!AppendShadingCoefficients(kContext, pkEmissive, pkDiffuse, pkAmbient, pkSpecular, pkSpecularAccum,
                                               pkDiffuseAccum, pkAmbientAccum, pkDiffuseColor, pkSpecularColor))
                    return false;
                // Joins the diffuse colour and the opacity into a single value, so both travel in
                // one output.
                NiMaterialNode* pkComposite = GenAddFragment(kContext, "CompositeFinalRGBAColor");
                if (!pkComposite)
                    return false;
                GenConnect(kContext, pkDiffuseColor, "FinalColor", pkComposite);
                GenConnect(kContext, pkOpacity, "FinalOpacity", pkComposite);
                NiMaterialResource* pkColor = GenOutput(pkComposite, "OutputColor");
                if (!pkColor)
                    return false;
                // This branch writes the finished colour under the name DiffuseAccum, while the
                // branch below writes the bare light sum under the same name. The descriptor, not
                // the variable name, tells which of the two a program carries.
                GenAddOutput(kContext, pkColor, nullptr, "TexCoord", pkColor->GetLabel(), "DiffuseAccum");
                if (bSpecular && pkSpecularColor)
                    GenAddOutput(kContext, pkSpecularColor, nullptr, "TexCoord", pkSpecularColor->GetLabel(),
                                 "SpecularAccum");
            }
            else
            {
                // The ambient output borrows type and label from the diffuse sum when there is
                // one, so that the two outputs match, and otherwise uses its own. The pointer is
                // null only when both sums are null, and then the ambient branch that dereferences
                // it is not entered.
                NiMaterialResource* pkAccumType = pkDiffuseAccum ? pkDiffuseAccum : pkAmbientAccum;
                if (pkDiffuseAccum)
                    GenAddOutput(kContext, pkDiffuseAccum, nullptr, "TexCoord", pkDiffuseAccum->GetLabel(),
                                 "DiffuseAccum");
                if (pkAmbientAccum)
                    GenAddOutput(kContext, pkAmbientAccum, pkAccumType->GetType(), "TexCoord", pkAccumType->GetLabel(),
                                 "AmbientAccum");
                if (pkSpecularAccum)
                    GenAddOutput(kContext, pkSpecularAccum, nullptr, "TexCoord", pkSpecularAccum->GetLabel(),
                                 "SpecularAccum");
            }
        }
        else if (Bits::IsSet(kDescriptor, Bits::VP_VERTEX_COLORS) &&
                 (uiSource == 1 || (uiSource == 2 && uiLightingMode == 1)))
        {
            // The pixel program lights the mesh and reads the vertex colours from here.
            NiMaterialResource* pkColors = GenAddInput(kContext, "float4", "Color", nullptr, "VertexColors");
            // A null input is harmless here, as GenAddOutput then declares nothing. The Color
            // semantic keeps this value out of the TexCoord sequence.
            GenAddOutput(kContext, pkColors, "float4", "Color", nullptr, "VertexColors");
        }
    }

    // Both builders below fill this array from the front. Two texture coordinate outputs take
    // slots 0 and 1; an environment map and one projected shadow then take 2 and 3, and
    // uiValueCount ends at 4.
    NiMaterialResource* apkValues[MAX_TEXCOORD_OUTPUTS] = {};
    std::uint32_t uiValueCount = 0;
    if (!BuildTexCoordOutputs(kContext, kDescriptor, apkValues, uiValueCount))
        return false;
    // uiValueCount goes in as the first free slot and comes back as the total, so this call has to
    // follow BuildTexCoordOutputs.
    if (!BuildProjectedTexCoordOutputs(kContext, apkValues, MAX_TEXCOORD_OUTPUTS, pkWorldPosition, pkWorldNormal,
                                       pkReflection, uiEnvironment, Bits::Get(kDescriptor, Bits::VP_PROJ_LIGHT_COUNT),
                                       Bits::Get(kDescriptor, Bits::VP_PROJ_LIGHT_PERSPECTIVE),
                                       Bits::Get(kDescriptor, Bits::VP_PROJ_SHADOW_COUNT),
                                       Bits::Get(kDescriptor, Bits::VP_PROJ_SHADOW_PERSPECTIVE), uiValueCount))
        return false;
    for (std::uint32_t ui = 0; ui < uiValueCount && ui < MAX_TEXCOORD_OUTPUTS; ++ui)
    {
        // A hole would move every later coordinate down by one, so an empty slot fails the program
        // instead of being skipped.
        if (!apkValues[ui])
            return false;
        NiInternedString kName;
        // Outputs are named after their slot and not after the UV set they were read from: slot 1
        // gets the name of set 1 even if its value came from set 0.
        GetUVSetName(kName, ui);
        GenAddOutput(kContext, apkValues[ui], nullptr, "TexCoord", nullptr, kName);
    }

    return AppendVertexFog(kContext, pkViewPosition, Bits::Get(kDescriptor, Bits::VP_FOG));
}

// Declares a predefined constant on the given node, taking the type and the name from the lookup
// by ID. uiArgument affects nothing but the type query. uiExtra is stored with the resource and
// also tells apart several uniforms of one constant.
NiMaterialResource* NiStandardMaterial::AddPredefinedUniform(NiMaterialNode* pkNode, std::uint32_t uiID,
                                                             std::uint32_t uiArgument, std::uint32_t uiCount,
                                                             std::uint32_t uiExtra)
{
    if (!pkNode)
        return nullptr;
    NiInternedString kName;
    NiShaderConstantLookup::GetPredefinedName(uiID, kName);
    NiInternedString kType;
    TypeNameFromAttributeType(kType, NiShaderConstantLookup::GetPredefinedType(uiID, uiArgument));
    char acVariable[256];
    const char* pcName = kName.Exists() ? kName.GetString() : "";
    // An extra number of 0 adds no suffix, which is the form GenAddPredefined searches for; 2
    // would append a 2 to the variable name.
    if (uiExtra == 0)
        std::snprintf(acVariable, sizeof(acVariable), "g_%s", pcName);
    else
        std::snprintf(acVariable, sizeof(acVariable), "g_%s%u", pcName, uiExtra);
    return pkNode->AddOutputResource(kType, kName, NiInternedString(), acVariable, uiCount,
                                     NiMaterialResource::SOURCE_PREDEFINED, 0, uiExtra);
}

// Adds the fragment that takes the local position to world space. Skinning 0 is a rigid mesh, 1
// skins with blend indices and 2 skins without them. Besides the position it returns the matrix
// that AppendNormalTransform has to use, so that normals follow the same bones as the position.
bool NiStandardMaterial::AppendPositionTransform(ProgramContext& kContext, std::uint32_t uiSkinning,
                                                 NiMaterialResource*& pkWorldPosition,
                                                 NiMaterialResource*& pkWorldMatrix)
{
    static const char* const s_apcFragments[] = {"TransformPosition", "TransformSkinnedPosition",
                                                 "TransformSkinnedPositionNoIndices"};
    // The value indexes the three-entry table directly below, so this test has to come first.
    if (uiSkinning > 2)
        return false;
    NiMaterialNode* pkTransform = GenAddFragment(kContext, s_apcFragments[uiSkinning]);
    NiMaterialResource* pkPosition = GenAddInput(kContext, "float3", "Position", "Local", "Position");
    if (!pkTransform || !pkPosition)
        return false;
    GenConnect(kContext, pkPosition, "Position", pkTransform);

    NiMaterialResource* pkMatrix = nullptr;
    if (uiSkinning == 0)
    {
        // For a rigid mesh the world matrix is the uniform itself; a skinned mesh takes the
        // blended matrix from an output of the fragment instead.
        pkMatrix = GenAddPredefined(kContext, "World");
        GenConnect(kContext, pkMatrix, "World", pkTransform);
    }
    else
    {
        GenConnect(kContext, GenAddInput(kContext, "float4", "BlendWeight", "Local", "BlendWeights"), "BlendWeights",
                   pkTransform);
        // Skinning mode 2 declares no BlendIndices input, so the mesh need not supply that stream.
        if (uiSkinning == 1)
            GenConnect(kContext, GenAddInput(kContext, "int4", "BlendIndices", "Local", "BlendIndices"), "BlendIndices",
                       pkTransform);
        // With indices the bone array has 30 entries to choose from. Without them it has 4, as
        // many as the float4 blend weight has components.
        GenConnect(kContext, GenAddPredefined(kContext, "BoneMatrix3", uiSkinning == 1 ? 30 : 4), "Bones", pkTransform);
        GenConnect(kContext, GenAddPredefined(kContext, "SkinWorld"), "SkinToWorldTransform", pkTransform);
        // This is the per-vertex blended matrix, computed inside the fragment, and it stands in
        // for the World uniform in the normal transform.
        pkMatrix = GenOutput(pkTransform, "SkinBoneTransform");
    }
    NiMaterialResource* pkPositionOut = GenOutput(pkTransform, "WorldPos");
    if (!pkPositionOut || !pkMatrix)
        return false;
    // The references are written once both results exist, so a failed call leaves the caller's
    // pointers as they were.
    pkWorldPosition = pkPositionOut;
    pkWorldMatrix = pkMatrix;
    return true;
}

// Transforms the normal, and in mode 2 the binormal and tangent too, by the matrix from
// AppendPositionTransform. Mode 0 succeeds without touching the outputs, so the caller has to
// start them at null and read null as absent.
bool NiStandardMaterial::AppendNormalTransform(ProgramContext& kContext, std::uint32_t uiNormals,
                                               NiMaterialResource* pkWorldMatrix, NiMaterialResource*& pkWorldNormal,
                                               NiMaterialResource*& pkWorldBinormal,
                                               NiMaterialResource*& pkWorldTangent)
{
    if (uiNormals == 0)
        return true;
    if (uiNormals > 2 || !pkWorldMatrix)
        return false;
    NiMaterialNode* pkTransform = GenAddFragment(kContext, uiNormals == 1 ? "TransformNormal" : "TransformNBT");
    if (!pkTransform)
        return false;
    GenConnect(kContext, GenAddInput(kContext, "float3", "Normal", "Local", "Normal"), "Normal", pkTransform);
    if (uiNormals == 2)
    {
        GenConnect(kContext, GenAddInput(kContext, "float3", "Binormal", "Local", "Binormal"), "Binormal", pkTransform);
        GenConnect(kContext, GenAddInput(kContext, "float3", "Tangent", "Local", "Tangent"), "Tangent", pkTransform);
    }
    // The input is called World for rigid and skinned meshes alike; for skinned ones the linked
    // matrix is the blended bone transform.
    GenConnect(kContext, pkWorldMatrix, "World", pkTransform);

    NiMaterialResource* pkNormal = GenOutput(pkTransform, "WorldNrm");
    if (!pkNormal)
        return false;
    // In mode 2 all three vectors have to be found before any reference is written, so a caller
    // does not end up with part of a frame.
    if (uiNormals == 2)
    {
        NiMaterialResource* pkBinormal = GenOutput(pkTransform, "WorldBinormal");
        NiMaterialResource* pkTangent = GenOutput(pkTransform, "WorldTangent");
        if (!pkBinormal || !pkTangent)
            return false;
        pkWorldBinormal = pkBinormal;
        pkWorldTangent = pkTangent;
    }
    pkWorldNormal = pkNormal;
    return true;
}

// Extension point between the world transform and the projection; this implementation adds
// nothing. The pointers come by value, so an implementation can attach nodes or outputs to the
// position and normal but cannot replace them for later stages. Returning false aborts the whole
// vertex program.
bool NiStandardMaterial::PostWorldTransformHook(ProgramContext&, const NiMaterialDescriptor&, NiMaterialResource*,
                                                NiMaterialResource*)
{
    return true;
}

// Projects the world position. With fog it goes through the View and Proj matrices separately to
// obtain the view-space position on the way; otherwise the single ViewProj constant does it in one
// step. pkViewPosition is left alone when fog does not need it.
bool NiStandardMaterial::AppendProjection(ProgramContext& kContext, bool bFogNeedsViewPosition,
                                          NiMaterialResource* pkWorldPosition, NiMaterialResource*& pkProjectedPosition,
                                          NiMaterialResource*& pkViewPosition)
{
    if (!pkWorldPosition)
        return false;
    NiMaterialNode* pkProject = GenAddFragment(kContext, bFogNeedsViewPosition ? "ProjectPositionWorldToViewToProj"
                                                                               : "ProjectPositionWorldToProj");
    if (!pkProject)
        return false;
    if (bFogNeedsViewPosition)
    {
        GenConnect(kContext, GenAddPredefined(kContext, "View"), "ViewTransform", pkProject);
        GenConnect(kContext, GenAddPredefined(kContext, "Proj"), "ProjTransform", pkProject);
    }
    else
    {
        GenConnect(kContext, GenAddPredefined(kContext, "ViewProj"), "ViewProjection", pkProject);
    }
    GenConnect(kContext, pkWorldPosition, "WorldPosition", pkProject);

    NiMaterialResource* pkProjected = GenOutput(pkProject, "ProjPos");
    NiMaterialResource* pkView = bFogNeedsViewPosition ? GenOutput(pkProject, "ViewPos") : nullptr;
    // A missing view position counts as a failure only when it was asked for.
    if (!pkProjected || (bFogNeedsViewPosition && !pkView))
        return false;
    pkProjectedPosition = pkProjected;
    if (pkView)
        pkViewPosition = pkView;
    return true;
}

// Builds the vector between the world position and the camera constant, and on request a second
// version in tangent space. pkTangentView is written only when bTangentSpace is set, and that
// request fails unless the mesh has normal, binormal and tangent, which means normal mode 2.
bool NiStandardMaterial::AppendViewVector(ProgramContext& kContext, NiMaterialResource* pkWorldPosition,
                                          NiMaterialResource* pkWorldNormal, NiMaterialResource* pkWorldBinormal,
                                          NiMaterialResource* pkWorldTangent, bool bTangentSpace,
                                          NiMaterialResource*& pkWorldView, NiMaterialResource*& pkTangentView)
{
    if (!pkWorldPosition)
        return false;
    NiMaterialResource* pkView = GenAddLinkedFragment(
        kContext, "CalculateViewVector",
        {{pkWorldPosition, "WorldPos"}, {GenAddPredefined(kContext, "EyePos"), "CameraPos"}}, "WorldViewVector");
    if (!pkView)
        return false;

    NiMaterialResource* pkTangent = nullptr;
    if (bTangentSpace)
    {
        // The tangent-space vector needs the whole world normal frame.
        if (!pkWorldNormal || !pkWorldBinormal || !pkWorldTangent)
            return false;
        pkTangent = GenAddLinkedFragment(kContext, "WorldToTangent",
                                         {{pkView, "VectorIn"},
                                          {pkWorldNormal, "WorldNormalIn"},
                                          {pkWorldBinormal, "WorldBinormalIn"},
                                          {pkWorldTangent, "WorldTangentIn"}},
                                         "VectorOut");
        if (!pkTangent)
            return false;
        pkTangentView = pkTangent;
    }
    pkWorldView = pkView;
    return true;
}

// Reflects the view vector about the world normal and returns the result as the fragment gives it.
// Normalising is left to AppendProjectedTexCoords, which does it for mode 3 but not for mode 5.
bool NiStandardMaterial::AppendReflection(ProgramContext& kContext, NiMaterialResource* pkWorldNormal,
                                          NiMaterialResource* pkWorldView, NiMaterialResource*& pkReflection)
{
    if (!pkWorldNormal || !pkWorldView)
        return false;
    NiMaterialResource* pkResult = GenAddLinkedFragment(
        kContext, "WorldReflect", {{pkWorldNormal, "WorldNrm"}, {pkWorldView, "WorldViewVector"}}, "WorldReflect");
    if (!pkResult)
        return false;
    pkReflection = pkResult;
    return true;
}

// Runs position, normal, hook, projection and view vector in that order, and writes the outputs
// they feed. The TexCoord outputs come out as position, normal, binormal, tangent, world view,
// tangent view, with unrequested ones left out. The four references are set at the very end, so on
// failure the caller's values are unchanged.
bool NiStandardMaterial::BuildTransformStage(ProgramContext& kContext, NiMaterialResource* pkProjectedOutput,
                                             const NiMaterialDescriptor& kDescriptor, bool bNeedsViewVector,
                                             bool bFogNeedsViewPosition, NiMaterialResource*& pkWorldPosition,
                                             NiMaterialResource*& pkViewPosition, NiMaterialResource*& pkWorldNormal,
                                             NiMaterialResource*& pkWorldView)
{
    using Bits = NiStandardMaterialDescriptorBits;
    NiMaterialResource* pkPosition = nullptr;
    NiMaterialResource* pkMatrix = nullptr;
    if (!AppendPositionTransform(kContext, Bits::Get(kDescriptor, Bits::VP_SKINNING), pkPosition, pkMatrix))
        return false;

    const std::uint32_t uiNormals = Bits::Get(kDescriptor, Bits::VP_NORMALS);
    NiMaterialResource* pkNormal = nullptr;
    NiMaterialResource* pkBinormal = nullptr;
    NiMaterialResource* pkTangent = nullptr;
    // pkMatrix has to come from the position transform above, because for a skinned mesh it is an
    // output of that fragment.
    if (!AppendNormalTransform(kContext, uiNormals, pkMatrix, pkNormal, pkBinormal, pkTangent))
        return false;
    if (!PostWorldTransformHook(kContext, kDescriptor, pkPosition, pkNormal))
        return false;

    NiMaterialResource* pkProjected = nullptr;
    NiMaterialResource* pkView = nullptr;
    if (!AppendProjection(kContext, bFogNeedsViewPosition, pkPosition, pkProjected, pkView))
        return false;
    // Completes the position output that GenBuildVertexGraph declared at the start; a caller that
    // passes null gets the projection without this link.
    if (pkProjectedOutput)
        kContext.m_spGraph->Connect(pkProjected, pkProjectedOutput);

    if (Bits::IsSet(kDescriptor, Bits::VP_WORLD_POSITION))
        GenAddOutput(kContext, pkPosition, "float4", "TexCoord", nullptr, "WorldPos");
    // A request for the world normal on a mesh without normals writes no output and is not treated
    // as an error.
    if (Bits::IsSet(kDescriptor, Bits::VP_WORLD_NORMAL) && uiNormals != 0)
    {
        GenAddOutput(kContext, pkNormal, "float3", "TexCoord", nullptr, "WorldNormal");
        if (uiNormals == 2)
        {
            GenAddOutput(kContext, pkBinormal, "float3", "TexCoord", nullptr, "WorldBinormal");
            GenAddOutput(kContext, pkTangent, "float3", "TexCoord", nullptr, "WorldTangent");
        }
    }

    const bool bWorldViewOutput = Bits::IsSet(kDescriptor, Bits::VP_WORLD_VIEW);
    const bool bTangentViewOutput = Bits::IsSet(kDescriptor, Bits::VP_TANGENT_VIEW);
    NiMaterialResource* pkWorldViewVector = nullptr;
    // The vector is built once for up to three users. bNeedsViewVector alone creates it for
    // reflection or specular lighting without spending an output on it.
    if (bWorldViewOutput || bTangentViewOutput || bNeedsViewVector)
    {
        NiMaterialResource* pkTangentView = nullptr;
        if (!AppendViewVector(kContext, pkPosition, pkNormal, pkBinormal, pkTangent, bTangentViewOutput,
                              pkWorldViewVector, pkTangentView))
            return false;
        if (bWorldViewOutput)
            GenAddOutput(kContext, pkWorldViewVector, "float3", "TexCoord", "WorldView", "WorldView");
        if (bTangentViewOutput)
            GenAddOutput(kContext, pkTangentView, "float3", "TexCoord", "TangentSpaceView", "TangentSpaceView");
    }

    pkWorldPosition = pkPosition;
    // Null here tells the fog stage that no view position was produced.
    pkViewPosition = pkView;
    pkWorldNormal = pkNormal;
    pkWorldView = pkWorldViewVector;
    return true;
}

// Adds the fog factor output for fog values 1 and 2, which differ only in the FogRange flag. Other
// values succeed without an output. The view position must come from the projection variant with
// separate matrices.
bool NiStandardMaterial::AppendVertexFog(ProgramContext& kContext, NiMaterialResource* pkViewPosition,
                                         std::uint32_t uiFog)
{
    if (uiFog != 1 && uiFog != 2)
        return true;
    if (!pkViewPosition)
        return false;
    NiMaterialNode* pkFog = GenAddFragment(kContext, "CalculateFog");
    if (!pkFog)
        return false;
    char acFogType[16];
    // Static values are handed over as text, so this yields "(3)". Both fog values use the same
    // FogType.
    std::snprintf(acFogType, sizeof(acFogType), "(%d)", 3);
    GenConnect(kContext, GenAddStatic(kContext, "int", acFogType), "FogType", pkFog);
    GenConnect(kContext, GenAddStatic(kContext, "bool", uiFog == 2 ? "(true)" : "(false)"), "FogRange", pkFog);
    // The density constant is a four-component register; its first component feeds the scalar input (an HLSL
    // front end need not narrow a vector argument to a scalar parameter by itself).
    NiMaterialResource* pkDensity = GenAddPredefined(kContext, "FogDensity");
    // The split delivers four components and therefore needs four places, although just the first
    // is linked.
    NiMaterialResource* apkComponents[4] = {};
    if (!AppendSplitRGBA(kContext, pkDensity, apkComponents[0], apkComponents[1], apkComponents[2], apkComponents[3]))
        return false;
    GenConnect(kContext, apkComponents[0], "FogDensity", pkFog);
    GenConnect(kContext, GenAddPredefined(kContext, "FogNearFar"), "FogStartEnd", pkFog);
    GenConnect(kContext, pkViewPosition, "ViewPosition", pkFog);
    NiMaterialResource* pkFogOut = GenOutput(pkFog, "FogOut");
    if (!pkFogOut)
        return false;
    // The factor leaves under the Fog semantic, so it takes no place in the TexCoord sequence.
    GenAddOutput(kContext, pkFogOut, "float", "Fog", nullptr, "FogOut");
    return true;
}

// Produces the value of each texture coordinate output from the UV sets the descriptor assigns.
// With three outputs reading sets 0, 2 and 0, inputs for sets 0, 1 and 2 are declared, and outputs
// 0 and 2 share one input unless a transform is set on them. The values are copied to the caller
// after all have succeeded.
bool NiStandardMaterial::BuildTexCoordOutputs(ProgramContext& kContext, const NiMaterialDescriptor& kDescriptor,
                                              NiMaterialResource** apkValues, std::uint32_t& uiCount)
{
    using Bits = NiStandardMaterialDescriptorBits;
    const std::uint32_t uiOutputs = Bits::Get(kDescriptor, Bits::VP_OUTPUT_COUNT);
    // The count is checked before the loops use it to index arrays of MAX_TEXCOORD_OUTPUTS
    // entries.
    if (uiOutputs > MAX_TEXCOORD_OUTPUTS || !apkValues)
        return false;

    std::uint32_t auiSets[MAX_TEXCOORD_OUTPUTS] = {};
    bool abTransforms[MAX_TEXCOORD_OUTPUTS] = {};
    std::uint32_t uiSetCount = 0;
    for (std::uint32_t ui = 0; ui < uiOutputs; ++ui)
    {
        auiSets[ui] = Bits::Get(kDescriptor, Bits::VPOutputSet(ui));
        abTransforms[ui] = Bits::IsSet(kDescriptor, Bits::VPOutputTransform(ui));
        // Tracks the highest set plus one, so reading set 2 alone gives 3. With no outputs it
        // stays 0 and no set is declared.
        if (auiSets[ui] + 1 > uiSetCount)
            uiSetCount = auiSets[ui] + 1;
    }

    // Every set up to the largest one read is declared, also sets no output uses.
    NiMaterialResource* apkInputs[MAX_TEXCOORD_SETS] = {};
    for (std::uint32_t uiSet = 0; uiSet < uiSetCount; ++uiSet)
    {
        NiInternedString kName;
        GetUVSetName(kName, uiSet);
        apkInputs[uiSet] = GenAddInput(kContext, "float2", "TexCoord", nullptr, kName);
        if (!apkInputs[uiSet])
            return false;
    }

    // The planner numbers the shared untransformed outputs first and the transformed ones after them, so the
    // value of output b is value b; its number is what a texture-transform uniform is bound by.
    NiMaterialResource* apkResults[MAX_TEXCOORD_OUTPUTS] = {};
    for (std::uint32_t ui = 0; ui < uiOutputs; ++ui)
    {
        NiInternedString kName;
        GetUVSetName(kName, ui);
        // The set picks the input while the output number picks the name and the transform, so two
        // outputs can read one set through different matrices.
        if (!AppendTextureTransform(kContext, apkInputs[auiSets[ui]], apkResults[ui], kName, ui, abTransforms[ui]))
            return false;
    }
    for (std::uint32_t ui = 0; ui < uiOutputs; ++ui)
        apkValues[ui] = apkResults[ui];
    uiCount = uiOutputs;
    return true;
}

// Yields the coordinate for one output. Without a transform the input resource itself is returned,
// so several outputs may share it; with one, a matrix uniform and an apply node are added.
bool NiStandardMaterial::AppendTextureTransform(ProgramContext& kContext, NiMaterialResource* pkInput,
                                                NiMaterialResource*& pkValue, const NiInternedString& kName,
                                                std::uint32_t uiNumber, bool bTransform)
{
    if (!pkInput)
        return false;
    if (!bTransform)
    {
        pkValue = pkInput;
        return true;
    }
    NiMaterialNode* pkApply = GenAddFragment(kContext, "TexTransformApply");
    if (!pkApply || !kContext.m_spUniforms)
        return false;
    char acVariable[256];
    // The variable name contains the output's name, which keeps the matrices of several
    // transformed outputs apart although all use the semantic TexTransform. uiNumber is stored
    // with the uniform for binding.
    std::snprintf(acVariable, sizeof(acVariable), "%s_TexTransform", kName.Exists() ? kName.GetString() : "");
    NiMaterialResource* pkTransform =
        kContext.m_spUniforms->AddOutputResource("float4x4", "TexTransform", NiInternedString(), acVariable, 1,
                                                 NiMaterialResource::SOURCE_PREDEFINED, 0, uiNumber);
    GenConnect(kContext, pkInput, "TexCoord", pkApply);
    GenConnect(kContext, pkTransform, "TexTransform", pkApply);
    NiMaterialResource* pkResult = GenOutput(pkApply, "TexCoordOut");
    if (!pkResult)
        return false;
    pkValue = pkResult;
    return true;
}

// Appends the generated coordinates after the plain ones: first the environment map, then the
// projected lights, then the projected shadows. Bit n of a perspective mask belongs to map n.
// uiCount is the first free slot on entry and is updated only on success.
bool NiStandardMaterial::BuildProjectedTexCoordOutputs(
    ProgramContext& kContext, NiMaterialResource** apkValues, std::uint32_t uiCapacity,
    NiMaterialResource* pkWorldPosition, NiMaterialResource* pkWorldNormal, NiMaterialResource* pkReflection,
    std::uint32_t uiEnvironmentType, std::uint32_t uiProjLightCount, std::uint32_t uiProjLightPerspective,
    std::uint32_t uiProjShadowCount, std::uint32_t uiProjShadowPerspective, std::uint32_t& uiCount)
{
    if (!apkValues || uiProjLightCount > MAX_PROJECTED_MAPS || uiProjShadowCount > MAX_PROJECTED_MAPS)
        return false;
    // Slots are counted in a local so that a failure halfway leaves uiCount as it was, though
    // entries of apkValues may already have been written.
    std::uint32_t uiNext = uiCount;
    auto Append = [&](std::uint32_t uiKind, std::uint32_t uiMode, std::uint32_t uiIndex) -> bool
    {
        NiMaterialResource* pkValue = nullptr;
        if (!AppendProjectedTexCoords(kContext, pkWorldPosition, pkWorldNormal, pkReflection, uiKind, uiMode, uiIndex,
                                      pkValue))
            return false;
        // Success with a null value means mode 0, a map that is not present; it takes no slot and
        // the next one moves up.
        if (!pkValue)
            return true;
        // Checked after the null test, so an absent map does not fail a full array.
        if (uiNext >= uiCapacity)
            return false;
        apkValues[uiNext++] = pkValue;
        return true;
    };

    // The environment type is itself the projection mode, and 0 means there is none.
    if (!Append(NiShaderConstantLookup::OBJECT_ENVIRONMENT_MAP, uiEnvironmentType, 0))
        return false;
    for (std::uint32_t ui = 0; ui < uiProjLightCount; ++ui)
    {
        // Perspective maps use mode 2 and the others mode 1. With two lights and a mask of 2,
        // light 0 gets mode 1 and light 1 gets mode 2.
        if (!Append(NiShaderConstantLookup::OBJECT_PROJECTED_LIGHT_MAP, ((uiProjLightPerspective >> ui) & 1u) ? 2 : 1,
                    ui))
            return false;
    }
    for (std::uint32_t ui = 0; ui < uiProjShadowCount; ++ui)
    {
        if (!Append(NiShaderConstantLookup::OBJECT_PROJECTED_SHADOW_MAP, ((uiProjShadowPerspective >> ui) & 1u) ? 2 : 1,
                    ui))
            return false;
    }
    uiCount = uiNext;
    return true;
}

// Makes one generated coordinate by sending a source vector through the object's projection
// matrix. Modes 1 and 2 start from the world position, 3 from the normalised reflection, 4 from
// the world normal and 5 from the reflection as it is. In this program modes 1 and 2 build the
// same nodes.
bool NiStandardMaterial::AppendProjectedTexCoords(ProgramContext& kContext, NiMaterialResource* pkWorldPosition,
                                                  NiMaterialResource* pkWorldNormal, NiMaterialResource* pkReflection,
                                                  std::uint32_t uiObjectKind, std::uint32_t uiMode,
                                                  std::uint32_t uiIndex, NiMaterialResource*& pkValue)
{
    if (uiMode > 5)
        return false;
    // Leaves pkValue untouched, so the caller has to start it at null to recognise the absent map.
    if (uiMode == 0)
        return true;

    NiMaterialResource* pkSource = nullptr;
    switch (uiMode)
    {
    case 1:
    case 2:
        pkSource = pkWorldPosition;
        break;
    case 3:
        pkSource = pkReflection;
        // The reflection is normalised through the local pkSource, so the caller's pkReflection is
        // not replaced.
        if (pkSource && !AppendNormalize(kContext, pkSource))
            return false;
        break;
    case 4:
        pkSource = pkWorldNormal;
        break;
    // Only mode 5 arrives here, as 0 and everything above 5 have already returned.
    default:
        pkSource = pkReflection;
        break;
    }
    // Without its source vector the coordinate cannot be made; leaving it out would shift every texture
    // coordinate the other program expects after it, so the program fails instead.
    if (!pkSource)
        return false;

    // Kind and index select the matrix, so every map is projected by its own
    // WorldProjectionTransform; the kind's name is passed as the prefix for the uniform.
    NiMaterialResource* pkResult =
        GenAddLinkedFragment(kContext, "ProjectTextureCoordinates",
                             {{pkSource, "TexCoord"},
                              {GenAddObject(kContext, "WorldProjectionTransform", uiObjectKind, uiIndex,
                                            NiShaderConstantLookup::GetObjectKindName(uiObjectKind)),
                               "TexTransform"}},
                             "TexCoordOut");
    if (!pkResult)
        return false;
    pkValue = pkResult;
    return true;
}
