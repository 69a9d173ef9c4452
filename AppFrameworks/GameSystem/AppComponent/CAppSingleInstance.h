// CAppSingleInstance: the program's single-instance guard, a named mutex ("Quellar_Taluvesta" for the client)
// that tells a second copy of the program that one is running. Main thread only.
#pragma once

#include "windef.h"

class CAppSingleInstance
{
public:
    // With bCreate set and no handle held: creates the named object. False when the object existed already
    // (another instance runs; the handle stays held until Close), true otherwise.
    static bool Create(const char* pcName, bool bCreate);
    // Closes the held handle, if any.
    static void Close();

private:
    static HANDLE ms_hHandle;
};
