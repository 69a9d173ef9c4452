// Binary shader files: loading 200 ".NSB" files of the byte builder through the engine file layer, against the
// reference that parses the same bytes from memory. Both report bytes per second; the file load is expected to
// reach at least a third of the reference's rate. A benchmark whose load fails stops with an error.
// Text shader files: parsing 1 MB of generated ".NSF" text into shader objects, against the reference that only
// scans the same text into tokens; the parse is expected to take at most three times the scan.
// Binary shader draws: 10,000 draws of a two-pass, four-stage NiBinaryShader on the recording Direct3D device
// (recording off), against issuing the device calls one such draw makes (recorded once) directly; the shader's
// draws are expected to take at most twice the direct calls. Reported as one ratio of one run, beside the floor:
// the same draws with the texture choice replaced by a plain hand-over of each stage's texture (the shader
// core's own pipeline of state sets, stages and texture binding).
// Effect parameters: 1000 draws' parameter set-up of an effect shader whose technique uses 20 parameters
// (transforms, material, a point light object, the eye, a texture), against setting the same values through the
// effect's setters directly; the shader is expected to take at most twice the setters.
#include "D3D9Backend.h"
#include "D3D9Recording.h"
#include "NSBByteBuilder.h"
#include "NSBShader.h"
#include "NSFParser.h"
#include "NSFScanner.h"
#include "NiActiveProperties.h"
#include "NiBinaryShader.h"
#include "NiBoundSphere.h"
#include "NiD3DRenderPass.h"
#include "NiD3DRenderStateSet.h"
#include "NiD3DStageStateSet.h"
#include "NiD3DTexStage.h"
#include "NiD3DXEffectFactory.h"
#include "NiD3DXEffectFile.h"
#include "NiD3DXEffectParameter.h"
#include "NiD3DXEffectShader.h"
#include "NiD3DXEffectShaderLib.h"
#include "NiD3DXEffectTechnique.h"
#include "NiDX9Renderer.h"
#include "NiDX9RendererLibrary.h"
#include "NiEffectState.h"
#include "NiEngineAlloc.h"
#include "NiEngineStartup.h"
#include "NiGeometry.h"
#include "NiMainLibrary.h"
#include "NiMaterialProperty.h"
#include "NiMemStream.h"
#include "NiPointLight.h"
#include "NiSourceTexture.h"
#include "NiSpatialTransform.h"
#include "NiTexturingProperty.h"
#include "NiTriShape.h"
#include "NiTriShapeData.h"
#include "d3d9.h"
#include <d3dx9effect.h>
#include <fstream>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// Compares shader loading, text parsing, drawing and effect parameter set-up with leaner ways of
// doing the same work. The loading and parsing pairs are separate benchmarks that share inputs
// built on first use, so their rates are compared from the report. The draw and effect benchmarks
// instead time their sides one after the other within each iteration and publish the ratio as a
// counter. Those two also switch the process to a recording Direct3D device, so each of their
// exits must pass through its local Stop, which undoes the set-up. The engine itself is started
// once and stays up between benchmarks.
constexpr int FILE_COUNT = 200;

// Holds each shader twice, as a file and as bytes in memory, so that both loading benchmarks read
// identical data. Entry i of m_kPaths and entry i of m_kBytes belong to the same shader.
struct ShaderFiles
{
    std::string m_kFolder;
    std::vector<std::string> m_kPaths;
    std::vector<std::vector<std::uint8_t>> m_kBytes;
    // Sum of the built sizes; both benchmarks scale it by their iterations, which makes their byte
    // rates comparable.
    std::int64_t m_iTotalBytes = 0;

    ShaderFiles()
    {
        char acFolder[] = "/tmp/bench_shadersXXXXXX";
        // mkdtemp writes the unique name over the six X's, so it needs a writable array. It
        // returns null on failure, and the files then go straight into /tmp.
        m_kFolder = mkdtemp(acFolder) ? acFolder : "/tmp";
        const std::uint32_t auiVersions[] = {0x00010008u, 0x00010009u, 0x00010010u, 0x00010011u};
        for (int i = 0; i < FILE_COUNT; ++i)
        {
            NSBByteBuilder::Shader kShader = NSBByteBuilder::Sample();
            // The number gives every shader a name of its own.
            kShader.m_kName += std::to_string(i);
            // Version and last argument both follow i, giving 50 files of each version, and a
            // version always meets the same last argument: i = 5 takes 0x00010009 with true, i = 6
            // takes 0x00010010 with false.
            std::vector<std::uint8_t> kBytes = NSBByteBuilder::Build(kShader, auiVersions[i % 4], (i % 2) == 1);
            std::string kPath = m_kFolder + "/shader" + std::to_string(i) + ".nsb";
            FILE* pkFile = std::fopen(kPath.c_str(), "wb");
            // A file that cannot be opened is passed over, but its path and bytes are still
            // listed, which keeps the two lists parallel.
            if (pkFile)
            {
                std::fwrite(kBytes.data(), 1, kBytes.size(), pkFile);
                std::fclose(pkFile);
            }
            // The size has to be taken before the bytes are moved into the list below.
            m_iTotalBytes += std::int64_t(kBytes.size());
            m_kPaths.push_back(kPath);
            m_kBytes.push_back(std::move(kBytes));
        }
    }
    ~ShaderFiles()
    {
        for (const std::string& kPath : m_kPaths)
            std::remove(kPath.c_str());
        // rmdir removes only an empty folder, so the files have to go first.
        rmdir(m_kFolder.c_str());
    }
};

