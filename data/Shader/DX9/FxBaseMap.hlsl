// The unlit map family's programs: position and range fog per vertex, the base texel times the fog factor per
// pixel.
float4x4 WorldViewProj : register(c0);
float4x4 WorldView : register(c4);
float4 g_vRangeFog : register(c8);

sampler2D BaseSampler : register(s0);

struct VSOutput
{
    float4 Position : POSITION;
    float2 BaseUV : TEXCOORD0;
    float Fog : TEXCOORD1;
};

VSOutput VSUnlit(float3 Position : POSITION, float2 BaseUV : TEXCOORD0)
{
    VSOutput Out;
    float4 ViewPos = mul(float4(Position, 1.0), WorldView);
    Out.Position = mul(float4(Position, 1.0), WorldViewProj);
    Out.BaseUV = BaseUV;
    Out.Fog = saturate(g_vRangeFog.x - length(ViewPos.xyz) * g_vRangeFog.y);
    return Out;
}

float4 PSUnlit(float2 BaseUV : TEXCOORD0, float Fog : TEXCOORD1) : COLOR
{
    float4 Texel = tex2D(BaseSampler, BaseUV);
    return float4(Texel.rgb * Fog, Texel.a);
}
