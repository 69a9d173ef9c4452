// The glossy metal props, installed compiled (".fxo"): the base map times the material's diffuse colour plus the
// gloss map's shine toward the eye. The _PL form adds the first point light of the scene.
float4x4 WorldViewProj : WorldViewProj;
float4x4 World : World;
float4 EyePos : EyePos;
float4 Diffuse : MaterialDiffuse = {1, 1, 1, 1};
float4 Specular : MaterialSpecular = {1, 1, 1, 1};
float4 LightPos : Position < string Object = "PointLight"; >;
float4 LightColor : Diffuse < string Object = "PointLight"; >;
texture BaseMap < string NTM = "base"; >;
texture GlossMap < string NTM = "gloss"; >;
sampler2D BaseSampler = sampler_state { Texture = <BaseMap>; MinFilter = Linear; MagFilter = Linear; };
sampler2D GlossSampler = sampler_state { Texture = <GlossMap>; MinFilter = Linear; MagFilter = Linear; };

struct VSOut
{
    float4 Position : POSITION;
    float2 UV : TEXCOORD0;
    float3 WorldPos : TEXCOORD1;
    float3 Normal : TEXCOORD2;
};

VSOut VSGloss(float3 Position : POSITION, float3 Normal : NORMAL, float2 UV : TEXCOORD0)
{
    VSOut o;
    o.Position = mul(float4(Position, 1.0), WorldViewProj);
    o.WorldPos = mul(float4(Position, 1.0), World).xyz;
    o.Normal = mul(Normal, (float3x3)World);
    o.UV = UV;
    return o;
}

float4 PSGloss(VSOut i) : COLOR
{
    float3 kToEye = normalize(EyePos.xyz - i.WorldPos);
    float fShine = pow(saturate(dot(normalize(i.Normal), kToEye)), 8.0);
    float4 kColor = tex2D(BaseSampler, i.UV) * Diffuse;
    return float4(kColor.rgb + tex2D(GlossSampler, i.UV).rgb * Specular.rgb * fShine * 0.5, kColor.a);
}

float4 PSGlossLit(VSOut i) : COLOR
{
    float3 kToLight = normalize(LightPos.xyz - i.WorldPos);
    float fLight = saturate(dot(normalize(i.Normal), kToLight));
    float4 kColor = tex2D(BaseSampler, i.UV) * Diffuse;
    return float4(kColor.rgb * (0.5 + 0.5 * fLight * LightColor.rgb) + tex2D(GlossSampler, i.UV).rgb * 0.25 * fLight,
                  kColor.a);
}

#ifdef _DX9
technique FxMetalGlossMap < string shadername = "FxMetalGlossMap"; int implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 VSGloss();
        PixelShader = compile ps_2_0 PSGloss();
        AlphaBlendEnable = false;
        CullMode = None;
    }
}
technique FxMetalGlossMap_PL < string shadername = "FxMetalGlossMap_PL"; int implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 VSGloss();
        PixelShader = compile ps_2_0 PSGlossLit();
        AlphaBlendEnable = false;
        CullMode = None;
    }
}
#endif
