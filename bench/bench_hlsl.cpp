// HLSL and byte-code programs through the D3DX and Direct3D 9 stand-ins: compile time per program (cold, and
// answered by the D3DX layer's compile cache, which keeps programs by their source text and options); assembling
// and translating a 40-instruction vs_2_0 program (cold, and the translation answered by the byte-code cache,
// which keeps programs by their code); and the layer's CPU time per programmable draw with 20 changed constants,
// for the HLSL pair and for an assembled pair, with the GL entry points replaced by stubs
// (TALUVESTA_D3D9_GL_NULL=1) so that only the layer is measured.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include <benchmark/benchmark.h>

#include "D3D9Backend.h"
#include "D3D9ByteCode.h"
#include "D3DXShaderCache.h"
#include "d3dx9.h"

namespace
{
// Skinning blends two bones per vertex, with the loop fixed at two passes. Each float4x3 bone
// takes three constant registers, so the array of 20 takes 60 of them, next to 8 for the two
// matrices and one for each of the three vectors.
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

// The entry point must be called Main and the flags stay 0, so only the source text and the
// profile tell one request from another. Error text is not asked for; a failure shows only as
// false.
bool Compile(const char* pcSource, const char* pcProfile, ID3DXBuffer** ppCode)
{
    return SUCCEEDED(D3DXCompileShader(pcSource, static_cast<UINT>(std::strlen(pcSource)), nullptr, nullptr, "Main",
                                       pcProfile, 0, ppCode, nullptr, nullptr));
}

void BM_CompileCold(benchmark::State& kState)
{
    for (auto _ : kState)
    {
        // Cleared in every pass, because the first compile would otherwise leave its program
        // behind and later passes would measure a lookup. The clearing itself falls inside the
        // measured time.
        detail::ClearD3DXShaderCache();
        ID3DXBuffer* pkCode = nullptr;
        if (!Compile(kVertexProgram, "vs_2_0", &pkCode))
        {
            kState.SkipWithError("the program does not compile");
            return;
        }
        // The caller owns the code buffer, so each pass gives its own back and memory does not
        // grow with the iteration count.
        pkCode->Release();
    }
}
BENCHMARK(BM_CompileCold)->Unit(benchmark::kMillisecond);

void BM_CompileCacheHit(benchmark::State& kState)
{
    ID3DXBuffer* pkCode = nullptr;
    // This compile runs before the timed loop and fills the cache, so the loop repeats a request
    // with the same text, profile and flags. It also turns a program that does not compile into a
    // skipped benchmark.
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

// The draw loop with the programs pkVSCode and pkPSCode make (their buffers are released here).
void DrawWith20Constants(benchmark::State& kState, ID3DXBuffer* pkVSCode, ID3DXBuffer* pkPSCode)
{
    // Set before the backend is chosen and the device created, and unset on both ways out of the
    // function, so that later benchmarks in the same process do not inherit the stubs.
    setenv("TALUVESTA_D3D9_GL_NULL", "1", 1);
    detail::SetD3D9Backend(detail::D3D9BackendKind::GL);
    IDirect3D9* pkD3D = Direct3DCreate9(D3D_SDK_VERSION);
    IDirect3DDevice9* pkDevice = nullptr;
    D3DPRESENT_PARAMETERS kP{};
    kP.BackBufferWidth = kP.BackBufferHeight = 256;
    kP.BackBufferFormat = D3DFMT_X8R8G8B8;
    kP.SwapEffect = D3DSWAPEFFECT_DISCARD;
    kP.Windowed = TRUE;
    IDirect3DVertexShader9* pkVS = nullptr;
    IDirect3DPixelShader9* pkPS = nullptr;
    // The order of the tests matters: each call needs the object that an earlier test has proved
    // to exist. The null tests on the two buffers also let callers pass on the outcome of a failed
    // compile without checking it themselves.
    if (!pkD3D || !pkVSCode || !pkPSCode ||
        FAILED(pkD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &kP, &pkDevice)) ||
        FAILED(pkDevice->CreateVertexShader(static_cast<const DWORD*>(pkVSCode->GetBufferPointer()), &pkVS)) ||
        FAILED(pkDevice->CreatePixelShader(static_cast<const DWORD*>(pkPSCode->GetBufferPointer()), &pkPS)))
    {
        kState.SkipWithError("no offscreen GL context or the programs are refused");
        // Every pointer starts as null, so this releases just what was made before the failure.
        // The two program buffers are included because this function owns them on every path.
        // Shaders go before the device, and the device before the Direct3D object.
        for (IUnknown* pkObject : std::initializer_list<IUnknown*>{pkVS, pkPS, pkVSCode, pkPSCode, pkDevice, pkD3D})
            if (pkObject)
                pkObject->Release();
        unsetenv("TALUVESTA_D3D9_GL_NULL");
        return;
    }
    // The offsets add up to the 52-byte stride used below: 12 for the position, 12 for the normal,
    // 16 for the weights, 4 for the packed indices and 8 for the coordinate. Changing an element
    // means changing the buffer size and the stream stride too.
    const D3DVERTEXELEMENT9 akElements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                            {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
                                            {0, 24, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_BLENDWEIGHT, 0},
                                            {0, 40, D3DDECLTYPE_UBYTE4, 0, D3DDECLUSAGE_BLENDINDICES, 0},
                                            {0, 44, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                            D3DDECL_END()};
    IDirect3DVertexDeclaration9* pkDecl = nullptr;
    pkDevice->CreateVertexDeclaration(akElements, &pkDecl);
    IDirect3DVertexBuffer9* pkVB = nullptr;
    // Four vertices are what a strip of two triangles reads, so 4 * 52 = 208 bytes. They are never
    // filled, since the layer's work per draw is measured and not the picture.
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
            // The value moves on with every draw, so each register gets something other than it
            // held before: register 8 gets 0 in the first draw and 1 in the second, register 27
            // gets 19 and then 20. With constant values, a layer that drops unchanged sets would
            // have nothing to do.
            afRegister[0] = static_cast<float>(uiDraw + ui);
            // One register per call, c8 to c27, so the cost of 20 separate calls is part of each
            // draw's time. The range starts above c0 to c7, which hold the two matrices in the
            // assembled program.
            pkDevice->SetVertexShaderConstantF(8 + ui, afRegister, 1);
        }
        if (FAILED(pkDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2)))
        {
            // Leaves the loop without returning, so that the releases and the unsetenv below still
            // run.
            kState.SkipWithError("the draw fails");
            break;
        }
        ++uiDraw;
    }
    // A rate counter divides the iterations by the elapsed seconds, and kInvert turns that round
    // into seconds per draw: 1000000 draws in 2 s are reported as 2 microseconds.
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
void BM_ProgrammableDrawWith20Constants(benchmark::State& kState)
{
    ID3DXBuffer *pkVSCode = nullptr, *pkPSCode = nullptr;
    // The results are not checked here: the pointers start as null, and DrawWith20Constants skips
    // the benchmark when either buffer is missing. It also takes over both buffers, so nothing is
    // released here.
    Compile(kVertexProgram, "vs_2_0", &pkVSCode);
    Compile(kPixelProgram, "ps_2_0", &pkPSCode);
    DrawWith20Constants(kState, pkVSCode, pkPSCode);
}
BENCHMARK(BM_ProgrammableDrawWith20Constants);

