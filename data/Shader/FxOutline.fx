// The outline effect: listed geometry is drawn as a white mask (plain and skinned forms) into the outline's
// texture, then the outline filters draw the mask's edges over the next stage in the outline colour or in black,
// blended by how strongly each pixel is an edge. Effect file of the effect shader library; "_DX9" is defined by
// it.
float4x4 WorldViewProj : WorldViewProj;
float4x4 ViewProj : ViewProj;
float4x3 Bones[30] : SkinBoneMatrix3;

float4 g_OutlineColor : GLOBAL = {1, 0, 0, 1};
float g_OutlineThickness : GLOBAL = 2.0;
float g_OutlineThreshold : GLOBAL = 3.0;
float2 g_QuadScreenSize : GLOBAL = {1024, 768};

texture MaskMap < string NTM = "base"; >;
sampler2D MaskSampler = sampler_state
{
    Texture = <MaskMap>;
    MinFilter = Point;
    MagFilter = Point;
    AddressU = Clamp;
    AddressV = Clamp;
};

float4 VSMask(float3 Position : POSITION) : POSITION
{
    return mul(float4(Position, 1.0), WorldViewProj);
}

float4 VSSkinnedMask(float3 Position : POSITION, float3 BlendWeights : BLENDWEIGHT,
                     float4 BlendIndices : BLENDINDICES) : POSITION
{
    int4 Index = D3DCOLORtoUBYTE4(BlendIndices);
    float4 Weight = float4(BlendWeights, 1.0 - BlendWeights.x - BlendWeights.y - BlendWeights.z);
    float3 World = float3(0, 0, 0);
    for (int i = 0; i < 4; i++)
        World += Weight[i] * mul(float4(Position, 1.0), Bones[Index[i]]);
    return mul(float4(World, 1.0), ViewProj);
}

float4 PSMask() : COLOR
{
    return float4(1, 1, 1, 1);
}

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

// How much of the pixel is an edge of the mask: the four neighbours at the thickness against the centre, scaled
// by the threshold.
float Edge(float2 kUV)
{
    float2 kStep = g_OutlineThickness / g_QuadScreenSize;
    float fCentre = tex2D(MaskSampler, kUV).r;
    float fAround = tex2D(MaskSampler, kUV + float2(kStep.x, 0)).r + tex2D(MaskSampler, kUV - float2(kStep.x, 0)).r +
                    tex2D(MaskSampler, kUV + float2(0, kStep.y)).r + tex2D(MaskSampler, kUV - float2(0, kStep.y)).r;
    return saturate(abs(fAround - 4.0 * fCentre) * g_OutlineThreshold * 0.25) * (1.0 - fCentre);
}

float4 PSColorOutline(VSOut i) : COLOR
{
    return float4(g_OutlineColor.rgb, Edge(i.UV));
}

float4 PSBlackOutline(VSOut i) : COLOR
{
    return float4(0, 0, 0, Edge(i.UV));
}

#ifdef _DX9
technique FxGenerateOutline < string shadername = "FxGenerateOutline"; int implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_1_1 VSMask();
        PixelShader = compile ps_2_0 PSMask();
        AlphaBlendEnable = false;
        ZEnable = false;
        ZWriteEnable = false;
        CullMode = None;
    }
}
technique FxGenerateSkinningOutline < string shadername = "FxGenerateSkinningOutline"; int implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_2_0 VSSkinnedMask();
        PixelShader = compile ps_2_0 PSMask();
        AlphaBlendEnable = false;
        ZEnable = false;
        ZWriteEnable = false;
        CullMode = None;
    }
}
technique FxColorOutlineFilter < string shadername = "FxColorOutlineFilter"; int implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_1_1 VSQuad();
        PixelShader = compile ps_2_0 PSColorOutline();
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        ZEnable = false;
        ZWriteEnable = false;
        CullMode = None;
    }
}
technique FxBlackOutlineFilter < string shadername = "FxBlackOutlineFilter"; int implementation = 0; >
{
    pass P0
    {
        VertexShader = compile vs_1_1 VSQuad();
        PixelShader = compile ps_2_0 PSBlackOutline();
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        ZEnable = false;
        ZWriteEnable = false;
        CullMode = None;
    }
}
#endif