// The library calls a benchmark function several times while it settles the iteration count, and
// several benchmarks need the engine, so the flag lets only the first call start it.
void StartEngineOnce()
{
    static bool s_bStarted = false;
    if (!s_bStarted)
    {
        s_bStarted = true;
        NiMainLibrary::Register();
        NiEngineStartup();
    }
}

// The engine is started before the static is built, and the files are written once, outside any
// timed loop.
ShaderFiles& Files()
{
    StartEngineOnce();
    static ShaderFiles s_kFiles;
    return s_kFiles;
}

void BM_LoadNSBFiles(benchmark::State& kState)
{
    ShaderFiles& kFiles = Files();
    for (auto _ : kState)
    {
        for (const std::string& kPath : kFiles.m_kPaths)
        {
            // A new shader for each file puts its creation and release into the measured time; the
            // reference does the same, so the difference lies in the file layer.
            NSBShaderPtr spShader = new NSBShader;
            if (!spShader->Load(kPath.c_str()))
            {
                kState.SkipWithError("a shader file did not load");
                return;
            }
            // Keeps the loaded result in use, so the work cannot be optimized away.
            benchmark::DoNotOptimize(spShader->GetImplementation(0));
        }
    }
    kState.SetBytesProcessed(std::int64_t(kState.iterations()) * kFiles.m_iTotalBytes);
}
BENCHMARK(BM_LoadNSBFiles)->Unit(benchmark::kMillisecond);

// Reference: the same bytes parsed from memory.
void BM_ReadNSBFromMemory(benchmark::State& kState)
{
    ShaderFiles& kFiles = Files();
    for (auto _ : kState)
    {
        for (const std::vector<std::uint8_t>& kBytes : kFiles.m_kBytes)
        {
            // The stream is set on the stored bytes afresh for every shader, so each read starts
            // at the beginning.
            NiMemStream kStream(kBytes.data(), std::uint32_t(kBytes.size()));
            NSBShaderPtr spShader = new NSBShader;
            if (!spShader->LoadBinary(kStream))
            {
                kState.SkipWithError("a shader did not read from memory");
                return;
            }
            benchmark::DoNotOptimize(spShader->GetImplementation(0));
        }
    }
    kState.SetBytesProcessed(std::int64_t(kState.iterations()) * kFiles.m_iTotalBytes);
}
BENCHMARK(BM_ReadNSBFromMemory)->Unit(benchmark::kMillisecond);
} // namespace

namespace
{
// About 1 MB of text: one shader with every kind of block, repeated under distinct names.
const std::string& NSFText()
{
    // The lambda runs once, on the first call, and later calls return the same string. Both text
    // benchmarks call this ahead of their loops, so generating the text is not timed.
    static const std::string s_kText = [] {
        std::string kText;
        // The size is tested before each block is added, so the text ends on a complete shader and
        // passes 1048576 bytes by less than one block.
        for (int i = 0; kText.size() < (1u << 20); ++i)
        {
            const std::string kName = "Shader" + std::to_string(i);
            kText += "NSFSHADER " + kName + R"( { "generated" "shader"
    ATTRIBUTES { ATTRIB_FLOAT Scale ARTIST 1.5 [0.0 2.0] ATTRIB_POINT4 P ARTIST 1.0, 2.0, 3.0, 4.0
                 ATTRIB_TEXTURE Tex ARTIST 0 textures/base.dds }
    PACKINGDEF Def { PDP_POSITION 0 PDT_FLOAT3 PDP_NORMAL 1 PDT_FLOAT3 PDP_TEXCOORD0 2 PDT_FLOAT2 }
    IMPLEMENTATION Main {
        REQUIREMENTS { VSVERSION = v2.0 PSVERSION = v2.0 PLATFORM = DX9 }
        PACKINGDEF Def
        RENDERSTATES { ZENABLE = TRUE SRCBLEND = SRCALPHA DESTBLEND = INVSRCALPHA }
        PASS { VSPROGRAM shaders/base.vsh main vs_2_0 PSPROGRAM shaders/base.psh main ps_2_0
               VS_CONSTANTMAP { CM_DEFINED WorldViewProj 0 0 CM_ATTRIBUTE P 4 1 0 CM_CONSTANT C 5 1 1.0, 0.5 }
               STAGE 0 { TSS_COLOROP = TOP_MODULATE TSS_COLORARG1 = TA_TEXTURE TSS_TEXTURE = <Tex> }
               SAMPLER 0 { TSAMP_MINFILTER = TEXF_LINEAR TSAMP_ADDRESSU = TADDR_WRAP } } } }
)";
        }
        return kText;
    }();
    return s_kText;
}