// A typical 40-instruction vs_2_0 program: a skinned position from two bones, a lit colour, fog, a coordinate.
std::string AssemblyProgram()
{
    // The inputs v0 to v4 match the vertex declaration in DrawWith20Constants. c95 holds literals:
    // x is the number of registers per bone, y and z are the 0 and 1 used for clamping, and z also
    // serves as the w of the skinned position.
    std::string k = "vs_2_0\ndcl_position v0\ndcl_normal v1\ndcl_blendweight v2\ndcl_blendindices v3\n"
                    "dcl_texcoord0 v4\ndef c95, 3, 0, 1, 0.5\n";
    // Turns the two bone indices into register offsets. Bones start at c20 with three registers
    // each, so index 2 gives 2 * 3 = 6 and the rows c26 to c28.
    k += "mul r9.xy, v3.xy, c95.x\nmova a0.xy, r9.xy\n";
    // Writes six dp4 lines, three matrix rows for each of two bones. Character 3 of the bone text
    // is its component letter, which picks the target component: the last line is "dp4 r2.y, v0,
    // c[a0.y + 22]". So r0 to r2 each hold one coordinate, with the first bone's result in x and
    // the second's in y.
    for (const char* pcBone : {"a0.x", "a0.y"})
        for (int iRow = 0; iRow < 3; ++iRow)
            k += std::string("dp4 r") + std::to_string(iRow) + (pcBone[3] == 'x' ? ".x" : ".y") + ", v0, c[" + pcBone +
                 " + " + std::to_string(20 + iRow) + "]\n";
    // The mul and mad pairs weight the two bone results by v2.x and v2.y, and r6 gathers the
    // blended position with w = 1. It then goes through c0 to c3 into r7 and through c4 to c7 into
    // r8. The normal is normalised but not skinned here, unlike in the HLSL program; c8 is the
    // ambient light, c9 the light direction and c10 the fog terms.
    k += "mul r3.xyz, r0.x, v2.x\nmad r3.xyz, r0.y, v2.y, r3\nmul r4.xyz, r1.x, v2.x\nmad r4.xyz, r1.y, v2.y, r4\n"
         "mul r5.xyz, r2.x, v2.x\nmad r5.xyz, r2.y, v2.y, r5\nmov r6.x, r3.x\nmov r6.y, r4.x\nmov r6.z, r5.x\n"
         "mov r6.w, c95.z\ndp4 r7.x, r6, c0\ndp4 r7.y, r6, c1\ndp4 r7.z, r6, c2\ndp4 r7.w, r6, c3\n"
         "dp4 r8.x, r7, c4\ndp4 r8.y, r7, c5\ndp4 r8.z, r7, c6\ndp4 r8.w, r7, c7\nmov oPos, r8\n"
         "dp3 r10.x, v1, v1\nrsq r10.x, r10.x\nmul r10.xyz, v1, r10.x\ndp3 r11.x, r10, -c9\nmax r11.x, r11.x, c95.y\n"
         "min r11.x, r11.x, c95.z\nadd oD0, r11.x, c8\nadd r12.x, c10.y, -r8.w\nmul oFog, r12.x, c10.z\n"
         "mov oT0.xy, v4\n";
    return k;
}

