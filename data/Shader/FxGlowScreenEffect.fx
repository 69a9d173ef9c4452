// The glow's passes: the 2 x 2 downscale of the scene's bright parts into the small buffer, the Gaussian blur (plain, and the
// glowness form that strengthens what it blurs) and the composite of the blurred buffer over the scene. Each pass
// draws a screen quad; the glow writes the "g_" constants. Effect file of the effect shader library; "_DX9" is
// defined by it.
float4x4 WorldViewProj : WorldViewProj;

float2 g_ScreenSift : GLOBAL = {0, 0};
// The glow writes 16 entries of each array; the programs read the ones in use (a 2.0 pixel program has 32
// constant registers).
float2 g_fDownScaleOffsets[4] : GLOBAL;
float4 g_fSampleWeights[13] : GLOBAL;
float2 g_fSampleOffsets[13] : GLOBAL;
float g_fGlowness : GLOBAL = 0.5;
float g_fBlendFactor : GLOBAL = 0.5;

texture SourceMap < string NTM = "base"; >;
texture GlowMap < string NTM = "dark"; >;
sampler2D SourceSampler = sampler_state
{
    Texture = <SourceMap>;
    MinFilter = Linear;
    MagFilter = Linear;
    AddressU = Clamp;
    AddressV = Clamp;
};
sampler2D GlowSampler = sampler_state
{
    Texture = <GlowMap>;
    MinFilter = Linear;
    MagFilter = Linear;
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

// The pairs are (v, u) steps of the small buffer. Only the bright parts go into the buffer: a pixel starts to glow
// above a brightness of 1 - glowness and its share grows evenly up to full at 1, so a lit sky and pale walls bleed
// a light that shows.
float4 PSDownScale(VSOut i) : COLOR
{
    float4 kSum = 0;
    for (int t = 0; t < 4; t++)
        kSum += tex2D(SourceSampler, i.UV + g_fDownScaleOffsets[t].yx);
    float4 kColor = kSum * 0.25;
    float fBright = saturate((dot(kColor.rgb, float3(0.299, 0.587, 0.114)) - (1.0 - g_fGlowness)) / g_fGlowness);
    return kColor * fBright;
}

float4 Blur(float2 kUV)
{
    float4 kSum = 0;
    for (int t = 0; t < 13; t++)
        kSum += tex2D(SourceSampler, kUV + g_ScreenSift + g_fSampleOffsets[t].yx) * g_fSampleWeights[t];
    return kSum;
}

float4 PSBlur(VSOut i) : COLOR
{
    return Blur(i.UV);
}

// Glowness 0.5 keeps the blurred light as it is; more strengthens it, less weakens it.
float4 PSGlownessBlur(VSOut i) : COLOR
{
    return saturate(Blur(i.UV) * (g_fGlowness * 2.0));
}

// The blurred light added over the scene; the blend factor 0.5 adds it as it is.
float4 PSComposite(VSOut i) : COLOR
{
    float4 kScene = tex2D(SourceSampler, i.UV);
    float4 kGlow = tex2D(GlowSampler, i.UV);
    return float4(saturate(kScene.rgb + kGlow.rgb * (g_fBlendFactor * 2.0)), kScene.a);
}

#ifdef _DX9
technique FxDownScale2x2Filter < string shadername = "FxDownScale2x2Filter"; int implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_1_1 VSQuad();
        PixelShader = compile ps_2_0 PSDownScale();
        AlphaBlendEnable = false;
        ZEnable = false;
        ZWriteEnable = false;
        CullMode = None;
    }
}
technique FxBlurringFilter < string shadername = "FxBlurringFilter"; int implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_1_1 VSQuad();
        PixelShader = compile ps_2_0 PSBlur();
        AlphaBlendEnable = false;
        ZEnable = false;
        ZWriteEnable = false;
        CullMode = None;
    }
}
technique FxGlownessBlurringFilter < string shadername = "FxGlownessBlurringFilter"; int implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_1_1 VSQuad();
        PixelShader = compile ps_2_0 PSGlownessBlur();
        AlphaBlendEnable = false;
        ZEnable = false;
        ZWriteEnable = false;
        CullMode = None;
    }
}
technique FxGlowScreenEffect < string shadername = "FxGlowScreenEffect"; int implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_1_1 VSQuad();
        PixelShader = compile ps_2_0 PSComposite();
        AlphaBlendEnable = false;
        ZEnable = false;
        ZWriteEnable = false;
        CullMode = None;
    }
}
#endif
