// libFuzzer target: skill messages (learnt skills, level-ups, removals, resets with their 4-byte entries,
// cooldowns, toggles, uses, level-up and reset requests, list modes, frames) decoded from the input and applied
// to the skill window and its lists over generated skill tables.
#include "SkillMessageDriver.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    static SkillMessageDriver s_kDriver;
    s_kDriver.Run(pucData, uiSize);
    return 0;
}
