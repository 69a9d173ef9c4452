// Fuzzes the ground-effect readers: the first byte picks the form (even: the pack form read entry by entry with
// ParseGroundEffectLine, odd: the text form), the rest is the file. Every entry read is placed as the map loader
// places it (clones of the generated effect models under the ground root, animated once), then cleared.
#include <cstddef>
#include <cstdint>

#include "CAppGroundEffectEntry.h"
#include "EffectFuzz.h"
#include "NiNode.h"

namespace
{
volatile uint32_t s_uiSink = 0;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EffectFuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t stSize)
{
    // Each entry clones a model; larger files only repeat entries.
    if (stSize < 1 || stSize > (1u << 16))
        return 0;
    const char* pcText = reinterpret_cast<const char*>(pucData + 1);
    const size_t stText = stSize - 1;
    CAppEffectManager* pkManager = CAppEffectManager::GetInstance();
    const uint32_t uiPlaced = (pucData[0] & 1) ? pkManager->PlaceGroundEffectText(pcText, stText)
                                               : pkManager->PlaceGroundEffectPack(pcText, stText);
    pkManager->GetGroundEffectRoot()->Update(1.5f, true);
    s_uiSink = uiPlaced + pkManager->GetGroundEffectRoot()->GetChildCount();
    pkManager->ClearGroundEffects();
    return 0;
}
