// The water's pixel programs: the bump map perturbs the lookups of the refraction and reflection images; the
// base map lit by the refraction image and the refraction colour is mixed with the reflection by a Fresnel term, and
// the sun's glint is added. The variants leave out the reflection, the perturbation or both images.
float4 g_fBumpAmount : register(c0);
float4 g_fSunLightAmount : register(c1);
float4 g_fRefractAmount : register(c2);
float4 g_fPerturbAmount : register(c3);
float4 g_fFresnelPower : register(c4);
float4 g_fFresnelBias : register(c5);
float4 g_fBlendingDist : register(c6);
float4 g_fReflectDist : register(c7);

sampler2D RefractSampler : register(s0);
sampler2D ReflectSampler : register(s1);
sampler2D BaseSampler : register(s2);
sampler2D BumpSampler : register(s3);

struct PSInput
{
    float2 BaseUV : TEXCOORD0;
    float2 BumpUV : TEXCOORD1;
    float4 Reflect : TEXCOORD2;
    float4 Refract : TEXCOORD3;
    float4 ToEye : TEXCOORD4; // xyz the way to the eye, w the eye distance
};

// The bump map's normal (z up) scaled by the bump amount.
float3 BumpNormal(float2 BumpUV)
{
    float3 Bump = tex2D(BumpSampler, BumpUV).xyz * 2.0 - 1.0;
    return normalize(float3(Bump.xy * g_fBumpAmount.x, 1.0));
}

float Fresnel(float3 Normal, float3 ToEye)
{
    float fFacing = saturate(dot(normalize(ToEye), Normal));
    float fBias = g_fFresnelBias.x;
    return saturate(fBias + (1.0 - fBias) * pow(1.0 - fFacing, g_fFresnelPower.x));
}

// The glint of a sun standing high behind the eye, scaled by the sunlight amount.
float3 SunGlint(float3 Normal, float3 ToEye)
{
    float3 Half = normalize(normalize(ToEye) + float3(0.0, 0.0, 1.0));
    return pow(saturate(dot(Normal, Half)), 64.0) * g_fSunLightAmount.x * 0.05;
}

// Reflections fade out between the blending and the reflection distances (the reflection image reaches no farther).
float FarFade(float fDistance)
{
    float fSpan = max(g_fReflectDist.x - g_fBlendingDist.x, 1.0);
    return 1.0 - saturate((fDistance - g_fBlendingDist.x) / fSpan);
}

float4 Shade(PSInput In, bool bReflect, bool bRefract, bool bPerturb)
{
    float3 Normal = BumpNormal(In.BumpUV);
    float3 Base = tex2D(BaseSampler, In.BaseUV).rgb;
    float2 Offset = bPerturb ? Normal.xy * g_fPerturbAmount.x : float2(0.0, 0.0);
    // The water's body: the base map lit by what lies below (the refraction image) plus the refraction colour.
    float3 Below = bRefract ? tex2D(RefractSampler, In.Refract.xy / In.Refract.w + Offset).rgb : float3(0.25, 0.25, 0.25);
    float3 Body = Base * (Below + g_fRefractAmount.rgb);
    float3 Sky = Base * 1.25;
    if (bReflect)
        Sky = tex2D(ReflectSampler, In.Reflect.xy / In.Reflect.w + Offset).rgb;
    // The water never turns into a mirror: a fifth of its body shows even at grazing angles, so the horizon stays.
    float fFresnel = min(Fresnel(Normal, In.ToEye.xyz), 0.8) * (bReflect ? FarFade(In.ToEye.w) : 0.5);
    float3 Color = lerp(Body, Sky, fFresnel) + SunGlint(Normal, In.ToEye.xyz);
    return float4(saturate(Color), 1.0);
}

float4 PSOcean(PSInput In) : COLOR
{
    return Shade(In, true, true, true);
}

float4 PSOceanNoReflect(PSInput In) : COLOR
{
    return Shade(In, false, true, true);
}

float4 PSOceanNoPerturb(PSInput In) : COLOR
{
    return Shade(In, false, true, false);
}

float4 PSOceanNoRefract(PSInput In) : COLOR
{
    return Shade(In, false, false, false);
}
