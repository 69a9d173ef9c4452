// Trails: the texel times the vertex colour; the pass's blend states say how it meets what lies behind.
float4x4 WorldViewProj : register(c0);

sampler2D BaseSampler : register(s0);

struct VSOutput
{
    float4 Position : POSITION;
    float4 Color : COLOR0;
    float2 BaseUV : TEXCOORD0;
};

VSOutput VSTracer(float3 Position : POSITION, float4 Color : COLOR0, float2 BaseUV : TEXCOORD0)
{
    VSOutput Out;
    Out.Position = mul(float4(Position, 1.0), WorldViewProj);
    Out.Color = Color;
    Out.BaseUV = BaseUV;
    return Out;
}

float4 PSTracer(float4 Color : COLOR0, float2 BaseUV : TEXCOORD0) : COLOR
{
    return tex2D(BaseSampler, BaseUV) * Color;
}
