// Fuzzes the binary shader file reader and what it loaded. Each input is read as an ".NSB" file into an
// NSBShader; whatever loads is written in both byte orders, read back and written again, and the two writes must
// be equal; the loaded shader's tables and implementations are walked the way shader creation walks them.
// A bad input must fail the load, never read outside its data or allocate what the data cannot back.
#include "NSBShader.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "NiMemStream.h"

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
            delete pkDesc->ToShaderAttributeDesc();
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
    return 0;
}