// The same product as the HLSL pixel program: texture times interpolated colour times one
// constant, here c0.
const char kAssemblyPixelProgram[] = "ps_2_0\ndcl v0\ndcl t0.xy\ndcl_2d s0\ntexld r0, t0, s0\nmul r0, r0, v0\n"
                                     "mul r0, r0, c0\nmov oC0, r0\n";

bool Assemble(const std::string& kSource, ID3DXBuffer** ppCode)
{
    return SUCCEEDED(
        D3DXAssembleShader(kSource.c_str(), static_cast<UINT>(kSource.size()), nullptr, nullptr, 0, ppCode, nullptr));
}

void BM_AssembleAndTranslateCold(benchmark::State& kState)
{
    const std::string kSource = AssemblyProgram();
    for (auto _ : kState)
    {
        // The assembled code is the same in every pass, and the cache is keyed by code, so without
        // this only the first translation would be cold.
        detail::ClearD3D9ByteCodeCache();
        ID3DXBuffer* pkCode = nullptr;
        detail::D3D9ShaderCode kCode;
        std::string kError;
        // Translation is tried only once assembling has succeeded, since it reads the buffer. If
        // assembling fails, kError is still empty and the message ends at its colon.
        if (!Assemble(kSource, &pkCode) ||
            !detail::TranslateD3D9ByteCode(static_cast<const DWORD*>(pkCode->GetBufferPointer()),
                                           pkCode->GetBufferSize(), kCode, kError))
        {
            kState.SkipWithError(("the program does not assemble or translate: " + kError).c_str());
            // The buffer exists when assembling worked and the translation failed, and has to be
            // released before leaving.
            if (pkCode)
                pkCode->Release();
            return;
        }
        pkCode->Release();
    }
}
BENCHMARK(BM_AssembleAndTranslateCold)->Unit(benchmark::kMicrosecond);

