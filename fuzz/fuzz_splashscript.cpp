// Fuzzes the in-memory tokenizer and the loading screen's map image script: any bytes are tokenised with several
// line limits and delimiter sets and loaded as a script; the table that results is used for look-ups.
#include <cstddef>
#include <cstdint>
#include <string>

#include "CAppMemoryTokenizer.h"
#include "CAppSplashImage.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "NiUtilFunc.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibrary::Register();
    NiEngineStartup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    if (uiSize > 1 << 20)
        return 0;
    const std::string kInput(reinterpret_cast<const char*>(pucData), uiSize);
    static const struct
    {
        uint32_t uiLimit;
        const char* pcDelimiters;
    } s_akModes[] = {{256, " ,\t\r\n"}, {4, " \n"}, {0, ","}, {1, ""}, {65536, "\""}};
    for (const auto& kMode : s_akModes)
    {
        CAppMemoryTokenizer kTokenizer(kInput.data(), uint32_t(kInput.size()));
        size_t uiTokens = 0;
        for (char* pc = kTokenizer.FirstToken(kMode.uiLimit, kMode.pcDelimiters); pc;
             pc = kTokenizer.FirstToken(kMode.uiLimit, kMode.pcDelimiters))
        {
            uiTokens += std::string(pc).size() <= kInput.size() ? 1 : 0;
            while (char* pcNext = kTokenizer.NextToken(kMode.pcDelimiters))
                uiTokens += HashString(pcNext) != 0 ? 1 : 1;
            kTokenizer.EndLine();
            if (uiTokens > kInput.size() + 1)
                __builtin_trap(); // every token takes at least one byte of its own
        }
    }
    CAppSplashImage* pkSplash = CAppSplashImage::GetInstance();
    pkSplash->LoadMapImageScriptFromMemory(kInput.data(), uint32_t(kInput.size()));
    for (const auto& kEntry : pkSplash->GetMapImageTable())
        if (kEntry.second.size() > 256)
            __builtin_trap(); // a picture name is one token of one line (a quoted one may be empty)
    CAppSplashImage::DestroyInstance();
    return 0;
}
