// The fatal stop of the options' start-up checks (no display mode, no options file): a message box, then the
// process ends with exit code 1. Tests install a hook in its place, which records the box and returns; callers
// then go on without the value they could not get. Main thread.
#pragma once

using AppOptionsFatalHook = void (*)(const char* pcText, const char* pcCaption);

// Null restores the message box and exit.
void SetOptionsFatalHook(AppOptionsFatalHook pfnHook);
// Runs the hook, or shows the box and ends the process.
void OptionsFatal(const char* pcText, const char* pcCaption);
