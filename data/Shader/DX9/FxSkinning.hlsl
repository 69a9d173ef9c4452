// Character vertex programs: four bones a vertex from a palette of 30 world-space bones (three rows each, the
// translation in the fourth column), and for the dungeons one point light (world position, diffuse colour,
// attenuation constant, linear, quadratic). The pixel program is FxSkinningPixel.hlsl: the bone palette does not
// fit a pixel program's registers.
float4x4 ViewProj : register(c0);
float4 LightPosition : register(c4);
float4 LightDiffuse : register(c5);
float4 LightAttenuation : register(c6);
// The palette carries its constant map entry's name: the renderer finds a program's constants by name.
float4 BoneMatrix3[90] : register(c10);

struct VSOutput
{
    float4 Position : POSITION;
    float4 Light : COLOR0;
    float2 BaseUV : TEXCOORD0;
};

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

float4 Weights(float3 BlendWeights)
{
    return float4(BlendWeights, 1.0 - BlendWeights.x - BlendWeights.y - BlendWeights.z);
}

VSOutput VSSkin(float3 Position : POSITION, float3 BlendWeights : BLENDWEIGHT, float4 BlendIndices : BLENDINDICES,
                float3 Normal : NORMAL, float2 BaseUV : TEXCOORD0)
{
    VSOutput Out;
    int4 Index = D3DCOLORtoUBYTE4(BlendIndices);
    float3 WorldPos = Skin(float4(Position, 1.0), Index, Weights(BlendWeights));
    Out.Position = mul(float4(WorldPos, 1.0), ViewProj);
    Out.Light = float4(0.0, 0.0, 0.0, 1.0);
    Out.BaseUV = BaseUV;
    return Out;
}

VSOutput VSSkinPointLight(float3 Position : POSITION, float3 BlendWeights : BLENDWEIGHT,
                          float4 BlendIndices : BLENDINDICES, float3 Normal : NORMAL, float2 BaseUV : TEXCOORD0)
{
    VSOutput Out;
    int4 Index = D3DCOLORtoUBYTE4(BlendIndices);
    float4 Weight = Weights(BlendWeights);
    float3 WorldPos = Skin(float4(Position, 1.0), Index, Weight);
    float3 WorldNormal = normalize(Skin(float4(Normal, 0.0), Index, Weight));
    float3 ToLight = LightPosition.xyz - WorldPos;
    float Distance = length(ToLight);
    float Attenuation = 1.0 / max(LightAttenuation.x + Distance * (LightAttenuation.y + Distance * LightAttenuation.z),
                                  0.0001);
    Out.Position = mul(float4(WorldPos, 1.0), ViewProj);
    Out.Light = float4(LightDiffuse.rgb * saturate(dot(WorldNormal, ToLight / max(Distance, 0.0001))) * Attenuation,
                       1.0);
    Out.BaseUV = BaseUV;
    return Out;
}
