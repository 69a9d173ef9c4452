// The file names of the patch programs in an installation's "Bin/" folder. The build names the launcher and the
// updater programs from the same values (PatchLib's CMakeLists.txt passes them in), so the launcher starts the
// updater the build made and the updater restarts the launcher the build made; on this system they carry no
// extension.
// Threads: any. Failure: none.
#pragma once

#include <string>

// The launcher program's file name ("patchlauncher").
std::string GetLauncherProgramName();
// The updater program's file name ("selfupdater").
std::string GetUpdaterProgramName();
