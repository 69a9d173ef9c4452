// NiLibraryRegistry: the engine libraries' init and shutdown functions, and whether the engine runs.
//
// The program registers each library by an explicit call before NiEngineStartup (each library offers a small
// registration function that calls RegisterOnce with its own counter, so registering a library twice
// registers it once). Up to 16 libraries besides the main library, which is held apart (SetMainLibrary).
// Start-up runs the main library's init, then every other init in registration order; shut-down runs the other
// libraries' shutdowns in that same order (not reversed), then the main library's. A library registered while
// the engine runs is started at once. Main thread only, while no other engine thread exists.
#pragma once

#include <cstdint>

class NiLibraryRegistry
{
public:
    typedef void (*LibraryFunction)();

    static constexpr uint32_t MAX_LIBRARIES = 16;

    // Appends a library; runs its init at once when the engine has started. False (nothing registered, a debug
    // message) when the registry is full or pfnInit is null.
    static bool Register(LibraryFunction pfnInit, LibraryFunction pfnShutdown);
    // Registers the library only on the first call with its counter (the counter counts every call).
    static bool RegisterOnce(uint32_t& uiCounter, LibraryFunction pfnInit, LibraryFunction pfnShutdown);
    static void SetMainLibrary(LibraryFunction pfnInit, LibraryFunction pfnShutdown);

    // Called by NiEngineStartup / NiEngineShutdown.
    static void StartupLibraries();
    static void ShutdownLibraries();

    static bool IsStarted() { return ms_bStarted; }
    static uint32_t GetLibraryCount() { return ms_uiCount; }

    // Forgets every registration, main library included (for a program's exit and for tests); the engine
    // must not be running.
    static void RemoveAll();

private:
    static LibraryFunction ms_apfnInit[MAX_LIBRARIES];
    static LibraryFunction ms_apfnShutdown[MAX_LIBRARIES];
    static uint32_t ms_uiCount;
    static LibraryFunction ms_pfnMainInit;
    static LibraryFunction ms_pfnMainShutdown;
    static bool ms_bStarted;
};