// Translation alone, cold and from the cache, in one run: the counter is the cold time over the cached time.
void BM_TranslateCacheHitAgainstCold(benchmark::State& kState)
{
    ID3DXBuffer* pkCode = nullptr;
    if (!Assemble(AssemblyProgram(), &pkCode))
    {
        kState.SkipWithError("the program does not assemble");
        return;
    }
    // Points into pkCode's memory, so the buffer must stay alive until the loop has ended.
    const auto* puiCode = static_cast<const DWORD*>(pkCode->GetBufferPointer());
    const size_t stBytes = pkCode->GetBufferSize();
    detail::D3D9ShaderCode kCode;
    std::string kError;
    using Clock = std::chrono::steady_clock;
    Clock::duration kCold{}, kHit{};
    for (auto _ : kState)
    {
        // Done before the clock is read, so clearing counts in the benchmark's own time per
        // iteration but not in kCold.
        detail::ClearD3D9ByteCodeCache();
        const Clock::time_point kStart = Clock::now();
        const bool bCold = detail::TranslateD3D9ByteCode(puiCode, stBytes, kCode, kError);
        const Clock::time_point kMiddle = Clock::now();
        // The same code again, right after the cold call has put its result in the cache. Nothing
        // may clear the cache between the two calls, or this would measure a second cold
        // translation.
        const bool bHit = detail::TranslateD3D9ByteCode(puiCode, stBytes, kCode, kError);
        kHit += Clock::now() - kMiddle;
        kCold += kMiddle - kStart;
        if (!bCold || !bHit)
        {
            kState.SkipWithError(("the program does not translate: " + kError).c_str());
            break;
        }
    }
    pkCode->Release();
    // The test avoids dividing by zero when no cached time was recorded. The counter compares the
    // two totals, so 400 microseconds cold against 10 cached gives 40.
    if (kHit.count() > 0)
        kState.counters["cold_over_hit"] = static_cast<double>(kCold.count()) / static_cast<double>(kHit.count());
}
BENCHMARK(BM_TranslateCacheHitAgainstCold)->Unit(benchmark::kMicrosecond);

// The same draw with the assembled pair: compare its time per draw with BM_ProgrammableDrawWith20Constants.
void BM_ByteCodeDrawWith20Constants(benchmark::State& kState)
{
    ID3DXBuffer *pkVSCode = nullptr, *pkPSCode = nullptr;
    // Both buffers pass to DrawWith20Constants, which handles a missing one and releases them, as
    // with the HLSL pair.
    Assemble(AssemblyProgram(), &pkVSCode);
    Assemble(kAssemblyPixelProgram, &pkPSCode);
    DrawWith20Constants(kState, pkVSCode, pkPSCode);
}
BENCHMARK(BM_ByteCodeDrawWith20Constants);
// Effects: 20 parameters set and committed per draw against the same 20 registers set directly, and creating an
// effect a second time (its pass shaders answered by the compile cache) against the first time.
std::string EffectText()
{
    std::string k, kSum = "p";
    // Every parameter is both declared and added into the returned position ("p + g_P0 + ... +
    // g_P19"). An unused one could be dropped by the compiler and would then need no register.
    for (int i = 0; i < 20; ++i)
    {
        k += "float4 g_P" + std::to_string(i) + ";\n";
        kSum += " + g_P" + std::to_string(i);
    }
    k += "float4 VS(float4 p : POSITION) : POSITION { return " + kSum +
         "; }\n"
         "float4 PS() : COLOR { return 1; }\n"
         "technique T { pass P { VertexShader = compile vs_2_0 VS(); PixelShader = compile ps_2_0 PS(); } }\n";
    return k;
}

