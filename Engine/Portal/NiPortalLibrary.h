// NiPortalLibrary: start-up and shut-down of the portal library (NiPortal): rooms, room groups, portals and the
// walls of old files.
//
// The program calls Register once before NiEngineStartup (further calls register nothing more); the engine's
// start-up then runs Init after the main library, and its shut-down runs Shutdown. Init registers the class
// names "NiPortal", "NiRoom", "NiRoomGroup" and "NiWall" (which creates an NiOldWall) with the scene file
// stream; Shutdown unregisters them. Each runs at most once per start. Main thread only; nothing is reported.
#pragma once

#include <cstdint>

class NiPortalLibrary
{
public:
    // Hands Init and Shutdown to the engine's library registry.
    static void Register();

    static void Init();
    static void Shutdown();
    static bool IsInitialized() { return ms_bInitialized; }

    NiPortalLibrary() = delete;

private:
    static std::uint32_t ms_uiRegisterCount;
    static bool ms_bInitialized;
};
