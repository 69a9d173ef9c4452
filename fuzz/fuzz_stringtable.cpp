// Fuzzes the string-table reader: any bytes must load or be refused, never crash; lookups on what loaded work.
#include <cstddef>
#include <cstdint>

#include <Win32Detail.h>
#include <windows.h>

#include "CAppStringTable.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"

namespace
{
int SilentBox(HWND, const char*, const char*, UINT)
{
    return IDOK;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibrary::Register();
    NiEngineStartup();
    detail::SetMessageBoxHook(SilentBox);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    if (uiSize > 0xFFFFFFFFu)
        return 0;
    CAppStringTable* pkTable = CAppStringTable::GetInstance();
    pkTable->LoadFromMemory(pucData, uint32_t(uiSize));
    for (uint32_t i = 0; i < pkTable->GetCount() && i < 64; i++)
    {
        const char* pcKey = pkTable->GetKeyAt(i);
        const char* pcText = pkTable->GetString(pcKey);
        if (!pkTable->FindKeyOfText(pcText))
            __builtin_trap(); // a loaded text is always found again
        pkTable->GetEntry(pcKey);
    }
    pkTable->GetEntry("MISSING_KEY");
    CAppStringTable::DestroyInstance();
    return 0;
}
