#include "CAppOptionsFatal.h"

#include <cstdio>
#include <cstdlib>

#include <windows.h>

namespace
{
AppOptionsFatalHook s_pfnHook = nullptr;
}

void SetOptionsFatalHook(AppOptionsFatalHook pfnHook)
{
    s_pfnHook = pfnHook;
}

void OptionsFatal(const char* pcText, const char* pcCaption)
{
    if (s_pfnHook)
    {
        s_pfnHook(pcText, pcCaption);
        return;
    }
    MessageBoxA(nullptr, pcText, pcCaption, MB_OK);
    std::fflush(stdout);
    std::fflush(stderr);
    // A start-up that cannot go on is a failure: the exit code says so.
    std::_Exit(1);
}
