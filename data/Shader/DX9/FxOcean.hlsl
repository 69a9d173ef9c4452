// The water's vertex program: the flat water lifted by the two sine waves the client also answers heights with
// (wave 0 at the base frequency and amplitude, wave 1 at twice the frequency and half the amplitude), the base and
// bump maps scrolled, and the point projected into the reflection and refraction images (FxOceanPixel.hlsl shades
// it).
float4x4 WorldViewProj : register(c0);
float4x4 World : register(c4);
float4 Time : register(c8);
float4 EyePos : register(c9);
float4 g_fWaveFreq : register(c10);
float4 g_fWaveAmp : register(c11);
float4 g_fWave0Phase : register(c12);
float4 g_fWave1Phase : register(c13);
float4 g_vWave0Dir : register(c14);
float4 g_vWave1Dir : register(c15);
float4 g_vBaseMapScale : register(c16);
float4 g_vBumpMapScale : register(c17);
float4 g_vBaseMapSpeed : register(c18);
float4 g_vBumpMapSpeed : register(c19);
float4x4 g_matReflectProj : register(c20);
float4x4 g_matRefractProj : register(c24);

struct VSOutput
{
    float4 Position : POSITION;
    float2 BaseUV : TEXCOORD0;
    float2 BumpUV : TEXCOORD1;
    float4 Reflect : TEXCOORD2;
    float4 Refract : TEXCOORD3;
    float4 ToEye : TEXCOORD4;
};

// A clip-space point as the coordinates of the image it was drawn into (w kept for the division).
float4 ImageCoordinates(float4 Clip)
{
    return float4(Clip.x * 0.5 + Clip.w * 0.5, Clip.w * 0.5 - Clip.y * 0.5, 0.0, Clip.w);
}

VSOutput VSOcean(float3 Position : POSITION, float2 UV : TEXCOORD0)
{
    VSOutput Out;
    float4 WorldPos = mul(float4(Position, 1.0), World);
    float fFreq = g_fWaveFreq.x;
    float fAmp = g_fWaveAmp.x;
    float fWave0 = fFreq * dot(g_vWave0Dir.xy, WorldPos.xy) + g_fWave0Phase.x * Time.x;
    float fWave1 = 2.0 * fFreq * dot(g_vWave1Dir.xy, WorldPos.xy) + g_fWave1Phase.x * Time.x;
    float fLift = fAmp * sin(fWave0) + 0.5 * fAmp * sin(fWave1);
    float4 Lifted = float4(Position, 1.0);
    Lifted.z += fLift;
    WorldPos.z += fLift;
    Out.Position = mul(Lifted, WorldViewProj);
    Out.BaseUV = UV * g_vBaseMapScale.xy + g_vBaseMapSpeed.xy * Time.x;
    Out.BumpUV = UV * g_vBumpMapScale.xy + g_vBumpMapSpeed.xy * Time.x;
    Out.Reflect = ImageCoordinates(mul(WorldPos, g_matReflectProj));
    Out.Refract = ImageCoordinates(mul(WorldPos, g_matRefractProj));
    float3 ToEye = EyePos.xyz - WorldPos.xyz;
    Out.ToEye = float4(ToEye, length(ToEye));
    return Out;
}

