// Fuzzes the binary shader file reader and what it loaded. Each input is read as an ".NSB" file into an
// NSBShader; whatever loads is written in both byte orders, read back and written again, and the two writes must
// be equal; the loaded shader's tables and implementations are walked, then its description is built and a
// renderer shader is asked for (best and first implementation) against a capability record of a pixel 2.0, vertex 2.0
// device with software vertex processing, as the binary shader library asks for it. Last the input is loaded the
// way the client loads it, as a file of a folder through the binary shader library, and the library's renderer
// shader draws a triangle on the recording Direct3D device.
// A bad input must fail the load, never read outside its data or allocate what the data cannot back.
#include "D3D9Backend.h"
#include "NSBShader.h"
#include "NSBShaderLib.h"
#include "NiBinaryShader.h"
#include "NiDX9AdapterCatalog.h"
#include "NiDX9Renderer.h"
#include "NiDX9RendererLibrary.h"
#include "NiEngineAlloc.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "NiMemStream.h"
#include "NiShaderAttributeDescription.h"
#include "NiTriShape.h"
#include "NiTriShapeData.h"
#include "d3d9.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <stdlib.h>

// The recording device's Direct3D object probes through the offscreen GL library, which keeps a few blocks.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libOSMesa\n";
}

namespace
{
NiRefPtr<NiDX9Renderer>* g_pspRenderer = nullptr;
std::string* g_pkFolder = nullptr;

void StopEngine()
{
    if (g_pspRenderer)
    {
        *g_pspRenderer = nullptr;
        delete g_pspRenderer;
        g_pspRenderer = nullptr;
        NiDX9RendererLibrary::Shutdown();
        NiDX9AdapterCatalog::ReleaseCatalog();
    }
    if (g_pkFolder)
    {
        std::remove((*g_pkFolder + "/Fuzz.NSB").c_str());
        std::remove(g_pkFolder->c_str());
        delete g_pkFolder;
        g_pkFolder = nullptr;
    }
    NiEngineShutdown();
}

void StartEngineOnce()
{
    static bool s_bStarted = false;
    if (s_bStarted)
        return;
    s_bStarted = true;
    NiMainLibrary::Register();
    NiEngineStartup();
    std::atexit(&StopEngine);
    // A renderer on the recording device, with what the renderer library's start-up installs.
    detail::SetD3D9Backend(detail::D3D9BackendKind::Recording);
    NiDX9RendererLibrary::Init();
    NiDX9AdapterCatalog::RemoveAllDisplayFormats();
    for (D3DFORMAT e : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5})
        NiDX9AdapterCatalog::AddDisplayFormat(e);
    NiDX9Renderer::CreationParams kParams;
    kParams.uiWidth = 32;
    kParams.uiHeight = 32;
    g_pspRenderer = new NiRefPtr<NiDX9Renderer>(NiDX9Renderer::Create(kParams));
    char acTemplate[] = "/tmp/fuzznsbXXXXXX";
    if (mkdtemp(acTemplate))
        g_pkFolder = new std::string(acTemplate);
}

NiTriShape* Triangle()
{
    auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(3 * sizeof(NiVector3)));
    pkVertices[0] = NiVector3(0.0f, 0.0f, 0.0f);
    pkVertices[1] = NiVector3(1.0f, 0.0f, 0.0f);
    pkVertices[2] = NiVector3(0.0f, 1.0f, 0.0f);
    auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(3 * sizeof(std::uint16_t)));
    pusList[0] = 0;
    pusList[1] = 1;
    pusList[2] = 2;
    return new NiTriShape(new NiTriShapeData(3, pkVertices, nullptr, nullptr, nullptr, 0, 0, 1, pusList));
}

// The input as a file of a folder, through the library, drawn once on the recording device.
void DrawThroughLibrary(const std::uint8_t* pucData, std::size_t stSize, const char* pcName)
{
    NiDX9Renderer* pkRenderer = g_pspRenderer ? g_pspRenderer->Get() : nullptr;
    if (!pkRenderer || !g_pkFolder)
        return;
    std::ofstream(*g_pkFolder + "/Fuzz.NSB", std::ios::binary)
        .write(reinterpret_cast<const char*>(pucData), std::streamsize(stSize));
    const std::string kFolder = *g_pkFolder + "/";
    const char* apcFolders[] = {kFolder.c_str()};
    NiRefPtr<NSBShaderLib> spLibrary = NSBShaderLib::Create(1, apcFolders, false);
    if (!spLibrary)
        std::abort(); // the reader took the bytes above, so the library must too
    spLibrary->SetRenderer(pkRenderer);
    NiShaderPtr spShader = spLibrary->GetShader(pkRenderer, pcName, 0xFFFFFFFFu);
    if (!spShader)
        return;
    NiRefPtr<NiTriShape> spTriangle = Triangle();
    spTriangle->Update(0.0f);
    spTriangle->RebuildPropertyState();
    spTriangle->SetActiveShader(spShader);
    if (pkRenderer->BeginFrame())
    {
        if (pkRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL))
        {
            spTriangle->DrawNow(pkRenderer);
            pkRenderer->EndUsingRenderTargetGroup();
        }
        pkRenderer->EndFrame();
    }
    spTriangle = nullptr;
    spLibrary->ReleaseShader(spShader);
}