void BM_ParseNSFText(benchmark::State& kState)
{
    StartEngineOnce();
    const std::string& kText = NSFText();
    for (auto _ : kState)
    {
        // The list and the parser live for one iteration, so releasing the parsed shaders counts
        // as part of the parse.
        std::vector<NSBShaderPtr> kShaders;
        NSFParser kParser;
        // Any result other than 0 counts as failure, and so does an empty list, which would
        // otherwise pass for a very fast parse.
        if (kParser.Parse("bench.nsf", kText.data(), kText.size(), kShaders) != 0 || kShaders.empty())
        {
            kState.SkipWithError("the generated text did not parse");
            return;
        }
        benchmark::DoNotOptimize(kShaders.data());
    }
    kState.SetBytesProcessed(std::int64_t(kState.iterations()) * std::int64_t(kText.size()));
}
BENCHMARK(BM_ParseNSFText)->Unit(benchmark::kMillisecond);

// Reference: the same text scanned into tokens only.
void BM_ScanNSFTokens(benchmark::State& kState)
{
    // Only the scanner runs here, so the engine is not started.
    const std::string& kText = NSFText();
    for (auto _ : kState)
    {
        NSFScanner kScanner;
        kScanner.SetInput(kText.data(), kText.size());
        NSFScanner::Token kToken;
        std::size_t stTokens = 0;
        // The end token is counted too, so the loop runs at least once even on empty text.
        do
        {
            kScanner.Next(kToken);
            ++stTokens;
        } while (kToken.m_eKind != NSFScanner::TOKEN_END);
        benchmark::DoNotOptimize(stTokens);
    }
    kState.SetBytesProcessed(std::int64_t(kState.iterations()) * std::int64_t(kText.size()));
}
BENCHMARK(BM_ScanNSFTokens)->Unit(benchmark::kMillisecond);
} // namespace

namespace
{
// Even, so the two objects drawn in turn get 5000 draws each and every series ends on the second
// one.
constexpr int DRAW_COUNT = 10000;

// Two passes of four stages: base, dark, detail and gloss maps modulated in turn, the second pass blended.
NiBinaryShader* MakeTwoPassShader()
{
    // Returned as a bare pointer; the caller has to put it into a smart pointer.
    NiBinaryShader* pkShader = new NiBinaryShader;
    for (int iPass = 0; iPass < 2; ++iPass)
    {
        NiD3DRenderPass* pkPass = NiD3DRenderPass::AcquirePass();
        NiD3DRenderStateSet* pkStates = NiD3DRenderStateSet::AcquireRenderStateSet();
        pkStates->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE, false);
        if (iPass == 1)
        {
            // ONE and ONE add the second pass to what the first one drew.
            pkStates->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE, true);
            pkStates->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE, true);
            pkStates->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE, true);
        }
        pkPass->SetRenderStateSet(pkStates);
        for (std::uint32_t ui = 0; ui < 4; ++ui)
        {
            NiD3DTexStage* pkStage = NiD3DTexStage::AcquireTexStage();
            pkStage->SetStage(ui);
            // The map choice is held from bit 20 upwards: stage 0 gets 2 << 20 = 0x00200000 and
            // stage 3 gets 5 << 20 = 0x00500000.
            pkStage->SetTextureMap((2u + ui) << 20); // base, dark, detail, gloss
            NiD3DStageStateSet* pkSet = pkStage->GetStageStateSet();
            // The first stage has no earlier result to multiply with, so it takes its texture
            // alone; the others multiply theirs with the result so far.
            pkSet->SetStageState(D3DTSS_COLOROP, ui == 0 ? D3DTOP_SELECTARG1 : D3DTOP_MODULATE, false);
            pkSet->SetStageState(D3DTSS_COLORARG1, D3DTA_TEXTURE, false);
            pkSet->SetStageState(D3DTSS_COLORARG2, D3DTA_CURRENT, false);
            // All four stages read the first set of texture coordinates.
            pkSet->SetStageState(D3DTSS_TEXCOORDINDEX, 0, false);
            // Direct3D counts sampler states from 1 while this call is given them from 0, hence
            // the - 1: ADDRESSU becomes 0 and ADDRESSV 1.
            pkSet->SetSamplerState(D3DSAMP_ADDRESSU - 1, D3DTADDRESS_WRAP, false, true);
            pkSet->SetSamplerState(D3DSAMP_ADDRESSV - 1, D3DTADDRESS_WRAP, false, true);
            pkPass->SetStage(ui, pkStage);
        }
        pkShader->InsertPass(pkPass);
    }
    return pkShader;
}

// Each call makes a separate texture, which is what lets two objects differ in all four stages.
// The pixels are not filled in, since the benchmarks only bind the texture. The caller must hold a
// reference to the result.
NiSourceTexture* SmallTexture()
{
    NiTexture::FormatPrefs kPrefs;
    kPrefs.m_ePixelLayout = NiTexture::PL_TRUE_COLOR_32;
    kPrefs.m_eMipMapped = NiTexture::MM_NO;
    return NiSourceTexture::CreateFromPixelData(new NiPixelData(8, 8, NiTexelFormat::RGBA32), kPrefs);
}

