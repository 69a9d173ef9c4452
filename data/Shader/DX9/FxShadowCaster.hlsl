// The shadow map's caster vertex programs: the caster's world position (from its world matrix, or skinned with four
// bones a vertex from a palette of 30 world-space bones, three rows each) seen from the light camera, and its
// offset from the light camera, whose length PSGenerate (FxShadow.hlsl) writes.
float4x4 World : register(c12);
float4x4 g_ShadowViewProj : register(c16);
float4 g_ShadowCameraPos : register(c24);
// The palette carries its constant map entry's name: the renderer finds a program's constants by name.
float4 BoneMatrix3[90] : register(c30);

struct CasterOutput
{
    float4 Position : POSITION;
    float3 FromLight : TEXCOORD0;
};

CasterOutput Caster(float3 WorldPos)
{
    CasterOutput Out;
    Out.Position = mul(float4(WorldPos, 1.0), g_ShadowViewProj);
    Out.FromLight = WorldPos - g_ShadowCameraPos.xyz;
    return Out;
}

CasterOutput VSGenerate(float3 Position : POSITION)
{
    return Caster(mul(float4(Position, 1.0), World).xyz);
}

float3 Skin(float4 Position, int4 Index, float4 Weight)
{
    float3 Result = float3(0.0, 0.0, 0.0);
    for (int i = 0; i < 4; ++i)
    {
        int Row = Index[i] * 3;
        Result += Weight[i] * float3(dot(Position, BoneMatrix3[Row]), dot(Position, BoneMatrix3[Row + 1]),
                                     dot(Position, BoneMatrix3[Row + 2]));
    }
    return Result;
}

CasterOutput VSGenerateSkinning(float3 Position : POSITION, float3 BlendWeights : BLENDWEIGHT,
                                float4 BlendIndices : BLENDINDICES)
{
    int4 Index = D3DCOLORtoUBYTE4(BlendIndices);
    float4 Weight = float4(BlendWeights, 1.0 - BlendWeights.x - BlendWeights.y - BlendWeights.z);
    return Caster(Skin(float4(Position, 1.0), Index, Weight));
}

