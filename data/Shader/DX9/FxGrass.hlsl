// Vegetation programs: the vertex colour lit by g_GrassLightScaleBias (x scale, y bias), the range fog, and for the
// coloured grass a tint shift over time (z strength), for the flowers a sway of the upper vertices (w amplitude).
float4x4 WorldViewProj : register(c0);
float4x4 WorldView : register(c4);
float4 g_vRangeFog : register(c8);
float4 g_GrassLightScaleBias : register(c9);
float4 Time : register(c10);

sampler2D BaseSampler : register(s0);

struct VSOutput
{
    float4 Position : POSITION;
    float4 Color : COLOR0;
    float2 BaseUV : TEXCOORD0;
    float Fog : TEXCOORD1;
};

VSOutput Grass(float3 Position, float4 Color, float2 BaseUV)
{
    VSOutput Out;
    float4 ViewPos = mul(float4(Position, 1.0), WorldView);
    Out.Position = mul(float4(Position, 1.0), WorldViewProj);
    Out.Color = float4(saturate(Color.rgb * g_GrassLightScaleBias.x + g_GrassLightScaleBias.y), Color.a);
    Out.BaseUV = BaseUV;
    Out.Fog = saturate(g_vRangeFog.x - length(ViewPos.xyz) * g_vRangeFog.y);
    return Out;
}

VSOutput VSGrass(float3 Position : POSITION, float4 Color : COLOR0, float2 BaseUV : TEXCOORD0)
{
    return Grass(Position, Color, BaseUV);
}

VSOutput VSColorDistortedGrass(float3 Position : POSITION, float4 Color : COLOR0, float2 BaseUV : TEXCOORD0)
{
    VSOutput Out = Grass(Position, Color, BaseUV);
    float Shift = sin(Time.x + Position.x * 0.05 + Position.y * 0.05) * g_GrassLightScaleBias.z;
    Out.Color.rgb = saturate(Out.Color.rgb + float3(Shift, -Shift, 0.0));
    return Out;
}

VSOutput VSFlower(float3 Position : POSITION, float4 Color : COLOR0, float2 BaseUV : TEXCOORD0)
{
    float Sway = sin(Time.x * 2.0 + Position.x * 0.1) * g_GrassLightScaleBias.w * (1.0 - BaseUV.y);
    return Grass(Position + float3(Sway, 0.0, 0.0), Color, BaseUV);
}

float4 PSGrass(float4 Color : COLOR0, float2 BaseUV : TEXCOORD0, float Fog : TEXCOORD1) : COLOR
{
    float4 Texel = tex2D(BaseSampler, BaseUV);
    return float4(Texel.rgb * Color.rgb * Fog, Texel.a * Color.a);
}