// Bare positions, 12 bytes per vertex, which is the stride passed with each draw.
const float g_afTriangle[3][3] = {{-1.0f, -1.0f, 0.5f}, {-1.0f, 1.0f, 0.5f}, {1.0f, -1.0f, 0.5f}};

// One draw through the shader's protocol, as the renderer drives it for an object. With pkFloor the binary
// shader's texture choice is replaced by handing each stage its texture from the list, the least any choice does,
// and the base pipeline runs: the floor of the shader core that every pass-based shader pays.
bool DrawWithShader(NiBinaryShader& kShader, IDirect3DDevice9& kDevice, const NiActiveProperties& kState,
                    NiTexture* const* ppkFloor = nullptr)
{
    const NiSpatialTransform kWorld;
    const NiBoundSphere kBound;
    // A result other than 0 ends the draw before any pass is set up, and EndPipeline is then not
    // called.
    if (kShader.BeginPipeline(nullptr, nullptr, nullptr, &kState, nullptr, kWorld, kBound) != 0)
        return false;
    if (ppkFloor)
    {
        // Relies on every pass having exactly four stages and on the list holding four textures,
        // as MakeTwoPassShader and the caller arrange.
        for (std::uint32_t uiPass = 0; uiPass < kShader.GetPassCount(); ++uiPass)
            for (std::uint32_t ui = 0; ui < 4; ++ui)
                kShader.GetPass(uiPass)->GetStage(ui)->SetTexture(ppkFloor[ui]);
        // The qualified call runs NiD3DShader's own version instead of the override, which would
        // choose the textures again and defeat the floor.
        kShader.NiD3DShader::RefreshPipeline(nullptr, nullptr, nullptr, &kState, nullptr, kWorld, kBound);
    }
    else
    {
        kShader.RefreshPipeline(nullptr, nullptr, nullptr, &kState, nullptr, kWorld, kBound);
    }
    // FirstPass and NextPass return 0 when no pass is left. A shader with two passes therefore
    // goes round twice and issues two DrawPrimitiveUP calls.
    std::uint32_t uiPasses = kShader.FirstPass();
    while (uiPasses)
    {
        kShader.SetupPass(nullptr, nullptr, nullptr, &kState, nullptr, kWorld, kBound);
        kShader.SetupTransforms(nullptr, nullptr, nullptr, nullptr, &kState, nullptr, kWorld, kBound);
        kShader.PrepareGeometryData(nullptr, nullptr, nullptr, &kState);
        kShader.SetupPrograms(nullptr, nullptr, nullptr, nullptr, &kState, nullptr, kWorld, kBound);
        // The shader got no geometry, so the triangle is drawn here from memory.
        kDevice.DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, g_afTriangle, sizeof(g_afTriangle[0]));
        kShader.FinishPass(nullptr, nullptr, nullptr, nullptr, &kState, nullptr, kWorld, kBound);
        uiPasses = kShader.NextPass();
    }
    kShader.EndPipeline(nullptr, nullptr, nullptr, &kState, nullptr, kWorld, kBound);
    return true;
}

// Replaying through a prepared list: the method resolved once, so the reference measures the device calls.
struct DirectCall
{
    enum Kind
    {
        RENDER,
        STAGE,
        SAMPLER,
        TEXTURE,
        TRANSFORM,
        FVF,
        VERTEX_SHADER,
        PIXEL_SHADER,
        DRAW
    } eKind;
    // The call's first three arguments in order, with 0 for those it lacks. Pointers are held as
    // integers, so a prepared list is usable only while the objects it names are alive.
    std::uint64_t a0, a1, a2;
};

// Turns recorded calls into a list that can be replayed without comparing names. A call whose
// method is not in the table is left out and makes bKnown false, so the caller can refuse a replay
// that would do less work than the shader.
std::vector<DirectCall> Prepare(const std::vector<detail::D3D9RecordedCall>& kCalls, bool& bKnown)
{
    static const std::pair<const char*, DirectCall::Kind> s_akKinds[] = {
        {"SetRenderState", DirectCall::RENDER},         {"SetTextureStageState", DirectCall::STAGE},
        {"SetSamplerState", DirectCall::SAMPLER},       {"SetTexture", DirectCall::TEXTURE},
        {"SetTransform", DirectCall::TRANSFORM},        {"SetFVF", DirectCall::FVF},
        {"SetVertexShader", DirectCall::VERTEX_SHADER}, {"SetPixelShader", DirectCall::PIXEL_SHADER},
        {"DrawPrimitiveUP", DirectCall::DRAW}};
    std::vector<DirectCall> kList;
    bKnown = true;
    for (const detail::D3D9RecordedCall& kCall : kCalls)
    {
        bool bFound = false;
        for (const auto& [pcName, eKind] : s_akKinds)
        {
            // Compares the text, because equal names need not share an address.
            if (std::strcmp(kCall.pcMethod, pcName) != 0)
                continue;
            DirectCall kDirect{eKind, 0, 0, 0};
            kDirect.a0 = kCall.kArgs.size() > 0 ? kCall.kArgs[0] : 0;
            kDirect.a1 = kCall.kArgs.size() > 1 ? kCall.kArgs[1] : 0;
            kDirect.a2 = kCall.kArgs.size() > 2 ? kCall.kArgs[2] : 0;
            kList.push_back(kDirect);
            bFound = true;
            break;
        }
        // One unknown call is enough to keep the flag false to the end.
        bKnown = bKnown && bFound;
    }
    return kList;
}

