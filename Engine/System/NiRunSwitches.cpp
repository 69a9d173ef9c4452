/*
 * Thin wrappers over the process environment; a null name reads as an unset switch.
 */
#include "NiRunSwitches.h"

#include <cstdlib>

#include "winbase.h"

const char* NiRunSwitches::GetText(const char* pcName)
{
    return pcName ? std::getenv(pcName) : nullptr;
}

bool NiRunSwitches::Set(const char* pcName, const char* pcValue)
{
    return SetEnvironmentVariableA(pcName, pcValue) != FALSE;
}
