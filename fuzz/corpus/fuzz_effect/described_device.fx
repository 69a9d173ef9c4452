float4 g_Tint : TINT = {1, 1, 1, 1};
float4x4 WorldViewProj : WORLDVIEWPROJECTION;
row_major float4x4 RowMatrix;
float4x3 Bones[30];
float Unused = 0.5;
int Count = 3;
texture2D BaseTex < string NTM = "base"; int implementation = 2; >;
textureCUBE EnvTex;
texture3D VolumeTex;
sampler2D BaseSampler = sampler_state
{
    Texture = <BaseTex>;
    MinFilter = Linear;
    MagFilter = Point;
    AddressU = Clamp;
};

struct VSOut { float4 Position : POSITION; float2 UV : TEXCOORD0; float3 Normal : TEXCOORD1; };
VSOut VS(float4 Position : POSITION, float3 Normal : NORMAL, float2 UV : TEXCOORD0)
{
    VSOut o;
    o.Position = mul(Position, WorldViewProj) + mul(Position, RowMatrix);
    o.UV = UV;
    o.Normal = Normal;
    return o;
}
float4 PS(float2 UV : TEXCOORD0, uniform float fScale) : COLOR
{
    return tex2D(BaseSampler, UV) * g_Tint * fScale;
}
float4 PS3(float2 UV : TEXCOORD0) : COLOR { return tex2D(BaseSampler, UV) * g_Tint; }

technique Shader3 < string Description = "needs ps_3_0"; >
{
    pass P0 { VertexShader = compile vs_2_0 VS(); PixelShader = compile ps_3_0 PS3(); }
}
technique Blended < int implementation = 2; >
{
    pass Base < string NTM = "pass"; >
    {
        VertexShader = compile vs_2_0 VS();
        PixelShader = compile ps_2_0 PS(0.5);
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        ZWriteEnable = false;
    }
}
technique Fallback
{
    pass P0 { VertexShader = compile vs_2_0 VS(); PixelShader = NULL; }
    pass P1 { VertexShader = NULL; PixelShader = NULL; CullMode = None; }
}
