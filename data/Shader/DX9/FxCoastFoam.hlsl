// Coast foam: the texture scrolled toward the shore with the time, its alpha times the vertex alpha, faded by the
// range fog.
float4x4 WorldViewProj : register(c0);
float4x4 WorldView : register(c4);
float4 g_vRangeFog : register(c8);
float4 Time : register(c9);

sampler2D BaseSampler : register(s0);

struct VSOutput
{
    float4 Position : POSITION;
    float4 Color : COLOR0;
    float2 BaseUV : TEXCOORD0;
    float Fog : TEXCOORD1;
};

VSOutput VSFoam(float3 Position : POSITION, float4 Color : COLOR0, float2 BaseUV : TEXCOORD0)
{
    VSOutput Out;
    float4 ViewPos = mul(float4(Position, 1.0), WorldView);
    Out.Position = mul(float4(Position, 1.0), WorldViewProj);
    Out.Color = Color;
    Out.BaseUV = BaseUV + float2(0.0, frac(Time.x * 0.05));
    Out.Fog = saturate(g_vRangeFog.x - length(ViewPos.xyz) * g_vRangeFog.y);
    return Out;
}

float4 PSFoam(float4 Color : COLOR0, float2 BaseUV : TEXCOORD0, float Fog : TEXCOORD1) : COLOR
{
    float4 Texel = tex2D(BaseSampler, BaseUV);
    return float4(Texel.rgb * Fog, Texel.a * Color.a);
}