// Holds the Direct3D object and device for the effect benchmarks and ties the stub setting to its
// own lifetime. A null pkDevice is the one sign of failure that users have to test. Anything made
// from the device should be released before this object goes out of scope.
struct NullGLDevice
{
    IDirect3D9* pkD3D = nullptr;
    IDirect3DDevice9* pkDevice = nullptr;
    NullGLDevice()
    {
        setenv("TALUVESTA_D3D9_GL_NULL", "1", 1);
        detail::SetD3D9Backend(detail::D3D9BackendKind::GL);
        pkD3D = Direct3DCreate9(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS kP{};
        kP.BackBufferWidth = kP.BackBufferHeight = 256;
        kP.BackBufferFormat = D3DFMT_X8R8G8B8;
        kP.SwapEffect = D3DSWAPEFFECT_DISCARD;
        kP.Windowed = TRUE;
        if (pkD3D && FAILED(pkD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &kP,
                                                &pkDevice)))
            pkDevice = nullptr;
    }
    ~NullGLDevice()
    {
        if (pkDevice)
            pkDevice->Release();
        if (pkD3D)
            pkD3D->Release();
        unsetenv("TALUVESTA_D3D9_GL_NULL");
    }
    // The result code is not looked at: pkFx starts as null and callers test the pointer. The
    // caller owns the effect it gets. The length is passed explicitly, so the text is not measured
    // again.
    ID3DXEffect* Effect(const std::string& kText)
    {
        ID3DXEffect* pkFx = nullptr;
        D3DXCreateEffect(pkDevice, kText.data(), static_cast<UINT>(kText.size()), nullptr, nullptr, 0, nullptr, &pkFx,
                         nullptr);
        return pkFx;
    }
};

