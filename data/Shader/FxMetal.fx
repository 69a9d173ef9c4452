// The metal props: the base map times the material's diffuse colour, brightened by a moving sheen. The _PL form
// adds the first point light of the scene. Effect file of the effect shader library; "_DX9" is defined by it.
float4x4 WorldViewProj : WorldViewProj;
float4x4 World : World;
float4 Diffuse : MaterialDiffuse = {1, 1, 1, 1};
float Time : time;
float SheenStrength < string desc = "How bright the moving sheen is"; float min = 0; float max = 1; > = 0.15;
float4 LightPos : Position < string Object = "PointLight"; >;
float4 LightColor : Diffuse < string Object = "PointLight"; >;
texture BaseMap < string NTM = "base"; >;
sampler2D BaseSampler = sampler_state
{
    Texture = <BaseMap>;
    MinFilter = Linear;
    MagFilter = Linear;
    AddressU = Wrap;
    AddressV = Wrap;
};

struct VSOut
{
    float4 Position : POSITION;
    float2 UV : TEXCOORD0;
    float3 WorldPos : TEXCOORD1;
    float3 Normal : TEXCOORD2;
};

VSOut VSMetal(float3 Position : POSITION, float3 Normal : NORMAL, float2 UV : TEXCOORD0)
{
    VSOut o;
    o.Position = mul(float4(Position, 1.0), WorldViewProj);
    o.WorldPos = mul(float4(Position, 1.0), World).xyz;
    o.Normal = mul(Normal, (float3x3)World);
    o.UV = UV;
    return o;
}

float4 PSMetal(VSOut i) : COLOR
{
    float fSheen = SheenStrength * saturate(sin(Time * 2.0 + i.WorldPos.x * 0.05));
    float4 kColor = tex2D(BaseSampler, i.UV) * Diffuse;
    return float4(kColor.rgb + fSheen, kColor.a);
}

float4 PSMetalLit(VSOut i) : COLOR
{
    float3 kToLight = normalize(LightPos.xyz - i.WorldPos);
    float fLight = saturate(dot(normalize(i.Normal), kToLight));
    float4 kColor = tex2D(BaseSampler, i.UV) * Diffuse;
    return float4(kColor.rgb * (0.5 + 0.5 * fLight * LightColor.rgb), kColor.a);
}

#ifdef _DX9
technique FxMetalBaseMap < string shadername = "FxMetalBaseMap"; int implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 VSMetal();
        PixelShader = compile ps_2_0 PSMetal();
        AlphaBlendEnable = false;
        ZEnable = true;
        ZWriteEnable = true;
        CullMode = None;
    }
}
technique FxMetalBaseMap_PL < string shadername = "FxMetalBaseMap_PL"; int implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 VSMetal();
        PixelShader = compile ps_2_0 PSMetalLit();
        AlphaBlendEnable = false;
        ZEnable = true;
        ZWriteEnable = true;
        CullMode = None;
    }
}
#endif