void Issue(IDirect3DDevice9& kDevice, const std::vector<DirectCall>& kList)
{
    // A DirectCall carries no matrix, so every transform is replayed with the identity; what is
    // measured is the call, not its value.
    static const D3DMATRIX s_kIdentity = {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}};
    for (const DirectCall& k : kList)
    {
        switch (k.eKind)
        {
        case DirectCall::RENDER:
            kDevice.SetRenderState(D3DRENDERSTATETYPE(k.a0), DWORD(k.a1));
            break;
        case DirectCall::STAGE:
            kDevice.SetTextureStageState(DWORD(k.a0), D3DTEXTURESTAGESTATETYPE(k.a1), DWORD(k.a2));
            break;
        case DirectCall::SAMPLER:
            kDevice.SetSamplerState(DWORD(k.a0), D3DSAMPLERSTATETYPE(k.a1), DWORD(k.a2));
            break;
        case DirectCall::TEXTURE:
            // The recorded texture address is used as it stands, so the textures must outlive the
            // list.
            kDevice.SetTexture(DWORD(k.a0), reinterpret_cast<IDirect3DBaseTexture9*>(k.a1));
            break;
        case DirectCall::TRANSFORM:
            kDevice.SetTransform(D3DTRANSFORMSTATETYPE(k.a0), &s_kIdentity);
            break;
        case DirectCall::FVF:
            kDevice.SetFVF(DWORD(k.a0));
            break;
        case DirectCall::VERTEX_SHADER:
            kDevice.SetVertexShader(reinterpret_cast<IDirect3DVertexShader9*>(k.a0));
            break;
        case DirectCall::PIXEL_SHADER:
            kDevice.SetPixelShader(reinterpret_cast<IDirect3DPixelShader9*>(k.a0));
            break;
        case DirectCall::DRAW:
            // Type and count come from the recording, the vertices from the same triangle the
            // shader's side draws.
            kDevice.DrawPrimitiveUP(D3DPRIMITIVETYPE(k.a0), UINT(k.a1), g_afTriangle, sizeof(g_afTriangle[0]));
            break;
        }
    }
}

