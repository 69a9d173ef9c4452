// Fuzzes the text shader parser and what it parsed. Each input is one ".NSF" file; every shader of a clean parse
// is written as an ".NSB" file in memory, read back and written again, and the two writes must be equal.
#include "NSFParser.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "NiMemStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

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
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t stSize)
{
    StartEngineOnce();
    if (stSize > 0x100000)
        return 0;
    std::vector<NSBShaderPtr> kShaders;
    NSFParser kParser;
    if (kParser.Parse("fuzz.nsf", reinterpret_cast<const char*>(pucData), stSize, kShaders) != 0)
        return 0;
    for (const NSBShaderPtr& spShader : kShaders)
    {
        NiMemStream kFirst;
        if (!spShader->SaveBinary(kFirst, false))
            std::abort();
        NiMemStream kReread(kFirst.GetData(), kFirst.GetSize());
        NSBShaderPtr spAgain = new NSBShader;
        if (!spAgain->LoadBinary(kReread))
            std::abort();
        NiMemStream kSecond;
        if (!spAgain->SaveBinary(kSecond, false) || kFirst.GetSize() != kSecond.GetSize() ||
            std::memcmp(kFirst.GetData(), kSecond.GetData(), kFirst.GetSize()) != 0)
            std::abort();
    }
    return 0;
}
