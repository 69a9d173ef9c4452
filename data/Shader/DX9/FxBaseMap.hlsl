// The unlit map family's programs: position and fog factors per vertex; per pixel the base texel (under the
// decal, or times twice the detail texel) blended toward the scene fog's colour by the fog factor.
float4x4 WorldViewProj : register(c0);
float4x4 WorldView : register(c4);
float4 g_vRangeFog : register(c8);
float4 g_vHeightFog : register(c9);
float4x4 World : register(c12);

float4 FogColor : register(c10);

sampler2D BaseSampler : register(s0);
sampler2D SecondSampler : register(s1);

struct VSOutput
{
    float4 Position : POSITION;
    float2 BaseUV : TEXCOORD0;
    float Fog : TEXCOORD1;
};

float RangeFog(float3 Position)
{
    float4 ViewPos = mul(float4(Position, 1.0), WorldView);
    return saturate(g_vRangeFog.x - length(ViewPos.xyz) * g_vRangeFog.y);
}

VSOutput VSUnlit(float3 Position : POSITION, float2 BaseUV : TEXCOORD0)
{
    VSOutput Out;
    Out.Position = mul(float4(Position, 1.0), WorldViewProj);
    Out.BaseUV = BaseUV;
    Out.Fog = RangeFog(Position);
    return Out;
}

VSOutput VSUnlitHeightFog(float3 Position : POSITION, float2 BaseUV : TEXCOORD0)
{
    VSOutput Out;
    float4 WorldPos = mul(float4(Position, 1.0), World);
    Out.Position = mul(float4(Position, 1.0), WorldViewProj);
    Out.BaseUV = BaseUV;
    Out.Fog = RangeFog(Position) * saturate(g_vHeightFog.x + WorldPos.z * g_vHeightFog.y);
    return Out;
}

float4 PSUnlit(float2 BaseUV : TEXCOORD0, float Fog : TEXCOORD1) : COLOR
{
    float4 Texel = tex2D(BaseSampler, BaseUV);
    return float4(lerp(FogColor.rgb, Texel.rgb, Fog), Texel.a);
}

float4 PSDecal(float2 BaseUV : TEXCOORD0, float Fog : TEXCOORD1) : COLOR
{
    float4 Base = tex2D(BaseSampler, BaseUV);
    float4 Decal = tex2D(SecondSampler, BaseUV);
    return float4(lerp(FogColor.rgb, lerp(Base.rgb, Decal.rgb, Decal.a), Fog), Base.a);
}

float4 PSDetail(float2 BaseUV : TEXCOORD0, float Fog : TEXCOORD1) : COLOR
{
    float4 Base = tex2D(BaseSampler, BaseUV);
    float4 Detail = tex2D(SecondSampler, BaseUV);
    return float4(lerp(FogColor.rgb, saturate(Base.rgb * Detail.rgb * 2.0), Fog), Base.a);
}
