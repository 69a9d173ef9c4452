// libFuzzer target: skill messages (learnt skills, level-ups, removals, resets with their 4-byte entries,
// cooldowns, toggles, uses, level-up and reset requests, list modes, frames) decoded from the input and applied
// to the skill window and its lists over generated skill tables.
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"
#include "SkillMessageDriver.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace
{
std::unique_ptr<SkillMessageDriver> s_spDriver;

void Stop()
{
    // The driver's tables and windows go before the engine they were made in.
    s_spDriver.reset();
    NiEngineShutdown();
    NiLibraryRegistry::RemoveAll();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibrary::Register();
    NiEngineStartup();
    s_spDriver = std::make_unique<SkillMessageDriver>();
    if (!s_spDriver->IsReady())
        std::abort();
    std::atexit(&Stop);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    // The window must never keep a skill its lists freed.
    if (!s_spDriver->Run(pucData, uiSize))
        std::abort();
    return 0;
}