void BM_EffectDrawAgainstDirectConstants(benchmark::State& kState)
{
    NullGLDevice kGL;
    // No effect is attempted without a device, so one null test covers both failures. Returning
    // early still cleans up through the destructor of kGL.
    ID3DXEffect* pkFx = kGL.pkDevice ? kGL.Effect(EffectText()) : nullptr;
    if (!pkFx)
    {
        kState.SkipWithError("no offscreen GL context or the effect is refused");
        return;
    }
    IDirect3DDevice9* pkDevice = kGL.pkDevice;
    const D3DVERTEXELEMENT9 akElements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0}, D3DDECL_END()};
    IDirect3DVertexDeclaration9* pkDecl = nullptr;
    pkDevice->CreateVertexDeclaration(akElements, &pkDecl);
    IDirect3DVertexBuffer9* pkVB = nullptr;
    pkDevice->CreateVertexBuffer(4 * 12, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &pkVB, nullptr);
    pkDevice->SetVertexDeclaration(pkDecl);
    pkDevice->SetStreamSource(0, pkVB, 0, 12);
    D3DXHANDLE ahParams[20];
    // Handles are fetched once, outside the loop, by position among the top-level parameters, so
    // the timed part contains no lookup by name.
    for (UINT ui = 0; ui < 20; ++ui)
        ahParams[ui] = pkFx->GetParameter(nullptr, ui);
    UINT uiPasses = 0;
    // DONOTSAVESTATE keeps Begin and End from saving and restoring device state. The pass stays
    // open for the whole loop, so its two shaders also serve the direct draws.
    pkFx->Begin(&uiPasses, D3DXFX_DONOTSAVESTATE);
    pkFx->BeginPass(0);
    using Clock = std::chrono::steady_clock;
    Clock::duration kEffect{}, kDirect{};
    D3DXVECTOR4 kValue(1, 2, 3, 4);
    UINT uiDraw = 0;
    for (auto _ : kState)
    {
        const Clock::time_point kStart = Clock::now();
        for (UINT ui = 0; ui < 20; ++ui)
        {
            kValue.x = static_cast<float>(uiDraw + ui);
            pkFx->SetVector(ahParams[ui], &kValue);
        }
        // Inside an open pass, new parameter values reach the device only through CommitChanges,
        // so it has to come between the SetVector calls and the draw. It must return exactly
        // D3D_OK; any other success code counts as a failure here.
        const bool bCommit = pkFx->CommitChanges() == D3D_OK;
        const bool bEffectDraw = SUCCEEDED(pkDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2));
        const Clock::time_point kMiddle = Clock::now();
        // The direct half: the same 20 values go straight to c0 to c19, followed by the same draw.
        // One clock reading, kMiddle, ends the effect half and starts this one.
        for (UINT ui = 0; ui < 20; ++ui)
        {
            kValue.x = static_cast<float>(uiDraw + ui);
            pkDevice->SetVertexShaderConstantF(ui, &kValue.x, 1);
        }
        const bool bDirectDraw = SUCCEEDED(pkDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2));
        kDirect += Clock::now() - kMiddle;
        kEffect += kMiddle - kStart;
        ++uiDraw;
        // Checked after both times are taken, so the test is in neither. Breaking out, not
        // returning, lets EndPass, End and the releases run.
        if (!bCommit || !bEffectDraw || !bDirectDraw)
        {
            kState.SkipWithError("a draw fails");
            break;
        }
    }
    pkFx->EndPass();
    pkFx->End();
    // Above 1 the effect path costs more than the direct one: 30 ms against 20 ms in total gives
    // 1.5.
    if (kDirect.count() > 0)
        kState.counters["effect_over_direct"] =
            static_cast<double>(kEffect.count()) / static_cast<double>(kDirect.count());
    pkVB->Release();
    pkDecl->Release();
    // The effect goes before kGL's destructor releases the device at the end of the function.
    pkFx->Release();
}
BENCHMARK(BM_EffectDrawAgainstDirectConstants);

void BM_EffectCreateCachedAgainstCold(benchmark::State& kState)
{
    NullGLDevice kGL;
    if (!kGL.pkDevice)
    {
        kState.SkipWithError("no offscreen GL context");
        return;
    }
    const std::string kText = EffectText();
    using Clock = std::chrono::steady_clock;
    Clock::duration kCold{}, kCached{};
    for (auto _ : kState)
    {
        // Empties the cache before the clock starts, so that the first creation has to compile
        // both pass shaders and the second finds them kept.
        detail::ClearD3DXShaderCache();
        const Clock::time_point kStart = Clock::now();
        ID3DXEffect* pkCold = kGL.Effect(kText);
        const Clock::time_point kMiddle = Clock::now();
        ID3DXEffect* pkCached = kGL.Effect(kText);
        kCached += Clock::now() - kMiddle;
        kCold += kMiddle - kStart;
        // Releasing comes after both measurements and before the failure test, so that if just one
        // creation works, that effect is still released. The test below only compares the pointers
        // with null and does not use the objects.
        for (ID3DXEffect* pk : {pkCold, pkCached})
            if (pk)
                pk->Release();
        if (!pkCold || !pkCached)
        {
            kState.SkipWithError("the effect is refused");
            break;
        }
    }
    if (kCached.count() > 0)
        kState.counters["cold_over_cached"] = static_cast<double>(kCold.count()) / static_cast<double>(kCached.count());
}
BENCHMARK(BM_EffectCreateCachedAgainstCold)->Unit(benchmark::kMillisecond);
} // namespace
