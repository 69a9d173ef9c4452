// Fuzzes the unicode name-file reader: any bytes load or are refused, never read past the data; every loaded
// line is found again by its code and position.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "CAppUnicodeStringTable.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibrary::Register();
    NiEngineStartup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    if (uiSize > 0xFFFFFFFFu)
        return 0;
    for (int32_t iRegion : {0, 3, 10})
    {
        CAppUnicodeStringTable kTable;
        if (!kTable.LoadFromMemory(pucData, uint32_t(uiSize), iRegion))
            continue;
        for (uint32_t i = 0; i < kTable.GetCount() && i < 65536; i++)
        {
            const char* pcCode = kTable.GetCode(uint16_t(i));
            const char* pcText = kTable.GetText(uint16_t(i));
            if (!pcCode || !pcText || !kTable.FindText(pcCode))
                __builtin_trap(); // every line stays reachable by position and code
            (void)std::strlen(pcText);
        }
        if (kTable.GetCount() < 65536 && kTable.GetText(uint16_t(kTable.GetCount())))
            __builtin_trap();
    }
    return 0;
}