void BM_BinaryShaderDrawsAgainstDirectCalls(benchmark::State& kState)
{
    StartEngineOnce();
    auto spRecording = std::make_shared<detail::D3D9Recording>();
    // Recording stays off except around the two sample draws below, so storing calls does not
    // weigh on the timings.
    spRecording->SetRecordCalls(false);
    // The recording and the backend are chosen before the old Direct3D object is released and the
    // renderer is created, so that the renderer comes up on the recording device.
    detail::SetD3D9Recording(spRecording);
    detail::SetD3D9Backend(detail::D3D9BackendKind::Recording);
    NiDX9Renderer::ReleaseDirect3D9();
    NiDX9RendererLibrary::Init();
    NiDX9Renderer::CreationParams kParams;
    kParams.uiWidth = kParams.uiHeight = 64;
    NiRefPtr<NiDX9Renderer> spRenderer = NiDX9Renderer::Create(kParams);
    // Common way out, with a null text for a normal end. The renderer is released before its
    // library shuts down, and the recording is detached last. The shader is declared further down
    // and out of reach here, so callers clear it themselves before calling.
    const auto Stop = [&](const char* pcError)
    {
        spRenderer = nullptr;
        NiDX9RendererLibrary::Shutdown();
        NiDX9Renderer::ReleaseDirect3D9();
        detail::SetD3D9Recording(nullptr);
        if (pcError)
            kState.SkipWithError(pcError);
    };
    if (!spRenderer)
        return Stop("no renderer on the recording device");
    // Belongs to the renderer, so it must not be used after Stop.
    IDirect3DDevice9* pkDevice = spRenderer->GetD3DDevice();

    // Two objects with textures of their own, drawn in turn, so that every draw binds its four textures.
    NiBinaryShaderPtr spShader = MakeTwoPassShader();
    NiRefPtr<NiActiveProperties> aspObjects[2];
    NiTexture* aapkTextures[2][4] = {};
    for (int iObject = 0; iObject < 2; ++iObject)
    {
        NiRefPtr<NiTexturingProperty> spTexturing = new NiTexturingProperty;
        for (std::uint32_t ui = 0; ui < 4; ++ui)
        {
            // These are bare pointers; the maps in the texturing property keep the textures alive
            // for the replay and the floor.
            aapkTextures[iObject][ui] = SmallTexture();
            // The four slots from BASE_INDEX upwards are the maps the shader's stages 0 to 3 ask
            // for.
            spTexturing->SetMap(NiTexturingProperty::BASE_INDEX + ui,
                                new NiTexturingProperty::Map(aapkTextures[iObject][ui], 0));
        }
        aspObjects[iObject] = new NiActiveProperties;
        aspObjects[iObject]->SetProperty(spTexturing);
    }
    // The && chain stops at the first failure. The frame begun here stays open through all the
    // timing and is closed after the loop.
    bool bOk = spShader->Initialize() && spShader->GetPassCount() == 2 && spRenderer->BeginFrame();

    // A round to settle the caches, one recorded: what the direct side issues for each object.
    for (const NiRefPtr<NiActiveProperties>& spObject : aspObjects)
        bOk = bOk && DrawWithShader(*spShader, *pkDevice, *spObject);
    std::vector<DirectCall> akDirect[2];
    std::size_t stCalls = 0;
    bool bKnown = true;
    for (int i = 0; i < 2; ++i)
    {
        // Each object is recorded right after the other one was drawn: the settling round ends on
        // object 1, then 0 and 1 follow. That is the order of the timed loops, so the lists
        // contain the texture changes a draw makes there.
        spRecording->SetRecordCalls(true);
        spRecording->ClearCalls();
        bOk = bOk && DrawWithShader(*spShader, *pkDevice, *aspObjects[i]);
        const std::vector<detail::D3D9RecordedCall> kCalls = spRecording->GetCalls();
        // Four or more SetTexture calls show that the object's textures were really bound, and two
        // draws show that both passes ran.
        bOk = bOk && spRecording->CountCalls("SetTexture") >= 4 && spRecording->CountCalls("DrawPrimitiveUP") == 2;
        spRecording->SetRecordCalls(false);
        bool bAllKnown = false;
        akDirect[i] = Prepare(kCalls, bAllKnown);
        bKnown = bKnown && bAllKnown;
        // Adds up both objects; half of it is reported as the calls per draw.
        stCalls += kCalls.size();
    }
    spRecording->ClearCalls();
    if (!bOk || !bKnown)
    {
        spRenderer->EndFrame();
        spShader = nullptr;
        return Stop("the shader's draw failed, did not bind its textures or made calls the replay lacks");
    }

    double dShader = 0.0, dDirect = 0.0, dFloor = 0.0;
    for (auto _ : kState)
    {
        const auto kStart = std::chrono::steady_clock::now();
        // i & 1 alternates between the objects, so no draw finds its own textures still bound from
        // the one before.
        for (int i = 0; i < DRAW_COUNT; ++i)
            DrawWithShader(*spShader, *pkDevice, *aspObjects[i & 1]);
        const auto kMiddle = std::chrono::steady_clock::now();
        // Replays each object's list in the same alternation, past the shader and the renderer.
        for (int i = 0; i < DRAW_COUNT; ++i)
            Issue(*pkDevice, akDirect[i & 1]);
        const auto kEnd = std::chrono::steady_clock::now();
        // The textures passed here are the object's own four, so the floor binds the same ones as
        // the full shader.
        for (int i = 0; i < DRAW_COUNT; ++i)
            DrawWithShader(*spShader, *pkDevice, *aspObjects[i & 1], aapkTextures[i & 1]);
        const auto kFloorEnd = std::chrono::steady_clock::now();
        dShader += std::chrono::duration<double, std::milli>(kMiddle - kStart).count();
        dDirect += std::chrono::duration<double, std::milli>(kEnd - kMiddle).count();
        dFloor += std::chrono::duration<double, std::milli>(kFloorEnd - kEnd).count();
    }
    spRenderer->EndFrame();
    // The shader is released while the renderer still exists, ahead of Stop.
    spShader = nullptr;
    Stop(nullptr);
    const double dRuns = double(kState.iterations());
    kState.counters["ms_shader"] = dShader / dRuns;
    kState.counters["ms_direct"] = dDirect / dRuns;
    // Both totals cover the same iterations, so no division by the runs is needed: 12 ms over 8 ms
    // is 1.5 however many there were.
    kState.counters["shader_over_direct"] = dShader / dDirect;
    kState.counters["floor_over_direct"] = dFloor / dDirect;
    kState.counters["calls_per_draw"] = double(stCalls) / 2.0;
}
BENCHMARK(BM_BinaryShaderDrawsAgainstDirectCalls)->Unit(benchmark::kMillisecond);

// With 20 parameters a draw, each side makes 20,000 settings per iteration.
constexpr int EFFECT_DRAW_COUNT = 1000;