bool SameBytes(const NiMemStream& kA, const NiMemStream& kB)
{
    return kA.GetSize() == kB.GetSize() && std::memcmp(kA.GetData(), kB.GetData(), kA.GetSize()) == 0;
}

// Every lookup a library and shader creation make on a loaded shader.
void Walk(NSBShader& kShader)
{
    for (NSBAttributeTable* pkTable : {kShader.GetAttributeTable(), kShader.GetGlobalAttributeTable()})
    {
        for (NSBAttributeDesc* pkDesc = pkTable->GetFirstAttribute(); pkDesc; pkDesc = pkTable->GetNextAttribute())
        {
            pkTable->GetAttributeByName(pkDesc->GetName());
            NiRefPtr<NiShaderAttributeDescription> spEngine = pkDesc->ToShaderAttributeDesc();
        }
    }
    for (std::uint32_t ui = 0; ui < kShader.GetImplementationArraySize(); ++ui)
    {
        NSBImplementation* pkImpl = kShader.GetImplementation(ui);
        if (!pkImpl)
            continue;
        kShader.GetImplementationByName(pkImpl->GetName());
        kShader.GetPackingDef(pkImpl->GetPackingDef(), false);
        for (std::uint32_t uiPass = 0; uiPass < pkImpl->GetPassArraySize(); ++uiPass)
        {
            NSBPass* pkPass = pkImpl->GetPass(uiPass, false);
            for (std::uint32_t uiStage = 0; pkPass && uiStage < pkPass->GetStageCount(); ++uiStage)
            {
                NSBTextureStage* pkStage = pkPass->GetStage(uiStage, false);
                if (pkStage && pkStage->GetGlobalName())
                    kShader.GetGlobalAttributeTable()->GetAttributeByName(pkStage->GetGlobalName());
            }
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t stSize)
{
    StartEngineOnce();
    if (stSize > 0x100000)
        return 0;
    NiMemStream kInput(pucData, std::uint32_t(stSize));
    NSBShaderPtr spShader = new NSBShader;
    if (!spShader->LoadBinary(kInput))
        return 0;
    Walk(*spShader);
    for (bool bBigEndian : {false, true})
    {
        NiMemStream kFirst;
        if (!spShader->SaveBinary(kFirst, bBigEndian))
            std::abort();
        NiMemStream kReread(kFirst.GetData(), kFirst.GetSize());
        NSBShaderPtr spAgain = new NSBShader;
        if (!spAgain->LoadBinary(kReread))
            std::abort();
        NiMemStream kSecond;
        if (!spAgain->SaveBinary(kSecond, bBigEndian) || !SameBytes(kFirst, kSecond))
            std::abort();
    }
    // Shader creation marks what runs with software vertex processing (a flag the file keeps), so it comes after
    // the round trip; what it leaves must still write.
    {
        spShader->GetShaderDesc();
        const NSBShader::HardwareCaps kCaps = {0xFFFF0200u, 0xFFFF0000u, 0xFFFF0200u, 0xFFFE0200u,
                                               0xFFFE0000u, 0xFFFE0200u, 0xFFFE0000u, 0xFFFE0000u,
                                               0xFFFE0000u, 2,           true};
        NiBinaryShaderPtr spBest = spShader->GetD3DShader(nullptr, 0xFFFFFFFFu, kCaps);
        NiBinaryShaderPtr spFirst = spShader->GetD3DShader(nullptr, 0, kCaps);
        for (std::uint32_t ui = 0; ui < spShader->GetImplementationArraySize(); ++ui)
        {
            if (NSBImplementation* pkImpl = spShader->GetImplementation(ui))
                pkImpl->ReleaseLastShader();
        }
    }
    NiMemStream kAfter;
    if (!spShader->SaveBinary(kAfter, false))
        std::abort();
    DrawThroughLibrary(pucData, stSize, spShader->GetName() ? spShader->GetName() : "");
    return 0;
}
