// Character pixel program: the base texel lit by g_CharGlobalAmbient plus the light the vertex program computed.
float4 g_CharGlobalAmbient : register(c0);

sampler2D BaseSampler : register(s0);

float4 PSSkin(float4 Light : COLOR0, float2 BaseUV : TEXCOORD0) : COLOR
{
    float4 Texel = tex2D(BaseSampler, BaseUV);
    return float4(saturate(Texel.rgb * (g_CharGlobalAmbient.rgb + Light.rgb)), Texel.a);
}
