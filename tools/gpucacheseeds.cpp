// gpucacheseeds: writes the seed inputs of the program-cache fuzzer into a folder: cache files written by Save
// on the recording device, a vertex cache (vs_3_0) and a pixel cache (ps_3_0) of two generated programs each.
//   gpucacheseeds <folder>
#include "ToolUsage.h"
#include <cstdio>
#include <filesystem>
#include <string>

#include "D3D9Backend.h"
#include "NiDX9GPUProgramCache.h"
#include "NiDX9Renderer.h"
#include "NiDX9RendererLibrary.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "NiMaterialResource.h"

// The usage text: --help prints it; a wrong option or argument prints it on stderr (exit code 2).
constexpr const char* USAGE = "usage: gpucacheseeds FOLDER\n"
                              "Writes the seed inputs of the program-cache fuzzer into FOLDER.\n"
                              "No options.\n";

namespace
{
// Main reads both globals, and their names and types match the two uniforms WriteSeed lists.
const char* const s_pcVertex = "float4x4 g_World;\nfloat4 g_Tint;\n"
                               "struct VS_OUT { float4 Pos : POSITION; float4 Color : COLOR0; };\n"
                               "VS_OUT Main(float4 Pos : POSITION) {\n"
                               "  VS_OUT o; o.Pos = mul(Pos, g_World); o.Color = g_Tint; return o; }\n";
// Only g_Tint is declared here, though WriteSeed passes the same two-uniform set for both sources.
const char* const s_pcPixel = "float4 g_Tint;\nfloat4 Main(float4 Color : COLOR0) : COLOR { return Color * g_Tint; }\n";

// The semantic is the variable's name without its first two characters, so "g_World" gives
// "World". pcVariable must therefore hold at least two characters.
NiRefPtr<NiMaterialResource> Uniform(const char* pcType, const char* pcVariable)
{
    NiRefPtr<NiMaterialResource> spResource = new NiMaterialResource;
    spResource->SetType(NiInternedString(pcType));
    spResource->SetSemantic(NiInternedString(pcVariable + 2));
    spResource->SetVariable(NiInternedString(pcVariable));
    spResource->SetSource(NiMaterialResource::SOURCE_PREDEFINED);
    return spResource;
}

// Builds a cache of two programs, saves it and renames the file. uiType 0 names the seed "vertex",
// any other value "pixel", so pcTarget and pcSource must belong to the same kind. The first step
// that reports failure ends the work with false.
bool WriteSeed(const std::string& kFolder, std::uint32_t uiType, const char* pcTarget, const char* pcSource)
{
    NiDX9GPUProgramCachePtr spCache =
        new NiDX9GPUProgramCache(3, kFolder.c_str(), uiType, pcTarget, "Fuzz", false, false, false, false);
    // The same source goes in under two names, so the cache gets two entries to save.
    for (const char* pcName : {"A", "B"})
    {
        NiTObjectSet<NiMaterialResource> kUniforms;
        kUniforms.Add(Uniform("float4x4", "g_World"));
        kUniforms.Add(Uniform("float4", "g_Tint"));
        if (!spCache->GenerateProgram(pcName, pcSource, kUniforms))
            return false;
    }
    if (!spCache->Save())
        return false;
    // The rename needs the file on disk, so it follows Save. The fixed name lets a later run
    // replace the earlier seed.
    const std::string kSeed = kFolder + "/" + (uiType == 0 ? "vertex" : "pixel");
    std::filesystem::rename(spCache->GetFilePath(), kSeed);
    return true;
}
} // namespace

int main(int iArgc, char** ppcArgv)
{
    if (const int iExit = ToolUsage::Check(iArgc, ppcArgv, USAGE); iExit >= 0)
        return iExit;
    if (iArgc != 2)
    {
        std::fputs(USAGE, stderr);
        return 2;
    }
    // An absolute path keeps the cache's folder independent of the working directory.
    const std::string kFolder = std::filesystem::absolute(ppcArgv[1]).string();
    // The backend is chosen before Create makes the renderer, so no real graphics device is asked
    // for.
    detail::SetD3D9Backend(detail::D3D9BackendKind::Recording);
    NiMainLibrary::Register();
    NiDX9RendererLibrary::Register();
    NiEngineStartup();
    // Stays 1 unless the renderer and both seeds succeed; the && chain skips the pixel seed when
    // the vertex seed fails.
    int iResult = 1;
    {
        // The inner block drops the renderer reference before NiEngineShutdown runs.
        NiDX9Renderer::CreationParams kParams;
        kParams.uiWidth = kParams.uiHeight = 64;
        NiRefPtr<NiDX9Renderer> spRenderer = NiDX9Renderer::Create(kParams);
        if (spRenderer && WriteSeed(kFolder, 0, "vs_3_0", s_pcVertex) && WriteSeed(kFolder, 1, "ps_3_0", s_pcPixel))
            iResult = 0;
        else
            std::fprintf(stderr, "gpucacheseeds: could not write the seeds\n");
    }
    NiEngineShutdown();
    return iResult;
}
