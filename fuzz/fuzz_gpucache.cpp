// Fuzzes the program-cache reader on the recording device: the input is written as the cache file of a vertex
// cache (vs_3_0) and of a pixel cache (ps_3_0) and loaded. Whatever the sizes and counts say, nothing may be read
// or written outside the reader's buffers or the file. What loaded is used: every program answers FindProgram
// with its uniforms, the cache is saved and loaded again into a new cache, and everything is destroyed. Seeds:
// files written by Save (tools/gpucacheseeds).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "D3D9Backend.h"
#include "NiDX9GPUProgramCache.h"
#include "NiDX9Renderer.h"
#include "NiDX9RendererLibrary.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "NiMaterialResource.h"

namespace
{
NiDX9Renderer* s_pkRenderer = nullptr;
std::string s_kFolder;

void Stop()
{
    if (s_pkRenderer)
        s_pkRenderer->Release();
    s_pkRenderer = nullptr;
    NiEngineShutdown();
}

void StartOnce()
{
    static bool s_bStarted = false;
    if (s_bStarted)
        return;
    s_bStarted = true;
    detail::SetD3D9Backend(detail::D3D9BackendKind::Recording);
    NiMainLibrary::Register();
    NiDX9RendererLibrary::Register();
    NiEngineStartup();
    NiDX9Renderer::CreationParams kParams;
    kParams.uiWidth = kParams.uiHeight = 64;
    s_pkRenderer = NiDX9Renderer::Create(kParams);
    if (!s_pkRenderer)
        std::abort();
    s_pkRenderer->AddRef();
    s_kFolder = "/tmp/fuzz_gpucache_" + std::to_string(::getpid());
    std::atexit(&Stop);
}

void LoadAndUse(const std::uint8_t* pucData, size_t stSize, std::uint32_t uiType, const char* pcTarget)
{
    const std::string kPath = s_kFolder + "/Fuzz_" + pcTarget + "_DX9.cache";
    NiDX9GPUProgramCachePtr spCache =
        new NiDX9GPUProgramCache(3, s_kFolder.c_str(), uiType, pcTarget, "Fuzz", false, false, false, false);
    // Save once so that the folder exists, then put the input in place of the file.
    spCache->Save();
    FILE* pkFile = std::fopen(kPath.c_str(), "wb");
    if (!pkFile)
        std::abort();
    if (stSize)
        std::fwrite(pucData, 1, stSize, pkFile);
    std::fclose(pkFile);

    spCache->Load();
    NiTObjectSet<NiMaterialResource> kUniforms;
    for (const char* pcName : {"A", "B", "Main", ""})
        spCache->FindProgram(pcName, kUniforms);
    spCache->Save();
    NiDX9GPUProgramCachePtr spAgain =
        new NiDX9GPUProgramCache(3, s_kFolder.c_str(), uiType, pcTarget, "Fuzz", false, false, true, true);
    spAgain->FindProgram("A", kUniforms);
    std::remove(kPath.c_str());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, size_t stSize)
{
    StartOnce();
    LoadAndUse(pucData, stSize, 0, "vs_3_0");
    LoadAndUse(pucData, stSize, 1, "ps_3_0");
    return 0;
}
