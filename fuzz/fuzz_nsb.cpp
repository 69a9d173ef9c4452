// Fuzzes the binary shader file reader and what it loaded. Each input is read as an ".NSB" file into an
// NSBShader; whatever loads is written in both byte orders, read back and written again, and the two writes must
// be equal; the loaded shader's tables and implementations are walked, then its description is built and a
// renderer shader is asked for (best and first implementation) against a capability record of a pixel 2.0, vertex 2.0
// device with software vertex processing, as the binary shader library asks for it.
// A bad input must fail the load, never read outside its data or allocate what the data cannot back.
#include "NSBShader.h"
#include "NiBinaryShader.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "NiMemStream.h"
#include "NiShaderAttributeDescription.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
void StopEngine()
{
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
    return 0;
}
