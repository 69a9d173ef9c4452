// The shadow map's pixel programs and the receivers' vertex program; the casters' vertex programs are in
// FxShadowCaster.hlsl (their bone palette does not fit a pixel program's registers). The casters write their
// distance from the light camera, divided by the light camera's far distance (20000), into the red channel of a
// float target cleared to 1 (nothing in the way). The receivers are the unlit map family's programs plus one
// look-up: a pixel whose own light distance lies beyond the texel's (by a small bias) is in shadow and its colour
// is scaled by g_fShadowColor. Only pixels inside the light's cone (cosine of their angle off g_ShadowLightDir at
// least g_fShadowCosTheta) and inside the map take a shadow; the rest stay lit.
float4x4 WorldViewProj : register(c0);
float4x4 WorldView : register(c4);
float4 g_vRangeFog : register(c8);
float4x4 World : register(c12);
float4x4 g_ShadowTexMat : register(c20);
float4 g_ShadowCameraPos : register(c24);
float4 g_ShadowLightDir : register(c25);

float4 FogColor : register(c10);
float4 g_fShadowColor : register(c11);
float4 g_fShadowCosTheta : register(c9);

sampler2D BaseSampler : register(s0);
sampler2D SecondSampler : register(s1);
sampler2D ShadowSampler : register(s2);

static const float InverseFar = 1.0 / 20000.0;
static const float Bias = 0.0015;

float4 PSGenerate(float3 FromLight : TEXCOORD0) : COLOR
{
    float Depth = length(FromLight) * InverseFar;
    return float4(Depth, Depth, Depth, 1.0);
}

struct ReceiverOutput
{
    float4 Position : POSITION;
    float2 BaseUV : TEXCOORD0;
    float Fog : TEXCOORD1;
    float4 ShadowUV : TEXCOORD2;
    float3 FromLight : TEXCOORD3;
    float3 LightDir : TEXCOORD4;
};

// The light distance and the cone are worked out per pixel: interpolated across a large ground triangle they
// would be wrong by far more than the bias.
ReceiverOutput VSReceive(float3 Position : POSITION, float2 BaseUV : TEXCOORD0)
{
    ReceiverOutput Out;
    float4 WorldPos = mul(float4(Position, 1.0), World);
    float4 ViewPos = mul(float4(Position, 1.0), WorldView);
    Out.Position = mul(float4(Position, 1.0), WorldViewProj);
    Out.BaseUV = BaseUV;
    Out.Fog = saturate(g_vRangeFog.x - length(ViewPos.xyz) * g_vRangeFog.y);
    Out.ShadowUV = mul(WorldPos, g_ShadowTexMat);
    Out.FromLight = WorldPos.xyz - g_ShadowCameraPos.xyz;
    Out.LightDir = g_ShadowLightDir.xyz;
    return Out;
}

// 1 where the pixel is lit, g_fShadowColor where a caster lies between it and the light.
float Lit(float4 ShadowUV, float3 FromLight, float3 LightDir)
{
    float Distance = length(FromLight);
    if (ShadowUV.w <= 0.0 || dot(FromLight, LightDir) < g_fShadowCosTheta.x * Distance)
        return 1.0;
    float2 UV = ShadowUV.xy / ShadowUV.w;
    if (UV.x < 0.0 || UV.y < 0.0 || UV.x > 1.0 || UV.y > 1.0)
        return 1.0;
    float Nearest = tex2D(ShadowSampler, UV).r;
    return Distance * InverseFar > Nearest + Bias ? g_fShadowColor.x : 1.0;
}

float4 PSReceiveBase(float2 BaseUV : TEXCOORD0, float Fog : TEXCOORD1, float4 ShadowUV : TEXCOORD2,
                     float3 FromLight : TEXCOORD3, float3 LightDir : TEXCOORD4) : COLOR
{
    float4 Texel = tex2D(BaseSampler, BaseUV);
    return float4(lerp(FogColor.rgb, Texel.rgb * Lit(ShadowUV, FromLight, LightDir), Fog), Texel.a);
}

float4 PSReceiveDetail(float2 BaseUV : TEXCOORD0, float Fog : TEXCOORD1, float4 ShadowUV : TEXCOORD2,
                       float3 FromLight : TEXCOORD3, float3 LightDir : TEXCOORD4) : COLOR
{
    float4 Base = tex2D(BaseSampler, BaseUV);
    float4 Detail = tex2D(SecondSampler, BaseUV);
    float3 Color = saturate(Base.rgb * Detail.rgb * 2.0) * Lit(ShadowUV, FromLight, LightDir);
    return float4(lerp(FogColor.rgb, Color, Fog), Base.a);
}
