// Fuzzes the NPC dialog readers: the first byte chooses the script-text reader (even) or the dialog XML reader
// (odd); whatever loaded is walked: every stage, menu and command.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CAppPortraitData.h"
#include "CAppPortraitScriptTable.h"
#include "CAppStringTable.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"

// libFuzzer calls this once before the first input, so the engine is started a single time and
// stays up for the whole run.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibrary::Register();
    NiEngineStartup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    // The selector byte must exist, and the upper bound keeps uiSize - 1 within the uint32_t cast
    // below; a one-byte input hands its reader zero bytes.
    if (uiSize < 1 || uiSize > 0xFFFFFFFFu)
        return 0;
    if ((pucData[0] & 1) == 0)
    {
        CAppPortraitScriptTable* pkScript = CAppPortraitScriptTable::GetInstance();
        pkScript->LoadFromMemory(pucData + 1, uint32_t(uiSize - 1));
        if (const std::vector<std::string>* pkTexts = pkScript->FindTexts("me0001"))
            for (const std::string& kText : *pkTexts)
                if (kText.empty())
                    __builtin_trap(); // empty texts are never kept
        // The table is a singleton, so it is destroyed here to keep one input's texts from
        // reaching the next.
        CAppPortraitScriptTable::DestroyInstance();
        return 0;
    }
    CAppPortraitData kData("fuzz");
    kData.LoadFromMemory(reinterpret_cast<const char*>(pucData + 1), uiSize - 1, {"a\r\nb", "c"});
    for (uint32_t s = 0; s < kData.GetStageCount(); s++)
    {
        const CAppPortraitStage* pkStage = kData.GetStage(s);
        // Below the count a null stage is a failure too, not only a wrong id.
        if (!pkStage || pkStage->GetID() != s)
            __builtin_trap(); // stage ids run 0, 1, 2 ...
        (void)pkStage->GetText().Length();
        for (uint32_t m = 0; m < CAppPortraitStage::eMaxMenu; m++)
            if (const CAppPortraitMenu* pkMenu = pkStage->GetMenu(m))
                for (uint32_t c = 0; c < pkMenu->GetCmdCount(); c++)
                    (void)(std::strlen(pkMenu->GetCmdID(c)) + std::strlen(pkMenu->GetCmdData(c)) +
                           std::strlen(pkMenu->GetTitleKey()));
    }
    // The index one past the last stage must give null; with no stages loaded that is index 0.
    if (kData.GetStage(kData.GetStageCount()))
        __builtin_trap();
    CAppStringTable::DestroyInstance();
    return 0;
}
