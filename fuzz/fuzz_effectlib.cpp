// Fuzzes the effect library's reading of effects: the bytes as effect text through the D3DX compiler object
// (no device), then parsed by an NiD3DXEffectFile as the library does before a renderer exists: parameters
// classified and published, techniques grouped into sets. What loads is used: every set builds its shader
// description, every technique and parameter is read back.
#include "NiD3DXEffectFile.h"
#include "NiD3DXEffectShaderLib.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"

#include <d3dx9effect.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
void StartEngineOnce()
{
    static bool s_bStarted = false;
    if (s_bStarted)
        return;
    s_bStarted = true;
    NiMainLibrary::Register();
    NiD3DXEffectShaderLib::Register();
    NiEngineStartup();
    std::atexit([] { NiEngineShutdown(); });
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    if (uiSize == 0 || uiSize > (1u << 16))
        return 0;
    StartEngineOnce();
    const std::string kText(reinterpret_cast<const char*>(pucData), uiSize);
    const D3DXMACRO akMacros[] = {{"_DX9", "1\n"}, {"KORVINTH_USE_D3DX_FALLBACKS", "1\n"}, {nullptr, nullptr}};
    ID3DXEffectCompiler* pkCompiler = nullptr;
    ID3DXBuffer* pkErrors = nullptr;
    D3DXCreateEffectCompiler(kText.data(), UINT(kText.size()), akMacros, nullptr, 0, &pkCompiler, &pkErrors);
    if (pkErrors)
        pkErrors->Release();
    if (!pkCompiler)
        return 0;
    {
        NiD3DXEffectFilePtr spFile = new NiD3DXEffectFile("fuzz.fx");
        if (!spFile->SetEffect(pkCompiler, nullptr))
            std::abort(); // a parse-only effect always parses
        std::size_t stSeen = 0;
        for (const auto& [kName, spSet] : spFile->GetTechniqueSets())
        {
            NiD3DShaderDescription* pkDesc = spSet->GetShaderDesc(spFile->GetAttributes());
            if (!pkDesc || pkDesc->GetImplementationCount() != spSet->GetImplementationCount())
                std::abort();
            for (std::uint32_t ui = 0; ui < spSet->GetArraySize(); ++ui)
                if (NiD3DXEffectTechnique* pkTechnique = spSet->GetTechnique(ui))
                {
                    if (pkTechnique->GetImplementation() != ui || kName != pkTechnique->GetShaderName())
                        std::abort();
                    stSeen += pkTechnique->GetParameters().size() + pkTechnique->GetTechniqueName().size();
                }
        }
        for (const auto& pkParameter : spFile->GetParameters())
            stSeen += pkParameter->GetName().Exists() ? 1 : 0;
        for (const NiShaderAttributeDescriptionPtr& spAttribute : spFile->GetAttributes())
            stSeen += spAttribute->GetName() ? 1 : 0;
        (void)stSeen;
    }
    pkCompiler->Release();
    return 0;
}
