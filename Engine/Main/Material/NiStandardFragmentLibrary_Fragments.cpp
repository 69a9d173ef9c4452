// The fragments of the standard fragment library, in library order.
#include "NiStandardFragmentLibrary.h"

namespace
{
// Code of the fragments whose body does not fit on one table line.
constexpr const char* s_pcTransformNormal = "\n    // Transform the normal into world space for lighting\n"
                                            "    WorldNrm = mul( Normal, (float3x3)World );\n"
                                            "    WorldNrm = normalize(WorldNrm);\n    ";

// The cast to float3x3 drops the translation, which must not move a direction. Lengths are left as
// the matrix makes them: under a uniform scale of 2 a unit normal comes out with length 2.
// WorldToTangent uses its basis vectors as they arrive, so anything that needs unit vectors has to
// normalise them first.
constexpr const char* s_pcTransformNBT =
    "\n    // Transform the normal, binormal and tangent into world space; the pixel\n"
    "    // program normalises them after interpolation\n"
    "    WorldNrm = mul( Normal, (float3x3)World );\n"
    "    WorldBinormal = mul( Binormal, (float3x3)World );\n"
    "    WorldTangent = mul( Tangent, (float3x3)World );\n    ";

// The w of 1 makes the translation in the fourth matrix row apply; with 0 the position would only
// be rotated and scaled. The result stays a float4 because the two ProjectPosition fragments
// multiply it by a 4x4 matrix next.
constexpr const char* s_pcTransformPosition =
    "\n    // Transform the position into world space for lighting, and projected \n"
    "    // space for display\n"
    "    WorldPos = mul( float4(Position, 1.0f), World );\n    ";

// The basis vectors are the rows of the matrix and the vector stands on the right, so the result
// is the three dot products with tangent, binormal and normal, in that order. With tangent
// (0,1,0), binormal (0,0,1) and normal (1,0,0), the vector (1,0,0) becomes (0,0,1), straight along
// the normal. This is a true change of space only for an orthonormal basis.
// CalculateNormalFromColor goes the other way with the transposed matrix.
constexpr const char* s_pcWorldToTangent =
    "\n    float3x3 xForm = float3x3(WorldTangentIn, WorldBinormalIn, WorldNormalIn);\n"
    "    VectorOut = mul(xForm, VectorIn.xyz);\n    ";

// Only the first three weights are read: 0.5, 0.3 and 0.1 leave 0.1 for the fourth bone, whatever
// the fourth component holds. Bones have four rows of three columns, so a row vector with w 1
// gives a float3, and the column 0, 0, 0, 1 is appended to make the 4x4 output. The position
// passes through the blended bone and then SkinToWorldTransform, but SkinBoneTransform holds the
// bone blend alone. The table row declares 30 bones, so blend indices must lie from 0 to 29.
constexpr const char* s_pcTransformSkinnedPosition =
    "\n    // The fourth weight makes the weights sum to one\n"
    "    float fWeight3 = 1.0 - BlendWeights[0] - BlendWeights[1] - BlendWeights[2];\n"
    "    float4x3 ShortSkinBoneTransform;\n"
    "    ShortSkinBoneTransform  = Bones[BlendIndices[0]] * BlendWeights[0];\n"
    "    ShortSkinBoneTransform += Bones[BlendIndices[1]] * BlendWeights[1];\n"
    "    ShortSkinBoneTransform += Bones[BlendIndices[2]] * BlendWeights[2];\n"
    "    ShortSkinBoneTransform += Bones[BlendIndices[3]] * fWeight3;\n"
    "    SkinBoneTransform = float4x4(ShortSkinBoneTransform[0], 0.0,\n"
    "        ShortSkinBoneTransform[1], 0.0,\n"
    "        ShortSkinBoneTransform[2], 0.0,\n"
    "        ShortSkinBoneTransform[3], 1.0);\n"
    "    WorldPos.xyz = mul(float4(Position, 1.0), ShortSkinBoneTransform);\n"
    "    WorldPos = mul(float4(WorldPos.xyz, 1.0), SkinToWorldTransform);\n    ";

// The same blend as the indexed version, but weight n always belongs to Bones[n], so the table row
// declares four bones and no BlendIndices. A vertex with weights 1, 0, 0 gets a fourth weight of 0
// and follows Bones[0] alone. Both versions write the same outputs, so a change to the weighting
// or to the matrix layout has to be made in both.
constexpr const char* s_pcTransformSkinnedPositionNoIndices =
    "\n    // The fourth weight makes the weights sum to one\n"
    "    float fWeight3 = 1.0 - BlendWeights[0] - BlendWeights[1] - BlendWeights[2];\n"
    "    float4x3 ShortSkinBoneTransform;\n"
    "    ShortSkinBoneTransform  = Bones[0] * BlendWeights[0];\n"
    "    ShortSkinBoneTransform += Bones[1] * BlendWeights[1];\n"
    "    ShortSkinBoneTransform += Bones[2] * BlendWeights[2];\n"
    "    ShortSkinBoneTransform += Bones[3] * fWeight3;\n"
    "    SkinBoneTransform = float4x4(ShortSkinBoneTransform[0], 0.0,\n"
    "        ShortSkinBoneTransform[1], 0.0,\n"
    "        ShortSkinBoneTransform[2], 0.0,\n"
    "        ShortSkinBoneTransform[3], 1.0);\n"
    "    WorldPos.xyz = mul(float4(Position, 1.0), ShortSkinBoneTransform);\n"
    "    WorldPos = mul(float4(WorldPos.xyz, 1.0), SkinToWorldTransform);\n    ";

// One constant term, three linear and five quadratic ones, nine coefficients in all. No basis
// constants appear here, so the coefficients must already contain them, and they must come in this
// order: 4 is xz, 5 is yz, 6 is xy. For the normal (0,0,1) the sum is coefficient 0 plus
// coefficient 3 plus twice coefficient 7; the rest vanish. The normal must have unit length for
// the quadratic terms to be right. The sum is not clamped, and alpha is set to 1.
constexpr const char* s_pcSphericalHarmonics =
    "\n    float3 Color = SHCoefficients[0];\n"
    "    Color += SHCoefficients[1] * WorldNormal.x;\n"
    "    Color += SHCoefficients[2] * WorldNormal.y;\n"
    "    Color += SHCoefficients[3] * WorldNormal.z;\n"
    "    Color += SHCoefficients[4] * WorldNormal.x * WorldNormal.z;\n"
    "    Color += SHCoefficients[5] * WorldNormal.y * WorldNormal.z;\n"
    "    Color += SHCoefficients[6] * WorldNormal.x * WorldNormal.y;\n"
    "    Color += SHCoefficients[7] * (3.0 * WorldNormal.z * WorldNormal.z - 1.0);\n"
    "    Color += SHCoefficients[8] * (WorldNormal.x * WorldNormal.x - WorldNormal.y * WorldNormal.y);\n"
    "    DiffuseColorOut = float4(Color, 1.0);\n    ";

// The first line maps every channel from 0..1 to -1..1, so 0.5 becomes 0; it must run before the
// type test because type 2 reads x from alpha. Types 1 and 2 rebuild z as the positive root, which
// needs x*x + y*y to be at most 1: x 0.6 and y 0 give z 0.8. Any other type, the default 0
// included, uses the sampled blue. The transpose makes the basis vectors columns, so the result is
// tangent*x + binormal*y + normal*z. It is normalised because interpolated basis vectors need not
// have unit length.
constexpr const char* s_pcCalculateNormalFromColor =
    "\n    NormalMap = NormalMap * 2.0 - 1.0;\n"
    "    if (NormalMapType == 1)\n"
    "    {\n"
    "        // Two-channel map: rebuild z from x and y\n"
    "        NormalMap.b = sqrt(1.0 - NormalMap.r * NormalMap.r - NormalMap.g * NormalMap.g);\n"
    "    }\n"
    "    else if (NormalMapType == 2)\n"
    "    {\n"
    "        // Normal kept in alpha and green\n"
    "        NormalMap.rg = NormalMap.ag;\n"
    "        NormalMap.b = sqrt(1.0 - NormalMap.r * NormalMap.r - NormalMap.g * NormalMap.g);\n"
    "    }\n"
    "    float3x3 xForm = float3x3(WorldTangentIn, WorldBinormalIn, WorldNormalIn);\n"
    "    xForm = transpose(xForm);\n"
    "    WorldNormalOut = mul(xForm, NormalMap.rgb);\n"
    "    WorldNormalOut = normalize(WorldNormalOut);\n    ";

// Scale and bias together give OffsetScale * (height - 0.5), so the middle height does not move
// the coordinate. With the default scale of 0.05, height 1 gives 0.025, height 0.5 gives 0 and
// height 0 gives -0.025, each then multiplied by the eye vector's x or y. The eye vector is not
// divided by its z, so with a unit vector and heights in 0..1 the shift never exceeds half the
// scale on either axis. Red shifts u and green shifts v.
constexpr const char* s_pcCalculateParallaxOffset =
    "\n    float2 Bias = float2(OffsetScale, OffsetScale) * -0.5;\n"
    "    float2 Offset = Height.rg * OffsetScale + Bias;\n"
    "    ParallaxOffsetUV = TexCoord + Offset * TangentSpaceEyeVec.xy;\n    ";

// The float4 holds a 2x2 matrix row by row, applied to du/dv as a row vector. With (1,0,0,1) the
// pair (0.5, 0.25) passes unchanged; with the default of four ones both components become the sum,
// 0.75. The pair is used as sampled: nothing here maps 0..1 to -1..1. The offset is only computed,
// and adding it to a coordinate is the work of the OffsetUV fragments.
constexpr const char* s_pcCalculateBumpOffset =
    "\n    BumpOffset.x = DuDv.x * BumpMatrix[0] + DuDv.y * BumpMatrix[2];\n"
    "    BumpOffset.y = DuDv.x * BumpMatrix[1] + DuDv.y * BumpMatrix[3];\n    ";

// Alpha is dropped, since the output is a float3. The clamp changes something only for textures
// that can hold values outside 0..1; with Saturate false such values pass on to the next fragment.
// Saturate is true by default in the shared input list.
constexpr const char* s_pcTextureRGBSample = "\n    ColorOut.rgb = tex2D(Sampler, TexCoord).rgb;\n"
                                             "    if (Saturate)\n"
                                             "    {\n"
                                             "        ColorOut.rgb = saturate(ColorOut.rgb);\n"
                                             "    }\n    ";

// Here the clamp covers alpha as well as the colour, unlike in the RGB samplers.
constexpr const char* s_pcTextureRGBASample = "\n    ColorOut = tex2D(Sampler, TexCoord);\n"
                                              "    if (Saturate)\n"
                                              "    {\n"
                                              "        ColorOut = saturate(ColorOut);\n"
                                              "    }\n    ";

// tex2Dproj divides by w, so z is copied into w and acts as the divisor: (2, 1, 4) samples at
// (0.5, 0.25). The caller must therefore supply the projective divisor as the third component, and
// it must not be zero.
constexpr const char* s_pcTextureRGBProjectSample = "\n    float4 ProjTexCoord = TexCoord.xyzz;\n"
                                                    "    ColorOut.rgb = tex2Dproj(Sampler, ProjTexCoord).rgb;\n"
                                                    "    if (Saturate)\n"
                                                    "    {\n"
                                                    "        ColorOut.rgb = saturate(ColorOut.rgb);\n"
                                                    "    }\n    ";

// A cube lookup uses only the direction of the coordinate, not its length, so a reflected vector
// can be passed without normalising it. That is why the coordinate has three components, as for
// the projected sampler, but no divide.
constexpr const char* s_pcTextureRGBCubeSample = "\n    ColorOut.rgb = texCUBE(Sampler, TexCoord).rgb;\n"
                                                 "    if (Saturate)\n"
                                                 "    {\n"
                                                 "        ColorOut.rgb = saturate(ColorOut.rgb);\n"
                                                 "    }\n    ";

// The range distance is measured on the xyz part: the w of a view-space position is 1.
constexpr const char* s_pcCalculateFog =
    "\n    float d;\n"
    "    if (FogRange)\n"
    "    {\n"
    "        d = length(ViewPosition.xyz);\n"
    "    }\n"
    "    else\n"
    "    {\n"
    "        d = ViewPosition.z;\n"
    "    }\n"
    "    FogOut = 1.0;\n"
    "    if (FogType == 1)\n"
    "    {\n"
    "        FogOut = 1.0 / exp(d * FogDensity);\n"
    "    }\n"
    "    else if (FogType == 2)\n"
    "    {\n"
    "        FogOut = 1.0 / exp(pow(d * FogDensity, 2));\n"
    "    }\n"
    "    else if (FogType == 3)\n"
    "    {\n"
    "        FogOut = saturate((FogStartEnd.y - d) / (FogStartEnd.y - FogStartEnd.x));\n"
    "    }\n    ";

// The plane is a normal in xyz and a distance along it in w, subtracted rather than added. For the
// plane (1,0,0,3) a point at x 5 has distance 2 and gives 1, and a point at x 2 has distance -1
// and gives 0. A point exactly on the plane gives 0, or 1 when inverted. The fragment only returns
// the scalar; it does not discard anything itself.
constexpr const char* s_pcClippingPlaneTest =
    "\n    float fDistance = dot(WorldClipPlane.xyz, WorldPos.xyz) - WorldClipPlane.w;\n"
    "    Scalar = (fDistance > 0.0) ? 1.0 : 0.0;\n"
    "    if (InvertClip)\n"
    "    {\n"
    "        Scalar = 1.0 - Scalar;\n"
    "    }\n    ";

// Type 0 is directional and unattenuated, 2 is a spot light, and any other value is a point light.
// The divisor is at least 1, so light never grows close up: with attenuation (0,1,0), distance 4
// gives 0.25 and distance 0.5 gives 1. For a spot, x and y are the cosines of full and of no
// light: 0.9 and 0.5 turn cosine 0.7 into 0.5, then raised to z. Ambient ignores shadow and
// facing. Specular needs a unit WorldViewVector. Each total is copied, then added to, so instances
// can be chained light by light.
constexpr const char* s_pcLight =
    "\n    float3 LightVector;\n"
    "    float DistanceToLight = 0.0;\n"
    "    if (LightType == 0)\n"
    "    {\n"
    "        LightVector = -LightDirection;\n"
    "    }\n"
    "    else\n"
    "    {\n"
    "        LightVector = LightPos.xyz - WorldPos.xyz;\n"
    "        DistanceToLight = length(LightVector);\n"
    "        LightVector = LightVector / DistanceToLight;\n"
    "    }\n"
    "    float NdotL = dot(LightVector, WorldNrm);\n"
    "    float Intensity = max(0.0, NdotL);\n"
    "    float Attenuate = 1.0;\n"
    "    if (LightType != 0)\n"
    "    {\n"
    "        Attenuate = 1.0 / max(1.0, LightAttenuation.x +\n"
    "            LightAttenuation.y * DistanceToLight +\n"
    "            LightAttenuation.z * DistanceToLight * DistanceToLight);\n"
    "        if (LightType == 2)\n"
    "        {\n"
    "            float SpotCos = dot(-LightVector, LightDirection);\n"
    "            Attenuate *= pow(saturate((SpotCos - LightSpotAttenuation.y) /\n"
    "                (LightSpotAttenuation.x - LightSpotAttenuation.y)), LightSpotAttenuation.z);\n"
    "        }\n"
    "    }\n"
    "    Intensity = Intensity * Attenuate;\n"
    "    DiffuseAccumOut = DiffuseAccum;\n"
    "    DiffuseAccumOut.rgb += LightDiffuse.rgb * Intensity * Shadow;\n"
    "    AmbientAccumOut = AmbientAccum;\n"
    "    AmbientAccumOut.rgb += LightAmbient.rgb * Attenuate;\n"
    "    SpecularAccumOut = SpecularAccum;\n"
    "    if (SpecularEnable)\n"
    "    {\n"
    "        float3 HalfVector = normalize(LightVector + WorldViewVector);\n"
    "        float Spec = pow(max(0.0, dot(WorldNrm, HalfVector)), SpecularPower.x) * Attenuate *\n"
    "            (NdotL > 0.0 ? 1.0 : 0.0);\n"
    "        SpecularAccumOut.rgb += Shadow * Spec * LightSpecular;\n"
    "    }\n    ";

// Emissive is added without any light, while ambient and diffuse are each multiplied by their own
// accumulated light. Emissive 0.1, ambient 0.5 under light 0.2 and diffuse 0.8 under light 1 give
// 1.0; with diffuse light 2 the sum is 1.8 and is clamped to 1. Specular stays a separate output,
// so diffuse can still be changed before CompositeFinalRGBColor adds the two. As each is clamped
// by itself, that later sum can still reach 2.
constexpr const char* s_pcComputeShadingCoefficients =
    "\n    Diffuse = MatEmissive + MatAmbient * LightAmbientAccum + MatDiffuse * LightDiffuseAccum;\n"
    "    Specular = MatSpecular * LightSpecularAccum;\n"
    "    if (Saturate)\n"
    "    {\n"
    "        Diffuse = saturate(Diffuse);\n"
    "        Specular = saturate(Specular);\n"
    "    }\n    ";

// Each component becomes an output of its own. In the table row only Alpha carries a semantic,
// Opacity; the other three are declared by type and name alone.
constexpr const char* s_pcSplitRGBA = "\n    Red = ColorAndOpacity.r;\n"
                                      "    Green = ColorAndOpacity.g;\n"
                                      "    Blue = ColorAndOpacity.b;\n"
                                      "    Alpha = ColorAndOpacity.a;\n    ";

// Shared parameter lists.
constexpr const char* s_pcSampleInputs2 =
    "float2 TexCoord (TexCoord); sampler Sampler (Texture); bool Saturate = (true)";
// Differs from the two-component list only in the coordinate type. The projected sampler needs the
// third component as its divisor and the cube sampler needs it as part of the direction.
constexpr const char* s_pcSampleInputs3 =
    "float3 TexCoord (TexCoord); sampler Sampler (Texture); bool Saturate = (true)";

// The names must match those read in s_pcLight. The position and the normal have no default; the
// rest fall back to an unshadowed white directional light without specular, added to black totals.
// The parser splits at semicolons only, so the commas inside defaults do no harm, but each piece
// of the text that is followed by another must end in a semicolon to keep the declarations apart.
// The default attenuation (0,1,0) makes a point light fall off as one over the distance beyond
// distance 1.
constexpr const char* s_pcLightInputs =
    "float4 WorldPos (Position/World); float3 WorldNrm (Normal/World); int LightType (LightType) = (0); "
    "bool SpecularEnable (Specularity) = (false); float Shadow (Shadow) = (1.0); "
    "float3 WorldViewVector (ViewVector/World) = (0.0, 0.0, 0.0); "
    "float4 LightPos (LightPos/World) = (0.0, 0.0, 0.0, 0.0); "
    "float3 LightAmbient (LightAmbient) = (1.0, 1.0, 1.0); float3 LightDiffuse (LightDiffuse) = (1.0, 1.0, 1.0); "
    "float3 LightSpecular (LightSpecular) = (1.0, 1.0, 1.0); "
    "float3 LightAttenuation (LightAttenuation) = (0.0, 1.0, 0.0); "
    "float3 LightSpotAttenuation (LightSpotAttenuation) = (-1.0, -1.0, 0.0); "
    "float3 LightDirection (LightDirection) = (1.0, 0.0, 0.0); "
    "float4 SpecularPower (Color/Specular) = (1.0, 1.0, 1.0, 1.0); "
    "float3 AmbientAccum (Color/Ambient) = (0.0, 0.0, 0.0); float3 DiffuseAccum (Color/Diffuse) = (0.0, 0.0, 0.0); "
    "float3 SpecularAccum (Color/Specular) = (0.0, 0.0, 0.0)";

// Every colour defaults to black, so a term with an unsupplied factor adds nothing: without
// LightAmbientAccum the MatAmbient product is 0. All seven colours share the semantic Color and
// have no label, so only their variable names tell them apart. Renaming one means renaming it in
// s_pcComputeShadingCoefficients too.
constexpr const char* s_pcShadingInputs =
    "float3 MatEmissive (Color) = (0.0, 0.0, 0.0); float3 MatDiffuse (Color) = (0.0, 0.0, 0.0); "
    "float3 MatAmbient (Color) = (0.0, 0.0, 0.0); float3 MatSpecular (Color) = (0.0, 0.0, 0.0); "
    "float3 LightSpecularAccum (Color) = (0.0, 0.0, 0.0); float3 LightDiffuseAccum (Color) = (0.0, 0.0, 0.0); "
    "float3 LightAmbientAccum (Color) = (0.0, 0.0, 0.0); bool Saturate = (true)";

// This body and the five after it name no type, so one text serves every width; the width comes
// from the parameter lists of the table rows. Those rows must use exactly the names written here.
constexpr const char* s_pcAdd = "\n    Output = V1 + V2;\n    ";
// The product is taken per component and is not a dot product: (0.5, 2) times (4, 0.25) gives (2,
// 0.5).
constexpr const char* s_pcMultiply = "\n    Output = V1 * V2;\n    ";
// Scale is a single float in every row that uses this, so all components get the same factor.
constexpr const char* s_pcScale = "\n    Output = Scale * V1;\n    ";
// Each component is clamped separately: (-0.2, 0.4, 1.5) becomes (0, 0.4, 1).
constexpr const char* s_pcSaturate = "\n    Output = saturate(V1);\n    ";
// Amount 0 gives V1 and 1 gives V2; 0.25 between 2 and 6 gives 3. The amount is not clamped, so
// values outside 0..1 go beyond the two ends. The rows default it to 0.5, the mean of both.
constexpr const char* s_pcLerp = "\n    Output = lerp(V1, V2, LerpAmount);\n    ";
// Divides by the length, so (3, 4) becomes (0.6, 0.8); a zero vector has no direction and must not
// be passed. In the four-component version w counts towards the length.
constexpr const char* s_pcNormalize = "\n    VectorOut = normalize(VectorIn);\n    ";
// Shader targets shared by the add, multiply, scale, saturate and lerp rows. The normalise rows
// name ps_2_0 for the pixel side instead and so do not use it.
constexpr const char* s_pcMath = "vs_1_1/ps_1_4";

// Each row follows the field order of FragmentData: stage, name, description, targets, inputs,
// outputs, code. Row order is the order in which Create adds the fragments. The array size is
// fixed, so a surplus row does not compile, but a missing one would leave a last row of null
// pointers that Create still visits; change FRAGMENT_COUNT together with the rows. The variables
// in the input and output lists must be spelled as in the code text, because the compiler sees
// both only as strings and cannot check them.
constexpr NiStandardFragmentLibrary::FragmentData s_akFragments[NiStandardFragmentLibrary::FRAGMENT_COUNT] = {
    {"Vertex/Pixel", "TransformNormal", "Transforms a model-space normal into world space and normalises it.",
     "vs_1_1/ps_2_0", "float3 Normal (Normal/Local); float4x4 World (WorldMatrix)", "float3 WorldNrm (Normal/World)",
     s_pcTransformNormal},
    {"Vertex/Pixel", "TransformNBT",
     "Transforms the model-space normal, binormal and tangent into world space without normalising them.",
     "vs_1_1/ps_1_1",
     "float3 Normal (Normal/Local); float3 Binormal (Binormal/Local); float3 Tangent (Tangent/Local); "
     "float4x4 World (WorldMatrix)",
     "float3 WorldNrm (Normal/World); float3 WorldBinormal (Binormal/World); float3 WorldTangent (Tangent/World)",
     s_pcTransformNBT},
    {"Vertex/Pixel", "TransformPosition", "Transforms a model-space position into world space.", "vs_1_1/ps_1_1",
     "float3 Position (Position/Local); float4x4 World (WorldMatrix)", "float4 WorldPos (Position/World)",
     s_pcTransformPosition},
    {"Vertex/Pixel", "WorldToTangent", "Transforms a world-space vector into the tangent space of the vertex.",
     "vs_1_1/ps_1_1",
     "float3 VectorIn (/World); float3 WorldNormalIn (Normal/World); float3 WorldBinormalIn (Binormal/World); "
     "float3 WorldTangentIn (Tangent/World)",
     "float3 VectorOut (/Tangent)", s_pcWorldToTangent},
    {"Vertex/Pixel", "TransformSkinnedPosition",
     "Blends four indexed bones by the vertex weights, transforms the position into world space and returns the "
     "blended bone matrix for the normals.",
     "vs_1_1/ps_1_1",
     "float3 Position (Position/Local); int4 BlendIndices (BlendIndices); float4 BlendWeights (BlendWeight/Local); "
     "float4x3 Bones[30] (SkinBoneMatrix/World); float4x4 SkinToWorldTransform (WorldMatrix)",
     "float4 WorldPos (Position/World); float4x4 SkinBoneTransform (WorldMatrix)", s_pcTransformSkinnedPosition},
    {"Vertex/Pixel", "TransformSkinnedPositionNoIndices",
     "Blends the first four bones by the vertex weights, transforms the position into world space and returns the "
     "blended bone matrix for the normals.",
     "vs_1_1/ps_1_1",
     "float3 Position (Position/Local); float4 BlendWeights (BlendWeight/Local); "
     "float4x3 Bones[4] (SkinBoneMatrix/World); float4x4 SkinToWorldTransform (WorldMatrix)",
     "float4 WorldPos (Position/World); float4x4 SkinBoneTransform (WorldMatrix)",
     s_pcTransformSkinnedPositionNoIndices},
    {"Vertex/Pixel", "ProjectPositionWorldToProj", "Projects a world-space position with the view-projection matrix.",
     "vs_1_1/ps_1_1", "float4 WorldPosition (Position/World); float4x4 ViewProjection (ViewProjMatrix)",
     "float4 ProjPos (Position/Proj)", "\n    ProjPos = mul(WorldPosition, ViewProjection );\n    "},
    {"Vertex/Pixel", "ProjectPositionWorldToViewToProj",
     "Transforms a world-space position into view space and then projects it.", "vs_1_1/ps_1_1",
     "float4 WorldPosition (Position/World); float4x4 ViewTransform (ViewMatrix); float4x4 ProjTransform (ProjMatrix)",
     "float4 ViewPos (Position/View); float4 ProjPos (Position/Proj)",
     "\n    ViewPos = mul(WorldPosition, ViewTransform );\n    ProjPos = mul(ViewPos, ProjTransform );\n    "},
    {"Vertex/Pixel", "9thOrderSphericalHarmonicLighting",
     "Evaluates the nine-coefficient spherical-harmonic irradiance for a world-space normal.", "vs_1_1/ps_1_1",
     "float3 WorldNormal (Normal/World); float3 SHCoefficients[9] (SHCoefficients)", "float4 DiffuseColorOut (Color)",
     s_pcSphericalHarmonics},
    {"Pixel", "CalculateNormalFromColor",
     "Expands a sampled normal-map colour into a normal and transforms it from tangent space into world space.",
     "ps_2_0",
     "float4 NormalMap (Color); float3 WorldNormalIn (Normal/World); float3 WorldBinormalIn (Binormal/World); "
     "float3 WorldTangentIn (Tangent/World); int NormalMapType (NormalMapType) = (0)",
     "float3 WorldNormalOut (Normal/World)", s_pcCalculateNormalFromColor},
    {"Pixel", "CalculateParallaxOffset",
     "Offsets a texture coordinate along the tangent-space eye vector by the sampled height.", "ps_1_1",
     "float2 TexCoord (TexCoord); float2 Height (Color); float OffsetScale (ParallaxOffsetScale) = (0.05); "
     "float3 TangentSpaceEyeVec (ViewVector/Tangent) = (1.0, 0.0, 0.0)",
     "float2 ParallaxOffsetUV (TexCoord)", s_pcCalculateParallaxOffset},
    {"Pixel", "CalculateBumpOffset", "Turns a sampled du/dv pair into a texture offset with the bump matrix.", "ps_1_1",
     "float2 DuDv (Color); float4 BumpMatrix (BumpMatrix) = (1.0, 1.0, 1.0, 1.0)", "float2 BumpOffset (UVSet)",
     s_pcCalculateBumpOffset},
    {"Vertex/Pixel", "OffsetUVFloat2", "Adds an offset to a two-component texture coordinate.", "vs_1_1/ps_1_1",
     "float2 TexCoordIn (TexCoord); float2 TexCoordOffset (TexCoord)", "float2 TexCoordOut (UVSet)",
     "\n    TexCoordOut = TexCoordIn + TexCoordOffset;\n    "},
    {"Vertex/Pixel", "OffsetUVFloat3", "Adds an offset to the first two components of a texture coordinate.",
     "vs_1_1/ps_1_1", "float3 TexCoordIn (TexCoord); float2 TexCoordOffset (TexCoord)", "float3 TexCoordOut (UVSet)",
     "\n    TexCoordOut = TexCoordIn + float3(TexCoordOffset.x, TexCoordOffset.y, 0.0);\n    "},
    {"Vertex/Pixel", "OffsetUVFloat4", "Adds an offset to the first two components of a texture coordinate.",
     "vs_1_1/ps_1_1", "float4 TexCoordIn (TexCoord); float2 TexCoordOffset (TexCoord)", "float4 TexCoordOut (UVSet)",
     "\n    TexCoordOut = TexCoordIn + \n        float4(TexCoordOffset.x, TexCoordOffset.y, 0.0, 0.0);\n    "},
    {"Vertex/Pixel", "TexTransformApply", "Applies a texture transform to a two-component texture coordinate.",
     "vs_1_1/ps_1_1", "float2 TexCoord (TexCoord); float4x4 TexTransform (TexTransform)",
     "float2 TexCoordOut (TexCoord)",
     "\n    \n    TexCoordOut = mul(float4(TexCoord.x, TexCoord.y, 0.0, 1.0), TexTransform);\n    "},
    {"Vertex/Pixel", "ProjectTextureCoordinates", "Projects a three-component texture coordinate.", "vs_1_1/ps_1_1",
     "float3 TexCoord (TexCoord); float4x4 TexTransform (TexTransform)", "float4 TexCoordOut (TexCoord)",
     "\n  \n    TexCoordOut = mul(float4(TexCoord, 1.0), TexTransform);\n    \n    "},
    {"Pixel", "TextureRGBSample", "Samples the colour of a 2D texture, optionally saturated.", "ps_1_1",
     s_pcSampleInputs2, "float3 ColorOut (Color)", s_pcTextureRGBSample},
    {"Pixel", "TextureRGBASample", "Samples the colour and alpha of a 2D texture, optionally saturated.", "ps_1_1",
     s_pcSampleInputs2, "float4 ColorOut (Color)", s_pcTextureRGBASample},
    {"Pixel", "TextureRGBProjectSample", "Samples the colour of a projected 2D texture, optionally saturated.",
     "ps_1_1", s_pcSampleInputs3, "float3 ColorOut (Color)", s_pcTextureRGBProjectSample},
    {"Pixel", "TextureRGBCubeSample", "Samples the colour of a cube texture, optionally saturated.", "ps_1_1",
     s_pcSampleInputs3, "float3 ColorOut (Color)", s_pcTextureRGBCubeSample},
    {"Vertex/Pixel", "CalculateFog",
     "Computes the fog amount (1 for no fog) from the view-space depth or distance for the fog type: none, "
     "exponential, squared exponential or linear.",
     "vs_1_1/ps_2_0",
     "int FogType (FogType); float FogDensity (FogDensity) = (1.0); "
     "float4 ViewPosition (Position/View) = (0.0, 0.0, 0.0, 1.0); bool FogRange (FogRange) = (false); "
     "float2 FogStartEnd (FogStartEnd) = (0.0, 1.0)",
     "float FogOut (Fog)", s_pcCalculateFog},
    {"Vertex/Pixel", "WorldReflect", "Reflects the world-space view vector about the world-space normal.",
     "ps_1_1/vs_1_1", "float3 WorldNrm (Normal/World); float3 WorldViewVector (ViewVector/World)",
     "float3 WorldReflect", "\n    WorldReflect = reflect(-WorldViewVector, WorldNrm);\n    "},
    {"Vertex/Pixel", "CalculateViewVector", "Computes the world-space vector from a position to the camera.",
     "vs_1_1/ps_2_0", "float4 WorldPos (Position/World); float3 CameraPos (CameraPosition/World) = (0.0, 0.0, 0.0)",
     "float3 WorldViewVector (ViewVector/World)", "\n    WorldViewVector = CameraPos - WorldPos;\n    "},
    {"Vertex/Pixel", "ClippingPlaneTest",
     "Answers 1 for a position on the positive side of a world-space plane and 0 otherwise, or the reverse when "
     "inverted.",
     "vs_1_1/ps_2_0",
     "float4 WorldPos (Position/World); float4 WorldClipPlane (ClippingPlane/World) = (1.0, 0.0, 0.0, 0.0); "
     "bool InvertClip (InvertClip) = (false)",
     "float Scalar (Scale/World)", s_pcClippingPlaneTest},
    {"Vertex/Pixel", "Light",
     "Adds the ambient, diffuse and specular contribution of one directional, point or spot light to the "
     "accumulated colours.",
     "vs_1_1/ps_2_0", s_pcLightInputs,
     "float3 AmbientAccumOut (Color/Ambient); float3 DiffuseAccumOut (Color/Diffuse); "
     "float3 SpecularAccumOut (Color/Specular)",
     s_pcLight},
    {"Pixel/Vertex", "ApplyFog", "Blends a colour towards the fog colour by the fog amount.", "vs_1_1/ps_1_4",
     "float3 UnfoggedColor (Color) = (0.0, 0.0, 0.0); float3 FogColor (Color) = (0.0, 0.0, 0.0); "
     "float FogAmount (Fog) = (1.0)",
     "float3 FoggedColor (Color)", "\n    FoggedColor = lerp(FogColor, UnfoggedColor, FogAmount);\n    "},
    {"Pixel/Vertex", "ComputeShadingCoefficients",
     "Combines the material colours with the accumulated light colours into the diffuse and specular colours.",
     "vs_1_1/ps_1_1", s_pcShadingInputs, "float3 Diffuse (Color); float3 Specular (Color)",
     s_pcComputeShadingCoefficients},
    {"Pixel/Vertex", "SplitColorAndOpacity", "Splits a colour with opacity into its colour and its opacity.",
     "vs_1_1/ps_1_1", "float4 ColorAndOpacity (Color) = (1.0, 1.0, 1.0, 1.0)",
     "float3 Color (Color); float Opacity (Opacity)",
     "\n    Color.rgb = ColorAndOpacity.rgb;\n    Opacity = ColorAndOpacity.a;\n    "},
    {"Pixel/Vertex", "SplitRGBA", "Splits a colour with opacity into its four components.", "vs_1_1/ps_1_1",
     "float4 ColorAndOpacity (Color) = (1.0, 1.0, 1.0, 1.0)",
     "float Red; float Green; float Blue; float Alpha (Opacity)", s_pcSplitRGBA},
    {"Pixel/Vertex", "CompositeFinalRGBColor", "Adds the specular colour to the diffuse colour.", "vs_1_1/ps_1_1",
     "float3 DiffuseColor (Color) = (0.0, 0.0, 0.0); float3 SpecularColor (Color) = (0.0, 0.0, 0.0)",
     "float3 OutputColor (Color)", "\n    OutputColor.rgb = DiffuseColor.rgb + SpecularColor.rgb;\n    "},
    {"Pixel/Vertex", "CompositeFinalRGBAColor", "Joins a colour and a saturated opacity into one value.",
     "vs_1_1/ps_1_1", "float3 FinalColor (Color) = (0.0, 0.0, 0.0); float FinalOpacity (Color) = (1.0)",
     "float4 OutputColor (Color)",
     "\n    OutputColor.rgb = FinalColor.rgb;\n    OutputColor.a = saturate(FinalOpacity);\n    "},
    {"Pixel/Vertex", "AddFloat4", "Adds two values.", s_pcMath, "float4 V1; float4 V2", "float4 Output", s_pcAdd},
    {"Pixel/Vertex", "AddFloat3", "Adds two values.", s_pcMath, "float3 V1; float3 V2", "float3 Output", s_pcAdd},
    {"Pixel/Vertex", "AddFloat2", "Adds two values.", s_pcMath, "float2 V1; float2 V2", "float2 Output", s_pcAdd},
    {"Pixel/Vertex", "AddFloat", "Adds two values.", s_pcMath, "float V1; float V2", "float Output", s_pcAdd},
    {"Pixel/Vertex", "MultiplyFloat4", "Multiplies two values component-wise.", s_pcMath, "float4 V1; float4 V2",
     "float4 Output", s_pcMultiply},
    {"Pixel/Vertex", "MultiplyFloat3", "Multiplies two values component-wise.", s_pcMath, "float3 V1; float3 V2",
     "float3 Output", s_pcMultiply},
    {"Pixel/Vertex", "MultiplyFloat2", "Multiplies two values component-wise.", s_pcMath, "float2 V1; float2 V2",
     "float2 Output", s_pcMultiply},
    {"Pixel/Vertex", "MultiplyFloat", "Multiplies two values.", s_pcMath, "float V1; float V2", "float Output",
     s_pcMultiply},
    {"Pixel/Vertex", "ScaleFloat4", "Scales a value.", s_pcMath, "float4 V1; float Scale", "float4 Output", s_pcScale},
    {"Pixel/Vertex", "ScaleFloat3", "Scales a value.", s_pcMath, "float3 V1; float Scale", "float3 Output", s_pcScale},
    {"Pixel/Vertex", "ScaleFloat2", "Scales a value.", s_pcMath, "float2 V1; float Scale", "float2 Output", s_pcScale},
    {"Pixel/Vertex", "SaturateFloat4", "Clamps a value to [0, 1].", s_pcMath, "float4 V1", "float4 Output",
     s_pcSaturate},
    {"Pixel/Vertex", "SaturateFloat3", "Clamps a value to [0, 1].", s_pcMath, "float3 V1", "float3 Output",
     s_pcSaturate},
    {"Pixel/Vertex", "SaturateFloat2", "Clamps a value to [0, 1].", s_pcMath, "float2 V1", "float2 Output",
     s_pcSaturate},
    {"Pixel/Vertex", "SaturateFloat", "Clamps a value to [0, 1].", s_pcMath, "float V1", "float Output", s_pcSaturate},
    {"Pixel/Vertex", "LerpFloat4", "Interpolates linearly between two values.", s_pcMath,
     "float4 V1; float4 V2; float LerpAmount = (0.5)", "float4 Output", s_pcLerp},
    {"Pixel/Vertex", "LerpFloat3", "Interpolates linearly between two values.", s_pcMath,
     "float3 V1; float3 V2; float LerpAmount = (0.5)", "float3 Output", s_pcLerp},
    {"Pixel/Vertex", "LerpFloat2", "Interpolates linearly between two values.", s_pcMath,
     "float2 V1; float2 V2; float LerpAmount = (0.5)", "float2 Output", s_pcLerp},
    {"Pixel/Vertex", "LerpFloat", "Interpolates linearly between two values.", s_pcMath,
     "float V1; float V2; float LerpAmount = (0.5)", "float Output", s_pcLerp},
    {"Vertex/Pixel", "NormalizeFloat4", "Normalises a vector.", "vs_1_1/ps_2_0", "float4 VectorIn", "float4 VectorOut",
     s_pcNormalize},
    {"Vertex/Pixel", "NormalizeFloat2", "Normalises a vector.", "vs_1_1/ps_2_0", "float2 VectorIn", "float2 VectorOut",
     s_pcNormalize},
    {"Vertex/Pixel", "NormalizeFloat3", "Normalises a vector.", "vs_1_1/ps_2_0", "float3 VectorIn", "float3 VectorOut",
     s_pcNormalize},
    {"Pixel", "MultiplyScalarSatAddFloat3", "Multiplies a colour by another colour raised by a scalar and saturated.",
     "ps_1_4",
     "float3 V1 (Color) = (1.0, 1.0, 1.0); float3 V2 (Color) = (1.0, 1.0, 1.0); float Scalar (Scalar) = (0.0)",
     "float3 Output (Color)", "\n    Output = V1 * saturate(V2.rgb + Scalar.rrr);\n    "},
    {"Vertex/Pixel", "MultiplyAddFloat3", "Multiplies two colours and adds a third.", "ps_1_1",
     "float3 V1 (Color) = (1.0, 1.0, 1.0); float3 V2 (Color) = (1.0, 1.0, 1.0); float3 V3 (Scalar) = (1.0, 1.0, 1.0)",
     "float3 Output (Color)", "\n    Output = (V1 * V2) + V3;\n    "},
    {"Vertex/Pixel", "FloatToFloat3", "Replicates a scalar into three components.", "ps_1_1", "float Input = (1.0)",
     "float3 Output (Color)", "\n    Output = Input.rrr;\n    "},
    {"Vertex/Pixel", "FloatToFloat4", "Replicates a scalar into four components.", "ps_1_1", "float Input = (1.0)",
     "float4 Output (Color)", "\n    Output = Input.rrrr;\n    "},
    {"Vertex/Pixel", "Float4ToFloat", "Takes the first component of a vector.", "ps_1_1",
     "float4 Input = (1.0, 1.0, 1.0, 1.0)", "float Output (Color)", "\n    Output = Input.r;\n    "},
    {"Vertex/Pixel", "Float3ToFloat", "Takes the first component of a vector.", "ps_1_1",
     "float3 Input = (1.0, 1.0, 1.0)", "float Output (Color)", "\n    Output = Input.r;\n    "},
};
} // namespace

// The only way to the table from outside, since the array itself is local to this source. It has
// static storage, so the pointer stays valid for the whole run and must not be freed.
const NiStandardFragmentLibrary::FragmentData* NiStandardFragmentLibrary::GetFragmentTable()
{
    // The array decays to a plain pointer and loses its length, so callers have to bound their
    // loops with FRAGMENT_COUNT, as Create does.
    return s_akFragments;
}
