// engineselfcheck: starts the engine, exercises its memory, interned strings and object model, reports what it
// saw and shuts the engine down. A quick way to see that a build of the engine core works on this machine.
// Exit code 0 when every check held, 1 otherwise, 2 on usage (it takes no arguments).
#include "ToolUsage.h"
#include <cstdio>

#include "NiDebugLines.h"
#include "NiTArray.h"
#include "NiEngineAlloc.h"
#include "NiEngineStartup.h"
#include "NiGlobalStringTable.h"
#include "NiInternedString.h"
#include "NiMainLibrary.h"
#include "NiObject.h"
#include "NiRefPtr.h"

// The usage text: --help prints it; a wrong option or argument prints it on stderr (exit code 2).
constexpr const char* USAGE =
    "usage: engineselfcheck\n"
    "Starts the engine, checks its memory, interned strings and object model, and shuts it down.\n"
    "No options.\n";

namespace
{
int g_iFailures = 0;

void Check(bool bHeld, const char* pcWhat)
{
    std::printf("  %-48s %s\n", pcWhat, bHeld ? "ok" : "FAILED");
    if (!bHeld)
        ++g_iFailures;
}
} // namespace

int main(int iArgc, char** ppcArgv)
{
    if (const int iExit = ToolUsage::Check(iArgc, ppcArgv, USAGE); iExit >= 0)
        return iExit;
    if (iArgc > 1)
        return ToolUsage::Error(USAGE);
    std::printf("engineselfcheck: starting the engine\n");
    NiMainLibrary::Register();
    NiEngineStartup();
    Check(NiMainLibrary::IsInitialized(), "main library initialised");

    void* pvBlock = NiEngineAlloc(100);
    Check(pvBlock != nullptr, "engine allocation of 100 bytes");
    NiEngineFree(pvBlock);

    {
        NiInternedString kFirst("Taluvesta");
        NiInternedString kSecond("Taluvesta");
        Check(kFirst == kSecond && kFirst.GetString() == kSecond.GetString(), "equal texts share one interned entry");
        Check(kFirst.GetLength() == 9, "interned length");
    }

    {
        NiRefPtr<NiObject> spObject = new NiObject;
        NiRefPtr<NiObject> spClone = spObject->Clone();
        Check(spClone != nullptr, "clone made");
        Check(spObject->EqualsObject(spClone), "clone equals its original");

        NiDebugLineList kLines;
        spObject->AddDebugStrings(&kLines);
        std::printf("  viewer strings of a plain object:\n");
        for (unsigned int i = 0; i < kLines.GetSize(); i++)
        {
            if (kLines.GetAt(i))
                std::printf("    %s\n", kLines.GetAt(i));
        }
        Check(kLines.GetSize() > 0, "viewer strings present");
        NiFreeDebugLines(kLines);
    }

    NiEngineShutdown();
    std::printf("engineselfcheck: engine shut down; %s\n", g_iFailures == 0 ? "all checks held" : "checks FAILED");
    return g_iFailures == 0 ? 0 : 1;
}