// Ten matrices, four material colours, the power, two light values, two eye values and one texture
// make the 20 parameters. The programs read every one of them, since the benchmark insists on 20
// used parameters: the vertex program sums up the numeric ones and the pixel program reads T0
// through S0. T0 comes last, which the check on the final value below relies on.
const char kTwentyParameters[] = R"(
float4x4 M0 : WorldViewProj;  float4x4 M1 : World;        float4x4 M2 : View;         float4x4 M3 : Proj;
float4x4 M4 : WorldView;      float4x4 M5 : ViewProj;     float4x4 M6 : InvWorld;     float4x4 M7 : InvView;
float4x4 M8 : WorldViewTranspose;    float4x4 M9 : InvWorldViewProj;
float4 C0 : MaterialDiffuse;  float4 C1 : MaterialAmbient; float4 C2 : MaterialSpecular; float4 C3 : MaterialEmissive;
float P0 : MaterialPower;
float4 L0 : Position < string Object = "PointLight"; >;
float4 L1 : Diffuse < string Object = "PointLight"; >;
float4 E0 : EyePos;           float4 E1 : EyeDir;
texture T0 < string NTM = "base"; >;
sampler2D S0 = sampler_state { Texture = <T0>; };
float4 VS(float4 p : POSITION) : POSITION
{
    float4 v = mul(p, M0) + mul(p, M1) + mul(p, M2) + mul(p, M3) + mul(p, M4) + mul(p, M5) + mul(p, M6);
    return v + mul(p, M7) + mul(p, M8) + mul(p, M9) + C0 + C1 + C2 + C3 + P0 + L0 + L1 + E0 + E1;
}
float4 PS(float2 uv : TEXCOORD0) : COLOR { return tex2D(S0, uv); }
technique Twenty { pass P { VertexShader = compile vs_2_0 VS(); PixelShader = compile ps_2_0 PS(); } }
)";

