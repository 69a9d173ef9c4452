// The colour filters of the screen effects: the scene's image in grey tones or in sepia tones. Effect file of the
// effect shader library; "_DX9" is defined by it.
float4x4 WorldViewProj : WorldViewProj;

texture SceneMap < string NTM = "base"; >;
sampler2D SceneSampler = sampler_state
{
    Texture = <SceneMap>;
    MinFilter = Point;
    MagFilter = Point;
    AddressU = Clamp;
    AddressV = Clamp;
};

struct VSOut
{
    float4 Position : POSITION;
    float2 UV : TEXCOORD0;
};

VSOut VSQuad(float3 Position : POSITION, float2 UV : TEXCOORD0)
{
    VSOut o;
    o.Position = mul(float4(Position, 1.0), WorldViewProj);
    o.UV = UV;
    return o;
}

float Luminance(float3 kColor)
{
    return dot(kColor, float3(0.299, 0.587, 0.114));
}

float4 PSMono(VSOut i) : COLOR
{
    float4 kColor = tex2D(SceneSampler, i.UV);
    return float4(Luminance(kColor.rgb).xxx, kColor.a);
}

float4 PSSepia(VSOut i) : COLOR
{
    float4 kColor = tex2D(SceneSampler, i.UV);
    return float4(saturate(Luminance(kColor.rgb) * float3(1.07, 0.74, 0.43)), kColor.a);
}

#ifdef _DX9
technique FxMonoToneFilter < string shadername = "FxMonoToneFilter"; int implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_1_1 VSQuad();
        PixelShader = compile ps_2_0 PSMono();
        AlphaBlendEnable = false;
        ZEnable = false;
        ZWriteEnable = false;
        CullMode = None;
    }
}
technique FxSepiaToneFilter < string shadername = "FxSepiaToneFilter"; int implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_1_1 VSQuad();
        PixelShader = compile ps_2_0 PSSepia();
        AlphaBlendEnable = false;
        ZEnable = false;
        ZWriteEnable = false;
        CullMode = None;
    }
}
#endif
