// HLSL programs through the D3DX and Direct3D 9 stand-ins: compile time per program (cold, and answered by the
// D3DX layer's compile cache, which keeps programs by their source text and options), and the layer's CPU time
// per programmable draw with 20 changed constants, with the GL entry points replaced by stubs
// (TALUVESTA_D3D9_GL_NULL=1) so that only the layer is measured.
#include <cstdlib>
#include <cstring>
#include <string>

#include <benchmark/benchmark.h>

#include "D3D9Backend.h"
#include "D3DXShaderCache.h"
#include "d3dx9.h"

namespace
{
const char kVertexProgram[] = R"(
float4x4 g_World;
float4x4 g_ViewProj;
float4x3 g_SkinBones[20];
float4 g_AmbientLight;
float3 g_LightDirection;
float4 g_FogParams;
struct Input { float4 Position : POSITION; float3 Normal : NORMAL; float4 BlendWeights : BLENDWEIGHT;
               float4 BlendIndices : BLENDINDICES; float2 TexCoord0 : TEXCOORD0; };
struct Output { float4 Position : POSITION; float4 Diffuse : COLOR0; float2 TexCoord0 : TEXCOORD0; float Fog : FOG; };
Output Main(Input In)
{
    Output Out;
    float3 kSkinned = 0, kNormal = 0;
    for (int i = 0; i < 2; i++)
    {
        kSkinned += mul(In.Position, g_SkinBones[(int)In.BlendIndices[i]]) * In.BlendWeights[i];
        kNormal += mul(In.Normal, (float3x3)g_SkinBones[(int)In.BlendIndices[i]]) * In.BlendWeights[i];
    }
    Out.Position = mul(mul(float4(kSkinned, 1.0), g_World), g_ViewProj);
    Out.Diffuse = g_AmbientLight + saturate(dot(normalize(kNormal), -g_LightDirection));
    Out.TexCoord0 = In.TexCoord0;
    Out.Fog = saturate((g_FogParams.y - Out.Position.w) * g_FogParams.z);
    return Out;
}
)";

const char kPixelProgram[] = R"(
sampler2D g_BaseSampler;
float4 g_MaterialColor;
float4 Main(float4 Diffuse : COLOR0, float2 TexCoord0 : TEXCOORD0) : COLOR
{
    return tex2D(g_BaseSampler, TexCoord0) * Diffuse * g_MaterialColor;
}
)";

bool Compile(const char* pcSource, const char* pcProfile, ID3DXBuffer** ppCode)
{
    return SUCCEEDED(D3DXCompileShader(pcSource, static_cast<UINT>(std::strlen(pcSource)), nullptr, nullptr, "Main",
                                       pcProfile, 0, ppCode, nullptr, nullptr));
}

void BM_CompileCold(benchmark::State& kState)
{
    for (auto _ : kState)
    {
        detail::ClearD3DXShaderCache();
        ID3DXBuffer* pkCode = nullptr;
        if (!Compile(kVertexProgram, "vs_2_0", &pkCode))
        {
            kState.SkipWithError("the program does not compile");
            return;
        }
        pkCode->Release();
    }
}
BENCHMARK(BM_CompileCold)->Unit(benchmark::kMillisecond);

void BM_CompileCacheHit(benchmark::State& kState)
{
    ID3DXBuffer* pkCode = nullptr;
    if (!Compile(kVertexProgram, "vs_2_0", &pkCode))
    {
        kState.SkipWithError("the program does not compile");
        return;
    }
    pkCode->Release();
    for (auto _ : kState)
    {
        Compile(kVertexProgram, "vs_2_0", &pkCode);
        pkCode->Release();
    }
}
BENCHMARK(BM_CompileCacheHit)->Unit(benchmark::kMicrosecond);

void BM_ProgrammableDrawWith20Constants(benchmark::State& kState)
{
    setenv("TALUVESTA_D3D9_GL_NULL", "1", 1);
    detail::SetD3D9Backend(detail::D3D9BackendKind::GL);
    IDirect3D9* pkD3D = Direct3DCreate9(D3D_SDK_VERSION);
    IDirect3DDevice9* pkDevice = nullptr;
    D3DPRESENT_PARAMETERS kP{};
    kP.BackBufferWidth = kP.BackBufferHeight = 256;
    kP.BackBufferFormat = D3DFMT_X8R8G8B8;
    kP.SwapEffect = D3DSWAPEFFECT_DISCARD;
    kP.Windowed = TRUE;
    ID3DXBuffer *pkVSCode = nullptr, *pkPSCode = nullptr;
    if (!pkD3D ||
        FAILED(pkD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &kP, &pkDevice)) ||
        !Compile(kVertexProgram, "vs_2_0", &pkVSCode) || !Compile(kPixelProgram, "ps_2_0", &pkPSCode))
    {
        kState.SkipWithError("no offscreen GL context or the programs do not compile");
        unsetenv("TALUVESTA_D3D9_GL_NULL");
        return;
    }
    IDirect3DVertexShader9* pkVS = nullptr;
    IDirect3DPixelShader9* pkPS = nullptr;
    pkDevice->CreateVertexShader(static_cast<const DWORD*>(pkVSCode->GetBufferPointer()), &pkVS);
    pkDevice->CreatePixelShader(static_cast<const DWORD*>(pkPSCode->GetBufferPointer()), &pkPS);
    const D3DVERTEXELEMENT9 akElements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                            {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
                                            {0, 24, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_BLENDWEIGHT, 0},
                                            {0, 40, D3DDECLTYPE_UBYTE4, 0, D3DDECLUSAGE_BLENDINDICES, 0},
                                            {0, 44, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                            D3DDECL_END()};
    IDirect3DVertexDeclaration9* pkDecl = nullptr;
    pkDevice->CreateVertexDeclaration(akElements, &pkDecl);
    IDirect3DVertexBuffer9* pkVB = nullptr;
    pkDevice->CreateVertexBuffer(4 * 52, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &pkVB, nullptr);
    IDirect3DTexture9* pkTexture = nullptr;
    pkDevice->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pkTexture, nullptr);
    pkDevice->SetVertexShader(pkVS);
    pkDevice->SetPixelShader(pkPS);
    pkDevice->SetVertexDeclaration(pkDecl);
    pkDevice->SetStreamSource(0, pkVB, 0, 52);
    pkDevice->SetTexture(0, pkTexture);
    float afRegister[4] = {1, 2, 3, 4};
    UINT uiDraw = 0;
    for (auto _ : kState)
    {
        // 20 changed registers per draw, as a skinned object's world matrix and bones change.
        for (UINT ui = 0; ui < 20; ++ui)
        {
            afRegister[0] = static_cast<float>(uiDraw + ui);
            pkDevice->SetVertexShaderConstantF(8 + ui, afRegister, 1);
        }
        pkDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
        ++uiDraw;
    }
    kState.counters["time_per_draw"] = benchmark::Counter(static_cast<double>(kState.iterations()),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    pkTexture->Release();
    pkVB->Release();
    pkDecl->Release();
    pkVS->Release();
    pkPS->Release();
    pkVSCode->Release();
    pkPSCode->Release();
    pkDevice->Release();
    pkD3D->Release();
    unsetenv("TALUVESTA_D3D9_GL_NULL");
}
BENCHMARK(BM_ProgrammableDrawWith20Constants);
} // namespace