void BM_EffectParametersAgainstSetters(benchmark::State& kState)
{
    StartEngineOnce();
    NiD3DXEffectShaderLib::Register();
    auto spRecording = std::make_shared<detail::D3D9Recording>();
    spRecording->SetRecordCalls(false);
    detail::SetD3D9Recording(spRecording);
    detail::SetD3D9Backend(detail::D3D9BackendKind::Recording);
    NiDX9Renderer::ReleaseDirect3D9();
    NiDX9RendererLibrary::Init();
    NiDX9Renderer::CreationParams kParams;
    kParams.uiWidth = kParams.uiHeight = 64;
    NiRefPtr<NiDX9Renderer> spRenderer = NiDX9Renderer::Create(kParams);
    char acFolder[] = "/tmp/bench_effectXXXXXX";
    const std::string kFolder = mkdtemp(acFolder) ? acFolder : "/tmp";
    const std::string kPath = kFolder + "/twenty.fx";
    // The unnamed stream closes at the end of the statement, so the file is complete before it is
    // loaded.
    std::ofstream(kPath) << kTwentyParameters;
    NiD3DXEffectFilePtr spFile;
    NiRefPtr<NiD3DXEffectShader> spShader;
    // Releases in order of dependence: the shader and the effect file before the factory, then the
    // renderer and its library. The source file is deleted before its folder, which must be empty
    // to be removed.
    const auto Stop = [&](const char* pcError)
    {
        spShader = nullptr;
        spFile = nullptr;
        NiD3DXEffectFactory::Shutdown();
        spRenderer = nullptr;
        NiDX9RendererLibrary::Shutdown();
        NiDX9Renderer::ReleaseDirect3D9();
        detail::SetD3D9Recording(nullptr);
        std::remove(kPath.c_str());
        rmdir(kFolder.c_str());
        if (pcError)
            kState.SkipWithError(pcError);
    };
    if (!spRenderer)
        return Stop("no renderer on the recording device");
    // The factory is given the renderer before it loads anything, as the effect is created for
    // that renderer's device.
    NiD3DXEffectFactory::SetRenderer(spRenderer);
    spFile = NiD3DXEffectFactory::LoadEffectFile(kPath.c_str());
    // Each step passes a null on, so a failed load, a missing technique or a missing shader all
    // end in the one check below.
    NiD3DXEffectTechniqueSet* pkSet = spFile ? spFile->FindTechniqueSet("Twenty") : nullptr;
    NiD3DXEffectTechnique* pkTechnique = pkSet ? pkSet->GetTechnique(0) : nullptr;
    spShader = pkTechnique ? pkTechnique->GetD3DShader(spRenderer) : nullptr;
    if (!spShader || !spShader->Initialize() || pkTechnique->GetParameters().size() != 20)
        return Stop("the effect did not load with its 20 used parameters");
    // Used directly by the setter side; it is reached through the shader, which must stay alive as
    // long as this pointer is used.
    ID3DXEffect* pkEffect = spShader->GetEffect();

    // A geometry with a material, a texture and a point light.
    auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(3 * sizeof(NiVector3)));
    pkVertices[0] = NiVector3(0.0f, 0.0f, 0.0f);
    pkVertices[1] = NiVector3(1.0f, 0.0f, 0.0f);
    pkVertices[2] = NiVector3(0.0f, 1.0f, 0.0f);
    auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(3 * sizeof(std::uint16_t)));
    pusList[0] = 0;
    pusList[1] = 1;
    pusList[2] = 2;
    NiRefPtr<NiTriShape> spShape =
        new NiTriShape(new NiTriShapeData(3, pkVertices, nullptr, nullptr, nullptr, 0, 0, 1, pusList));
    NiRefPtr<NiActiveProperties> spProperties = new NiActiveProperties;
    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    spMaterial->SetDiffuseColor(NiColor(0.5f, 0.25f, 1.0f));
    spProperties->SetProperty(spMaterial);
    NiRefPtr<NiTexturingProperty> spTexturing = new NiTexturingProperty;
    spTexturing->SetBaseMap(new NiTexturingProperty::Map(SmallTexture(), 0));
    spProperties->SetProperty(spTexturing);
    // Without a light in the effect state, the two parameters bound to "PointLight" would have no
    // object to take their values from.
    NiRefPtr<NiPointLight> spLight = new NiPointLight;
    NiRefPtr<NiEffectState> spEffects = new NiEffectState;
    spEffects->AddEffect(spLight);
    const NiSpatialTransform kWorld;
    const NiBoundSphere kBound;

    // The values the shader sets, read back once, for the direct side.
    spRenderer->BeginFrame();
    // One full set-up puts real values into the effect, which the loop below reads back so that
    // the direct side sets the same ones.
    spShader->SetupTransforms(spShape, nullptr, nullptr, nullptr, spProperties, spEffects, kWorld, kBound);
    // Has room for each kind of value; kDesc.Class decides which one the timed loop passes on.
    struct Value
    {
        D3DXHANDLE h;
        D3DXPARAMETER_DESC kDesc;
        D3DXMATRIX kM;
        D3DXVECTOR4 kV;
        FLOAT f;
        IDirect3DBaseTexture9* pkTexture;
    };
    std::vector<Value> kValues;
    for (NiD3DXEffectParameter* pk : pkTechnique->GetParameters())
    {
        // Zeroed first, so a getter that does not fit the parameter and writes nothing leaves
        // zeros or a null texture.
        Value k{};
        k.h = pk->GetHandle();
        pkEffect->GetParameterDesc(k.h, &k.kDesc);
        // Every getter is tried on every parameter and its result code ignored, because only the
        // value that matches the class is used later.
        pkEffect->GetMatrix(k.h, &k.kM);
        pkEffect->GetVector(k.h, &k.kV);
        pkEffect->GetFloat(k.h, &k.f);
        pkEffect->GetTexture(k.h, &k.pkTexture);
        if (k.pkTexture)
            k.pkTexture->Release(); // the effect keeps it
        kValues.push_back(k);
    }
    // The texture is the last parameter, so a null here means that the base map was never set and
    // the shader side would be doing less than intended.
    if (!kValues.back().pkTexture)
    {
        spRenderer->EndFrame();
        return Stop("the base map did not reach the effect");
    }
    double dShader = 0.0, dDirect = 0.0;
    for (auto _ : kState)
    {
        const auto kStart = std::chrono::steady_clock::now();
        for (int i = 0; i < EFFECT_DRAW_COUNT; ++i)
            spShader->SetupTransforms(spShape, nullptr, nullptr, nullptr, spProperties, spEffects, kWorld, kBound);
        const auto kMiddle = std::chrono::steady_clock::now();
        for (int i = 0; i < EFFECT_DRAW_COUNT; ++i)
            for (const Value& k : kValues)
            {
                // The 20 values split into 10 matrices, 8 vectors, 1 scalar and 1 texture.
                // Whatever is none of the first three is taken to be the texture.
                if (k.kDesc.Class == D3DXPC_MATRIX_ROWS || k.kDesc.Class == D3DXPC_MATRIX_COLUMNS)
                    pkEffect->SetMatrix(k.h, &k.kM);
                else if (k.kDesc.Class == D3DXPC_VECTOR)
                    pkEffect->SetVector(k.h, &k.kV);
                else if (k.kDesc.Class == D3DXPC_SCALAR)
                    pkEffect->SetFloat(k.h, k.f);
                else
                    pkEffect->SetTexture(k.h, k.pkTexture);
            }
        const auto kEnd = std::chrono::steady_clock::now();
        dShader += std::chrono::duration<double, std::milli>(kMiddle - kStart).count();
        dDirect += std::chrono::duration<double, std::milli>(kEnd - kMiddle).count();
    }
    spRenderer->EndFrame();
    const double dRuns = double(kState.iterations());
    kState.counters["ms_shader"] = dShader / dRuns;
    kState.counters["ms_setters"] = dDirect / dRuns;
    kState.counters["shader_over_setters"] = dShader / dDirect;
    // The scene objects are let go while the renderer is still there; Stop then takes down the
    // rest.
    spShape = nullptr;
    spProperties = nullptr;
    spEffects = nullptr;
    spLight = nullptr;
    Stop(nullptr);
}
BENCHMARK(BM_EffectParametersAgainstSetters)->Unit(benchmark::kMillisecond);
} // namespace

// Supplies the program's main, which runs every benchmark registered in it.
BENCHMARK_MAIN();
