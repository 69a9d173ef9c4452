/*
 * Returns the two program names that the build passes in.
 */
#include "PatchPrograms.h"

std::string GetLauncherProgramName()
{
    return PATCH_LAUNCHER_PROGRAM;
}

std::string GetUpdaterProgramName()
{
    return PATCH_UPDATER_PROGRAM;
}
