
texture2D Tex;
float4 Tint = {1, 1, 1, 1};
float4 AddColour = {0, 0, 0, 0};
sampler2D WrapSampler = sampler_state { Texture = <Tex>; MinFilter = Point; MagFilter = Point;
                                        AddressU = Wrap; AddressV = Wrap; };
sampler2D ClampSampler = sampler_state { Texture = <Tex>; MinFilter = Point; MagFilter = Point;
                                         AddressU = Clamp; AddressV = Clamp; };
struct VSOut { float4 Position : POSITION; float2 UV : TEXCOORD0; };
VSOut VS(float3 Position : POSITION, float2 UV : TEXCOORD0)
{
    VSOut o;
    o.Position = float4(Position, 1.0);
    o.UV = UV;
    return o;
}
float4 Wrapped(float2 UV : TEXCOORD0, uniform float fScale) : COLOR { return tex2D(WrapSampler, UV) * Tint * fScale; }
float4 Clamped(float2 UV : TEXCOORD0, uniform float fScale) : COLOR { return tex2D(ClampSampler, UV) * Tint * fScale; }
float4 Additive() : COLOR { return AddColour; }
technique Wrapped
{
    pass Texture { VertexShader = compile vs_2_0 VS(); PixelShader = compile ps_2_0 Wrapped(1.0);
                   AlphaBlendEnable = false; }
    pass Add { VertexShader = compile vs_2_0 VS(); PixelShader = compile ps_2_0 Additive();
               AlphaBlendEnable = true; SrcBlend = One; DestBlend = One; }
}
technique Clamped
{
    pass Texture { VertexShader = compile vs_2_0 VS(); PixelShader = compile ps_2_0 Clamped(2.0 * 0.5);
                   AlphaBlendEnable = false; }
}
